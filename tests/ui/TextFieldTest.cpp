/*
 * Paints text fields and label fields onto a screen filled with a known colour and reads the
 * pixels back, so that touched and untouched areas can be told apart. Multi-line text goes through
 * recording links, where the tests read the string, position and underline count; single-line text
 * is drawn as real glyphs and is compared pixel by pixel. The fixture therefore needs a font
 * manager before the first paint and removes it again before the base teardown. Its drawing
 * context is handed to each field at construction, and later checks rely on the field having kept
 * its own copy.
 */
#include "UiFixture.h"

#include "graphicsapi/core/FontManager.h"
#include "graphicsapi/core/ScreenColor.h"
#include "support/ScopedUnitState.h"
#include "ui/TextField.h"
#include "ui/Window.h"

#include <algorithm>

namespace {

struct FieldLinks : RecordingLinks {
    // One entry per multi-line draw, in call order, so the index matches that of the recorded
    // texts as long as neither list is cleared alone.
    std::vector<int32_t> underlineCounts;

    void drawMultilineText(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top,
                           int32_t bottom, bool measureOnly, int32_t underlineCount) override
    {
        underlineCounts.push_back(underlineCount);
        RecordingLinks::drawMultilineText(context, text, left, right, top, bottom, measureOnly, underlineCount);
    }
};

// Laid down before painting. A pixel that still has this value was not touched.
constexpr uint16_t kFieldScreen = 0x1111;

class TextFieldTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        setUiLinks(&mFieldLinks);
        ASSERT_TRUE(createFontManager());
        fillScreen(kFieldScreen);
        // Must stay in step with kFieldYellow, which is the background of the same scheme 4.
        mContext.setColor(4);
        mContext.setFontSize(16);
    }
    void TearDown() override
    {
        deleteFontManager();
        UiTest::TearDown();
    }

    // The switches stand in the order in which tests vary them, which is not the constructor's
    // order: there framed comes before multiline. The id is fixed at 7, and the touch test expects
    // it back.
    CountPtr<TextField> makeField(const ScrRect& rect, const char* text, bool multiline, bool masked = false,
                                  const char* command = nullptr, bool underline = false, bool framed = false,
                                  bool rounded = false)
    {
        return new TextField(rect, String(text), mContext, framed, multiline, masked, 7, command, rounded, underline);
    }
    // The box's pixels, row by row.
    static std::vector<uint16_t> grab(int left, int right, int top, int bottom)
    {
        // Both bounds are included, so entry i lies in column left + i % (right - left + 1). The
        // label test relies on this layout.
        std::vector<uint16_t> out;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                out.push_back(pixel(x, y));
        return out;
    }
    static int countNot(int left, int right, int top, int bottom, uint16_t colour)
    {
        int n = 0;
        for (uint16_t p : grab(left, right, top, bottom))
            n += p != colour;
        return n;
    }
    // Column of the leftmost pixel that differs from the colour, or -1.
    static int leftmostNot(int left, int right, int top, int bottom, uint16_t colour)
    {
        // Columns form the outer loop, so the first hit is the leftmost one. Going row by row
        // would return the first hit of the topmost row instead.
        for (int x = left; x <= right; ++x)
            for (int y = top; y <= bottom; ++y)
                if (pixel(x, y) != colour)
                    return x;
        return -1;
    }

    // A member rather than a local, so the installed links are still alive during TearDown.
    FieldLinks mFieldLinks;
    ScrContext mContext;
};

const uint16_t kFieldYellow = kColorSchemes[4].background;

