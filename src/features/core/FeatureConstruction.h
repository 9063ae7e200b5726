#pragma once
// How a constructed feature is bound to its construction: the construction that built it, the
// ones that were applicable to its parents, and the construction text a record stored, used once
// after a read to find the construction again. The datum roles of a feature follow from its
// parents too and live beside it.

#include <cstdint>

#include "constructions/Construction.h"
#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "string/String.h"

class Feature;
class MathFeat;

using ConstructionList = Array<CountPtr<Construction>>;

class FeatureConstruction {
public:
    CountPtr<Construction> getConstruction() const { return mConstruction; }
    void setConstruction(const CountPtr<Construction>& value) { mConstruction = value; }
    CountPtr<ConstructionList> getConstructionList() const { return mList; }
    void setConstructionList(const CountPtr<ConstructionList>& value) { mList = value; }
    const String& getConstructionName() const { return mName; }
    void setConstructionName(const String& value) { mName = value; }
    // A copied feature shares the construction objects; the stored name stays the target's own.
    void shareConstructionOf(const FeatureConstruction& other)
    {
        mConstruction = other.mConstruction;
        mList = other.mList;
    }
    // After a read: the construction again from the result's parents and the stored name (its
    // key, its English text or its text in the language in use); false when a parent is missing.
    bool resolveConstruction(const CountPtr<MathFeat>& result);

private:
    String mName;
    CountPtr<ConstructionList> mList;
    CountPtr<Construction> mConstruction;
};

namespace featureConstruction {

// Marks the parents still in the list for the next construction.
void markParents(Feature& feature);
// The feature is datum related and one of the current coordinate system's features.
bool isInCurrentDatum(const Feature& feature);
// A value row (0 to 3) of the feature defines the current coordinate system.
bool isDatumElement(const Feature& feature, int32_t row);

}  // namespace featureConstruction
