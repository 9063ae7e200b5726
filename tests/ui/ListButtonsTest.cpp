#include "UiFixture.h"

#include "devices/InputEvents.h"
#include "graphicsapi/core/FontManager.h"
#include "graphicsapi/core/ScrBitmap.h"
#include "services/ScopedService.h"
#include "support/ScopedUnitState.h"
#include "ui/ListButtons.h"
#include "ui/ListPaneView.h"
#include "ui/Window.h"

#include <map>

namespace {

constexpr uint16_t kListScreen = 0x1111;
constexpr uint16_t kListWhite = 0xFFFF;
constexpr uint16_t kYellow = 0xF1FF;
constexpr uint16_t kListGrey = 0x1CE7;
constexpr uint16_t kRed = 0x00F8;

// One solid colour per icon, different from the other and from the backgrounds, so a single pixel
// tells which icon was drawn.
const uint16_t kResultPixels[16] = {0x07E0, 0x07E0, 0x07E0, 0x07E0, 0x07E0, 0x07E0, 0x07E0, 0x07E0,
                                    0x07E0, 0x07E0, 0x07E0, 0x07E0, 0x07E0, 0x07E0, 0x07E0, 0x07E0};
const uint16_t kListIconPixels[16] = {0x1F00, 0x1F00, 0x1F00, 0x1F00, 0x1F00, 0x1F00, 0x1F00, 0x1F00,
                                      0x1F00, 0x1F00, 0x1F00, 0x1F00, 0x1F00, 0x1F00, 0x1F00, 0x1F00};
ScrBitmap gResultIcon = {4, 4, 0x0001, kResultPixels};
ScrBitmap gRowIcon = {4, 4, 0x0001, kListIconPixels};

// The list pane as a test sets it; installed while it lives.
struct PaneView : ListPaneView {
    bool isListShown() override { return featureListShown; }
    bool isProgramShown() override { return programShown; }
    bool isCurrentFeatureRow(int32_t row) override { return row == currentRow; }
    bool isProgramCursorRow(int32_t row) override { return row == cursorRow; }

    bool featureListShown = false;
    bool programShown = false;
    int32_t currentRow = -1;
    int32_t cursorRow = -1;  // the visible row of the program cursor's step
    // Declared last, so the view is installed after its other fields are set and taken out before
    // they are destroyed.
    ScopedService<ListPaneView> installed{this, listPaneView, setListPaneView};
};

// What the recording "Get Feature Info" answers for a row.
struct RowAnswer {
    const char* name = "";
    ScrBitmap* result = nullptr;
    ScrBitmap* icon = nullptr;
    int32_t marked = 0;
    int32_t parent = 0;
    int32_t marker = 0;
    bool sixthCell = false;
    // The command succeeds but writes neither the name nor a single output cell.
    bool silent = false;
};
std::map<int, RowAnswer> gRows;
std::vector<std::pair<std::string, int16_t>> gPresses;

// Reads the row id from input cell 0 and writes the name through the String pointer in cell 1;
// icons and flags go back in output cells 0 to 5. A row without an entry in gRows gets the
// defaults: empty name, no icons, no marks.
int32_t answerFeatureInfo(ParamList& input, ParamList& output, ParamList&)
{
    int16_t row = -1;
    input.getShort(0, row);
    String* name = nullptr;
    input.getPointer(1, name);
    const RowAnswer a = gRows.count(row) ? gRows[row] : RowAnswer();
    if (a.silent)
        return 0;
    *name = a.name;
    output.setPointer(0, a.result);
    // A missing icon is answered as the long 0, not as a null pointer, while the result cell is
    // set as a pointer even when null.
    if (a.icon != nullptr)
        output.setPointer(1, a.icon);
    else
        output.setLong(1, 0);
    output.setLong(2, a.marked);
    output.setLong(3, 1);
    output.setLong(4, a.parent);
    if (a.sixthCell)
        output.setLong(5, a.marker);
    return 0;
}

std::map<int, std::pair<const char*, int32_t>> gEntries;

// Writes the entry's text through the pointer in input cell 1 and its selected flag to output cell
// 0. An id without an entry answers an empty text and 0.
int32_t answerListText(ParamList& input, ParamList& output, ParamList&)
{
    int16_t id = -1;
    input.getShort(0, id);
    String* text = nullptr;
    input.getPointer(1, text);
    auto entry = gEntries.count(id) ? gEntries[id] : std::pair<const char*, int32_t>{"", 0};
    *text = entry.first;
    output.setLong(0, entry.second);
    return 0;
}

// Serves both press commands; the parameter given at registration, 0 for Select Feature and 1 for
// Select Program, tells which name to record.
int32_t recordPress(ParamList& input, ParamList&, ParamList& registered)
{
    int32_t which = 0;
    registered.getInt(0, which);
    int16_t id = -1;
    input.getShort(0, id);
    gPresses.push_back({which == 0 ? "Select Feature" : "Select Program", id});
    return 0;
}

class ListButtonsTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        CMD_Register("Get Feature Info", answerFeatureInfo);
        CMD_Register("Test List Text", answerListText);
        ParamList feature;
        feature.setInt(0, 0);
        CMD_Register("Select Feature", recordPress, feature);
        ParamList program;
        program.setInt(0, 1);
        CMD_Register("Select Program", recordPress, program);
        // Globals outlive a test, so answers and presses of an earlier one would otherwise count
        // here.
        gRows.clear();
        gEntries.clear();
        gPresses.clear();
        ASSERT_TRUE(createFontManager());
        fillScreen(kListScreen);
    }
    void TearDown() override
    {
        deleteFontManager();
        UiTest::TearDown();
    }

    // Counts the pixels of an area, edges included, that have the colour, or with equal false
    // those that do not. So a result of 0 with equal false proves that the whole area has the one
    // colour.
    static int count(int left, int right, int top, int bottom, uint16_t colour, bool equal = true)
    {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                n += (pixel(x, y) == colour) == equal;
        return n;
    }

    // Row 1 of the pane: the box is (10..249, 136..170) on the screen.
    static constexpr int kLeft = 10, kRight = 249, kTop = 136, kBottom = 170;
    // Painted with the offset (10, 100), the rectangle's y 36 to 70 becomes 136 to 170. Its id is
    // 1, so gRows[1] holds its answer.
    FeatureButton mRow{ScrRect(0, 36, 239, 70), 1, "Select Feature", "Get Feature Info"};
    PaneView mView;
    ScrContext mContext;

    void paintRow() { mRow.paint(mContext, 10, 100, 0); }
};

