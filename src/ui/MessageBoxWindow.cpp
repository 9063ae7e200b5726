/*
 * Shows modal message boxes and returns the operator's answer. The show functions build a box, and
 * runBox puts it on the desktop and runs its loop. A touched button runs a bus command whose
 * handler gives the answer to the innermost box; touchPress, which routed the touch, then finds it
 * in mAnswer and closes the box. Hard keys choose an answer directly in keyPress. Boxes link
 * themselves into a list while they are open, so nested ones keep their answers apart although
 * they share one global result.
 */
#include "ui/MessageBoxWindow.h"
#include "ui/BusNames.h"

#include "devices/InputEvents.h"
#include "devices/Sound.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "ui/ButtonFace.h"
#include "ui/DesktopWindow.h"
#include "ui/ToolkitIcons.h"
#include "ui/UiLinks.h"

// Shared by all boxes: building one resets it to kAnswerNone, so a nested box disturbs it and each
// box keeps its own mAnswer as well.
int32_t gMessageBoxResult = 0;

namespace {

constexpr int32_t kMargin = 10;
constexpr int32_t kTextBottomWithField = 100;

// While this is null, an entry box gets its two buttons but no field, and copyEntry leaves the
// caller's String alone.
MessageBoxFieldFactory gFieldFactory = nullptr;

// The boxes that exist, innermost first (linked through mOuterBox), so that "Message Box
// Handler" gives the answer to the box whose button ran it even when several are open.
MessageBoxWindow* gInnermostBox = nullptr;

// Only records the answer. Closing is left to touchPress, which goes on once the button's command
// has returned.
int32_t messageBoxHandler(ParamList& input, ParamList&, ParamList&)
{
    int16_t id = 0;
    input.getShort(0, id);
    gMessageBoxResult = id;
    if (MessageBoxWindow* box = MessageBoxWindow::innermost())
        box->setAnswer(id);
    return 0;
}

// Colour scheme of a box without buttons, by kind.
int32_t schemeForKind(int32_t kind)
{
    switch (kind) {
    case MessageBoxWindow::kKindBlue:
        return 5;
    case MessageBoxWindow::kKindYellow:
        return 4;
    case MessageBoxWindow::kKindGrey:
        return 6;
    default:
        return 0;
    }
}

}  // namespace

MessageBoxWindow::MessageBoxWindow(const ScrRect& rect, const String& text, int32_t buttonSet, int32_t kind,
                                   int32_t editType, String* editResult, double timeoutSeconds, bool repaintOnClose)
    : ModalWindow(rect, 0, false, timeoutSeconds), mMessageText(text), mButtonSet(buttonSet), mKind(kind),
      mEditType(editType), mEditResult(editResult), mRepaintOnClose(repaintOnClose)
{
    gMessageBoxResult = kAnswerNone;
    mOuterBox = gInnermostBox;
    gInnermostBox = this;
    mLinked = true;

    if (mButtonSet == kEntryOkCancel && gFieldFactory != nullptr) {
        // The factory is handed a box still under construction and reads its kind, edit type and
        // result String, so these must be set in the initialiser list.
        mEditField = gFieldFactory(*this);
        if (mEditField.isValid())
            addChild(mEditField);
    }
    switch (mButtonSet) {
    case kYesNo:
        addButton(kAnswerYes, kLeft, "ListYes");
        addButton(kAnswerNo, kRight, "ListNo");
        break;
    case kOkCancel:
    case kEntryOkCancel:
        addButton(kAnswerOk, kLeft, "Ok");
        addButton(kAnswerCancel, kRight, "Cancel");
        break;
    case kOk:
        addButton(kAnswerOk, kCentre, "Ok");
        break;
    case kCancelBackNext:
        addButton(kAnswerCancel, kQuarter1, "Cancel");
        addButton(kAnswerBack, kQuarter2, "<Back");
        addButton(kAnswerNext, kQuarter3, "Next>");
        break;
    case kCancelBackFinish:
        addButton(kAnswerCancel, kQuarter1, "Cancel");
        addButton(kAnswerBack, kQuarter2, "<Back");
        addButton(kAnswerFinish, kQuarter3, "Finish");
        break;
    case kOkDisable:
        addButton(kAnswerOk, kLeft, "Ok");
        addButton(kAnswerDisable, kRight, "Disable");
        break;
    default:
        break;
    }
}

MessageBoxWindow::~MessageBoxWindow() { unlinkOpen(); }

MessageBoxWindow* MessageBoxWindow::innermost() { return gInnermostBox; }

void MessageBoxWindow::unlinkOpen()
{
    if (!mLinked)
        return;
    mLinked = false;
    // Walks the links themselves rather than the boxes, so the head needs no special case:
    // removing B from A, B, C makes A's mOuterBox point to C, and removing A moves gInnermostBox
    // to B.
    for (MessageBoxWindow** link = &gInnermostBox; *link != nullptr; link = &(*link)->mOuterBox) {
        if (*link == this) {
            *link = mOuterBox;
            break;
        }
    }
    mOuterBox = nullptr;
}

