/*
 * Gives board tests a common start and end. BoardLog hooks itself into AxBdLog for as long as it
 * lives and stores the lines under a mutex, because board threads may log while a test reads.
 * BoardTest points TARVO_HOME at its own temporary folder before each test and puts the old value
 * back afterwards.
 */
#pragma once
// A fresh unit folder, the board log captured line by line, and the simulated drivers and board
// pointers back at their start between tests.

#include "axisbd/core/AxBdLog.h"
#include "axisbd/core/BoardDetect.h"
#include "axisbd/core/BoardSelection.h"
#include "platform/boarddrv/SimulatedBoard.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class BoardLog {
public:
    // The sink keeps this object's address, which is why copying is deleted. The destructor sets
    // the sink to null and does not bring back an earlier one, so two logs must not overlap.
    BoardLog() { AxBdLog::setSink(&BoardLog::sink, this); }
    ~BoardLog() { AxBdLog::setSink(nullptr, nullptr); }
    BoardLog(const BoardLog&) = delete;
    BoardLog& operator=(const BoardLog&) = delete;

    // Only while no board thread writes.
    const std::vector<std::string>& lines() const { return mLines; }
    // While board threads write.
    std::vector<std::string> snapshot() const
    {
        std::lock_guard<std::mutex> lock(mGuard);
        return mLines;
    }
    int count(const std::string& line) const
    {
        std::lock_guard<std::mutex> lock(mGuard);
        return int(std::count(mLines.begin(), mLines.end(), line));
    }
    int countStartingWith(const std::string& prefix) const
    {
        std::lock_guard<std::mutex> lock(mGuard);
        return int(std::count_if(mLines.begin(), mLines.end(),
                                 [&](const std::string& l) { return l.compare(0, prefix.size(), prefix) == 0; }));
    }
    // Waits for the line to have come.
    bool waitFor(const std::string& line) const
    {
        // count takes the mutex for each check and releases it again, so the sink can add lines
        // during the wait.
        return waitUntil([&] { return count(line) > 0; });
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(mGuard);
        mLines.clear();
    }

private:
    static void sink(const char* line, std::size_t length, void* user)
    {
        BoardLog* log = static_cast<BoardLog*>(user);
        std::lock_guard<std::mutex> lock(log->mGuard);
        log->mLines.emplace_back(line, length);
    }
    mutable std::mutex mGuard;
    std::vector<std::string> mLines;
};

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("TARVO_HOME");
        // An unset variable is remembered as an empty string, and TearDown then sets it to that.
        mOldHome = old != nullptr ? old : "";
        setenv("TARVO_HOME", mHome.path().c_str(), 1);
        platform::boarddrv::removeSimulatedBoards();
        resetBoardPointers();
    }
    void TearDown() override
    {
        // The delete comes before the reset, which would lose the pointer, and before the
        // simulated drivers go, so the board is destroyed while its driver is still there.
        if (isAxisBoardSelected())
            delete gAxisBd;
        resetBoardPointers();
        platform::boarddrv::removeSimulatedBoards();
        setenv("TARVO_HOME", mOldHome.c_str(), 1);
    }
    void writeUnitFile(const std::string& name, const std::string& text)
    {
        std::ofstream(mHome.file(name), std::ios::binary) << text;
    }

    TempDir mHome;
    std::string mOldHome;
};
