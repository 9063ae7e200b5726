/*
 * Paints DRO rows into a pane on the test desktop and checks the screen pixels, the formatted
 * texts and the presets that come out. The fixture builds the globals a row works with, places an
 * empty pane and fills the screen black; a test then sets axis counts with moveTo, adds rows with
 * addRow and draws them with paintRow. Paint mode 0 is a full paint and mode 1 a live update,
 * whose result depends on what the row showed before, so the order of moves and paints matters.
 * Touches and keys go straight to the row, not through the pane.
 */
#include "UiFixture.h"
#include "support/fakes/RecordingSerial.h"

#include "devices/AxisMotion.h"
#include "devices/InputEvents.h"
#include "devices/Sound.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/Datum.h"
#include "graphicsapi/core/FontManager.h"
#include "misc/DisplaySettings.h"
#include "partprograms/ProgramControl.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStepSystemSettings.h"
#include "programs/core/ProgramStore.h"
#include "screens/core/DroControl.h"
#include "screens/core/MainState.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"
#include "support/fakes/CoordinateSystemFake.h"
#include "text/TextList.h"
#include "ui/Window.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Keeps the frequency of every beep and drops the other two arguments. Tests clear the list just
// before the step they look at, so what it holds afterwards was sounded by that step.
struct DroTones : Beeper {
    std::vector<uint32_t> hertz;
    void beep(uint32_t h, uint32_t, int32_t) override { hertz.push_back(h); }
};

