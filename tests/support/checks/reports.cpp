// The client a printed report asks of its outputs.
#include "reports/PrintClient.h"
#include "support/GlobalCheck.h"

#include <cstdint>
#include <string>

TARVO_GLOBAL_CHECK(printClient, [] { return std::to_string(reinterpret_cast<uintptr_t>(&printClient())); });
