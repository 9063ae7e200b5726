/*
 * Keeps one current object for each of three link classes and supplies the default behaviour of
 * their virtual methods. Callers reach the current object through an accessor that dereferences a
 * file-local pointer, so a setter changes what later accessor calls return. A default method
 * reports through logNotConnected and then gives a neutral answer: false from the queries, no
 * action from the commands. The defaults are real bodies and not pure virtuals, so a derived class
 * may override a few methods and inherit the rest.
 */
#include "measure/MeasureLinks.h"

#include "geometry/ProbeTip.h"
#include "geometry/ProbedPt.h"
#include "module/NotConnected.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"
#include "string/String.h"

namespace {

MeasureProbeLinks gDefaultMeasureProbeLinks;
// The address of a static object is a constant, so this pointer is set before any dynamic
// initialisation runs, and the accessor has an object to return even that early.
MeasureProbeLinks* gMeasureProbeLinks = &gDefaultMeasureProbeLinks;
MeasureCreateLinks gDefaultMeasureCreateLinks;
MeasureCreateLinks* gMeasureCreateLinks = &gDefaultMeasureCreateLinks;
MeasureOutputLinks gDefaultMeasureOutputLinks;
MeasureOutputLinks* gMeasureOutputLinks = &gDefaultMeasureOutputLinks;

}  // namespace

bool MeasureProbeLinks::isOeDistanceCalActive()
{
    logNotConnected("MeasureProbeLinks::isOeDistanceCalActive");
    return false;
}

bool MeasureProbeLinks::isOeCrossCalActive()
{
    logNotConnected("MeasureProbeLinks::isOeCrossCalActive");
    return false;
}

bool MeasureProbeLinks::isOeEdgeEventTaken()
{
    logNotConnected("MeasureProbeLinks::isOeEdgeEventTaken");
    return false;
}

bool MeasureProbeLinks::isOeAutoCircleReady()
{
    logNotConnected("MeasureProbeLinks::isOeAutoCircleReady");
    return false;
}

void MeasureProbeLinks::startOeAutoCircle() { logNotConnected("MeasureProbeLinks::startOeAutoCircle"); }

bool MeasureProbeLinks::isOeAutoCircleActive()
{
    logNotConnected("MeasureProbeLinks::isOeAutoCircleActive");
    return false;
}

void MeasureProbeLinks::oeAutoCircleEdgeSeen() { logNotConnected("MeasureProbeLinks::oeAutoCircleEdgeSeen"); }

void MeasureProbeLinks::stopOeAutoCircle() { logNotConnected("MeasureProbeLinks::stopOeAutoCircle"); }

bool MeasureProbeLinks::isHardProbe()
{
    logNotConnected("MeasureProbeLinks::isHardProbe");
    return false;
}

void MeasureProbeLinks::approachDirection(UnitVec& out)
{
    logNotConnected("MeasureProbeLinks::approachDirection");
    // Without this the caller's vector would keep its former value; +Z gives it a direction of
    // length 1 to calculate with.
    out = UnitVec(0.0, 0.0, 1.0);
}

void MeasureProbeLinks::addCalibrationPoint(const PosVec&, const UnitVec&)
{
    logNotConnected("MeasureProbeLinks::addCalibrationPoint");
}

bool MeasureProbeLinks::isSphereCalibration()
{
    logNotConnected("MeasureProbeLinks::isSphereCalibration");
    return false;
}

bool MeasureProbeLinks::holderTakesTouch(const ProbedPt&)
{
    logNotConnected("MeasureProbeLinks::holderTakesTouch");
    return false;
}

void MeasureProbeLinks::warnIfTipNotQualified() { logNotConnected("MeasureProbeLinks::warnIfTipNotQualified"); }

void MeasureProbeLinks::keepHolderTip(const String&, CountPtr<ProbeTip>&)
{
    logNotConnected("MeasureProbeLinks::keepHolderTip");
}

void MeasureProbeLinks::sphereLocated(const PosVec&) { logNotConnected("MeasureProbeLinks::sphereLocated"); }

void MeasureProbeLinks::abortCalibration() { logNotConnected("MeasureProbeLinks::abortCalibration"); }

void MeasureCreateLinks::openCreateWindow(const CountPtr<Feature>&)
{
    logNotConnected("MeasureCreateLinks::openCreateWindow");
}

void MeasureOutputLinks::printPoint(const ProbedPt&) { logNotConnected("MeasureOutputLinks::printPoint"); }

void MeasureOutputLinks::printFeatureView(const CountPtr<Feature>&)
{
    logNotConnected("MeasureOutputLinks::printFeatureView");
}

bool MeasureOutputLinks::askOpenFileName(String&)
{
    logNotConnected("MeasureOutputLinks::askOpenFileName");
    // The path argument is left untouched on false, so a caller should read it only after true.
    return false;
}

MeasureProbeLinks& measureProbeLinks() { return *gMeasureProbeLinks; }
MeasureCreateLinks& measureCreateLinks() { return *gMeasureCreateLinks; }
MeasureOutputLinks& measureOutputLinks() { return *gMeasureOutputLinks; }
// Only the address is stored, so the installed object must outlive its use here; pass null before
// destroying it. References fetched earlier from the accessor do not follow the change and still
// name the previous object.
void setMeasureProbeLinks(MeasureProbeLinks* links)
{
    gMeasureProbeLinks = links != nullptr ? links : &gDefaultMeasureProbeLinks;
}
void setMeasureCreateLinks(MeasureCreateLinks* links)
{
    gMeasureCreateLinks = links != nullptr ? links : &gDefaultMeasureCreateLinks;
}
void setMeasureOutputLinks(MeasureOutputLinks* links)
{
    gMeasureOutputLinks = links != nullptr ? links : &gDefaultMeasureOutputLinks;
}
