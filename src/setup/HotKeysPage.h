#pragma once
// The hot keys page: the function of each programmable input (the two foot switches and the wide
// keys WIDE1 and WIDE2), which the keypad device keeps and performs.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <array>

class SetupCenterHotKeysWindow : public SetupPage {
public:
    static constexpr int32_t kSlots = 4;

    SetupCenterHotKeysWindow();
    ~SetupCenterHotKeysWindow() override;

    void save() override;
    void load() override;

    // The choice of the keypad's key slot (0 narrow foot switch, 1 wide, 2 WIDE1, 3 WIDE2).
    Control* choice(int32_t slot) const
    {
        return slot >= 0 && slot < kSlots && mChoices[slot].isValid() ? &*mChoices[slot] : nullptr;
    }

private:
    std::array<CountPtr<Control>, kSlots> mChoices;
};

CountPtr<Control> makeHotKeysPage();
