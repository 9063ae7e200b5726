#include "axisbd/core/AxBdLog.h"
#include "module/LogHistory.h"
#include "module/LogViewerFixture.h"
#include "module/OtLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iterator>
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
    EXPECT_EQ(block(), std::string(shmlog::kBlockSize - 2, 'q') + "\n");
    EXPECT_EQ(errorFile(), "");
}

TEST_F(AxBdLogViewer, problemsAreRecordedUnderTheBoardClientsPath)
{
    AxBdLog board;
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
    setLogHistoryGate(nullptr);
    char line[128];
    ASSERT_EQ(logHistoryCount(), 1u);
    ASSERT_TRUE(logHistoryLine(0, line, sizeof line));
    EXPECT_NE(std::string(line).find(": application line"), std::string::npos);
}

// Driver threads and the user-interface thread write at once while the viewer keeps taking the
// text out: every line arrives whole and each thread's lines stay in order. A writer gives up after
// its short lock wait by design, so a machine that starves the viewer thread for that long may drop
// lines; they must then be counted, never garbled. A run that dropped is tried again: a viewer
// that keeps up loses nothing.
namespace {

struct WriterRun {
    bool whole = true;     // every line parsed, each thread's lines in rising order
    int received = 0;      // thread lines that arrived
    unsigned noticed = 0;  // lines the client reported as dropped
};

}  // namespace

TEST_F(AxBdLogViewer, concurrentWritersLoseNothing)
{
    constexpr int kThreads = 4;
    constexpr int kLines = 300;
    constexpr int kAttempts = 3;
    auto runOnce = [&](AxBdLog& board) {
        std::atomic<bool> done{false};
        std::string received;
        std::thread viewer([&] {
            auto take = [&] {
                int error = 0;
                // Never past the lock: a writer put aside by a loaded machine may hold it longer
                // than a client's wait, and a block read under its hands is torn.
                while (shmlog::acquireLock(mViewer.lock, error) == shmlog::LockResult::TimedOut) {
                }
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

        WriterRun run;
        int last[kThreads];
        std::fill(std::begin(last), std::end(last), -1);
        std::size_t start = 0;
        while (start < received.size() && run.whole) {
            std::size_t end = received.find('\n', start);
            int t = -1;
            int i = -1;
            unsigned dropped = 0;
            if (end == std::string::npos) {
                run.whole = false;
            } else if (std::sscanf(received.c_str() + start, "Log: %u texts dropped", &dropped) == 1) {
                run.noticed += dropped;
            } else if (std::sscanf(received.c_str() + start, "thread %d line %d of a board trace", &t, &i) == 2 &&
                       t >= 0 && t < kThreads && i > last[t] && i < kLines) {
                last[t] = i;
                ++run.received;
            } else {
                run.whole = false;
            }
            start = end + 1;
        }
        return run;
    };

    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        SCOPED_TRACE(attempt);
        std::size_t errorsBefore = errorFile().size();
        AxBdLog board;
        WriterRun run = runOnce(board);
        ASSERT_TRUE(run.whole);
        ASSERT_LE(run.received + static_cast<int>(run.noticed), kThreads * kLines);
        std::string errors = errorFile().substr(errorsBefore);
        if (run.received == kThreads * kLines) {
            EXPECT_EQ(errors, "");
            return;
        }
        // Starved: the only problems reported are the counted drops.
        std::size_t from = 0;
        while (from < errors.size()) {
            std::size_t to = errors.find('\n', from);
            std::string line = errors.substr(from, to == std::string::npos ? std::string::npos : to - from);
            if (!line.empty()) {
                EXPECT_NE(line.find("texts dropped while the viewer was not taking them"), std::string::npos) << line;
            }
            if (to == std::string::npos)
                break;
            from = to + 1;
        }
    }
    ADD_FAILURE() << "every attempt dropped lines: the viewer never kept up with " << kThreads << " writers";
}
