/*
 * Runs the pad's button commands directly through their parameter lists and checks their results:
 * view modes, axis zeroing, unit, projection, coordinate system, probe and angle kind. Commands
 * that supply a button's face hand back a bitmap in the output list, and some also paint at a
 * rectangle passed in; those are compared pixel by pixel with a face drawn by hand. Fakes stand in
 * for the probes, video, archive and coordinate system and record what the commands ask of them.
 * Several commands behave differently while a program runs or is recorded, so tests start a real
 * recording and run for that.
 */
#include "KeybdAnswer.h"
#include "MeasuredAngle.h"
#include "ScreenFixture.h"
#include "partprograms/ProgramControl.h"
#include "probes/core/ProbeHolderManager.h"
#include "probes/core/ProbeSettings.h"
#include "probes/core/ProbeUse.h"
#include "support/fakes/ArchiveFake.h"
#include "support/fakes/ProbesFake.h"
#include "support/fakes/ProgramFiles.h"
#include "support/fakes/VideoFake.h"

#include "devices/AxisMotion.h"
#include "errorcomp/ErrorMap3d.h"
#include "features/core/AngleFeature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/Datum.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/FontManager.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemProjection.h"
#include "module/OtLog.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStepSystemSettings.h"
#include "programs/core/ProgramStore.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "screens/core/PadCommands.h"
#include "screens/core/PadDropDowns.h"
#include "screens/core/PadIcons.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"
#include "support/fakes/CoordinateSystemFake.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/MessageBoxWindow.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Brings up fonts, texts, a datum and one qualified probe tip, with view mode 1 and a black screen
// as the common start.
class PadCommands : public ScreenTest {
    // Recorded programs are saved as files, which hold the part.
    ProgramFilesScope mProgramFiles;

protected:
    void SetUp() override
    {
        UiTest::SetUp();
        takeFontsAndTexts();
        if (HasFatalFailure())
            return;
        // Each key is its own text, so a label read back names the entry the command looked up.
        for (const char* key :
             {"VIDEO", "IMAGE", "DRO", "DATA", "VIEW", "TOL", "METADATA", "Large", "Small", "ProbeTipSingle"})
            gCurrentText->insert(key, String(key));
        gDisplaySettings = new DisplaySettings();
        gDatum = new Datum;
        // A holder manager with a single probe whose tip is qualified.
        gProbeHolderManager = CountPtr<ProbeHolderManager>();
        // The handle is emptied first, so the validity check below shows that this call made a new
        // manager. The holder must exist before its tip can be marked as qualified.
        startProbeHolderManager();
        ASSERT_TRUE(gProbeHolderManager.isValid());
        gProbeHolderManager->createHolder(0);
        setTipQualified(true);
        clearAxisErrorFlags();
        testUnit().setMeasuring(false);
        testUnit().setViewMode(1);
        fillScreen(0x0000);
    }

    void TearDown() override
    {
        // The program is stopped before its store is emptied, and the run state is reset last.
        gProgramControl.stopIfRunning();
        gProgramStore.resetStore();
        gProgramControl.resetRun();
        testUnit().setMeasuring(false);
        gMainWindow = nullptr;
        gRefFrameDropDown = nullptr;
        gOeProbeDropDown = nullptr;
        clearAxisErrorFlags();
        UiTest::TearDown();
        gDatum = nullptr;
        gDisplaySettings = nullptr;
        giveBackFontsAndTexts();
    }

    // Supplies an empty list as the third argument of a command, for tests in which nothing was
    // registered with it.
    static int32_t run(int32_t (*command)(ParamList&, ParamList&, ParamList&), ParamList& input, ParamList& output)
    {
        ParamList registered;
        return command(input, output, registered);
    }

    static int32_t runWithShort(int32_t (*command)(ParamList&, ParamList&, ParamList&), int16_t value)
    {
        ParamList input;
        // The list stores unsigned shorts, so -1 travels as 65535 and has to be converted back by
        // the command that reads it.
        input.setShort(0, static_cast<uint16_t>(value));
        ParamList output;
        return run(command, input, output);
    }

