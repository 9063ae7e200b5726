// The one run of the program for every wiring test, the order its checks run in, and the run's
// own checks: start-up, shut-down and the links left unconnected.
#include "WiringRun.h"

#include "WaitingList.h"
#include "axisbd/core/AxBdLog.h"
#include "axisbd/core/BoardSelection.h"
#include "axisbd/core/CncBd.h"
#include "clientex/HostShell.h"
#include "devices/TouchScreen.h"
#include "misc/TimerCmdList.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "platform/host/FakeHost.h"
#include "platform/host/Host.h"
#include "programs/core/ProgramManager.h"
#include "serial/Rs232PortTable.h"
#include "services/AxisBoard.h"
#include "string/String.h"
#include "support/fakes/KeybdAnswerScope.h"
#include "tarvo/ProgramEntry.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace wiring {

void PrintTo(const Link& link, std::ostream* out) { *out << link.name; }

std::string utf8(const String& text)
{
    std::string out;
    for (uint32_t i = 0; i < text.length(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

bool gChoseBoard = false;

namespace {

// The board log of the run, in order.
std::mutex gBoardLinesLock;
std::vector<std::string> gBoardLines;

void collectBoardLine(const char* line, std::size_t length, void*)
{
    std::lock_guard<std::mutex> lock(gBoardLinesLock);
    gBoardLines.emplace_back(line, length);
}

}  // namespace

bool boardLogHas(const std::string& line)
{
    std::lock_guard<std::mutex> lock(gBoardLinesLock);
    return std::find(gBoardLines.begin(), gBoardLines.end(), line) != gBoardLines.end();
}

int printedPages(const TempDir& folder)
{
    std::string info;
    if (FILE* pipe = popen(("pdfinfo '" + folder.file("job-0001.pdf") + "' 2>/dev/null").c_str(), "r")) {
        char chunk[512];
        while (fgets(chunk, sizeof chunk, pipe) != nullptr)
            info += chunk;
        pclose(pipe);
    }
    const auto pages = info.find("Pages:");
    if (pages == std::string::npos || !std::filesystem::exists(folder.file("job-0001-p1.png")))
        return -1;
    return std::atoi(info.c_str() + pages + 6);
}

PrintFolderScope::PrintFolderScope()
{
    const char* saved = std::getenv("TARVO_PRINT");
    mHad = saved != nullptr;
    mSaved = mHad ? saved : "";
    setenv("TARVO_PRINT", folder.path().c_str(), 1);
}

PrintFolderScope::~PrintFolderScope()
{
    if (mHad)
        setenv("TARVO_PRINT", mSaved.c_str(), 1);
    else
        unsetenv("TARVO_PRINT");
}

namespace {

// Every file's links by name, filled by the static initialisers, and the names registered twice.
std::map<std::string, Link>& registered()
{
    static std::map<std::string, Link> links;
    return links;
}

std::vector<std::string>& registeredTwice()
{
    static std::vector<std::string> names;
    return names;
}

// The order the checks run in, one name a row of their files' Links: a check may leave behind what
// it changed in the running unit, and each check has always run after those above it.
const char* const kRunOrder[] = {
    "touch cursor",
    "touch pressure",
    "settings texts",
    "video present",
    "board kind",
    "board in use",
    "encoder set-up",
    "board warnings",
    "display switch",
    "modal state",
    "new part",
    "USB mouse",
    "unit state",
    "picker commands",
    "datum zero",
    "datum on features",
    "rotate and offset windows",
    "feature rows zero",
    "test point features",
    "feature list",
    "tolerance features",
    "construction table",
    "error corrections",
    "main screens",
    "top-right pad",
    "measurement",
    "feature display pane",
    "tolerance windows",
    "row label toggles",
    "grid calibration",
    "program list and file commands",
    "program store",
    "feature view frame",
    "change commands",
    // Before "feature print", whose check ends the round here with an exception the loop swallows.
    "printed reports",
    "feature print",
    "report formulas",
    "point print file",
    "height point",
    "create windows",
    "frames and features record",
    "part model, measurement and main screen for the programs",
    "CNC settings and board",
    "homing",
    "CNC start-up",
    "screens' moves",
    "CNC setup pages",
    "replayed DRO zero",
    "setup centre",
    "report header editor",
    "encoders page",
    "miscellaneous page",
    "correction pages",
    "clock",
    "serial output and gauge",
    "send steps",
    "serial ports",
    "magnifications and image control",
    "lights and auto focus",
    "video settings",
    "video overlay",
    "video targets",
    "calibration commands",
    "probes",
    "teach probe window",
    "debug page",
    "video archive",
    "archive views",
    "archiving an image feature",
    "main screens' clients",
    "lower modules' listeners and clients",
    "guided point measurements",
    // Last: it runs main-loop steps of its own.
    "part programs",
    // After the part programs, whose check runs main-loop steps of its own.
    "step kinds, optical edge and archive commands",
    "waiting list",
};

}  // namespace

Links::Links(std::initializer_list<Link> links)
{
    for (const Link& link : links)
        if (!registered().emplace(link.name, link).second)
            registeredTwice().push_back(link.name);
}

namespace {

// What each link's checks reported inside the one run of the program, replayed by its own test.
std::map<std::string, std::vector<testing::TestPartResult>> gLinkResults;
bool gChecked = false;

std::vector<testing::TestPartResult> failuresOf(const testing::TestPartResultArray& results)
{
    std::vector<testing::TestPartResult> failures;
    for (int i = 0; i < results.size(); ++i)
        if (results.GetTestPartResult(i).failed())
            failures.push_back(results.GetTestPartResult(i));
    return failures;
}

void checkLink(const Link& link)
{
    testing::TestPartResultArray results;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
        // A check that throws fails here: the main loop that runs this idle callback would swallow
        // it and every later check with it.
        try {
            if (link.check != nullptr)
                link.check();
            else
                ADD_FAILURE() << link.name << ": no file registers its check";
        } catch (const std::exception& e) {
            ADD_FAILURE() << link.name << " threw " << e.what();
        } catch (const char* text) {
            ADD_FAILURE() << link.name << " threw " << text;
        } catch (...) {
            ADD_FAILURE() << link.name << " threw";
        }
    }
    gLinkResults[link.name] = failuresOf(results);
}

// The links in the run's order; a name no file registers has no check.
std::vector<Link> linksInOrder()
{
    std::vector<Link> links;
    for (const char* name : kRunOrder) {
        const auto found = registered().find(name);
        links.push_back(found != registered().end() ? found->second : Link{name, nullptr});
    }
    return links;
}

void checkEveryLink()
{
    for (const Link& link : linksInOrder())
        checkLink(link);
}

// The keyboard's answer to "Start Recording": a program name.
bool namedKeybd(const KeybdRequest& request)
{
    // A new name each time: a program name taken already is asked for again.
    static int count = 0;
    if (request.text != nullptr)
        *request.text = ("Wired" + std::to_string(++count)).c_str();
    return request.text != nullptr;
}

bool gAskedForCalibration = false;

// The idle callbacks run once the unit has started. A new unit's touch screen is not calibrated:
// the first status step asks, and the checks run once the answer No has closed the question.
void idleCallbackWithChecks(void*)
{
    if (MessageBoxWindow* box = MessageBoxWindow::innermost()) {
        gAskedForCalibration = gAskedForCalibration || box->getMessageText() == lookupText("TsNeedsCalibration");
        box->setAnswer(MessageBoxWindow::kAnswerNo);
        box->close(false);
        return;
    }
    if (!gChecked) {
        gChecked = true;
        checkEveryLink();
    }
}

void runAndCheckTheProgram()
{
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    FakeHost host;
    host.setStepLimit(50000);
    host.click(466, 468);  // the screen's centre
    host.keyDown(0x2E);
    host.pause(4 * Host::kTimerPeriodMs);
    host.quit(0);
    setShellHost(&host);
    addIdleCallback(idleCallbackWithChecks, nullptr);
    gChecked = false;
    KeybdAnswerScope typist{namedKeybd};
    gProgramManager.setLocked(true);  // a new unit's settings image says otherwise

    // Boards are never deleted: a board chosen by an earlier run in this process stays.
    const bool choosesBoard = !isAxisBoardSelected();
    gChoseBoard = choosesBoard;
    LogCapture log;
    gBoardLines.clear();
    AxBdLog::setSink(collectBoardLine, nullptr);
    EXPECT_EQ(runProgram(), 0);
    removeIdleCallback(idleCallbackWithChecks);
    AxBdLog::setSink(nullptr, nullptr);
    setShellHost(nullptr);
    shellParts() = defaultShellParts();
    EXPECT_TRUE(gChecked);
    EXPECT_TRUE(gAskedForCalibration);
    // The emulated board needs no detection of the optical-edge sensor.
    EXPECT_TRUE(log.contains("initializeOpticalEdge: OE detected"));
    if (choosesBoard) {
        EXPECT_TRUE(boardLogHas("Using Emulated Embedded Cnc Axis Board"));
        EXPECT_TRUE(boardLogHas("Dsp Started = 1, Dsp Reload Count = 0"));
        EXPECT_FALSE(boardLogHas("Unable to locate Axis Board!"));
    }
    // The board stays; its link's threads ended with the shut-down.
    EXPECT_FALSE(gCncBd->dsp().threadsRunning());
    EXPECT_EQ(gRs232PortTable.getHandler(0), nullptr) << "the shut-down closes the serial ports";

    for (const std::string& function : unexpectedNotConnected(log.lines()))
        ADD_FAILURE() << "a provider exists but is not connected: " << function;
    // Back to the defaults at shut-down.
    EXPECT_FALSE(axisBoard().isCncBoard());
    EXPECT_FALSE(applyTouchSettings()) << "without the devices no touch screen takes it";
}

// The program runs once for all the wiring's tests; the run's own checks (start-up, shut-down,
// links left unconnected) are kept for theRunningProgramStartsAndEndsClean.
std::vector<testing::TestPartResult> gRunResults;

void runProgramOnce()
{
    static bool ran = false;
    if (ran)
        return;
    ran = true;
    testing::TestPartResultArray results;
    testing::ScopedFakeTestPartResultReporter reporter(testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS,
                                                       &results);
    runAndCheckTheProgram();
    gRunResults = failuresOf(results);
}

void replay(const std::vector<testing::TestPartResult>& failures)
{
    for (const testing::TestPartResult& failure : failures) {
        // ADD_FAILURE_AT says "Failed" itself.
        std::string message = failure.message();
        if (message.rfind("Failed\n", 0) == 0)
            message.erase(0, 7);
        ADD_FAILURE_AT(failure.file_name() != nullptr ? failure.file_name() : "?", failure.line_number()) << message;
    }
}

}  // namespace
}  // namespace wiring

using wiring::Link;

TEST(Wiring, theRunningProgramStartsAndEndsClean)
{
    wiring::runProgramOnce();
    wiring::replay(wiring::gRunResults);
}

class WiringLink : public testing::TestWithParam<Link> {};

TEST_P(WiringLink, reachesItsProvider)
{
    wiring::runProgramOnce();
    const auto found = wiring::gLinkResults.find(GetParam().name);
    ASSERT_NE(found, wiring::gLinkResults.end()) << "the program ended before the checks ran";
    wiring::replay(found->second);
}

// Every check a file registers runs once, in its place of the run's order.
TEST(Wiring, everyRegisteredLinkHasItsPlaceInTheOrder)
{
    for (const std::string& name : wiring::registeredTwice())
        ADD_FAILURE() << name << " is registered twice";
    std::set<std::string> ordered(std::begin(wiring::kRunOrder), std::end(wiring::kRunOrder));
    for (const auto& [name, link] : wiring::registered())
        EXPECT_EQ(ordered.count(name), 1u) << name << " is registered but not in kRunOrder";
    EXPECT_EQ(ordered.size(), std::size(wiring::kRunOrder)) << "a name twice in kRunOrder";
}

std::vector<Link> everyLink() { return wiring::linksInOrder(); }

std::string linkTestName(const testing::TestParamInfo<Link>& info)
{
    std::string name;
    bool upper = false;
    for (const char* c = info.param.name; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c)) == 0) {
            upper = true;
            continue;
        }
        name += upper ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Links, WiringLink, testing::ValuesIn(everyLink()), linkTestName);
