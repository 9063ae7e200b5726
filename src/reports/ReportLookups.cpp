/*
 * Decides which of a feature's tolerances, if there is one, serves a given report quantity. The
 * public lookups are thin: they pass type codes, a field index or a flag to the helpers in the
 * unnamed namespace, which copy the feature's tolerance list and search the copy with walk.
 * Position lookups select by tolerance group and then test the type of that single hit, while the
 * others search by type code directly. Field lookups add a last test that the wanted field is set.
 * No state is kept between calls, so asking twice searches twice.
 */
#include "reports/ReportLookups.h"

#include "tolerances/core/BiDir2WithSizeTol.h"
#include "tolerances/core/BossBoreTol.h"

#include <initializer_list>

namespace {

// Feature types as getType() gives them, not tolerance types; as a tolerance type, 8 is one of the
// size tolerances that sizeGiven looks for.
constexpr int32_t kSlotType = 8;
constexpr int32_t kRectangleType = 11;

template <class Matches>
bool walk(const ToleranceList& list, CountPtr<Tol>& tol, Matches matches)
{
    // Cleared before the search, so a pointer left in tol by an earlier lookup cannot pass for a
    // hit when this one finds nothing.
    tol = CountPtr<Tol>();
    for (ToleranceList::Node* node = list.firstPos(); node != nullptr; node = list.nextPos(node)) {
        CountPtr<Tol> entry;
        // Must come before the match, which dereferences the entry. A match further back in the
        // list is not reached once this ends the walk.
        if (!list.getPos(node, entry) || !entry.isValid())
            return false;
        if (matches(*entry)) {
            tol = entry;
            return true;
        }
    }
    return false;
}

// The first code found decides; tol is what that walk found.
bool firstOfTypes(const CountPtr<Feature>& feature, std::initializer_list<uint32_t> types, CountPtr<Tol>& tol)
{
    // The order of the codes outranks the order of the list. With codes {7, 8} and a list holding
    // type 8 and then type 7, the first walk passes over the 8 and returns the 7.
    for (uint32_t type : types)
        if (findFeatureTolOfType(feature, type, tol))
            return true;
    return false;
}

// Callers use fields 0, 1 and 2 for X, Y and Z, 3 for the distance L or the length of a slot or
// rectangle, and 4 for its width.
bool fieldSet(const CountPtr<Tol>& tol, int32_t field) { return tol.isValid() && !tol->isUnsetAt(field); }

bool positionIs(const CountPtr<Feature>& feature, CountPtr<Tol>& tol, std::initializer_list<int32_t> types)
{
    if (!findPositionTol(feature, tol))
        return false;
    for (int32_t type : types)
        if (tol->getToleranceType() == type)
            return true;
    return false;
}

bool bidirPosition(const CountPtr<Feature>& feature, CountPtr<Tol>& tol, bool polar)
{
    // findPositionTol has to stay first: its success proves that both tol and feature are valid,
    // and the tests after it dereference them. A tolerance of the right type with the other polar
    // setting fails here, so the Cartesian and polar lookups are never both true for one feature.
    return findPositionTol(feature, tol) && tol->isPolar() == polar && feature->hasPosition() &&
           (tol->getToleranceType() == kTolTypeBiDir2 || tol->getToleranceType() == kTolTypeBiDir3 ||
            tol->getToleranceType() == kTolTypeBiDir4 || tol->getToleranceType() == kTolTypeBiDir2WithSize);
}

bool positionField(const CountPtr<Feature>& feature, CountPtr<Tol>& tol, int32_t field)
{
    // The four tests look at the same tolerance, the first of the position group, so their order
    // does not change which one is found. Only the Cartesian test also asks isPolar and
    // hasPosition; the other three go by type alone.
    const bool found = hasCartesianBidirPositionTol(feature, tol) || hasTruePositionTol(feature, tol) ||
                       hasMmcPositionTol(feature, tol) || hasLmcPositionTol(feature, tol);
    return found && fieldSet(tol, field);
}

bool bidirField(const CountPtr<Feature>& feature, CountPtr<Tol>& tol, int32_t field)
{
    return hasCartesianBidirPositionTol(feature, tol) && fieldSet(tol, field);
}

bool distanceField(const CountPtr<Feature>& feature, CountPtr<Tol>& tol, int32_t field)
{
    // Returns even when the field is unset: a three-way distance without field 1 makes hasDistTolY
    // false, although a four-way one in the same list may have that field set.
    if (findFeatureTolOfType(feature, kTolTypeBiDir3Distance, tol))
        return fieldSet(tol, field);
    return findFeatureTolOfType(feature, kTolTypeBiDir4Distance, tol) && fieldSet(tol, field);
}

bool slotOrRectangleField(const CountPtr<Feature>& feature, CountPtr<Tol>& tol, int32_t field)
{
    if (!findFeatureTolOfType(feature, kTolTypeBiDir4, tol))
        return false;
    // Reading the feature needs no check of its own, because the lookup above fails for an invalid
    // one.
    const int32_t type = feature->getType();
    return (type == kSlotType || type == kRectangleType) && fieldSet(tol, field);
}

// Whether the first size tolerance gives a radius (radius) or a diameter (!radius).
bool sizeGiven(const CountPtr<Feature>& feature, CountPtr<Tol>& tol, bool radius)
{
    // This type is tried first and settles the answer, whatever other size tolerances the list
    // holds. A failed cast gives false for radius and for diameter alike, so a false
    // isSizeTolRadius does not prove that the size is a diameter.
    if (findFeatureTolOfType(feature, kTolTypeBiDir2WithSize, tol)) {
        const BiDir2WithSizeTol* size = tolAs<BiDir2WithSizeTol>(tol);
        return size != nullptr && size->isRadius() == radius;
    }
    if (!firstOfTypes(feature, {kTolTypeRfsWithSize, kTolTypeMmc, kTolTypeLmc}, tol))
        return false;
    const BossBoreTol* size = tolAs<BossBoreTol>(tol);
    return size != nullptr && size->isRadius() == radius;
}

}  // namespace

