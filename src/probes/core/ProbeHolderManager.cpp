/*
 * Builds, stores and hands out the touch-probe holder, and turns touches on the reference sphere
 * into the current tip's radius, offset and form. Construction loads the stored holder or falls
 * back to the machine's default. Points, their tip and the windows all go through
 * getCurrentHolder(), whose answer depends on mCalibrating: set, it gives the zero calibration
 * holder, otherwise the first of the list. A qualification therefore runs as setCalibrating(true),
 * the points, then qualify(), which clears the flag before it writes to the real tip, saves and
 * tells the windows.
 */
#include "probes/core/ProbeHolderManager.h"

#include "features/core/FeaturePoints.h"
#include "features/core/SphereFeature.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/MathSphere.h"
#include "geometry/core/RefFrame.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "probes/core/FixedProbeHolders.h"
#include "probes/core/IndexableProbeHolders.h"
#include "probes/core/ProbeHolderEvents.h"
#include "probes/core/ProbeKeys.h"
#include "probes/core/ProbeSettings.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"

#include <cmath>
#include <new>

CountPtr<ProbeHolderManager> gProbeHolderManager;

namespace {

constexpr uint32_t kTipStem = 8;  // "ProbeTip"
constexpr double kUnset = 1e-12;

// The type names by type index.
constexpr const char* kTypeNames[ProbeHolderManager::kHolderTypes] = {
    "SingleProbeHolder", "StarProbeHolder", "FrictionProbeHolder", "MH8ProbeHolder",
    "MH20IProbeHolder",  "MIHProbeHolder",  "CrosshairProbeHolder"};

void showProbeMessage(const char* key, int32_t buttonSet, int32_t kind)
{
    showMessageBox(currentText(key), buttonSet, kind, 10, nullptr, true, 400, 170);
}

void repaintTopRightPad() { probeHolderEvents().probeButtonChanged(); }

// An allocation that fails gives an empty pointer instead of an exception, so users of the result
// test isValid() before they call into it.
template <class H>
CountPtr<ProbeHolder> make()
{
    return CountPtr<ProbeHolder>(new (std::nothrow) H);
}

}  // namespace

ProbeHolderManager* probeHolderManager() { return gProbeHolderManager.isValid() ? &*gProbeHolderManager : nullptr; }

CountPtr<ProbeHolder> currentProbeHolder()
{
    CountPtr<ProbeHolder> holder;
    if (ProbeHolderManager* m = probeHolderManager())
        m->getCurrentHolder(holder);
    return holder;
}

// getCurrentTip() makes a tip where none is listed, so in practice the answer follows whether the
// manager exists. Asking can also add the default holder to an empty list.
bool isTouchProbeActive()
{
    CountPtr<ProbeTip> tip;
    if (ProbeHolderManager* m = probeHolderManager())
        m->getCurrentTip(tip);
    return tip.isValid();
}

// save() stores what getTypeName() returns and load() passes it back here, so a name must stay the
// same in both places or stored holders of that type are no longer recognised.
CountPtr<ProbeHolder> makeProbeHolder(const String& typeName)
{
    if (typeName == "SingleProbeHolder")
        return make<SingleProbeHolder>();
    if (typeName == "StarProbeHolder")
        return make<StarProbeHolder>();
    if (typeName == "FrictionProbeHolder")
        return make<FrictionProbeHolder>();
    if (typeName == "CrosshairProbeHolder")
        return make<CrosshairProbeHolder>();
    if (typeName == "ZeroProbeHolder")
        return make<ZeroProbeHolder>();
    if (typeName == "MH8ProbeHolder")
        return make<MH8ProbeHolder>();
    if (typeName == "MH20IProbeHolder")
        return make<MH20IProbeHolder>();
    if (typeName == "MIHProbeHolder")
        return make<MIHProbeHolder>();
    return CountPtr<ProbeHolder>();
}

