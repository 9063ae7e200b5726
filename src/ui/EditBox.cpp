/*
 * Lets the operator type and edit one entry, as a number, angle, length or text. While mEditing is
 * set, mText holds what is being typed; otherwise a value type is shown from mValue. Keys go
 * through appendText, and ENTER, FINISH or acceptInput turn the text into a value with convertText
 * and end the editing, while QUIT puts back the saved text. The table of edit types steers which
 * keys are allowed and how a value is formatted, and painting chooses its text by the same editing
 * state.
 */
#include "ui/EditBox.h"

#include "devices/InputEvents.h"
#include "devices/Sound.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/FontManager.h"
#include "graphicsapi/core/TextPlaces.h"
#include "misc/DisplaySettings.h"
#include "module/CommandBus.h"
#include "string/NumberText.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/UiLinks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A bit within update's change mask, so it is tested with & and not with ==.
constexpr int32_t kUnitChanged = 2;
constexpr uint16_t kFocusFill = 0x5995;
constexpr uint16_t kPlainFill = 0xFFFF;
constexpr uint16_t kFrameColor = 0x0000;
constexpr int32_t kTabDepth = 5;
constexpr int32_t kFocusScheme = 5;
constexpr int32_t kPlainScheme = 0;
constexpr int32_t kTextInset = 3;

// What each edit type is. A type with a display format keeps its value (its magnitude where
// unsigned) and shows it in that format; the others show their text.
using ValueFormat = String (DisplaySettings::*)(double) const;
// The type's number is the index of its row, so the rows must keep the order of the enum.
// convertText has a switch of its own: a new type that holds a value needs a case there as well as
// a row here.
struct EditTypeRow {
    ValueFormat format;
    bool unsignedValue;
    bool value;        // reports mValue, not its text
    bool angle;        // typed in degrees (or degrees, minutes and seconds)
    bool plainNumber;  // typed as a plain decimal number
    bool sign;         // the sign key toggles a minus
};

// In the order of EditBox::EditType.
constexpr EditTypeRow kEditTypes[] = {
    {nullptr, false, false, false, false, false},                            // kWholeNumber
    {nullptr, false, false, false, true, false},                             // kDecimalText
    {&DisplaySettings::formatNumber, false, true, false, true, false},       // kPlainDecimal
    {&DisplaySettings::formatAngle, false, true, true, false, true},         // kAngle
    {&DisplaySettings::formatAngle, true, true, true, false, false},         // kUnsignedAngle
    {&DisplaySettings::formatDms, true, true, true, false, false},           // kDmsAngle
    {&DisplaySettings::formatHalfAngle, false, true, true, false, true},     // kHalfAngle
    {nullptr, false, true, false, true, true},                               // kSignedDecimal
    {nullptr, false, false, false, true, true},                              // kSignedDecimalText
    {nullptr, false, false, false, false, true},                             // kSignedWholeText
    {&DisplaySettings::formatLinear, false, true, false, true, true},        // kLength
    {&DisplaySettings::formatLinear, true, true, false, true, false},        // kUnsignedLength
    {nullptr, false, true, false, true, true},                               // kFullLength
    {nullptr, false, false, false, false, false},                            // kDigitGroups
    {nullptr, false, false, false, false, false},                            // kDigits
    {&DisplaySettings::formatAnglePrecise, false, true, true, false, true},  // kFineAngle
    {&DisplaySettings::formatLineAngle, false, true, true, false, true},     // kLineAngle
    {&DisplaySettings::formatAngleSigned, false, true, true, false, true},   // kSignedAngle
};
// A type set from outside the table: a value shown as typed.
constexpr EditTypeRow kOtherEditType = {nullptr, false, true, false, false, false};

// A number outside the table, such as -1, gets the fallback row instead of reading past the array.
const EditTypeRow& editTypeRow(int32_t type)
{
    constexpr int32_t kRows = int32_t(sizeof kEditTypes / sizeof kEditTypes[0]);
    return type >= 0 && type < kRows ? kEditTypes[type] : kOtherEditType;
}

