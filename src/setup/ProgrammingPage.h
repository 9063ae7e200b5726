#pragma once
// The programming page: the stitch radius of the video edge detection, read and stored with the
// other video settings through "VedSetupData", which it passes through unchanged. A radius outside
// 10 to 50, or an emptied box, keeps the stored one.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

class SetupCenterProgrammingWindow : public SetupPage {
public:
    SetupCenterProgrammingWindow();
    ~SetupCenterProgrammingWindow() override;

    void save() override;
    void load() override;

    Control* radiusBox() const { return mRadius.isValid() ? &*mRadius : nullptr; }

private:
    CountPtr<Control> mRadius;
};

CountPtr<Control> makeProgrammingPage();