bool findTolOfType(const ToleranceList& list, uint32_t type, CountPtr<Tol>& tol)
{
    return walk(list, tol, [type](const Tol& t) { return t.getToleranceType() == int32_t(type); });
}

bool findTolOfGroup(const ToleranceList& list, int32_t group, CountPtr<Tol>& tol)
{
    return walk(list, tol, [group](const Tol& t) { return t.getToleranceGroup() == group; });
}

bool findFeatureTolOfType(const CountPtr<Feature>& feature, uint32_t type, CountPtr<Tol>& tol)
{
    // Cleared here as well as in walk, because an invalid feature or a failed copy returns before
    // any walk runs.
    tol = CountPtr<Tol>();
    ToleranceList list;
    return feature.isValid() && feature->tolerances().copyTo(list) && findTolOfType(list, type, tol);
}

bool findPositionTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol)
{
    tol = CountPtr<Tol>();
    ToleranceList list;
    return feature.isValid() && feature->tolerances().copyTo(list) && findTolOfGroup(list, kTolGroupPosition, tol);
}

bool hasCartesianBidirPositionTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol)
{
    return bidirPosition(feature, tol, false);
}

bool hasPolarBidirPositionTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol)
{
    return bidirPosition(feature, tol, true);
}

bool hasTruePositionTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol)
{
    return positionIs(feature, tol, {kTolTypeRfs, kTolTypeRfsWithSize});
}

bool hasMmcPositionTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol)
{
    return positionIs(feature, tol, {kTolTypeMmc});
}

bool hasLmcPositionTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol)
{
    return positionIs(feature, tol, {kTolTypeLmc});
}

bool hasPositionTolX(const CountPtr<Feature>& feature, CountPtr<Tol>& tol) { return positionField(feature, tol, 0); }
bool hasPositionTolY(const CountPtr<Feature>& feature, CountPtr<Tol>& tol) { return positionField(feature, tol, 1); }
bool hasPositionTolZ(const CountPtr<Feature>& feature, CountPtr<Tol>& tol)
{
    // The feature must be valid, since hasZ() is called before the lookup that checks it. Without
    // a Z no walk runs, and tol keeps what the caller passed in. The other two Z lookups work the
    // same way.
    return feature->hasZ() && positionField(feature, tol, 2);
}

bool hasBidirTolX(const CountPtr<Feature>& feature, CountPtr<Tol>& tol) { return bidirField(feature, tol, 0); }
bool hasBidirTolY(const CountPtr<Feature>& feature, CountPtr<Tol>& tol) { return bidirField(feature, tol, 1); }
bool hasBidirTolZ(const CountPtr<Feature>& feature, CountPtr<Tol>& tol)
{
    return feature->hasZ() && bidirField(feature, tol, 2);
}

bool hasDistTolX(const CountPtr<Feature>& feature, CountPtr<Tol>& tol) { return distanceField(feature, tol, 0); }
bool hasDistTolY(const CountPtr<Feature>& feature, CountPtr<Tol>& tol) { return distanceField(feature, tol, 1); }
bool hasDistTolZ(const CountPtr<Feature>& feature, CountPtr<Tol>& tol)
{
    return feature->hasZ() && distanceField(feature, tol, 2);
}
bool hasDistTolL(const CountPtr<Feature>& feature, CountPtr<Tol>& tol) { return distanceField(feature, tol, 3); }

bool hasAngleTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol)
{
    return firstOfTypes(feature, {kTolTypeAngle, kTolTypeLineAngle, kTolTypeConeAngle}, tol);
}

bool hasLengthTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol)
{
    return slotOrRectangleField(feature, tol, 3);
}
bool hasWidthTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol) { return slotOrRectangleField(feature, tol, 4); }

bool isSizeTolRadius(const CountPtr<Feature>& feature, CountPtr<Tol>& tol) { return sizeGiven(feature, tol, true); }
bool isSizeTolDiameter(const CountPtr<Feature>& feature, CountPtr<Tol>& tol) { return sizeGiven(feature, tol, false); }

bool hasRunoutTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol)
{
    return findFeatureTolOfType(feature, kTolTypeRunout, tol);
}
bool hasConcentricityTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol)
{
    return findFeatureTolOfType(feature, kTolTypeConcentricity, tol);
}
bool hasParallelismTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol)
{
    // A coplanarity tolerance also counts as parallelism, but is returned only when the list
    // yields no parallelism tolerance.
    return firstOfTypes(feature, {kTolTypeParallelism, kTolTypeCoplanarity}, tol);
}
bool hasPerpendicularityTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol)
{
    return findFeatureTolOfType(feature, kTolTypePerpendicularity, tol);
}
bool hasAngularityTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol)
{
    constexpr uint32_t kAngularityType = 14;
    return findFeatureTolOfType(feature, kAngularityType, tol);
}
bool hasFormTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol)
{
    // With several form tolerances on one feature, straightness wins over circularity, then
    // cylindricity, then flatness, wherever they stand in the list.
    return firstOfTypes(feature, {kTolTypeStraightness, kTolTypeCircularity, kTolTypeCylindricity, kTolTypeFlatness},
                        tol);
}