// Turns a null c_str into an empty string, so the C string functions can be used on the result
// without a test.
const char* textOf(const QuickString& text) { return text.c_str() != nullptr ? text.c_str() : ""; }

bool hasChar(const char* text, char c) { return std::strchr(text, static_cast<unsigned char>(c)) != nullptr; }

// Either sign counts whatever the radix setting is, so a text with a point does not get a comma as
// well.
bool hasSeparator(const QuickString& text) { return hasChar(textOf(text), '.') || hasChar(textOf(text), ','); }

// An empty text counts as blank too.
bool blanksOnly(const QuickString& text)
{
    for (const char* p = textOf(text); *p != '\0'; ++p)
        if (*p != ' ')
            return false;
    return true;
}

// Changes only the last comma: "12,5" becomes "12.5" and "1,234,5" becomes "1,234.5".
void lastCommaToPoint(QuickString& text)
{
    const char* chars = text.c_str();
    if (chars == nullptr)
        return;
    if (const char* comma = std::strrchr(chars, ',')) {
        // The position is worked out before the text is edited, as the edit may move the
        // characters that the pointers refer to.
        const uint32_t at = uint32_t(comma - chars);
        text.strDelete(at, 1);
        text.strInsert(at, ".");
    }
}

String tidied(const String& text)
{
    String out(text);
    trimNumber(out, -1);
    return out;
}

String tidied(double value) { return tidied(String(value)); }

}  // namespace

// Gives callers a usable object even before the settings exist. Ask again at each use: a kept
// reference to the defaults would miss the settings made later.
const DisplaySettings& editDisplaySettings()
{
    if (gDisplaySettings.isValid())
        return *gDisplaySettings;
    static DisplaySettings defaults;
    return defaults;
}

// Writes to out only when it answers true. The digit is reckoned from kKeyDigit0, so kKeyDigit0 +
// 7 gives "7". The point key gives a point here even with a comma radix; decimalKey chooses the
// sign that is really typed.
bool keyCodeToText(int32_t key, QuickString& out)
{
    if (key >= kKeyDigit0 && key <= kKeyDigit0 + 9) {
        const char digit[2] = {char('0' + (key - kKeyDigit0)), '\0'};
        out = digit;
        return true;
    }
    if (key == kKeyDecimalPoint) {
        out = ".";
        return true;
    }
    if (key == kKeySign) {
        out = "-";
        return true;
    }
    return false;
}

EditBox::EditBox(const ScrRect& rect, int16_t id, int32_t editType, int32_t maxLength, bool masked, bool tabFrame,
                 int32_t fontSize, int32_t justification, int32_t font, int32_t requiredLevel,
                 const char* altEnabledCommand, const char* enabledCommand, bool disabled, bool allowBlank,
                 const char* minimumText, const char* maximumText)
    : Control(rect, id), mEditType(editType), mAltEnabledCommand(altEnabledCommand), mEnabledCommand(enabledCommand),
      mMaxLength(maxLength), mMasked(masked), mTabFrame(tabFrame), mDisabled(disabled), mAllowBlank(allowBlank),
      mFontSize(fontSize), mJustification(justification), mFont(font), mRequiredLevel(requiredLevel)
{
    // A null text means no limit. The flag is kept apart from the number because 0 is a valid
    // limit.
    if (minimumText != nullptr) {
        mHasMinimum = true;
        mMinimum = NumberText::parseDouble(minimumText);
    }
    if (maximumText != nullptr) {
        mHasMaximum = true;
        mMaximum = NumberText::parseDouble(maximumText);
    }
}

EditBox::~EditBox() = default;

bool EditBox::isValueType() const { return editTypeRow(mEditType).value; }

