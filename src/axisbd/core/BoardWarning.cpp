/*
 * Routes a warning to the installed box, or to the board log without one.
 */
#include "axisbd/core/BoardWarning.h"

#include "axisbd/core/AxBdLog.h"

#include <atomic>

namespace {

constinit std::atomic<BoardWarningBox> gBox{nullptr};
constinit AxBdLog gWarningLog;

}  // namespace

void setBoardWarningBox(BoardWarningBox box) { gBox.store(box); }

void showBoardWarning(const char* text, const char* title)
{
    // Loaded once, so the test and the call use the same pointer.
    BoardWarningBox box = gBox.load();
    if (box != nullptr)
        box(text, title);
    else
        gWarningLog.printf("%s: %s", title, text);
}
