/*
 * Draws one axis row of the position readout and handles its touches and keys. A touch goes to the
 * base window first; after that its x decides between switching the display mode and opening or
 * closing the preset entry. Paints with mode 1 are updates that draw the value against the text
 * recorded as shown, so whatever clears the value's field must also reset that record. While the
 * entry is open, keys go to its box, and enter or finish hands the value to coordinateSystem().
 * The rows share gDroPresetEntryOpen, through which an open entry in one blocks the mode switch in
 * the others.
 */
#include "screens/core/DroControl.h"
#include "screens/core/ScreenClients.h"

#include "devices/AxisMotion.h"
#include "devices/InputEvents.h"
#include "devices/Sound.h"
#include "geometry/core/ConstructionGeometry.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/Datum.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrBitmap.h"
#include "graphicsapi/core/TextLayout.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemConfig.h"
#include "posvec/PosVec.h"
#include "programs/core/ProgramStepSystemSettings.h"
#include "screens/core/BusNames.h"
#include "screens/core/MainState.h"
#include "services/CoordinateSystem.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/DesktopWindow.h"
#include "ui/EditBox.h"
#include "ui/PaintScheduler.h"

#include <algorithm>

// Indexed by axis, 0 to 3, and non-zero while that row's entry is open. A row reads all four
// before it switches the display mode.
uint8_t gDroPresetEntryOpen[4] = {0, 0, 0, 0};

namespace {

constexpr uint16_t kDroWhite = 0xFFFF;
constexpr uint16_t kSeparatorColor = 6342;
constexpr int32_t kValueSize = 50;
constexpr int32_t kOverflowSize = 48;
// Also the lower limit when paint looks for a size at which a long value fits.
constexpr int32_t kSkewMarkSize = 28;
constexpr int32_t kValueFont = 1;
constexpr int32_t kLetterFont = 0;
constexpr int32_t kSymbolFont = 2;
constexpr int32_t kLetterScheme = 8;
constexpr int32_t kQAxis = 3;
// The value's field: from the letter's place (the preset entry's left) to the zero button; the
// value stands right-aligned at kValueRight.
constexpr int32_t kFieldLeft = 65;
constexpr int32_t kFieldRightMargin = 66;
constexpr int32_t kValueRight = 462;
constexpr int32_t kOverflowLeft = 100;
// The field is 462 - 65 = 397 pixels wide, so ten characters fit with cells of up to 39 pixels:
// 390 fits, 400 does not.
constexpr int32_t kFieldChars = 10;
constexpr int32_t kZeroButtonWidth = 56;
constexpr int32_t kZeroButtonHeight = 49;

// The zero button's face: a light rounded key with a dark rim; its label is drawn over it.
ScrBitmap* zeroButtonFace()
{
    static uint16_t pixels[kZeroButtonWidth * kZeroButtonHeight];
    static ScrBitmap face;
    // The face is built on the first call. Its pixel pointer doubles as the mark that it is ready
    // and is therefore set last; the static storage lets the buttons keep the pointer.
    if (face.pixels == nullptr) {
        constexpr uint16_t kKey = 0xF81F;
        for (int32_t y = 0; y < kZeroButtonHeight; ++y) {
            for (int32_t x = 0; x < kZeroButtonWidth; ++x) {
                // dx and dy tell how far a pixel lies within the six-pixel band along an edge, 0
                // further in. Pixel (0,0) gives 36 + 36 = 72, above 36, and takes the key colour,
                // which rounds the corner. Along a straight side x = 0 and x = 1 give 36 and 25, a
                // rim two pixels wide, while x = 2 gives 16 and is filled light.
                const int32_t dx = x < 6 ? 6 - x : (x > kZeroButtonWidth - 7 ? x - (kZeroButtonWidth - 7) : 0);
                const int32_t dy = y < 6 ? 6 - y : (y > kZeroButtonHeight - 7 ? y - (kZeroButtonHeight - 7) : 0);
                const int32_t d2 = dx * dx + dy * dy;
                uint16_t color = 0xE71C;
                if (d2 > 36)
                    color = kKey;
                else if (d2 > 20 || x == 0 || y == 0 || x == kZeroButtonWidth - 1 || y == kZeroButtonHeight - 1)
                    color = 0x4208;
                pixels[y * kZeroButtonWidth + x] = color;
            }
        }
        face.width = kZeroButtonWidth;
        face.height = kZeroButtonHeight;
        face.keyColor = kKey;
        face.pixels = pixels;
    }
    return &face;
}

int32_t displayMode() { return gDisplaySettings.isValid() ? gDisplaySettings->getDisplayMode() : 0; }

// The position the DRO shows: the data output's (the serial module's), else the part position.
void droPosition(double& x, double& y, double& z)
{
    if (outputClient().displayedPosition(x, y, z))
        return;
    PosVec part;
    gCoordinateConverter.getPartPosition(part);
    x = part.x();
    y = part.y();
    z = part.z();
}

// Stands in for the text shown before when nothing on the screen may be reused. Its character does
// not occur among the readout's digits, sign and punctuation, so a number does not match it at any
// place.
String resetText() { return String("))))))))))"); }

}  // namespace

