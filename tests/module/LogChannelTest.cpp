/*
 * Drives log texts from clients to a viewer and checks what happens when the lock, the viewer or
 * the error file is out of reach. The fixture supplies the viewer and reads back the shared block,
 * the direct texts and the error file, so both ends mostly run in one process. Tests that change
 * the viewer's surroundings stop it first and restart it once the new conditions are in place.
 */
#include "module/LogChannel.h"
#include "module/LogViewerFixture.h"
#include "module/OtLog.h"
#include "platform/shmlog/ShmLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

using LogChannelTest = LogViewerTest;

TEST_F(LogChannelTest, aViewerStuckHoldingTheLockNeverStopsTheClient)
{
    std::atomic<int> state{0};  // 1 held, 2 may release
    std::thread viewer([&] {
        int error = 0;
        if (shmlog::acquireLock(mViewer.lock, error, 1000) != shmlog::LockResult::Locked)
            return;
        state = 1;
        while (state != 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        shmlog::releaseLock(mViewer.lock);
    });
    ASSERT_TRUE(waitUntil([&] { return state == 1; }));

    // One short wait, then only tries while the lock stays out of reach. A client that waited for
    // each text would take kTexts lock waits at the least, however idle the machine; one that
    // tries takes one wait and microseconds, however loaded.
    constexpr int kTexts = 501;
    OtLog client;
    Clock::time_point start = Clock::now();
    // Dropped texts also return 0, so the loss shows only in the later notice.
    EXPECT_EQ(client.Log("one\n"), 0);
    for (int i = 1; i < kTexts; ++i)
        EXPECT_EQ(client.Log("more\n"), 0);
    // The limit is a quarter of one wait per text: 501 / 4 is about 125 waits, far above the
    // single wait expected and far below 501.
    EXPECT_LT(millisecondsSince(start), kTexts * shmlog::kLockWaitMs / 4.0);
    EXPECT_EQ(block(), "");
    state = 2;
    viewer.join();

    // Caught up: the count comes first, once.
    client.Log("after\n");
    client.Log("again\n");
    // The 501 are "one" plus the 500 texts of the loop. The second text after the release shows
    // that the count is not reported again.
    EXPECT_EQ(block(), "Log: 501 texts dropped while the viewer was not taking them\nafter\nagain\n");
    EXPECT_EQ(errorFile(), "\nmodule/otlog\tLog: 501 texts dropped while the viewer was not taking them");
}

TEST_F(LogChannelTest, withoutAViewerALineCostsUnderAMicrosecondAndALaterViewerGetsEveryLine)
{
    stopViewer();
    // The channel outlives the viewer's absence, so the same object has to notice the viewer that
    // starts later.
    LogChannel channel("test/channel", LogChannel::Wake::LineFeedOnly);
    channel.write("first\n");
    constexpr int kLines = 200000;
    // Processor time: a line that asked the system anything (opened the lock object again, say)
    // would cost microseconds of it; one memory read costs nanoseconds.
    const double start = threadCpuSeconds();
    for (int i = 0; i < kLines; ++i)
        channel.write("a line nobody reads\n");
    // Seconds times 1e6 over the line count gives microseconds per line, so all 200000 lines must
    // take less than 0.2 seconds of processor time.
    EXPECT_LT((threadCpuSeconds() - start) * 1e6 / kLines, 1.0);
    EXPECT_FALSE(std::filesystem::exists(sharedPath(shmlog::Object::Block)));

    restartViewer();
    channel.write("from the start\n");
    channel.write("and on\n");
    // Only lines written after the restart arrive; the earlier ones are not kept for a later
    // viewer.
    EXPECT_EQ(block(), "from the start\nand on\n");
}

TEST_F(LogChannelTest, theViewerTakesTextsOnlyFromProcessesOfItsOwnUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs a second user";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to change first, since a process that has given up root may no longer
        // change it.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        // _exit leaves without running the exit handlers and test teardown inherited from the
        // parent.
        _exit(shmlog::sendDirect("intruder\n", 9) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(shmlog::sendDirect("ours\n", 5), 0);
    // The child has already ended, so a text accepted from it would come out ahead of this one.
    EXPECT_EQ(takeDirect(), "ours\n");
    EXPECT_EQ(takeDirect(), "<none>");
}

TEST_F(LogChannelTest, presenceIsASocketFileOfTheUserInTheRuntimeFolder)
{
    stopViewer();
    TempDir runtime;
    ASSERT_EQ(chmod(runtime.path().c_str(), 0700), 0);
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // Copied because the setenv below may invalidate the pointer; old itself is used afterwards
    // only as a null test.
    std::string saved = old != nullptr ? old : "";
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    restartViewer();
    char name[128];
    ASSERT_TRUE(shmlog::objectName(shmlog::Object::Presence, name, sizeof name));
    std::string path = runtime.path() + "/" + name;
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    // The mask 077 selects the group and other bits, so nobody but the owner may have any access.
    EXPECT_EQ(st.st_mode & 077, 0u);
    EXPECT_EQ(shmlog::sendDirect("through the file\n", 17), 0);
    EXPECT_EQ(takeDirect(), "through the file\n");
    stopViewer();
    // Stopping the viewer must also remove its socket file. This happens while the variable still
    // names the temporary folder.
    EXPECT_FALSE(std::filesystem::exists(path));
    if (old != nullptr)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

TEST_F(LogChannelTest, lockObjectOfAnotherUserIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs a second user";
    stopViewer();
    shmlog::removeLock();
    char name[128];
    ASSERT_TRUE(shmlog::objectName(shmlog::Object::Lock, name, sizeof name));
    // The object name brings its own leading slash, so none is added here.
    std::string path = std::string("/dev/shm") + name;
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    // The test runs as root, whom file mode bits do not hold back, so the refusal has to rest on
    // the owner of the object.
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    shmlog::Viewer viewer;
    EXPECT_EQ(shmlog::createViewer(viewer), EACCES);
    OtLog client;
    EXPECT_EQ(client.Log("not for strangers\n"), 0);
    EXPECT_NE(errorFile().find("CreateLock: Unable to CreateMutex: " + std::to_string(EACCES)), std::string::npos);
    // The foreign object has to go first, or the restarted viewer would be refused just like the
    // one above.
    shmlog::removeLock();
    restartViewer();
}

// A FIFO in place of the error file would block every report; it is refused at once.
TEST_F(LogChannelTest, anErrorFileThatIsNotARegularFileIsRefusedWithoutBlocking)
{
    ASSERT_EQ(mkfifo(mHome.file("otlog.err").c_str(), 0600), 0);
    EXPECT_EQ(shmlog::appendErrorFile("\nlost", 5), EINVAL);
    std::filesystem::remove(mHome.file("otlog.err"));
    EXPECT_EQ(shmlog::appendErrorFile("\nkept", 5), 0);
    // The refused text is not held back for later: only the one sent after the FIFO was removed
    // appears.
    EXPECT_EQ(errorFile(), "\nkept");
}
