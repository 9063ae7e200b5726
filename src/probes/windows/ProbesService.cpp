#include "probes/windows/ProbesService.h"

#include "module/CommandBus.h"
#include "posvec/UnitVec.h"
#include "probes/core/OpticalEdge.h"
#include "probes/core/OpticalEdgeState.h"
#include "probes/core/ProbeHolderEvents.h"
#include "probes/core/ProbeHolderManager.h"
#include "probes/core/ProbeSettings.h"
#include "probes/windows/OeCrosshairEntry.h"
#include "probes/windows/OeSetup.h"
#include "probes/windows/ProbeTeachWindow.h"
#include "screens/MainState.h"
#include "screens/MainTopLeftWindow.h"
#include "screens/PadIcons.h"
#include "services/MainScreen.h"
#include "services/Probes.h"
#include "text/TextList.h"
#include "ui/PaintScheduler.h"

#include <new>

namespace {

ProbeHolderManager* manager() { return probeHolderManager(); }

CountPtr<ProbeHolder> currentHolder() { return currentProbeHolder(); }

class ProbesService final : public Probes {
public:
    // Never empty: a zero tip without a manager or a current tip.
    bool currentTip(CountPtr<ProbeTip>& tip) override
    {
        CountPtr<ProbeTip> current;
        if (ProbeHolderManager* m = manager())
            m->getCurrentTip(current);
        if (!current.isValid())
            current = CountPtr<ProbeTip>(new (std::nothrow) ProbeTip);
        tip = current;
        return tip.isValid();
    }
    bool isQualifiedTipInUse() override { return manager() != nullptr && manager()->isQualifiedTipInUse(); }

    double qualificationSphereDiameter() override { return gProbeSettings.getQualificationSphereDiameter(); }
    bool findQualSphereAtStartup() override { return gProbeSettings.getFindQualSphereAtStartup(); }
    bool qualifyAtStartup() override { return gProbeSettings.getQualifyAtStartup(); }
    bool isHardProbe() override { return gProbeSettings.getHardProbe(); }
    void loadTouchProbeSettings() override { gProbeSettings.load(); }

    void startProbes() override { startProbeHolderManager(); }
    bool hasProbeManager() override { return manager() != nullptr; }
    void setCalibrating(bool on) override
    {
        if (ProbeHolderManager* m = manager())
            m->setCalibrating(on);
    }
    bool isCalibrating() override { return manager() != nullptr && manager()->isCalibrating(); }
    void setLocatingSphere(bool on) override
    {
        if (ProbeHolderManager* m = manager())
            m->setLocatingSphere(on);
    }
    bool isLocatingSphere() override { return manager() != nullptr && manager()->isLocatingSphere(); }
    void setTeachAfterLocate(bool on) override
    {
        if (ProbeHolderManager* m = manager())
            m->setQualifyAfterLocate(on);
    }
    bool isTeachAfterLocate() override { return manager() != nullptr && manager()->isQualifyAfterLocate(); }

    bool hasCurrentHolder() override
    {
        CountPtr<ProbeHolder> first;
        return manager() != nullptr && manager()->getFirstHolder(first);
    }
    bool isCurrentTipQualified() override
    {
        CountPtr<ProbeTip> tip;
        return manager() != nullptr && currentTip(tip) && tip->isQualified();
    }
    void drawHolderLabel(DeviceContext& context, int32_t x, int32_t y) override
    {
        CountPtr<ProbeHolder> holder = currentHolder();
        if (holder.isValid())
            holder->drawTipLabel(context, x, y);
    }
    void resetProbeData() override
    {
        if (ProbeHolderManager* m = manager())
            m->resetCurrentHolderTips();
    }
    void clearQualSpherePosition() override { gProbeSettings.setQualSphere(0.0, 0.0, 0.0); }

    bool isProbeWindowOpen() override { return gProbeWindow != nullptr; }
    void runProbeWindow() override { ::runProbeWindow(); }
    void closeProbeWindow(int32_t) override
    {
        if (gProbeWindow != nullptr)
            gProbeWindow->close(true);
    }
    void probeWindowButton(int32_t page) override
    {
        if (gProbeWindow != nullptr)
            gProbeWindow->showPage(page);
    }

