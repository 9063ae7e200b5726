/*
 * Sends the magnification commands by name and checks what they leave in the magnification list,
 * in the stored settings and in the recorded program. The list is a global that has to be loaded
 * before it has a current magnification, and labels are stored ahead of that load. The second half
 * follows a switch into a program: the step it records, how that step runs while the zoom moves,
 * how its index is changed by touch, and how it is saved. Helpers that take recorded changes also
 * clear them, so a test drains them before the action it wants to count.
 */
#include "VideoFixture.h"

#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "partprograms/ProgramControl.h"
#include "probes/core/OpticalEdgeSources.h"
#include "programs/core/ProgramCursor.h"
#include "services/ScopedService.h"
#include "support/RecordBytes.h"
#include "support/fakes/RecordingVideoCoreListener.h"
#include "video/core/OeCameraAnswer.h"
#include "video/core/ProgramMagnificationControl.h"
#include "video/core/VideoMotionClient.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using MagnificationCommands = VideoTest;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The motorised zoom, moving while the test says so. Installed while it lives.
class ZoomFake final : public VideoMotionClient {
public:
    bool isZoomMoving() override { return zoomMoving; }
    // Set by the test between two executions of a step, to hold the step back or let it finish.
    bool zoomMoving = false;

private:
    ScopedService<VideoMotionClient> mInstalled{this, videoMotionClient, setVideoMotionClient};
};

// Axis in slot 0, size in slot 1. The command answers 1 even for an unknown axis or a refused
// size, so callers have to check the stored values.
int32_t setPixelRes(int16_t axis, double size)
{
    ParamList in, out;
    in.setShort(0, static_cast<uint16_t>(axis));
    in.setDouble(1, size);
    return CMD_Execute("Set Pixel Res", in, out);
}

// Kind in slot 0, then x and y. Kind 1 addresses the circle values; 0 and 2 both address the
// square.
int32_t setHalvaneRes(int32_t kind, double x, double y)
{
    ParamList in, out;
    in.setLong(0, kind);
    in.setDouble(1, x);
    in.setDouble(2, y);
    return CMD_Execute("Set Halvane Res", in, out);
}

// The magnification step at the end of the program, or null.
ProgramMagnificationControl* lastMagStep()
{
    CountPtr<ProgramStep> last;
    gProgramManager.lastStep(last);
    // The type name is compared before the cast, because static_cast checks nothing and another
    // kind of step would be read as a magnification step.
    if (!last.isValid() || !(last->getTypeName() == String(ProgramMagnificationControl::kTypeName)))
        return nullptr;
    // The pointer does not own the step: it is good only while the program still holds it, and a
    // later switch can replace the step.
    return static_cast<ProgramMagnificationControl*>(&*last);
}

TEST_F(MagnificationCommands, pixelSizesAreSetPerAxisAndReadWithTheirFallback)
{
    gMagnificationList.load();
    ParamList in, out;
    EXPECT_EQ(CMD_Execute("Get Pixel Res", in, out), 1);
    double x = 0.0, y = 0.0;
    ASSERT_TRUE(out.getDouble(0, x) && out.getDouble(1, y));
    // The camera's factory calibration: 10 stage units a picture pixel of 0.0005 mm.
    EXPECT_DOUBLE_EQ(x, 0.005);
    EXPECT_DOUBLE_EQ(y, 0.005);
    // Taken back, the conversion falls back to 1.
    CountPtr<Magnification> mag;
    ASSERT_TRUE(gMagnificationList.getCurrentMag(mag));
    mag->mPixelSizeX = 0.0;
    mag->mPixelSizeY = 0.0;
    gMagnificationList.saveMag(mag);
    // A fresh list, so the values read next cannot be left over from the first call.
    out = ParamList();
    EXPECT_EQ(CMD_Execute("Get Pixel Res", in, out), 1);
    ASSERT_TRUE(out.getDouble(0, x) && out.getDouble(1, y));
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 1.0);
    // The cases build on each other, starting from the two zeros saved above. X is stored first
    // and must survive the change of Y, and the last three must leave both sizes as they are.
    const struct {
        const char* name;
        int16_t axis;
        double size;
        double storedX, storedY;
    } cases[] = {
        {"X", 0, 0.002, 0.002, 0.0},
        {"Y", 1, 0.003, 0.002, 0.003},
        {"axis 2 changes nothing", 2, 0.5, 0.002, 0.003},
        {"not a number is refused", 0, kNaN, 0.002, 0.003},
        {"infinity is refused", 1, std::numeric_limits<double>::infinity(), 0.002, 0.003},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(setPixelRes(c.axis, c.size), 1) << c.name;
        // The default of -1.0 tells a missing entry from a stored 0.0, which the first case
        // expects for Y.
        EXPECT_EQ(sramRead(MagnificationList::kSection, "MagXPixelSize0", -1.0), c.storedX) << c.name;
        EXPECT_EQ(sramRead(MagnificationList::kSection, "MagYPixelSize0", -1.0), c.storedY) << c.name;
    }
    EXPECT_TRUE(gMagnificationList.hasPixelSize());
}

