#pragma once
// The one owner of the touch-probe holders: the first holder of the list is the current one and
// the only one stored (settings section 7, beside the probe settings). It hands out the tip every
// point carries and runs the qualification of the current tip on the reference sphere: while it
// qualifies, points carry the zero tip of its own calibration holder, so they are tip centres;
// the sphere through them gives the tip's radius, its offset from the reference tip and its form.

#include <cstdint>

#include "containers/CountPtr.h"
#include "containers/DeQueue.h"
#include "geometry/core/ProbeTip.h"
#include "geometry/core/ProbedPointList.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"
#include "probes/core/ProbeHolder.h"
#include "string/String.h"

class ProbeHolderManager {
public:
    // Type indexes of the setup page.
    static constexpr uint32_t kHolderTypes = 7;

    ProbeHolderManager();
    ~ProbeHolderManager();
    ProbeHolderManager(const ProbeHolderManager&) = delete;
    ProbeHolderManager& operator=(const ProbeHolderManager&) = delete;

    // The stored holder; false when no record is stored.
    bool load();
    // The first holder and its tips; false when a write failed.
    bool save();

    // While qualifying the calibration holder; otherwise the first, the machine's default added
    // to an empty list.
    void getCurrentHolder(CountPtr<ProbeHolder>& out);
    bool getFirstHolder(CountPtr<ProbeHolder>& out) const;
    void getCurrentTip(CountPtr<ProbeTip>& out);
    // The current tip's tag without its "ProbeTip" stem; unchanged without a holder.
    void getCurrentTipName(String& out) const;
    // Replaces the holders by a new one of that type index, then saves.
    void createHolder(uint32_t typeIndex);
    void resetCurrentHolderTips();

    bool isCalibrating() const { return mCalibrating; }
    void setCalibrating(bool on);
    bool isLocatingSphere() const { return mLocatingSphere; }
    void setLocatingSphere(bool on) { mLocatingSphere = on; }
    bool isQualifyAfterLocate() const { return mQualifyAfterLocate; }
    void setQualifyAfterLocate(bool on) { mQualifyAfterLocate = on; }
    void cancelCalibration();

    // Position and direction in the current part frame; with fixed point counts ("Annotation" 0)
    // the last point needed qualifies at once.
    void addQualificationPoint(const PosVec& position, const UnitVec& direction);
    // A hard probe's ENTER: the stage's world position and motion direction.
    void addStageQualificationPoint();
    uint32_t getQualificationPointCount() const { return static_cast<uint32_t>(mQualificationPoints.count()); }
    void removeLastQualificationPoint();
    void qualify();

    bool isTeachingTip() const;
    // A hard probe or an active probe input, and a qualified current tip.
    bool isQualifiedTipInUse();
    // "ProbeNotQualified" once, until the tips are reset or another tip is chosen.
    void warnIfTipNotQualified();
    void rearmNotQualifiedWarning() { mNotQualifiedWarned = false; }

private:
    CountPtr<ProbeHolder> makeDefaultHolder() const;

    DeQueue<CountPtr<ProbeHolder>> mHolders;
    CountPtr<ProbeHolder> mCalibrationHolder;
    bool mCalibrating = false;
    bool mNotQualifiedWarned = false;
    bool mLocatingSphere = false;
    bool mQualifyAfterLocate = false;
    ProbedPointList mQualificationPoints;
};

// Made by "Start Tarvo Event", kept until shut-down.
extern CountPtr<ProbeHolderManager> gProbeHolderManager;

// The manager while it exists, else null; its current holder, empty without a manager.
ProbeHolderManager* probeHolderManager();
CountPtr<ProbeHolder> currentProbeHolder();
// A manager with a current tip: the unit measures by touch.
bool isTouchProbeActive();
// The current approach direction in part coordinates, (0, 0, 1) where the motion gives none.
void probeApproachDirection(UnitVec& out);

// A new holder of that type name; empty for a name no holder has.
CountPtr<ProbeHolder> makeProbeHolder(const String& typeName);
