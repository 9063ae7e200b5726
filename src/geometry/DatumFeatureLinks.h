#pragma once
// What the coordinate system needs of the feature list, which is built above the geometry: the
// walk over the features in list order with each one's id and result, the lookup by id, the
// features of the current datum series and their frames, and the features' part of a saved part.
// The feature model installs its own at start-up; the defaults answer as an empty list, refuse
// to write or read the features (a part saved without them must not pass for saved), and in
// the running program the first call of each logs "DatumFeatureLinks::<function> not connected".

#include <cstdint>

#include "containers/CountPtr.h"

class MathFeat;
class RefFrame;
class TokenFile;

class DatumFeatureLinks {
public:
    virtual ~DatumFeatureLinks() = default;
    virtual int32_t featureCount();
    // The id and result of the feature at a list index; false outside the list or for an entry
    // without a feature. The result may be empty.
    virtual bool featureAt(int32_t index, int32_t& id, CountPtr<MathFeat>& result);
    virtual bool hasFeature(int32_t id);
    // A feature of that id exists and belongs to the current coordinate system.
    virtual bool isInDatumSeries(int32_t id);
    // Marks the feature, and the parents it was built from, as datum related.
    virtual void markDatumRelated(int32_t id);
    // Hands the frame to the feature at the index (refused for a locked result unless forced).
    virtual bool setReferenceFrame(int32_t index, const CountPtr<RefFrame>& frame, bool force);
    // The record of the features inside a part's "Features" list.
    virtual bool writeFeatures(TokenFile& file);
    virtual bool readFeatures(TokenFile& file);
};

// The links in use; never null. The object is not owned; null puts the defaults back.
DatumFeatureLinks& datumFeatureLinks();
void setDatumFeatureLinks(DatumFeatureLinks* links);
