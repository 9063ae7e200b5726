#pragma once
// The auto-home page: whether the machine homes its axes by itself, whether it searches for
// reference marks only after reaching the end of travel, and per CNC axis the starting direction
// and the search velocity. A save stores them; the next homing reads them.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <array>

class CncAutoHomeSetupWindow : public SetupPage {
public:
    CncAutoHomeSetupWindow();
    ~CncAutoHomeSetupWindow() override;

    void save() override;
    void load() override;

    Control* enableBox() const { return mEnable.isValid() ? &*mEnable : nullptr; }
    Control* safeMovesBox() const { return mSafeMoves.isValid() ? &*mSafeMoves : nullptr; }
    Control* reversedBox(int32_t axis) const;
    Control* velocityBox(int32_t axis) const;
    Control* letter(int32_t axis) const;

private:
    CountPtr<Control> mEnable;
    CountPtr<Control> mSafeMoves;
    std::array<CountPtr<Control>, 4> mReversed;
    std::array<CountPtr<Control>, 4> mVelocity;
    std::array<CountPtr<Control>, 4> mLetters;
};

CountPtr<Control> makeCncAutoHomePage();
