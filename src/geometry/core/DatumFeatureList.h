#pragma once
// The feature list as the datum walks it when a frame is installed or a coordinate system saved:
// the geometry's own question, answered by the feature model and installed by the wiring. Until
// then the list is empty.

#include <cstdint>

#include "containers/CountPtr.h"

class MathFeat;
class RefFrame;

class DatumFeatureList {
public:
    virtual ~DatumFeatureList() = default;

    // The id and result of the feature at a list index; false outside the list or for an entry
    // without a feature. The result may be empty.
    virtual int32_t featureCount() { return 0; }
    virtual bool featureAt(int32_t, int32_t&, CountPtr<MathFeat>&) { return false; }
    virtual bool hasFeature(int32_t) { return false; }
    // A feature of that id exists and belongs to the current coordinate system.
    virtual bool isInDatumSeries(int32_t) { return false; }
    // Hands the frame to the feature at the index (refused for a locked result unless forced).
    virtual bool setReferenceFrame(int32_t, const CountPtr<RefFrame>&, bool) { return false; }
};

// The list in use; never null. The object is not owned; null puts the empty list back.
DatumFeatureList& datumFeatureList();
void setDatumFeatureList(DatumFeatureList* list);