// Copies the toolkit string one character at a time, each cast to char, so that it can be compared
// with literals; an empty text gives an empty string.
std::string droText(const String& text)
{
    std::string out;
    for (uint32_t i = 0; i < text.length(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

// The rows stand in a pane placed where the main screen puts the DRO pane.
class DroControlTest : public UiTest {
protected:
    static constexpr int kPaneX = 136;
    static constexpr int kPaneY = 95;

    // Fonts are created only when no manager exists yet, and mOwnFonts remembers it, so that
    // teardown deletes just what this fixture made. The audio device and the Z and Q flags are
    // saved to be put back. The black fill comes last: screen around a row that nothing has
    // painted reads 0x0000.
    void SetUp() override
    {
        UiTest::SetUp();
        mOwnFonts = gFontManager == nullptr;
        if (mOwnFonts) {
            ASSERT_TRUE(createFontManager());
        }
        mOldAudio = gAudioDevice;
        gAudioDevice = &mAudio;
        mAudio.setBeeper(&mTones);
        mAudio.setEnabled(true);
        gDisplaySettings = new DisplaySettings();
        // One count is 0.0001 on axes 0 to 2, the same factor moveTo divides by. The two must stay
        // equal, or the rows show other values than the tests ask for.
        for (int32_t axis = 0; axis < 3; ++axis)
            gSetupSettings->setEncoderResolution(axis, 0.0001);
        gDatum = new Datum;
        gCoordinateConverter = CoordinateConverter();
        setScaleErrorMessageOn(false);
        // A flag left from an earlier test would make its row show dashes in place of the value.
        clearAxisErrorFlags();
        testUnit().setMeasuring(false);
        mZEnabled = gSystemConfig.isZAxisEnabled();
        mQEnabled = gSystemConfig.isQAxisEnabled();
        mPane = new Window(ScrRect(kPaneX, kPaneY, kPaneX + 663, kPaneY + 413), 1005);
        // The desktop holds the pane from here on; mPane is a plain pointer for adding rows and
        // owns nothing.
        gDesktop->addChild(CountPtr<Control>(mPane));
        fillScreen(0x0000);
    }

    // The base teardown runs while the datum and the display settings still exist; they are
    // released only after it. The error message switch is simply turned on, while the axis flags
    // go back to what SetUp found.
    void TearDown() override
    {
        mPane = nullptr;
        testUnit().setMeasuring(false);
        gSystemConfig.setZAxisEnabled(mZEnabled);
        gSystemConfig.setQAxisEnabled(mQEnabled);
        clearAxisErrorFlags();
        setScaleErrorMessageOn(true);
        UiTest::TearDown();
        gDatum = nullptr;
        gDisplaySettings = nullptr;
        gAudioDevice = mOldAudio;
        if (mOwnFonts)
            deleteFontManager();
    }

    // The rectangle is in the pane's frame: top 10 puts the row at screen y 95 + 10 = 105. Ids run
    // from 1012 for axis 0 to 1015 for axis 3. The pane holds the row, and the returned pointer is
    // good for as long as it does.
    DroControl* addRow(int32_t axis, int top, bool separator)
    {
        auto* row = new DroControl(ScrRect(20, top, 558, top + 75), static_cast<int16_t>(1012 + axis), axis, separator);
        mPane->addChild(CountPtr<Control>(row));
        return row;
    }

    // Calls the row's own paint with the pane's origin as the offset. The pane and the other rows
    // are not asked to draw, so a changed pixel comes from this row.
    static void paintRow(DroControl& row, int32_t mode)
    {
        ScrContext context;
        row.paint(context, kPaneX, kPaneY, mode);
    }

    // Counts of 0.1 micrometre on the linear axes.
    static void moveTo(double x, double y)
    {
        // For example 12.5 becomes 125000 counts and -3.25 becomes -32500.
        gDatum->setAxisCount(0, x / 0.0001);
        gDatum->setAxisCount(1, y / 0.0001);
    }

    static int countColor(int left, int right, int top, int bottom, uint16_t color)
    {
        int n = 0;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x)
                n += pixel(x, y) == color;
        }
        return n;
    }

    // Both edges belong to the box, as in countColor: 629 to 684 by 118 to 166 is 56 * 49 = 2744
    // pixels. Tests pass white, the row's background, so 0 means a blank box and more means that
    // something is drawn there.
    static int countOther(int left, int right, int top, int bottom, uint16_t color)
    {
        return (right - left + 1) * (bottom - top + 1) - countColor(left, right, top, bottom, color);
    }

    // A touch at a point of the pane's frame, as the pane hands it to the row.
    static bool touchRow(DroControl& row, int x, int y) { return row.touchPress(ScrPoint(x, y), 0); }

    Window* mPane = nullptr;
    DroTones mTones;
    AudioDevice mAudio;
    AudioDevice* mOldAudio = nullptr;
    // Records the presets the rows send: those of X and Y in presets, that of the rotary axis in
    // qPresets.
    CoordinateSystemFake mCoordinates;
    bool mOwnFonts = false;
    bool mZEnabled = true;
    bool mQEnabled = false;
};

// The expected corners are the pane's origin plus the row's rectangle: 136 + 20 = 156 and 95 + 10
// = 105 at the top left, 136 + 558 = 694 and 95 + 85 = 180 at the bottom right. The pixels one
// column outside must still be black, which shows that the row does not spill over its sides.
TEST_F(DroControlTest, aFullPaintDrawsTheRowWhereTheMainScreenShowsIt)
{
    moveTo(12.5, -3.25);
    DroControl& row = *addRow(0, 10, true);
    paintRow(row, 0);
    // The row covers (156, 105)-(694, 180) on the screen.
    EXPECT_EQ(pixel(156, 105), 0xFFFF);
    EXPECT_EQ(pixel(694, 180), 0xFFFF);
    EXPECT_EQ(pixel(155, 105), 0x0000);
    EXPECT_EQ(pixel(695, 180), 0x0000);
    EXPECT_GT(row.getCellWidth(), 10) << "the cell width is the widest readout glyph at 50 points";
    EXPECT_GT(countOther(156, 200, 115, 170, 0xFFFF), 0) << "the letter";
    EXPECT_GT(countOther(400, 618, 115, 170, 0xFFFF), 0) << "the value, right-justified at x 618";
    // The value ends at x 618 and the zero button begins at 629, so the columns between them must
    // stay background over the row's full height.
    EXPECT_EQ(countOther(619, 627, 105, 180, 0xFFFF), 0);
    EXPECT_GT(countOther(629, 684, 118, 166, 0xFFFF), 0) << "the zero button";
    // The separator with its V under the letter.
    EXPECT_EQ(pixel(156, 182), 6342);
    EXPECT_EQ(pixel(209, 182), 6342);
    EXPECT_EQ(pixel(215, 188), 6342);
    EXPECT_EQ(pixel(221, 182), 6342);
    EXPECT_EQ(pixel(694, 182), 6342);
    // At x 212 the line has already left y 182 on its way down to the tip of the V at (215, 188).
    EXPECT_NE(pixel(212, 182), 6342);

    String text;
    row.formatValue(text);
    EXPECT_EQ(droText(text), defaultLinearText(12.5));

    // The last row has no separator.
    DroControl& last = *addRow(1, 95, false);
    paintRow(last, 0);
    // This row starts at screen y 95 + 95 = 190. A separator would lie 77 to 83 below that, at 267
    // to 273, as the first row's lies at 182 to 188.
    EXPECT_EQ(countColor(156, 694, 267, 273, 6342), 0);
}

// Green marks painted over the row tell redrawn places from untouched ones: a mark survives
// exactly where the next paint draws nothing.
TEST_F(DroControlTest, theLiveUpdateRedrawsOnlyTheCellsThatChanged)
{
    moveTo(1.2345, 0.0);
    DroControl& row = *addRow(0, 10, true);
    paintRow(row, 0);
    // The text 1.2345 has six characters and ends at x 618, so six cell widths back from there is
    // the cell of its leading 1.
    const int cell = row.getCellWidth();
    // Marks in the cells of the first digits and in the letter's background, which an update
    // that redraws only the last digit leaves alone.
    const int firstCell = 618 - 6 * cell;
    ScrContext context;
    context.fillRect(firstCell + 2, firstCell + 4, 108, 110, 0x07E0);
    context.fillRect(230, 232, 108, 110, 0x07E0);
    std::vector<uint16_t> lastCell;
    for (int x = 618 - cell; x < 618; ++x)
        for (int y = 115; y < 170; ++y)
            lastCell.push_back(pixel(x, y));

    // One count more changes just the last digit. The marks show that the other cells are left
    // alone; the comparison of the last cell is needed as well, because an update that did nothing
    // at all would keep the marks too.
    moveTo(1.2346, 0.0);
    paintRow(row, 1);
    EXPECT_EQ(pixel(firstCell + 3, 109), 0x07E0);
    EXPECT_EQ(pixel(231, 109), 0x07E0);
    std::vector<uint16_t> after;
    for (int x = 618 - cell; x < 618; ++x)
        for (int y = 115; y < 170; ++y)
            after.push_back(pixel(x, y));
    EXPECT_NE(after, lastCell) << "the last digit changed";

    // An update with nothing changed draws nothing of the value.
    context.fillRect(610, 612, 108, 110, 0x07E0);
    paintRow(row, 1);
    EXPECT_EQ(pixel(611, 109), 0x07E0);

    // A change of display mode makes the next update a full paint.
    gDisplaySettings->setDisplayMode(1);
    paintRow(row, 1);
    // The mark at x 231 has stood since the start of the test, through two updates. White here
    // means that the background was painted again, although the paint was asked for as an update.
    EXPECT_EQ(pixel(231, 109), 0xFFFF);
    EXPECT_EQ(countOther(629, 684, 118, 166, 0xFFFF), 0) << "polar display hides the zero button";

    // An update with the entry open draws only the entry box over the value (from x 221); the
    // update after closing it is a full paint.
    gDisplaySettings->setDisplayMode(0);
    // A full paint in mode 0 comes first, so that the change of display mode is dealt with and the
    // next update is decided by the open entry alone.
    paintRow(row, 0);
    context.fillRect(200, 202, 108, 110, 0x07E0);
    EXPECT_TRUE(touchRow(row, 300, 40));
    paintRow(row, 1);
    EXPECT_EQ(pixel(201, 109), 0x07E0);
    EXPECT_NE(pixel(231, 109), 0xFFFF) << "the entry box";
    EXPECT_TRUE(row.keyPress(kKeyQuit));
    paintRow(row, 1);
    EXPECT_EQ(pixel(201, 109), 0xFFFF);
    EXPECT_EQ(pixel(231, 109), 0xFFFF);
}

// The row shows the serial module's displayed position (the data output's, with the probe hit,
// the held edge and the distance to a guide target) and, while it has none, the part position.
TEST_F(DroControlTest, theRowShowsTheSerialModulesPositionElseThePartPosition)
{
    DroControl& row = *addRow(0, 10, true);
    // Columns 221 to 617 hold the value and leave out the letter on the left and the zero button
    // on the right.
    const auto valueCells = [] {
        std::vector<uint16_t> cells;
        for (int y = 108; y < 170; ++y)
            for (int x = 221; x < 618; ++x)
                cells.push_back(pixel(x, y));
        return cells;
    };
    moveTo(1.2345, 0.0);
    paintRow(row, 0);
    const std::vector<uint16_t> partShown = valueCells();

    // The part position goes to 0 while the serial module reports 1.2345, so a picture equal to
    // the first one can come only from the serial module.
    moveTo(0.0, 0.0);
    RecordingSerial serial;
    serial.displayedAnswers = true;
    serial.displayed[0] = 1.2345;
    paintRow(row, 0);
    EXPECT_GT(serial.displayedAsked, 0);
    EXPECT_EQ(valueCells(), partShown) << "the serial module's position";

    serial.displayedAnswers = false;
    paintRow(row, 0);
    EXPECT_NE(valueCells(), partShown) << "without one, the part position 0";
    // With the axis back at 1.2345 the first picture returns, so the difference just before came
    // from the value and not from a lasting trace of the serial module.
    moveTo(1.2345, 0.0);
    paintRow(row, 0);
    EXPECT_EQ(valueCells(), partShown);
}

// Compares one line of pixels, y 140, from before the error with the same line after the flag is
// cleared. Reporting is turned on for the axis ahead of the report, and the assert on the flag
// ends the test if the error did not register, since the checks after it would then mean nothing.
TEST_F(DroControlTest, aFlaggedAxisShowsDashesAndSoundsOnce)
{
    moveTo(5.0, 0.0);
    DroControl& row = *addRow(0, 10, true);
    paintRow(row, 0);
    std::vector<uint16_t> normal;
    for (int x = 300; x <= 618; ++x)
        normal.push_back(pixel(x, 140));

    // The main screen is up (the toolkit fixture's unit state), so axis errors are reported.
    ASSERT_FALSE(gUnitState.mainStartupPending());
    setAxisErrorReporting(0, true);
    reportAxisError(0, 7);
    ASSERT_TRUE(isAxisErrorFlagged(0));
    mTones.hertz.clear();
    paintRow(row, 1);
    // The sound may consist of several beeps, so their number after the first paint is kept and
    // compared, not taken to be one. The two paints that follow, an update and a full one, run
    // with the flag still up and must add none.
    const size_t tones = mTones.hertz.size();
    EXPECT_GT(tones, 0u);
    paintRow(row, 1);
    paintRow(row, 0);
    EXPECT_EQ(mTones.hertz.size(), tones) << "the tone sounds once, when the flag is raised";
    // Dashes sit on the middle of the line, where the digits have strokes above and below.
    EXPECT_EQ(countOther(300, 618, 112, 125, 0xFFFF), 0);
    EXPECT_GT(countOther(300, 618, 126, 160, 0xFFFF), 0);

    clearAxisErrorFlag(0);
    // The position has not moved, so the update has to notice by itself that dashes must give way
    // to digits again.
    paintRow(row, 1);
    std::vector<uint16_t> back;
    for (int x = 300; x <= 618; ++x)
        back.push_back(pixel(x, 140));
    EXPECT_EQ(back, normal);
}

// The point (3, 4) has the radius 5, which equals neither coordinate, so the text in mode 1 cannot
// be mistaken for plain X. getAxisLabel fills in the letter and returns a font index: 0 for X, Y
// and R, 2 for the t and p that the Y row shows in modes 1 and 2.
TEST_F(DroControlTest, lettersAndValuesFollowTheDisplayMode)
{
    moveTo(3.0, 4.0);
    DroControl& x = *addRow(0, 10, true);
    DroControl& y = *addRow(1, 95, true);
    struct Case {
        int32_t mode;
        const char* xLetter;
        const char* yLetter;
        int32_t yFont;
    };
    const Case cases[] = {{0, "X", "Y", 0}, {1, "R", "t", 2}, {2, "R", "p", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        gDisplaySettings->setDisplayMode(c.mode);
        String letter;
        // Both rows write into the same string, so the call has to replace its content and not
        // append to it.
        EXPECT_EQ(x.getAxisLabel(letter), 0);
        EXPECT_EQ(droText(letter), c.xLetter);
        EXPECT_EQ(y.getAxisLabel(letter), c.yFont);
        EXPECT_EQ(droText(letter), c.yLetter);
    }
    String text;
    gDisplaySettings->setDisplayMode(1);
    x.formatValue(text);
    EXPECT_EQ(droText(text), defaultLinearText(5.0)) << "the radius";
    gDisplaySettings->setDisplayMode(2);
    // In mode 2 the X row gives a run of parentheses for this point, not the radius 5.
    x.formatValue(text);
    EXPECT_EQ(droText(text), "))))))))))");
}

// Follows the entry of one row through its life: a touch on the number opens it, keys fill it, and
// Enter, Quit, a second touch or a measurement closes it. Quit and the second touch must send
// nothing, so the list of presets is still one long after them.
TEST_F(DroControlTest, theNumberTouchAndKeysPresetTheAxis)
{
    moveTo(1.0, 2.0);
    DroControl& row = *addRow(0, 10, true);
    EXPECT_FALSE(row.keyPress(kKeyEnter)) << "no entry open: the key is left to the pane";
    paintRow(row, 0);

    mTones.hertz.clear();
    EXPECT_TRUE(touchRow(row, 300, 40));
    EXPECT_TRUE(row.isPresetEntryOpen());
    // The global array is indexed by axis and has to agree with the row's own state, both after
    // opening and after closing.
    EXPECT_EQ(gDroPresetEntryOpen[0], 1);
    EXPECT_FALSE(mTones.hertz.empty());
    paintRow(row, 1);
    // The keys spell 12.5. The axis stands at 1.0, so the preset found below cannot be the current
    // position.
    const int keys[] = {kKeyDigit0 + 1, kKeyDigit0 + 2, kKeyDecimalPoint, kKeyDigit0 + 5};
    for (int key : keys)
        EXPECT_TRUE(row.keyPress(key));
    EXPECT_TRUE(row.keyPress(kKeyEnter));
    EXPECT_FALSE(row.isPresetEntryOpen());
    EXPECT_EQ(gDroPresetEntryOpen[0], 0);
    ASSERT_EQ(mCoordinates.presets.size(), 1u);
    EXPECT_EQ(mCoordinates.presets[0].code, 0);
    // Only the axis of the row carries a value: Y stands at 2.0, yet its place in the preset is 0.
    EXPECT_DOUBLE_EQ(mCoordinates.presets[0].values[0], 12.5);
    EXPECT_DOUBLE_EQ(mCoordinates.presets[0].values[1], 0.0);

    // QUIT closes without a preset; a second touch on the number closes it too.
    EXPECT_TRUE(touchRow(row, 300, 40));
    EXPECT_TRUE(row.keyPress(kKeyDigit0 + 7));
    EXPECT_TRUE(row.keyPress(kKeyQuit));
    EXPECT_FALSE(row.isPresetEntryOpen());
    EXPECT_TRUE(touchRow(row, 300, 40));
    EXPECT_TRUE(touchRow(row, 300, 40));
    EXPECT_FALSE(row.isPresetEntryOpen());
    EXPECT_EQ(mCoordinates.presets.size(), 1u);

    // A measurement that starts closes the entry at the next paint.
    EXPECT_TRUE(touchRow(row, 300, 40));
    testUnit().setMeasuring(true);
    paintRow(row, 1);
    EXPECT_FALSE(row.isPresetEntryOpen());
    EXPECT_EQ(gDroPresetEntryOpen[0], 0);
}

// The row covers pane y 265 to 340, so the touch at 290 falls on it. Its preset takes another way
// than that of X: it arrives in qPresets with code 8 and presets stays empty. Finish accepts the
// typed value here, as Enter does in the X row.
TEST_F(DroControlTest, theQRowPresetsTheRotaryAngle)
{
    gSystemConfig.setQAxisEnabled(true);
    DroControl& q = *addRow(3, 265, false);
    gDisplaySettings->setDisplayMode(1);
    EXPECT_TRUE(touchRow(q, 300, 290)) << "the Q number opens in polar display too";
    EXPECT_TRUE(q.isPresetEntryOpen());
    EXPECT_TRUE(q.keyPress(kKeyDigit0 + 9));
    EXPECT_TRUE(q.keyPress(kKeyFinish));
    ASSERT_EQ(mCoordinates.qPresets.size(), 1u);
    EXPECT_EQ(mCoordinates.qPresets[0].code, 8);
    EXPECT_TRUE(mCoordinates.presets.empty());
}

// A touch on the letter (x 40) returns true even when it is refused, so the display mode and the
// tone have to tell the two outcomes apart. The entry is open on X while the letter touched is
// Y's: an open entry blocks the other row's letter too.
TEST_F(DroControlTest, theLetterTouchSwitchesTheDisplayUnlessAnEntryIsOpen)
{
    DroControl& x = *addRow(0, 10, true);
    DroControl& y = *addRow(1, 95, true);
    EXPECT_TRUE(touchRow(x, 300, 40));
    mTones.hertz.clear();
    EXPECT_TRUE(touchRow(y, 40, 130));
    EXPECT_EQ(gDisplaySettings->getDisplayMode(), 0);
    EXPECT_TRUE(mTones.hertz.empty()) << "refused without a tone";
    EXPECT_TRUE(x.keyPress(kKeyQuit));

    EXPECT_TRUE(touchRow(y, 40, 130));
    EXPECT_EQ(gDisplaySettings->getDisplayMode(), 1);
    EXPECT_FALSE(mTones.hertz.empty());
    // Polar: the X and Y numbers take no preset.
    EXPECT_TRUE(touchRow(x, 300, 40));
    EXPECT_FALSE(x.isPresetEntryOpen());
    gDisplaySettings->setDisplayMode(2);
    EXPECT_TRUE(touchRow(x, 40, 40));
    EXPECT_EQ(gDisplaySettings->getDisplayMode(), 0);

    // While recording the changes become one settings step with the mode reached last.
    gProgramManager.beginRecording();
    // Three touches from mode 0 end in mode 1. The program has two steps afterwards, too few for a
    // step per touch, and the last one must carry the final mode.
    EXPECT_TRUE(touchRow(x, 40, 40));
    EXPECT_TRUE(touchRow(x, 40, 40));
    EXPECT_TRUE(touchRow(x, 40, 40));
    CountPtr<ProgramSteps> steps;
    ASSERT_TRUE(gProgramManager.getSteps(steps));
    EXPECT_EQ(steps->count(), 2u);
    CountPtr<ProgramStep> last;
    gProgramManager.lastStep(last);
    auto* settings = dynamic_cast<ProgramStepSystemSettings*>(&*last);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->getDisplayMode(), 1);
    // The program manager, control and store are globals, so the recording is stopped and its
    // steps are dropped before the next test.
    gProgramControl.stop();
    gProgramStore.resetStore();
    gProgramControl.resetRun();
}

// The area must be white, so a row that painted nothing at all would leave the black fill and
// fail. The second paint, with the axis enabled, shows that this same area does hold drawing when
// the axis is there.
TEST_F(DroControlTest, aDisabledAxisRowDrawsNeitherLetterNorValue)
{
    gSystemConfig.setZAxisEnabled(false);
    DroControl& z = *addRow(2, 180, false);
    paintRow(z, 0);
    EXPECT_EQ(countOther(156, 618, 275, 350, 0xFFFF), 0);
    gSystemConfig.setZAxisEnabled(true);
    paintRow(z, 0);
    EXPECT_GT(countOther(156, 618, 275, 350, 0xFFFF), 0);
}

}  // namespace

