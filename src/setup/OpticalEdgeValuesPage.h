#pragma once
// The optical edge's values page: the debounce time and distance of the edge signal (for every
// magnification) and the sensor's potentiometers, offset and gains of the current magnification.
// A save sends the debounce values to the axis board and programs the sensor at once. A value
// outside its box's limits, or an emptied box, keeps what is stored.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <cstdint>

// The stored debounce distance and time handed to the board in use, as a save does: a CNC board
// takes the distance in counts.
void handOeDebounceDistanceToBoard();
void handOeDebounceTimeToBoard();

class SetupCenterOeWindow : public SetupPage {
public:
    enum Field : int32_t {
        kDebounceTime,
        kDebounceDistance,
        kScreenPot,
        kReferencePot,
        kScreenOffset,
        kScreenGain,
        kReferenceGain,
        kFieldCount
    };

    SetupCenterOeWindow();

    void save() override;
    void load() override;

    Control* field(Field which) const { return mBoxes[which].isValid() ? &*mBoxes[which] : nullptr; }

private:
    CountPtr<Control> mBoxes[kFieldCount];
};

CountPtr<Control> makeOpticalEdgeValuesPage();