ProbeHolderManager::ProbeHolderManager()
{
    // The result is not needed: whatever load() could not supply shows as an empty list, which is
    // filled with the default below.
    load();
    if (!gSystemConfig.isFull3D()) {
        // Holders carry tip tags, never this name: a 2D machine starts with a fresh zero holder.
        CountPtr<ProbeHolder> first;
        CountPtr<ProbeTip> tip;
        // The count is tested first because getCurrentTip() invents a default tip for an empty
        // list, and its tag would say nothing about what was stored.
        bool keep = getFirstHolder(first) && first->tipCount() > 0;
        if (keep) {
            first->getCurrentTip(tip);
            keep = tip->getTag() == "ZeroProbeHolder";
        }
        if (!keep)
            mHolders.removeAll();
    }
    if (mHolders.count() == 0)
        mHolders.append(makeDefaultHolder());
    CountPtr<ProbeHolder> current;
    if (getFirstHolder(current))
        current->prepare();
    mCalibrationHolder = make<ZeroProbeHolder>();
    mNotQualifiedWarned = false;
}

ProbeHolderManager::~ProbeHolderManager() = default;

CountPtr<ProbeHolder> ProbeHolderManager::makeDefaultHolder() const
{
    return gSystemConfig.isFull3D() ? make<SingleProbeHolder>() : make<ZeroProbeHolder>();
}

bool ProbeHolderManager::load()
{
    if (!ProbeKeys::kSectionValid.read())
        return false;
    String tag;
    ProbeKeys::kHolderTag.read(tag);
    if (tag.isEmpty())
        return false;
    CountPtr<ProbeHolder> holder = makeProbeHolder(tag);
    // A tag that no holder answers to still counts as a stored record. The list stays empty, and
    // the constructor then puts the default holder in.
    if (!holder.isValid())
        return true;
    // A tip that does not load is dropped; the holder keeps the others, so that the next save
    // does not replace the stored holder by the default.
    if (!holder->loadTips(0))
        gOtLog << "stored probe holder kept with the tips that loaded" << '\n';
    // Appended without clearing the list: loaded while a holder is already there, this one would
    // stand behind it and not become the current one.
    mHolders.append(holder);
    return true;
}

bool ProbeHolderManager::save()
{
    if (!ProbeKeys::kSectionValid.write(true))
        return false;
    CountPtr<ProbeHolder> first;
    if (!getFirstHolder(first))
        return true;
    String type;
    first->getTypeName(type);
    if (!ProbeKeys::kHolderTag.write(type))
        return false;
    first->saveTips(0);
    return true;
}

// Unlike getCurrentHolder() this neither adds a default nor looks at mCalibrating; false means an
// empty list or an empty entry.
bool ProbeHolderManager::getFirstHolder(CountPtr<ProbeHolder>& out) const
{
    return mHolders.getPos(mHolders.firstPos(), out) && out.isValid();
}

void ProbeHolderManager::getCurrentHolder(CountPtr<ProbeHolder>& out)
{
    // Points taken during a qualification must carry the zero tip, otherwise the old offset and
    // radius of the tip being measured would enter its own result.
    if (mCalibrating && mCalibrationHolder.isValid()) {
        out = mCalibrationHolder;
        return;
    }
    if (mHolders.count() == 0)
        mHolders.append(makeDefaultHolder());
    getFirstHolder(out);
}

void ProbeHolderManager::getCurrentTip(CountPtr<ProbeTip>& out)
{
    CountPtr<ProbeHolder> holder;
    getCurrentHolder(holder);
    if (holder.isValid())
        holder->getCurrentTip(out);
    else
        out = CountPtr<ProbeTip>(new (std::nothrow) ProbeTip);
}

void ProbeHolderManager::getCurrentTipName(String& out) const
{
    CountPtr<ProbeHolder> first;
    if (!getFirstHolder(first) || first->tipCount() == 0)
        return;
    CountPtr<ProbeTip> tip;
    first->getCurrentTip(tip);
    String name = tip->getTag();
    // The first 8 characters go without a check of what they are: "ProbeTipA1" gives "A1", and a
    // tag of 8 characters or fewer gives an empty name.
    name.strDelete(0, name.length() < kTipStem ? name.length() : kTipStem);
    out = name;
}

