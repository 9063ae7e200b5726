/*
 * Answers probe calls while no other object is installed, and keeps the pointer through which
 * probes() reaches the one in use. The fallback has no state: setters drop their argument, so the
 * matching getters go on returning false, and start commands do not make the related activity
 * queries true. Queries return false or 0.0 and leave output arguments alone; approachDirection()
 * is the exception, since it writes a direction. An object passed to setProbes() answers through
 * its overrides from the next probes() call on.
 */
#include "services/Probes.h"

#include "module/NotConnected.h"
#include "posvec/UnitVec.h"

namespace {

Probes gDefaultProbes;
// Initialized with a constant address, so the pointer is already set when constructors of other
// global objects run.
Probes* gProbes = &gDefaultProbes;

}  // namespace

// The tip pointer is left as it was; after false it may still hold whatever the caller had in it.
bool Probes::currentTip(CountPtr<ProbeTip>&)
{
    logNotConnected("Probes::currentTip");
    return false;
}

bool Probes::isQualifiedTipInUse()
{
    logNotConnected("Probes::isQualifiedTipInUse");
    return false;
}

// 0.0 stands for no sphere. Test for it before dividing by the diameter or offsetting by half of
// it.
double Probes::qualificationSphereDiameter()
{
    logNotConnected("Probes::qualificationSphereDiameter");
    return 0.0;
}

bool Probes::findQualSphereAtStartup()
{
    logNotConnected("Probes::findQualSphereAtStartup");
    return false;
}

bool Probes::qualifyAtStartup()
{
    logNotConnected("Probes::qualifyAtStartup");
    return false;
}

bool Probes::isHardProbe()
{
    logNotConnected("Probes::isHardProbe");
    return false;
}

void Probes::loadTouchProbeSettings() { logNotConnected("Probes::loadTouchProbeSettings"); }

void Probes::startProbes() { logNotConnected("Probes::startProbes"); }

bool Probes::hasProbeManager()
{
    logNotConnected("Probes::hasProbeManager");
    return false;
}

// The flag is not stored: after setCalibrating(true), isCalibrating() still returns false. Code
// that sets it and then waits for it to clear goes straight on.
void Probes::setCalibrating(bool) { logNotConnected("Probes::setCalibrating"); }

bool Probes::isCalibrating()
{
    logNotConnected("Probes::isCalibrating");
    return false;
}

// Dropped in the same way, so isLocatingSphere() does not follow it.
void Probes::setLocatingSphere(bool) { logNotConnected("Probes::setLocatingSphere"); }

bool Probes::isLocatingSphere()
{
    logNotConnected("Probes::isLocatingSphere");
    return false;
}

// Also dropped; isTeachAfterLocate() stays false after a call with true.
void Probes::setTeachAfterLocate(bool) { logNotConnected("Probes::setTeachAfterLocate"); }

bool Probes::isTeachAfterLocate()
{
    logNotConnected("Probes::isTeachAfterLocate");
    return false;
}

bool Probes::hasCurrentHolder()
{
    logNotConnected("Probes::hasCurrentHolder");
    return false;
}

bool Probes::isCurrentTipQualified()
{
    logNotConnected("Probes::isCurrentTipQualified");
    return false;
}

void Probes::drawHolderLabel(DeviceContext&, int32_t, int32_t) { logNotConnected("Probes::drawHolderLabel"); }

void Probes::resetProbeData() { logNotConnected("Probes::resetProbeData"); }

void Probes::clearQualSpherePosition() { logNotConnected("Probes::clearQualSpherePosition"); }

bool Probes::isProbeWindowOpen()
{
    logNotConnected("Probes::isProbeWindowOpen");
    return false;
}

void Probes::runProbeWindow() { logNotConnected("Probes::runProbeWindow"); }

void Probes::closeProbeWindow(int32_t) { logNotConnected("Probes::closeProbeWindow"); }

void Probes::probeWindowButton(int32_t) { logNotConnected("Probes::probeWindowButton"); }

// With no return value to signal failure, the output must hold something usable: (0, 0, 1) has
// length 1 and points along +Z, so a caller can project on it or offset along it without a
// zero-length case.
void Probes::approachDirection(UnitVec& out)
{
    logNotConnected("Probes::approachDirection");
    out = UnitVec(0.0, 0.0, 1.0);
}