TEST_F(MagnificationCommands, halvaneValuesGoToTheCircleOrTheSquare)
{
    gMagnificationList.load();
    const struct {
        int32_t kind;
        bool circle;
    } cases[] = {{1, true}, {0, false}, {2, false}};
    for (const auto& c : cases) {
        // Each kind gets its own value, 0.002 for 1, 0.001 for 0 and 0.003 for 2, so a result left
        // from an earlier case cannot pass. y is the negative of x, which would show the two
        // swapped.
        const double value = 0.001 * (c.kind + 1);
        EXPECT_EQ(setHalvaneRes(c.kind, value, -value), 1);
        double circle[2] = {}, square[2] = {};
        ASSERT_TRUE(getCurMagHalvaneValues(circle, square));
        EXPECT_EQ(c.circle ? circle[0] : square[0], value) << c.kind;
        EXPECT_EQ(c.circle ? circle[1] : square[1], -value) << c.kind;
        const char* key = c.circle ? "MagHalvaneCircleY0" : "MagHalvaneSquareY0";
        EXPECT_EQ(sramRead(MagnificationList::kSection, key, 0.0), -value) << c.kind;
    }
    LogCapture log;
    setHalvaneRes(1, kNaN, 0.5);
    EXPECT_TRUE(log.contains("Set Halvane Res"));
    double circle[2] = {}, square[2] = {};
    ASSERT_TRUE(getCurMagHalvaneValues(circle, square));
    // The circle still holds the y of kind 1. The 0.5 was a usable number, but the bad x beside it
    // refuses the pair, so no half-changed calibration is stored.
    EXPECT_EQ(circle[1], -0.002) << "refused whole";
}

TEST_F(MagnificationCommands, opticalEdgeDataAndTheArtifactDiameter)
{
    ParamList in, out;
    // Asked before the list is loaded, so there is no magnification to take the diameter from and
    // the command answers a default.
    EXPECT_EQ(CMD_Execute("Get Artifact Diameter", in, out), 1);
    double diameter = 0.0;
    ASSERT_TRUE(out.getDouble(0, diameter));
    EXPECT_EQ(diameter, 1.0) << "without a record";
    gMagnificationList.load();
    MagOeData data;
    data.mEdgeZone = 0.25;
    data.mScreenGain = 99;
    ParamList set, none;
    // The record travels as a pointer in slot 0 both ways: the set command reads the caller's
    // structure, and the get command fills it.
    set.setPointer(0, &data);
    EXPECT_EQ(CMD_Execute("SetCurMagOeData", set, none), 1);
    EXPECT_EQ(sramRead(MagnificationList::kSection, "MagOeScreenGain0", int32_t(0)), 99);
    MagOeData back;
    ParamList get;
    get.setPointer(0, &back);
    EXPECT_EQ(CMD_Execute("GetCurMagOeData", get, none), 1);
    EXPECT_EQ(back.mEdgeZone, 0.25);
    ParamList null;
    null.setPointer(0, nullptr);
    LogCapture log;
    // A null pointer is the failing case here: the answer is 0 in place of 1, and the log names
    // the command.
    EXPECT_EQ(CMD_Execute("GetCurMagOeData", null, none), 0);
    EXPECT_TRUE(log.contains("cmdGetCurMagOeData error"));
}

