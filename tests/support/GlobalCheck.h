#pragma once
// Checks that each test leaves the globals as it found them, so that a test program passes whole
// and in any order. A check describes one manager's state as a short text; after every test the
// test program compares each registered check with the state it had before and fails the test
// that changed it. A module's checks live in tests/support/checks/<module>.cpp, compiled once and
// linked into every test program that links the module.

#include <string>

using GlobalStateFn = std::string (*)();

struct GlobalCheck {
    GlobalCheck(const char* name, GlobalStateFn state);
};

// Registers a check at start-up: TARVO_GLOBAL_CHECK(gFeatureList, [] { return ...; });
#define TARVO_GLOBAL_CHECK_JOIN2(a, b) a##b
#define TARVO_GLOBAL_CHECK_JOIN(a, b) TARVO_GLOBAL_CHECK_JOIN2(a, b)
// Variadic, so that a lambda holding braced lists with commas passes whole.
#define TARVO_GLOBAL_CHECK(name, ...)                                                                                  \
    static const GlobalCheck TARVO_GLOBAL_CHECK_JOIN(sGlobalCheck, __LINE__)(#name, __VA_ARGS__)

// Runs start before every test and end after it, before the checks: a test's own scoped state
// begins and ends there.
void aroundEveryTest(void (*start)(), void (*end)());

// Installs the listener that runs the checks after every test.
void installGlobalChecks();
