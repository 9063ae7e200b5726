/*
 * Checks that log texts written without a hook are held back, that they reach a newly installed
 * hook in their order, and that a full backlog refuses newer texts.
 */
#include "containers/FoundationLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string gCaptured;

void capture(const char* text) { gCaptured += text; }

// Takes the log module's hook away for one test and puts it back.
class FoundationLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // install() returns the hook it replaces, which TearDown needs; with null in place, texts
        // are held.
        mPrevious = FoundationLog::install(nullptr);
        gCaptured.clear();
    }
    void TearDown() override { FoundationLog::install(mPrevious); }

    FoundationLog::Hook mPrevious = nullptr;
};

TEST_F(FoundationLogTest, textsBeforeTheHookWaitAndReachItFirstWhenInstalled)
{
    gFoundationLog << "early " << 42 << ' ' << -7L << ' ' << 3u << '\n';
    gFoundationLog.printf("at %#x", 0x2a0u);
    EXPECT_EQ(gCaptured, "");
    FoundationLog::install(capture);
    EXPECT_EQ(gCaptured, "early 42 -7 3\nat 0x2a0\n");
    gFoundationLog << 1.5 << " later" << 18446744073709551615ul;
    EXPECT_EQ(gCaptured, "early 42 -7 3\nat 0x2a0\n1.5 later18446744073709551615");
}

TEST_F(FoundationLogTest, aFullBacklogKeepsItsOldestTexts)
{
    const std::string piece(100, 'a');
    // Writes five pieces more than fit, so the backlog is full before the newest text comes.
    for (std::size_t i = 0; i < FoundationLog::kPendingSize / piece.size() + 5; ++i)
        gFoundationLog << piece.c_str();
    const std::string newest(100, 'z');
    gFoundationLog << newest.c_str();
    FoundationLog::install(capture);
    EXPECT_LT(gCaptured.size(), FoundationLog::kPendingSize);
    // At most one piece of 100 characters may be missing from the full size.
    EXPECT_GE(gCaptured.size(), FoundationLog::kPendingSize - piece.size());
    EXPECT_EQ(gCaptured.find('z'), std::string::npos);
    FoundationLog::install(nullptr);
    // Handing the backlog over must have emptied it, or this text would find no room.
    gFoundationLog << "held";
    FoundationLog::install(capture);
    EXPECT_EQ(gCaptured.substr(gCaptured.size() - 4), "held");
}

}  // namespace