// An axis outside 0 to 3 becomes 0, so mAxis can index the four-entry tables without a further
// check.
DroControl::DroControl(const ScrRect& rect, int16_t id, int32_t axis, bool separator)
    : Window(rect, id), mAxis(axis < 0 || axis > kQAxis ? 0 : axis), mSeparator(separator), mResetText(resetText())
{
    mShownText = mResetText;
    const int32_t top = rect.getTop();
    // The entry box is not added as a child; this class paints it, passes it keys and hides it.
    // Its rectangle starts at the row's own top and is painted with the offset paint receives,
    // whereas the zero button is placed relative to the row and needs the row's corner added.
    auto* box = new EditBox(ScrRect(85, top, 85 + 394, top + 74), 0,
                            mAxis == kQAxis ? EditBox::kSignedAngle : EditBox::kLength, 10, false, false, kValueSize,
                            DeviceContext::kRight, kValueFont, 0, nullptr, nullptr, false, false, nullptr, nullptr);
    mPresetBox = box;
    box->setHidden(true);
    box->setFocus(false);
    gDroPresetEntryOpen[mAxis] = 0;

    const int32_t left = getMaxX() - 65;
    auto* zero = new TextButtonIcon(ScrRect(left, 13, left + kZeroButtonWidth - 1, 13 + kZeroButtonHeight - 1),
                                    static_cast<int16_t>(mAxis), cmd::kZeroAxis.text, zeroButtonFace(), "zero",
                                    DeviceContext::kCentre, 12, 0, kDroWhite, nullptr, false, false, 0, nullptr,
                                    nullptr, false, false);
    zero->setLabelOverPicture(true);
    mZeroButton = zero;
    addChild(mZeroButton);
    // The same rule that paint applies later: no zero button in display mode 1.
    if (displayMode() == 1)
        mZeroButton->setHidden(true);
}

DroControl::~DroControl()
{
    // The flag outlives the control; left at 1 it would keep the other rows from switching the
    // display mode.
    if (mPresetOpen)
        gDroPresetEntryOpen[mAxis] = 0;
}

// Returns the font together with the letter, because "t" and "p" are drawn in the symbol font.
// Mode 1 on axis 1 gives "t" and kSymbolFont; a mode outside 0 to 2 uses the letters of mode 0.
int32_t DroControl::getAxisLabel(String& out) const
{
    static const char* const kLetters[3][4] = {{"X", "Y", "Z", "Q"}, {"R", "t", "Z", "Q"}, {"R", "p", "t", "Q"}};
    int32_t mode = displayMode();
    if (mode < 0 || mode > 2)
        mode = 0;
    out = String(kLetters[mode][mAxis]);
    return out == String("t") || out == String("p") ? kSymbolFont : kLetterFont;
}

void DroControl::formatValue(String& out) const
{
    if (!gDisplaySettings.isValid()) {
        out = mResetText;
        return;
    }
    const DisplaySettings& display = *gDisplaySettings;
    // The angle comes from the datum and is formatted the same way in each display mode, so it is
    // settled before the mode is looked at.
    if (mAxis == kQAxis) {
        out = display.formatAngleSigned(gDatum.isValid() ? gDatum->getQ() : 0.0);
        return;
    }
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    droPosition(x, y, z);
    switch (display.getDisplayMode()) {
    case 0:
        out = display.formatLinear(mAxis == 0 ? x : (mAxis == 1 ? y : z));
        break;
    case 1:
        if (mAxis == 2) {
            out = display.formatLinear(z);
        } else {
            // The rows for axis 0 and axis 1 each convert the whole point and show their half of
            // it: for x = 3 and y = 4, axis 0 shows the radius 5 and axis 1 the angle.
            double radius = 0.0;
            double angle = 0.0;
            cartesianToPolar(x, y, radius, angle);
            out = mAxis == 0 ? display.formatLinear(radius) : display.formatAngle(angle);
        }
        break;
    default:
        out = mResetText;
        break;
    }
}

