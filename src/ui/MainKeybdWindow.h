#pragma once
// The modal on-screen keyboard, opened by runKeyboard (or "Keybd") wherever the operator must type a
// text: text edit boxes, part-program names and messages, the video archive's texts. It covers
// the whole screen and edits one text at its end only (there is no cursor): letter keys in four
// modes (0 lower case, 1 upper case, 2 symbols, 3 international), Shift, Space, the character-set
// key ("abc", "sym", "int'l") and optionally a number pad that acts like the unit's hard keys.
// FINISH (or ENTER on a single line) hands the text back; QUIT leaves the caller's text alone.
//
// The keys reach the open keyboard and its text through the globals below, so only one
// keyboard takes input at a time. gKeybdWindow keeps the last keyboard until the next "Keybd";
// one opened from inside a running keyboard hands the globals back to it when it ends.
//
// Cells of "Keybd": 0 pointer to the String (the initial text; receives the accepted text when
// there is no target), 1 masked, 2 multi-line, 3 maximum length (0 none), 4 pointer to the
// target Control (receives the accepted text through setText) or null, 5 empty text allowed,
// 6 number pad, 7 pointer to the title String (empty: no title), 8 word list (accepted, never
// shown). Output cell 0: 1 when the text was accepted.
//
// The target is a plain pointer handed over in a cell. A control that can be a target calls
// keybdForgetTarget from its destructor, so that a keyboard still open past it hands its text
// to nobody instead of to freed memory.

#include "ui/KeybdKeys.h"
#include "ui/ModalWindow.h"

extern CountPtr<Control> gKeybdWindow;
extern String gKeybdText;
// All 32 bits set: no limit. Compared unsigned.
extern uint32_t gKeybdMaxLength;
extern CountPtr<Control> gKeybdTextField;
// 1 when the last keyboard handed its text back.
extern int32_t gKeybdAccepted;

class MainKeybdWindow : public ModalWindow {
public:
    static constexpr uint32_t kNoLimit = 0xFFFFFFFFu;
    static constexpr int32_t kKeyCount = 32;
    static constexpr int32_t kFirstExtraKey = 29;
    static constexpr int32_t kNumPadKeys = 16;

    // Modes.
    static constexpr int32_t kLower = 0;
    static constexpr int32_t kUpper = 1;
    static constexpr int32_t kSymbols = 2;
    static constexpr int32_t kInternational = 3;

    // The titles "TextBox" and "FeatureData" get option buttons, which run the caller's commands:
    // optionPress on a press, optionBitmap for their pictures (without the latter, none).
    MainKeybdWindow(String* text, bool masked, bool multiLine, uint32_t maxLength, Control* target, bool allowEmpty,
                    bool numberPad, String* title, bool wordList, const char* optionPress = nullptr,
                    const char* optionBitmap = nullptr);
    ~MainKeybdWindow() override;

    // Digits, decimal point, sign, ENTER, FINISH, CANCEL and QUIT; every key is consumed.
    bool keyPress(int32_t key) override;
    // Only the children's routing: the keyboard covers the screen, nothing is outside it.
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;

    // 0 "abc" (lower or upper case after Shift), 1 "sym", 2 "int'l".
    void setModeChoice(int32_t choice);
    void setShift(bool on);

    int32_t keyboardMode() const { return mMode; }
    bool isShiftOn() const { return mShiftOn != 0; }
    bool isMasked() const { return mMasked != 0; }
    Control* getTarget() const { return mTarget; }
    // The open keyboard drops its target (and the text pointer that came with it).
    void forgetTarget();

    KeybdKey* letterKey(int32_t index);
    KeybdShiftKey* shiftKey();
    const CountPtr<Control>& titleField() const { return mTitleField; }

private:
    void showText();
    void accept();

    CountPtr<Control> mKeys[kKeyCount];
    CountPtr<Control> mShiftKey;
    CountPtr<Control> mTitleField;
    int32_t mMode = kLower;
    uint8_t mShiftOn = 0;
    uint8_t mAllowEmpty = 0;
    uint8_t mMultiLine = 0;
    uint8_t mMasked = 0;
    uint8_t mTargetLost = 0;
    Control* mTarget = nullptr;
    String* mTextOut = nullptr;
};

// The open keyboard, or null when gKeybdWindow holds none.
MainKeybdWindow* openKeyboard();

// Called by a control that may be a keyboard target when it is destroyed.
void keybdForgetTarget(const Control* target);

// One opening of the keyboard: the cells of "Keybd" above, typed.
struct KeybdRequest {
    String* text = nullptr;
    bool masked = false;
    bool multiLine = false;
    int32_t maxLength = 0;
    Control* target = nullptr;
    bool allowEmpty = false;
    bool numberPad = false;
    String* title = nullptr;
    bool wordList = false;
    const char* optionPress = nullptr;
    const char* optionBitmap = nullptr;
};

// What "Keybd" does: runs the keyboard modally on the desktop; true when the text was accepted.
// Without a text, a title or the desktop nothing opens (false).
bool runKeyboard(const KeybdRequest& request);

// An answer that stands in for the modal keyboard in runKeyboard (a test's typist); returns the
// one it replaces. Null puts the keyboard back.
using KeybdAnswer = bool (*)(const KeybdRequest& request);
KeybdAnswer setKeybdAnswer(KeybdAnswer answer);

// "Keybd" and its word-list companions "Dictionary", "Get Dictionary Bitmap" and "Scroll
// Dictionary", which answer nothing since no word list is ever shown.
void registerKeybdCommands();

// The handlers of "Keybd", of "Dictionary" and "Scroll Dictionary", and of "Get Dictionary
// Bitmap", for the library that registers them.
class ParamList;
int32_t keybdCommandHandler(ParamList& input, ParamList& output, ParamList& registered);
int32_t wordListCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t wordListBitmapCommand(ParamList& input, ParamList& output, ParamList& registered);
