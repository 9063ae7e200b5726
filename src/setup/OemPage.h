#pragma once
// The machine configuration page: one check box per switch of the machine configuration, and the
// "Dump Sram" button that writes the settings image report into the log.
//
// A switch is written only when its box differs from what the page showed at load: the strict
// queries show what is in effect, which may differ from what is stored, so an untouched box must
// not overwrite its stored value. A save that changed a stored switch (all but the small optic
// field of view) ends the program for a restart; every save rebuilds the item list.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <array>

class SetupCenterOemWindow : public SetupPage {
public:
    enum Row {
        kOe,
        kZAxis,
        kQAxis,
        kVed,
        kSmallFov,
        kCnc,
        kXyManual,
        kZCnc,
        kLaser,
        kBottomLight,
        kTopLight,
        kQuadLight,
        kLorun,
        kJoystickPid,
        kInverted,
        kDebug,
        kRowCount
    };

    SetupCenterOemWindow();
    ~SetupCenterOemWindow() override;

    void save() override;
    void load() override;

    // The row's check box; null when the row is not built.
    Control* box(Row row) const { return mBoxes[row].isValid() ? &*mBoxes[row] : nullptr; }

private:
    std::array<CountPtr<Control>, kRowCount> mBoxes;
    std::array<bool, kRowCount> mShown{};
};

CountPtr<Control> makeOemPage();
