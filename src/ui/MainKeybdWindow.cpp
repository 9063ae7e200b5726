/*
 * Runs a modal on-screen keyboard: a command or a typed caller supplies a request, and runKeyboard
 * builds the window, adds it to the desktop and loops until it closes. The constructor lays out
 * the keys and puts the starting text into shared globals. keyPress edits that global text at its
 * end and refreshes the field through showText, while mode and shift changes swap the characters
 * of the letter keys. accept hands the text to the target or the caller's String and sets the flag
 * that runKeyboard reads after the loop. A nested run saves the globals first and puts them back
 * afterwards.
 */
#include "ui/MainKeybdWindow.h"
#include "ui/BusNames.h"

#include "devices/InputEvents.h"
#include "graphicsapi/core/ScrContext.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/DeepControl.h"
#include "ui/DesktopWindow.h"
#include "ui/GraphicalItem.h"
#include "ui/TextField.h"

#include <new>

CountPtr<Control> gKeybdWindow;
String gKeybdText;
uint32_t gKeybdMaxLength = MainKeybdWindow::kNoLimit;
CountPtr<Control> gKeybdTextField;
int32_t gKeybdAccepted = 0;

namespace {

// Key codes of the unit.
constexpr int32_t kDigit0 = 4;
// The digit codes are consecutive, so keyPress finds the character by offset: code 11 gives 0x30 +
// (11 - 4) = 0x37, the digit 7.
constexpr int32_t kDigit9 = 13;

// Per letter key the characters of modes 0-3 (lower, upper, symbols, international). Rows of
// 10, 9 and 10 keys, then the three extra keys shown only with symbols and international.
const uint16_t kLayout[MainKeybdWindow::kKeyCount][4] = {
    {0x71, 0x51, 0x21, 0xE1}, {0x77, 0x57, 0x40, 0xE0}, {0x65, 0x45, 0x23, 0xE4}, {0x72, 0x52, 0x24, 0xE2},
    {0x74, 0x54, 0x25, 0xE5}, {0x79, 0x59, 0x5E, 0xE3}, {0x75, 0x55, 0x26, 0xE6}, {0x69, 0x49, 0x2A, 0xE7},
    {0x6F, 0x4F, 0x28, 0xF1}, {0x70, 0x50, 0x29, 0xD8}, {0x61, 0x41, 0x7C, 0xE9}, {0x73, 0x53, 0x5C, 0xE8},
    {0x64, 0x44, 0x7B, 0xEB}, {0x66, 0x46, 0x7D, 0xEA}, {0x67, 0x47, 0x5B, 0xED}, {0x68, 0x48, 0x5D, 0xEC},
    {0x6A, 0x4A, 0x3A, 0xEF}, {0x6B, 0x4B, 0x3B, 0xEE}, {0x6C, 0x4C, 0x2F, 0xFD}, {0x7A, 0x5A, 0x2B, 0xF3},
    {0x78, 0x58, 0x2D, 0xF2}, {0x63, 0x43, 0x3D, 0xF6}, {0x76, 0x56, 0x3C, 0xF4}, {0x62, 0x42, 0x3E, 0xF5},
    {0x6E, 0x4E, 0x2E, 0xFA}, {0x6D, 0x4D, 0x2C, 0xF9}, {0x2C, 0x2C, 0x22, 0xFC}, {0x27, 0x27, 0x27, 0xFB},
    {0x3F, 0x3F, 0x3F, 0xFF}, {0x20, 0x20, 0x7E, 0xBB}, {0x20, 0x20, 0x60, 0xBF}, {0x20, 0x20, 0x5F, 0xAB},
};

// One key of the pad. The digits' keyCode values follow kDigit0, so "7" carries 11. The places fit
// only a keyboard at kLeftWithPad, whose panel ends at 15 + 560 = 575, left of the pad's first
// column at 600.
struct NumPadEntry {
    const char* label;
    int32_t keyCode;
    int16_t x, y, width, height;
};

// Absolute screen places (left, top, width, height).
const NumPadEntry kNumPad[MainKeybdWindow::kNumPadKeys] = {
    {"7", 11, 600, 135, 53, 45},     {"8", 12, 663, 135, 53, 45},      {"9", 13, 726, 135, 53, 45},
    {"4", 8, 600, 190, 53, 45},      {"5", 9, 663, 190, 53, 45},       {"6", 10, 726, 190, 53, 45},
    {"1", 5, 600, 245, 53, 45},      {"2", 6, 663, 245, 53, 45},       {"3", 7, 726, 245, 53, 45},
    {".", 14, 600, 300, 53, 45},     {"0", 4, 663, 300, 53, 45},       {"+/-", 15, 726, 300, 53, 45},
    {"enter", 16, 600, 370, 85, 45}, {"finish", 17, 695, 370, 85, 45}, {"cancel", 18, 600, 425, 85, 45},
    {"quit", 19, 695, 425, 85, 45},
};

constexpr int32_t kWidth = 560;
constexpr int32_t kHeight = 400;
constexpr int32_t kTop = 100;
constexpr int32_t kLeftWithPad = 15;
constexpr int32_t kLeftWithoutPad = 120;
constexpr int32_t kKeySize = 50;
// A key and a gap of 5. A row of ten takes 9 * 55 + 50 = 545 and so fits the panel of 560.
constexpr int32_t kKeyPitch = 55;

ScrRect box(int32_t left, int32_t top, int32_t width, int32_t height)
{
    return ScrRect(left, top, width, height, ScrRect::kOriginSize);
}

// Stands in for the modal keyboard while set.
KeybdAnswer gKeybdAnswer = nullptr;

bool readLongFlag(ParamList& input, uint32_t index)
{
    int32_t value = 0;
    input.getLong(index, value);
    return value != 0;
}

// Unpacks the cells and leaves the work to runKeyboard. The verdict travels in output cell 0; the
// return value is 0 even when the arguments are unreadable.
int32_t keybdCommand(ParamList& input, ParamList& output, ParamList&)
{
    // Cleared before the cells are read, so that unreadable arguments do not leave an earlier
    // keyboard's flag standing.
    gKeybdAccepted = 0;
    KeybdRequest request;
    try {
        input.getPointer(0, request.text);
        request.masked = readLongFlag(input, 1);
        request.multiLine = readLongFlag(input, 2);
        input.getLong(3, request.maxLength);
        input.getPointer(4, request.target);
        request.allowEmpty = readLongFlag(input, 5);
        request.numberPad = readLongFlag(input, 6);
        input.getPointer(7, request.title);
        request.wordList = readLongFlag(input, 8);
        // The two option cells are optional as a pair: cell 10 exists only from 11 cells up.
        // Without them both pointers stay null and no option buttons appear.
        if (input.count() > 10) {
            input.getPointer(9, request.optionPress);
            input.getPointer(10, request.optionBitmap);
        }
    } catch (const ParamError&) {
        gOtLog << "Keybd: unreadable arguments\n";
        output.setLong(0, 0);
        return 0;
    }
    output.setLong(0, runKeyboard(request) ? 1 : 0);
    return 0;
}

int32_t noWordList(ParamList&, ParamList&, ParamList&) { return 0; }

int32_t noWordListBitmap(ParamList&, ParamList& output, ParamList&)
{
    output.setLong(0, 0);
    return 0;
}

}  // namespace