void Probes::addCalibrationPoint(const PosVec&, const UnitVec&) { logNotConnected("Probes::addCalibrationPoint"); }

bool Probes::isSphereCalibration()
{
    logNotConnected("Probes::isSphereCalibration");
    return false;
}

// False means the touch was not claimed here, so it stays with the caller.
bool Probes::holderTakesTouch(const ProbedPt&)
{
    logNotConnected("Probes::holderTakesTouch");
    return false;
}

void Probes::warnIfTipNotQualified() { logNotConnected("Probes::warnIfTipNotQualified"); }

// The tip argument is neither replaced nor released, and nothing is remembered under the name.
void Probes::keepHolderTip(const String&, CountPtr<ProbeTip>&) { logNotConnected("Probes::keepHolderTip"); }

void Probes::sphereLocated(const PosVec&) { logNotConnected("Probes::sphereLocated"); }

void Probes::abortCalibration() { logNotConnected("Probes::abortCalibration"); }

bool Probes::initializeOpticalEdge()
{
    logNotConnected("Probes::initializeOpticalEdge");
    return false;
}

bool Probes::isOpticalEdgeActive()
{
    logNotConnected("Probes::isOpticalEdgeActive");
    return false;
}

// False reports the key as unused, which lets the caller pass it on.
bool Probes::opticalEdgeKeyPress(int32_t)
{
    logNotConnected("Probes::opticalEdgeKeyPress");
    return false;
}

bool Probes::serviceOpticalEdge()
{
    logNotConnected("Probes::serviceOpticalEdge");
    return false;
}

void Probes::drawEdgeIcon(DeviceContext&, int32_t, int32_t) { logNotConnected("Probes::drawEdgeIcon"); }

bool Probes::isOeEdgeEventTaken()
{
    logNotConnected("Probes::isOeEdgeEventTaken");
    return false;
}

bool Probes::isOeAutoCircleReady()
{
    logNotConnected("Probes::isOeAutoCircleReady");
    return false;
}

// Starts nothing: isOeAutoCircleActive() is false afterwards too, so a caller must not wait for it
// to become true.
void Probes::startOeAutoCircle() { logNotConnected("Probes::startOeAutoCircle"); }

bool Probes::isOeAutoCircleActive()
{
    logNotConnected("Probes::isOeAutoCircleActive");
    return false;
}

void Probes::oeAutoCircleEdgeSeen() { logNotConnected("Probes::oeAutoCircleEdgeSeen"); }

void Probes::stopOeAutoCircle() { logNotConnected("Probes::stopOeAutoCircle"); }

void Probes::selectOeProbeForStep(int32_t) { logNotConnected("Probes::selectOeProbeForStep"); }

bool Probes::isOeDistanceCalActive()
{
    logNotConnected("Probes::isOeDistanceCalActive");
    return false;
}

bool Probes::isOeCrossCalActive()
{
    logNotConnected("Probes::isOeCrossCalActive");
    return false;
}

// False sends a measured length to the feature as usual. A caller that asks this first does not
// reach oeDistanceCalMeasure(), where the length would be lost.
bool Probes::isOeDistanceCalMeasuring()
{
    logNotConnected("Probes::isOeDistanceCalMeasuring");
    return false;
}

void Probes::oeDistanceCalMeasure(double) { logNotConnected("Probes::oeDistanceCalMeasure"); }

// The same question for the fitted centre, to be asked before oeCrossCalMeasure(), which drops
// both coordinates.
bool Probes::isOeCrossCalMeasuring()
{
    logNotConnected("Probes::isOeCrossCalMeasuring");
    return false;
}

void Probes::oeCrossCalMeasure(double, double) { logNotConnected("Probes::oeCrossCalMeasure"); }

Probes& probes() { return *gProbes; }

// Only the pointer changes; the previous object is neither deleted nor told. Its owner must keep
// it alive until it has been replaced here.
void setProbes(Probes* probes) { gProbes = probes != nullptr ? probes : &gDefaultProbes; }
