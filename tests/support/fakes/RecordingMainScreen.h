#pragma once
// The shared fake of the main screens as the modules below them use them: every call recorded,
// the answers held as members. Installed while it lives.

#include "posvec/PosVec.h"
#include "services/MainScreen.h"
#include "string/String.h"

#include <string>
#include <vector>

class RecordingMainScreen : public MainScreen {
public:
    RecordingMainScreen() { setMainScreen(this); }
    ~RecordingMainScreen() override { setMainScreen(nullptr); }
    RecordingMainScreen(const RecordingMainScreen&) = delete;
    RecordingMainScreen& operator=(const RecordingMainScreen&) = delete;

    void markWindowDirty(int16_t id) override { dirtied.push_back(id); }
    void repaintPointCount() override { ++pointCountPaints; }
    void repaintPartial() override { ++partialPaints; }
    void showMainScreen() override { ++mainScreenShows; }
    int32_t viewMode() override { return mode; }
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
    bool isSetupActive() override { return setupActive; }
    bool isInsideStepFeatureBox(double, PosVec& low, PosVec& high) override
    {
        low = stepBoxLow;
        high = stepBoxHigh;
        return insideStepBox;
    }
    void paintFeatureViewFrame(DeviceContext&, const ScrRect&) override { ++featureViewFrames; }

    // The answers.
    int32_t mode = 1;
    bool takesKeys = false;
    std::string chosenFile;  // empty: nothing chosen
    bool setupActive = false;
    bool insideStepBox = false;
    PosVec stepBoxLow{0, 0, 0}, stepBoxHigh{10, 5, 2};
    // The calls.
    std::vector<int16_t> dirtied;
    std::vector<int32_t> keys;
    int pointCountPaints = 0;
    int partialPaints = 0;
    int mainScreenShows = 0;
    int measurementsBegun = 0;
    int measureTabSelections = 0;
    std::vector<const Feature*> printedViews;  // not held
    int fileQuestions = 0;
    int featureViewFrames = 0;
};