KeybdAnswer setKeybdAnswer(KeybdAnswer answer)
{
    KeybdAnswer old = gKeybdAnswer;
    gKeybdAnswer = answer;
    return old;
}

bool runKeyboard(const KeybdRequest& request)
{
    if (gKeybdAnswer != nullptr)
        return gKeybdAnswer(request);
    gKeybdAccepted = 0;
    // Without the desktop no touch or key could ever reach the keyboard to close it.
    if (request.text == nullptr || request.title == nullptr || !gDesktop.isValid())
        return false;
    // A keyboard opened from inside a running one (through a handler of one of its buttons)
    // takes over the shared state; the outer keyboard gets it back when the inner one ends.
    MainKeybdWindow* outer = openKeyboard();
    // openKeyboard also returns a keyboard that has ended but is still held, so isRunning decides
    // whether there is state to save.
    const bool nested = outer != nullptr && outer->isRunning();
    CountPtr<Control> outerWindow;
    CountPtr<Control> outerField;
    String outerText;
    uint32_t outerMax = MainKeybdWindow::kNoLimit;
    if (nested) {
        // Saved before the new keyboard is built, because its constructor overwrites the text, the
        // limit and the field. The counted copy also keeps the outer keyboard alive while
        // gKeybdWindow holds the inner one.
        outerWindow = gKeybdWindow;
        outerField = gKeybdTextField;
        outerText = gKeybdText;
        outerMax = gKeybdMaxLength;
    }

    // Held here as well as in gKeybdWindow, so that the loop never runs on a released keyboard.
    // A typed caller has no bus to catch a failed allocation: none opens.
    CountPtr<Control> keyboard(new (std::nothrow) MainKeybdWindow(
        request.text, request.masked, request.multiLine, static_cast<uint32_t>(request.maxLength), request.target,
        request.allowEmpty, request.numberPad, request.title, request.wordList, request.optionPress,
        request.optionBitmap));
    // A failed allocation runs no constructor, so the shared text, limit and field are unchanged
    // and an outer keyboard needs no restoring.
    if (!keyboard.isValid())
        return false;
    gKeybdWindow = keyboard;
    gDesktop->addChild(keyboard);
    static_cast<MainKeybdWindow&>(*keyboard).runModal();
    // Read before the restore clears the flag: the inner keyboard's success must not pass for the
    // outer one's.
    const bool accepted = gKeybdAccepted != 0;
    if (nested) {
        gKeybdWindow = outerWindow;
        gKeybdTextField = outerField;
        gKeybdText = outerText;
        gKeybdMaxLength = outerMax;
        gKeybdAccepted = 0;
    }
    return accepted;
}

