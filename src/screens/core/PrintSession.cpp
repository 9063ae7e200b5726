#include "screens/core/PrintSession.h"

#include "module/OtLog.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"

namespace {
bool gPrintRunning = false;
// Long enough to read, short enough that the running print is not held up for long: the box
// is modal, inside the step between two of its pages.
constexpr double kRefusalSeconds = 2.0;
}  // namespace

PrintSession::PrintSession() : mHeld(!gPrintRunning) { gPrintRunning = true; }

PrintSession::~PrintSession()
{
    if (mHeld)
        gPrintRunning = false;
}

bool PrintSession::running() { return gPrintRunning; }

bool refusedWhilePrinting(const char* what)
{
    if (!gPrintRunning)
        return false;
    gOtLog << "Print refused: a print job is running (" << what << ")" << '\n';
    showTimedMessage(currentText("PrintRunning"), 0, kRefusalSeconds);
    return true;
}
