#include "axisbd/AxBdLog.h"
#include "module/OtLog.h"
#include "platform/shmlog/ShmLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::vector<std::string> readLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

template <class Predicate>
bool waitFor(Predicate done, int milliseconds = 10000)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Runs tarvo-log as a child under a namespace and unit folder of this test's own.
class ViewerProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string space = "_viewer" + std::to_string(getpid());
        const char* home = std::getenv("TARVO_HOME");
        mSavedHome = home ? home : "";
        setenv("TARVO_LOG_NAMESPACE", space.c_str(), 1);
        setenv("TARVO_HOME", mHome.path().c_str(), 1);
        mOutput = mHome.file("viewer.log");
        mPid = start({"--file", mOutput});
        ASSERT_GT(mPid, 0);
        ASSERT_TRUE(waitFor([] { return shmlog::viewerPresent(); }));
    }

    void TearDown() override
    {
        if (mPid > 0)
            stop();
        unsetenv("TARVO_LOG_NAMESPACE");
        setenv("TARVO_HOME", mSavedHome.c_str(), 1);
    }

    pid_t start(const std::vector<std::string>& args)
    {
        std::vector<std::string> all = {TARVO_LOG_VIEWER};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Its stdout copy of the lines is not needed here.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    int stop(int signal = SIGTERM)
    {
        kill(mPid, signal);
        int status = 0;
        waitpid(mPid, &status, 0);
        mPid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempDir mHome;
    std::string mSavedHome;
    std::string mOutput;
    pid_t mPid = -1;
};

} // namespace

TEST_F(ViewerProcess, receivesTheLinesOfEveryClientInOrder)
{
    // More than fits the block at once, so some of it takes the path past the block.
    constexpr int kLines = 400;
    std::vector<std::string> expected;
    OtLog application;
    AxBdLog board;
    for (int i = 0; i < kLines; ++i) {
        if (i % 2 == 0) {
            application << "application line " << i << " with some padding text" << '\n';
            expected.push_back("application line " + std::to_string(i) + " with some padding text");
        } else {
            board.printf("board line %d with some padding text", i);
            expected.push_back("board line " + std::to_string(i) + " with some padding text");
        }
    }
    // A line written in two pieces arrives as one.
    application << "split ";
    application << "line" << '\n';
    expected.push_back("split line");

    ASSERT_TRUE(waitFor([&] { return readLines(mOutput).size() >= expected.size(); }));
    EXPECT_EQ(readLines(mOutput), expected);
    EXPECT_FALSE(std::filesystem::exists(mHome.file("otlog.err")));
}

TEST_F(ViewerProcess, endsOnSignalAndRemovesItsObjects)
{
    OtLog application;
    application.Log("last words\n");
    ASSERT_TRUE(waitFor([&] { return readLines(mOutput).size() == 1; }));
    EXPECT_EQ(stop(SIGINT), 0);
    EXPECT_FALSE(shmlog::viewerPresent());
    for (shmlog::Object object : {shmlog::Object::Block, shmlog::Object::Lock}) {
        char name[128];
        ASSERT_TRUE(shmlog::objectName(object, name, sizeof name));
        EXPECT_FALSE(std::filesystem::exists(std::string("/dev/shm") + name)) << name;
    }
    char event[128];
    ASSERT_TRUE(shmlog::objectName(shmlog::Object::Event, event, sizeof event));
    EXPECT_FALSE(std::filesystem::exists(std::string("/dev/shm/sem.") + (event + 1)));
    // With the viewer gone, text is dropped again.
    EXPECT_EQ(application.Log("unheard\n"), 0);
    EXPECT_EQ(readLines(mOutput), std::vector<std::string>{"last words"});
}

TEST_F(ViewerProcess, secondViewerOfTheSameNamespaceRefusesToStart)
{
    pid_t second = start({});
    ASSERT_GT(second, 0);
    int status = 0;
    ASSERT_EQ(waitpid(second, &status, 0), second);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_TRUE(shmlog::viewerPresent());
}