TEST_F(ListButtonsTest, featureRowBackgroundFollowsTheViews)
{
    struct Case {
        const char* name;
        bool shown, program, editing;
        int32_t currentRow, cursorRow;
        uint16_t fill;
    };
    // In several cases the view that does not count also names row 1: the cursor in "other
    // feature", the current feature in "other step while editing". The row must ignore it. With
    // the program shown, yellow needs both the cursor's row and editing; "cursor step, not
    // editing" has the row and is still grey.
    const Case cases[] = {
        {"pane hidden", false, false, false, 1, 1, kListWhite},
        {"current feature", true, false, false, 1, -1, kYellow},
        {"other feature", true, false, false, 0, 1, kListWhite},
        {"cursor step while editing", true, true, true, -1, 1, kYellow},
        {"other step while editing", true, true, true, 1, 0, kListGrey},
        {"cursor step, not editing", true, true, false, 1, 1, kListGrey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mView.featureListShown = c.shown;
        mView.programShown = c.program;
        testUnit().setProgram(c.editing ? kProgramEditing : kProgramIdle);
        mView.currentRow = c.currentRow;
        mView.cursorRow = c.cursorRow;
        fillScreen(kListScreen);
        mRow.setDirty(true);
        paintRow();
        EXPECT_EQ(count(kLeft, kRight, kTop, kBottom, c.fill, false), 0) << "an empty row shows its background only";
        EXPECT_EQ(pixel(kLeft - 1, kTop), kListScreen);
        EXPECT_EQ(pixel(kLeft, kBottom + 1), kListScreen);
        EXPECT_FALSE(mRow.isDirty());
    }
}

TEST_F(ListButtonsTest, featureRowShowsMarksIconsAndName)
{
    struct Case {
        const char* name;
        RowAnswer answer;
        bool resultShown, checkShown, parentShown, iconShown, nameShown;
    };
    RowAnswer pass;
    pass.result = &gResultIcon;
    RowAnswer marked = pass;
    marked.marked = 1;
    RowAnswer parent;
    parent.parent = 1;
    RowAnswer full;
    full.name = "Circle 3";
    full.icon = &gRowIcon;
    full.result = &gResultIcon;
    const Case cases[] = {
        {"result icon", pass, true, false, false, false, false},
        {"a check mark in place of the result icon", marked, false, true, false, false, false},
        {"parent mark", parent, false, false, true, false, false},
        {"icon and name", full, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gRows[1] = c.answer;
        fillScreen(kListScreen);
        paintRow();
        // The result icon is centred on (left + 6, top + 15), the row icon on (left + 31, top + 16).
        EXPECT_EQ(pixel(kLeft + 5, kTop + 14) == 0x07E0, c.resultShown);
        // The same columns hold the result icon or the check mark, so the marked case has drawn
        // pixels here but not the icon's colour above.
        EXPECT_EQ(count(kLeft, kLeft + 12, kTop + 8, kTop + 27, kListWhite, false) > 0, c.resultShown || c.checkShown);
        // The parent mark reaches one column beyond the box.
        EXPECT_EQ(count(kRight - 6, kRight, kTop + 9, kTop + 24, kListWhite, false) > 0, c.parentShown);
        EXPECT_EQ(pixel(kRight + 1, kTop + 10) != kListScreen, c.parentShown);
        EXPECT_EQ(pixel(kLeft + 30, kTop + 15) == 0x1F00, c.iconShown);
        // These columns lie right of the row icon and left of the parent mark, so what is drawn
        // here is the name.
        EXPECT_EQ(count(kLeft + 40, kRight - 8, kTop, kBottom, kListWhite, false) > 0, c.nameShown);
        EXPECT_EQ(mContext.getFontSize(), 12) << "the context state is given back";
    }
}

TEST_F(ListButtonsTest, featureRowMarkerShapes)
{
    struct Case {
        const char* name;
        int32_t marker;
        bool sixthCell;
        bool square, circle;
    };
    // The marker value sits in output cell 5. "five cells only" asks for a square with 2 but
    // leaves the cell out, and nothing may be drawn.
    const Case cases[] = {
        {"circle", 1, true, false, true},
        {"square", 2, true, true, false},
        {"other value", 3, true, false, false},
        {"five cells only", 2, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowAnswer a;
        a.marker = c.marker;
        a.sixthCell = c.sixthCell;
        gRows[1] = a;
        fillScreen(kListScreen);
        paintRow();
        // The square runs from left + 1 to left + 11 and from top + 10 to top + 20; two opposite
        // corners tell it from the circle, and the centre stays clear as both are outlines.
        EXPECT_EQ(pixel(kLeft + 1, kTop + 10) == kRed, c.square);
        EXPECT_EQ(pixel(kLeft + 11, kTop + 20) == kRed, c.square);
        // The circle touches the square's edges at their middles but not its corners.
        EXPECT_EQ(pixel(kLeft + 6, kTop + 10) == kRed, c.square || c.circle);
        EXPECT_EQ(pixel(kLeft + 6, kTop + 20) == kRed, c.square || c.circle);
        EXPECT_NE(pixel(kLeft + 6, kTop + 15), kRed);
        EXPECT_EQ(count(kLeft, kLeft + 12, kTop + 9, kTop + 21, kRed) > 0, c.square || c.circle);
    }
}

TEST_F(ListButtonsTest, featureRowWithoutCommandOrHiddenOrFaultyAnswer)
{
    FeatureButton none(ScrRect(0, 36, 239, 70), 1, "Select Feature", "");
    none.paint(mContext, 10, 100, 0);
    EXPECT_EQ(count(kLeft, kRight, kTop, kBottom, kListScreen, false), 0) << "no info command: nothing drawn";
    EXPECT_FALSE(none.isDirty());

    // A hidden row is filled with the colour of the context it is handed, here scheme 4, yellow,
    // and not with its own background.
    ScrContext yellow;
    yellow.setColor(4);
    mRow.setHidden(true);
    mRow.paint(yellow, 10, 100, 0);
    EXPECT_EQ(count(kLeft, kRight, kTop, kBottom, kYellow, false), 0);
    mRow.setHidden(false);

    LogCapture log;
    RowAnswer silent;
    silent.silent = true;
    gRows[1] = silent;
    fillScreen(kListScreen);
    paintRow();
    EXPECT_EQ(count(kLeft, kRight, kTop, kBottom, kListWhite, false), 0);
    EXPECT_TRUE(log.contains("Get Feature Info"));
}

TEST_F(ListButtonsTest, rowAndDroButtonsRunThePressCommandAndFollowBitZero)
{
    DROButton dro(ScrRect(0, 300, 239, 339), WID_DRO_BUTTON, "Select Feature", "");
    EXPECT_TRUE(mRow.touchPress(ScrPoint(100, 50), 0));
    EXPECT_TRUE(dro.touchPress(ScrPoint(100, 320), 0));
    ASSERT_EQ(gPresses.size(), 2u);
    EXPECT_EQ(gPresses[0], (std::pair<std::string, int16_t>{"Select Feature", 1}));
    EXPECT_EQ(gPresses[1], (std::pair<std::string, int16_t>{"Select Feature", 1022}));

    for (Control* c : {static_cast<Control*>(&mRow), static_cast<Control*>(&dro)}) {
        c->setDirty(false);
        // 2 has bit 0 clear and leaves the button clean; 3 has it set and marks it dirty.
        c->updateAndInvalidate(2);
        EXPECT_FALSE(c->isDirty());
        c->updateAndInvalidate(3);
        EXPECT_TRUE(c->isDirty());
    }
}

// Goes through the desktop, so the touch is in screen pixels and has to find its button through
// the pane.
void touchAt(int x, int y)
{
    TouchSample sample;
    sample.x = x;
    sample.y = y;
    sample.down = true;
    desktopTouchHandler(nullptr, 0, &sample);
    sample.down = false;
    desktopTouchHandler(nullptr, 1, &sample);
}

// The feature list pane as the main screen builds it: rows 35 high every 36 pixels, ids from 0
// at the top, the DRO button below them. The owner's command maps ids to features, so a scroll
// of the owner's list changes what the same buttons show.
TEST_F(ListButtonsTest, paneRowsShowWhatTheOwnerMapsToThemAndTouchesSelect)
{
    Window* pane = new Window(ScrRect(10, 100, 249, 499), 50);
    for (int16_t row = 0; row < 3; ++row)
        pane->addChild(CountPtr<Control>(
            new FeatureButton(ScrRect(0, 36 * row, 239, 36 * row + 34), row, "Select Feature", "Get Feature Info")));
    pane->addChild(CountPtr<Control>(new DROButton(ScrRect(0, 300, 239, 339), WID_DRO_BUTTON, "Select Feature", "")));
    gDesktop->addChild(CountPtr<Control>(pane));
    RowAnswer point;
    point.name = "Point 1";
    RowAnswer line;
    line.name = "Line 2";
    gRows[0] = point;
    gRows[1] = line;
    mView.featureListShown = true;
    mView.currentRow = 1;

    gPaintScheduler.requestPaint();
    gPaintScheduler.flush();
    dispatch();
    EXPECT_EQ(pixel(249, 100), kListWhite);
    EXPECT_EQ(pixel(249, 136), kYellow) << "the current feature's row";
    EXPECT_EQ(count(10, 249, 172, 206, kListWhite, false), 0) << "a row beyond the list shows its background only";
    EXPECT_EQ(pixel(20, 410), kListWhite) << "the DRO button is white while the list is shown";

    // The owner scrolled: the current feature is now in the top row.
    mView.currentRow = 0;
    // Bit 0 marks the buttons dirty, so the paint requested next redraws them. Their ids and the
    // answers in gRows stay as they were; just the view has changed.
    gDesktop->updateAndInvalidate(1);
    gPaintScheduler.requestPaintIfNecessary();
    gPaintScheduler.flush();
    dispatch();
    EXPECT_EQ(pixel(249, 100), kYellow);
    EXPECT_EQ(pixel(249, 136), kListWhite);

    // Less the pane's origin (10, 100) this is (90, 50), inside row 1; the next one is (90, 320),
    // inside the DRO button. The command gets the button's id, whichever feature the row shows.
    touchAt(100, 150);
    touchAt(100, 420);
    ASSERT_EQ(gPresses.size(), 2u);
    EXPECT_EQ(gPresses[0], (std::pair<std::string, int16_t>{"Select Feature", 1}));
    EXPECT_EQ(gPresses[1], (std::pair<std::string, int16_t>{"Select Feature", 1022}));
}

TEST_F(ListButtonsTest, droButtonFaceFollowsTheCentrePane)
{
    // The button at (10..249, 400..439); its face r ends at 435 and the recolouring reaches 438.
    struct Case {
        const char* name;
        bool shown, program;
        uint16_t before;
        uint16_t inner;
        uint16_t margin;
    };
    // The last three columns are the screen before painting, the face, and the margin around it.
    // White or yellow left around the face by an earlier state is replaced by the new colour,
    // while in "other colours stay" kListScreen survives in the margin.
    const Case cases[] = {
        {"DRO shown", false, false, kListWhite, kYellow, kYellow},
        {"feature list shown", true, false, kYellow, kListWhite, kListWhite},
        {"program shown", true, true, kYellow, kListGrey, kListGrey},
        {"other colours stay", true, false, kListScreen, kListWhite, kListScreen},
    };
    DROButton dro(ScrRect(0, 300, 239, 339), WID_DRO_BUTTON, "Select Feature", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mView.featureListShown = c.shown;
        mView.programShown = c.program;
        fillScreen(c.before);
        dro.setDirty(true);
        dro.paint(mContext, 10, 100, 0);
        EXPECT_EQ(pixel(20, 410), c.inner);
        EXPECT_EQ(pixel(244, 430), c.inner);
        EXPECT_EQ(pixel(11, 420), c.margin) << "margin of the face";
        EXPECT_EQ(pixel(8, 438), c.margin) << "recoloured area reaches 3 pixels out";
        EXPECT_EQ(pixel(6, 420), c.before) << "beyond the recoloured area";
        EXPECT_EQ(pixel(30, 439), c.before);
        EXPECT_EQ(pixel(12, 400), DROButton::kTopLine);
        EXPECT_EQ(pixel(248, 400), DROButton::kTopLine);
        EXPECT_FALSE(dro.isDirty());
    }
    // The same context serves each case, so paint has to hand back its font size and colour as
    // they were.
    EXPECT_EQ(mContext.getFontSize(), 12);
    EXPECT_EQ(mContext.getColor(), 0);

    ScrContext yellow;
    yellow.setColor(4);
    fillScreen(kListScreen);
    dro.setHidden(true);
    dro.paint(yellow, 10, 100, 0);
    EXPECT_EQ(pixel(10, 400), kYellow);
    EXPECT_EQ(pixel(249, 439), kYellow);
}

TEST_F(ListButtonsTest, textListEntriesFromTheirCommand)
{
    gEntries[0] = {"Part A", 1};
    gEntries[1] = {"Part B", 0};
    gEntries[2] = {"", 1};
    struct Case {
        const char* name;
        int16_t id;
        uint16_t fill;
        const char* text;  // null: nothing drawn
        int32_t scheme;
    };
    // The selected flag sets the background even when the text is empty, and an unknown id still
    // gets a white one; in both cases no text is drawn.
    const Case cases[] = {
        {"selected", 0, kYellow, "Part A", 4},
        {"not selected", 1, kListWhite, "Part B", 0},
        {"empty text", 2, kYellow, nullptr, 0},
        {"unknown entry", 9, kListWhite, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mLinks.texts.clear();
        fillScreen(kListScreen);
        TextListButton entry(ScrRect(0, 0, 224, 29), c.id, "Select Program", "Test List Text", 0, 18);
        entry.paint(mContext, 100, 100, 0);
        EXPECT_EQ(count(100, 324, 100, 129, c.fill, false), 0);
        ASSERT_EQ(mLinks.texts.size(), c.text != nullptr ? 1u : 0u);
        if (c.text != nullptr) {
            EXPECT_EQ(mLinks.texts[0].text, c.text);
            EXPECT_EQ(mLinks.texts[0].scheme, c.scheme);
            EXPECT_EQ(mLinks.texts[0].left, 100);
            // The box ends at 100 + 224 = 324; the text stops 10 pixels before it.
            EXPECT_EQ(mLinks.texts[0].right, 314);
            EXPECT_EQ(mLinks.texts[0].bottom, 129);
        }
        EXPECT_EQ(mContext.getFontSize(), 12);
    }

    TextListButton tab(ScrRect(0, 0, 99, 29), 3, "Select Program", "Test List Text", 2, 20);
    EXPECT_TRUE(tab.touchPress(ScrPoint(50, 10), 0));
    ASSERT_EQ(gPresses.size(), 1u);
    EXPECT_EQ(gPresses[0], (std::pair<std::string, int16_t>{"Select Program", 3}));
    // The copy has to carry over justification, font size and command, not just the base class's
    // part.
    TextListButton copy(tab);
    EXPECT_EQ(copy.getJustification(), 2);
    EXPECT_EQ(copy.getFontSize(), 20);
    EXPECT_EQ(copy.getBitmapCommand(), QuickString("Test List Text"));
}

TEST_F(ListButtonsTest, textListWithoutCommandDrawsNothingAndHiddenErases)
{
    fillScreen(kListScreen);
    // Without a command the background is left out too, unlike an unknown entry, whose command
    // does answer.
    TextListButton none(ScrRect(0, 0, 224, 29), 0, "Select Program", "", 0, 18);
    none.paint(mContext, 100, 100, 0);
    EXPECT_EQ(count(100, 324, 100, 129, kListScreen, false), 0) << "not even the background";
    EXPECT_FALSE(none.isDirty());

    gEntries[0] = {"Part A", 1};
    TextListButton hidden(ScrRect(0, 0, 224, 29), 0, "Select Program", "Test List Text", 0, 18);
    hidden.setHidden(true);
    ScrContext grey;
    grey.setColor(7);
    hidden.paint(grey, 100, 100, 0);
    EXPECT_EQ(count(100, 324, 100, 129, kListGrey, false), 0);
    EXPECT_TRUE(mLinks.texts.empty());
}

}  // namespace
