/*
 * Gives board tests a known starting state and a view of the board log. BoardTest points
 * TARVO_HOME at its own temporary folder, where writeUnitFile() puts the files a test needs.
 * BoardLog receives log lines only while it lives, so the place where a test creates it decides
 * which messages are seen.
 */
#pragma once
// A fresh unit folder, the board log captured line by line, and the simulated drivers and board
// pointers back at their start between tests.

#include "axisbd/AxBdLog.h"
#include "axisbd/BoardSelection.h"
#include "platform/boarddrv/SimulatedBoard.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

class BoardLog {
public:
    // The sink is given this object's address, which is why copying is deleted and the destructor
    // must unhook it.
    BoardLog() { AxBdLog::setSink(&BoardLog::sink, this); }
    ~BoardLog() { AxBdLog::setSink(nullptr, nullptr); }
    BoardLog(const BoardLog&) = delete;
    BoardLog& operator=(const BoardLog&) = delete;

    const std::vector<std::string>& lines() const { return mLines; }
    void clear() { mLines.clear(); }

private:
    static void sink(const char* line, std::size_t length, void* user)
    {
        static_cast<BoardLog*>(user)->mLines.emplace_back(line, length);
    }
    std::vector<std::string> mLines;
};

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("TARVO_HOME");
        mOldHome = old != nullptr ? old : "";
        setenv("TARVO_HOME", mHome.path().c_str(), 1);
        platform::boarddrv::removeSimulatedBoards();
        resetBoardPointers();
    }
    void TearDown() override
    {
        // Must come before resetBoardPointers(), which would drop the pointer to the selected
        // board and leave it undeleted.
        if (isAxisBoardSelected())
            delete gAxisBd;
        resetBoardPointers();
        setBoardFactory(BoardFactory());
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
