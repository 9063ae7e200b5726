#pragma once
// A planted owner's header that declares a name another header declares too.
#include "module/BusNames.h"
namespace cmd {
inline constexpr CommandName kZeroAxis{"Zero Axis"};
}  // namespace cmd
