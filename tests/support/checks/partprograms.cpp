// The client a run asks of the CNC motion.
#include "partprograms/RunMotion.h"
#include "support/GlobalCheck.h"

#include <cstdint>
#include <string>

TARVO_GLOBAL_CHECK(runMotion, [] { return std::to_string(reinterpret_cast<uintptr_t>(&runMotion())); });
