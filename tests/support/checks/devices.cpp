// The devices' clients.
#include "devices/Keypad.h"
#include "support/GlobalCheck.h"

#include <cstdint>
#include <string>

// The address tells which client is installed, not what it holds.
TARVO_GLOBAL_CHECK(keypadClient, [] { return std::to_string(reinterpret_cast<uintptr_t>(&keypadClient())); });
