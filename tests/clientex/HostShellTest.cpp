/*
 * Drives the shell's start-up, message loop and shut-down through clientMain on a scripted fake
 * host, and compares the captured log with the expected lines. Stub steps with failure flags stand
 * in for the real initialization, while each stage logs a fixed line, so one list proves the order
 * of steps and stages together. Other tests call the real hardware steps directly, quit from a
 * nested loop, or check the choice of host and the bezel path. Much of the state is global, so the
 * tests depend on the fixture and their own clean-up to put it back.
 */
#include "ShellFixture.h"

#include "devices/DeviceBringUp.h"
#include "devices/ScreenSaver.h"
#include "devices/Sound.h"
#include "devices/TouchScreen.h"
#include "misc/TimerCmdList.h"
#include "module/OtLog.h"
#include "platform/host/Host.h"
#include "storage/SramApi.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace {

// One flag for each start-up step, numbered as in useStubSteps. The flags outlive a test, so a
// test that sets one must clear it again.
bool gFailing[5];

// The step number is a template argument, so each step gets its own function without parameters
// that still knows which flag to read.
template <int N>
bool step()
{
    return !gFailing[N];
}

void useStubSteps()
{
    ShellParts& parts = shellParts();
    parts.initializeHardware = step<0>;
    parts.initializeSramApi = step<1>;
    parts.initializeHardwareDevices = step<2>;
    parts.initializeGraphics = step<3>;
    parts.initializeUsb = step<4>;
}

// Gives -1 when stat fails, which keeps a missing file apart from an empty one, whose size is 0.
long fileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

long count(const std::vector<std::string>& lines, const std::string& line)
{
    return std::count(lines.begin(), lines.end(), line);
}

struct FailureCase {
    int failing;
    std::vector<std::string> lines;
};

// Each list is the whole log of one failed start. With step 4 failing, graphics has already
// succeeded, so its stage line "optical edge" stands before the error. "axis board" is absent
// because the stubs replace the hardware step that would run that stage.
const FailureCase kFailures[] = {
    {0, {"Tarvo starting", "Fatal Error: Unable to initialize Hardware"}},
    {1, {"Tarvo starting", "initializeHardware - OK", "Fatal Error: Unable to initialize SramApi"}},
    {2,
     {"Tarvo starting", "initializeHardware - OK", "initializeSramApi - OK",
      "Fatal Error: Unable to initialize Hardware Devices"}},
    {3,
     {"Tarvo starting", "initializeHardware - OK", "initializeSramApi - OK", "initializeHardwareDevices - OK",
      "Fatal Error: Unable to initialize Graphics"}},
    {4,
     {"Tarvo starting", "initializeHardware - OK", "initializeSramApi - OK", "initializeHardwareDevices - OK",
      "initializeGraphics - OK", "optical edge", "Fatal Error: Unable to initialize USB"}},
};

// The stages of the modules above the shell say when they run.
class HostShell : public ShellFixture {
protected:
    // The base SetUp must come first: it saves the stages that are overwritten here, and its
    // TearDown puts them back.
    void SetUp() override
    {
        ShellFixture::SetUp();
        ShellStages& stages = shellStages();
        stages.hardwareStarted = [] {
            logLine("axis board");
            return true;
        };
        stages.settingsRead = [] { logLine("settings read"); };
        stages.graphicsStarted = [] { logLine("optical edge"); };
        stages.usbStarted = [] { logLine("video and stored state"); };
        stages.unitStarted = [] { logLine("report templates"); };
        stages.panelClosed = [] { logLine("panel closed"); };
        stages.hardwareStopping = [] { logLine("ports and board stopped"); };
    }
};

class NoPanelHost : public FakeHost {
public:
    bool openPanel() override { return false; }
};

}  // namespace

