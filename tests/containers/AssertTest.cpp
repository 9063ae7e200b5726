/*
 * Checks TARVO_ASSERT in both builds. Switched on, a false condition prints its text and file and
 * aborts, and a true one is evaluated once; switched off, the condition is not evaluated at all.
 */
#include "containers/Assert.h"

#include <gtest/gtest.h>

namespace {

int gEvaluations = 0;

bool counted(bool value)
{
    ++gEvaluations;
    return value;
}

#if TARVO_ASSERTS

TEST(AssertDeathTest, aFailedInvariantNamesItselfAndAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(TARVO_ASSERT(counted(false)), "Assertion failed: counted\\(false\\), file .*AssertTest\\.cpp");
    gEvaluations = 0;
    TARVO_ASSERT(counted(true));
    EXPECT_EQ(gEvaluations, 1);
}

#else

TEST(AssertTest, offTheConditionIsNotEvaluated)
{
    gEvaluations = 0;
    TARVO_ASSERT(counted(false));
    EXPECT_EQ(gEvaluations, 0);
}

#endif

}  // namespace
