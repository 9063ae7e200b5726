#include "axisbd/AxBdLog.h"
#include "module/OtLog.h"
#include "module/TerminalEcho.h"
#include "tarvo/ProgramEntry.h"

#include <cstdio>

int main()
{
    // The terminal gets the steps and failures; the viewer and the history get everything.
    static TerminalEcho echo(stderr);
    OtLog::setSink(TerminalEcho::sink, &echo);
    AxBdLog::setSink(TerminalEcho::sink, &echo);
    int result = runProgram();
    AxBdLog::setSink(nullptr, nullptr);
    OtLog::setSink(nullptr, nullptr);
    echo.flush();
    return result;
}