// The optical edge's calibrations store the sensor record through the camera's answer.
TEST_F(MagnificationCommands, theOpticalEdgeRecordIsStoredAsTheCurrentMagnifications)
{
    MagOeData data;
    data.mEdgeZone = 0.5;
    data.mScreenGain = 42;
    // Refused before the load, and the default of -1 below shows that nothing was written.
    EXPECT_FALSE(videoOeCamera().storeOeData(data)) << "without a magnification";
    EXPECT_EQ(sramRead(MagnificationList::kSection, "MagOeScreenGain0", int32_t(-1)), -1);
    gMagnificationList.load();
    ASSERT_TRUE(videoOeCamera().storeOeData(data));
    EXPECT_EQ(sramRead(MagnificationList::kSection, "MagOeScreenGain0", int32_t(0)), 42);
    MagOeData back;
    ASSERT_TRUE(videoOeCamera().currentOeData(back));
    EXPECT_EQ(back.mEdgeZone, 0.5);
    EXPECT_EQ(back.mScreenGain, 42);
}

TEST_F(MagnificationCommands, newAndDeleteWorkOnTheList)
{
    gMagnificationList.load();
    ParamList in, out;
    EXPECT_EQ(CMD_Execute("New Mag", in, out), 1);
    EXPECT_EQ(gMagnificationList.getCount(), 2U);
    // The answer is prepared before the command, because deleting asks for confirmation.
    answerYes();
    EXPECT_EQ(CMD_Execute("Delete Mag", in, out), 1);
    EXPECT_EQ(gMagnificationList.getCount(), 1U);
    EXPECT_EQ(currentLabel(), "M1");
}

TEST_F(MagnificationCommands, aProgramKeepsTheNewestSwitchBetweenMeasurements)
{
    storeLabels({"M1", "M2", "M3"}, 0);
    gMagnificationList.load();
    gMagnificationList.setWarnOnMagChange(false);
    beginRecording();
    measurePoint();
    // Two switches in a row after the measured point leave a single step. The second replaces the
    // first, so the program goes straight to index 2.
    gMagnificationList.setCurrentMag(1);
    gMagnificationList.setCurrentMag(2);
    EXPECT_EQ(stepTypes(), (std::vector<std::string>{"ProgramStepProgramSettings", "ProgramStepProbed",
                                                     "ProgramStepMagnification"}));
    ASSERT_NE(lastMagStep(), nullptr);
    EXPECT_EQ(lastMagStep()->getIndex(), 2);

    // A switch before the measurement stays; the one right after it goes with the next switch.
    beginRecording();
    gMagnificationList.setCurrentMag(1);
    measurePoint();
    gMagnificationList.setCurrentMag(2);
    // Steps on from index 2, the last of three, and wraps to 0. The step recorded by the line
    // above is replaced, while the one ahead of the measurement stays, since that point was
    // measured with it.
    gMagnificationList.nextMag();
    EXPECT_EQ(stepTypes(), (std::vector<std::string>{"ProgramStepProgramSettings", "ProgramStepMagnification",
                                                     "ProgramStepProbed", "ProgramStepMagnification"}));
    EXPECT_EQ(lastMagStep()->getIndex(), 0);
}

