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
// The accessor however spelt: a space before its call, taken as a function pointer by address and
// by name, named in a macro and handed to std::invoke.
#include <functional>
// clang-format off
int callerSpaced() { return chime ().ring(); }
// clang-format on
Chime& (*const callerAddress)() = &chime;
Chime& (*const callerNamed)() = chime;
#define CALLER_BELL chime
int callerMacro() { return CALLER_BELL().ring(); }
int callerInvoked() { return std::invoke(chime).ring(); }
// Names that only look like the accessor: a member (read in the class and in a member defined
// outside it), a parameter, a local and another namespace's function are no use of it.
struct Ringer {
    int chime = 0;
    int twice() const { return 2 * chime; }
    int thrice() const;
};
int Ringer::thrice() const { return 3 * chime; }
int ringerOf(int chime) { return chime + 1; }
namespace other {
int chime() { return 4; }
}  // namespace other
int callerOthers()
{
    const int chime = other::chime();
    return chime + Ringer{}.twice() + Ringer{}.thrice() + ringerOf(chime);
}