MainKeybdWindow* openKeyboard()
{
    if (!gKeybdWindow.isValid())
        return nullptr;
    return dynamic_cast<MainKeybdWindow*>(&*gKeybdWindow);
}

void keybdForgetTarget(const Control* target)
{
    MainKeybdWindow* keyboard = openKeyboard();
    // Null is refused because it would match a keyboard that has no target, which would then lose
    // its caller's String and could no longer report an accepted text.
    if (target != nullptr && keyboard != nullptr && keyboard->getTarget() == target)
        keyboard->forgetTarget();
}

MainKeybdWindow::MainKeybdWindow(String* text, bool masked, bool multiLine, uint32_t maxLength, Control* target,
                                 bool allowEmpty, bool numberPad, String* title, bool, const char* optionPress,
                                 const char* optionBitmap)
    : ModalWindow(ScrRect(0, 0, 799, 599), 0, true, 0), mAllowEmpty(allowEmpty ? 1 : 0), mMultiLine(multiLine ? 1 : 0),
      mMasked(masked ? 1 : 0), mTarget(target), mTextOut(text)
{
    // Lengths are compared unsigned, so "no limit" has to be the largest value instead of 0. A
    // request of -1 arrives here, after the caller's cast, as kNoLimit itself.
    gKeybdMaxLength = maxLength == 0 ? kNoLimit : maxLength;
    gKeybdText = text != nullptr ? *text : String();
    // keyPress only blocks additions, so a starting text that is too long is cut here: with a
    // limit of 10, a text of 12 loses 2 characters from index 10.
    if (gKeybdText.length() > gKeybdMaxLength)
        gKeybdText.strDelete(gKeybdMaxLength, gKeybdText.length() - gKeybdMaxLength);

    const int32_t x0 = numberPad ? kLeftWithPad : kLeftWithoutPad;
    const int32_t y0 = kTop;
    addChild(CountPtr<Control>(new KeybdWindow(box(x0, y0, kWidth, kHeight))));

    ScrContext editContext;
    editContext.setColor(0);
    editContext.setFontSize(16);
    if (title != nullptr && !title->isEmpty()) {
        ScrContext titleContext;
        titleContext.setColor(0);
        titleContext.setJustification(0);
        titleContext.setFontSize(20);
        // The title takes the row up to the option buttons, if any: a prompt such as "Nom du
        // programme:" needs more than a third of it.
        const bool textBox = *title == currentText("TextBox");
        // Both titles are compared with what currentText returns, so a caller has to pass exactly
        // that text to get the option buttons.
        const bool featureData = !textBox && *title == currentText("FeatureData");
        // The first option button starts at 400 or at 530, and the title stops 10 short of it.
        // Other titles run to 10 inside the panel's right edge.
        const int32_t titleRight = textBox ? 390 : featureData ? 520 : x0 + kWidth - 10;
        mTitleField = new TextField(box(x0 + 10, y0 + 10, titleRight - x0 - 10, 60), *title, titleContext, false, false,
                                    false, 0, nullptr, false, false);
        addChild(mTitleField);
        addChild(CountPtr<Control>(new LineGraphicalItem(box(x0 + 10, y0 + 70, kWidth - 90, 3), 0, 0, nullptr)));
        // The video archive's text boxes and feature data get their option buttons; the
        // places are absolute, not relative to the key area.
        if (textBox && optionBitmap != nullptr) {
            for (int16_t i = 0; i < 3; ++i)
                addChild(CountPtr<Control>(
                    new DynamicButtonIcon(box(400 + 65 * i, y0 + 10, 50, 52), i, optionPress, optionBitmap, 0xFFFF)));
        } else if (featureData && optionBitmap != nullptr) {
            addChild(
                CountPtr<Control>(new DynamicButtonIcon(box(530, y0 + 10, 50, 52), 3, nullptr, optionBitmap, 0xFFFF)));
        }
        editContext.setJustification(0);
        // With or without a title the field ends at 260 (175 + 85, or 110 + 150 below), 10 above
        // the first row of keys at 270.
        gKeybdTextField = new TextField(box(x0 + 10, y0 + 75, kWidth - 20, kHeight - 315), gKeybdText, editContext,
                                        false, true, masked, 0, nullptr, false, true);
    } else {
        editContext.setJustification(2);
        gKeybdTextField = new TextField(box(x0 + 10, y0 + 10, kWidth - 20, kHeight - 250), gKeybdText, editContext,
                                        true, true, masked, 0, nullptr, false, true);
    }
    addChild(gKeybdTextField);

    const int32_t xk = x0 + 7;
    const int32_t y1 = y0 + kHeight - 230;
    const int32_t y4 = y1 + 3 * kKeyPitch;
    // Index order is the order of kLayout: 0-9, 10-18 (indented by 25) and 19-28 form three rows,
    // and 29-31 start the bottom row. Index 12 lies at xk + 25 + 55 * 2 = xk + 135.
    for (int32_t j = 0; j < kKeyCount; ++j) {
        ScrRect r;
        if (j < 10)
            r = box(xk + kKeyPitch * j, y1, kKeySize, kKeySize);
        else if (j < 19)
            r = box(xk + 25 + kKeyPitch * (j - 10), y1 + kKeyPitch, kKeySize, kKeySize);
        else if (j < kFirstExtraKey)
            r = box(xk + kKeyPitch * (j - 19), y1 + 2 * kKeyPitch, kKeySize, kKeySize);
        else
            r = box(xk + kKeyPitch * (j - kFirstExtraKey), y4, kKeySize, kKeySize);
        mKeys[j] = new KeybdKey(r, kLayout[j], 0);
        addChild(mKeys[j]);
        if (j >= kFirstExtraKey)
            letterKey(j)->setKeyHidden(true);
    }
    // Shift lies exactly over the three extra keys.
    mShiftKey = new KeybdShiftKey(box(xk, y4, 3 * kKeyPitch - 5, kKeySize), currentText("KeybdShift"), 0);
    addChild(mShiftKey);
    addChild(CountPtr<Control>(new KeybdKeySimple(box(xk + 3 * kKeyPitch, y4, 4 * kKeySize + 15, kKeySize),
                                                  currentText("KeybdSpace"), 0x20, 0)));
    addChild(CountPtr<Control>(new KeybdModeKey(box(xk + 385, y4, 160, kKeySize), currentText("KeybdLetters"),
                                                currentText("KeybdSymbols"), currentText("KeybdInternational"), 0)));
    if (numberPad) {
        addChild(CountPtr<Control>(new DeepControl(box(kWidth + 30, y0 + 15, 200, kHeight - 30), 0)));
        for (const NumPadEntry& e : kNumPad)
            addChild(CountPtr<Control>(new KeybdNumKey(box(e.x, e.y, e.width, e.height), String(e.label), e.keyCode)));
    }
}

