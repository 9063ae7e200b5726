/*
 * Checks the chained log stream at both of its outlets. LogCapture tests read the finished lines a
 * sink receives, while the OtLogViewer tests use the in-process viewer and look at the shared
 * block, the wake event, the direct hand-over and the error file. Text reaches the sink as whole
 * lines but goes into the block as soon as it is logged, and a line end sets the event. The viewer
 * tests write through an OtLog of their own, where Log returns 0, -1 for a text that is too long,
 * or an errno value.
 */
#include "module/OtLog.h"
#include "module/LogViewerFixture.h"
#include "string/String.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(OtLog, insertsChainIntoOneLineEndedByLineFeed)
{
    LogCapture log;
    gOtLog << "Value " << 42 << ' ' << -7L << ' ' << 3000000000UL << ' ' << 0.1 << '\n';
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "Value 42 -7 3000000000 0.1");
}

TEST(OtLog, aTextReadsAsUtf8InEveryScript)
{
    // A lone high surrogate comes out as U+FFFD, bytes EF BF BD, and the 'a' behind it survives;
    // its literal is split because \xBD followed directly by a would read as one longer hex
    // escape. A zero unit ends the text, so ab, 0, cd logs as ab.
    struct Case {
        std::u16string text;
        const char* utf8;
    } cases[] = {
        {u"Nom du programme:", "Nom du programme:"},
        {u"\u00C9querrage", "\xC3\x89querrage"},
        {u"\u0418\u043C\u044F", "\xD0\x98\xD0\xBC\xD1\x8F"},
        {u"\u65E5\u672C\u8A9E", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {std::u16string(1, char16_t(0xD800)) + u"a", "\xEF\xBF\xBD"
                                                     "a"},
        {std::u16string(u"ab") + char16_t(0) + u"cd", "ab"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        String text;
        // Units go in one at a time, so U+1F600 arrives as the pair D83D DE00 and must be joined
        // into one four-byte sequence.
        for (char16_t ch : c.text)
            text += static_cast<String::Char>(ch);
        gOtLog << "<<" << text << ">>" << '\n';
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], std::string("<<") + c.utf8 + ">>");
    }
}

TEST(OtLog, carriageReturnAlsoEndsALineAndEmptyCrIsSkipped)
{
    LogCapture log;
    // The \r closes "first"; the \n right behind it finds nothing waiting and must not add an
    // empty third line.
    gOtLog << "first\r\nsecond\n";
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "first");
    EXPECT_EQ(log.lines()[1], "second");
}

TEST(OtLog, printfAppendsLineFeedAndIsBounded)
{
    LogCapture log;
    gOtLog.printf("camera %d: %s", 3, "ok");
    std::string big(5000, 'z');
    gOtLog.printf("%s", big.c_str());
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "camera 3: ok");
    // kMaxText is 4096, as the report in tooLongTextIsDroppedWithAReport shows, so 4094 characters
    // survive and the line feed and closing zero take the other two.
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

// A capture inside another hands its lines on, and once it ends the outer one hears again.
TEST(OtLog, nestedCaptureRestoresTheSinkItReplaced)
{
    LogCapture outer;
    {
        LogCapture inner;
        gOtLog << "both" << '\n';
        ASSERT_EQ(inner.lines().size(), 1u);
    }
    gOtLog << "outer only" << '\n';
    ASSERT_EQ(outer.lines().size(), 2u);
    EXPECT_EQ(outer.lines()[0], "both");
    EXPECT_EQ(outer.lines()[1], "outer only");
}
using OtLogViewer = LogViewerTest;

TEST_F(OtLogViewer, tooLongTextIsDroppedWithAReport)
{
    LogCapture log;
    OtLog client;
    std::string big(OtLog::kMaxText, 'x');
    // The length check comes ahead of both outlets: 4096 characters leave the sink and the block
    // empty, while 4095 go through whole.
    EXPECT_EQ(client.Log(big.c_str()), -1);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(block(), "");
    EXPECT_EQ(errorFile(), "\nmodule/otlog\tLog received large string: 4096");

    std::string largest(OtLog::kMaxText - 1, 'y');
    EXPECT_EQ(client.Log(largest.c_str()), 0);
    EXPECT_EQ(block(), largest);
}

TEST_F(OtLogViewer, textGoesToTheBlockAndALineEndWakesTheViewerOnce)
{
    OtLog client;
    // Text without a line end is in the block at once but does not set the event.
    EXPECT_EQ(client.Log("abc"), 0);
    EXPECT_EQ(block(), "abc");
    EXPECT_EQ(eventCount(), 0);
    client << '\n';
    EXPECT_EQ(block(), "abc\n");
    EXPECT_EQ(eventCount(), 1);
    // An auto-reset event: signalling it again while set changes nothing.
    client << "def" << 12 << '\n';
    EXPECT_EQ(block(), "abc\ndef12\n");
    EXPECT_EQ(eventCount(), 1);
    EXPECT_EQ(errorFile(), "");
}

