// The road of one measurement through the whole program on the fake host: a circle measured by
// hand on the emulated board, whose encoders the demonstration stage feeds, in a fresh unit folder.
// The operator's touches and keys enter the input ring as the panel's would; each step is taken
// from an idle callback once the previous one has shown its effect.
#include "ShellRoad.h"
#include "wiring/WaitingList.h"

#include "clientex/DemoStage.h"
#include "clientex/HostShell.h"
#include "clientex/MainLoop.h"
#include "devices/InputEvents.h"
#include "devices/Sound.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/ProbedPointList.h"
#include "misc/SystemConfig.h"
#include "misc/TimerCmdList.h"
#include "module/CommandBus.h"
#include "partprograms/ProgramControl.h"
#include "platform/host/FakeHost.h"
#include "platform/host/Host.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStore.h"
#include "screens/core/MainDroCenterWindow.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTabsWindow.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/MainWindow.h"
#include "screens/core/NumPointsControl.h"
#include "storage/File.h"
#include "storage/FileIoUsb.h"
#include "storage/TokenFile.h"
#include "string/String.h"
#include "support/TestSupport.h"
#include "support/fakes/KeybdAnswerScope.h"
#include "tarvo/ProgramEntry.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int32_t kRoadEnter = 16;
constexpr int32_t kRoadFinish = 17;
constexpr int32_t kRoadCancel = 18;
constexpr int32_t kRoadQuit = 19;

