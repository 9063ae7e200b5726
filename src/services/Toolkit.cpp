/*
 * Gives access to the installed toolkit, or to a default that draws nothing and logs the calls.
 */
#include "services/Toolkit.h"

#include "module/NotConnected.h"

namespace {

Toolkit gDefaultToolkit;
Toolkit* gToolkit = &gDefaultToolkit;

}  // namespace

void Toolkit::displayOff() { logNotConnected("Toolkit::displayOff"); }

void Toolkit::displayOn() { logNotConnected("Toolkit::displayOn"); }

// Stays true even after the default displayOff, which keeps no state to report back.
bool Toolkit::isDisplayOn()
{
    logNotConnected("Toolkit::isDisplayOn");
    return true;
}

int32_t Toolkit::showMessageBox(const String&, int32_t, int32_t, int32_t)
{
    logNotConnected("Toolkit::showMessageBox");
    return 0;
}

Toolkit& toolkit() { return *gToolkit; }

void setToolkit(Toolkit* toolkit) { gToolkit = toolkit != nullptr ? toolkit : &gDefaultToolkit; }
