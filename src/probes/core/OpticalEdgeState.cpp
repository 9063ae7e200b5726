/*
 * Steps the automatic circle from outside events: the start sends the first outward move, an edge
 * sets a flag and stops it, and each move end sends the stage back to the centre or out on the
 * next leg. The moving-out flag tells which kind of move has ended, and the leg count picks the
 * direction. The OeProbe selection is 0 while an edge is wanted and 3 once one is taken; the saved
 * one comes back at the end.
 */
#include "probes/core/OpticalEdgeState.h"
#include "probes/core/BusNames.h"

#include "axisbd/core/AxisBd.h"
#include "axisbd/core/CncBd.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "fitting/FitCircle.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/FeatureTypes.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/ProbedPointList.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "posvec/Projection.h"
#include "probes/core/OpticalEdge.h"
#include "probes/core/OpticalEdgeSources.h"
#include "programs/core/ProgramManager.h"
#include "services/UnitState.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"

#include <cmath>

OpticalEdgeState gOpticalEdgeState;

namespace {

constexpr int32_t kNoEdgeProbe = 3;

bool programRuns() { return gProgramManager.isRunning(); }

int32_t oeProbe() { return gDisplaySettings.isValid() ? gDisplaySettings->getOeProbe() : kNoEdgeProbe; }

void setOeProbe(int32_t selection)
{
    if (gDisplaySettings.isValid())
        gDisplaySettings->setOeProbe(selection);
}

double resolution(int32_t axis) { return gSetupSettings.isValid() ? gSetupSettings->getEncoderResolution(axis) : 0.0; }

// A length along an axis in counts; a stored length that is no number moves nothing.
double lengthToCounts(int32_t axis, double length)
{
    // The negated comparison also turns away a step that is NaN. A length of 100 with a step of
    // 0.001 gives 100000 counts, or -100000 on a reversed axis.
    const double step = resolution(axis);
    if (!(step > 0.0) || !std::isfinite(length))
        return 0.0;
    const double counts = length / step;
    if (!std::isfinite(counts))
        return 0.0;
    return gSetupSettings->isAxisReversed(axis) ? -counts : counts;
}

void partToCounts(const PosVec& part, double centre[4])
{
    gCoordinateConverter.partToCounts(part, centre[0], centre[1], centre[2]);
}

}  // namespace

bool OpticalEdgeState::readMagnification()
{
    // Read at the start and again before each further leg, so a changed magnification takes effect
    // with the next outward move.
    MagOeData data;
    if (!OeGetCurMagOeData(data))
        return false;
    const double length = oeCamera().circleTravel();
    mEightPoints = oeCamera().isEightPointCircle();
    mTravel[0] = lengthToCounts(0, length);
    mTravel[1] = lengthToCounts(1, length);
    mCrossOffset[0] = lengthToCounts(0, data.mXCcOffset);
    mCrossOffset[1] = lengthToCounts(1, data.mYCcOffset);
    return true;
}

void OpticalEdgeState::moveTo(double x, double y, double z, double q) const
{
    if (gCncBd != nullptr)
        gCncBd->motion().absoluteGoto(x + mCrossOffset[0], y + mCrossOffset[1], z, q);
}

void OpticalEdgeState::setVelocities(const double speed[2])
{
    if (gCncBd == nullptr)
        return;
    gCncBd->motion().setVelocity(0, speed[0]);
    gCncBd->motion().setVelocity(1, speed[1]);
}

void OpticalEdgeState::startAutoCircle()
{
    if (mRunning || programRuns())
        return;
    // The running flag, the saved selection and the axis speeds must be set before the
    // magnification is read: its failure path calls endAutoCircle, which does nothing without the
    // flag and gives back the other two.
    mRunning = true;
    mMovingOut = true;
    mEdgeFound = false;
    mLegCount = 0;
    mSavedOeProbe = oeProbe();
    setOeProbe(0);
    OeMachine& cnc = oeMachine();
    for (int32_t axis = 0; axis < 2; ++axis) {
        const double step = resolution(axis);
        if (!(step > 0.0))
            continue;
        // Velocities are in counts per second: 50 mm/s at 0.001 mm per count is 50000, and a speed
        // of 20 percent makes that 10000.
        mAxisSpeed[axis] = cnc.axisVelocity(axis) / step;
        mFastSpeed[axis] = cnc.nonProbingSpeed() * mAxisSpeed[axis] / 100.0;
        mProbeSpeed[axis] = cnc.probingSpeed() * mAxisSpeed[axis] / 100.0;
    }
    if (!readMagnification()) {
        gOtLog << "Unable to read current magnification" << '\n';
        endAutoCircle();
        return;
    }
    setVelocities(mProbeSpeed);
    PosVec here;
    gCoordinateConverter.getPartPosition(here);
    partToCounts(here, mCentre);
    mCentre[3] = gCoordinateConverter.qAngleToCounts(gCoordinateConverter.getCurrentQ());
    // The centre is kept without the cross offset, because moveTo adds it to every target. With X
    // at 5000, an offset of 200 and a travel of 1000, the centre is 4800 and the first target 4800
    // + 1000 + 200 = 6000.
    mCentre[0] -= mCrossOffset[0];
    mCentre[1] -= mCrossOffset[1];
    moveTo(mCentre[0] + mTravel[0], mCentre[1], mCentre[2], mCentre[3]);
}