bool EditBox::isAngleType() const { return editTypeRow(mEditType).angle; }

bool EditBox::isPlainNumberType() const { return editTypeRow(mEditType).plainNumber; }

bool EditBox::togglesSign() const { return editTypeRow(mEditType).sign; }

// Degrees, minutes and seconds are typed either because the type demands it or because the display
// is set to them.
bool EditBox::isDmsEntry() const { return mEditType == kDmsAngle || editDisplaySettings().isDms(); }

void EditBox::markChanged()
{
    setDirty(true);
    gPaintScheduler.requestPaintIfNecessary();
}

// True means the box took the key. False leaves it to the caller, which is also the answer without
// focus or when disabled.
bool EditBox::keyPress(int32_t key)
{
    if (!hasFocus() || !isEnabled())
        return false;
    QuickString typed;
    if (keyCodeToText(key, typed)) {
        if (key == kKeySign) {
            if (togglesSign())
                appendText("-");
        } else if (key == kKeyDecimalPoint) {
            decimalKey();
        } else {
            appendText(typed);
        }
        // Entry keys count as taken even when they changed nothing, such as the sign key in a type
        // without a sign. Left untaken, that key could reach the desktop's table and step the
        // backlight.
        return true;
    }
    switch (key) {
    case kKeyEnter:
        if (mEditing) {
            // Must come before mEditing is cleared: the blank test in convertText looks at the
            // text while editing and at the old mValue otherwise, and completeAngle would start a
            // new entry.
            convertText();
            mEditing = false;
            setDirty(true);
        }
        if (acceptInput()) {
            if (gDesktop.isValid())
                gDesktop->focusNext();
            gPaintScheduler.requestPaintIfNecessary();
        }
        return true;
    case kKeyFinish:
        if (mEditing) {
            convertText();
            mEditing = false;
            if (acceptInput())
                markChanged();
        }
        // Answers false even after converting the entry, so that the window can act on FINISH with
        // the value already in place.
        return false;
    case kKeyCancel:
        // Deletes the last character. On an idle box this opens the existing text for editing,
        // where a typed digit would replace it: "125" becomes "12".
        if (mText.length() > 0) {
            mEditing = true;
            mText.strDelete(mText.length() - 1, 1);
            markChanged();
        }
        return true;
    case kKeyQuit:
        // An idle box leaves QUIT to its window, so the first QUIT drops the entry and the next
        // one can close the window.
        if (!mEditing)
            return false;
        // Typing does not touch mValue, so the text is all there is to put back.
        mText = mSavedText;
        mEditing = false;
        markChanged();
        return true;
    default:
        return false;
    }
}

void EditBox::decimalKey()
{
    const char* radix = editDisplaySettings().isEuroRadix() ? "," : ".";
    if (isPlainNumberType()) {
        // On an idle box the separator in the old text does not matter, since appendText throws
        // that text away first.
        if (!mEditing || !hasSeparator(mText))
            appendText(radix);
    } else if (isAngleType()) {
        if (isDmsEntry())
            cycleDmsMarks();
        else if (!hasSeparator(mText))
            appendText(radix);
    } else if (mEditType == kDigitGroups) {
        // For digit groups the point key types the blank between two groups.
        appendText(" ");
    }
}

// Typing 12, point, 30, point, 15, point gives 12, the degree mark, 30, the minutes mark, 15 and
// the seconds mark. After the seconds mark the key does nothing more.
void EditBox::cycleDmsMarks()
{
    // Each mark needs something typed after the previous one.
    const char* text = textOf(mText);
    const char* degree = std::strchr(text, static_cast<unsigned char>(kDegreeMark));
    if (degree != nullptr) {
        const char* minutes = std::strchr(degree, kMinutesMark);
        if (minutes != nullptr) {
            // The string starts at the minutes mark itself, so a length of 1 means that nothing
            // follows it yet.
            if (!hasChar(minutes, kSecondsMark) && std::strlen(minutes) > 1)
                appendText("\"");
        } else if (std::strlen(degree) > 1) {
            appendText("'");
        }
    } else if (*text != '\0') {
        const char mark[2] = {kDegreeMark, '\0'};
        appendText(mark);
    }
}

