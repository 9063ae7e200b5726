#include "axisbd/AxBdLog.h"
#include "devices/AxisMotion.h"
#include "module/OtLog.h"
#include "module/TerminalEcho.h"
#include "platform/process/Restart.h"
#include "tarvo/MachineSettings.h"
#include "tarvo/ProgramEntry.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // The terminal gets the steps and failures; the viewer and the history get everything.
    static TerminalEcho echo(stderr);
    OtLog::setSink(TerminalEcho::sink, &echo);
    AxBdLog::setSink(TerminalEcho::sink, &echo);
    // "--machine NAME": the settings image of a ready-made machine, no run.
    if (argc == 3 && std::strcmp(argv[1], "--machine") == 0) {
        const int written = writeMachineSettings(argv[2]);
        OtLog::setSink(nullptr, nullptr);
        AxBdLog::setSink(nullptr, nullptr);
        echo.flush();
        return written;
    }
    int result = runProgram();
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
