#include "axisbd/core/AxBdLog.h"
#include "devices/AxisMotion.h"
#include "module/OtLog.h"
#include "module/TerminalEcho.h"
#include "platform/ini/ProfileFile.h"
#include "platform/paths/UnitFolder.h"
#include "platform/process/BrokenPipes.h"
#include "platform/process/Restart.h"
#include "tarvo/MachineSettings.h"
#include "tarvo/ProgramEntry.h"

#include <cstdio>
#include <cstring>

namespace {

void logProfileLine(const char* line) { gOtLog << line << '\n'; }

// The one form of arguments; anything else starts nothing.
bool usageRefused(int argc, char** argv)
{
    if (argc <= 1 || (argc == 3 && std::strcmp(argv[1], "--machine") == 0 && isMachineName(argv[2])))
        return false;
    char names[128];
    listMachineNames(names, sizeof names);
    if (argc == 3 && std::strcmp(argv[1], "--machine") == 0)
        std::fprintf(stderr, "tarvo: unknown machine %s\n", argv[2]);
    std::fprintf(stderr, "usage: tarvo [--machine NAME]   (NAME: %s)\n", names);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (usageRefused(argc, argv))
        return 2;
    platform::ignoreBrokenPipes();
    // The terminal gets the steps and failures; the viewer and the history get everything.
    static TerminalEcho echo(stderr);
    OtLog::setSink(TerminalEcho::sink, &echo);
    AxBdLog::setSink(TerminalEcho::sink, &echo);
    platform::setProfileLogHook(logProfileLine);
    // "--machine NAME": the settings image of a ready-made machine, no run.
    if (argc == 3) {
        // A folder that cannot take the image is said as a run says it, before any settings work.
        char refused[4096 + 160];
        const bool usable = platform::checkUnitFolder(refused, sizeof refused);
        if (!usable)
            gOtLog << refused << '\n';
        const int written = usable ? writeMachineSettings(argv[2]) : 1;
        OtLog::setSink(nullptr, nullptr);
        AxBdLog::setSink(nullptr, nullptr);
        platform::setProfileLogHook(nullptr);
        echo.flush();
        return written;
    }
    int result = runProgram();
    platform::setProfileLogHook(nullptr);
    AxBdLog::setSink(nullptr, nullptr);
    OtLog::setSink(nullptr, nullptr);
    echo.flush();
    // A restart asked for by a setup page: the same program again, with the same arguments.
    if (result == kRestartStatus && platform::restartAllowed()) {
        char reason[128] = "";
        platform::restartSelf(argv, reason, sizeof reason);
        std::fprintf(stderr, "Unable to restart tarvo: %s\n", reason);
    }
    return result;
}