TEST_F(TextFieldTest, setTextRepaintsAtOnceOnlyWhenTheVisibleTextChanges)
{
    CountPtr<Window> parent = new Window(ScrRect(100, 100, 400, 300), 1);
    // Multi-line, because that is the form whose draws reach the recording links.
    TextField* field =
        new TextField(ScrRect(10, 10, 200, 40), String("abc"), mContext, false, true, false, 7, nullptr, false, false);
    parent->addChild(CountPtr<Control>(field));
    field->setDirty(false);

    // The rows build on one another, since they share one field and setText compares with the text
    // the previous row stored. "uvw2" differs from the "uvw" that was kept without being drawn
    // during start-up.
    struct Case {
        const char* name;
        const char* text;
        bool hidden;
        bool startup;
        bool repaints;
    };
    const Case cases[] = {
        {"a new text", "abcd", false, false, true},           {"the same text", "abcd", false, false, false},
        {"a case change counts", "ABCD", false, false, true}, {"hidden", "xyz", true, false, false},
        {"start-up pending", "uvw", false, true, false},      {"start-up over", "uvw2", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mFieldLinks.texts.clear();
        testUnit().setMainStartupPending(c.startup);
        field->setHidden(c.hidden);
        // Cleared after setHidden, so the dirty check at the end sees only what setText does.
        field->setDirty(false);
        fillScreen(kFieldScreen);
        field->setText(String(c.text));
        EXPECT_EQ(QuickString(field->getText()), QuickString(c.text)) << "the text is always stored";
        ASSERT_EQ(mFieldLinks.texts.size(), c.repaints ? 1u : 0u);
        if (c.repaints) {
            EXPECT_EQ(mFieldLinks.texts[0].text, c.text);
            EXPECT_EQ(mFieldLinks.texts[0].left, 110) << "drawn at the parent's origin";
            EXPECT_EQ(mFieldLinks.texts[0].top, 110);
            EXPECT_EQ(mFieldLinks.texts[0].scheme, 4) << "through the field's own state";
            // A spot near the corner shows that the background was painted together with the text,
            // and not just the characters.
            EXPECT_EQ(pixel(111, 111), kFieldYellow);
        } else {
            EXPECT_EQ(pixel(111, 111), kFieldScreen);
        }
        EXPECT_FALSE(field->isDirty());
        EXPECT_EQ(gPaintScheduler.pendingPaintIfNecessaryRequests(), 0) << "no paint request is counted";
        EXPECT_EQ(gPaintScheduler.pendingPaintRequests(), 0);
        field->setHidden(false);
    }
}

TEST_F(TextFieldTest, underlineCountIsStoredOnlyWhenEnabledAndSameTextDoesNotRepaint)
{
    CountPtr<TextField> enabled = makeField(ScrRect(10, 10, 200, 40), "abc", true, false, nullptr, true);
    CountPtr<TextField> disabled = makeField(ScrRect(10, 50, 200, 80), "abc", true, false, nullptr, false);

    enabled->setTextUnderlined(String("abc"), 2);
    EXPECT_EQ(enabled->getUnderlineCount(), 2);
    EXPECT_TRUE(mFieldLinks.texts.empty()) << "same text, new count: stored, not repainted";

    // The text changes this time, so the field repaints and the draw already carries the new
    // count.
    enabled->setTextUnderlined(String("abcd"), 3);
    ASSERT_EQ(mFieldLinks.underlineCounts.size(), 1u);
    EXPECT_EQ(mFieldLinks.underlineCounts[0], 3);

    enabled->setText(String("abcde"));
    EXPECT_EQ(enabled->getUnderlineCount(), 3) << "setText keeps the count";

    disabled->setTextUnderlined(String("xyz"), 5);
    EXPECT_EQ(disabled->getUnderlineCount(), 0);
    // The three draws are "abcd" with 3, "abcde" with the kept 3, and "xyz" from the field without
    // underlining, which passes 0 instead of the requested 5.
    ASSERT_EQ(mFieldLinks.underlineCounts.size(), 3u);
    EXPECT_EQ(mFieldLinks.underlineCounts[2], 0);

    // One line: an underline draws pixels that the same text without one leaves alone.
    CountPtr<TextField> line = makeField(ScrRect(10, 100, 300, 140), "Wide", false, false, nullptr, true);
    line->paint(mContext, 0, 0, 0);
    std::vector<uint16_t> plain = grab(10, 300, 100, 140);
    line->setTextUnderlined(String("Wide"), 2);
    // The text was the same, so setTextUnderlined stored the count without drawing. An explicit
    // paint is needed to see the line.
    line->paint(mContext, 0, 0, 0);
    EXPECT_NE(grab(10, 300, 100, 140), plain);
    CountPtr<TextField> off = makeField(ScrRect(10, 100, 300, 140), "Wide", false, false, nullptr, false);
    off->setTextUnderlined(String("Wide"), 5);
    // Paints over the underlined field at the same place. The comparison with the plain picture
    // also requires the background fill to wipe the old underline.
    off->paint(mContext, 0, 0, 0);
    EXPECT_EQ(grab(10, 300, 100, 140), plain) << "no underline while underlining is off";
}

TEST_F(TextFieldTest, maskedFieldDrawsOneStarPerCharacter)
{
    CountPtr<TextField> masked = makeField(ScrRect(10, 10, 200, 40), "abc", false, true);
    CountPtr<TextField> stars = makeField(ScrRect(10, 10, 200, 40), "***", false, false);
    masked->paint(mContext, 0, 0, 0);
    std::vector<uint16_t> shown = grab(10, 200, 10, 40);
    // Guards the comparison below: two fields that drew no glyphs would look alike too.
    EXPECT_GT(countNot(10, 200, 10, 40, kFieldYellow), 0);
    stars->paint(mContext, 0, 0, 0);
    // Equal pixels mean that the masked "abc" went through the same glyphs, spacing and position
    // as a literal "***".
    EXPECT_EQ(grab(10, 200, 10, 40), shown);

    CountPtr<TextField> empty = makeField(ScrRect(10, 10, 200, 40), "", false, true);
    empty->paint(mContext, 0, 0, 0);
    EXPECT_EQ(countNot(10, 200, 10, 40, kFieldYellow), 0) << "only the background";

    CountPtr<TextField> lines = makeField(ScrRect(10, 50, 200, 90), "secret", true, true);
    lines->paint(mContext, 0, 0, 0);
    // The three single-line fields above were painted without using the recording links, so this
    // is the first recorded text.
    ASSERT_EQ(mFieldLinks.texts.size(), 1u);
    EXPECT_EQ(mFieldLinks.texts[0].text, "******");
}

TEST_F(TextFieldTest, backgroundsAndHiddenErase)
{
    struct Case {
        const char* name;
        bool framed;
        bool rounded;
        uint16_t corner;  // the pixel at the box's top-left corner
    };
    // Both boxes are empty, so a sampled pixel cannot belong to a glyph.
    const Case cases[] = {
        {"plain fill", false, false, kFieldYellow},
        {"rounded panel leaves the corner", true, true, kFieldScreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillScreen(kFieldScreen);
        CountPtr<TextField> field =
            makeField(ScrRect(10, 10, 200, 60), "", false, false, nullptr, false, c.framed, c.rounded);
        field->paint(mContext, 0, 0, 0);
        EXPECT_EQ(pixel(10, 10), c.corner);
        EXPECT_EQ(pixel(100, 35), kFieldYellow);
    }
    // A shaded box edges the fill in the foreground colour.
    fillScreen(kFieldScreen);
    CountPtr<TextField> boxed = makeField(ScrRect(10, 10, 200, 60), "", false, false, nullptr, false, true, false);
    boxed->paint(mContext, 0, 0, 0);
    for (auto [x, y] : {std::pair{10, 35}, {200, 35}, {100, 10}, {100, 60}, {10, 10}})
        EXPECT_EQ(pixel(x, y), mContext.getForegroundColor()) << x << "," << y;
    // The edge is one pixel wide: column 10 has the foreground colour and column 11 is fill again.
    EXPECT_EQ(pixel(11, 35), kFieldYellow);
    EXPECT_EQ(pixel(100, 35), kFieldYellow);

    // Hidden: the given context is used, with the field's own background colour.
    fillScreen(kFieldScreen);
    boxed->setHidden(true);
    boxed->setDirty(true);
    ScrContext other;
    other.setColor(1);
    boxed->paint(other, 5, 5, 0);
    // A hidden field is erased at the origin passed to paint. With 5 added, the box from 10,10 to
    // 200,60 covers 15,15 to 205,65, and 206,66 lies just outside.
    EXPECT_EQ(pixel(15, 15), kFieldYellow);
    EXPECT_EQ(pixel(205, 65), kFieldYellow);
    EXPECT_EQ(pixel(206, 66), kFieldScreen);
    // Erasing counts as painting, so the dirty mark is gone although the field was not shown.
    EXPECT_FALSE(boxed->isDirty());
}

TEST_F(TextFieldTest, fieldKeepsItsOwnCopyOfTheDrawingState)
{
    CountPtr<TextField> field = makeField(ScrRect(10, 10, 200, 40), "abc", true, false, nullptr, true);
    // Two contexts could leak into the field: the one it was built from, changed here, and the one
    // handed to paint below. Neither may alter its fill.
    mContext.setColor(0);
    ScrContext white;
    field->paint(white, 0, 0, 0);
    EXPECT_EQ(pixel(11, 11), kFieldYellow) << "a later change of the caller's context does not reach the field";

    field->setTextUnderlined(String("abcd"), 2);
    TextField copy(*field);
    EXPECT_EQ(QuickString(copy.getText()), QuickString("abcd"));
    EXPECT_EQ(copy.getUnderlineCount(), 2);
    EXPECT_EQ(copy.getContext().getColor(), 4);
    EXPECT_EQ(copy.getContext().getFontSize(), 16);
    // Starts with another rectangle and no text, so the values checked after the assignment must
    // come from the copy.
    CountPtr<TextField> other = makeField(ScrRect(0, 0, 5, 5), "", false);
    *other = copy;
    EXPECT_EQ(other->getRect()->getRight(), 200);
    EXPECT_EQ(other->getContext().getColor(), 4);
}

TEST_F(TextFieldTest, touchMarksDirtyAndRunsTheCommand)
{
    struct Case {
        const char* name;
        const char* command;
        bool hidden;
        bool taken;
        int requests;
        bool dirty;
    };
    // A visible field is marked dirty and counts one paint request whether or not it has a
    // command; the command decides whether the touch is taken. A hidden field does none of this.
    const Case cases[] = {
        {"no command", nullptr, false, false, 1, true},
        {"command", "Test Press", false, true, 1, true},
        {"hidden", "Test Press", true, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls().clear();
        // A new scheduler for each row keeps the request count from adding up over the table.
        gPaintScheduler = PaintScheduler();
        CountPtr<TextField> field = makeField(ScrRect(10, 10, 200, 40), "abc", false, false, c.command);
        field->setHidden(c.hidden);
        field->setDirty(false);
        EXPECT_EQ(field->touchPress(ScrPoint(20, 20), 0), c.taken);
        EXPECT_EQ(field->isDirty(), c.dirty);
        EXPECT_EQ(gPaintScheduler.pendingPaintIfNecessaryRequests(), c.requests);
        ASSERT_EQ(calls().size(), c.taken ? 1u : 0u);
        if (c.taken) {
            EXPECT_EQ(calls()[0].name, "Test Press");
            EXPECT_EQ(calls()[0].id, 7);
        }
    }
}

TEST_F(TextFieldTest, labelFieldStartsAtItsCentreInScreenCoordinates)
{
    ScrContext label;
    label.setColor(0);
    label.setFontSize(16);
    ScrContext value;
    value.setColor(17);
    value.setFontSize(16);
    const uint16_t white = kColorSchemes[0].background;
    LabelTextField* field =
        new LabelTextField(ScrRect(455, 200, 700, 240), String("X ="), label, String("12"), value, 3);
    CountPtr<Window> parent = new Window(ScrRect(100, 100, 790, 590), 1);
    parent->addChild(CountPtr<Control>(field));
    parent->paint(mContext, 0, 0, 0);

    EXPECT_EQ(pixel(456, 201), white) << "filled with the label's background";
    const int first = leftmostNot(455, 700, 200, 240, white);
    // Half of 455 + 700 is 577, and the first glyph column may lie up to 3 pixels right of it.
    // With the parent's 100 added, the text would start near 677.
    EXPECT_GE(first, (455 + 700) / 2) << "the parent's position is not added";
    EXPECT_LE(first, (455 + 700) / 2 + 3);
    EXPECT_EQ(countNot(455, 700, 241, 250, kFieldScreen), 0) << "the glyphs sit on the bottom edge";
    // The value follows the label: what it adds lies right of the label drawn alone.
    const std::vector<uint16_t> both = grab(455, 700, 200, 240);
    // Draws the label a second time with an empty value in the same rectangle. Where the two
    // pictures differ, the pixel comes from the value.
    fillScreen(kFieldScreen);
    LabelTextField alone(ScrRect(455, 200, 700, 240), String("X ="), label, String(""), value, 4);
    alone.paint(mContext, 0, 0, 0);
    const std::vector<uint16_t> labelOnly = grab(455, 700, 200, 240);
    int labelEnd = -1, valueStart = -1;
    for (int i = 0; i < int(both.size()); ++i) {
        // The rectangle is 700 - 455 + 1 = 246 columns wide, so entry 246 is column 455 of the
        // second row.
        const int x = 455 + i % 246;
        if (labelOnly[i] != white)
            labelEnd = std::max(labelEnd, x);
        if (both[i] != labelOnly[i] && (valueStart < 0 || x < valueStart))
            valueStart = x;
    }
    EXPECT_GT(labelEnd, first);
    // Lets the value begin one column before the label's last one at the earliest. It also fails
    // if no value was drawn, because valueStart is then still -1.
    EXPECT_GT(valueStart, labelEnd - 2) << "no overlap beyond the antialiased edge";
    EXPECT_FALSE(field->isDirty());

    // Hidden: erased with the label's background in the context given.
    fillScreen(kFieldScreen);
    field->setHidden(true);
    ScrContext dark;
    dark.setColor(1);
    field->paint(dark, 50, 50, 0);
    // The origin of 50,50 is ignored here as well: the fill covers the field's own rectangle from
    // 455,200 to 700,240 and stops before column 701.
    EXPECT_EQ(pixel(455, 200), white);
    EXPECT_EQ(pixel(700, 240), white);
    EXPECT_EQ(pixel(701, 240), kFieldScreen);
}

}  // namespace
