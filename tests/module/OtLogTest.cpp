#include "module/OtLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

TEST(OtLog, insertsChainIntoOneLineEndedByLineFeed)
{
    LogCapture log;
    gOtLog << "Value " << 42 << ' ' << -7L << ' ' << 3000000000UL << ' ' << 0.1 << '\n';
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "Value 42 -7 3000000000 0.1");
}

TEST(OtLog, carriageReturnAlsoEndsALineAndEmptyCrIsSkipped)
{
    LogCapture log;
    gOtLog << "first\r\nsecond\n";
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "first");
    EXPECT_EQ(log.lines()[1], "second");
}

TEST(OtLog, tooLongTextIsDroppedWithAReport)
{
    LogCapture log;
    std::string big(OtLog::kMaxText, 'x');
    EXPECT_EQ(gOtLog.Log(big.c_str()), -1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("too long"), std::string::npos);
    EXPECT_EQ(gOtLog.Log(std::string(OtLog::kMaxText - 1, 'y').c_str()), 0);
}

TEST(OtLog, printfAppendsLineFeedAndIsBounded)
{
    LogCapture log;
    gOtLog.printf("camera %d: %s", 3, "ok");
    std::string big(5000, 'z');
    gOtLog.printf("%s", big.c_str());
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "camera 3: ok");
    EXPECT_EQ(log.lines()[1].size(), OtLog::kMaxText - 2);
}

TEST(OtLog, linesWithoutSinkAreDropped)
{
    gOtLog << "nobody hears this" << '\n';
    LogCapture log;
    gOtLog << "heard" << '\n';
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "heard");
}
