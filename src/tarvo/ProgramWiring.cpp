// What the part programs ask of the feature model, the measurement, the main screens and the
// magnifications, the lights and the auto focus, the CNC settings and board, and the program view's
// store buttons answered by the program manager.
#include "tarvo/Wiring.h"

#include "axisbd/AxisBd.h"
#include "axisbd/CncBd.h"
#include "cnc/CncSettings.h"
#include "devices/InputEvents.h"
#include "features/Feature.h"
#include "features/FeatureList.h"
#include "measure/Finish.h"
#include "measure/MainKeys.h"
#include "measure/Measurement.h"
#include "misc/LampSettings.h"
#include "misc/SystemConfig.h"
#include "programs/ProgramLinks.h"
#include "programs/ProgramManager.h"
#include "programs/ProgramStep.h"
#include "screens/LivePosition.h"
#include "screens/MainState.h"
#include "screens/MainTabsWindow.h"
#include "screens/MainWindow.h"
#include "screens/ToolBarLinks.h"
#include "serial/DataOutput.h"
#include "ui/DesktopWindow.h"
#include "ui/PaintScheduler.h"
#include "video/AutoFocus.h"
#include "video/ImageController.h"
#include "video/LightController.h"
#include "video/Magnification.h"
#include "video/ProgramMagnificationControl.h"
#include "video/VideoAutoEnter.h"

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
    void sendAxisValues(const Array<String>& names) override { ::sendAxisValues(names); }
    void clearConstructionParents() override { gParentCount = 0; }
    bool isVideoAutoEnter() override { return gVideoAutoEnter.isOn(); }
    void setVideoAutoEnter(bool on) override { gVideoAutoEnter.setOn(on); }
    bool magnificationOffsets(double& x, double& y) override
    {
        CountPtr<Magnification> mag;
        if (!gMagnificationList.getCurrentMag(mag))
            return false;
        x = mag->mOffset.x();
        y = mag->mOffset.y();
        return true;
    }
    double opticalEdgeSize() override
    {
        MagOeData data;
        return ::getCurMagOeData(data) ? data.mEdgeZone : 0.0;
    }
    void recordOpticalState() override
    {
        if (gSystemConfig.isVedEnabled() || gSystemConfig.isOeEnabled())
            recordMagnificationStep();
        if (gSystemConfig.isVedEnabled() && gLampSettings.isImageControlAllowed())
            recordImageControlStep();
        if (gSystemConfig.isLightControlAvailable())
            recordLightControlStep();
    }
    void initializeAutoFocus() override { gAutoFocus.initialize(); }
    int32_t autoFocusScan(PosVec& position) override { return gAutoFocus.scan(position); }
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
    void markWindowDirty(int16_t id) override
    {
        ::markWindowDirty(id);
        gPaintScheduler.requestPaint();
    }
    void pressQuitOnMainWindow() override
    {
        if (MainWindow* window = mainWindow())
            window->handleKeyPress(kKeyQuit);
    }
    void pressEnterOnDesktop() override
    {
        if (gDesktop.isValid())
            gDesktop->keyPress(kKeyEnter);
    }
    double cncVelocity(int32_t axis) override { return gCncSettings.getVelocity(axis); }
    double conZone(int32_t axis) override { return gCncSettings.getConZone(axis); }
    double vedMoveDelay() override { return gCncSettings.getVedMoveDelay(); }
    int32_t probingSpeed() override { return gCncSettings.getProbingSpeed(); }
    int32_t nonProbingSpeed() override { return gCncSettings.getNonProbingSpeed(); }
    double approachDistance() override { return gCncSettings.getApproachDistance(); }
    double searchDistance() override { return gCncSettings.getSearchDistance(); }
    int32_t defaultFixturingMode() override { return gCncSettings.getDefaultFixturingMode(); }
    bool isPartFollow() override { return gCncSettings.isPartFollow(); }
    void setPartFollow(bool on) override { gCncSettings.setPartFollow(on); }
    void stopCnc() override
    {
        if (gCncBd != nullptr)
            gCncBd->stopCnc();
    }
    void setCncVelocity(int32_t axis, float countsPerSecond) override
    {
        if (gCncBd != nullptr)
            gCncBd->setVelocity(axis, countsPerSecond);
    }
    void absoluteGoto(double x, double y, double z, double q) override
    {
        if (gCncBd != nullptr)
            gCncBd->absoluteGoto(x, y, z, q);
    }
    bool isEmulatedBoard() override { return gAxisBd != nullptr && gAxisBd->isEmulatedBoard(); }
};

MainProgramLinks gProgramLinks;

// The program view's store buttons: the copy and the two stores of the program manager.
class ProgramStoreButtons final : public ToolBarProgramLinks {
public:
    void copyProgram() override { gProgramManager.copy(); }
    bool isUsbStore() override { return gProgramManager.isUsbStore(); }
    void setUsbStore(bool usb) override { gProgramManager.setUsbStore(usb); }
    void copyToOtherStore() override { gProgramManager.copyToOtherStore(); }
};

ProgramStoreButtons gProgramStoreButtons;

}  // namespace

void installProgramLinks()
{
    setProgramLinks(&gProgramLinks);
    setToolBarProgramLinks(&gProgramStoreButtons);
}

void restoreProgramLinks()
{
    setToolBarProgramLinks(nullptr);
    setProgramLinks(nullptr);
}
