/*
 * Checks the board log client against the shared text block that a viewer reads: which writes wake
 * the viewer, how formatted output is ended and cut, where problems are recorded and what stays
 * out of the line history. The tests play the viewer's part through the fixture, reading the block
 * and counting its events after a write. The last test sets several writing threads against a
 * thread that empties the block, then parses the collected text line by line.
 */
#include "axisbd/AxBdLog.h"
#include "module/LogHistory.h"
#include "module/LogViewerFixture.h"
#include "module/OtLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <vector>

using AxBdLogViewer = LogViewerTest;

TEST_F(AxBdLogViewer, onlyALineFeedWakesTheViewer)
{
    struct Case {
        const char* name;
        bool board;
        const char* text;
        bool wakes;
    };
    const Case cases[] = {
        {"board, carriage return", true, "abc\r", false},
        {"board, line feed", true, "abc\n", true},
        {"application, carriage return", false, "abc\r", true},
        {"no line end", true, "abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBlock("");
        // Uses up events left by an earlier case, which eventCount() would otherwise add to this
        // one.
        while (shmlog::waitEvent(mViewer, 0)) {
        }
        AxBdLog board;
        OtLog application;
        EXPECT_EQ(c.board ? board.Log(c.text) : application.Log(c.text), 0);
        EXPECT_EQ(block(), c.text);
        EXPECT_EQ(eventCount(), c.wakes ? 1 : 0);
    }
}

TEST_F(AxBdLogViewer, printfEndsTheLineAndCutsLongOutputToFitTheBlock)
{
    AxBdLog board;
    EXPECT_EQ(board.printf("axis %d count %ld", 2, 123456L), 0);
    EXPECT_EQ(block(), "axis 2 count 123456\n");
    setBlock("");
    std::string big(5000, 'q');
    EXPECT_EQ(board.printf("%s", big.c_str()), 0);
    // The cut leaves room for the line feed and the terminator: with a block of 4096 bytes, 5000
    // letters come out as 4094 letters and '\n'. Cutting is not a failure, so printf still answers
    // 0.
    EXPECT_EQ(block(), std::string(shmlog::kBlockSize - 2, 'q') + "\n");
    EXPECT_EQ(errorFile(), "");
}

TEST_F(AxBdLogViewer, problemsAreRecordedUnderTheBoardClientsPath)
{
    AxBdLog board;
    // A text of kBlockSize characters has no room left for its terminator. Log refuses it with -1,
    // where printf would cut it.
    EXPECT_EQ(board.Log(std::string(shmlog::kBlockSize, 'x').c_str()), -1);
    EXPECT_EQ(errorFile(), "\naxisbd/axbdlog\tLog received large string: 4096");
}

namespace {

bool historyOn() { return true; }

}  // namespace

TEST_F(AxBdLogViewer, boardTextDoesNotEnterTheLineHistory)
{
    setLogHistoryGate(historyOn);
    logHistoryPutChar('\n');
    clearLogHistory();
    AxBdLog board;
    board.printf("board line");
    gOtLog << "application line" << '\n';
    // The gate is closed before the assertions, because a failed ASSERT leaves the test at once
    // and would keep it open for later tests.
    setLogHistoryGate(nullptr);
    char line[128];
    ASSERT_EQ(logHistoryCount(), 1u);
    ASSERT_TRUE(logHistoryLine(0, line, sizeof line));
    EXPECT_NE(std::string(line).find(": application line"), std::string::npos);
}

// Driver threads and the user-interface thread write at once while the viewer keeps taking the
// text out: every line arrives whole and each thread's lines stay in order.
TEST_F(AxBdLogViewer, concurrentWritersLoseNothing)
{
    constexpr int kThreads = 4;
    constexpr int kLines = 300;
    AxBdLog board;
    std::atomic<bool> done{false};
    std::string received;
    std::thread viewer([&] {
        auto take = [&] {
            int error = 0;
            shmlog::acquireLock(mViewer.lock, error);
            std::string direct;
            while ((direct = takeDirect()) != "<none>")
                received += direct;
            received += mViewer.block.view;
            mViewer.block.view[0] = '\0';
            shmlog::releaseLock(mViewer.lock);
        };
        while (!done) {
            shmlog::waitEvent(mViewer, 5);
            take();
        }
        // One last pass picks up text written after the loop's final take; done is set only when
        // the writers have been joined, so nothing can follow it.
        take();
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&board, t] {
            for (int i = 0; i < kLines; ++i)
                board.printf("thread %d line %d of a board trace", t, i);
        });
    for (std::thread& w : writers)
        w.join();
    done = true;
    viewer.join();

    int next[kThreads] = {};
    std::size_t start = 0;
    int count = 0;
    while (start < received.size()) {
        std::size_t end = received.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        int t = -1;
        int i = -1;
        ASSERT_EQ(std::sscanf(received.c_str() + start, "thread %d line %d of a board trace", &t, &i), 2);
        ASSERT_TRUE(t >= 0 && t < kThreads);
        EXPECT_EQ(i, next[t]++);
        ++count;
        start = end + 1;
    }
    EXPECT_EQ(count, kThreads * kLines);
    EXPECT_EQ(errorFile(), "");
}