// Adds typed text or toggles the minus. The first key on an idle box starts from an empty text, so
// it replaces the old entry instead of extending it.
void EditBox::appendText(const QuickString& text)
{
    const QuickString before(mText);
    bool started = false;
    if (!mEditing) {
        mText = "";
        mEditing = true;
        started = true;
    }
    // Blanks alone are dropped, so an entry does not begin with them.
    if (blanksOnly(mText))
        mText = "";
    const char* add = textOf(text);
    const int32_t length = static_cast<int32_t>(mText.length());
    // A minus works on the front of the text wherever typing stands: "12" becomes "-12" and then
    // "12" again. Taking it away works at full length, while putting it in needs room for one more
    // character.
    if (add[0] == '-') {
        if (length > 0 && textOf(mText)[0] == '-')
            mText.strDelete(0, 1);
        else if (length < mMaxLength)
            mText.strInsert(0, "-");
    } else if (length < mMaxLength) {
        // The test is made before adding, and callers pass one character at a time, so the text
        // does not grow past mMaxLength.
        mText += add;
    }
    // Starting an entry repaints even when the text ends up the same, because the box now shows
    // mText itself and the look of an idle value may differ.
    if (started || !(mText == before))
        markChanged();
}

// Adds the closing mark the operator left out: "45" gets a degree mark, and an entry with figures
// after the minutes mark gets the seconds mark. It works through appendText, so mEditing must
// still be set or the text would be wiped first, and a text already at mMaxLength stays without
// the mark.
void EditBox::completeAngle()
{
    const char* text = textOf(mText);
    if (mEditType == kDmsAngle || editDisplaySettings().isDms()) {
        const char* minutes = std::strchr(text, kMinutesMark);
        if (minutes != nullptr && std::strlen(minutes) > 1 && !hasChar(minutes, kSecondsMark))
            appendText("\"");
    } else if (*text != '\0' && !hasChar(text, kDegreeMark)) {
        const char mark[2] = {kDegreeMark, '\0'};
        appendText(mark);
    }
}

// Tells the operator about a value outside the limits but leaves it in place. The limits
// themselves are allowed: with 1 and 10, the values 1 and 10 pass, while 0 and 11 bring up the
// message.
void EditBox::testLimits()
{
    const bool tooLow = mHasMinimum && mMinimum > mValue;
    const bool tooHigh = mHasMaximum && mMaximum < mValue;
    if (!tooLow && !tooHigh)
        return;
    String message;
    if (mHasMinimum && mHasMaximum) {
        // The minimum replaces the # in the text and the maximum is put at the end, so a
        // translation has to end where the maximum belongs.
        message = currentText("BothValuesFailed");
        message.strReplace('#', tidied(mMinimum));
        message += tidied(mMaximum);
    } else {
        message = tidied(mHasMinimum ? mMinimum : mMaximum);
    }
    showMessageBox(message, MessageBoxWindow::kOk, MessageBoxWindow::kKindYellow, kLength, nullptr, true, 400, 170);
}