// With maxX 399, kLeft ends just before 189 and kRight starts at 209, a gap of 20 around the
// middle. The quarter places centre their buttons on 99, 199 and 299; the last of them is the
// default case.
int32_t MessageBoxWindow::buttonLeft(int32_t position, int32_t maxX)
{
    switch (position) {
    case kLeft:
        return maxX / 2 - 10 - kButtonWidth;
    case kRight:
        return maxX / 2 + 10;
    case kCentre:
        return (maxX - kButtonWidth) / 2;
    case kQuarter1:
        return maxX / 4 - kButtonWidth / 2;
    case kQuarter2:
        return maxX / 2 - kButtonWidth / 2;
    default:
        return (maxX * 3) / 4 - kButtonWidth / 2;
    }
}

void MessageBoxWindow::addButton(int32_t answer, int32_t position, const char* textKey)
{
    int32_t left = buttonLeft(position, getMaxX());
    int32_t top = getMaxY() - kMargin - kButtonHeight;
    ScrRect rect(left, top, left + kButtonWidth - 1, top + kButtonHeight - 1);
    addChild(CountPtr<Control>(new TextButtonIcon(rect, static_cast<int16_t>(answer), cmd::kMessageBoxHandler.text,
                                                  &gMessageBoxButtonBitmap, textKey, 2, 12, 0, 0xFFFF, nullptr, false,
                                                  false, 0, nullptr, nullptr, false, false)));
}

// mAnswer has to be set before close, which copies it into the global result of a running box.
void MessageBoxWindow::answerAndClose(int32_t answer)
{
    playSound(kKeyClick);
    mAnswer = answer;
    gMessageBoxResult = answer;
    close(mRepaintOnClose);
}

// Copies the field's text into the caller's String, which must therefore outlive the box. On the
// key path Window::keyPress has already been offered the key; a touched Ok has sent the field no
// key, so ENTER goes to it first and the value is read afterwards.
void MessageBoxWindow::copyEntry(bool sendEnter)
{
    if (mEditResult == nullptr || !mEditField.isValid())
        return;
    if (sendEnter)
        mEditField->keyPress(kKeyEnter);
    QuickString text = mEditField->getValueText();
    *mEditResult = String(text.c_str() != nullptr ? text.c_str() : "");
}

// Children get the key first. The result is true in every case, so no key passes a box, not even a
// hidden one.
bool MessageBoxWindow::keyPress(int32_t key)
{
    if (Window::keyPress(key) || isHidden())
        return true;
    bool accept = key == kKeyEnter || key == kKeyFinish;
    bool refuse = key == kKeyCancel || key == kKeyQuit;
    if (!accept && !refuse)
        return true;
    switch (mButtonSet) {
    case kNoButtons:
    case kOk:
        // Closes without choosing an answer, so mAnswer keeps its value, while a touched Ok gives
        // kAnswerOk. CANCEL is consumed without effect.
        if (accept || key == kKeyQuit) {
            playSound(kKeyClick);
            close(mRepaintOnClose);
        }
        break;
    case kYesNo:
        answerAndClose(accept ? kAnswerYes : kAnswerNo);
        break;
    case kOkCancel:
        answerAndClose(accept ? kAnswerOk : kAnswerCancel);
        break;
    case kEntryOkCancel:
        if (accept)
            copyEntry(false);
        answerAndClose(accept ? kAnswerOk : kAnswerCancel);
        break;
    case kCancelBackFinish:
        answerAndClose(accept ? kAnswerFinish : kAnswerCancel);
        break;
    case kOkDisable:
        answerAndClose(accept ? kAnswerOk : kAnswerDisable);
        break;
    default:
        // The wizard's Next page and the panel-only sets take no key.
        break;
    }
    return true;
}

bool MessageBoxWindow::touchPress(const ScrPoint& point, int32_t touchFlag)
{
    // A stale answer (of a box that ran meanwhile) must not count as this touch's button.
    mAnswer = kAnswerNone;
    if (!Window::touchPress(point, touchFlag)) {
        // No child took the touch. A box without buttons closes on a touch anywhere. One with
        // buttons ignores touches inside it and closes with kAnswerNone on one outside, unless it
        // is a buttons-only box, which ignores those too.
        if (mButtonSet != kNoButtons && (mButtonsOnly || mRect.containsTouch(point)))
            return true;
        playSound(kKeyClick);
        close(mRepaintOnClose);
        return true;
    }
    int32_t answer = mAnswer;
    // The touch went to a child that gives no answer, such as the entry field, so the box stays
    // open.
    if (answer == kAnswerNone)
        return true;
    if (mButtonSet == kEntryOkCancel && answer == kAnswerOk)
        copyEntry(true);
    answerAndClose(answer);
    return true;
}

void MessageBoxWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    context.pushState();
    ScrRect rect(mRect);
    rect.offset(x, y);
    int32_t left = rect.getLeft();
    int32_t right = rect.getRight();
    int32_t top = rect.getTop();
    int32_t bottom = rect.getBottom();
    if (isHidden()) {
        context.fillRect(left, right, top, bottom, context.getBackgroundColor());
    } else {
        int32_t scheme = mButtonSet != kNoButtons ? 0 : schemeForKind(mKind);
        context.setJustification(2);
        context.setColor(scheme);
        context.setFontSize(16);
        drawRoundedPanel(context, left, right, top, bottom, scheme, 1, 15);
        // Button sets outside this range get the bare panel without the message. Within it the
        // text ends above whatever lies below: with bottom at 299 it stops at 289 without buttons
        // and at 199 above an entry field.
        if (mButtonSet >= kNoButtons && mButtonSet <= kOkDisable) {
            int32_t textBottom = bottom - kMargin;
            if (mButtonSet == kEntryOkCancel)
                textBottom = bottom - kTextBottomWithField;
            else if (mButtonSet != kNoButtons)
                textBottom = bottom - kMargin - kButtonHeight;
            uiLinks().drawMultilineText(context, mMessageText, left + kMargin, right - kMargin, top + kMargin,
                                        textBottom, false, 0);
        }
        // Comes after the panel, which would otherwise cover the buttons and the field.
        Window::paint(context, x, y, mode);
    }
    Control::setDirty(false);
    context.popState();
}

void MessageBoxWindow::close(bool repaint)
{
    // Closing ends the box's part in the answer hand-over; a handler run later (from the
    // repaint below, say) answers an outer box instead.
    unlinkOpen();
    // A box that ran meanwhile may have left its answer in the global; this box's readers get
    // this box's answer.
    if (isRunning())
        gMessageBoxResult = mAnswer;
    ModalWindow::close(repaint);
}

int32_t MessageBoxWindow::getResult() { return mAnswer; }

// Having no buttons, it can also be closed before its time by a touch anywhere.
TimedMessageBoxWindow::TimedMessageBoxWindow(const ScrRect& rect, const String& text, int32_t kind, double seconds)
    : MessageBoxWindow(rect, text, kNoButtons, kind, 7, nullptr, seconds, true)
{}

void setMessageBoxFieldFactory(MessageBoxFieldFactory factory) { gFieldFactory = factory; }

MessageBoxFieldFactory messageBoxFieldFactory() { return gFieldFactory; }

namespace {

// The caller's counted reference keeps the box alive through the loop, since box is only a plain
// pointer.
int32_t runBox(MessageBoxWindow* box, CountPtr<Control>& held)
{
    if (!gDesktop.isValid()) {
        // Nothing could route input to the box, so its loop would never end.
        logLine("showMessageBox: no desktop");
        box->close(false);
        return MessageBoxWindow::kAnswerNone;
    }
    gDesktop->addChild(held);
    int32_t answer = box->runModal();
    // Set once more from the returned answer, because the repaint on closing may have run another
    // box that changed the global.
    gMessageBoxResult = answer;
    return answer;
}

}  // namespace

int32_t showMessageBox(const String& text, int32_t buttonSet, int32_t kind, int32_t editType, String* editResult,
                       bool repaintOnClose, int32_t width, int32_t height)
{
    ScrRect rect(width, height, 0, 0, ScrRect::kCentred);
    MessageBoxWindow* box = new MessageBoxWindow(rect, text, buttonSet, kind, editType, editResult, 0, repaintOnClose);
    CountPtr<Control> held(box);
    return runBox(box, held);
}

int32_t showButtonsOnlyBox(const String& text, int32_t buttonSet, bool repaintOnClose, int32_t width, int32_t height)
{
    ScrRect rect(width, height, 0, 0, ScrRect::kCentred);
    MessageBoxWindow* box =
        new MessageBoxWindow(rect, text, buttonSet, MessageBoxWindow::kKindBlue, 10, nullptr, 0, repaintOnClose);
    box->setButtonsOnly(true);
    CountPtr<Control> held(box);
    return runBox(box, held);
}

int32_t showTimedMessage(const String& text, int32_t kind, double seconds)
{
    ScrRect rect(400, 170, 0, 0, ScrRect::kCentred);
    MessageBoxWindow* box = new TimedMessageBoxWindow(rect, text, kind, seconds);
    CountPtr<Control> held(box);
    return runBox(box, held);
}

void registerMessageBoxCommands() { CMD_Register(cmd::kMessageBoxHandler, messageBoxHandler); }

// Makes the handler, which is private to this source, callable from outside.
int32_t messageBoxHandlerCommand(ParamList& input, ParamList& output, ParamList& registered)
{
    return messageBoxHandler(input, output, registered);
}
