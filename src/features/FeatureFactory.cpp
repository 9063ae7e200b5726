/*
 * Turns numeric type codes into new feature objects and icons through one table, kTypes, whose row
 * number is the code. cloneFeature uses createFeatureByType to make an object that it then fills,
 * while shareFeatureOfKnownType uses it just to test that a code can be built. A row can have a
 * maker without an icon, or an icon without a maker, so neither lookup answers for the other.
 */
#include "features/FeatureFactory.h"

#include "features/AngleFeature.h"
#include "features/ArcFeature.h"
#include "features/CircleFeature.h"
#include "features/ConeFeature.h"
#include "features/CylinderFeature.h"
#include "features/DistanceFeature.h"
#include "features/FeatureIcons.h"
#include "features/LineFeature.h"
#include "features/MagicFeature.h"
#include "features/PlaneFeature.h"
#include "features/PointFeature.h"
#include "features/RectangleFeature.h"
#include "features/SkewFeature.h"
#include "features/SlotFeature.h"
#include "features/SphereFeature.h"

namespace {

using FeatureMaker = Feature* (*)();

// Gives the makers of different classes one signature, so that they fit in a table. The caller
// takes over the new object.
template <class T>
Feature* makeFeature()
{
    return new T;
}

struct TypeRow {
    FeatureMaker make;  // null: the class is not built
    ScrBitmap* icon;
};

constexpr int32_t kSkewCode = 12;

// By code. Adding a class is filling its row.
const TypeRow kTypes[] = {
    {makeFeature<AngleFeature>, &gAngleTypeBitmap},          // 0 angle
    {makeFeature<CircleFeature>, &gCircleTypeBitmap},        // 1 circle
    {makeFeature<ConeFeature>, &gConeTypeBitmap},            // 2 cone
    {makeFeature<CylinderFeature>, &gCylinderTypeBitmap},    // 3 cylinder
    {makeFeature<DistanceFeature>, &gDistanceTypeBitmap},    // 4 distance
    {makeFeature<LineFeature>, &gLineTypeBitmap},            // 5 line
    {makeFeature<PlaneFeature>, &gPlaneTypeBitmap},          // 6 plane
    {makeFeature<PointFeature>, &gPointTypeBitmap},          // 7 point
    {makeFeature<SlotFeature>, &gSlotTypeBitmap},            // 8 slot
    {makeFeature<SphereFeature>, &gSphereTypeBitmap},        // 9 sphere
    {makeFeature<ArcFeature>, &gArcTypeBitmap},              // 10 arc
    {makeFeature<RectangleFeature>, &gRectangleTypeBitmap},  // 11 rectangle
    {makeFeature<SkewFeature>, nullptr},                     // 12 skew line
    {nullptr, nullptr},                                      // 13 not assigned
    {nullptr, &gImageTypeBitmap},                            // 14 video image
    {makeFeature<MagicFeature>, nullptr},                    // 15 not yet classified
};

constexpr uint32_t kTypeCount = sizeof kTypes / sizeof kTypes[0];

}  // namespace

bool createFeatureByType(uint32_t code, CountPtr<Feature>& out)
{
    // A negative code cast to unsigned becomes huge, -1 turning into 4294967295, so the one upper
    // bound rejects it too.
    if (code < kTypeCount && kTypes[code].make != nullptr)
        out = CountPtr<Feature>(kTypes[code].make());
    return out.isValid();
}

int32_t featureTypeCodeOf(Feature& feature)
{
    const int32_t code = feature.getType();
    // A skew line has the line type 5 and is told apart by its type code: 5 with 12 gives 12,
    // while 5 with another type code stays 5.
    return code == 5 && feature.getTypeCode() == kSkewCode ? kSkewCode : code;
}

bool cloneFeature(const CountPtr<Feature>& source, CountPtr<Feature>& out)
{
    if (!source.isValid())
        return false;
    // Filling a local copy first leaves out untouched when the source's type has no maker, as with
    // code 14.
    CountPtr<Feature> copy;
    if (!createFeatureByType(static_cast<uint32_t>(featureTypeCodeOf(*source)), copy))
        return false;
    source->duplicateInto(copy, false);
    out = copy;
    return true;
}

bool shareFeatureOfKnownType(const CountPtr<Feature>& source, CountPtr<Feature>& out)
{
    if (!source.isValid())
        return false;
    // The probe is thrown away. No copy is made: out refers to the same feature as source, so a
    // change through one is seen through the other.
    CountPtr<Feature> probe;
    if (!createFeatureByType(static_cast<uint32_t>(source->getTypeCode()), probe))
        return false;
    out = source;
    return true;
}

ScrBitmap* featureTypeIcon(int32_t code)
{
    return code >= 0 && static_cast<uint32_t>(code) < kTypeCount ? kTypes[code].icon : nullptr;
}
