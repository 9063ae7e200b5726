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
int ringOf(Chime& bell) { return bell.ring(); }
int callerPointer()
{
    Chime* bell = &chime();
    return bell->ring();
}
// clang-format off
int callerSplit()
{
    return chime()
        .ring();
}
// clang-format on
int callerPassed() { return ringOf(chime()); }
#include "CallerMade.inc"