    // A face command over a button at the rectangle, as DynamicButtonIcon calls it.
    static int32_t runFace(int32_t (*command)(ParamList&, ParamList&, ParamList&), ScrRect& rect,
                           ParamList* output = nullptr)
    {
        // Slot 1 carries the address of the caller's rectangle, so the rectangle has to live until
        // the command returns.
        ParamList input;
        input.setShort(0, 0);
        input.setPointer(1, &rect);
        ParamList local;
        return run(command, input, output != nullptr ? *output : local);
    }

    static void startProgramRun()
    {
        // A run needs a program, so an empty one is recorded first and the run button then takes
        // it from recording to running. The assertions leave this helper only, not the test that
        // called it.
        gProgramControl.record();
        ASSERT_TRUE(gProgramManager.isRecording());
        gProgramControl.runButton();
        ASSERT_TRUE(gProgramManager.isRunning());
    }

    // Counts the pixels that differ from the colour, with both ends of each range included; 0
    // means nothing was drawn there.
    static int countOther(int left, int right, int top, int bottom, uint16_t color)
    {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                n += pixel(x, y) != color;
        return n;
    }

    // Copies the pixels row by row with both ends included, so (x, y) is at (y - top) * (right -
    // left + 1) + (x - left).
    static std::vector<uint16_t> area(int left, int right, int top, int bottom)
    {
        std::vector<uint16_t> out;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                out.push_back(pixel(x, y));
        return out;
    }

    // Differs from the black of the fixture and the white of the faces, so untouched pixels can be
    // told from drawn ones.
    static constexpr uint16_t kBackground = 0x1234;

    // The face drawn by hand with its corner at (x, y), as the button's face command should.
    static void drawFace(PadIcon icon, int x, int y, bool keyed, uint16_t pad, bool noCache = false)
    {
        ScrContext context;
        drawBitmap(context, padIcon(icon), static_cast<uint32_t>(x), static_cast<uint32_t>(y), false, keyed, pad,
                   noCache);
    }

    // Gives an empty handle when there is no manager, so callers check it before use.
    static CountPtr<ProbeTip> currentTip()
    {
        CountPtr<ProbeTip> tip;
        if (gProbeHolderManager.isValid())
            gProbeHolderManager->getCurrentTip(tip);
        return tip;
    }
    // Needs a manager with a current tip; without one the assertion fails and the tip's state is
    // not touched.
    static void setTipQualified(bool qualified)
    {
        CountPtr<ProbeTip> tip = currentTip();
        ASSERT_TRUE(tip.isValid());
        tip->setQualified(qualified);
    }

    KeepGlobal<ProbeSettings> mKeepProbeSettings{gProbeSettings};
    KeepGlobal<CountPtr<ProbeHolderManager>> mKeepManager{gProbeHolderManager};
    CoordinateSystemFake mZeros;
    ProbesFake mProbes;
    VideoFake mVideo;
    ArchiveFake mArchive;
    // The name a recording asks for.
    KeybdAnswerScope mTypist{answerKeybdName};
};

TEST_F(PadCommands, theVideoButtonPressedAgainGoesToLargeVideoAndBack)
{
    // The fixture starts in mode 1, so the first press goes to 0, the second to 3 and the third
    // back to 0.
    gMainWindow = new MainWindow;
    std::vector<int32_t> modes;
    for (int i = 0; i < 3; ++i) {
        runWithShort(viewModeCommand, 0);
        modes.push_back(gViewMode);
    }
    EXPECT_EQ(modes, (std::vector<int32_t>{0, 3, 0}));
    // Pressing the current mode's button in any other view does nothing.
    runWithShort(viewModeCommand, 1);
    runWithShort(viewModeCommand, 1);
    EXPECT_EQ(gViewMode, 1);
}

