#include "clientex/HostShell.h"
#include "misc/SystemConfig.h"
#include "misc/TimerCmdList.h"
#include "platform/host/FakeHost.h"
#include "platform/host/Host.h"
#include "screens/core/MainWindow.h"
#include "support/TestSupport.h"
#include "tarvo/ProgramEntry.h"
#include "ui/MessageBoxWindow.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Seen {
    HostEvent::Kind kind;
    int32_t key, x, y, z;
    bool down;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> gSeen;

void recordInput(const HostEvent& e) { gSeen.push_back({e.kind, e.key, e.x, e.y, e.z, e.down}); }

// True when every expected line appears in the log, in this order.
bool inOrder(const std::vector<std::string>& log, const std::vector<std::string>& expected, std::string& missing)
{
    size_t at = 0;
    for (const std::string& want : expected) {
        while (at < log.size() && log[at] != want)
            ++at;
        if (at == log.size()) {
            missing = want;
            return false;
        }
        ++at;
    }
    return true;
}

const std::vector<std::string> kLife = {
    "Main begin: tarvo/tarvo",
    "Loading Libraries... tarvo/tarvo",
    "Execute... tarvo/tarvo",
    "Tarvo_Main: clientex/client1",
    "Tarvo starting",
    "Loading Sram...",
    "initializeSramApi - OK",
    "initializeGraphics - OK",
    "Called Start Tarvo Event - OK",
    "Tarvo shutting down",
    "Shutdown... tarvo/tarvo",
    "Main end: tarvo/tarvo",
};

long fileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

struct BuiltProgramRun {
    int status;
    std::vector<std::string> lines;
};

BuiltProgramRun runBuiltProgram(const std::string& environment)
{
    const char* buildDir = std::getenv("TARVO_BUILD_DIR");
    BuiltProgramRun run{-1, {}};
    if (buildDir == nullptr)
        return run;
    const std::string command = "env " + environment + " '" + buildDir + "/bin/tarvo' 2>&1 </dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        run.lines.push_back(line);
    }
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

// The whole program on the fake host, through the same entry as main: the panel's clicks and keys
// reach the input layer as the unit's touches and key codes, and closing the window writes the
// settings image.
TEST(ShellEndToEnd, startsTakesPanelInputAndWritesTheSettingsOnClose)
{
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    FakeHost host;
    host.setStepLimit(50000);
    host.click(66, 168);    // the screen's top-left pixel
    host.click(865, 767);   // its bottom-right pixel
    host.click(866, 768);   // just outside: nothing
    host.click(1047, 417);  // the corner of the decimal-point key
    host.click(1048, 478);  // below every key: nothing
    host.keyDown(0x2E);     // Delete is the decimal point too
    host.pause(100);
    host.quit(0);  // the window is closed
    setShellHost(&host);
    shellParts().panelInput = recordInput;
    gSeen.clear();

    LogCapture log;
    EXPECT_EQ(runProgram(), 0);
    setShellHost(nullptr);
    shellParts() = defaultShellParts();

    std::string missing;
    EXPECT_TRUE(inOrder(log.lines(), kLife, missing)) << "missing or out of order: " << missing;
    const int32_t kUp = 0x7FFFFFFF;
    const std::vector<Seen> expected = {
        {HostEvent::Touch, 0, 0, 0, 0, true},      {HostEvent::Touch, 0, 0, 0, kUp, false},
        {HostEvent::Touch, 0, 799, 599, 0, true},  {HostEvent::Touch, 0, 799, 599, kUp, false},
        {HostEvent::KeyPress, 14, 0, 0, 0, false}, {HostEvent::KeyRelease, 0, 0, 0, 0, false},
        {HostEvent::KeyPress, 14, 0, 0, 0, false},
    };
    ASSERT_EQ(gSeen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gSeen[i].kind, expected[i].kind);
        EXPECT_EQ(gSeen[i].key, expected[i].key);
        if (expected[i].kind == HostEvent::Touch) {
            EXPECT_EQ(gSeen[i].x, expected[i].x);
            EXPECT_EQ(gSeen[i].y, expected[i].y);
            EXPECT_EQ(gSeen[i].z, expected[i].z);
            EXPECT_EQ(gSeen[i].down, expected[i].down);
        }
    }
    EXPECT_EQ(fileSize(home.file("sram.bin")), 2097152);
}