TEST_F(HostShell, aFailingStepEndsTheStartUpWithoutLoopOrShutDown)
{
    useStubSteps();
    for (const FailureCase& c : kFailures) {
        SCOPED_TRACE(c.failing);
        std::fill(std::begin(gFailing), std::end(gFailing), false);
        gFailing[c.failing] = true;
        FakeHost host;
        // A quit is scripted so that a loop started by mistake would end and use up the script.
        // The script being unfinished afterwards shows that no loop took it.
        host.quit(0);
        setShellHost(&host);
        LogCapture log;
        EXPECT_EQ(clientMain(), -1);
        EXPECT_EQ(log.lines(), c.lines);
        EXPECT_FALSE(host.scriptDone()) << "the message loop ran";
        EXPECT_FALSE(host.panelOpen());
    }
    // The last case leaves flag 4 set, which would fail the USB step of a later test that uses the
    // stubs.
    std::fill(std::begin(gFailing), std::end(gFailing), false);
}

TEST_F(HostShell, everyStepSucceedsThenTheLoopRunsAndTheQuitCodeIsReturned)
{
    useStubSteps();
    mHost.pause(200);
    // The code 5 differs from both 0 and the -1 of a failed start, so it can only have come from
    // the quit event.
    mHost.quit(5);
    LogCapture log;
    EXPECT_EQ(clientMain(), 5);
    // The heap logs each delete of a null pointer; the stubbed steps leave such pointers behind.
    std::vector<std::string> lines;
    for (const std::string& line : log.lines())
        if (line.rfind("MemoryAllocator::", 0) != 0)
            lines.push_back(line);
    // A stage logs after its step's OK line. On the way out the panel closes before "Tarvo
    // shutting down", and the hardware stage comes last. "settings read" is missing because its
    // step is stubbed.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Tarvo starting", "initializeHardware - OK", "initializeSramApi - OK",
                                        "initializeHardwareDevices - OK", "initializeGraphics - OK", "optical edge",
                                        "initializeUsb - OK", "video and stored state", "IoServicing Enabled",
                                        "report templates", "Called Start Tarvo Event - OK", "panel closed",
                                        "Tarvo shutting down", "ports and board stopped"}));
    EXPECT_TRUE(mHost.scriptDone());
    EXPECT_FALSE(mHost.panelOpen());
}

// The hardware steps run the board's stage after the unit's own devices, and a board that cannot be
// had fails the step; the settings' stage comes before the devices' own second step.
TEST_F(HostShell, theHardwareStepsRunTheirStagesAroundTheDevices)
{
    const ShellParts product = defaultShellParts();
    // Static locals can be used in the stage lambdas without a capture.
    static bool boardAnswer;
    static bool devicesWereUp;
    shellStages().hardwareStarted = [] {
        devicesWereUp = gAudioDevice != nullptr && gScreenSaver != nullptr;
        return boardAnswer;
    };
    // In the false round the step fails although the devices are already up, and shutdownHardware
    // must still take the audio device down.
    for (bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        boardAnswer = answer;
        devicesWereUp = false;
        EXPECT_EQ(product.initializeHardware(), answer);
        EXPECT_TRUE(devicesWereUp);
        LogCapture log;
        product.shutdownHardware();
        EXPECT_EQ(log.lines(), std::vector<std::string>{"ports and board stopped"});
        EXPECT_EQ(gAudioDevice, nullptr);
    }
    static bool boardInfoSet;
    shellStages().settingsRead = [] { boardInfoSet = gBoardInfo.scale == String("0.01m"); };
    gBoardInfo.scale = "???";
    boardInfoSet = true;
    EXPECT_TRUE(product.initializeHardwareDevices());
    EXPECT_FALSE(boardInfoSet);
    EXPECT_EQ(gBoardInfo.scale, String("0.01m"));
    // The idle callbacks go before the screen saver is deleted, so that no later idle pass calls
    // checkTimeout once the object is gone.
    removeIdleCallback(&touchCursorIdle);
    removeIdleCallback(&ScreenSaver::checkTimeout);
    delete gScreenSaver;
    gScreenSaver = nullptr;
}

TEST_F(HostShell, aPanelThatCannotOpenIsAFatalErrorBeforeAnyStep)
{
    NoPanelHost host;
    setShellHost(&host);
    LogCapture log;
    EXPECT_EQ(clientMain(), -1);
    // Not even "Tarvo starting" is logged, since the panel is opened before that line.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Fatal Error: Unable to initialize Panel Window"});
}