namespace {

TEST_F(DroControlTest, aValueTooWideShowsTheOverflowTextAtItsLeft)
{
    // The settings' text for a value too wide is the table's "Overflow".
    CountPtr<TextList> oldText = gCurrentText;
    gCurrentText = new TextList();
    gCurrentText->init();
    gCurrentText->insert("Overflow", String("Overflow"));
    DroControl& row = *addRow(0, 10, true);
    moveTo(5.0, 0.0);
    paintRow(row, 0);
    std::vector<uint16_t> normal;
    for (int y = 110; y <= 175; ++y)
        for (int x = 156; x <= 618; ++x)
            normal.push_back(pixel(x, y));

    moveTo(1e9, 0.0);
    // The assert ends the test if 1e9 still formats as a number, because the pixel checks after it
    // would then not look at the overflow text.
    String text;
    row.formatValue(text);
    ASSERT_EQ(droText(text), droText(currentText("Overflow")));
    paintRow(row, 1);
    EXPECT_GT(countOther(256, 300, 115, 170, 0xFFFF), 0) << "left-aligned from x 256";

    // Back in range, the update draws every cell again and leaves nothing of the overflow.
    moveTo(5.0, 0.0);
    paintRow(row, 1);
    std::vector<uint16_t> back;
    for (int y = 110; y <= 175; ++y)
        for (int x = 156; x <= 618; ++x)
            back.push_back(pixel(x, y));
    EXPECT_EQ(back, normal);
    gCurrentText = oldText;
}

// For each pair a full paint of the new value gives the reference. Then the old value is painted
// in full and the new one by an update, which must give the same pixels. Going from 10000 to 5,
// the left cells of the long number are not covered by the short one, so an update that drew just
// the new text would leave them standing.
TEST_F(DroControlTest, anUpdateDrawsTheValueAsAFullPaintDoesWhateverTheRowShowedBefore)
{
    // The row's pixels between two columns.
    auto rowPixels = [](int fromX, int toX) {
        std::vector<uint16_t> out;
        for (int y = 105; y <= 180; ++y)
            for (int x = fromX; x <= toX; ++x)
                out.push_back(pixel(x, y));
        return out;
    };
    CountPtr<TextList> oldText = gCurrentText;
    gCurrentText = new TextList();
    gCurrentText->init();
    gCurrentText->insert("Overflow", String("Overflow!"));
    DroControl& row = *addRow(0, 10, true);
    // Screen columns: kLeft is 136 + 20 = 156, the row's left edge, and kButton is 136 + 558 - 66
    // = 628, the last column before the zero button at 629.
    constexpr int kLeft = kPaneX + 20;
    constexpr int kButton = kPaneX + 558 - 66;
    moveTo(5.0, 0.0);
    paintRow(row, 0);
    // Columns 156 to 220 hold the letter and end right before the value's area at 221. None of the
    // values below may change them.
    const std::vector<uint16_t> letter = rowPixels(kLeft, kLeft + 64);
    // The widest value the display takes, the overflow text (past it) and short values, reached
    // from each other: what the old value drew reaches left of the new one.
    const struct {
        double from, to;
    } kCases[] = {{5.0, 10000.0}, {-9999.9999, -10000.0}, {10000.0, 1e9},    {-9999.9999, 1e9},
                  {1e9, 10000.0}, {10000.0, 5.0},         {1e9, -9999.9999}, {-1000.0, 12.345}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        moveTo(c.to, 0.0);
        paintRow(row, 0);
        const std::vector<uint16_t> full = rowPixels(kLeft, kButton);
        EXPECT_EQ(rowPixels(kLeft, kLeft + 64), letter) << "the value stays off the letter";
        moveTo(c.from, 0.0);
        paintRow(row, 0);
        moveTo(c.to, 0.0);
        paintRow(row, 1);
        EXPECT_EQ(rowPixels(kLeft, kButton), full);
    }
    gCurrentText = oldText;
}

}  // namespace