// An operator's round of the main screen, a hundred screens and more: the null deletes of the
// libraries in the process are logged once and counted once at shut-down, and the allocator
// never repeats one line more than three times in a row.
TEST(ShellEndToEnd, aLongRunLogsTheNullDeletesOnceAndTheirCount)
{
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    FakeHost host;
    host.setStepLimit(400000);
    host.pause(500);
    for (int round = 0; round < 6; ++round) {
        // The tabs, the tool bar's buttons and the view keys, each answered by QUIT for any box.
        for (int x = 170; x < 800; x += 90) {
            host.click(66 + x, 168 + 496);
            host.pause(150);
            host.click(66 + x, 168 + 560);
            host.pause(150);
            host.keyDown(0x51);
            host.pause(150);
        }
        host.click(66 + 60, 168 + 30);
        host.pause(150);
        host.keyDown(0x51);
        host.pause(150);
    }
    host.quit(0);
    setShellHost(&host);
    LogCapture log;
    EXPECT_EQ(runProgram(), 0);
    setShellHost(nullptr);
    shellParts() = defaultShellParts();

    EXPECT_FALSE(host.limitHit());
    EXPECT_GE(host.presentCount(), 100);
    int nullLines = 0;
    size_t run = 0;
    size_t longest = 0;
    for (size_t i = 0; i < log.lines().size(); ++i) {
        const std::string& line = log.lines()[i];
        nullLines += line.find("delete null pointer") != std::string::npos ? 1 : 0;
        run = i > 0 && line == log.lines()[i - 1] ? run + 1 : 1;
        if (line.rfind("MemoryAllocator", 0) == 0)
            longest = std::max(longest, run);
    }
    EXPECT_LE(nullLines, 2);
    EXPECT_LE(longest, 3u);
}

TEST(ShellEndToEnd, theProgramOnTheFakeHostLivesAndEndsWithStatusZero)
{
    TempDir home;
    BuiltProgramRun run = runBuiltProgram("TARVO_HOST=fake TARVO_HOME='" + home.path() + "'");
    EXPECT_EQ(run.status, 0);
    std::string missing;
    EXPECT_TRUE(inOrder(run.lines, kLife, missing)) << "missing or out of order: " << missing;
    // The work of the modules above the shell at its moments: the board within the hardware step,
    // the optical edge after the graphics, the stored state (the archive's, absent on a new unit)
    // after the USB step and before the start.
    const std::vector<std::string> stages = {"Tarvo starting",
                                             "Using Emulated Embedded Cnc Axis Board",
                                             "initializeHardware - OK",
                                             "initializeSramApi - OK",
                                             "initializeGraphics - OK",
                                             "initializeOpticalEdge: OE detected",
                                             "initializeUsb - OK",
                                             "Unable to load Video Archive Properties from Sram",
                                             "Called Start Tarvo Event - OK"};
    EXPECT_TRUE(inOrder(run.lines, stages, missing)) << "missing or out of order: " << missing;
    EXPECT_EQ(fileSize(home.file("sram.bin")), 2097152);
}

