// The debug page on the setup frame with the real log history: scrolling by the bar's parts, the
// bar shown only for more than a page, the lines drawn, and PRINT writing "TarvoDebug.log" to the
// drive folder, with the failures told.
#include "AnsweredBoxes.h"
#include "SetupCentreFixture.h"

#include "clientex/UsbDrive.h"
#include "module/LogHistory.h"
#include "setup/DebugPage.h"
#include "storage/FileIoUsb.h"
#include "support/TestSupport.h"
#include "ui/VerticalScrollBar.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/resource.h>

namespace debugPageTest {

// Runs the debug page inside the real setup frame against the shared log history. Each test fills
// the history with numbered lines, opens the page through the setup commands, then drives it with
// scroll commands or key presses and checks the top line, the drawn texts, the log file or the
// message boxes. The history, the top line and the drive flag are globals, so SetUp saves them and
// TearDown puts them back. fill() has to come before open() so that the page is built over the
// wanted number of lines.
class DebugPage : public SetupCentreTest {
protected:
    void SetUp() override
    {
        SetupCentreTest::SetUp();
        {
            // The inner block frees the lock before the rest of SetUp runs. fill() takes the same
            // non-recursive mutex, so it must never be called with the lock held.
            std::lock_guard<std::mutex> guard(gLogHistoryLock);
            CountPtr<String> line;
            for (uint32_t i = 0; gLogHistory.get(i, line); ++i)
                mSavedHistory.push_back(line);
            gLogHistory.removeAll();
        }
        mOldTop = gDebugTopLine;
        gDebugTopLine = 0;
        mOldDrive = gUsbDriveInstalled;
        gUsbDriveInstalled = 1;
        CMD_Register("Scroll Debug Window", scrollDebugWindowCommand);
        mBoxes.install();
        gSystemConfig.setDebugEnabled(true);
        gSystemConfig.setPasswordLevel(2);
    }
    void TearDown() override
    {
        mBoxes.uninstall();
        SetupCentreTest::TearDown();
        gUsbDriveInstalled = mOldDrive;
        gDebugTopLine = mOldTop;
        // Emptied only after the base TearDown, so that lines logged by the test or its teardown
        // go too before the saved ones return in their old order.
        std::lock_guard<std::mutex> guard(gLogHistoryLock);
        gLogHistory.removeAll();
        for (const CountPtr<String>& line : mSavedHistory)
            gLogHistory.append(line);
    }

    static void fill(int lines)
    {
        std::lock_guard<std::mutex> guard(gLogHistoryLock);
        for (int i = 1; i <= lines; ++i)
            gLogHistory.append(
                CountPtr<String>(new String(("" + std::to_string(i) + ": line " + std::to_string(i)).c_str())));
    }
    // Supervisor, configuration, memory, then this page.
    void open()
    {
        start();
        CMD_Execute("Setup");
        command("Select Setup Item", rowOf<SetupCenterDebugWindow>());
        ASSERT_NE(page(), nullptr);
    }
    // Looked up on each call, so no test holds a pointer to a page that has since been rebuilt.
    static SetupCenterDebugWindow* page() { return pageOf<SetupCenterDebugWindow>(); }
    // Sends what the bar would send: the part in slot 1 and the position in slot 2. The position
    // matters to the drag steps; the others pass 0.
    static void scrollBy(int16_t part, double position)
    {
        ParamList input;
        input.setShort(0, 0);
        input.setShort(1, static_cast<uint16_t>(part));
        input.setDouble(2, position);
        ParamList output;
        CMD_Execute("Scroll Debug Window", input, output);
    }
    static double thumb() { return dynamic_cast<VerticalScrollBar*>(page()->scrollBar())->getPosition(); }
    static std::string logFile()
    {
        char path[4096];
        return FileIoUsb::completeName("TarvoDebug.log", path, sizeof path) ? path : "";
    }
    // Binary mode keeps the "\r\n" endings comparable; a file that can't be opened reads as an
    // empty string.
    static std::string readAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::string text(const char* key) { return plainText(currentText(key)); }

