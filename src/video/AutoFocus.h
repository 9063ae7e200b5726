#pragma once
// The auto focus over the image contrast: its scan and focus-width teach drive Z on the CNC board and
// hear of each Z move's end through setMotionState. The CNC layer and the video probe call it.

#include <atomic>
#include <cstdint>

class AutoFocus {
public:
    // 1 moving, 0 ended, 2 CNC error; a completed move (3) counts as ended.
    void setMotionState(int32_t state);
    int32_t getMotionState() const { return mMotionState.load(); }
    // The teach waits for ENTER; the magnification page and tool mode 7 hand it over.
    void setTeachKey(int32_t key);
    bool isTeachWaiting() const { return mTeachWaiting; }

private:
    std::atomic<int32_t> mMotionState{0};
    bool mTeachWaiting = false;
    int32_t mTeachKey = 0;
};

extern AutoFocus gAutoFocus;