// Turns mText into mValue by the edit type. The answer is true in every case, so a value outside
// the limits does not stop the entry from being accepted.
bool EditBox::convertText()
{
    if (isBlank()) {
        mValue = kNoValue;
        return true;
    }
    switch (mEditType) {
    case kWholeNumber:
        // This number serves the limits and the blank test. The type is not a value type, so
        // getValueText still reports the text.
        mValue = NumberText::parseDouble(mText.c_str());
        testLimits();
        break;
    case kPlainDecimal:
        mValue = editDisplaySettings().parseNumber(mText);
        break;
    case kSignedDecimal:
        lastCommaToPoint(mText);
        mValue = NumberText::parseDouble(mText.c_str());
        break;
    case kLength:
    case kUnsignedLength:
    case kFullLength:
        mValue = editDisplaySettings().parseLinear(mText);
        break;
    case kAngle:
    case kUnsignedAngle:
    case kFineAngle:
    case kLineAngle:
        completeAngle();
        mValue = editDisplaySettings().parseAngle(textOf(mText));
        break;
    case kHalfAngle:
    case kSignedAngle:
        completeAngle();
        mValue = editDisplaySettings().parseAngleSigned(textOf(mText));
        break;
    case kDmsAngle:
        completeAngle();
        mValue = DisplaySettings::parseDms(textOf(mText));
        break;
    // Types without a case keep the mValue they had.
    default:
        break;
    }
    return true;
}

bool EditBox::acceptInput()
{
    if (mEditing) {
        // Converts while mEditing is still set, for the same reason as the ENTER key does.
        convertText();
        mEditing = false;
    }
    return true;
}

bool EditBox::isEnabled() { return isControlEnabled(mDisabled, mRequiredLevel, mEnabledCommand, mAltEnabledCommand); }

// Where blanks are not allowed the answer is false even for an empty text, so convertText goes on
// to parse it.
bool EditBox::isBlank()
{
    if (!mAllowBlank)
        return false;
    if (mEditing)
        return blanksOnly(mText);
    return mValue == kNoValue;
}

// Does nothing where blanks are not allowed. It marks nothing dirty, so the caller has to ask for
// the repaint.
void EditBox::clear()
{
    if (!mAllowBlank)
        return;
    if (mEditing)
        mText = "";
    else
        mValue = kNoValue;
}

bool EditBox::canFocus() { return !isHidden() && isEnabled(); }

bool EditBox::update(int32_t changeMask)
{
    // Only lengths depend on the unit of measure, so a change of unit leaves angles and plain
    // numbers alone.
    const bool length = mEditType == kLength || mEditType == kUnsignedLength || mEditType == kFullLength;
    return length && (changeMask & kUnitChanged) != 0;
}

bool EditBox::touchPress(const ScrPoint&, int32_t)
{
    if (isHidden() || !isEnabled())
        return false;
    if (gDesktop.isValid()) {
        // ENTER goes to the topmost window only: through the desktop's own key handling it would
        // reach a running part program, and a touch on a box must not enter a point.
        CountPtr<DesktopWindow> desktop = gDesktop;
        ControlList* windows = desktop->getChildren();
        CountPtr<Control> top;
        if (windows != nullptr) {
            ControlIterator it(*windows);
            it.last();
            if (it.get(top))
                top->keyPress(kKeyEnter);
        }
        // Ends an entry still open in the top window. The answer is not used, and the focus moves
        // here in any case.
        desktop->acceptInput();
    }
    // Comes after the ENTER above, which belongs to the box that had the focus: set earlier, this
    // box would take that ENTER and pass the focus on.
    setFocus(true);
    setDirty(true);
    gPaintScheduler.requestPaintIfNecessary();
    playSound(kKeyClick);
    return true;
}

void EditBox::fillFromValue(double value)
{
    const EditTypeRow& row = editTypeRow(mEditType);
    if (row.format != nullptr) {
        // The sign is dropped before formatting, so text and value agree: -5 in an unsigned length
        // is kept as 5 and shown as 5.
        mValue = row.unsignedValue ? std::fabs(value) : value;
        mText = (editDisplaySettings().*row.format)(mValue);
        return;
    }
    switch (mEditType) {
    case kSignedDecimal:
    case kFullLength:
        mValue = value;
        mText = QuickString(value);
        break;
    case kSignedDecimalText:
        // A text type: mValue is left alone.
        mText = tidied(String(QuickString(value).c_str()));
        break;
    default:
        mText = QuickString(value);
        break;
    }
}