    std::vector<CountPtr<String>> mSavedHistory;
    int32_t mOldTop = 0;
    uint32_t mOldDrive = 1;
    AnsweredBoxes mBoxes;
};

TEST_F(DebugPage, theBarsPartsMoveTheTopLineWithinTheHistory)
{
    fill(100);
    open();
    struct Step {
        int16_t part;
        double position;
        int32_t top;
    };
    // The steps build on each other. With 100 lines and 27 to a page the last top line is 100 - 27
    // = 73, so a drag to 1.0 stops there and a page up from 50 gives 23. The unknown part 9 moves
    // nothing; a negative or NaN position gives 0.
    const Step steps[] = {
        {VerticalScrollBar::kDrag, 1.0, 73},
        {VerticalScrollBar::kPageDown, 0, 73},
        {VerticalScrollBar::kDrag, 0.5, 50},
        {VerticalScrollBar::kLineDown, 0, 51},
        {VerticalScrollBar::kLineUp, 0, 50},
        {VerticalScrollBar::kPageUp, 0, 23},
        {VerticalScrollBar::kPageUp, 0, 0},
        {VerticalScrollBar::kPageUp, 0, 0},
        {VerticalScrollBar::kLineUp, 0, 0},
        {VerticalScrollBar::kPageDown, 0, 27},
        {9, 0, 27},
        {VerticalScrollBar::kDrag, -3.0, 0},
        {VerticalScrollBar::kDrag, std::nan(""), 0},
    };
    for (const Step& step : steps) {
        scrollBy(step.part, step.position);
        EXPECT_EQ(gDebugTopLine, step.top) << step.part << " " << step.position;
        // The thumb is the top line over the whole history, so at the very end it stands at 0.73,
        // not 1.0.
        EXPECT_DOUBLE_EQ(thumb(), step.top / 100.0) << step.part << " " << step.position;
    }
    // The lines drawn from the top line on, between the page's text margins.
    scrollBy(VerticalScrollBar::kDrag, 0.5);
    mLinks.texts.clear();
    command("Select Setup Item", rowOf<SetupCenterDebugWindow>());
    std::vector<std::string> drawn;
    // The text margins pick the log lines out of everything drawn on the screen.
    for (const RecordingLinks::Text& t : mLinks.texts)
        if (t.left == 165 + 5 && t.right == 799 - 13)
            drawn.push_back(t.text);
    ASSERT_EQ(drawn.size(), 27u);
    EXPECT_EQ(drawn.front(), "51: line 51");
    EXPECT_EQ(drawn.back(), "77: line 77");
}

TEST_F(DebugPage, theBarShowsOnlyForMoreThanAPageAndAnEmptyHistoryDoesNotScroll)
{
    for (int lines : {0, 27, 28}) {
        SCOPED_TRACE(lines);
        fill(lines);
        open();
        EXPECT_EQ(page()->scrollBar()->isHidden(), lines <= 27);
        scrollBy(VerticalScrollBar::kPageDown, 0);
        // 28 lines leave 28 - 27 = 1 line to scroll, so a whole page down moves by just one.
        EXPECT_EQ(gDebugTopLine, lines == 28 ? 1 : 0);
        gDebugTopLine = 0;
        // open() starts the program anew for each case, so the old desktop, setup frame and main
        // window go first. The history is emptied as well, because fill() appends.
        gDesktop->removeAllChildren();
        forgetSetupCentre();
        gMainWindow = CountPtr<Control>();
        resetMainStartup();
        clearLogHistory();
    }
}

TEST_F(DebugPage, printWritesTheHistoryToTheDriveAndTellsTheOutcome)
{
    fill(3);
    open();
    EXPECT_FALSE(page()->keyPress(kKeyDigit0));
    // The temporary stream closes at the end of the statement. Its 39 bytes exceed the 33 that
    // PRINT writes, so a file not truncated would show a leftover tail.
    std::ofstream(logFile()) << "an older file, longer than the new one\n";

    LogCapture log;
    EXPECT_TRUE(page()->keyPress(kKeyPrint));
    EXPECT_EQ(readAll(logFile()), "1: line 1\r\n2: line 2\r\n3: line 3\r\n");
    ASSERT_EQ(mBoxes.asked.size(), 1u);
    EXPECT_EQ(mBoxes.asked[0].text, text("SavingFileSuccess"));
    EXPECT_EQ(mBoxes.asked[0].buttonSet, MessageBoxWindow::kNoButtons);
    EXPECT_EQ(mBoxes.asked[0].kind, MessageBoxWindow::kKindBlue);
    EXPECT_EQ(mBoxes.asked[0].titleMessages, 1);
    EXPECT_EQ(titleMessageCount(), 0);

    // No drive.
    mBoxes.asked.clear();
    gUsbDriveInstalled = 0;
    // The key still counts as handled when saving fails; the failure shows in the log and the box.
    EXPECT_TRUE(page()->keyPress(kKeyPrint));
    EXPECT_TRUE(log.contains("Unable to open TarvoDebug.log because thumb drive was not installed"));
    ASSERT_EQ(mBoxes.asked.size(), 1u);
    EXPECT_EQ(mBoxes.asked[0].text, text("SavingFileFailure"));
    EXPECT_EQ(mBoxes.asked[0].buttonSet, MessageBoxWindow::kNoButtons);
    EXPECT_EQ(mBoxes.asked[0].kind, MessageBoxWindow::kKindGrey);
    EXPECT_EQ(titleMessageCount(), 0);
}

// A file that cannot take all its bytes (here a file size limit) is a failure, not a success.
TEST_F(DebugPage, aFileThatCouldNotBeWrittenWholeIsToldAsAFailure)
{
    fill(200);
    open();
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write past the limit return an
    // error instead.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, so it can be raised again. 200 lines need far more than 64
    // bytes.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture log;
    // The result is kept and checked only after the limit and the handler are restored, because
    // the limit holds for every file the process writes, including redirected test output.
    const bool taken = page()->keyPress(kKeyPrint);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(taken);
    EXPECT_TRUE(log.contains("Unable to write TarvoDebug.log"));
    ASSERT_EQ(mBoxes.asked.size(), 1u);
    EXPECT_EQ(mBoxes.asked[0].text, text("SavingFileFailure"));
    EXPECT_EQ(titleMessageCount(), 0);
}

}  // namespace debugPageTest
