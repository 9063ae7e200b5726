/*
 * Passes probe requests from the measurement and the screens to the holder manager, the current
 * holder or the probe settings. The functions fetch the manager or holder anew on each call and
 * test it before use, so nothing here keeps a pointer between calls. The sphere's position goes to
 * gProbeSettings and is therefore stored even when there is no manager.
 */
#include "probes/core/ProbeUse.h"

#include "posvec/PosVec.h"
#include "probes/core/ProbeHolderEvents.h"
#include "probes/core/ProbeHolderManager.h"
#include "probes/core/ProbeSettings.h"

#include <new>

namespace {

ProbeHolderManager* manager() { return probeHolderManager(); }

}  // namespace

void startProbeHolderManager()
{
    // A failed allocation leaves the pointer invalid, so a later call tries again.
    if (!gProbeHolderManager.isValid())
        gProbeHolderManager = new (std::nothrow) ProbeHolderManager;
}

bool hasProbeManager() { return manager() != nullptr; }

bool currentProbeTip(CountPtr<ProbeTip>& tip)
{
    CountPtr<ProbeTip> current;
    if (ProbeHolderManager* m = manager())
        m->getCurrentTip(current);
    // Without a manager, or when it gives no tip, the caller gets a newly made default tip of its
    // own.
    if (!current.isValid())
        current = CountPtr<ProbeTip>(new (std::nothrow) ProbeTip);
    tip = current;
    return tip.isValid();
}

bool isQualifiedTipInUse() { return manager() != nullptr && manager()->isQualifiedTipInUse(); }

void setProbeCalibrating(bool on)
{
    if (ProbeHolderManager* m = manager())
        m->setCalibrating(on);
}

bool isProbeCalibrating() { return manager() != nullptr && manager()->isCalibrating(); }

void setLocatingSphere(bool on)
{
    if (ProbeHolderManager* m = manager())
        m->setLocatingSphere(on);
}

bool isLocatingSphere() { return manager() != nullptr && manager()->isLocatingSphere(); }

void setTeachAfterLocate(bool on)
{
    if (ProbeHolderManager* m = manager())
        m->setQualifyAfterLocate(on);
}

bool isTeachAfterLocate() { return manager() != nullptr && manager()->isQualifyAfterLocate(); }

bool isSphereCalibration()
{
    return manager() != nullptr && (manager()->isCalibrating() || manager()->isTeachingTip());
}

bool hasCurrentHolder()
{
    CountPtr<ProbeHolder> first;
    // The answer is whether the manager can give a first holder; the holder itself is dropped.
    return manager() != nullptr && manager()->getFirstHolder(first);
}

bool isCurrentTipQualified()
{
    CountPtr<ProbeTip> tip;
    // The manager is tested first because currentProbeTip() also succeeds without one, and the
    // default tip it makes would then answer.
    return manager() != nullptr && currentProbeTip(tip) && tip->isQualified();
}

void drawHolderLabel(DeviceContext& context, int32_t x, int32_t y)
{
    CountPtr<ProbeHolder> holder = currentProbeHolder();
    if (holder.isValid())
        holder->drawTipLabel(context, x, y);
}

void resetProbeData()
{
    if (ProbeHolderManager* m = manager())
        m->resetCurrentHolderTips();
}

// Unlike ProbeSettings::clearQualSphere(), this also clears the centre while the unit is starting
// up.
void clearQualSpherePosition() { gProbeSettings.setQualSphere(0.0, 0.0, 0.0); }

void addCalibrationPoint(const PosVec& position, const UnitVec& direction)
{
    if (ProbeHolderManager* m = manager())
        m->addQualificationPoint(position, direction);
}

bool holderTakesTouch(const ProbedPt& point)
{
    CountPtr<ProbeHolder> holder = currentProbeHolder();
    // False means either that there is no holder or that the holder did not take the point.
    return holder.isValid() && holder->handleProbePoint(point);
}

void warnIfTipNotQualified()
{
    if (ProbeHolderManager* m = manager())
        m->warnIfTipNotQualified();
}

void keepHolderTip(const String& name, CountPtr<ProbeTip>& tip)
{
    CountPtr<ProbeHolder> holder = currentProbeHolder();
    if (!holder.isValid())
        return;
    // When the holder already lists the name, the caller's pointer is switched to the listed tip,
    // so the caller and the holder go on with the same object. Without a holder the pointer stays
    // as it was.
    CountPtr<ProbeTip> listed = holder->findTip(name);
    if (listed.isValid())
        tip = listed;
    holder->selectTip(tip);
}

void sphereLocated(const PosVec& position)
{
    gProbeSettings.setQualSphere(position.x(), position.y(), position.z());
    if (ProbeHolderManager* m = manager())
        m->save();
}

void abortCalibration()
{
    if (ProbeHolderManager* m = manager())
        m->cancelCalibration();
    // Raised after the manager has cancelled, and also when there is no manager, so a listener
    // hears of every abort.
    probeHolderEvents().calibrationCancelled();
}

bool isProbeWindowOpen() { return probeHolderEvents().isProbeWindowOpen(); }