MainKeybdWindow::~MainKeybdWindow()
{
    mTitleField = nullptr;
    mShiftKey = nullptr;
    for (CountPtr<Control>& key : mKeys)
        key = nullptr;
}

// The cast relies on the constructor putting nothing but KeybdKey objects into mKeys. An index out
// of range gives null.
KeybdKey* MainKeybdWindow::letterKey(int32_t index)
{
    if (index < 0 || index >= kKeyCount || !mKeys[index].isValid())
        return nullptr;
    return static_cast<KeybdKey*>(&*mKeys[index]);
}

KeybdShiftKey* MainKeybdWindow::shiftKey()
{
    return mShiftKey.isValid() ? static_cast<KeybdShiftKey*>(&*mShiftKey) : nullptr;
}

void MainKeybdWindow::forgetTarget()
{
    mTarget = nullptr;
    // The text a target's caller passed belongs to the target.
    mTextOut = nullptr;
    // Lets accept tell this keyboard from one that never had a target, which would count as
    // accepted.
    mTargetLost = 1;
}

bool MainKeybdWindow::touchPress(const ScrPoint& point, int32_t touchFlag)
{
    return Window::touchPress(point, touchFlag);
}

// Turns a choice into a mode: 1 gives symbols (2), 2 gives international (3), and 0 gives upper
// case (1), or lower case (0) while Shift is off. Other choices change nothing. The keys are used
// without a null test, so the constructor must have finished.
void MainKeybdWindow::setModeChoice(int32_t choice)
{
    if (choice < 0 || choice > 2)
        return;
    mMode = choice + 1;
    if (mShiftOn == 0 && choice == 0)
        mMode = kLower;
    // The hidden one is cleared before the shown one is drawn in the same place.
    if (mMode > kUpper) {
        shiftKey()->setKeyHidden(true);
        for (int32_t j = kFirstExtraKey; j < kKeyCount; ++j)
            letterKey(j)->setKeyHidden(false);
    } else {
        for (int32_t j = kFirstExtraKey; j < kKeyCount; ++j)
            letterKey(j)->setKeyHidden(true);
        shiftKey()->setKeyHidden(false);
    }
    for (int32_t j = 0; j < kKeyCount; ++j)
        letterKey(j)->setVariant(mMode);
}

