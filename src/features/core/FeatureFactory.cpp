/*
 * Ties each numeric feature type code to its class and to the data registered for it: name and
 * prompt keys, icon, outline and measuring face. A single constant table drives everything: a code
 * indexes it to create a feature or read its registration, while a live feature is tested against
 * the rows to find its code. Cloning joins both directions, from feature to code to a new empty
 * feature, which the duplication code then fills.
 */
#include "features/core/FeatureFactory.h"

#include "features/core/AngleFeature.h"
#include "features/core/ArcFeature.h"
#include "features/core/CircleFeature.h"
#include "features/core/ConeFeature.h"
#include "features/core/CylinderFeature.h"
#include "features/core/DistanceFeature.h"
#include "features/core/FeatureDuplication.h"
#include "features/core/FeatureIcons.h"
#include "features/core/LevelFeature.h"
#include "features/core/LineFeature.h"
#include "features/core/MagicFeature.h"
#include "features/core/PlaneFeature.h"
#include "features/core/PointFeature.h"
#include "features/core/RectangleFeature.h"
#include "features/core/SkewFeature.h"
#include "features/core/SlotFeature.h"
#include "features/core/SphereFeature.h"
#include "features/core/VideoImageFeature.h"
#include "geometry/core/FeatureTypes.h"
#include "module/OtLog.h"

#include <array>
#include <utility>

namespace {

using FeatureMaker = Feature* (*)();

// Returns a bare new object; createFeatureByType puts it into a counted pointer at once, which
// then owns it.
template <class T>
Feature* makeFeature()
{
    return new T;
}

// Also true for classes derived from T, which is why the order of the tests in featureTypeCodeOf
// matters.
template <class T>
bool isFeature(Feature& feature)
{
    return dynamic_cast<T*>(&feature) != nullptr;
}

// One entry of the table. An unassigned code has both function pointers null, and each user of the
// table tests them before calling or handing out the registration.
struct TypeRow {
    FeatureMaker make;  // null: the class is not built
    bool (*is)(Feature&);
    FeatureTypeRegistration registration;
};

// Fills both functions from the one class T, so that what is created and what is recognised under
// a code cannot drift apart.
template <class T>
TypeRow row(int32_t code, const char* nameKey, const char* probeAllKey, ScrBitmap* icon, ParentOutline outline,
            bool created, MeasuringFace face = MeasuringFace::kNone)
{
    return {makeFeature<T>, isFeature<T>, {code, nameKey, probeAllKey, icon, outline, created, face}};
}

// By code: a new type is one row here. A class derived from another has the higher code. A skew
// line's result is a line by its type code and is outlined as one; a type without a prompt of
// its own asks for "magic" features.
constexpr bool kCreated = true;
// Lookups go by position, and the code given to a row is merely stored in its registration. A row
// must therefore stand at the index equal to its code; the empty entry at 13 keeps the image at 14
// and the magic feature at 15.
const TypeRow kTypes[] = {
    row<AngleFeature>(featureType::kAngle, "TypeAngle", "ProbeAngles1", &gAngleTypeBitmap, outlineAngle, false,
                      MeasuringFace::kAngle),
    row<CircleFeature>(featureType::kCircle, "TypeCircle", "ProbeCircles", &gCircleTypeBitmap, outlineCircle, kCreated,
                       MeasuringFace::kCircle),
    row<ConeFeature>(featureType::kCone, "TypeCone", "ProbeCones", &gConeTypeBitmap, outlineCone, kCreated,
                     MeasuringFace::kCone),
    row<CylinderFeature>(featureType::kCylinder, "TypeCylinder", "ProbeCylinders", &gCylinderTypeBitmap,
                         outlineCylinder, kCreated, MeasuringFace::kCylinder),
    row<DistanceFeature>(featureType::kDistance, "TypeDistance", "ProbeDistances", &gDistanceTypeBitmap,
                         outlineDistance, false, MeasuringFace::kDistance),
    row<LineFeature>(featureType::kLine, "TypeLine", "ProbeLines", &gLineTypeBitmap, outlineLine, kCreated,
                     MeasuringFace::kLine),
    row<PlaneFeature>(featureType::kPlane, "TypePlane", "ProbePlanes", &gPlaneTypeBitmap, outlinePlane, kCreated,
                      MeasuringFace::kPlane),
    row<PointFeature>(featureType::kPoint, "TypePoint", "ProbePoints", &gPointTypeBitmap, outlinePoint, kCreated,
                      MeasuringFace::kPoint),
    row<SlotFeature>(featureType::kSlot, "TypeSlot", "ProbeSlots", &gSlotTypeBitmap, outlineSlot, kCreated,
                     MeasuringFace::kSlot),
    row<SphereFeature>(featureType::kSphere, "TypeSphere", "ProbeSpheres", &gSphereTypeBitmap, outlineSphere, kCreated,
                       MeasuringFace::kSphere),
    row<ArcFeature>(featureType::kArc, "TypeArc", "ProbeArcs", &gArcTypeBitmap, outlineArc, kCreated,
                    MeasuringFace::kArc),
    row<RectangleFeature>(featureType::kRectangle, "TypeRectangle", "ProbeRectangles", &gRectangleTypeBitmap,
                          outlineRectangle, kCreated, MeasuringFace::kRectangle),
    row<SkewFeature>(featureType::kSkewLineCode, "TypeSkew", "ProbeLines", nullptr, nullptr, kCreated,
                     MeasuringFace::kSkew),
    {nullptr, nullptr, {}},  // 13 not assigned
    row<VideoImageFeature>(featureType::kImage, "TypeImage", "ProbeMagics", &gImageTypeBitmap, nullptr, false),
    row<MagicFeature>(featureType::kUnclassified, "TypeMagic", "ProbeMagics", nullptr, nullptr, false,
                      MeasuringFace::kMagic),
};

// Counts the unassigned entry too: 16 rows give codes 0 to 15.
constexpr uint32_t kFactoryTypeCount = sizeof kTypes / sizeof kTypes[0];

}  // namespace

