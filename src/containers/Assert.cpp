#include "containers/Assert.h"

#include "containers/FoundationLog.h"

#include <cstdio>
#include <cstdlib>

void tarvoAssertFailed(const char* condition, const char* file, int line)
{
    gFoundationLog << "Assertion failed: " << condition << ", file " << file << ", line " << line << '\n';
    // The log viewer may not run; the terminal or the test runner still sees why the program ended.
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", condition, file, line);
    std::abort();
}