// Turns the mode back into its choice and applies it again with the new shift state. Modes 0 and 1
// both give choice 0, so the case changes; symbols (2 gives 1) stay on screen and Shift is
// remembered until the letters return.
void MainKeybdWindow::setShift(bool on)
{
    int32_t choice = mMode > 0 ? mMode - 1 : 0;
    mShiftOn = on ? 1 : 0;
    setModeChoice(choice);
}

void MainKeybdWindow::showText()
{
    if (gKeybdTextField.isValid())
        gKeybdTextField->setText(gKeybdText);
}

bool MainKeybdWindow::keyPress(int32_t key)
{
    const bool room = gKeybdText.length() < gKeybdMaxLength;
    if (key >= kDigit0 && key <= kDigit9) {
        if (room) {
            gKeybdText += static_cast<String::Char>(0x30 + (key - kDigit0));
            showText();
        }
    } else if (key == kKeyDecimalPoint) {
        if (room) {
            gKeybdText += static_cast<String::Char>(0x2E);
            showText();
        }
    } else if (key == kKeySign) {
        // Turning a trailing sign keeps the length, so only the appended plus is held to the limit.
        uint32_t n = gKeybdText.length();
        // The test of n keeps an empty text from being indexed before its start. Two presses of
        // the sign key turn 12 into 12+ and then 12-.
        String::Char last = n > 0 ? gKeybdText[n - 1] : 0;
        if (last == '+' || last == '-') {
            gKeybdText.strSetAt(n - 1, static_cast<unsigned short>(last == '+' ? '-' : '+'));
            showText();
        } else if (room) {
            gKeybdText += static_cast<String::Char>('+');
            showText();
        }
    } else if (key == kKeyEnter && mMultiLine) {
        // In a multi-line text ENTER never accepts, not even when the text is full; then it is
        // consumed without effect and FINISH ends the entry.
        if (room) {
            gKeybdText += static_cast<String::Char>(0x0A);
            showText();
        }
    } else if (key == kKeyEnter || key == kKeyFinish) {
        accept();
    } else if (key == kKeyCancel) {
        if (!gKeybdText.isEmpty()) {
            gKeybdText.strDelete(gKeybdText.length() - 1, 1);
            showText();
        }
    } else if (key == kKeyQuit) {
        // accept is bypassed, so the accepted flag stays 0 and neither the target nor the caller's
        // String is written.
        gKeybdText = String();
        close(true);
    }
    return true;
}

// Closes in every case: an empty text that is not allowed ends the keyboard with nothing handed
// over and false for the caller. A target takes precedence, and the String is written only when
// there is none.
void MainKeybdWindow::accept()
{
    if (mAllowEmpty || !gKeybdText.isEmpty()) {
        if (mTarget != nullptr)
            mTarget->setText(gKeybdText);
        else if (mTextOut != nullptr)
            *mTextOut = gKeybdText;
        // A target destroyed meanwhile got nothing, so nothing was accepted.
        if (!mTargetLost)
            gKeybdAccepted = 1;
    }
    close(true);
}

void registerKeybdCommands()
{
    CMD_Register(cmd::kKeybd, keybdCommand);
    CMD_Register(cmd::kDictionary, noWordList);
    CMD_Register(cmd::kGetDictionaryBitmap, noWordListBitmap);
    CMD_Register(cmd::kScrollDictionary, noWordList);
}

int32_t keybdCommandHandler(ParamList& input, ParamList& output, ParamList& registered)
{
    return keybdCommand(input, output, registered);
}

int32_t wordListCommand(ParamList& input, ParamList& output, ParamList& registered)
{
    return noWordList(input, output, registered);
}

int32_t wordListBitmapCommand(ParamList& input, ParamList& output, ParamList& registered)
{
    return noWordListBitmap(input, output, registered);
}
