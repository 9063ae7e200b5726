/*
 * Paints a button whose text and colours come from a command run at each paint. The paint deals
 * with a hidden button and a missing command first, then runs the command, reads its whole answer
 * and only then draws in one of three styles. Each way out clears the dirty flag, so a failed
 * answer is not asked for again until something marks the button dirty.
 */
#include "ui/DynamicTextButton.h"

#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "module/CommandBus.h"
#include "ui/UiLinks.h"

namespace {

constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kBlack = 0x0000;
// A gradient button's text uses this size in place of the font size given to the constructor.
constexpr int32_t kGradientFontSize = 12;
constexpr int32_t kGradientRadius = 8;
constexpr int32_t kGradientDisabledScheme = 10;
constexpr int32_t kGradientScheme = 11;
constexpr int32_t kGradientTextScheme = 25;

}  // namespace

DynamicTextButton::DynamicTextButton() = default;

DynamicTextButton::DynamicTextButton(const ScrRect& rect, int16_t id, const char* pressCommand, const char* textCommand,
                                     int32_t style, int32_t fontSize, int32_t justification, uint16_t faceColor)
    : ButtonControl(rect, id, pressCommand, faceColor, 0, 0, false, nullptr, 0, nullptr, nullptr, false, nullptr, true),
      mTextJustification(justification), mTextFontSize(fontSize), mTextStyle(style), mTextCommand(textCommand)
{}

// The base starts out empty and copyFrom then fills both the base part and the text fields.
DynamicTextButton::DynamicTextButton(const DynamicTextButton& other) : ButtonControl() { copyFrom(other); }

DynamicTextButton& DynamicTextButton::operator=(const DynamicTextButton& other)
{
    if (&other != this)
        copyFrom(other);
    return *this;
}

DynamicTextButton::~DynamicTextButton() = default;

// Copy constructor and assignment both rely on this, so a new field must be added here or copies
// lose it.
void DynamicTextButton::copyFrom(const DynamicTextButton& other)
{
    ButtonControl::copyFrom(other);
    mTextJustification = other.mTextJustification;
    mTextFontSize = other.mTextFontSize;
    mTextStyle = other.mTextStyle;
    mTextCommand = other.mTextCommand;
}

void DynamicTextButton::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    ScrRect r(*getRect());
    r.offset(x, y);
    const int32_t left = r.getLeft();
    const int32_t right = r.getRight();
    const int32_t top = r.getTop();
    const int32_t bottom = r.getBottom();
    // Tested before the command is run, so a hidden button does not run it.
    if (isHidden()) {
        context.fillRect(left, right, top, bottom, context.getBackgroundColor());
        Control::setDirty(false);
        return;
    }
    if (mTextCommand.length() == 0) {
        Control::setDirty(false);
        return;
    }
    context.setJustification(mTextJustification);
    context.setFontSize(mTextFontSize);

    // The command writes the text straight into this string through the pointer in cell 1, while
    // the four numbers come back in output. The string must therefore outlive the call.
    String text;
    ParamList input;
    input.setShort(0, static_cast<uint16_t>(getId()));
    input.setPointer(1, &text);
    ParamList output;
    CMD_Execute(mTextCommand.c_str(), input, output);
    int32_t face = 0;
    int32_t scheme = 0;
    int32_t roundLeft = 0;
    int32_t roundRight = 0;
    // All four cells are read before the first drawing call, so a failure on the last one still
    // leaves the old picture whole.
    try {
        output.getLong(0, face);
        output.getLong(1, scheme);
        output.getLong(2, roundLeft);
        output.getLong(3, roundRight);
    } catch (const ParamError&) {
        // A half answer would paint a face of made-up colours; the old picture stays instead.
        logBadAnswer(mTextCommand.c_str(), "text and colours");
        Control::setDirty(false);
        return;
    }
    const uint16_t faceColor = static_cast<uint16_t>(face & 0xFFFF);
    const bool hasText = text.length() > 0;

    if (mTextStyle == kGradient) {
        if (hasText) {
            context.setColor(scheme);
            context.setFontSize(kGradientFontSize);
        }
        // The command shows a button as disabled by answering kDisabledBorder as the face colour.
        // Any other face colour makes no difference in this style.
        int32_t shading = faceColor == kDisabledBorder ? kGradientDisabledScheme : kGradientScheme;
        // Any round flag but zero counts as yes. The right flag is passed before the left one, the
        // reverse of their order in the answer.
        drawGradientButton(context, text, left, right, top, bottom, shading, roundRight != 0, roundLeft != 0,
                           kGradientTextScheme, kGradientRadius);
    } else {
        if (mTextStyle == kFramed) {
            // The framed style ignores the answered face colour.
            context.fillRect(left, right, top, bottom, kWhite);
            drawFrame(context, left, right, top, bottom, kBlack, false, 0, 0, 1, 0);
        } else {
            context.fillRect(left, right, top, bottom, faceColor);
        }
        if (hasText) {
            context.setColor(scheme);
            drawText(context, text, left, right, top, bottom, true, false, 0);
        }
    }
    Control::setDirty(false);
}
