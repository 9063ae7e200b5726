#include "held/Held.h"
#include "services/Chime.h"

#include <functional>
// Asks top only through a reference held from the accessor, which is a call all the same.
int heldRing()
{
    Chime& bell = chime();
    return bell.ring();
}
// Each other spelling of a use asks top as well: a space before the call, a function pointer taken
// by address and by name, the accessor named in a macro and handed to std::invoke.
// clang-format off
int heldSpaced() { return chime ().ring(); }
// clang-format on
Chime& (*const heldAddress)() = &chime;
Chime& (*const heldNamed)() = chime;
#define HELD_BELL chime
int heldMacro() { return HELD_BELL().ring(); }
int heldInvoked() { return std::invoke(chime).ring(); }
