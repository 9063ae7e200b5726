#pragma once
// The standard dialog: a text above one of eight button sets, run modally over the desktop.
// Notices, yes/no questions, ok/cancel confirmations, the entry of one value and the pages of
// short wizards all use it.
//
// Answers: 0 none (closed by a touch outside or by a key that gives none), 1 No, 2 Yes, 3 Ok,
// 4 Cancel, 5 Finish, 6 Next, 7 Back, 8 Disable. A button's id is its answer; its press command
// "Message Box Handler" stores the id in gMessageBoxResult.
//
// Button sets: 0 none, 1 Yes/No, 2 Ok/Cancel, 3 entry field with Ok/Cancel, 4 Ok,
// 5 Cancel/Back/Next, 6 Cancel/Back/Finish, 7 Ok/Disable; a set above 7 shows only the panel.
//
// gMessageBoxResult is one global, and a box can open while another one runs (a failure notice
// from the repaint of a closing box, say). So each box keeps its own answer: showMessageBox
// returns that one and puts it back into the global before returning, for the readers of the
// global.
//
// The entry field of set 3 is an edit box, which is built on top of this class: that module
// installs the factory with setMessageBoxFieldFactory. Without a factory a set-3 box has no
// field, only its buttons.

#include "ui/ModalWindow.h"

#include <cstdint>

class MessageBoxWindow : public ModalWindow {
public:
    enum Answer : int32_t {
        kAnswerNone = 0,
        kAnswerNo = 1,
        kAnswerYes = 2,
        kAnswerOk = 3,
        kAnswerCancel = 4,
        kAnswerFinish = 5,
        kAnswerNext = 6,
        kAnswerBack = 7,
        kAnswerDisable = 8,
    };
    enum ButtonSet : int32_t {
        kNoButtons = 0,
        kYesNo = 1,
        kOkCancel = 2,
        kEntryOkCancel = 3,
        kOk = 4,
        kCancelBackNext = 5,
        kCancelBackFinish = 6,
        kOkDisable = 7,
    };
    // Kind of a box without buttons (its colours); with set 3, kind 3 makes a password field.
    enum Kind : int32_t {
        kKindBlue = 0,
        kKindYellow = 1,
        kKindGrey = 2,
        kKindPassword = 3,
    };
    static constexpr int32_t kButtonWidth = 90;
    static constexpr int32_t kButtonHeight = 49;

    // text is already translated. editResult (may be null) gives set 3 its initial text and
    // receives the entry when the answer is Ok; it must outlive the box.
    MessageBoxWindow(const ScrRect& rect, const String& text, int32_t buttonSet, int32_t kind, int32_t editType,
                     String* editResult, double timeoutSeconds, bool repaintOnClose);
    ~MessageBoxWindow() override;

    // The children first (the focused entry field); then the key rule of the set. Always taken.
    bool keyPress(int32_t key) override;
    // A button answers and closes the box; a touch outside (or any touch on a box without
    // buttons) closes it without an answer. Always taken.
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void close(bool repaint) override;
    // The box's own answer (see above); 0 until it is answered.
    int32_t getResult() override;
    // Records an answer without closing: "Message Box Handler" gives it to the innermost open
    // box, which then closes from its touch handling.
    void setAnswer(int32_t answer) { mAnswer = answer; }
    // The most recently built box that has not closed; null when none.
    static MessageBoxWindow* innermost();

    const String& getMessageText() const { return mMessageText; }
    int32_t getButtonSet() const { return mButtonSet; }
    int32_t getKind() const { return mKind; }
    int32_t getEditType() const { return mEditType; }
    String* getEditResult() const { return mEditResult; }
    CountPtr<Control> getEditField() const { return mEditField; }
    bool getRepaintOnClose() const { return mRepaintOnClose; }
    // Only a button or a key answers: a touch beside the box is ignored (a question whose
    // answer moves the machine).
    void setButtonsOnly(bool only) { mButtonsOnly = only; }

    // Button left edges within a box whose getMaxX is maxX.
    static int32_t buttonLeft(int32_t position, int32_t maxX);
    enum Position : int32_t { kLeft, kRight, kCentre, kQuarter1, kQuarter2, kQuarter3 };

protected:
    // Sets the answer (box and global), clicks and closes.
    void answerAndClose(int32_t answer);
    // Copies the field's value text into *mEditResult (Ok of set 3); sendEnter first hands ENTER
    // to the field so that a value being typed is taken over.
    void copyEntry(bool sendEnter);

private:
    void addButton(int32_t answer, int32_t position, const char* textKey);
    void unlinkOpen();

    String mMessageText;
    int32_t mButtonSet;
    int32_t mKind;
    CountPtr<Control> mEditField;
    int32_t mEditType;
    String* mEditResult;
    bool mRepaintOnClose;
    bool mButtonsOnly = false;
    int32_t mAnswer = kAnswerNone;
    MessageBoxWindow* mOuterBox = nullptr;
    bool mLinked = false;
};

// A notice without buttons that closes itself after its seconds (or on any touch, ENTER,
// FINISH or QUIT).
class TimedMessageBoxWindow : public MessageBoxWindow {
public:
    TimedMessageBoxWindow(const ScrRect& rect, const String& text, int32_t kind, double seconds);
};

// The answer of the most recent box; see above.
extern int32_t gMessageBoxResult;

// Builds the set-3 entry field for a box under construction: it empties or fills the field from
// box.getEditResult(), gives it the focus and returns it; the box adds it as a child. Null
// (the default) gives no field.
using MessageBoxFieldFactory = CountPtr<Control> (*)(MessageBoxWindow& box);
void setMessageBoxFieldFactory(MessageBoxFieldFactory factory);
MessageBoxFieldFactory messageBoxFieldFactory();

// A box of width x height centred on the screen, run modally; returns its answer. Callers
// without a field pass edit type 10 and a null editResult.
int32_t showMessageBox(const String& text, int32_t buttonSet, int32_t kind, int32_t editType, String* editResult,
                       bool repaintOnClose, int32_t width, int32_t height);
// The same box of buttons that only its buttons and keys answer (setButtonsOnly).
int32_t showButtonsOnlyBox(const String& text, int32_t buttonSet, bool repaintOnClose, int32_t width, int32_t height);
// A TimedMessageBoxWindow of 400 x 170 centred on the screen; returns 0 unless something set
// an answer meanwhile.
int32_t showTimedMessage(const String& text, int32_t kind, double seconds);

// "Message Box Handler": stores input cell 0 (a short, the button's id) in gMessageBoxResult.
// Registered with registerMessageBoxCommands.
void registerMessageBoxCommands();

class ParamList;
// The handler of "Message Box Handler", for the library that registers it.
int32_t messageBoxHandlerCommand(ParamList& input, ParamList& output, ParamList& registered);
