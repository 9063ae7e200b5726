// What the part programs ask of the feature model, the measurement and the main screens, and the
// program manager's answers to the modules below it.
#include "tarvo/Wiring.h"

#include "devices/InputEvents.h"
#include "features/Feature.h"
#include "features/FeatureList.h"
#include "measure/Finish.h"
#include "measure/MainKeys.h"
#include "measure/Measurement.h"
#include "partprograms/PartProgramsService.h"
#include "programs/ProgramLinks.h"
#include "programs/ProgramManager.h"
#include "programs/ProgramStep.h"
#include "screens/LivePosition.h"
#include "screens/MainState.h"
#include "screens/MainTabsWindow.h"
#include "screens/MainWindow.h"

namespace {

constexpr int32_t kPointType = 7;

class MainProgramLinks final : public ProgramLinks {
public:
    int32_t featureCount() override { return gFeatureList.isValid() ? gFeatureList->getCount() : 0; }
    int32_t nextFeatureId() override { return gFeatureList.isValid() ? gFeatureList->getNext() : 1; }
    void clearPart() override
    {
        if (gFeatureList.isValid()) {
            gFeatureList->setDisp(false);
            gFeatureList->clear();
        }
        gMeasuredFeature = CountPtr<Feature>();
        gLastFeature = CountPtr<Feature>();
    }
    void selectStepFeature(ProgramStep& step) override
    {
        CountPtr<Feature> feature;
        if (step.getFeature(feature) && feature.isValid())
            gLastFeature = feature;
    }
    const void* measuredFeature() override { return gMeasuredFeature.isValid() ? &*gMeasuredFeature : nullptr; }
    void markFeature(int32_t id) override
    {
        CountPtr<Feature> feature;
        if (gFeatureList.isValid() && gFeatureList->findById(id, feature) && feature.isValid())
            feature->setMarked(true);
    }
    void clearConstructionParents() override { gParentCount = 0; }
    bool isAutoFocusAborted() override { return gAbortRequest; }
    void clearAutoFocusAborted() override { gAbortRequest = false; }

    bool isMeasuring() override { return ::isMeasuring(); }
    int32_t measuredPointCount() override { return gPointsEntered; }
    bool isMeasuringImageFeature() override { return ::isMeasuringImageFeature(); }
    void endMeasuring() override { endMeasuringState(); }
    void beginPointMeasurement() override { beginMeasurement(kPointType, false); }
    void storePointTarget(const PosVec& target) override { storeGuideTarget(target); }
    // The measured feature's scan line: from the approach distance before the point along its
    // direction to the search distance after it.
    bool scanLine(const PosVec& point, const UnitVec& direction, double approach, double search, PosVec& start,
                  PosVec& end) override
    {
        if (!gMeasuredFeature.isValid())
            return false;
        start = point - direction * approach;
        end = point + direction * search;
        return true;
    }
    bool isInsideProgramFeatureBox(const PosVec& position, double q) override
    {
        PosVec low, high;
        return ::isInsideProgramFeatureBox(position, q, low, high);
    }

    void selectMeasuringTab() override
    {
        MainWindow* window = mainWindow();
        if (window != nullptr && gMainTabKinds[gCurrentMainTab] != kTabMeasure)
            window->selectTab(kTabMeasure);
    }
    void setViewMode(int32_t mode, int32_t flag) override
    {
        if (MainWindow* window = mainWindow())
            window->setViewMode(mode, flag != 0);
        else
            gViewMode = mode;
    }
    void pressQuitOnMainWindow() override
    {
        if (MainWindow* window = mainWindow())
            window->handleKeyPress(kKeyQuit);
    }
};

MainProgramLinks gProgramLinks;

}  // namespace

void installProgramLinks()
{
    setProgramLinks(&gProgramLinks);
    setPartPrograms(&partProgramsService());
}

void restoreProgramLinks()
{
    setPartPrograms(nullptr);
    setProgramLinks(nullptr);
}
