/*
 * Keeps the actions that revert the latest operation on one global stack, with the count of open
 * groups deciding whether a push empties it first. Undo pops and runs actions until none is left,
 * then clears, which also closes open groups. The Undo pad is marked for repainting around each
 * change between an empty and a filled stack.
 */
#include "programs/core/UndoStack.h"

#include "module/OtLog.h"
#include "programs/core/ProgramClient.h"
#include "programs/core/ProgramManager.h"
#include "ui/DesktopWindow.h"

Stack<CountPtr<UndoAction>> gUndoStack;
int32_t gInGroupUndo = 0;
int32_t gInUndo = 0;

namespace {

constexpr int16_t kUndoTopRightPad = 1001;

bool pushesRefused() { return gProgramManager.isRunning() || gInUndo != 0; }

// An undo that throws must not leave the flag set: every later push and step would be dropped.
struct InUndoScope {
    InUndoScope() { gInUndo = 1; }
    ~InUndoScope() { gInUndo = 0; }
    InUndoScope(const InUndoScope&) = delete;
    InUndoScope& operator=(const InUndoScope&) = delete;
};

}  // namespace

void refreshUndoButton()
{
    if (!gDesktop.isValid())
        return;
    CountPtr<Control> pad;
    if (gDesktop->findChildById(kUndoTopRightPad, pad) && pad.isValid())
        pad->setDirty(true);
}

void pushUndo(UndoAction* action)
{
    if (pushesRefused()) {
        delete action;
        return;
    }
    if (gInGroupUndo <= 0)
        clearUndo();
    // Outside a group, a null action has already emptied the stack by this point, so the previous
    // operation can no longer be undone.
    if (action == nullptr)
        return;
    if (gUndoStack.count() == 0)
        refreshUndoButton();
    gUndoStack.push(CountPtr<UndoAction>(action));
}

void beginGroupUndo()
{
    if (pushesRefused())
        return;
    if (gInGroupUndo <= 0)
        clearUndo();
    ++gInGroupUndo;
    gOtLog << "Begin gInGroupUndo: " << static_cast<long>(gInGroupUndo) << '\n';
}

void endGroupUndo()
{
    if (pushesRefused())
        return;
    // A clear inside an open group has already zeroed the count, so the late end must not take it
    // to -1.
    if (gInGroupUndo > 0)
        --gInGroupUndo;
    gOtLog << "End gInGroupUndo: " << static_cast<long>(gInGroupUndo) << '\n';
}

void clearUndo()
{
    if (gUndoStack.count() > 0)
        refreshUndoButton();
    gUndoStack.removeAll();
    gInGroupUndo = 0;
}

void undoLast()
{
    if (gProgramManager.isRunning()) {
        programClient().stopRun();
        return;
    }
    try {
        for (;;) {
            // The last action is about to be popped; the final clearUndo then finds the stack
            // empty and marks nothing, so the pad is marked here.
            if (gUndoStack.count() == 1)
                refreshUndoButton();
            CountPtr<UndoAction> action;
            if (!gUndoStack.pop(action) || !action.isValid())
                break;
            InUndoScope scope;
            action->undo();
        }
    } catch (...) {
        // The operation is half reverted; what is left of it cannot be undone either.
        clearUndo();
        throw;
    }
    clearUndo();
}