TEST_F(MagnificationCommands, aSwitchOutsideARecordingLeavesALoadedProgramAlone)
{
    storeLabels({"M1", "M2"}, 0);
    gMagnificationList.load();
    gMagnificationList.setWarnOnMagChange(false);
    beginRecording();
    gMagnificationList.setCurrentMag(1);
    // The program stays loaded after the recording ends, so a switch could still find a step to
    // replace.
    gProgramControl.finishRecording(true);
    const std::vector<std::string> recorded = stepTypes();
    ASSERT_EQ(recorded.back(), "ProgramStepMagnification");
    gMagnificationList.setCurrentMag(0);
    // The brightness is a second setting that can be recorded, and it has to leave the finished
    // program alone too.
    gImageController.setVideoBrightness(70);
    EXPECT_EQ(stepTypes(), recorded);
}

TEST_F(MagnificationCommands, theStepSwitchesOncePerRunAndWaitsForTheZoom)
{
    storeLabels({"M1", "M2"}, 0);
    gMagnificationList.load();
    gMagnificationList.setWarnOnMagChange(false);
    ZoomFake zoom;
    RecordingVideoCoreListener screens;
    ProgramMagnificationControl step(1);
    for (int run = 0; run < 2; ++run) {
        gMagnificationList.setCurrentMag(0);
        // Going back to the first magnification is itself a change and an event on the pad; both
        // are cleared so that the run is counted alone.
        takeMagChanges();
        screens.events.clear();
        // Makes the step ready to switch again. Without it the second run would show whether a
        // step stays used up after the first.
        step.prepareForRun();
        zoom.zoomMoving = true;
        CountPtr<ExecuteStepResult> result;
        // The switch happens in this first call. The step then gives no result, which has it
        // executed again, and the later calls only wait for the zoom.
        step.execute(result, 1);
        EXPECT_FALSE(result.isValid()) << "runs again while the zoom moves";
        EXPECT_EQ(currentLabel(), "M2");
        step.execute(result, 2);
        EXPECT_FALSE(result.isValid());
        zoom.zoomMoving = false;
        step.execute(result, 3);
        EXPECT_TRUE(result.isValid());
        EXPECT_EQ(takeMagChanges(), 1) << "switched once in run " << run;
        EXPECT_EQ(screens.events, std::vector<std::string>{"magnification"}) << "the pad shows it once in run " << run;
    }
    EXPECT_FALSE(gProgramRun.isModalShown());
}

TEST_F(MagnificationCommands, theChoiceChangesOnlyTheStepAtTheCursor)
{
    storeLabels({"M1", "M2", "M3"}, 0);
    gMagnificationList.load();
    gMagnificationList.setWarnOnMagChange(false);
    beginRecording();
    gMagnificationList.setCurrentMag(1);
    ProgramMagnificationControl* step = lastMagStep();
    ASSERT_NE(step, nullptr);
    ScrContext context;
    step->paint(context, 0, 0, 0);
    const uint32_t before = gDesktop->getChildren()->count();
    const ScrRect* rect = step->getRect();
    // The label's touch area lies right of "Magnification" on the text line 50 pixels down.
    bool opened = false;
    // Searches for the label in steps of 10 pixels and stops at the first press that is taken, so
    // that one popup opens and the count below is exact.
    for (int x = 25; x < 300 && !opened; x += 10)
        opened = step->touchPress(ScrPoint(rect->getLeft() + x, rect->getTop() + 40), 0);
    ASSERT_TRUE(opened);
    EXPECT_EQ(gDesktop->getChildren()->count(), before + 1);
    ParamList in, out;
    in.setShort(0, 2);
    // The popup is still open and the step under the cursor is the target. The command answers 0
    // although it succeeds, so the index is what to check.
    EXPECT_EQ(CMD_Execute("Change Mag Button", in, out), 0);
    EXPECT_EQ(step->getIndex(), 2);
    EXPECT_EQ(gMagnificationList.getCurrentIndex(), 1U) << "the current magnification stays";
    EXPECT_EQ(gDesktop->getChildren()->count(), before) << "the popup is closed";
    // The list holds three magnifications, so index 9 is out of range and the step keeps the 2
    // chosen before.
    in.setShort(0, 9);
    CMD_Execute("Change Mag Button", in, out);
    EXPECT_EQ(step->getIndex(), 2) << "no such magnification";
}

