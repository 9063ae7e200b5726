#include "services/Chime.h"
#include "top/Top.h"
int callerValue() { return topValue() + chime().ring(); }
int callerQualified() { return ::chime().ring(); }
int callerHeld()
{
    Chime& bell = chime();
    return bell.ring();
}
int callerBraced()
{
    auto& bell{::chime()};
    return bell.ring();
}
#include "CallerMade.inc"