void EditBox::setValue(double value)
{
    fillFromValue(value);
    // For this type QUIT brings back the number as it was given, not the tidied text shown at
    // first. Nothing is marked dirty here, unlike in setValueText.
    mSavedText = mEditType == kSignedDecimalText ? QuickString(value) : mText;
}

void EditBox::setValueText(const QuickString& text)
{
    // A formatted type keeps the value the text reads as (its magnitude where unsigned).
    if (editTypeRow(mEditType).format != nullptr) {
        // The text is read as a plain number, not with the display's parsers that convertText uses
        // for typed entries.
        fillFromValue(NumberText::parseDouble(text.c_str()));
    } else {
        switch (mEditType) {
        case kSignedDecimal:
        case kFullLength:
            mValue = NumberText::parseDouble(text.c_str());
            mText = text;
            break;
        case kSignedDecimalText:
            mText = tidied(String(textOf(text)));
            break;
        default:
            mText = text;
            break;
        }
    }
    mSavedText = mEditType == kSignedDecimalText ? text : mText;
    setDirty(true);
}

// A value type answers from mValue, so an entry still being typed is missing until acceptInput has
// converted it.
QuickString EditBox::getValueText() { return isValueType() ? QuickString(mValue) : mText; }

// Text types answer 0.0 even when their text is a number; read those with getValueText.
double EditBox::getValue() { return isValueType() ? mValue : 0.0; }

// Keeps the text and value of the old type, so the caller sets a fitting value afterwards.
void EditBox::setMode(int32_t editType) { mEditType = editType; }

String EditBox::idleText()
{
    const DisplaySettings& display = editDisplaySettings();
    if (ValueFormat format = editTypeRow(mEditType).format) {
        // Formats anew at each call, so a changed unit or radix shows at the next paint without
        // setting the value again.
        String text = (display.*format)(mValue);
        return mEditType == kPlainDecimal ? tidied(text) : text;
    }
    switch (mEditType) {
    case kFullLength: {
        double value = mValue;
        // The value is kept in millimetres, so 25.4 is shown as 1 on an inch display.
        if (display.isInch())
            value /= kMmPerInch;
        // Fifteen significant digits: the rest of a "%.15f" print is binary noise (25.4 would
        // show as 25.399999999999999).
        int decimals = 15;
        if (std::isfinite(value) && std::fabs(value) >= 1.0) {
            // Counts the digits before the point: 25.4 has a logarithm of about 1.4, which gives 2
            // digits and leaves 13 decimals. Values below 1 keep all 15, and from 15 whole digits
            // on there are none. An infinite value or one that is not a number skips this, as its
            // logarithm gives no usable count.
            const int whole = int(std::floor(std::log10(std::fabs(value)))) + 1;
            decimals = whole >= 15 ? 0 : 15 - whole;
        }
        // Has room for the largest double, which prints with 309 digits before the point.
        char text[400];
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        if (display.isEuroRadix())
            for (char* p = text; *p != '\0'; ++p)
                if (*p == '.')
                    *p = ',';
        return tidied(String(text));
    }
    default:
        return String(textOf(mText));
    }
}

String EditBox::shownText()
{
    // Tested before the editing state, so a masked entry stays masked while it is typed.
    if (mMasked)
        return maskedText(mText.length());
    if (mEditing)
        return String(textOf(mText));
    // The display's formats pad a value to their field width; the box places the value itself.
    String text = idleText();
    if (isValueType())
        trimBlanks(text);
    return text;
}