// Takes the widest of the readout's characters, so that one fixed cell holds each of them and
// digits keep their places as the value changes. The fallback is returned when nothing has a
// width. The context is left at the measured size, which the caller has to set back.
int32_t DroControl::measureCell(DeviceContext& context, int32_t size, int32_t fallback)
{
    static const char kReadoutChars[] = "-0123456789.,";
    context.setFontSize(size);
    int32_t widest = 0;
    for (const char* c = kReadoutChars; *c != '\0'; ++c) {
        TextExtent extent;
        char one[2] = {*c, '\0'};
        getTextExtent(context, String(one), extent);
        widest = std::max(widest, extent.width);
    }
    return widest > 0 ? widest : fallback;
}

DroControl::ValueForm DroControl::valueForm(DeviceContext& context, const String& text) const
{
    if (text == currentText("Overflow"))
        return ValueForm::kOverflow;
    // The ink from the first character that is not a blank, cell by cell as drawTextUpdate lays it.
    int32_t width = 0;
    bool ink = false;
    context.setFontSize(kValueSize);
    for (uint32_t i = 0; i < text.length(); ++i) {
        const uint32_t c = text[i];
        ink = ink || c != ' ';
        if (!ink)
            continue;
        // Punctuation takes its own width and one pixel more, other characters a whole cell.
        // Blanks count as well once the ink has begun.
        if (isReadoutPunctuation(c)) {
            TextExtent extent;
            const char one[2] = {static_cast<char>(c), '\0'};
            getTextExtent(context, String(one), extent);
            width += extent.width + 1;
        } else {
            width += mCellWidth;
        }
    }
    // With cells of 40 pixels and a point 11 wide, nine digits and the point come to 360 + 12 =
    // 372 and stay kFull; ten digits come to 412, more than 397, and give kFitted.
    return width > kValueRight - kFieldLeft ? ValueForm::kFitted : ValueForm::kFull;
}

// Decides on the value and the letter only; paint treats the separator and the zero button apart
// from it.
bool DroControl::isRowShown() const
{
    if (mAxis == 2)
        return gSystemConfig.isZAxisEnabled();
    if (mAxis == kQAxis)
        return gSystemConfig.isQAxisEnabled();
    return true;
}