namespace {

// Finds the mark by comparing two pictures of the same area, from before and after the skew
// feature is set. Both are taken after an update, since a full paint leaves the mark out.
TEST_F(DroControlTest, theLiveUpdateMarksASkewedAxisWithAnS)
{
    installStartupRefFrames();
    moveTo(1.0, 2.0);
    DroControl& row = *addRow(0, 10, true);
    auto letterArea = [] {
        std::vector<uint16_t> out;
        for (int y = 105; y <= 180; ++y)
            for (int x = 156; x <= 330; ++x)
                out.push_back(pixel(x, y));
        return out;
    };
    paintRow(row, 0);
    paintRow(row, 1);
    const std::vector<uint16_t> plainLetter = letterArea();

    // A skew feature aligns the axes other than the primary one (Z): X is skewed.
    gDatum->setDatumFeatureIds(0, 5, 0, 0, 0);
    ASSERT_TRUE(gDatum->isAxisSkewed(0));
    EXPECT_FALSE(gDatum->isAxisSkewed(3));
    paintRow(row, 0);
    EXPECT_EQ(letterArea(), plainLetter) << "a full paint draws no mark";
    paintRow(row, 1);
    const std::vector<uint16_t> marked = letterArea();
    // The mark stands right of the letter and above the letter's baseline (y 165).
    int minX = 1000, maxY = 0;
    for (size_t i = 0; i < marked.size(); ++i) {
        if (marked[i] != plainLetter[i]) {
            minX = std::min(minX, 156 + static_cast<int>(i % 175));
            maxY = std::max(maxY, 105 + static_cast<int>(i / 175));
        }
    }
    EXPECT_GT(minX, 175);
    EXPECT_LT(minX, 1000) << "a mark is drawn";
    EXPECT_LE(maxY, 157);

    // A tilted frame is skewed without any feature.
    gDatum->setDatumFeatureIds(0, 0, 0, 0, 0);
    EXPECT_FALSE(gDatum->isAxisSkewed(0));
    CountPtr<RefFrame> frame;
    ASSERT_TRUE(findCurrentRefFrame(frame));
    // The vectors are changed in the frame the datum works with, so the answer changes without
    // setting it again. X and Y are turned about Z by a millionth and stay at right angles; even
    // that counts as skewed.
    frame->setVectors(UnitVec(0.0, 0.0, 1.0), UnitVec(1.0, 1e-6, 0.0), UnitVec(-1e-6, 1.0, 0.0));
    EXPECT_TRUE(gDatum->isAxisSkewed(0));
    gRefFrames.removeAll();
    EXPECT_FALSE(gDatum->isAxisSkewed(0)) << "no current frame";
}

}  // namespace