    void approachDirection(UnitVec& out) override { probeApproachDirection(out); }
    void addCalibrationPoint(const PosVec& position, const UnitVec& direction) override
    {
        if (ProbeHolderManager* m = manager())
            m->addQualificationPoint(position, direction);
    }
    bool isSphereCalibration() override
    {
        return manager() != nullptr && (manager()->isCalibrating() || manager()->isTeachingTip());
    }
    bool holderTakesTouch(const ProbedPt& point) override
    {
        CountPtr<ProbeHolder> holder = currentHolder();
        return holder.isValid() && holder->handleProbePoint(point);
    }
    void warnIfTipNotQualified() override
    {
        if (ProbeHolderManager* m = manager())
            m->warnIfTipNotQualified();
    }
    void keepHolderTip(const String& name, CountPtr<ProbeTip>& tip) override
    {
        CountPtr<ProbeHolder> holder = currentHolder();
        if (!holder.isValid())
            return;
        CountPtr<ProbeTip> listed = holder->findTip(name);
        if (listed.isValid())
            tip = listed;
        holder->selectTip(tip);
    }
    void sphereLocated(const PosVec& position) override
    {
        gProbeSettings.setQualSphere(position.x(), position.y(), position.z());
        if (ProbeHolderManager* m = manager())
            m->save();
    }
    void abortCalibration() override
    {
        if (ProbeHolderManager* m = manager())
            m->cancelCalibration();
        if (gProbeWindow != nullptr)
            gProbeWindow->showPage(gProbeWindowPage);
    }

    bool initializeOpticalEdge() override { return startOpticalEdge(); }
    bool isOpticalEdgeActive() override { return ::isOpticalEdgeActive(); }
    bool opticalEdgeKeyPress(int32_t key) override { return OeKeyPress(key); }
    // The crosshair entry at rest; the tick asks for nothing more.
    bool serviceOpticalEdge() override
    {
        OeIdleTick();
        return false;
    }
    void drawEdgeIcon(DeviceContext& context, int32_t x, int32_t y) override
    {
        paintCrosshairAutoEnterIcon(context, padIcon(PadIcon::OeProbeTwo), x, y);
    }
    bool isOeEdgeEventTaken() override { return isOpticalEdgeEventAccepted() && ::isOpticalEdgeActive(); }
    // While the circle runs ENTER enters no point of its own.
    bool isOeAutoCircleReady() override { return canStartAutoCircle() || gOpticalEdgeState.isAutoCircleRunning(); }
    void startOeAutoCircle() override { gOpticalEdgeState.startAutoCircle(); }
    bool isOeAutoCircleActive() override { return gOpticalEdgeState.isAutoCircleRunning(); }
    void oeAutoCircleEdgeSeen() override { gOpticalEdgeState.autoCircleEdgeSeen(); }
    void stopOeAutoCircle() override { gOpticalEdgeState.endAutoCircle(); }
    void selectOeProbeForStep(int32_t selection) override { OeSetProbeForStep(selection); }

    bool isOeDistanceCalActive() override { return isOeDistanceCalMode(); }
    bool isOeCrossCalActive() override { return isOeCrossCalMode(); }
    bool isOeDistanceCalMeasuring() override { return ::isOeDistanceCalMeasuring(); }
    void oeDistanceCalMeasure(double xyLength) override { OeDistanceCalMeasure(xyLength); }
    bool isOeCrossCalMeasuring() override { return isOeCrossCalMode(); }
    void oeCrossCalMeasure(double x, double y) override { OeCrossCalMeasure(x, y); }
};

ProbesService gProbesService;

// The holders' events shown on the Teach Probe window, the probe button's pad and the title.
class TeachWindowEvents final : public ProbeHolderEvents {
public:
    void probeButtonChanged() override
    {
        markWindowDirty(WID_TOP_RIGHT_PAD);
        gPaintScheduler.flush();
    }
    void qualificationChanged() override
    {
        if (gProbeWindow != nullptr)
            gProbeWindow->repaintNow();
    }
    void tipTaught() override
    {
        if (gProbeWindow != nullptr)
            gProbeWindow->close(true);
    }
    void tipChangeAsked(const char* promptKey) override
    {
        pushTitleMessage(currentText(promptKey));
        if (gProbeWindow == nullptr)
            CMD_Execute("Change Probe Button");
        if (gProbeWindow != nullptr)
            gProbeWindow->showPage(0);
    }
    void teachingEnded() override { clearTitleMessages(); }
    void tipQualified() override
    {
        if (gProbeWindow != nullptr)
            gProbeWindow->showPage(1);
    }
};

TeachWindowEvents gTeachWindowEvents;

}  // namespace

Probes& probesService() { return gProbesService; }

ProbeHolderEvents& teachWindowEvents() { return gTeachWindowEvents; }

void startProbeHolderManager()
{
    if (!gProbeHolderManager.isValid())
        gProbeHolderManager = new (std::nothrow) ProbeHolderManager;
}
