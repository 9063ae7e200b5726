#include "features/core/FeatureFactory.h"

#include "features/core/AngleFeature.h"
#include "features/core/ArcFeature.h"
#include "features/core/CircleFeature.h"
#include "features/core/ConeFeature.h"
#include "features/core/CylinderFeature.h"
#include "features/core/DistanceFeature.h"
#include "features/core/FeatureDuplication.h"
#include "features/core/FeatureIcons.h"
#include "features/core/LineFeature.h"
#include "features/core/MagicFeature.h"
#include "features/core/PlaneFeature.h"
#include "features/core/PointFeature.h"
#include "features/core/RectangleFeature.h"
#include "features/core/SkewFeature.h"
#include "features/core/SlotFeature.h"
#include "features/core/SphereFeature.h"
#include "features/core/VideoImageFeature.h"

namespace {

using FeatureMaker = Feature* (*)();

template <class T>
Feature* makeFeature()
{
    return new T;
}

template <class T>
bool isFeature(Feature& feature)
{
    return dynamic_cast<T*>(&feature) != nullptr;
}

struct TypeRow {
    FeatureMaker make;  // null: the class is not built
    bool (*is)(Feature&);
    ScrBitmap* icon;
};

template <class T>
TypeRow row(ScrBitmap* icon)
{
    return {makeFeature<T>, isFeature<T>, icon};
}

// By code. Adding a class is filling its row. A class derived from another has the higher code.
const TypeRow kTypes[] = {
    row<AngleFeature>(&gAngleTypeBitmap),          // 0 angle
    row<CircleFeature>(&gCircleTypeBitmap),        // 1 circle
    row<ConeFeature>(&gConeTypeBitmap),            // 2 cone
    row<CylinderFeature>(&gCylinderTypeBitmap),    // 3 cylinder
    row<DistanceFeature>(&gDistanceTypeBitmap),    // 4 distance
    row<LineFeature>(&gLineTypeBitmap),            // 5 line
    row<PlaneFeature>(&gPlaneTypeBitmap),          // 6 plane
    row<PointFeature>(&gPointTypeBitmap),          // 7 point
    row<SlotFeature>(&gSlotTypeBitmap),            // 8 slot
    row<SphereFeature>(&gSphereTypeBitmap),        // 9 sphere
    row<ArcFeature>(&gArcTypeBitmap),              // 10 arc
    row<RectangleFeature>(&gRectangleTypeBitmap),  // 11 rectangle
    row<SkewFeature>(nullptr),                     // 12 skew line
    {nullptr, nullptr, nullptr},                   // 13 not assigned
    row<VideoImageFeature>(&gImageTypeBitmap),     // 14 video image
    row<MagicFeature>(nullptr),                    // 15 not yet classified
};

constexpr uint32_t kFactoryTypeCount = sizeof kTypes / sizeof kTypes[0];

}  // namespace

bool createFeatureByType(uint32_t code, CountPtr<Feature>& out)
{
    if (code < kFactoryTypeCount && kTypes[code].make != nullptr)
        out = CountPtr<Feature>(kTypes[code].make());
    return out.isValid();
}

int32_t featureTypeCodeOf(Feature& feature)
{
    // From the highest code down, so a derived class (the skew line) is found before its base.
    for (uint32_t code = kFactoryTypeCount; code-- > 0;)
        if (kTypes[code].is != nullptr && kTypes[code].is(feature))
            return static_cast<int32_t>(code);
    return -1;
}

bool cloneFeature(const CountPtr<Feature>& source, CountPtr<Feature>& out)
{
    if (!source.isValid())
        return false;
    CountPtr<Feature> copy;
    if (!createFeatureByType(static_cast<uint32_t>(featureTypeCodeOf(*source)), copy))
        return false;
    featureDuplication::duplicateInto(*source, copy, false);
    out = copy;
    return true;
}

bool shareFeatureOfKnownType(const CountPtr<Feature>& source, CountPtr<Feature>& out)
{
    if (!source.isValid())
        return false;
    CountPtr<Feature> probe;
    if (!createFeatureByType(static_cast<uint32_t>(source->getTypeCode()), probe))
        return false;
    out = source;
    return true;
}

ScrBitmap* featureTypeIcon(int32_t code)
{
    return code >= 0 && static_cast<uint32_t>(code) < kFactoryTypeCount ? kTypes[code].icon : nullptr;
}
