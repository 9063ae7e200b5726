/*
 * Answers the probe questions of the main screens, the measurement and the geometry through three
 * adapters that hold no state of their own. They forward to the shared settings, the optical edge
 * and the one holder manager. Until startProbeHolderManager has made that manager, manager() gives
 * null: questions about its flags are then answered false, and requests meant for it are dropped.
 */
#include "probes/ProbeConnections.h"

#include "geometry/CoordinateConverter.h"
#include "geometry/ProbeLinks.h"
#include "measure/MeasureLinks.h"
#include "posvec/UnitVec.h"
#include "probes/OpticalEdge.h"
#include "probes/OpticalEdgeState.h"
#include "probes/ProbeHolderManager.h"
#include "probes/ProbeSettings.h"
#include "screens/MainScreenLinks.h"

#include <new>

namespace {

// Looked up afresh on each call, since the manager may be made after these adapters are already in
// use. The pointer is borrowed; gProbeHolderManager keeps the ownership.
ProbeHolderManager* manager() { return gProbeHolderManager.isValid() ? &*gProbeHolderManager : nullptr; }

// The result is invalid when there is no manager or it has no current holder to give, so callers
// test it before use.
CountPtr<ProbeHolder> currentHolder()
{
    CountPtr<ProbeHolder> holder;
    if (ProbeHolderManager* m = manager())
        m->getCurrentHolder(holder);
    return holder;
}

CountPtr<ProbeTip> currentTip()
{
    CountPtr<ProbeTip> tip;
    if (ProbeHolderManager* m = manager())
        m->getCurrentTip(tip);
    // Callers get a default tip instead of an invalid pointer. It belongs to no holder, so changes
    // made to it are not kept, and it is still null if the allocation fails.
    if (!tip.isValid())
        tip = CountPtr<ProbeTip>(new (std::nothrow) ProbeTip);
    return tip;
}

class MainLinks final : public MainProbeLinks {
public:
    double qualificationSphereDiameter() override { return gProbeSettings.getQualificationSphereDiameter(); }
    bool findQualSphereAtStartup() override { return gProbeSettings.getFindQualSphereAtStartup(); }
    bool qualifyAtStartup() override { return gProbeSettings.getQualifyAtStartup(); }
    void setCalibrating(bool on) override
    {
        if (ProbeHolderManager* m = manager())
            m->setCalibrating(on);
    }
    void setLocatingSphere(bool on) override
    {
        if (ProbeHolderManager* m = manager())
            m->setLocatingSphere(on);
    }
    void setTeachAfterLocate(bool on) override
    {
        if (ProbeHolderManager* m = manager())
            m->setQualifyAfterLocate(on);
    }
    bool isTeachAfterLocate() override { return manager() != nullptr && manager()->isQualifyAfterLocate(); }
    bool hasCurrentHolder() override
    {
        // Only the result of the lookup counts; the holder it delivers is dropped on return.
        CountPtr<ProbeHolder> first;
        return manager() != nullptr && manager()->getFirstHolder(first);
    }
    // The manager is tested first, so the stand-alone default tip of currentTip() is not asked
    // when no manager exists.
    bool isCurrentTipQualified() override { return manager() != nullptr && currentTip()->isQualified(); }
    void drawHolderLabel(DeviceContext& context, int32_t x, int32_t y) override
    {
        CountPtr<ProbeHolder> holder = currentHolder();
        if (holder.isValid())
            holder->drawTipLabel(context, x, y);
    }
    bool isCalibrating() override { return manager() != nullptr && manager()->isCalibrating(); }
    bool isLocatingSphere() override { return manager() != nullptr && manager()->isLocatingSphere(); }
    bool hasProbeManager() override { return manager() != nullptr; }
    void resetProbeData() override
    {
        if (ProbeHolderManager* m = manager())
            m->resetCurrentHolderTips();
    }
    void clearQualSpherePosition() override { gProbeSettings.setQualSphere(0.0, 0.0, 0.0); }
    void startProbes() override { startProbeHolderManager(); }
};

class MeasureLinks final : public MeasureProbeLinks {
public:
    bool isHardProbe() override { return gProbeSettings.getHardProbe(); }
    bool isOeDistanceCalActive() override { return isOeDistanceCalMode(); }
    bool isOeCrossCalActive() override { return isOeCrossCalMode(); }
    bool isOeEdgeEventTaken() override { return isOpticalEdgeEventAccepted() && isOpticalEdgeActive(); }
    // While the circle runs ENTER enters no point of its own.
    bool isOeAutoCircleReady() override { return canStartAutoCircle() || gOpticalEdgeState.isAutoCircleRunning(); }
    void startOeAutoCircle() override { gOpticalEdgeState.startAutoCircle(); }
    bool isOeAutoCircleActive() override { return gOpticalEdgeState.isAutoCircleRunning(); }
    void oeAutoCircleEdgeSeen() override { gOpticalEdgeState.autoCircleEdgeSeen(); }
    void stopOeAutoCircle() override { gOpticalEdgeState.endAutoCircle(); }
    void approachDirection(UnitVec& out) override
    {
        // Straight up along Z is set first, so the caller has a definite direction even if the
        // converter leaves it alone.
        out = UnitVec(0.0, 0.0, 1.0);
        gCoordinateConverter.getPartMotionDirection(out);
    }
    void addCalibrationPoint(const PosVec& position, const UnitVec& direction) override
    {
        if (ProbeHolderManager* m = manager())
            m->addQualificationPoint(position, direction);
    }
    bool isSphereCalibration() override
    {
        // Teaching a tip counts as well as calibrating, so a touch in either state is a sphere
        // point to the measurement.
        return manager() != nullptr && (manager()->isCalibrating() || manager()->isTeachingTip());
    }
    bool holderTakesTouch(const ProbedPt& point) override
    {
        CountPtr<ProbeHolder> holder = currentHolder();
        // True means the holder has used the touch itself, for a tip change, for example; without
        // a holder the answer is false.
        return holder.isValid() && holder->handleProbePoint(point);
    }
    void warnIfTipNotQualified() override
    {
        if (ProbeHolderManager* m = manager())
            m->warnIfTipNotQualified();
    }
    // The tip is both input and output. If the holder already lists one under this name, the
    // caller's pointer is switched to that object, so both share it; otherwise the caller's own
    // tip is kept. Either way the tip is then selected in the holder.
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
        // The position goes into the settings even without a manager; only the manager's own save
        // depends on one.
        gProbeSettings.setQualSphere(position.x(), position.y(), position.z());
        if (ProbeHolderManager* m = manager())
            m->save();
    }
    void abortCalibration() override
    {
        if (ProbeHolderManager* m = manager())
            m->cancelCalibration();
    }
};

class GeometryLinks final : public ProbeLinks {
public:
    // The leading :: picks the helper above; without it the method would call itself without end.
    CountPtr<ProbeTip> currentTip() override { return ::currentTip(); }
    bool isQualifiedTipInUse() override { return manager() != nullptr && manager()->isQualifiedTipInUse(); }
    bool isLocatingSphere() override { return manager() != nullptr && manager()->isLocatingSphere(); }
    bool isCalibrating() override { return manager() != nullptr && manager()->isCalibrating(); }
};

MainLinks gMainLinks;
MeasureLinks gMeasureLinks;
GeometryLinks gGeometryLinks;

}  // namespace

MainProbeLinks& probesMainLinks() { return gMainLinks; }
MeasureProbeLinks& probesMeasureLinks() { return gMeasureLinks; }
ProbeLinks& probesGeometryLinks() { return gGeometryLinks; }

void startProbeHolderManager()
{
    // A repeated start keeps the existing manager with its holders and flags. If the allocation
    // fails the pointer stays invalid, and a later call tries again.
    if (!gProbeHolderManager.isValid())
        gProbeHolderManager = new (std::nothrow) ProbeHolderManager;
}
