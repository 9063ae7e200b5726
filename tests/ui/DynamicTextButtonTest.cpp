/*
 * Checks a button that asks a command for its text, face colour, scheme and corner rounding
 * whenever it is painted. A test first sets the answer, then paints the button on a
 * marker-coloured screen and either counts colours or compares the whole box with a reference
 * drawing. The lists of asked ids and of run commands show which commands the button used.
 * Contexts that a test passes in itself are also read afterwards, since the button leaves its text
 * settings on them.
 */
#include "ChoiceFixture.h"

#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScreenColor.h"
#include "ui/DynamicTextButton.h"

namespace {

constexpr uint16_t kTextButtonScreen = 0x1111;
constexpr uint16_t kBlue = 0x5995;
const ScrRect kTextButtonBox(30, 30, 229, 69);
// The screen place of the box, moved by (100, 50) like the window: 30 + 100 = 130, 229 + 100 =
// 329, 30 + 50 = 80 and 69 + 50 = 119.
constexpr int kTextButtonLeft = 130;
constexpr int kTextButtonRight = 329;
constexpr int kTextButtonTop = 80;
constexpr int kTextButtonBottom = 119;
// 200 columns by 40 rows, 8000 pixels; both edges count, hence the + 1.
constexpr int kArea = (kTextButtonRight - kTextButtonLeft + 1) * (kTextButtonBottom - kTextButtonTop + 1);

// A button whose base says it is not enabled.
struct DisabledTextButton : DynamicTextButton {
    using DynamicTextButton::DynamicTextButton;
    // Sets the base's flag directly, so the test needs no enabling query or level.
    void disable() { mDisabled = 1; }
};

class DynamicTextButtonTest : public ChoiceTest {
protected:
    DynamicTextButton* make(int32_t style, const char* command = "Choice Text")
    {
        // The 16 and the 1 come back as the context's font size and justification after a paint in
        // the filled style.
        return place(new DynamicTextButton(kTextButtonBox, 105, "Test Press", command, style, 16, 1, 0x2222));
    }
    // For tests that prepare the context or read it after the paint; the other overload uses a
    // throwaway one.
    static void paintNow(Control* c, ScrContext& context) { c->paint(context, c->getOriginX(), c->getOriginY(), 0); }
    static void paintNow(Control* c)
    {
        ScrContext context;
        paintNow(c, context);
    }
    static std::vector<uint16_t> box()
    {
        return grab(kTextButtonLeft, kTextButtonRight, kTextButtonTop, kTextButtonBottom);
    }
    static void answer(const char* text, int32_t face, int32_t scheme = 0, int32_t roundLeft = 0,
                       int32_t roundRight = 0)
    {
        // The closing 4 says how many values the command answers with; the faulty-answer test
        // passes 3 instead.
        textAnswer() = TextAnswer{text, face, scheme, roundLeft, roundRight, 4};
    }
};

TEST_F(DynamicTextButtonTest, FilledAndFramedStylesDrawTheAnsweredFaceAndText)
{
    DynamicTextButton* filled = make(DynamicTextButton::kFilled);
    answer("", kBlue);
    fillScreen(kTextButtonScreen);
    paintNow(filled);
    EXPECT_EQ(countColor(kTextButtonLeft, kTextButtonRight, kTextButtonTop, kTextButtonBottom, kBlue), kArea)
        << "an empty text draws only the face";
    EXPECT_EQ(textAsked(), std::vector<int16_t>{105});
    EXPECT_FALSE(filled->isDirty());

    answer("Setup", kBlue, 5);
    fillScreen(kTextButtonScreen);
    // The answer is asked for again at this paint, so the same button changes its look without
    // being told.
    paintNow(filled);
    EXPECT_EQ(pixel(kTextButtonLeft, kTextButtonTop), kBlue);
    EXPECT_GT(countOther(kTextButtonLeft, kTextButtonRight, kTextButtonTop, kTextButtonBottom, kBlue), 0)
        << "the text has ink";
    EXPECT_EQ(pixel(kTextButtonLeft - 1, kTextButtonTop), kTextButtonScreen);

    // The face colour is the low 16 bits of the answer.
    answer("", 0x70000 | kBlue);
    // The answer holds 0x75995; cut to 16 bits it is 0x5995, the same blue as before.
    paintNow(filled);
    EXPECT_EQ(countColor(kTextButtonLeft, kTextButtonRight, kTextButtonTop, kTextButtonBottom, kBlue), kArea);

    // The filled button stays in the window at the same place, but paintNow draws just the control
    // it is given.
    DynamicTextButton* framed = make(DynamicTextButton::kFramed);
    answer("", kBlue);
    fillScreen(kTextButtonScreen);
    paintNow(framed);
    // Top and bottom rows count in full, 2 x 200. The sides leave out the corners already counted,
    // 2 x 38. That makes 476 black pixels and 7524 inside.
    const int ring = 2 * (kTextButtonRight - kTextButtonLeft + 1) + 2 * (kTextButtonBottom - kTextButtonTop - 1);
    EXPECT_EQ(countColor(kTextButtonLeft, kTextButtonRight, kTextButtonTop, kTextButtonBottom, 0x0000), ring);
    // The inside is white although the answer said blue: this style does not use the answered
    // face.
    EXPECT_EQ(countColor(kTextButtonLeft + 1, kTextButtonRight - 1, kTextButtonTop + 1, kTextButtonBottom - 1, 0xFFFF),
              kArea - ring);
    answer("Setup", kBlue, 0);
    paintNow(framed);
    EXPECT_GT(countOther(kTextButtonLeft + 1, kTextButtonRight - 1, kTextButtonTop + 1, kTextButtonBottom - 1, 0xFFFF),
              0);
}

// The scheme here is the one expected for the shading, not the one the command answers, which is 3
// in every row.
struct GradientCase {
    const char* name;
    int32_t face;
    int32_t roundLeft;
    int32_t roundRight;
    int32_t scheme;
};

TEST_F(DynamicTextButtonTest, GradientStyleShadesByTheAnsweredFace)
{
    // Only the face 0x18C6 selects scheme 10; the blue, 0x2222 and even 0 give 11. The 7 in the
    // fourth row shows that any rounding value other than 0 counts as round.
    const GradientCase cases[] = {
        {"the disabled grey gives scheme 10", 0x18C6, 1, 1, 10},
        {"any other face gives scheme 11", kBlue, 1, 1, 11},
        {"rounded on the left only", 0x2222, 1, 0, 11},
        {"rounded on the right only", 0x18C6, 0, 7, 10},
        {"square", 0, 0, 0, 11},
    };
    DynamicTextButton* button = make(DynamicTextButton::kGradient);
    for (const GradientCase& c : cases) {
        fillScreen(kTextButtonScreen);
        ScrContext reference;
        // The expected picture comes from the drawing primitive itself. Mind the order: it takes
        // the right corner flag before the left, while the answer lists left before right.
        drawGradientButton(reference, String(""), kTextButtonLeft, kTextButtonRight, kTextButtonTop, kTextButtonBottom,
                           c.scheme, c.roundRight != 0, c.roundLeft != 0, 25, 8);
        std::vector<uint16_t> expected = box();
        answer("", c.face, 3, c.roundLeft, c.roundRight);
        // Both pictures must start from the same marker, because spots that the drawing leaves out
        // are compared too.
        fillScreen(kTextButtonScreen);
        paintNow(button);
        EXPECT_EQ(box(), expected) << c.name;
    }

    // With a text the text is centred in scheme 25 at 12 points.
    answer("Setup", kBlue, 3, 1, 1);
    fillScreen(kTextButtonScreen);
    ScrContext context;
    paintNow(button, context);
    std::vector<uint16_t> withText = box();
    // The button was made with font size 16, so the 12 is set by the gradient style itself.
    EXPECT_EQ(context.getFontSize(), 12);
    EXPECT_EQ(context.getColor(), 3);
    fillScreen(kTextButtonScreen);
    ScrContext reference;
    // The reference needs the same text state that the button puts on its context, or the letters
    // would differ.
    reference.setJustification(1);
    reference.setFontSize(12);
    reference.setColor(3);
    drawGradientButton(reference, String("Setup"), kTextButtonLeft, kTextButtonRight, kTextButtonTop, kTextButtonBottom,
                       11, true, true, 25, 8);
    EXPECT_EQ(box(), withText);
}

TEST_F(DynamicTextButtonTest, WithoutACommandNothingIsDrawnAndAHiddenButtonErasesItself)
{
    // A null command name means there is nobody to ask, so the paint draws nothing but still
    // clears the dirty flag.
    DynamicTextButton* none = make(DynamicTextButton::kFilled, nullptr);
    fillScreen(kTextButtonScreen);
    paintNow(none);
    EXPECT_EQ(countColor(kTextButtonLeft, kTextButtonRight, kTextButtonTop, kTextButtonBottom, kTextButtonScreen),
              kArea);
    EXPECT_FALSE(none->isDirty());

    DynamicTextButton* button = make(DynamicTextButton::kFilled);
    button->setHidden(true);
    fillScreen(kTextButtonScreen);
    ScrContext context;
    // A hidden button fills its box with this context's background and ignores the face that a
    // command might answer.
    context.setColor(5);
    paintNow(button, context);
    EXPECT_EQ(
        countColor(kTextButtonLeft, kTextButtonRight, kTextButtonTop, kTextButtonBottom, kColorSchemes[5].background),
        kArea);
    EXPECT_TRUE(textAsked().empty()) << "a hidden button asks nothing";
}

// The button writes its settings straight onto the caller's context. No saved state is left
// behind, and a caller that needs its old settings has to keep them itself.
TEST_F(DynamicTextButtonTest, TheTextStateStaysOnTheContext)
{
    DynamicTextButton* button = make(DynamicTextButton::kFilled);
    answer("Setup", kBlue, 4);
    ScrContext context;
    paintNow(button, context);
    EXPECT_EQ(context.getJustification(), 1);
    EXPECT_EQ(context.getFontSize(), 16);
    EXPECT_EQ(context.getColor(), 4);
    EXPECT_EQ(context.getSavedStateCount(), 0);
}

TEST_F(DynamicTextButtonTest, PressRunsTheCommandWithoutAPressedLook)
{
    DynamicTextButton* button = make(DynamicTextButton::kFramed);
    answer("Setup", kBlue, 0);
    fillScreen(kTextButtonScreen);
    paintNow(button);
    // Taken before the touch, to compare with the pressed and the released button.
    std::vector<uint16_t> before = box();
    touchAt(kTextButtonBox.getLeft() + 5, kTextButtonBox.getTop() + 5);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].name, "Test Press");
    EXPECT_EQ(calls()[0].id, 105);
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(takePaintEvents(), std::vector<std::string>{"Paint If Necessary"});
    EXPECT_EQ(box(), before) << "pressed looks the same";
    touchAt(kTextButtonBox.getLeft() + 5, kTextButtonBox.getTop() + 5, 1);
    takePaintEvents();
    EXPECT_EQ(box(), before);
}