std::string roadText(const String& text)
{
    std::string out;
    for (uint32_t i = 0; i < text.length(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

struct RoadBeeps : Beeper {
    std::vector<uint32_t> tones;
    void beep(uint32_t hertz, uint32_t, int32_t) override { tones.push_back(hertz); }
};

// Where the road stands, and why it stopped short of its end.
struct Road {
    int step = 0;
    int wait = 0;
    bool done = false;
    std::string stoppedAt;
    std::vector<PosVec> positions;
    RoadBeeps beeps;
    std::vector<uint32_t> finishTone;
} gRoad;

bool gRoadBoxSeen = false;

void roadTouch(int x, int y) { shellRoad::touch(x, y); }

void roadKey(int32_t key) { shellRoad::key(key); }

// The point-count pane (1011) as it paints: the count and its label.
void roadCountShows(const char* count, const char* label)
{
    CountPtr<Control> pane;
    ASSERT_TRUE(gDesktop->findChildById(WID_POINT_COUNT, pane));
    EXPECT_NE(dynamic_cast<NumPointsControl*>(&*pane), nullptr);
    String shown;
    String word;
    String needed;
    bool enough = false;
    NumPointsControl::texts(shown, word, needed, enough);
    EXPECT_EQ(roadText(shown), count);
    EXPECT_EQ(roadText(word), label);
}

bool roadStop(const std::string& why)
{
    gRoad.stoppedAt = why;
    gRoad.done = true;
    return false;
}

// The circle through three points of the XY plane.
void circleThrough(const PosVec& a, const PosVec& b, const PosVec& c, double& cx, double& cy, double& r)
{
    const double d = 2 * (a.x() * (b.y() - c.y()) + b.x() * (c.y() - a.y()) + c.x() * (a.y() - b.y()));
    const double a2 = a.x() * a.x() + a.y() * a.y();
    const double b2 = b.x() * b.x() + b.y() * b.y();
    const double c2 = c.x() * c.x() + c.y() * c.y();
    cx = (a2 * (b.y() - c.y()) + b2 * (c.y() - a.y()) + c2 * (a.y() - b.y())) / d;
    cy = (a2 * (c.x() - b.x()) + b2 * (a.x() - c.x()) + c2 * (b.x() - a.x())) / d;
    r = std::hypot(a.x() - cx, a.y() - cy);
}

// One step of the road; false when the road ends here (done or stopped).
bool roadStep(LogCapture& log)
{
    switch (gRoad.step) {
    case 0: {
        // The tool bar's circle button, place 2 of the measure tab.
        gAudioDevice->setBeeper(&gRoad.beeps);
        roadTouch(336, 554);
        if (!gMeasuring || !gMeasuredFeature.isValid() || gMeasuredFeature->getType() != 1)
            return roadStop("the tool bar's circle button begins no circle");
        int32_t size = 0;
        EXPECT_EQ(roadText(MainDroTitleWindow::promptText(size)), "Probe Circle");
        EXPECT_EQ(gPointsEntered, 0);
        roadCountShows("0", "Points");
        return true;
    }
    case 1:
    case 2:
    case 3: {
        // Three stage positions on a circle about the stage window's centre, ENTER at each.
        static const int kAt[3][2] = {{140, 75}, {100, 35}, {60, 75}};
        const int k = gRoad.step - 1;
        if (gRoad.wait == 0) {
            shellRoad::stageTo(kAt[k][0], kAt[k][1]);
            gRoad.wait = 1;
            return true;
        }
        if (!shellRoad::countsAtStage())
            return true;
        gRoad.wait = 0;
        log.clear();
        roadKey(kRoadEnter);
        if (!log.contains("handleKeyPress: enterPoint") || gPointsEntered != k + 1)
            return roadStop("ENTER takes no point");
        roadCountShows(std::to_string(k + 1).c_str(), k == 0 ? "Point" : "Points");
        ProbedPt point;
        if (gMeasurement.points().isValid() && gMeasurement.points()->getAt(k, point))
            gRoad.positions.push_back(point.getPosition());
        return true;
    }
    case 4: {
        gRoad.beeps.tones.clear();
        playSound(4);
        gRoad.finishTone = gRoad.beeps.tones;
        gRoad.beeps.tones.clear();
        roadKey(kRoadFinish);
        if (!gFeatureList.isValid() || gFeatureList->getCount() != 1)
            return roadStop("FINISH adds no feature");
        EXPECT_FALSE(gRoad.finishTone.empty());
        EXPECT_TRUE(std::search(gRoad.beeps.tones.begin(), gRoad.beeps.tones.end(), gRoad.finishTone.begin(),
                                gRoad.finishTone.end()) != gRoad.beeps.tones.end())
            << "the finishing sound";
        CountPtr<Feature> feature;
        EXPECT_TRUE(gFeatureList->getAt(0, feature));
        if (!feature.isValid())
            return roadStop("the feature list holds no feature");
        EXPECT_EQ(feature->getId(), 1);
        EXPECT_EQ(roadText(feature->getName()), "1");
        EXPECT_EQ(feature->getType(), 1);
        CountPtr<MathFeat> result = feature->getMathFeat();
        auto* circle = result.isValid() ? dynamic_cast<MathCircle*>(&*result) : nullptr;
        EXPECT_NE(circle, nullptr);
        if (circle != nullptr && gRoad.positions.size() == 3) {
            double cx = 0, cy = 0, r = 0;
            circleThrough(gRoad.positions[0], gRoad.positions[1], gRoad.positions[2], cx, cy, r);
            double radius = 0;
            circle->getRadius(radius);
            EXPECT_NEAR(circle->getCenterPos().x(), cx, 1e-9);
            EXPECT_NEAR(circle->getCenterPos().y(), cy, 1e-9);
            EXPECT_NEAR(radius, r, 1e-9);
        }
        return true;
    }
    case 5: {
        // Once "Show FL Event" has been delivered: the centre shows the feature list.
        EXPECT_TRUE(gFeatureList->getDisp()) << "the centre shows the feature list";
        CountPtr<Control> centre;
        EXPECT_TRUE(gDesktop->findChildById(WID_CENTRE_AREA, centre));
        EXPECT_EQ(centre.isValid() ? dynamic_cast<MainDroCenterWindow*>(&*centre) : nullptr, nullptr);
        // The pad's Undo button takes the finish back.
        roadTouch(564, 38);
        if (gFeatureList->getCount() != 0)
            return roadStop("the pad's Undo does not take the finish back");
        return true;
    }
    case 6:
        // Once the undo's events are delivered the circle is measured again with its three points.
        if (!gMeasuring || gPointsEntered != 3)
            return roadStop("the undone finish does not measure again");
        roadKey(kRoadCancel);
        return true;
    case 7:
        if (gPointsEntered != 2)
            return roadStop("CANCEL removes no point");
        // FINISH with too few points: the box waits for a touch inside its own loop.
        roadKey(kRoadFinish);
        EXPECT_TRUE(gRoadBoxSeen);
        EXPECT_EQ(gPointsEntered, 2);
        EXPECT_TRUE(gMeasuring);
        return true;
    case 8:
        roadKey(kRoadQuit);
        return true;
    case 9:
        // Once "Show DRO Event" is delivered: the DRO centre, not measuring.
        EXPECT_FALSE(gMeasuring);
        EXPECT_EQ(gViewMode, 1);
        {
            CountPtr<Control> centre;
            EXPECT_TRUE(gDesktop->findChildById(WID_CENTRE_AREA, centre));
            EXPECT_NE(centre.isValid() ? dynamic_cast<MainDroCenterWindow*>(&*centre) : nullptr, nullptr);
        }
        gRoad.done = true;
        return false;
    default:
        return false;
    }
}

LogCapture* gRoadLog = nullptr;

void roadIdle(void*)
{
    if (MessageBoxWindow* box = MessageBoxWindow::innermost()) {
        if (gRoad.step == 7) {
            EXPECT_EQ(roadText(box->getMessageText()), "1 more points are required to complete this measurement.");
            gRoadBoxSeen = true;
            roadTouch(10, 10);
            EXPECT_EQ(MessageBoxWindow::innermost(), nullptr) << "a touch closes it";
            return;
        }
        // The new unit's questions at start-up.
        box->setAnswer(MessageBoxWindow::kAnswerNo);
        box->close(false);
        return;
    }
    if (gRoad.done || !gMainStarted || gRoadLog == nullptr)
        return;
    if (roadStep(*gRoadLog) && gRoad.wait == 0)
        ++gRoad.step;
}

long roadFileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

const char* gRoadProgramName = "Road";

bool roadKeybd(const KeybdRequest& request)
{
    if (request.text != nullptr)
        *request.text = gRoadProgramName;
    return request.text != nullptr;
}

// A part program recorded by hand and run: a circle and a line measured while recording, then
// the run, whose measure steps take the same stage positions with ENTER at each prompt.
struct ProgramRoad {
    int step = 0;
    int point = 0;
    bool moved = false;
    bool done = false;
    std::string stoppedAt;
    struct Result {
        int32_t id;
        int32_t type;
        PosVec centre;
        double radius;
    };
    std::vector<Result> recorded;
    std::vector<Result> replayed;
    // The road with the program kept on the drive: 1 records into the USB store and finishes,
    // 2 (a later start) runs it from there; 0 records and runs in the settings image.
    int filesPhase = 0;
    bool savedAgainSame = false;
} gProgramRoad;

std::vector<uint8_t> driveFile(const std::string& name)
{
    std::vector<uint8_t> bytes;
    char path[4096];
    if (!FileIoUsb::completeName(name.c_str(), path, sizeof path))
        return bytes;
    if (FILE* file = std::fopen(path, "rb")) {
        int c = 0;
        while ((c = std::fgetc(file)) != EOF)
            bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(file);
    }
    return bytes;
}

const int kCircleAt[3][2] = {{140, 75}, {100, 35}, {60, 75}};
const int kLineAt[2][2] = {{60, 110}, {140, 120}};

bool programRoadStop(const std::string& why)
{
    gProgramRoad.stoppedAt = why;
    gProgramRoad.done = true;
    return false;
}

std::vector<ProgramRoad::Result> listedResults()
{
    std::vector<ProgramRoad::Result> results;
    for (int32_t i = 0; gFeatureList.isValid() && i < gFeatureList->getCount(); ++i) {
        CountPtr<Feature> feature;
        if (!gFeatureList->getAt(i, feature) || !feature->getMathFeat().isValid())
            continue;
        ProgramRoad::Result result{feature->getId(), feature->getType(), PosVec(), 0.0};
        feature->getMathFeat()->getCenter(result.centre);
        if (auto* circle = dynamic_cast<MathCircle*>(&*feature->getMathFeat()))
            circle->getRadius(result.radius);
        // A line's angle in the radius's place.
        PosVec start, end;
        if (dynamic_cast<MathLine*>(&*feature->getMathFeat()) != nullptr && feature->getMathFeat()->getStart(start) &&
            feature->getMathFeat()->getEnd(end))
            result.radius = std::atan2(end.y() - start.y(), end.x() - start.x());
        results.push_back(result);
    }
    return results;
}

// The drive's program run from the list: the same bytes when saved again, then the run.
bool programRoadRunFromDrive()
{
    ProgramRoad& road = gProgramRoad;
    gProgramStore.setUsbStore(true);
    if (!gProgramStore.isUsbStore() || gProgramStore.getProgramCount() != 1 ||
        !(gProgramStore.getSelectedName() == gRoadProgramName))
        return programRoadStop("the drive's program is not listed");
    const std::vector<uint8_t> recorded = driveFile(std::string(gRoadProgramName) + ".prg");
    road.savedAgainSame = gProgramStore.loadSelected() && gProgramStore.saveProgram(true) &&
                          driveFile(std::string(gRoadProgramName) + ".prg") == recorded;
    gProgramControl.runButton();
    if (!gProgramManager.isRunning())
        return programRoadStop("the drive's program does not run");
    road.point = 0;
    road.step = 6;
    return true;
}

// Moves the stage to the point, and once the counts follow presses ENTER; true once the point is taken.
bool programRoadPoint(const int (&at)[2])
{
    if (!gProgramRoad.moved) {
        shellRoad::stageTo(at[0], at[1]);
        gProgramRoad.moved = true;
        return false;
    }
    if (!shellRoad::countsAtStage())
        return false;
    gProgramRoad.moved = false;
    roadKey(kRoadEnter);
    return true;
}

// One tick of the road; false when it ends here.
bool programRoadStep()
{
    ProgramRoad& road = gProgramRoad;
    switch (road.step) {
    case 0: {
        // The drive's event at start-up puts the store back to the settings image: the store
        // button is pressed once the start has settled.
        if (road.filesPhase != 0 && road.point++ < 10)
            return true;
        road.point = 0;
        if (road.filesPhase == 2)
            return programRoadRunFromDrive();
        if (road.filesPhase == 1) {
            gProgramStore.setUsbStore(true);  // the store button: "A:"
            if (!gProgramStore.isUsbStore())
                return programRoadStop("the USB store is not selected");
        }
        ParamList input;
        ParamList output;
        CMD_Execute("Start Recording", input, output);
        if (!gProgramManager.isRecording())
            return programRoadStop("recording does not start");
        ++road.step;
        return true;
    }
    case 1:
        roadTouch(336, 554);  // the circle
        if (!gMeasuring)
            return programRoadStop("the circle button begins no measurement");
        road.point = 0;
        ++road.step;
        return true;
    case 2:
        if (programRoadPoint(kCircleAt[road.point]) && ++road.point == 3) {
            roadKey(kRoadFinish);
            if (gFeatureList->getCount() != 1)
                return programRoadStop("FINISH records no circle");
            ++road.step;
        }
        return true;
    case 3:
        roadTouch(295, 554);  // the line
        if (!gMeasuring)
            return programRoadStop("the line button begins no measurement");
        road.point = 0;
        ++road.step;
        return true;
    case 4:
        if (programRoadPoint(kLineAt[road.point]) && ++road.point == 2) {
            roadKey(kRoadFinish);
            if (gFeatureList->getCount() != 2)
                return programRoadStop("FINISH records no line");
            road.recorded = listedResults();
            ++road.step;
        }
        return true;
    case 5:
        if (road.filesPhase == 1) {
            if (!gProgramStore.isUsbStore())
                return programRoadStop("the store went back to the settings image while recording");
            gProgramControl.finishRecording(true);
            road.done = true;
            return false;
        }
        // Run ends the recording: the program is saved under the name the keyboard gives, then run.
        gProgramControl.runButton();
        if (!gProgramManager.isRunning())
            return programRoadStop("the recorded program does not run");
        road.point = 0;
        ++road.step;
        return true;
    case 6:
        // The circle's step prompts: the same three positions.
        if (!gMeasuring || !gMeasuredFeature.isValid()) {
            if (!gProgramManager.isRunning())
                return programRoadStop("the run ends before its circle");
            return true;
        }
        if (programRoadPoint(kCircleAt[road.point]) && ++road.point == 3) {
            road.point = 0;
            ++road.step;
        }
        return true;
    case 7:
        // Once the circle has finished by itself at its third point, the line's step prompts.
        if (!gMeasuring || gPointsEntered >= 2 || !gMeasuredFeature.isValid() || gMeasuredFeature->getType() == 1) {
            if (!gProgramManager.isRunning())
                return programRoadStop("the run ends before its line");
            return true;
        }
        if (programRoadPoint(kLineAt[road.point]) && ++road.point == 2)
            ++road.step;
        return true;
    case 8:
        if (gProgramManager.isRunning())
            return true;
        road.replayed = listedResults();
        road.done = true;
        return false;
    default:
        return false;
    }
}

void programRoadIdle(void*)
{
    if (MessageBoxWindow* box = MessageBoxWindow::innermost()) {
        // Recording on a part in use first clears it; the new unit's questions are answered No.
        const bool clearPart = box->getMessageText() == currentText("ProgramRecordWarning");
        box->setAnswer(clearPart ? MessageBoxWindow::kAnswerOk : MessageBoxWindow::kAnswerNo);
        box->close(false);
        return;
    }
    if (gProgramRoad.done || !gMainStarted)
        return;
    programRoadStep();
}

}  // namespace

TEST(MeasuringRoad, aCircleIsMeasuredUndoneAndLeftByHand)
{
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    shellRoad::firstStart();
    ASSERT_TRUE(shellRoad::configured());
    KeybdAnswerScope typist{roadKeybd};
    gProgramManager.setLocked(true);
    gRoad = Road();
    gRoadBoxSeen = false;
    LogCapture log;
    gRoadLog = &log;
    shellRoad::run(roadIdle, 200);
    gRoadLog = nullptr;
    if (gAudioDevice != nullptr)
        gAudioDevice->setBeeper(nullptr);
    EXPECT_EQ(roadFileSize(home.file("sram.bin")), 2097152) << "closing the panel writes the settings";
    EXPECT_TRUE(gRoad.done) << "the road stopped at step " << gRoad.step;
    EXPECT_TRUE(gRoad.stoppedAt.empty()) << "the road ends at step " << gRoad.step << ": " << gRoad.stoppedAt;
    EXPECT_TRUE(gRoadBoxSeen);
}

TEST(MeasuringRoad, aRecordedCircleAndLineRunAgainFromTheSamePositions)
{
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    // The name of the recorded program.
    KeybdAnswerScope typist{roadKeybd};
    shellRoad::firstStart();
    ASSERT_TRUE(shellRoad::configured());
    gProgramManager.setLocked(false);
    gProgramRoad = ProgramRoad();
    LogCapture log;
    shellRoad::run(programRoadIdle, 300);

    const ProgramRoad& road = gProgramRoad;
    ASSERT_TRUE(road.done) << "the road stopped at step " << road.step;
    ASSERT_TRUE(road.stoppedAt.empty()) << "the road ends at step " << road.step << ": " << road.stoppedAt;
    ASSERT_EQ(road.recorded.size(), 2u);
    ASSERT_EQ(road.replayed.size(), 2u) << "the run measures both features again";
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(road.replayed[i].id, static_cast<int32_t>(i + 1));
        EXPECT_EQ(road.replayed[i].type, road.recorded[i].type);
        EXPECT_NEAR(road.replayed[i].centre.x(), road.recorded[i].centre.x(), 1e-9);
        EXPECT_NEAR(road.replayed[i].centre.y(), road.recorded[i].centre.y(), 1e-9);
        EXPECT_NEAR(road.replayed[i].radius, road.recorded[i].radius, 1e-9);
    }
    EXPECT_EQ(road.recorded[0].type, 1) << "a circle first";
    EXPECT_GT(road.recorded[0].radius, 0.0);
    for (const std::string& function : unexpectedNotConnected(log.lines()))
        ADD_FAILURE() << "a built module's hand-over is not connected: " << function;
}

// The program kept on the drive: recorded into the USB store as "TWO" and finished, the unit
// switched off; at the next start on the same folders the drive's program runs with the same
// positions and measures the same circle and line, and saved again it gives the same bytes.
TEST(MeasuringRoad, aProgramOnTheDriveRunsAfterTheUnitStartsAgain)
{
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    // A drive folder of its own, fresh like the unit's.
    const KeepEnv drive("TARVO_USB", home.file("usb"));
    gRoadProgramName = "TWO";
    const int16_t tab = gCurrentMainTab;
    KeybdAnswerScope typist{roadKeybd};
    shellRoad::firstStart();
    ASSERT_TRUE(shellRoad::configured());
    gProgramManager.setLocked(false);
    gProgramRoad = ProgramRoad();
    gProgramRoad.filesPhase = 1;
    LogCapture log;
    shellRoad::run(programRoadIdle, 300);
    gCurrentMainTab = tab;
    ASSERT_TRUE(gProgramRoad.done) << "recording stopped at step " << gProgramRoad.step;
    ASSERT_TRUE(gProgramRoad.stoppedAt.empty()) << gProgramRoad.stoppedAt;
    ASSERT_EQ(gProgramRoad.recorded.size(), 2u);

    const std::vector<uint8_t> file = driveFile("TWO.prg");
    ASSERT_FALSE(file.empty()) << "TWO.prg on the drive";
    TokenFile stream;
    ASSERT_TRUE(stream.open("TWO.prg", "rb", File::kHeap, file.data(), uint32_t(file.size())));
    int32_t steps = 0;
    {
        TokenScope list(stream, "Steps");
        ASSERT_TRUE(list.entered());
        EXPECT_TRUE(stream.read("steps", &steps, 4));
    }
    EXPECT_EQ(steps, 3) << "the settings step, the circle and the line";

    const std::vector<ProgramRoad::Result> recorded = gProgramRoad.recorded;
    gMainStarted = false;
    gProgramRoad = ProgramRoad();
    gProgramRoad.filesPhase = 2;
    shellRoad::run(programRoadIdle, 300);
    gRoadProgramName = "Road";
    gCurrentMainTab = tab;
    const ProgramRoad& road = gProgramRoad;
    ASSERT_TRUE(road.done) << "the run stopped at step " << road.step;
    ASSERT_TRUE(road.stoppedAt.empty()) << road.stoppedAt;
    EXPECT_TRUE(road.savedAgainSame);
    ASSERT_EQ(road.replayed.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(road.replayed[i].type, recorded[i].type);
        EXPECT_NEAR(road.replayed[i].centre.x(), recorded[i].centre.x(), 1e-9);
        EXPECT_NEAR(road.replayed[i].centre.y(), recorded[i].centre.y(), 1e-9);
        EXPECT_NEAR(road.replayed[i].radius, recorded[i].radius, 1e-9) << "radius, or the line's angle";
    }
    for (const std::string& function : unexpectedNotConnected(log.lines()))
        ADD_FAILURE() << "a built module's hand-over is not connected: " << function;
}
