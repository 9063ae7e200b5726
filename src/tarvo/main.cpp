#include "axisbd/AxBdLog.h"
#include "module/OtLog.h"
#include "tarvo/ProgramEntry.h"

#include <cstdio>

namespace {

void stderrSink(const char* line, std::size_t length, void*)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(length), line);
}

} // namespace

int main()
{
    OtLog::setSink(stderrSink, nullptr);
    AxBdLog::setSink(stderrSink, nullptr);
    return runProgram();
}
