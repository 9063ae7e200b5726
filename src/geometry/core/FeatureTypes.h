#pragma once
// The feature type codes: the kind of a result (`MathFeat::getType`), by which every layer from
// the constructions up tells the kinds apart.

#include <cstdint>

namespace featureType {

constexpr int32_t kAngle = 0;
constexpr int32_t kCircle = 1;
constexpr int32_t kCone = 2;
constexpr int32_t kCylinder = 3;
constexpr int32_t kDistance = 4;
constexpr int32_t kLine = 5;
constexpr int32_t kPlane = 6;
constexpr int32_t kPoint = 7;
constexpr int32_t kSlot = 8;
constexpr int32_t kSphere = 9;
constexpr int32_t kArc = 10;
constexpr int32_t kRectangle = 11;
constexpr int32_t kImage = 14;
constexpr int32_t kUnclassified = 15;
// The skew line is a line by getType; its virtual getTypeCode tells it apart.
constexpr int32_t kSkewLineCode = 12;

}  // namespace featureType
