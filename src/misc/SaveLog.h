#pragma once
// The two forms of the line a failed settings write leaves in the log. The value itself stays in
// effect in memory either way.

// "<module> line <line>: Unable to save <item> to Sram"; the setup and display settings.
void logSaveFailure(const char* module, int line, const char* item);
// "<module> line <line><message>", for the few lines that say something else.
void logSettingsLine(const char* module, int line, const char* message);
// "Unable to add <key> to persistent storage"; the machine configuration and the lamps.
void logAddFailure(const char* key);
