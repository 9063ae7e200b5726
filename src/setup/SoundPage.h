#pragma once
// The sound page: the volume of the unit's tones, 0 (silent) to 10, set at once when saved. An
// entry outside 0 .. 10 and an emptied box keep the volume.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

class SetupCenterSoundWindow : public SetupPage {
public:
    SetupCenterSoundWindow();

    void save() override;
    void load() override;

    Control* volumeBox() const { return mVolume.isValid() ? &*mVolume : nullptr; }

private:
    CountPtr<Control> mVolume;
};

CountPtr<Control> makeSoundPage();
