#include "measure/MeasureLinks.h"

#include "geometry/ProbeTip.h"
#include "geometry/ProbedPt.h"
#include "module/NotConnected.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"
#include "string/String.h"

namespace {

constexpr int32_t kDefaultEdgePoints = 16;
constexpr int32_t kDefaultMinCount = 75;

MeasureVideoLinks gDefaultMeasureVideoLinks;
MeasureVideoLinks* gMeasureVideoLinks = &gDefaultMeasureVideoLinks;

}  // namespace

bool MeasureVideoLinks::isMultiEdgeMode()
{
    logNotConnected("MeasureVideoLinks::isMultiEdgeMode");
    return false;
}

int32_t MeasureVideoLinks::linePoints()
{
    logNotConnected("MeasureVideoLinks::linePoints");
    return kDefaultEdgePoints;
}

int32_t MeasureVideoLinks::circlePoints()
{
    logNotConnected("MeasureVideoLinks::circlePoints");
    return kDefaultEdgePoints;
}

int32_t MeasureVideoLinks::arcPoints()
{
    logNotConnected("MeasureVideoLinks::arcPoints");
    return kDefaultEdgePoints;
}

int32_t MeasureVideoLinks::minCountPercent()
{
    logNotConnected("MeasureVideoLinks::minCountPercent");
    return kDefaultMinCount;
}

bool MeasureVideoLinks::isBasicToolMode()
{
    logNotConnected("MeasureVideoLinks::isBasicToolMode");
    return false;
}

void MeasureVideoLinks::clearFeaturePoints() { logNotConnected("MeasureVideoLinks::clearFeaturePoints"); }

void MeasureVideoLinks::setFeaturePoints(const CountPtr<ProbedPointList>&)
{
    logNotConnected("MeasureVideoLinks::setFeaturePoints");
}

bool MeasureVideoLinks::currentEdgePoint(VideoEdgePoint&)
{
    logNotConnected("MeasureVideoLinks::currentEdgePoint");
    return false;
}

void MeasureVideoLinks::enterHeightPoint() { logNotConnected("MeasureVideoLinks::enterHeightPoint"); }

int32_t MeasureVideoLinks::saveTargetGroupHistory()
{
    logNotConnected("MeasureVideoLinks::saveTargetGroupHistory");
    return 0;
}

void MeasureVideoLinks::restoreTargetGroupHistory(int32_t)
{
    logNotConnected("MeasureVideoLinks::restoreTargetGroupHistory");
}

bool MeasureVideoLinks::undoLastTargetGroup()
{
    logNotConnected("MeasureVideoLinks::undoLastTargetGroup");
    return false;
}

void MeasureVideoLinks::crosshairState(int32_t& mode, uint16_t& color)
{
    logNotConnected("MeasureVideoLinks::crosshairState");
    mode = 0;
    color = 0;
}

int32_t MeasureVideoLinks::magHalvaneMode()
{
    logNotConnected("MeasureVideoLinks::magHalvaneMode");
    return 0;
}

void MeasureVideoLinks::setMagHalvaneMode(int32_t) { logNotConnected("MeasureVideoLinks::setMagHalvaneMode"); }

void MeasureVideoLinks::setCrosshairState(int32_t, uint16_t)
{
    logNotConnected("MeasureVideoLinks::setCrosshairState");
}

bool MeasureVideoLinks::startPlaybackMode(const CountPtr<ProbedPointList>&, int32_t)
{
    logNotConnected("MeasureVideoLinks::startPlaybackMode");
    return false;
}

void MeasureVideoLinks::playRemainingTargets() { logNotConnected("MeasureVideoLinks::playRemainingTargets"); }

MeasureVideoLinks& measureVideoLinks() { return *gMeasureVideoLinks; }
void setMeasureVideoLinks(MeasureVideoLinks* links)
{
    gMeasureVideoLinks = links != nullptr ? links : &gDefaultMeasureVideoLinks;
}