// The board choice of the unit's "tarvo.ini", as the built program logs it.
TEST(ShellEndToEnd, theUnitStartsOnTheBoardItsConfigurationChooses)
{
    struct Case {
        const char* name;
        const char* ini;
        bool starts;
        std::vector<std::string> lines;
    } cases[] = {
        {"no configuration",
         nullptr,
         true,
         {"Tarvo starting", "Using Emulated Embedded Cnc Axis Board", "initializeSramApi - OK"}},
        {"installed boards probed",
         "[AxisBd]\nUseAxisBoard=1\n",
         true,
         {"Tarvo starting", "Unable to locate Axis Board!", "Using Emulated Embedded Cnc Axis Board",
          "initializeSramApi - OK"}},
        // Found and in use; without its firmware files its bring-up fails and start-up goes on.
        {"a PCI manual board installed",
         "[AxisBd]\nUseAxisBoard=1\n[SimulatedBoard]\nHuxAxisPci=1\nPciRevision=64\n",
         true,
         {"Tarvo starting", "AxisBdHw::initializeHardware: Unable to load FPGA",
          "ManualBd::initializeBoard: Unable to initialize hardware", "initializeHardware - OK",
          "initializeSramApi - OK"}},
        // The counter is the board in use whether or not its device answers.
        {"USB counter",
         "[AxisBd]\nusb_on=1\n",
         true,
         {"Tarvo starting", "Using External Manual USB Fen Device", "initializeSramApi - OK", "Main end: tarvo/tarvo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir home;
        if (c.ini != nullptr) {
            FILE* f = std::fopen(home.file("tarvo.ini").c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fputs(c.ini, f);
            std::fclose(f);
        }
        BuiltProgramRun run = runBuiltProgram("TARVO_HOST=fake TARVO_HOME='" + home.path() + "'");
        EXPECT_EQ(run.status == 0, c.starts);
        std::string missing;
        EXPECT_TRUE(inOrder(run.lines, c.lines, missing)) << "missing or out of order: " << missing;
    }
}

// Files that are not regular files, where the unit reads its settings image, its configuration,
// its point print file and its firmware: the program starts, logs the refusal and ends well,
// where the FIFOs once blocked it or read for ever.
TEST(ShellEndToEnd, filesThatAreNotRegularFilesNeitherBlockNorStopTheUnit)
{
    const std::string board = "[AxisBd]\nUseAxisBoard=1\n[SimulatedBoard]\nHuxAxisPci=1\nPciRevision=64\n";
    struct Case {
        const char* name;
        const char* fifo;  // in the unit's folder
        const char* ini;
        const char* hardware;
        const char* line;  // the refusal; null: the FIFO is on the drive, which start-up does not read
    } cases[] = {
        {"sram.bin a FIFO", "sram.bin", nullptr, nullptr, "sram.bin is not a regular file, refused"},
        {"tarvo.ini a FIFO", "tarvo.ini", nullptr, nullptr, "tarvo.ini is not a regular file, refused"},
        {"otprint.txt a FIFO", "usb/otprint.txt", nullptr, nullptr, nullptr},
        // The firmware path is absolute; a FIFO stands for a device, which a build host may not let us open.
        {"the FPGA file a FIFO", "fpga.bin", board.c_str(),
         "[Board_PCI_4]\nFPGAFile=", "fpga.bin is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir home;
        mkdir(home.file("usb").c_str(), 0700);
        if (c.fifo != nullptr) {
            ASSERT_EQ(mkfifo(home.file(c.fifo).c_str(), 0600), 0);
        }
        for (const auto& [name, text] : {std::pair{"tarvo.ini", c.ini}, std::pair{"Hardware.kvl", c.hardware}}) {
            if (text == nullptr)
                continue;
            FILE* f = std::fopen(home.file(name).c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fputs(text, f);
            if (std::string(name) == "Hardware.kvl")
                std::fprintf(f, "%s\n", home.file(c.fifo).c_str());
            std::fclose(f);
        }
        const auto start = std::chrono::steady_clock::now();
        // A program that blocks is stopped, and fails the case, after 60 s: a sanitized start on a
        // loaded machine can take over 10 s, a blocked one never ends.
        BuiltProgramRun run = runBuiltProgram("TARVO_HOST=fake TARVO_HOME='" + home.path() + "' timeout -s KILL 60");
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 60.0);
        EXPECT_EQ(run.status, 0);
        std::string missing;
        EXPECT_TRUE(inOrder(run.lines, {"Tarvo starting", "Main end: tarvo/tarvo"}, missing))
            << "missing or out of order: " << missing;
        if (c.line != nullptr) {
            bool logged = false;
            for (const std::string& line : run.lines)
                logged = logged || line.find(c.line) != std::string::npos;
            EXPECT_TRUE(logged) << c.line;
        }
    }
}

TEST(ShellEndToEnd, withoutADisplayTheProgramSaysSoAndFails)
{
    TempDir home;
    BuiltProgramRun run = runBuiltProgram(
        "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u TARVO_HOST TARVO_HOME='" + home.path() + "'");
    EXPECT_NE(run.status, 0);
    std::string missing;
    EXPECT_TRUE(inOrder(run.lines,
                        {"Tarvo_Main: clientex/client1", "Fatal Error: Unable to initialize Panel Window",
                         "Shutdown... tarvo/tarvo", "Main end: tarvo/tarvo"},
                        missing))
        << "missing or out of order: " << missing;
    EXPECT_EQ(fileSize(home.file("sram.bin")), -1);
}

namespace {

struct Steps {
    FakeHost* host = nullptr;
    uint32_t start = 0;
    uint32_t firstIdle = 0;
    uint32_t lastIdle = 0;
    uint32_t longestGap = 0;
    bool mainScreen = false;
    bool seen = false;
};
Steps gSteps;

// Every idle tick: when it came, and the new unit's questions answered No.
void recordIdleTick(void*)
{
    const uint32_t now = gSteps.host->tickCount();
    if (!gSteps.seen) {
        gSteps.seen = true;
        gSteps.firstIdle = now;
        gSteps.mainScreen = gMainWindow.isValid();
    } else {
        gSteps.longestGap = std::max(gSteps.longestGap, now - gSteps.lastIdle);
    }
    gSteps.lastIdle = now;
    if (MessageBoxWindow* box = MessageBoxWindow::innermost()) {
        box->setAnswer(MessageBoxWindow::kAnswerNo);
        box->close(false);
    }
}

}  // namespace

// A new unit runs on the emulated embedded board, a CNC machine whose board answers no query
// (each waits its full time): its CNC start-up must still let the main screen come up at once
// and keep every main-loop step short; at the window's end the program waits for the board.
TEST(ShellEndToEnd, aNewCncUnitOnTheEmbeddedBoardStartsInTimeAndStopsItsBoard)
{
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    FakeHost host;
    host.setStepLimit(50000);
    host.pause(4000);
    host.quit(0);
    setShellHost(&host);
    gSteps = Steps{};
    gSteps.host = &host;
    gSteps.start = host.tickCount();
    addIdleCallback(recordIdleTick, nullptr);
    LogCapture log;
    EXPECT_EQ(runProgram(), 0);
    removeIdleCallback(recordIdleTick);
    setShellHost(nullptr);
    shellParts() = defaultShellParts();
    ASSERT_TRUE(gSteps.seen);
    EXPECT_TRUE(gSteps.mainScreen);
    EXPECT_LT(gSteps.firstIdle - gSteps.start, 3000U);
    EXPECT_LE(gSteps.longestGap, 1100U);
    EXPECT_GE(host.tickCount() - gSteps.lastIdle, 700U) << "the board is waited for at the end";
    EXPECT_TRUE(gSystemConfig.isCncEnabled()) << "a CNC machine";
}
