#pragma once
// What the board's windows ask of modules above them: the reference-mark search homes an axis
// through the machine (services/Machine.h), the encoder calibration saves and reloads the setup
// centre's encoder page (services/Setup.h).
//
// The main window's view mode is a stand-in value until the main screens exist.

#include <cstdint>

// The main window's view mode (0 live video, 1 DRO, ...), a stand-in until the main screens.
struct MainViewStandIn {
    static inline int32_t sViewMode = 1;
};
