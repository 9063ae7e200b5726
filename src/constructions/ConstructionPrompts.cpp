/*
 * Shows the operator the two boxes a construction can need and tells whether a part program is
 * running. Neither box function checks for a running program itself, so the caller has to ask
 * isReplaying first.
 */
#include "constructions/ConstructionPrompts.h"

#include "programs/core/ProgramManager.h"
#include "string/String.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"

#include <cmath>

namespace {

constexpr int32_t kBoxWidth = 400;
constexpr int32_t kBoxHeight = 170;
constexpr int32_t kNoEntry = 10;
constexpr int32_t kNumberEntry = 11;

}  // namespace

void showMissingPoints(int32_t needed, int32_t have)
{
    // With 5 points needed and 3 present, the "#" becomes 2.
    String text = currentText("MinPointsNeeded");
    text.strReplace('#', String(static_cast<long>(needed - have)));
    showMessageBox(text, MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindBlue, kNoEntry, nullptr, true, kBoxWidth,
                   kBoxHeight);
}

bool askOperatorValue(const char* key, double& value)
{
    String entry(1.0);
    const int32_t answer =
        showMessageBox(currentText(key), MessageBoxWindow::kEntryOkCancel, MessageBoxWindow::kKindBlue, kNumberEntry,
                       &entry, false, kBoxWidth, kBoxHeight);
    // value is written only after both tests, so a refused entry leaves the caller's number as it
    // was.
    if (answer != MessageBoxWindow::kAnswerOk)
        return false;
    // A text that is no finite number fails as Cancel does.
    const double entered = entry.toDouble();
    if (!std::isfinite(entered))
        return false;
    value = entered;
    return true;
}

bool isReplaying() { return gProgramManager.isRunning(); }