TEST_F(DynamicTextButtonTest, ANotEnabledButtonKeepsItsColoursButTakesNoTouch)
{
    answer("Setup", kBlue, 5);
    DynamicTextButton* enabled = make(DynamicTextButton::kFilled);
    fillScreen(kTextButtonScreen);
    paintNow(enabled);
    std::vector<uint16_t> expected = box();
    // Both buttons use the same box, so the first leaves the window before the second is placed.
    mWindow->removeAllChildren();

    DisabledTextButton* disabled = place(new DisabledTextButton(kTextButtonBox, 105, "Test Press", "Choice Text",
                                                                DynamicTextButton::kFilled, 16, 1, 0x2222));
    disabled->disable();
    fillScreen(kTextButtonScreen);
    paintNow(disabled);
    EXPECT_EQ(box(), expected);
    // Asked directly, without the window in between, so the refusal comes from the button itself.
    EXPECT_FALSE(disabled->touchPress(ScrPoint(kTextButtonBox.getLeft(), kTextButtonBox.getTop()), 0));
    EXPECT_TRUE(calls().empty());
}

TEST_F(DynamicTextButtonTest, AnAnswerWithoutAllFourValuesIsLoggedAndDrawsNothing)
{
    DynamicTextButton* button = make(DynamicTextButton::kFilled);
    // Text and face are good; the count of 3 alone makes the answer incomplete.
    textAnswer() = TextAnswer{"Setup", kBlue, 0, 0, 0, 3};
    // The capture has to exist before the paint that logs.
    LogCapture log;
    fillScreen(kTextButtonScreen);
    paintNow(button);
    EXPECT_EQ(countColor(kTextButtonLeft, kTextButtonRight, kTextButtonTop, kTextButtonBottom, kTextButtonScreen),
              kArea);
    EXPECT_TRUE(log.contains("Choice Text")) << "the faulty command is named";
    EXPECT_FALSE(button->isDirty());
}

