#pragma once
// The shared fake of the main screens as the modules below them use them: every call recorded,
// the answers held as members. Installed while it lives.

#include "posvec/PosVec.h"
#include "services/MainScreen.h"
#include "services/ScopedService.h"
#include "string/String.h"

#include <functional>
#include <string>
#include <vector>

class RecordingMainScreen : public MainScreen {
public:
    void markWindowDirty(int16_t id) override { dirtied.push_back(id); }
    void repaintPointCount() override { ++pointCountPaints; }
    void repaintPartial() override { ++partialPaints; }
    void showMainScreen() override { ++mainScreenShows; }
    void setViewMode(int32_t newMode, bool flag) override
    {
        viewModes.push_back(newMode);
        viewModeFlags.push_back(flag);
    }
    void beginMeasurementEvent(ParamList&) override { ++measurementsBegun; }
    bool handleKeyPress(int32_t key) override
    {
        keys.push_back(key);
        return takesKeys;
    }
    void selectMeasureTab() override { ++measureTabSelections; }
    void printFeatureView(const CountPtr<Feature>& feature) override
    {
        printedViews.push_back(feature.isValid() ? &*feature : nullptr);
    }
    bool askOpenFileName(String& path) override
    {
        ++fileQuestions;
        if (chosenFile.empty())
            return false;
        path = String(chosenFile.c_str());
        return true;
    }
    bool isInsideStepFeatureBox(double, PosVec& low, PosVec& high) override
    {
        low = stepBoxLow;
        high = stepBoxHigh;
        return insideStepBox;
    }
    void paintFeatureViewFrame(DeviceContext&, const ScrRect&) override { ++featureViewFrames; }

    // The answers.
    bool takesKeys = false;
    std::string chosenFile;  // empty: nothing chosen
    bool insideStepBox = false;
    PosVec stepBoxLow{0, 0, 0}, stepBoxHigh{10, 5, 2};
    // The calls.
    std::vector<int16_t> dirtied;
    std::vector<int32_t> keys;
    std::vector<int32_t> viewModes;
    std::vector<bool> viewModeFlags;
    int pointCountPaints = 0;
    int partialPaints = 0;
    int mainScreenShows = 0;
    int measurementsBegun = 0;
    int measureTabSelections = 0;
    std::vector<const Feature*> printedViews;  // not held
    int fileQuestions = 0;
    // The test's own main-loop steps, run by the status step and the idle tick when given.
    int featureViewFrames = 0;

private:
    ScopedService<MainScreen> mInstalled{this, mainScreen, setMainScreen};
};
