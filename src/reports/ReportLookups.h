#pragma once
// The tolerance lookups of the report formulas: which of a feature's tolerances serves a report
// quantity. A walk reads the list from the front and stops at the first tolerance of the wanted
// type code (or group); an empty entry ends it. Each lookup hands back through tol the tolerance
// its last walk found, also when its further conditions then make it false; a walk that finds
// nothing leaves tol empty.

#include "containers/CountPtr.h"
#include "features/core/Feature.h"

#include <cstdint>

bool findTolOfType(const ToleranceList& list, uint32_t type, CountPtr<Tol>& tol);
bool findTolOfGroup(const ToleranceList& list, int32_t group, CountPtr<Tol>& tol);
bool findFeatureTolOfType(const CountPtr<Feature>& feature, uint32_t type, CountPtr<Tol>& tol);
// The feature's first tolerance of the position group.
bool findPositionTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);

// The position lookups see only the first position-group tolerance.
bool hasCartesianBidirPositionTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
bool hasPolarBidirPositionTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
bool hasTruePositionTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
bool hasMmcPositionTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
bool hasLmcPositionTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
bool hasPositionTolX(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
bool hasPositionTolY(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
bool hasPositionTolZ(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
bool hasBidirTolX(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
bool hasBidirTolY(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
bool hasBidirTolZ(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
// A type 16 tolerance decides; only without one a type 17 tolerance does.
bool hasDistTolX(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
bool hasDistTolY(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
bool hasDistTolZ(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
bool hasDistTolL(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
bool hasAngleTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
bool hasLengthTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
bool hasWidthTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
// The first size tolerance (type 2, else 6, 7, 8) decides between radius and diameter.
bool isSizeTolRadius(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
bool isSizeTolDiameter(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
bool hasRunoutTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
bool hasConcentricityTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
bool hasParallelismTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
bool hasPerpendicularityTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
// No tolerance kind carries type 14: never true.
bool hasAngularityTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
bool hasFormTol(const CountPtr<Feature>& feature, CountPtr<Tol>& tol);
