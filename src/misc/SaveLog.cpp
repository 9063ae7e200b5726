/*
 * Builds the log lines for settings that could not be stored; each function appends one
 * newline-terminated line to gOtLog and returns nothing.
 */
#include "misc/SaveLog.h"

#include "module/OtLog.h"

void logSaveFailure(const char* module, int line, const char* item)
{
    gOtLog << module << " line " << line << ": Unable to save " << item << " to Sram" << '\n';
}

void logSettingsLine(const char* module, int line, const char* message)
{
    gOtLog << module << " line " << line << message << '\n';
}

void logAddFailure(const char* key) { gOtLog << "Unable to add " << key << " to persistent storage" << '\n'; }
