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
// top lies below and caller declares it: each send by name could be a typed call, on one line, split
// over lines or through a helper of caller's own that takes the name.
#include "top/BusNames.h"
int callerSends() { return CMD_Execute(cmd::kChimeTest); }
// clang-format off
int callerSendsSplit()
{
    return CMD_Execute(
        cmd::kChimeTest);
}
// clang-format on
int sendByName(CommandName command) { return CMD_Execute(command); }
int callerSendsThroughHelper() { return sendByName(cmd::kChimeTest); }
#include "CallerMade.inc"
