/*
 * Shows a stored text in a message box during a run and lets a touch on the step's page edit it.
 * The text is the only thing saved, and the same length limit holds for typing and for loading, so
 * an edited message can be read back.
 */
#include "programs/core/ProgramStepUserMessage.h"

#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "module/OtLog.h"
#include "programs/core/ProgramIcons.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramRun.h"
#include "storage/TokenFile.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/UiLinks.h"

namespace {

constexpr int16_t kCentrePane = 1005;

}  // namespace

// getTypeName() answers mName, and the program file stores that as the tag from which the step is
// made again, so it has to stay equal to kTypeName.
ProgramStepUserMessage::ProgramStepUserMessage() : mName(kTypeName) {}

ProgramStepUserMessage::ProgramStepUserMessage(const String& message) : mName(kTypeName), mMessage(message) {}

String ProgramStepUserMessage::getDisplayName() { return lookupText("ProgStepUserMsg"); }

void ProgramStepUserMessage::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    setRunTick(tick);
    // The flag is up only around the box call, and the result is set after it returns.
    gProgramRun.setModalShown(true);
    showMessageBox(mMessage, MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindBlue, 10, nullptr, true, 400, 170);
    gProgramRun.setModalShown(false);
    result = new ExecuteStepResultNextStep;
}

bool ProgramStepUserMessage::touchPress(const ScrPoint& point, int32_t)
{
    if (!mRect.containsTouch(point))
        return false;
    // The keyboard works on a copy, so a cancelled or overlong entry leaves the message alone; 256
    // characters are taken, 257 are not.
    String edited = mMessage;
    const bool accepted = askKeyboardText(edited, 1, static_cast<int32_t>(kMaxLength));
    if (accepted && edited.length() <= kMaxLength)
        mMessage = edited;
    CountPtr<Control> pane;
    if (gDesktop.isValid() && gDesktop->findChildById(kCentrePane, pane) && pane.isValid()) {
        pane->setDirty(true);
        gPaintScheduler.requestPaintIfNecessary();
    }
    // A touch inside the step counts as handled even if the edit was cancelled.
    return true;
}

void ProgramStepUserMessage::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    ScrRect r(mRect);
    r.offset(x, y);
    context.pushState();
    context.setColor(0);
    context.setFont(0);
    context.setFontSize(20);
    context.setJustification(2);
    const int32_t left = r.getLeft();
    const int32_t top = r.getTop();
    // The right and bottom limits are the last pixels inside, with 25 rows kept free below: a 400
    // by 200 step at 0, 0 gives 399 and 174.
    uiLinks().drawMultilineText(context, mMessage, left, left + r.getWidth() - 1, top, top + r.getHeight() - 1 - 25,
                                false, 0);
    context.popState();
    Control::setDirty(false);
}

bool ProgramStepUserMessage::save(TokenFile& file)
{
    TokenScope scope(file, "UserMessage");
    return scope.entered() && file.writeString("msg", mMessage);
}

bool ProgramStepUserMessage::load(TokenFile& file)
{
    TokenScope scope(file, "UserMessage");
    String message;
    if (!scope.entered() || !file.readString("msg", message))
        return false;
    // Longer than the keyboard could have typed: not a message this unit wrote.
    if (message.length() > kMaxLength) {
        gOtLog << "UserMessage: message of " << message.length() << " characters refused" << '\n';
        return false;
    }
    // Set only after the length check, so a refused record keeps the previous text.
    mMessage = message;
    return true;
}

ScrBitmap* ProgramStepUserMessage::getIcon() { return &gUserMessageStepBitmap; }