void OpticalEdgeState::autoCircleEdgeSeen()
{
    if (!mRunning || !mMovingOut || programRuns())
        return;
    // Set before the stop, because the move end that follows reads it to tell a crossed edge from
    // a leg that ran its whole travel.
    mEdgeFound = true;
    if (gCncBd != nullptr)
        gCncBd->motion().stopCnc();
    // No further edge enters until the next outward move.
    setOeProbe(kNoEdgeProbe);
}

void OpticalEdgeState::continueAutoCircle()
{
    if (!mRunning || programRuns())
        return;
    if (mMovingOut)
        outwardMoveEnded();
    else
        returnMoveEnded();
}

void OpticalEdgeState::centreFromPoints(bool fitted)
{
    CountPtr<ProbedPointList> points;
    // Without a measurement, with too few points or when the fit fails, the earlier centre stays
    // in use.
    if (!oeMeasurement().currentPoints(points))
        return;
    PosVec centre;
    if (fitted) {
        MathCircle circle;
        if (FitCircle(Projection(Projection::kXY), circle, points) != 0)
            return;
        centre = circle.getCenterPos();
    } else {
        ProbedPt first;
        ProbedPt second;
        if (!points->getAt(0, first) || !points->getAt(1, second))
            return;
        const PosVec a = first.getPosition();
        const PosVec b = second.getPosition();
        centre = PosVec((a.x() + b.x()) / 2.0, (a.y() + b.y()) / 2.0, (a.z() + b.z()) / 2.0);
    }
    partToCounts(centre, mCentre);
}

void OpticalEdgeState::outwardMoveEnded()
{
    mMovingOut = false;
    if (!mEdgeFound) {
        // Ended before the box: a move end that arrives while it is open finds no circle.
        endAutoCircle();
        showMessageBox(currentText("AutoCircleFailure"), 0, 2, 10, nullptr, true, 400, 170);
        return;
    }
    // After leg 1 the two points span a chord along X. Its midpoint lies level with the circle's
    // centre in X, so the Y legs run through the middle: edges at 4 and 10 give 7. After leg 3
    // four points allow a fit, which also corrects Y.
    if (mLegCount == 1 || mLegCount == 3)
        centreFromPoints(mLegCount == 3);
    setVelocities(mFastSpeed);
    moveTo(mCentre[0], mCentre[1], mCentre[2], mCentre[3]);
}

void OpticalEdgeState::returnMoveEnded()
{
    mMovingOut = true;
    if (!readMagnification()) {
        gOtLog << "Unable to read current magnification" << '\n';
        endAutoCircle();
        return;
    }
    // Legs 0 to 3 go along +X, -X, +Y and -Y, legs 4 to 7 along the diagonals. A diagonal makes
    // the full travel on both axes, so 100 mm each is about 141 mm.
    if (mLegCount < kMaxLegs)
        ++mLegCount;
    const double tx = mTravel[0];
    const double ty = mTravel[1];
    double x = mCentre[0];
    double y = mCentre[1];
    bool complete = false;
    switch (mLegCount) {
    case 1:
        x -= tx;
        break;
    case 2:
        y += ty;
        break;
    case 3:
        y -= ty;
        break;
    case 4:
        complete = !mEightPoints;
        x += tx;
        y += ty;
        break;
    case 5:
        x -= tx;
        y -= ty;
        break;
    case 6:
        x -= tx;
        y += ty;
        break;
    case 7:
        x += tx;
        y -= ty;
        break;
    default:
        complete = true;
        break;
    }
    if (complete) {
        // Ended first, so that the measurement finishes with no circle running and the saved
        // selection back in place.
        endAutoCircle();
        oeMeasurement().circleComplete();
        return;
    }
    mEdgeFound = false;
    setOeProbe(0);
    setVelocities(mProbeSpeed);
    moveTo(x, y, mCentre[2], mCentre[3]);
}

void OpticalEdgeState::endAutoCircle()
{
    // Only a running circle has a selection to give back.
    if (!mRunning)
        return;
    // Cleared before the stop, so that a move end caused by it finds no circle to continue.
    mRunning = false;
    if (gCncBd != nullptr)
        gCncBd->motion().stopCnc();
    setOeProbe(mSavedOeProbe);
    setVelocities(mAxisSpeed);
}

bool canStartAutoCircle()
{
    return gSystemConfig.isCncEnabled() && gSystemConfig.isOeEnabled() && !programRuns() && oeProbe() == 0 &&
           gUnitState.measuring() && gMeasuredFeature.isValid() && gMeasuredFeature->getType() == featureType::kCircle;
}

namespace {

bool storeSelection(int32_t selection, bool always)
{
    if (selection < 0 || selection > 3 || !gDisplaySettings.isValid()) {
        gOtLog << "OeSetProbeSelection: " << long(selection) << " refused" << '\n';
        return false;
    }
    if (!always && gDisplaySettings->getOeProbe() == selection)
        return false;
    gDisplaySettings->setOeProbe(selection);
    EVT_SetEventName(evt::kEdgeXhairStateChanged);
    return true;
}

}  // namespace

void OeSetProbeSelection(int32_t selection) { storeSelection(selection, false); }

void OeSetProbeForStep(int32_t selection) { storeSelection(selection, true); }
