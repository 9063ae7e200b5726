#pragma once
// The commands top answers.
#include "services/BusNames.h"
namespace cmd {

inline constexpr CommandName kChimeTest{"Chime Test"};

}  // namespace cmd