namespace {

// The zero key's picture stands at (629, 118)-(684, 166) and its label's letters lie on the picture.
TEST_F(DroControlTest, theZeroKeyShowsItsLabelOnThePictureInsideItsPlace)
{
    // The label is looked up in the current text list, so a list with that one key takes its place
    // during the test and the old one is given back at the end.
    CountPtr<TextList> savedText = gCurrentText;
    gCurrentText = new TextList;
    gCurrentText->init();
    gCurrentText->insert("zero", "zero");
    DroControl& row = *addRow(0, 10, true);
    setUiLinks(nullptr);  // the label drawn, not recorded
    paintRow(row, 0);
    setUiLinks(&mLinks);
    const uint16_t rim = 0x4208;
    EXPECT_EQ(pixel(629, 142), rim) << "the left rim";
    EXPECT_EQ(pixel(684, 142), rim) << "the right rim";
    EXPECT_EQ(pixel(628, 142), 0xFFFF);
    EXPECT_EQ(pixel(685, 142), 0xFFFF);
    // The box is shrunk by 6 on each side, to 635 to 678 by 124 to 160, which keeps the rim out of
    // it. White inside would mean that the label brought its own background along.
    EXPECT_EQ(countColor(629 + 6, 684 - 6, 118 + 6, 166 - 6, 0xFFFF), 0) << "no white box under the label";
    EXPECT_GT(countColor(629 + 6, 684 - 6, 118 + 6, 166 - 6, 0x0000), 5) << "the label";
    gCurrentText = savedText;
}

}  // namespace