TEST_F(PadCommands, viewModeButtonsTakeTheirLabelAndTheSelectedFace)
{
    struct Row {
        int16_t mode;
        bool image;
        const char* label;  // "keep" when left alone
        bool selected;
    };
    // A shown image changes the labels of modes 0, 1 and 4. Mode 3 has no label of its own and
    // leaves the caller's text alone. The selected face goes to mode 1 alone, because that is the
    // current mode.
    const Row rows[] = {
        {0, false, "VIDEO", false}, {0, true, "IMAGE", false}, {1, false, "DRO", true},      {1, true, "DATA", true},
        {2, false, "VIEW", false},  {4, false, "TOL", false},  {4, true, "METADATA", false}, {3, false, "keep", false},
    };
    testUnit().setViewMode(1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        mArchive.imageShown = row.image;
        String label("keep");
        ParamList input;
        input.setShort(0, static_cast<uint16_t>(row.mode));
        // The label is passed by address and changed in place, so "keep" surviving shows that the
        // command did not write to it.
        input.setPointer(1, &label);
        ParamList output;
        EXPECT_EQ(run(updateViewModeButtonsCommand, input, output), 1);
        EXPECT_EQ(plainText(label), row.label);
        void* face = nullptr;
        ASSERT_TRUE(output.getPointer(0, face));
        EXPECT_EQ(face, padIcon(row.selected ? PadIcon::ViewButtonSelected : PadIcon::ViewButton));
        EXPECT_EQ(padIcon(PadIcon::ViewButton)->width, 113u);
    }
}

