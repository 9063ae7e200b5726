#include "held/Held.h"
#include "services/Chime.h"
// Asks top only through a reference held from the accessor, which is a call all the same.
int heldRing()
{
    Chime& bell = chime();
    return bell.ring();
}