void DroControl::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    // A measurement closes the entry without applying what was typed. This has to come before the
    // test below, which depends on mPresetOpen.
    if (gMeasuring && mPresetOpen)
        closePresetEntry();
    if (isHidden()) {
        Control::setDirty(false);
        return;
    }
    const bool update = mode == 1;
    // An update with the entry open skips the row, so that live values are not drawn over the box.
    if (!(mPresetOpen && update)) {
        context.pushState();
        const int32_t left = mRect.getLeft() + x;
        const int32_t right = mRect.getRight() + x;
        const int32_t top = mRect.getTop() + y;
        const int32_t bottom = mRect.getBottom() + y;

        const bool flagged = isAxisErrorFlagged(mAxis);
        const bool wasFlagged = mAxisErrorShown;
        // Sound and fill belong to the change of the flag, not to each paint while it lasts. The
        // fill wipes the value, so the shown text and form are reset with it.
        if (flagged && !mAxisErrorShown) {
            playSound(3);
            mAxisErrorShown = true;
            mShownText = mResetText;
            mShownForm = ValueForm::kNone;
            fillRect(context, left, right, top, bottom, kDroWhite);
        } else if (!flagged && mAxisErrorShown) {
            mAxisErrorShown = false;
            mShownText = mResetText;
            mShownForm = ValueForm::kNone;
            fillRect(context, left, right, top, bottom, kDroWhite);
        }
        if (!update)
            mShownText = mResetText;

        context.setColor(0);
        context.setFontSize(kValueSize);
        context.setFont(kValueFont);
        // Measuring needs a device context with the value font set, so it waits for the first
        // paint and is done once.
        if (!mExtentMeasured) {
            mCellWidth = measureCell(context, kValueSize, mCellWidth);
            // The size at which a field's worth of characters fits beside the letter.
            mFitSize = kValueSize;
            mFitCell = mCellWidth;
            // Goes down two sizes at a time until ten cells fit or the limit is reached. If sizes
            // 50, 48, 46 and 44 had cells of 44, 42, 40 and 38 pixels, the totals 440, 420 and 400
            // would be too wide, and 380 would stop the search at 44.
            while (mFitSize > kSkewMarkSize && mFitCell * kFieldChars > kValueRight - kFieldLeft) {
                mFitSize -= 2;
                mFitCell = measureCell(context, mFitSize, mFitCell);
            }
            // The search left the context at the last size it tried.
            context.setFontSize(kValueSize);
            mExtentMeasured = true;
        }

        const int32_t displayModeNow = displayMode();
        // An update may build on the screen only if display mode and entry state are those of the
        // last paint. Otherwise old letters or the closed entry's box may still stand there, and
        // the row is cleared first.
        const bool partial = update && displayModeNow == mLastDisplayMode && mPresetOpen == mPresetOpenAtLastPaint;
        if (!partial) {
            mLastDisplayMode = displayModeNow;
            fillRect(context, left, right, top, bottom, kDroWhite);
            mShownForm = ValueForm::kNone;
        }

        if (isRowShown()) {
            if (!mPresetOpen) {
                String text;
                if (mAxisErrorShown)
                    text = String("----------");
                else
                    formatValue(text);
                context.setFont(kValueFont);
                context.setColor(0);
                context.setJustification(DeviceContext::kRight);
                const ValueForm form = valueForm(context, text);
                // A value drawn in another form than the one shown leaves nothing of the old one.
                if (form != mShownForm) {
                    if (mShownForm != ValueForm::kNone)
                        fillRect(context, left + kFieldLeft, right - kFieldRightMargin, top, bottom, kDroWhite);
                    mShownText = mResetText;
                    mShownForm = form;
                }
                // The word is not laid out in cells, so it is drawn whole each time. mShownText
                // keeps the reset text, and a number that follows is drawn in full.
                if (form == ValueForm::kOverflow) {
                    context.setJustification(DeviceContext::kLeft);
                    context.setFontSize(kOverflowSize);
                    int32_t textX = left + kOverflowLeft;
                    int32_t textY = top + 60;
                    drawString(context, text, textX, textY);
                } else {
                    const bool fitted = form == ValueForm::kFitted;
                    context.setFontSize(fitted ? mFitSize : kValueSize);
                    // The cell width must go with the font size set above, or the characters would
                    // not sit in their cells.
                    drawTextUpdate(context, text, partial ? mShownText : mResetText, left + kValueRight, top + 60,
                                   fitted ? mFitCell : mCellWidth);
                    mShownText = text;
                }
                context.setFontSize(kValueSize);
            }
            // After the value: a value drawn over the reset text clears the letter's place.
            String letter;
            context.setFont(getAxisLabel(letter));
            context.setColor(kLetterScheme);
            context.setJustification(DeviceContext::kLeft);
            int32_t penX = left;
            int32_t penY = top + 60;
            drawString(context, letter, penX, penY);
            // The mark is placed from the pen position left after the letter, 3 pixels to the
            // right and 10 up, and is drawn on updates only. The Q row has none.
            if (update && mAxis < kQAxis && gDatum.isValid() && gDatum->isAxisSkewed(mAxis)) {
                context.setFont(kSymbolFont);
                context.setFontSize(kSkewMarkSize);
                penX += 3;
                penY -= 10;
                drawString(context, String("S"), penX, penY);
                context.setFontSize(kValueSize);
            }
        }

        if (mSeparator) {
            const int32_t line = bottom + 2;
            drawLine(context, left, line, left + 53, line, kSeparatorColor);
            drawLine(context, left + 53, line, left + 59, bottom + 8, kSeparatorColor);
            drawLine(context, left + 59, bottom + 8, left + 65, line, kSeparatorColor);
            // The line drawing leaves out an end point; the V reaches its tip.
            setPixel(context, left + 59, bottom + 8, kSeparatorColor);
            drawLine(context, left + 65, line, right, line, kSeparatorColor);
        }

        const bool zeroHidden = displayModeNow == 1;
        // The error's fill of the row takes the button with it.
        if (!partial || flagged != wasFlagged || mZeroButton->isHidden() != zeroHidden) {
            mZeroButton->setHidden(zeroHidden);
            context.setColor(0);
            const int16_t cx = static_cast<int16_t>(x + mRect.getLeft());
            const int16_t cy = static_cast<int16_t>(y + mRect.getTop());
            mZeroButton->paint(context, cx, cy, 0);
        }
        context.popState();
    }
    // The box is painted when it has just opened or when the whole row was painted; on later
    // updates it is left as it stands.
    if (mPresetOpen && !(mPresetOpenAtLastPaint && update))
        mPresetBox->paint(context, x, y, 0);
    // Recorded last, because the tests above compare with the state of the paint before.
    mPresetOpenAtLastPaint = mPresetOpen;
    Control::setDirty(false);
}

