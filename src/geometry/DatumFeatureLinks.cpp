/*
 * Routes feature queries through one replaceable pointer, with a built-in object behind it until
 * another is installed. Its answers agree with each other: a count of 0 keeps a walk over the
 * indexes from starting, and the lookups answer false for any number.
 */
#include "geometry/DatumFeatureLinks.h"

#include "module/NotConnected.h"

namespace {
DatumFeatureLinks gDefaultDatumFeatureLinks;
DatumFeatureLinks* gDatumFeatureLinks = &gDefaultDatumFeatureLinks;
}  // namespace

int32_t DatumFeatureLinks::featureCount()
{
    logNotConnected("DatumFeatureLinks::featureCount");
    return 0;
}

// The id and result stay as the caller passed them, so they may be used only after true.
bool DatumFeatureLinks::featureAt(int32_t, int32_t&, CountPtr<MathFeat>&)
{
    logNotConnected("DatumFeatureLinks::featureAt");
    return false;
}

bool DatumFeatureLinks::hasFeature(int32_t)
{
    logNotConnected("DatumFeatureLinks::hasFeature");
    return false;
}

bool DatumFeatureLinks::isInDatumSeries(int32_t)
{
    logNotConnected("DatumFeatureLinks::isInDatumSeries");
    return false;
}

void DatumFeatureLinks::markDatumRelated(int32_t) { logNotConnected("DatumFeatureLinks::markDatumRelated"); }

bool DatumFeatureLinks::setReferenceFrame(int32_t, const CountPtr<RefFrame>&, bool)
{
    logNotConnected("DatumFeatureLinks::setReferenceFrame");
    return false;
}

// Without a feature list a part has no features to carry.
bool DatumFeatureLinks::writeFeatures(TokenFile&)
{
    logNotConnected("DatumFeatureLinks::writeFeatures");
    return false;
}

// Nothing is taken from the file, so its reading position does not move.
bool DatumFeatureLinks::readFeatures(TokenFile&)
{
    logNotConnected("DatumFeatureLinks::readFeatures");
    return false;
}

DatumFeatureLinks& datumFeatureLinks() { return *gDatumFeatureLinks; }

void setDatumFeatureLinks(DatumFeatureLinks* links)
{
    gDatumFeatureLinks = links != nullptr ? links : &gDefaultDatumFeatureLinks;
}
