#include "asker/Asker.h"
#include "services/BusNames.h"
// Names top's command: no include of top's, yet an ask of it that the bus's figures count.
const char* askerName() { return cmd::kRing.text; }
