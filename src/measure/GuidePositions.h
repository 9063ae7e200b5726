#pragma once
// Guide positions lead the operator through points to be measured by hand. The list comes from
// "GuidePositions.txt" on the USB drive, read when a drive comes. While active, the remaining
// position nearest to the stage is the target: a point measurement starts, the DRO (and the data
// output) shows the distance still to go, the title pane the progress "n of m"; the finished
// point keeps the target and the next nearest position follows. Positions are part coordinates
// in millimetres. Main-loop thread only.

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "posvec/PosVec.h"

#include <cstdint>

class GuidePositions {
public:
    // More lines than this end the reading (logged).
    static constexpr uint32_t kMaxPositions = 10000;
    static constexpr const char* kFileName = "GuidePositions.txt";

    bool isActive() const { return mActive; }
    int32_t getTotal() const { return mTotal; }
    // The 1-based number shown.
    int32_t getCurrentNumber() const { return mCurrent + 1; }
    PosVec& getTarget(PosVec& out) const
    {
        out = mTarget;
        return out;
    }
    static double distance(const PosVec& a, const PosVec& b);
    // The remaining position nearest to the stage becomes the target; false when inactive, just
    // loaded or nothing is left.
    bool selectNearest();
    // The finished point keeps the target; then the next target and its measurement, or the end.
    void next();
    // Reads the file; a list of at least one position starts the guidance.
    void load();
    // The drive came or went: guidance stops, and starts again from the file of a drive there.
    void restart();
    // Cancels a measurement in progress (QUIT to the main window) and clears.
    void stop();
    void clear();

private:
    Array<CountPtr<PosVec>> mRemaining;
    PosVec mTarget;
    bool mActive = false;
    int32_t mCurrent = 0;
    int32_t mTotal = 0;
};

extern GuidePositions gGuidePositions;