void DroControl::paintLiveBehind(DeviceContext& context, int16_t x, int16_t y)
{
    paintIfNecessary(context, x, y, kLivePaintMode);
}

void DroControl::openPresetEntry()
{
    mPresetOpen = true;
    gDroPresetEntryOpen[mAxis] = 1;
    double value = 0.0;
    if (mAxis == kQAxis) {
        value = gDatum.isValid() ? gDatum->getQ() : 0.0;
    } else {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        droPosition(x, y, z);
        // The entry starts from the Cartesian coordinate even though a row can also show a radius
        // or an angle; touchPress opens it for these axes only in display mode 0.
        value = mAxis == 0 ? x : (mAxis == 1 ? y : z);
    }
    mPresetBox->setValueText(QuickString(value));
    mPresetBox->setHidden(false);
    mPresetBox->setFocus(true);
}

void DroControl::closePresetEntry()
{
    mPresetOpen = false;
    gDroPresetEntryOpen[mAxis] = 0;
    mPresetBox->setHidden(true);
    mPresetBox->setFocus(false);
}

void DroControl::cancelPresetEntry()
{
    closePresetEntry();
    setDirty(true);
    gPaintScheduler.requestPaintIfNecessary();
}

bool DroControl::touchPress(const ScrPoint& point, int32_t touchFlag)
{
    if (isHidden())
        return false;
    // The zero button, as a child, gets its chance before the row reads the touch by position.
    if (Window::touchPress(point, touchFlag))
        return true;
    const int32_t x = point.getX();
    // Below 80 the touch switches the mode, from 80 to 449 it concerns the entry, and from 450 on
    // it does neither but still counts as taken.
    if (x < 80) {
        bool anyOpen = false;
        for (uint8_t open : gDroPresetEntryOpen)
            anyOpen = anyOpen || open != 0;
        if (!anyOpen && gDisplaySettings.isValid()) {
            playSound(1);
            // Mode 0 goes to 1, and each other mode goes back to 0.
            const int32_t newMode = gDisplaySettings->getDisplayMode() == 0 ? 1 : 0;
            // The box follows what the row will show: in mode 1 an unsigned radius on axis 0 and
            // an unsigned angle on axis 1, otherwise a signed length. The Q row keeps its signed
            // angle.
            int32_t editType = EditBox::kLength;
            if (newMode == 1 && mAxis == 0)
                editType = EditBox::kUnsignedLength;
            else if (newMode == 1 && mAxis == 1)
                editType = EditBox::kUnsignedAngle;
            if (mAxis != kQAxis)
                mPresetBox->setMode(editType);
            gDisplaySettings->setDisplayMode(newMode);
            recordDisplaySettings();
            if (newMode != 0)
                closePresetEntry();
            setDirty(true);
        }
    } else if (x < 450) {
        // X, Y and Z can be preset only while Cartesian values are shown; the Q row does not
        // depend on the mode. A second touch closes the entry and applies nothing.
        if (displayMode() == 0 || mAxis == kQAxis) {
            playSound(1);
            if (mPresetOpen)
                closePresetEntry();
            else
                openPresetEntry();
            setDirty(true);
        }
    }
    mZeroButton->setDirty(true);
    gPaintScheduler.requestPaintIfNecessary();
    return true;
}

bool DroControl::keyPress(int32_t key)
{
    if (!mPresetOpen)
        return false;
    // The box sees the key first, even a closing one, so it has handled the key before its value
    // is read.
    const bool taken = mPresetBox->keyPress(key);
    if (key == kKeyEnter || key == kKeyFinish) {
        // Closing comes first so that the entry also goes away without a datum, in which case the
        // typed value is dropped. It only hides the box and takes its focus.
        closePresetEntry();
        double value = mPresetBox->getValue();
        if (!gDatum.isValid())
            return true;
        if (mAxis == kQAxis) {
            coordinateSystem().presetQ(8, &value);
        } else {
            // The call takes three values and the axis they are meant for, and the other two stay
            // 0: 12.5 typed in the Y row gives axis 1 with 0, 12.5, 0.
            double values[3] = {0.0, 0.0, 0.0};
            values[mAxis] = value;
            coordinateSystem().preset(mAxis, values);
        }
        return true;
    }
    if (key == kKeyQuit) {
        cancelPresetEntry();
        return true;
    }
    return taken;
}