// A modal loop inside a key handler takes the window's close: the settings must still be written,
// once, by the outer loop's shut-down.
TEST_F(HostShell, aQuitTakenInANestedLoopStillShutsDownOnceAndKeepsTheSettings)
{
    static int nestedSteps;
    nestedSteps = 0;
    shellParts().panelInput = [](const HostEvent& e) {
        if (e.kind != HostEvent::KeyPress)
            return;
        sramWrite(17, "ShellTestValue", int32_t(42));
        // The nested loop ends when a step takes the quit and returns false. The quit stays
        // pending, so the outer loop sees it too and does the shut-down.
        while (mainLoopStep(true, false))
            ++nestedSteps;
    };
    mHost.keyDown(0x0D);
    // The pause between key and quit gives the nested loop time to make at least one step.
    mHost.pause(120);
    mHost.quit(0);
    LogCapture log;
    EXPECT_EQ(clientMain(), 0);
    EXPECT_GT(nestedSteps, 0);
    EXPECT_EQ(count(log.lines(), "Tarvo shutting down"), 1);
    EXPECT_EQ(fileSize(mHome.file("sram.bin")), 2097152);

    // Opens the store again from the file in the test's home folder. The default is 0, so 42 can
    // only be the value that was saved.
    ASSERT_TRUE(initializeSramApi());
    EXPECT_EQ(sramRead(17, "ShellTestValue", int32_t(0)), 42);
    sramShutdown();
}

TEST_F(HostShell, theHostIsChosenByTarvoHostAndNeedsADisplay)
{
    struct EnvCase {
        const char* host;
        const char* display;
        bool made;
        const char* logged;
    };
    const EnvCase cases[] = {
        {"fake", nullptr, true, nullptr},
        {"headless", nullptr, true, nullptr},
        {"sdl", ":99", true, nullptr},
        {nullptr, ":99", true, nullptr},
        {nullptr, nullptr, false,
         "No display: set DISPLAY or WAYLAND_DISPLAY, run under xvfb-run, or set TARVO_HOST=headless"},
        {"bogus", ":99", false, "Unknown TARVO_HOST bogus (use sdl, headless or fake)"},
    };
    const char* names[] = {"TARVO_HOST", "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* n : names)
        if (const char* v = std::getenv(n))
            saved.emplace_back(n, v);
    for (const EnvCase& c : cases) {
        SCOPED_TRACE(c.host != nullptr ? c.host : "(unset)");
        // Each case starts with all four variables unset, so neither the user's display nor the
        // case before can decide the result.
        for (const char* n : names)
            unsetenv(n);
        if (c.host != nullptr)
            setenv("TARVO_HOST", c.host, 1);
        if (c.display != nullptr)
            setenv("DISPLAY", c.display, 1);
        LogCapture log;
        std::unique_ptr<Host> host(createHostFromEnvironment());
        EXPECT_EQ(host != nullptr, c.made);
        EXPECT_EQ(log.lines(), c.logged != nullptr ? std::vector<std::string>{c.logged} : std::vector<std::string>{});
    }
    // Unsetting first matters for variables that were absent at the start: they are not in the
    // saved list, and restoring alone would leave the last case's values behind.
    for (const char* n : names)
        unsetenv(n);
    for (const auto& [n, v] : saved)
        setenv(n.c_str(), v.c_str(), 1);
}

TEST_F(HostShell, theBezelPictureLiesBesideTheProgram)
{
    char path[4096];
    ASSERT_TRUE(bezelPicturePath(path, sizeof path));
    const std::string p(path);
    EXPECT_EQ(p.substr(p.size() - std::string("/share/tarvo/tarvo.bmp").size()), "/share/tarvo/tarvo.bmp");
    EXPECT_GT(fileSize(p), 0);
    // Eight bytes cannot hold the path. The call must then fail and leave an empty string, not a
    // cut-off path.
    char tiny[8];
    EXPECT_FALSE(bezelPicturePath(tiny, sizeof tiny));
    EXPECT_STREQ(tiny, "");
}
