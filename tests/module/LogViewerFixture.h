#pragma once
// An in-process stand-in for the log viewer: it owns the shared objects under a namespace of its
// own and a fresh unit folder, so tests can look at the block, the event and the error file.

#include "platform/shmlog/ShmLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

class LogViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int serial = 0;
        mSpace = "_test" + std::to_string(getpid()) + "_" + std::to_string(serial++);
        const char* home = std::getenv("TARVO_HOME");
        mSavedHome = home ? home : "";
        setenv("TARVO_LOG_NAMESPACE", mSpace.c_str(), 1);
        setenv("TARVO_HOME", mHome.path().c_str(), 1);
        ASSERT_EQ(shmlog::createViewer(mViewer), 0);
    }

    void TearDown() override
    {
        shmlog::destroyViewer(mViewer);
        shmlog::removeLock();
        unsetenv("TARVO_LOG_NAMESPACE");
        setenv("TARVO_HOME", mSavedHome.c_str(), 1);
    }

    void stopViewer() { shmlog::destroyViewer(mViewer); }
    void restartViewer() { ASSERT_EQ(shmlog::createViewer(mViewer), 0); }

    std::string block() const { return mViewer.block.view ? std::string(mViewer.block.view) : std::string(); }
    void setBlock(const std::string& text)
    {
        std::snprintf(mViewer.block.view, shmlog::kBlockSize, "%s", text.c_str());
    }
    int eventCount() { return shmlog::eventCount(mViewer); }

    // The text handed to the viewer past the block, or "<none>".
    std::string takeDirect()
    {
        static char buffer[shmlog::kBlockSize + 1];
        long n = shmlog::receiveDirect(mViewer, buffer, shmlog::kBlockSize);
        return n < 0 ? std::string("<none>") : std::string(buffer, static_cast<std::size_t>(n));
    }

    std::string errorFile() const
    {
        std::ifstream in(mHome.file("otlog.err"), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string sharedPath(shmlog::Object object) const
    {
        char name[128];
        shmlog::objectName(object, name, sizeof name);
        return std::string("/dev/shm") +
               (object == shmlog::Object::Event ? "/sem." + std::string(name + 1) : std::string(name));
    }

    TempDir mHome;
    std::string mSavedHome;
    std::string mSpace;
    shmlog::Viewer mViewer;
};