void ProbeHolderManager::createHolder(uint32_t typeIndex)
{
    mHolders.removeAll();
    CountPtr<ProbeHolder> holder;
    // The index is the position in kTypeNames, so 1 makes a StarProbeHolder. An index of 7 or
    // more, or a failed allocation, ends in the machine's default. The zero holder is not in that
    // table and is reached through the default or a stored name.
    if (typeIndex < kHolderTypes)
        holder = makeProbeHolder(String(kTypeNames[typeIndex]));
    if (!holder.isValid())
        holder = makeDefaultHolder();
    mHolders.append(holder);
    save();
}

void ProbeHolderManager::resetCurrentHolderTips()
{
    CountPtr<ProbeHolder> holder;
    getCurrentHolder(holder);
    if (holder.isValid())
        holder->createDefaultTips();
    mNotQualifiedWarned = false;
}

void ProbeHolderManager::setCalibrating(bool on)
{
    mCalibrating = on;
    // Switching off keeps the points; they are dropped when the next qualification begins, so that
    // it does not fit old touches together with new ones.
    if (!on)
        return;
    mQualificationPoints.removeAll();
    probeHolderEvents().qualificationChanged();
}

void ProbeHolderManager::cancelCalibration()
{
    setCalibrating(false);
    setLocatingSphere(false);
    setQualifyAfterLocate(false);
    repaintTopRightPad();
}

void ProbeHolderManager::addQualificationPoint(const PosVec& position, const UnitVec& direction)
{
    CountPtr<ProbeTip> tip;
    // Taken straight from the calibration holder, so the point carries the zero tip whatever
    // mCalibrating says.
    if (mCalibrationHolder.isValid())
        mCalibrationHolder->getCurrentTip(tip);
    mQualificationPoints.addPoint(ProbedPt(position, direction, tip));
    // The window's count of points taken follows each point.
    probeHolderEvents().qualificationChanged();
    // The test is for equality: with 5 points set, the fifth starts the calculation and a sixth
    // does not. After a refused result, removing one point and taking another starts it again.
    if (gSetupSettings.isValid() && gSetupSettings->getAnnotation() == 0 &&
        static_cast<int32_t>(mQualificationPoints.count()) == gSetupSettings->getFwdSphere())
        qualify();
}

void ProbeHolderManager::addStageQualificationPoint()
{
    PosVec position;
    gCoordinateConverter.getWorldStagePosition(position);
    UnitVec direction;
    gCoordinateConverter.getMotionDirection(direction);
    addQualificationPoint(position, direction);
}

void probeApproachDirection(UnitVec& out)
{
    out = UnitVec(0.0, 0.0, 1.0);
    gCoordinateConverter.getPartMotionDirection(out);
}

void ProbeHolderManager::removeLastQualificationPoint()
{
    ProbedPt last;
    mQualificationPoints.takeLastPoint(last);
    probeHolderEvents().qualificationChanged();
}

