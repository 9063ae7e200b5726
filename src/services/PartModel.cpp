/*
 * Answers as an empty part model until setPartModel() installs another object. Queries return 0 or
 * false and leave their output arguments unwritten, so callers must test the result before reading
 * them. Commands only log, except the two that end a set-aside, which are silent.
 */
#include "services/PartModel.h"

#include "module/NotConnected.h"

namespace {

PartModel gDefaultPartModel;
PartModel* gPartModel = &gDefaultPartModel;

}  // namespace

// With a count of 0, a loop over the indexes below featureCount() never reaches featureAt().
int32_t PartModel::featureCount()
{
    logNotConnected("PartModel::featureCount");
    return 0;
}

bool PartModel::featureAt(int32_t, int32_t&, CountPtr<MathFeat>&)
{
    logNotConnected("PartModel::featureAt");
    return false;
}

bool PartModel::hasFeature(int32_t)
{
    logNotConnected("PartModel::hasFeature");
    return false;
}

bool PartModel::isInDatumSeries(int32_t)
{
    logNotConnected("PartModel::isInDatumSeries");
    return false;
}

void PartModel::markDatumRelated(int32_t) { logNotConnected("PartModel::markDatumRelated"); }

bool PartModel::setReferenceFrame(int32_t, const CountPtr<RefFrame>&, bool)
{
    logNotConnected("PartModel::setReferenceFrame");
    return false;
}

bool PartModel::writeFeatures(TokenFile&)
{
    logNotConnected("PartModel::writeFeatures");
    return false;
}

bool PartModel::readFeatures(TokenFile&)
{
    logNotConnected("PartModel::readFeatures");
    return false;
}

bool PartModel::findFeature(int32_t, TolFeatureView&)
{
    logNotConnected("PartModel::findFeature");
    return false;
}

bool PartModel::findParentResult(const String&, CountPtr<MathFeat>&)
{
    logNotConnected("PartModel::findParentResult");
    return false;
}

bool PartModel::isFeatureListShown()
{
    logNotConnected("PartModel::isFeatureListShown");
    return false;
}

bool PartModel::isProgramShown()
{
    logNotConnected("PartModel::isProgramShown");
    return false;
}

// False for any row, in step with isFeatureListShown(): while no list is shown, no row can be the
// current feature.
bool PartModel::isCurrentFeatureRow(int32_t)
{
    logNotConnected("PartModel::isCurrentFeatureRow");
    return false;
}

bool PartModel::addTestPointFeature(double, double, double)
{
    logNotConnected("PartModel::addTestPointFeature");
    return false;
}

void PartModel::markFeature(int32_t) { logNotConnected("PartModel::markFeature"); }

void PartModel::selectFeature(int32_t) { logNotConnected("PartModel::selectFeature"); }

void PartModel::clearPart() { logNotConnected("PartModel::clearPart"); }

void PartModel::setFeaturesAside() { logNotConnected("PartModel::setFeaturesAside"); }

// Logs nothing: the default setFeaturesAside() has already logged and kept no features, so there
// is nothing to put back.
void PartModel::restoreFeaturesAside() {}

// Has no effect for the same reason, whether or not a set-aside came before it.
void PartModel::dropFeaturesAside() {}

void PartModel::clearConstructionParents() { logNotConnected("PartModel::clearConstructionParents"); }

bool PartModel::setCurrentFeatureOffset(const double*, int32_t)
{
    logNotConnected("PartModel::setCurrentFeatureOffset");
    return false;
}

PartModel& partModel() { return *gPartModel; }

// Takes effect at the next partModel() call; a reference fetched earlier still names the previous
// object.
void setPartModel(PartModel* partModel) { gPartModel = partModel != nullptr ? partModel : &gDefaultPartModel; }
