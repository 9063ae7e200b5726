/*
 * Checks the indented text that nested call tracers write to a captured log, and the depth counter
 * they share, which must be back at zero once they have ended.
 */
#include "containers/CallTrace.h"
#include "module/OtLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CallTrace, nestedTracersShowAsAnIndentedTree)
{
    LogCapture log;
    {
        CallTrace outer(1, "outer");
        {
            CallTrace inner(2, "inner");
            inner.print("step");
        }
    }
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "Id = 1, outer ",
                               "   Id = 2, inner ",
                               "      Id = 2, inner step",
                               "      Leaving",
                               "   Leaving",
                           }));
    EXPECT_EQ(gCallTraceDepth, 0);
}

TEST(CallTrace, openEntryLineIsContinuedAndEndingTwiceDoesNothing)
{
    LogCapture log;
    {
        CallTrace t(-7, "open", false);
        gOtLog << "continued" << '\n';
        EXPECT_EQ(gCallTraceDepth, 1);
        // end() writes the Leaving line and lowers the depth; the second call and the destructor
        // must do neither again.
        t.end();
        EXPECT_EQ(gCallTraceDepth, 0);
        t.end();
    }
    EXPECT_EQ(gCallTraceDepth, 0);
    // Still alive at the comparison, so only its entry line is there.
    CallTrace none;
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Id = -7, open continued", "   Leaving", "Id = 0,  "}));
}