// An unknown code leaves out untouched, and the answer only tells whether out holds a feature, so
// pass an empty pointer. A code of -1 cast to unsigned becomes 4294967295 and fails the range
// test.
bool createFeatureByType(uint32_t code, CountPtr<Feature>& out)
{
    if (code < kFactoryTypeCount && kTypes[code].make != nullptr)
        out = CountPtr<Feature>(kTypes[code].make());
    return out.isValid();
}

// Asks the object's class, not its stored type code. The loop tests 15 first and 0 last; a class
// without a row, not derived from one that has a row, gives -1.
int32_t featureTypeCodeOf(Feature& feature)
{
    // From the highest code down, so a derived class (the skew line) is found before its base.
    for (uint32_t code = kFactoryTypeCount; code-- > 0;)
        if (kTypes[code].is != nullptr && kTypes[code].is(feature))
            return static_cast<int32_t>(code);
    return -1;
}

// More than a plain copy: duplicateInto also adds the clone to the feature list and makes it the
// measured feature. False means a null source or a class without a row; true does not tell whether
// the result could be constructed, so out may hold a feature that was never listed.
bool cloneFeature(const CountPtr<Feature>& source, CountPtr<Feature>& out)
{
    if (!source.isValid())
        return false;
    CountPtr<Feature> copy;
    if (!createFeatureByType(static_cast<uint32_t>(featureTypeCodeOf(*source)), copy))
        return false;
    // The false keeps the result as stored instead of expressing it in the current frame.
    featureDuplication::duplicateInto(*source, copy, false);
    out = copy;
    return true;
}

// Hands out the same object, not a copy. The feature created here only proves that the source's
// type code can be built and is dropped on return.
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

// Null both for an unknown code, which is logged, and for a registered type without an icon, such
// as the skew line.
ScrBitmap* featureTypeIcon(int32_t code)
{
    const FeatureTypeRegistration* registration = featureTypeRegistration(code);
    return registration != nullptr ? registration->icon : nullptr;
}

std::span<const FeatureTypeRegistration* const> featureTypeRegistrations()
{
    // Built once, on the first call. The static array outlives the returned span, and its pointers
    // lead into the constant table, so callers may keep both.
    static const auto kRegistered = [] {
        // Sized for the full table, but only the first n entries are filled: 15 of 16, as code 13
        // is skipped. The span is cut to n so that no null pointer shows.
        std::array<const FeatureTypeRegistration*, kFactoryTypeCount> all{};
        size_t n = 0;
        for (const TypeRow& type : kTypes)
            if (type.make != nullptr)
                all[n++] = &type.registration;
        return std::pair(all, n);
    }();
    return std::span<const FeatureTypeRegistration* const>(kRegistered.first.data(), kRegistered.second);
}

// The sign is tested before the cast to unsigned, and an unassigned code such as 13 is logged and
// refused like one out of range.
const FeatureTypeRegistration* featureTypeRegistration(int32_t code)
{
    if (code >= 0 && static_cast<uint32_t>(code) < kFactoryTypeCount && kTypes[code].make != nullptr)
        return &kTypes[code].registration;
    gOtLog.printf("Unknown feature type %d", static_cast<int>(code));
    return nullptr;
}

// Callers must expect null: the image, the skew line and the magic feature are registered without
// an outline.
ParentOutline featureTypeOutline(int32_t code)
{
    const FeatureTypeRegistration* registration = featureTypeRegistration(code);
    return registration != nullptr ? registration->outline : nullptr;
}

// The level feature has no row in the table, so it is tested first; the lookup by code could not
// give its face. A feature without a code gets kNone, as does a type registered without a face,
// such as the image.
MeasuringFace measuringFaceOf(Feature& feature)
{
    if (dynamic_cast<LevelFeature*>(&feature) != nullptr)
        return MeasuringFace::kLevel;
    const int32_t code = featureTypeCodeOf(feature);
    return code >= 0 ? kTypes[code].registration.face : MeasuringFace::kNone;
}
