#pragma once
// The main screens' share of the main-loop step played by a test: the idle tick runs the test's
// step (the idle callbacks unless given another), the status step runs nothing; every other
// question goes on to the main screens that were installed before it (the real ones or a fake).
// Modal windows of the toolkit run their loop on these steps, so a test answers a real box from
// an idle callback. Installed while it lives; it puts back what it found.

#include "misc/TimerCmdList.h"
#include "services/MainScreen.h"
#include "services/ScopedService.h"

class MainLoopSteps : public MainScreen {
public:
    explicit MainLoopSteps(void (*idle)() = runIdleCallbacks) : mIdle(idle) {}

    void systemStatusStep() override {}
    void idleTick() override
    {
        if (mIdle != nullptr)
            mIdle();
    }

    void markWindowDirty(int16_t id) override { mNext.markWindowDirty(id); }
    void repaintPointCount() override { mNext.repaintPointCount(); }
    void repaintPartial() override { mNext.repaintPartial(); }
    void showMainScreen() override { mNext.showMainScreen(); }
    void beginMeasurementEvent(ParamList& arguments) override { mNext.beginMeasurementEvent(arguments); }
    bool handleKeyPress(int32_t key) override { return mNext.handleKeyPress(key); }
    void selectMeasureTab() override { mNext.selectMeasureTab(); }
    void printFeatureView(const CountPtr<Feature>& feature) override { mNext.printFeatureView(feature); }
    bool askOpenFileName(String& path) override { return mNext.askOpenFileName(path); }
    void repaintExtraMenu() override { mNext.repaintExtraMenu(); }
    bool enterVideoHeightPoint() override { return mNext.enterVideoHeightPoint(); }
    void openButtonSelection(Array<CountPtr<String>>& labels, int32_t current, const char* command) override
    {
        mNext.openButtonSelection(labels, current, command);
    }

private:
    void (*mIdle)();
    ScopedService<MainScreen> mInstalled{this, mainScreen, setMainScreen};
    MainScreen& mNext = mInstalled.previous();
};
