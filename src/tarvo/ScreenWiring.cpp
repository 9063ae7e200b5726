// The main screens' share of the main-loop step: their system-status step and idle tick take the
// shell's slots, which keep the shell's own parts while the screens are not wired.
#include "tarvo/Wiring.h"

#include "clientex/HostShell.h"
#include "screens/MainHandlers.h"

namespace {

void runIdleTick() { idleTick(); }

}  // namespace

void installScreenParts()
{
    shellParts().statusStep = systemStatusStep;
    shellParts().idleTick = runIdleTick;
}

void restoreScreenParts()
{
    const ShellParts defaults = defaultShellParts();
    shellParts().statusStep = defaults.statusStep;
    shellParts().idleTick = defaults.idleTick;
}
