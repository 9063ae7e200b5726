// The serial port table's slots.
#include "serial/Rs232PortTable.h"
#include "support/GlobalCheck.h"

#include <string>

// Writes one word per port slot in index order, so two tables with equally many handlers in
// different slots still differ.
TARVO_GLOBAL_CHECK(gRs232PortTable, [] {
    std::string slots;
    for (int32_t index = 0; index < Rs232PortTable::kPorts; ++index)
        slots += gRs232PortTable.getHandler(index) != nullptr ? "port " : "empty ";
    return slots;
});
