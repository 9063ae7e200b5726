#pragma once
// The programmable buttons page: the function of each programmable input (three board buttons,
// two foot switches, two wide keys) and, for the board buttons, level or edge triggering and the
// active state. A function is stored as its position in the list as offered now, which leaves
// out the entries the machine does not have. A save stores every input and configures the
// board's input lines.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <array>

class CncButtonsSetupWindow : public SetupPage {
public:
    static constexpr int32_t kInputs = 7;
    static constexpr int32_t kButtons = 3;

    CncButtonsSetupWindow();
    ~CncButtonsSetupWindow() override;

    void save() override;
    void load() override;

    Control* function(int32_t input) const;
    Control* levelBox(int32_t button) const;
    Control* activeHighBox(int32_t button) const;
    // The list offered, null-ended.
    const char* const* functionList() const { return mFunctions.data(); }

private:
    std::array<const char*, 16> mFunctions{};
    std::array<CountPtr<Control>, kInputs> mChoices;
    std::array<CountPtr<Control>, kButtons> mLevels;
    std::array<CountPtr<Control>, kButtons> mActiveHigh;
};

CountPtr<Control> makeCncButtonsPage();
