#include "measure/MeasureLinks.h"

#include "module/NotConnected.h"

namespace {

constexpr int32_t kDefaultEdgePoints = 16;
constexpr int32_t kDefaultMinCount = 75;

MeasureVideoLinks gDefaultVideo;
MeasureProbeLinks gDefaultProbe;
MeasureCreateLinks gDefaultCreate;
MeasureVideoLinks* gVideo = &gDefaultVideo;
MeasureProbeLinks* gProbe = &gDefaultProbe;
MeasureCreateLinks* gCreate = &gDefaultCreate;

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

void MeasureVideoLinks::clearFeaturePoints() { logNotConnected("MeasureVideoLinks::clearFeaturePoints"); }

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

void MeasureCreateLinks::openCreateWindow(const CountPtr<Feature>&)
{
    logNotConnected("MeasureCreateLinks::openCreateWindow");
}

MeasureVideoLinks& measureVideoLinks() { return *gVideo; }
MeasureProbeLinks& measureProbeLinks() { return *gProbe; }
MeasureCreateLinks& measureCreateLinks() { return *gCreate; }
void setMeasureVideoLinks(MeasureVideoLinks* links) { gVideo = links != nullptr ? links : &gDefaultVideo; }
void setMeasureProbeLinks(MeasureProbeLinks* links) { gProbe = links != nullptr ? links : &gDefaultProbe; }
void setMeasureCreateLinks(MeasureCreateLinks* links) { gCreate = links != nullptr ? links : &gDefaultCreate; }