TEST_F(PadCommands, measureButtonInfoAnswersTheColoursOfEachKind)
{
    struct Row {
        int16_t kind;
        uint16_t first, second;
        const char* label;
    };
    // Kind 9 is unknown: the colours 11 and 12 set beforehand and the label "keep" must come back
    // unchanged, while the two long values are still answered with 1.
    const Row rows[] = {{0, 6342, 3171, "Large"}, {1, 61951, 198, "Small"}, {2, 22933, 6, ""}, {9, 11, 12, "keep"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        String label("keep");
        ParamList input;
        input.setShort(0, static_cast<uint16_t>(row.kind));
        input.setPointer(1, &label);
        ParamList output;
        // Presets the two colours, so that an unknown kind can be told from one that writes its
        // own.
        output.setShort(0, 11);
        output.setShort(1, 12);
        run(getMeasureButtonInfoCommand, input, output);
        uint16_t first = 0, second = 0;
        int32_t third = 0, fourth = 0;
        output.getShort(0, first);
        output.getShort(1, second);
        output.getLong(2, third);
        output.getLong(3, fourth);
        EXPECT_EQ(first, row.first);
        EXPECT_EQ(second, row.second);
        EXPECT_EQ(third, 1);
        EXPECT_EQ(fourth, 1);
        EXPECT_EQ(plainText(label), row.label);
    }
}

TEST_F(PadCommands, zeroAxisMapsTheButtonsToTheDatumCodesAndClearsTheAttention)
{
    // Buttons 0, 1 and 2 pass through as they are and 3 becomes 8. Both 4 and -1 are outside the
    // range and send nothing, which leaves four codes from six presses.
    for (int16_t button : {0, 1, 2, 3, 4, -1})
        runWithShort(zeroAxisCommand, button);
    EXPECT_EQ(mZeros.zeroCodes, (std::vector<int32_t>{0, 1, 2, 8}));

    setScaleErrorMessageOn(false);
    setAxisErrorReporting(0, true);
    reportAxisError(0, 7);
    // Confirms that the error was really flagged, otherwise the check after zeroing would pass
    // without proving anything.
    ASSERT_TRUE(isAxisErrorFlagged(0));
    runWithShort(zeroAxisCommand, 0);
    EXPECT_FALSE(isAxisErrorFlagged(0));
    setScaleErrorMessageOn(true);

    // Not while measuring.
    mZeros.zeroCodes.clear();
    testUnit().setMeasuring(true);
    runWithShort(zeroAxisCommand, 0);
    EXPECT_TRUE(mZeros.zeroCodes.empty());
}

TEST_F(PadCommands, theInchMmEventRepaintsTheUnitsFaceBesideTheUndoButton)
{
    // Both pad buttons carry id 1002; the Undo button is found first.
    CountPtr<Control> pad(new Window(ScrRect(600, 0, 740, 70), WID_TOP_RIGHT_PAD));
    // The plain pointer is for adding the buttons; the pad handle, and later the desktop, keep the
    // window alive.
    auto* padWindow = static_cast<Window*>(&*pad);
    padWindow->addChild(
        CountPtr<Control>(new DynamicButtonIcon(ScrRect(2, 2, 58, 67), 1002, "Undo", "Get Undo Bitmap", 0x0000)));
    // Button rectangles are relative to the pad at x 600, so this one covers x 670 to 726 on the
    // screen, the area read below.
    padWindow->addChild(CountPtr<Control>(
        new DynamicButtonIcon(ScrRect(70, 2, 126, 67), 1002, "Toggle Inch / MM", "Get Inch / MM Bitmap", 0x0000)));
    gDesktop->addChild(pad);
    CMD_Register("Get Undo Bitmap", getUndoBitmapCommand);
    CMD_Register("Get Inch / MM Bitmap", getInchMmBitmapCommand);
    CMD_Register("Toggle Inch / MM", toggleInchMmCommand);
    // The toggle command changes the unit and the event repaints the face, so the tests have to
    // dispatch before they read pixels.
    mEvents.push_back(EVT_Register("Inch / MM State Changed", 128, true, inchMmStateChangedEvent));
    gPaintScheduler.requestPaint();
    gPaintScheduler.flush();
    dispatch();
    // The picture in millimetres is the reference: one toggle must change it and a second must
    // bring back exactly the same pixels.
    const std::vector<uint16_t> millimetres = area(670, 726, 2, 67);
    EXPECT_GT(countOther(670, 726, 2, 67, 0x0000), 0);

    ParamList none;
    ParamList out;
    CMD_Execute("Toggle Inch / MM", none, out);
    EXPECT_TRUE(gDisplaySettings->isInch());
    dispatch();
    EXPECT_NE(area(670, 726, 2, 67), millimetres) << "the inch/mm face follows the unit";

    CMD_Execute("Toggle Inch / MM", none, out);
    dispatch();
    EXPECT_EQ(area(670, 726, 2, 67), millimetres);

    // While recording each toggle is a settings step; a later one replaces it.
    gProgramControl.record();
    ASSERT_TRUE(gProgramManager.isRecording());
    CMD_Execute("Toggle Inch / MM", none, out);
    CMD_Execute("Toggle Inch / MM", none, out);
    CountPtr<ProgramSteps> steps;
    ASSERT_TRUE(gProgramManager.getSteps(steps));
    CountPtr<ProgramStep> last;
    gProgramManager.lastStep(last);
    // Two toggles leave a single settings step at the end, with one other step before it; had the
    // second not replaced the first, there would be three.
    ASSERT_EQ(steps->count(), 2u);
    auto* settings = dynamic_cast<ProgramStepSystemSettings*>(&*last);
    ASSERT_NE(settings, nullptr);
    // The unit was millimetres when recording began, so two toggles lead through inch back to
    // millimetres.
    EXPECT_FALSE(settings->isInch()) << "the state after the second toggle";
    // Ends this recording and clears the store, because the run below starts with a recording of
    // its own.
    gProgramControl.stop();
    gProgramStore.resetStore();
    gProgramControl.resetRun();

    // While a program runs the unit stays.
    startProgramRun();
    CMD_Execute("Toggle Inch / MM", none, out);
    EXPECT_FALSE(gDisplaySettings->isInch());
}

TEST_F(PadCommands, theFacesFollowTheUndoStackTheUnitAndTheProgram)
{
    // Passes no rectangle, so what is checked is the bitmap reported in output slot 0 and not
    // anything painted.
    auto faceOf = [](int32_t (*command)(ParamList&, ParamList&, ParamList&)) {
        ParamList input;
        ParamList output;
        run(command, input, output);
        void* face = nullptr;
        output.getPointer(0, face);
        return face;
    };
    EXPECT_EQ(faceOf(getUndoBitmapCommand), padIcon(PadIcon::UndoEmpty));
    EXPECT_EQ(faceOf(getInchMmBitmapCommand), padIcon(PadIcon::Millimetre));
    gDisplaySettings->setInch(true);
    EXPECT_EQ(faceOf(getInchMmBitmapCommand), padIcon(PadIcon::Inch));
    EXPECT_EQ(faceOf(getQuestionMarkBitmapCommand), padIcon(PadIcon::Help));
    startProgramRun();
    EXPECT_EQ(faceOf(getUndoBitmapCommand), padIcon(PadIcon::ProgramRunning));
    // The unit is still inch from above, so the running variant of the inch face is expected.
    EXPECT_EQ(faceOf(getInchMmBitmapCommand), padIcon(PadIcon::InchRunning));
}

TEST_F(PadCommands, outputTextTakesTheSeparatorAndEndsAtTheDoubleQuote)
{
    struct Row {
        bool euro;
        bool dms;
        const char* in;
        const char* out;
    };
    // The characters @ and ' become the decimal separator, so "12@5" gives "12,5" with the euro
    // radix and "12.5" without. The degree sign becomes a space, or the separator when degrees,
    // minutes and seconds are on. A double quote ends the text, which drops the "mm" after it.
    const Row rows[] = {
        {true, false, "12@5", "12,5"},    {false, false, "12@5", "12.5"}, {false, false, "3'7", "3.7"},
        {false, false, "45\xB0", "45 "},  {true, true, "45\xB0", "45,"},  {false, true, "45\xB0", "45."},
        {false, false, "1.5\"mm", "1.5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.in);
        gDisplaySettings->setEuroRadix(row.euro);
        gDisplaySettings->setDms(row.dms);
        // The text is edited in place, so each row is copied into a writable buffer first.
        char text[32];
        std::strcpy(text, row.in);
        prepareOutputText(text);
        EXPECT_STREQ(text, row.out);
    }
    // A null pointer has to be accepted without being read.
    prepareOutputText(nullptr);
}

TEST_F(PadCommands, theProjectionButtonReadsTheLabelOfTheSystemProjection)
{
    gCurrentText->insert("Auto", String("Auto"));
    gCurrentText->insert("XYAxisLabel", String(""));
    ScrRect rect(500, 10, 556, 75);
    const int32_t saved = gSystemProjection.getCode();
    struct Row {
        int32_t code;
        bool drawn;
    };
    // Code 4 must draw a label, while code 3 and the unknown code 9 must leave the background as
    // it was; the command answers 1 for all of them.
    for (const Row& row : {Row{4, true}, Row{3, false}, Row{9, false}}) {
        SCOPED_TRACE(row.code);
        fillScreen(kBackground);
        gSystemProjection.setCode(row.code);
        EXPECT_EQ(runFace(getCurrentProjectionCommand, rect), 1);
        // The checked area begins at y 9, one pixel above the rectangle, because the pad's faces
        // are drawn from top - 1.
        EXPECT_EQ(countOther(500, 556, 9, 65, kBackground) > 0, row.drawn);
    }
    gSystemProjection.setCode(saved);
    // An empty list has no rectangle in slot 1, so the command must cope with that and still
    // answer 1.
    ParamList input;
    ParamList output;
    EXPECT_EQ(run(getCurrentProjectionCommand, input, output), 1) << "no rectangle, nothing drawn";
    EXPECT_EQ(run(getEdgeXhairBitmapCommand, input, output), 1);
}

TEST_F(PadCommands, theCoordinateSystemButtonShowsTForTheDefaultFrameAndTheNumberOtherwise)
{
    ScrRect rect(500, 10, 556, 75);
    fillScreen(kBackground);
    runFace(getCurrentUcsCommand, rect);
    // The picture for the unsaved frame, kept both to compare with the hand-drawn one and to show
    // that a saved frame looks different.
    const std::vector<uint16_t> temporary = area(500, 556, 9, 75);
    EXPECT_GT(countOther(530, 556, 15, 45, kBackground), 0);

    // The axes and the letter drawn by hand where the command draws them.
    fillScreen(kBackground);
    // For the rectangle at (500, 10) the axes go 4 right and 8 down, and the centred letter 30
    // right and 30 down.
    drawFace(PadIcon::CoordinateAxes, 504, 18, true, 0, true);
    {
        ScrContext context;
        context.setFont(0);
        context.setFontSize(20);
        context.setJustification(DeviceContext::kCentre);
        context.setColor(0);
        int32_t x = 530;
        int32_t y = 40;
        drawString(context, String("T"), x, y);
    }
    EXPECT_EQ(area(500, 556, 9, 75), temporary);

    ASSERT_TRUE(gDatum->saveUcs().done);
    ASSERT_EQ(gDatum->getCurrentFrameNumber(), 1);
    fillScreen(kBackground);
    runFace(getCurrentUcsCommand, rect);
    // Saving gives the frame number 1, which takes the place of the letter T, so the pictures must
    // differ.
    EXPECT_NE(area(500, 556, 9, 75), temporary);

    // While a program runs the grey face stands under the axes.
    startProgramRun();
    fillScreen(kBackground);
    runFace(getCurrentUcsCommand, rect);
    const std::vector<uint16_t> locked = area(500, 556, 9, 75);
    fillScreen(kBackground);
    drawFace(PadIcon::DropDownGrey, 500, 9, false, 0);
    // A point near the upper right of the face, used to recognise the grey background under the
    // axes.
    const uint16_t grey = pixel(550, 15);
    EXPECT_NE(grey, kBackground);
    // The copied area is 57 pixels wide and starts at (500, 9), so (550, 15) is at 6 * 57 + 50 =
    // 392.
    EXPECT_EQ(locked[(15 - 9) * 57 + (550 - 500)], grey);
}

TEST_F(PadCommands, theProbeButtonShowsRedUnlessTheCurrentTipIsQualified)
{
    ScrRect rect(600, 10, 656, 75);
    struct Row {
        const char* name;
        bool holder;
        bool qualified;
        PadIcon face;  // drawn at (left, top - 1)
        bool drawn;
    };
    // The row without a holder has to stay last: it drops the manager, and the other two rows need
    // one to set their tip.
    const Row rows[] = {
        {"qualified", true, true, PadIcon::DropDownWhite, true},
        {"not qualified or no tip", true, false, PadIcon::DropDownRed, true},
        {"no holder", false, false, PadIcon::DropDownWhite, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.holder)
            setTipQualified(row.qualified);
        else
            gProbeHolderManager = CountPtr<ProbeHolderManager>();
        fillScreen(kBackground);
        if (row.drawn)
            drawFace(row.face, 600, 9, false, 35841);
        // Taken before the label is drawn, so that the comparison below proves the label adds
        // visible pixels and the test is not satisfied by a bare face.
        const std::vector<uint16_t> faceOnly = area(600, 656, 9, 75);
        if (row.drawn) {
            // The holder's own label of its tip, in the face's colour (scheme 18 when unqualified),
            // on the face's picture.
            ScrContext label;
            label.setColor(row.qualified ? 0 : 18);
            label.setTransparent(true);
            // The label starts 2 right of and 18 below the rectangle's corner at (600, 10), and
            // its transparent background leaves the face visible around it.
            currentProbeHolder()->drawTipLabel(label, 602, 28);
        }
        const std::vector<uint16_t> expected = area(600, 656, 9, 75);
        EXPECT_EQ(expected != faceOnly, row.drawn) << "the tip's label shows with the face";
        fillScreen(kBackground);
        ParamList output;
        runFace(getCurrentProbeCommand, rect, &output);
        void* face = nullptr;
        output.getPointer(0, face);
        // The bitmap handed back stays white in all three rows; the red face of an unqualified tip
        // is painted by the command itself.
        EXPECT_EQ(face, padIcon(PadIcon::DropDownWhite)) << "the button's own bitmap";
        EXPECT_EQ(area(600, 656, 9, 75), expected);
    }
}

TEST_F(PadCommands, theCoordinateSystemDropDownOpensAndClosesWithAFullRepaint)
{
    gPaintScheduler.requestPaint();
    gPaintScheduler.flush();
    // Discards the events from the first paint, so the lists below hold what the drop-down itself
    // caused.
    takePaintEvents();
    ParamList input;
    ParamList output;
    run(ucsChangeButtonCommand, input, output);
    ASSERT_TRUE(gRefFrameDropDown.isValid());
    EXPECT_TRUE(gDesktop->hasChild(gRefFrameDropDown));
    EXPECT_EQ(takePaintEvents(), (std::vector<std::string>{"Paint If Necessary"}));
    EXPECT_EQ(pixel(672, 112), 0xFFFF) << "the drop-down's save row is drawn";

    // The same command closes an open drop-down. Closing asks for a full "Paint", since what lay
    // beneath has to be drawn again.
    run(ucsChangeButtonCommand, input, output);
    EXPECT_FALSE(gDesktop->hasChild(gRefFrameDropDown));
    EXPECT_EQ(takePaintEvents(), (std::vector<std::string>{"Paint"}));

    // Ignored while a program runs.
    startProgramRun();
    run(ucsChangeButtonCommand, input, output);
    // The drop-down was closed before the run began, so its absence here means the command did not
    // open it.
    EXPECT_FALSE(gDesktop->hasChild(gRefFrameDropDown));
}

TEST_F(PadCommands, theProbeCommandsAskTheProbeHolders)
{
    ParamList input;
    ParamList output;
    run(changeProbeButtonCommand, input, output);
    EXPECT_EQ(mProbes.probeChanges, 1) << "the probe button asks the probes for a change";
    // Tells the fake that the probe window is open, the state in which the reset is expected to
    // act on page 1.
    mProbes.windowOpen = true;

    // Reset with the window open: the sphere position without the error map, then Yes acts on page 1.
    LogCapture log;
    gErrorMap3d.setEnabled(false);
    // ENTER answers the box's Yes.
    mHost.pause(100);
    mHost.keyDown(0x0D);
    // Starts from values other than zero, so that the zeros below can only come from the reset.
    gProbeSettings.setQualSphere(1.0, 2.0, 3.0);
    run(resetProbeDataCommand, input, output);
    ASSERT_TRUE(currentTip().isValid());
    EXPECT_FALSE(currentTip()->isQualified()) << "the holder's default tips again";
    EXPECT_EQ(gProbeSettings.getQualSphereX(), 0.0);
    EXPECT_EQ(gProbeSettings.getQualSphereY(), 0.0);
    EXPECT_EQ(gProbeSettings.getQualSphereZ(), 0.0);
    EXPECT_TRUE(log.contains("future development: warn the user to reset the error comp offsets"));
    EXPECT_EQ(mProbes.pages, (std::vector<int32_t>{1}));

    // Without a manager the reset does nothing.
    const int changes = mProbes.probeChanges;
    mProbes.windowOpen = false;
    gProbeHolderManager = CountPtr<ProbeHolderManager>();
    gProbeSettings.setQualSphere(1.0, 2.0, 3.0);
    run(resetProbeDataCommand, input, output);
    EXPECT_EQ(gProbeSettings.getQualSphereX(), 1.0) << "nothing reset without a manager";
    EXPECT_EQ(mProbes.probeChanges, changes) << "the probe window is the probes' to open";
}

}  // namespace

// The angle's row label cycles the kind of the current angle only; any other feature is left alone.
TEST_F(PadCommands, theAngleLabelCyclesTheKindOfTheCurrentAngle)
{
    // Holds the previous feature while the test replaces the global, so that it can be put back at
    // the end.
    const CountPtr<Feature> keptLast = gLastFeature;
    // This handle keeps the angle alive after gLastFeature moves on to another feature, so the
    // plain pointer below stays usable to the end.
    CountPtr<Feature> angle(measuredAngle());
    gLastFeature = angle;
    auto* feature = static_cast<AngleFeature*>(&*angle);
    // A new angle starts with kind 0, so four calls pass through 1, 2 and 3 and wrap round to 0.
    for (int32_t expected : {1, 2, 3, 0}) {
        ParamList none, out;
        EXPECT_EQ(run(toggleAngleTypeCommand, none, out), 0);
        EXPECT_EQ(feature->getAngleType(), expected);
    }
    // A plain Feature is not an angle: the command must leave it alone, answer 0 as before and not
    // reach back to the earlier angle.
    gLastFeature = new Feature;
    ParamList none, out;
    EXPECT_EQ(run(toggleAngleTypeCommand, none, out), 0);
    EXPECT_EQ(feature->getAngleType(), 0) << "not the current feature";
    gLastFeature = keptLast;
}
