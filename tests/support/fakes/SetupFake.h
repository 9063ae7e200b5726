#pragma once
// The shared fake of the setup centre: its answers as public members and a count of each request.
// Installed while it lives.

#include "services/ScopedService.h"
#include "services/Setup.h"

#include <functional>

class SetupFake : public Setup {
public:
    bool isShownPage(const Control* page) override { return page != nullptr && page == shownPage; }
    void leaveSetupCentre() override
    {
        ++leaves;
        if (onLeave)
            onLeave();
    }
    void runReportHeaderWindow() override { ++headerEdits; }

    const Control* shownPage = nullptr;
    std::function<void()> onLeave;  // what leaving does besides being counted

    int leaves = 0;
    int headerEdits = 0;

private:
    ScopedService<Setup> mInstalled{this, setupCentre, setSetupCentre};
};