TEST_F(OtLogViewer, carriageReturnAloneWakesTheViewer)
{
    OtLog client;
    client.Log("abc\r");
    EXPECT_EQ(eventCount(), 1);
}

TEST_F(OtLogViewer, overflowingBlockHandsWaitingTextToTheViewerFirst)
{
    struct Case {
        const char* name;
        std::size_t waiting;
        std::size_t added;
        bool moved;
    };
    // The block holds 4096 bytes with its closing zero: 3995 + 100 = 4095 still fits, 3996 + 100 =
    // 4096 does not. On overflow the waiting text goes out whole by the direct route and the new
    // text starts the block afresh, so the order is kept.
    const Case cases[] = {
        {"4000 waiting, 100 more", 4000, 100, true},
        {"exactly fills the block", 3995, 100, false},
        {"one past the block", 3996, 100, true},
    };
    OtLog client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string waiting(c.waiting - 1, 'w');
        waiting += '\n';
        // Replaces what the row before left in the block, since one client and one viewer serve
        // all rows.
        setBlock(waiting);
        std::string added(c.added, 'n');
        EXPECT_EQ(client.Log(added.c_str()), 0);
        if (c.moved) {
            EXPECT_EQ(takeDirect(), waiting);
            EXPECT_EQ(block(), added);
        } else {
            EXPECT_EQ(takeDirect(), "<none>");
            EXPECT_EQ(block(), waiting + added);
        }
    }
}

TEST_F(OtLogViewer, withoutViewerNothingIsOpenedAndTextIsDropped)
{
    stopViewer();
    LogCapture log;
    OtLog client;
    EXPECT_EQ(client.Log("lost\n"), 0);
    // The same text that gets -1 with a viewer running returns 0 here and leaves no error file.
    EXPECT_EQ(client.Log(std::string(OtLog::kMaxText, 'x').c_str()), 0);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"lost"});
    // Only the lock object is kept open, for its viewer mark; block and event are not touched.
    EXPECT_FALSE(std::filesystem::exists(sharedPath(shmlog::Object::Block)));
    EXPECT_FALSE(std::filesystem::exists(sharedPath(shmlog::Object::Event)));
    EXPECT_FALSE(std::filesystem::exists(mHome.file("otlog.err")));

    // Nothing was kept for a viewer that starts later.
    restartViewer();
    client.Log("kept\n");
    EXPECT_EQ(block(), "kept\n");
}

TEST_F(OtLogViewer, missingBlockIsReportedWithTheErrorCode)
{
    char name[128];
    ASSERT_TRUE(shmlog::objectName(shmlog::Object::Block, name, sizeof name));
    // Takes away the name alone: the viewer still counts as running through the lock object, so
    // the client goes on to open the block and fails with ENOENT. The opener and Log then report
    // one line apiece.
    shm_unlink(name);
    OtLog client;
    EXPECT_EQ(client.Log("x\n"), ENOENT);
    std::string expected = "\nmodule/otlog\tOpenFileMapping: No such file or directory"
                           "\nmodule/otlog\tLog: Unable to get map: " +
                           std::to_string(ENOENT) + ". No such file or directory";
    EXPECT_EQ(errorFile(), expected);
}

TEST_F(OtLogViewer, clientFollowsARestartedViewer)
{
    OtLog client;
    client.Log("one\n");
    EXPECT_EQ(block(), "one\n");
    stopViewer();
    restartViewer();
    // The old block and event went with the first viewer, so the client has to reach the new ones:
    // the block holds "two" alone and the event count is 1.
    client.Log("two\n");
    EXPECT_EQ(block(), "two\n");
    EXPECT_EQ(eventCount(), 1);
}

TEST_F(OtLogViewer, lockAbandonedByADeadWriterIsReportedAndTaken)
{
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child exits while holding the lock. _exit skips destructors and exit handlers, so
    // neither the handle nor the fixture is torn down in the child, and status 1 tells the parent
    // that the lock was not taken.
    if (child == 0) {
        shmlog::LockHandle lock;
        int error = 0;
        if (shmlog::createLock(lock) != 0 || shmlog::acquireLock(lock, error) != shmlog::LockResult::Locked)
            _exit(1);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    OtLog client;
    EXPECT_EQ(client.Log("after\n"), 0);
    EXPECT_EQ(block(), "after\n");
    EXPECT_EQ(errorFile(), "\nmodule/otlog\tGetLock: Fatal development error - Abandoned mutex detected.");
    client.Log("again\n");
    EXPECT_EQ(block(), "after\nagain\n");
}

TEST(TestEnvironment, allVariablesArrive)
{
    // EXPECT lets the loop go on, so one run names all the missing variables.
    for (const char* name : {"TARVO_HOME", "TARVO_USB", "TARVO_SOURCE_DIR", "TARVO_BUILD_DIR"})
        EXPECT_NE(std::getenv(name), nullptr) << name;
}
