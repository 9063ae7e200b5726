#pragma once
// The squareness page: for the XY plane, and with a Z axis also for YZ and ZX, whether the
// correction is on and the observed and standard angles of a calibrated square (radians, shown
// in the display's angle format). Angles outside 89 to 91 degrees are refused block by block: a
// refused block keeps all three of its stored values, the other blocks are stored, one message
// tells of it and setup stays open.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <array>
#include <cstdint>

class SetupCenterSquarenessWindow : public SetupPage {
public:
    static constexpr int32_t kBlocks = 3;

    SetupCenterSquarenessWindow();

    void save() override;
    void load() override;

    // Null for a block that is not built.
    Control* enableChoice(int32_t block) const { return part(mEnabled, block); }
    Control* observedBox(int32_t block) const { return part(mObserved, block); }
    Control* standardBox(int32_t block) const { return part(mStandard, block); }

private:
    using Parts = std::array<CountPtr<Control>, kBlocks>;
    static Control* part(const Parts& parts, int32_t block)
    {
        return block >= 0 && block < kBlocks && parts[block].isValid() ? &*parts[block] : nullptr;
    }

    Parts mObserved;
    Parts mStandard;
    Parts mEnabled;
};

CountPtr<Control> makeSquarenessPage();
