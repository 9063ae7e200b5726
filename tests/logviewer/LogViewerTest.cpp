#include "axisbd/core/AxBdLog.h"
#include "module/OtLog.h"
#include "platform/shmlog/ShmLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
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
        ASSERT_TRUE(waitUntil([] { return shmlog::viewerPresent(); }));
    }

    void TearDown() override
    {
        if (mPid > 0)
            stop();
        shmlog::removeLock();
        unsetenv("TARVO_LOG_NAMESPACE");
        setenv("TARVO_HOME", mSavedHome.c_str(), 1);
    }

    // Its stdout goes to stdoutFd when given, else nowhere.
    pid_t start(const std::vector<std::string>& args, int stdoutFd = -1)
    {
        std::vector<std::string> all = {TARVO_LOG_VIEWER};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (stdoutFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
        else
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

}  // namespace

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

    ASSERT_TRUE(waitUntil([&] { return readLines(mOutput).size() >= expected.size(); }));
    EXPECT_EQ(readLines(mOutput), expected);
    EXPECT_FALSE(std::filesystem::exists(mHome.file("otlog.err")));
}

TEST_F(ViewerProcess, endsOnSignalAndRemovesItsObjects)
{
    OtLog application;
    application.Log("last words\n");
    ASSERT_TRUE(waitUntil([&] { return readLines(mOutput).size() == 1; }));
    EXPECT_EQ(stop(SIGINT), 0);
    EXPECT_FALSE(shmlog::viewerPresent());
    char name[128];
    ASSERT_TRUE(shmlog::objectName(shmlog::Object::Block, name, sizeof name));
    EXPECT_FALSE(std::filesystem::exists(std::string("/dev/shm") + name)) << name;
    // The lock stays for the clients that hold it, marked without a viewer.
    ASSERT_TRUE(shmlog::objectName(shmlog::Object::Lock, name, sizeof name));
    EXPECT_TRUE(std::filesystem::exists(std::string("/dev/shm") + name)) << name;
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

TEST_F(ViewerProcess, aViewerWhoseOutputIsNotReadNeverStopsTheProgram)
{
    stop();
    // A second viewer whose terminal is a pipe nobody reads yet (a paused pager).
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    mPid = start({}, pipeFds[1]);
    close(pipeFds[1]);
    ASSERT_TRUE(waitUntil([] { return shmlog::viewerPresent(); }));

    OtLog application;
    std::string padding(90, 'p');
    // Far more than the pipe, the socket and the block hold. A client that waited on the viewer
    // even one lock wait per text would take a minute at the least, however idle the machine;
    // one that does not takes milliseconds, however loaded.
    constexpr int kLines = 3000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kLines; ++i)
        application << "line " << i << ' ' << padding.c_str() << '\n';
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kLines * shmlog::kLockWaitMs / 4));

    // Once the output is read again, the viewer goes on with what came since.
    std::mutex guard;
    std::string seen;
    std::thread reader([&] {
        char buffer[65536];
        ssize_t n;
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
            std::lock_guard<std::mutex> lock(guard);
            seen.append(buffer, static_cast<std::size_t>(n));
        }
    });
    auto saw = [&](const std::string& text) {
        std::lock_guard<std::mutex> lock(guard);
        return seen.find(text) != std::string::npos;
    };
    EXPECT_TRUE(waitUntil([&] { return saw("line 0 "); }));
    // It takes texts again when one sent now arrives: until then the block and the socket may
    // still be full of the flood, and a text sent into them is dropped, as it should be.
    int probe = 0;
    EXPECT_TRUE(waitUntil([&] {
        const std::string text = "probe " + std::to_string(++probe);
        application << text.c_str() << '\n';
        return waitUntil([&] { return saw(text + "\n"); }, 200);
    }));
    // What it missed is told before the texts that come after.
    {
        std::lock_guard<std::mutex> lock(guard);
        const std::size_t notice = seen.find(" texts dropped while the viewer was not taking them\n");
        EXPECT_NE(notice, std::string::npos);
        EXPECT_LT(notice, seen.find("probe " + std::to_string(probe) + "\n"));
    }
    application << "the very end" << '\n';
    EXPECT_TRUE(waitUntil([&] { return saw("the very end\n"); }));
    stop();
    reader.join();
    close(pipeFds[0]);
}