// Fits a sphere through the points, checks it, then writes the result to the tip. Each early
// return leaves mCalibrating and the points as they are, so the user can take or remove points and
// try again.
void ProbeHolderManager::qualify()
{
    const int32_t needed = gSetupSettings.isValid() ? gSetupSettings->getFwdSphere() : 4;
    if (static_cast<int32_t>(mQualificationPoints.count()) < needed) {
        showProbeMessage("NeedMorePoints", 0, 1);
        return;
    }
    CountPtr<Feature> sphere(new (std::nothrow) SphereFeature);
    CountPtr<ProbedPointList> points(new (std::nothrow) ProbedPointList(mQualificationPoints));
    if (!sphere.isValid() || !points.isValid())
        return;
    featurePoints::setProbedPointList(*sphere, points);
    CountPtr<Feature> finished = sphere->finishMeasurement(sphere).feature;
    MathSphere* result = finished.isValid() ? dynamic_cast<MathSphere*>(&*finished->getMathFeat()) : nullptr;
    // Null stands for both cases, a measurement that did not finish and a result that is not a
    // sphere.
    if (result == nullptr) {
        showProbeMessage("MeasurementFailure", 0, 1);
        return;
    }
    const double d = gProbeSettings.getQualificationSphereDiameter();
    double r = 0.0;
    result->getRadius(r);
    // The points are tip centres, so the fitted radius is the sphere's radius plus the tip's. With
    // d = 20 the accepted range is 10 to 30, a tip radius from 0 to 20. The finite test is needed
    // because NaN fails both comparisons and would pass as good.
    if (!std::isfinite(r) || r < d / 2.0 || r > 3.0 * d / 2.0) {
        showProbeMessage("MeasurementDifferent", 0, 1);
        return;
    }
    // Must come before getCurrentTip() below, which would otherwise return the calibration
    // holder's zero tip and leave the real one unchanged.
    mCalibrating = false;
    PosVec centre = result->getCenterPos();
    CountPtr<RefFrame> frame;
    if (findCurrentRefFrame(frame) && frame.isValid())
        frame->frameToWorld(centre);
    else
        centre = PosVec();
    CountPtr<ProbeTip> tip;
    getCurrentTip(tip);
    // With d = 20 and a fitted radius of 11.5 the tip's radius becomes 1.5.
    tip->setMajorRadius(r - d / 2.0);
    // All three coordinates near zero mean that no sphere position is known yet. This tip then
    // becomes the reference: its centre is stored and its offset comes out as zero.
    if (std::fabs(gProbeSettings.getQualSphereX()) < kUnset && std::fabs(gProbeSettings.getQualSphereY()) < kUnset &&
        std::fabs(gProbeSettings.getQualSphereZ()) < kUnset) {
        gProbeSettings.setQualSphere(centre.x(), centre.y(), centre.z());
    }
    // Stored position minus measured centre: a sphere stored at (100, 50, 20) and measured at
    // (103, 50, 20) gives the offset (-3, 0, 0).
    tip->setOffset(PosVec(gProbeSettings.getQualSphereX() - centre.x(), gProbeSettings.getQualSphereY() - centre.y(),
                          gProbeSettings.getQualSphereZ() - centre.z()));
    const double form = result->getForm();
    tip->setForm(form);
    tip->setQualified(true);
    // A form error at or above the limit brings a message and nothing more; the tip stays
    // qualified and is saved with that form.
    if (d > 0.0 && form >= gProbeSettings.getMaxFormError())
        showProbeMessage("CalibrationFormError", 0, 1);
    save();
    repaintTopRightPad();
    probeHolderEvents().tipQualified();
}

bool ProbeHolderManager::isTeachingTip() const
{
    CountPtr<ProbeHolder> first;
    // Asks the first holder, not the current one, so a running calibration does not hide its
    // teaching state.
    return getFirstHolder(first) && first->isTeaching();
}

bool ProbeHolderManager::isQualifiedTipInUse()
{
    if (!gProbeSettings.getHardProbe() && !gProbeSettings.isProbeInputActive())
        return false;
    CountPtr<ProbeTip> tip;
    getCurrentTip(tip);
    return tip.isValid() && tip->isQualified();
}

void ProbeHolderManager::warnIfTipNotQualified()
{
    if (!gSystemConfig.isFull3D() || mNotQualifiedWarned || mCalibrating)
        return;
    CountPtr<ProbeTip> tip;
    getCurrentTip(tip);
    if (tip.isValid() && tip->isQualified())
        return;
    // Set before the message shows, so a further call made while it is open returns at once.
    mNotQualifiedWarned = true;
    showProbeMessage("ProbeNotQualified", 4, 2);
}