// Fills and frames the box, then sets font, size, justification and colour for the text. paint
// calls it between pushState and popState, so these settings do not reach the next control.
void EditBox::prepareContext(DeviceContext& context, const ScrRect& rect)
{
    const bool enabled = isEnabled();
    // A disabled box does not show the focus colours even if it holds the focus, and it gets no
    // frame.
    const bool focused = enabled && hasFocus();
    context.fillRect(uint32_t(rect.getLeft()), uint32_t(rect.getRight()), uint32_t(rect.getTop()),
                     uint32_t(rect.getBottom()), focused ? kFocusFill : kPlainFill);
    if (enabled)
        drawFrame(context, rect.getLeft(), rect.getRight(), rect.getTop(), rect.getBottom(), kFrameColor, mTabFrame,
                  kTabDepth, kPlainFill, 1, 0);
    context.setFont(mFont);
    context.setFontSize(mFontSize);
    context.setJustification(mJustification);
    context.setColor(focused ? kFocusScheme : kPlainScheme);
}

namespace {

// The text stands a quarter of its band above the band's foot. A box too short for the font's
// ascent there would put the value on its frame's top edge: its figures, which have no descent,
// are centred in the box within its frame instead. False for a box of the usual band.
bool centredInShortBox(DeviceContext& context, const ScrRect& rect, int32_t& top, int32_t& bottom)
{
    // On false, top and bottom keep the values the caller gave them.
    if (gFontManager == nullptr)
        return false;
    const FontMetrics metrics = gFontManager->getFontMetrics(context);
    const int32_t bandTop = rect.getTop() + kTextInset;
    const int32_t bandBottom = rect.getBottom() - kTextInset;
    // With edges 0 and 40 the band is 3 to 37 and the text stands at 37 - 8 = 29, so an ascent of
    // 20 reaches up to 9 and fits. With edges 0 and 20 the band is 3 to 17 and the text stands at
    // 14, so an ascent of 12 reaches 2, above the band, and the box counts as short.
    if (bandBottom - (bandBottom - bandTop) / 4 - metrics.maxAscent >= bandTop)
        return false;
    // The 1 clears the frame line. Adding the descent to the top edge moves the middle down by
    // half of it, which makes up for the empty space below the figures.
    top = rect.getTop() + 1 + metrics.maxDescent;
    bottom = rect.getBottom() - 1;
    return true;
}

}  // namespace

void EditBox::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    ScrRect rect(mRect);
    rect.offset(x, y);
    if (isHidden()) {
        context.fillRect(uint32_t(rect.getLeft()), uint32_t(rect.getRight()), uint32_t(rect.getTop()),
                         uint32_t(rect.getBottom()), context.getBackgroundColor());
    } else {
        context.pushState();
        // Must run before centredInShortBox, which measures with the font this sets on the
        // context.
        prepareContext(context, rect);
        // A blank box still gets its fill and frame, but no text.
        if (!isBlank()) {
            String shown = shownText();
            const int32_t left = rect.getLeft() + kTextInset, right = rect.getRight() - kTextInset;
            int32_t top = rect.getTop() + kTextInset;
            int32_t bottom = rect.getBottom() - kTextInset;
            const bool centred = centredInShortBox(context, rect, top, bottom);
            // A text being typed is left uncut, so that the operator's own zeros stay in it, and a
            // masked text is no number to shorten.
            if (!mEditing && !mMasked) {
                // A number's trailing zeros behind its separator that the box has no room for hide
                // nothing: the value is drawn without them, whole.
                const int32_t fits = ::drawTextLine(context, shown, left, right, top, bottom, centred, true);
                // A negative count is ruled out before the cast, which would turn it into a huge
                // length. With room for four characters, "12.500" is cut to "12.5", while "12.345"
                // loses figures that matter and is left whole.
                if (fits >= 0 && static_cast<uint32_t>(fits) < shown.length() && hidesNothing(shown, fits))
                    shown.strDelete(static_cast<uint32_t>(fits), shown.length() - static_cast<uint32_t>(fits));
            }
            uiLinks().drawTextLine(context, shown, left, right, top, bottom, centred, false);
        }
        context.popState();
    }
    // Cleared for a hidden box too, since its area has just been filled with the background.
    setDirty(false);
}