TEST_F(MagnificationCommands, withOneMagnificationTheStepOffersNoChoice)
{
    gMagnificationList.load();
    ProgramMagnificationControl step(0);
    ScrContext context;
    step.paint(context, 0, 0, 0);
    const ScrRect* rect = step.getRect();
    bool opened = false;
    // Covers the same 28 places as the search with several magnifications, x 25 to 295, and none
    // may take the press.
    for (int x = 25; x < 300; x += 10)
        opened = opened || step.touchPress(ScrPoint(rect->getLeft() + x, rect->getTop() + 40), 0);
    EXPECT_FALSE(opened);
}

TEST_F(MagnificationCommands, theStepRecordRoundTrips)
{
    ProgramMagnificationControl step(3);
    const RecordBytes bytes = saveRecord(step);
    // Made from the type name, the way a step is created when only its name is known, so this also
    // covers that the type is registered.
    CountPtr<ProgramStep> loaded = makeStep(String(ProgramMagnificationControl::kTypeName));
    ASSERT_TRUE(loaded.isValid());
    EXPECT_TRUE(readRecord(bytes, [&](TokenFile& file) { return loaded->load(file); }));
    EXPECT_EQ(static_cast<ProgramMagnificationControl&>(*loaded).getIndex(), 3);
    // Saving the loaded step again has to give the same bytes, which also catches a written field
    // that loading would lose.
    EXPECT_EQ(saveRecord(*loaded), bytes);
    // A well-formed record under the name of another kind of step. Loading has to refuse it and
    // not take its values.
    const RecordBytes foreign = writeRecord([](TokenFile& file) {
        TokenScope scope(file, "ImageControl");
        return file.writeInt("brightness", 1);
    });
    EXPECT_FALSE(readRecord(foreign, [&](TokenFile& file) { return loaded->load(file); }));
}

}  // namespace

namespace {

// The step's text line as painted, from the screen.
std::vector<uint16_t> paintedLine(ProgramMagnificationControl& step)
{
    ScrContext context;
    // Cleared to one colour first, so that two calls differ only by what the step paints and not
    // by remains on the screen.
    context.clearScreen(0xFFFF);
    step.paint(context, 0, 0, 0);
    const ScrRect* rect = step.getRect();
    std::vector<uint16_t> pixels;
    // Takes 40 rows of 400 pixels around the text line. The order is fixed, so two results can be
    // compared directly.
    for (int y = rect->getTop() + 20; y < rect->getTop() + 60; ++y)
        for (int x = rect->getLeft(); x < rect->getLeft() + 400; ++x)
            pixels.push_back(UiTest::framePixel(x, y));
    return pixels;
}

// The colon is drawn in the symbol font only where touching the label offers a choice.
TEST_F(MagnificationCommands, theColonShowsWhetherThereIsAChoice)
{
    gMagnificationList.load();
    ProgramMagnificationControl step(0);
    const std::vector<uint16_t> single = paintedLine(step);
    gMagnificationList.addMag();
    // The step keeps index 0 and the same label in all three pictures, so a difference can only
    // come from the number of magnifications.
    gMagnificationList.setCurrentMag(0);
    const std::vector<uint16_t> several = paintedLine(step);
    EXPECT_NE(single, several);
    gMagnificationList.setWarnOnMagChange(false);
    // deleteCurrentMag removes whichever is current, so the added one is selected first and M1 is
    // left.
    gMagnificationList.setCurrentMag(1);
    answerYes();
    gMagnificationList.deleteCurrentMag();
    ASSERT_EQ(currentLabel(), "M1");
    // The same step, painted again, returns to the first picture: the choice is looked up at each
    // painting and not kept from construction.
    EXPECT_EQ(paintedLine(step), single);
}

}  // namespace
