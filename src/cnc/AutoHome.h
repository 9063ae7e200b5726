#pragma once
// Automatic homing of the CNC axes: one axis at a time, searching the end of travel, one or two
// reference marks. The board event dispatch feeds it the messages below while it is active.

#include <cstdint>

enum HomingMessage : int32_t {
    HAM_REF_MARK = 0,
    HAM_STOPPED = 1,
    HAM_FOLLOWING_ERROR = 2,
    HAM_LIMIT_SWITCH = 3,
    // A CNC move ended with an error or the operator cancelled: no name, every state aborts on it.
    HAM_UNNAMED_ERROR = 4,
};

class AutoHome {
public:
    // Neither idle nor done (so also while an abort waits for the stop).
    bool isActive() const { return mActive; }
    void handleInConZoneMessage(int32_t message);

private:
    bool mActive = false;
};

extern AutoHome gAutoHome;
