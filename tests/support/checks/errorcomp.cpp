// The listener the error compensation tells of its work.
#include "errorcomp/CorrectionEvents.h"
#include "support/GlobalCheck.h"

#include <cstdio>
#include <string>

TARVO_GLOBAL_CHECK(correctionEvents, [] {
    char text[48];
    std::snprintf(text, sizeof text, "%p", static_cast<const void*>(&correctionEvents()));
    return std::string(text);
});