TEST_F(DynamicTextButtonTest, CopiesDrawAndActLikeTheOriginal)
{
    answer("Setup", kBlue, 5);
    DynamicTextButton* original = make(DynamicTextButton::kFilled);
    fillScreen(kTextButtonScreen);
    paintNow(original);
    std::vector<uint16_t> expected = box();

    // The copy gets its own place in the window, and the original stays there too.
    DynamicTextButton* copy = place(new DynamicTextButton(*original));
    EXPECT_EQ(copy->getTextCommand(), original->getTextCommand());
    EXPECT_EQ(copy->getTextStyle(), DynamicTextButton::kFilled);
    fillScreen(kTextButtonScreen);
    paintNow(copy);
    EXPECT_EQ(box(), expected);

    // Starts without a command, so all it draws later must have come over by the assignment.
    DynamicTextButton* assigned = place(new DynamicTextButton());
    EXPECT_EQ(assigned->getTextCommand().length(), 0u);
    *assigned = *original;
    *assigned = *assigned;
    // Also follows an assignment to itself, which must leave the command, the box and the style
    // intact.
    fillScreen(kTextButtonScreen);
    paintNow(assigned);
    EXPECT_EQ(box(), expected);
    // The point (0, 0) lies outside the box, whose left edge is 30, and is still taken: the button
    // does not check the place itself, so the caller must have picked the right control.
    EXPECT_TRUE(assigned->touchPress(ScrPoint(0, 0), 0));
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].id, 105);
}

}  // namespace
