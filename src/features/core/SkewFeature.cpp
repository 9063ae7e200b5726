/*
 * Turns the current coordinate system by a measured line, leaving the rest of the line's behaviour
 * to LineFeature. applyAlignment needs a line result and a datum, settles on an axis code and
 * returns the coordinate system's own answer.
 */
#include "features/core/SkewFeature.h"

#include <cmath>

#include "features/core/FeatureClassSupport.h"
#include "geometry/core/Datum.h"
#include "geometry/core/FeatureTypes.h"
#include "geometry/core/MathLine.h"
#include "misc/SetupSettings.h"
#include "services/CoordinateSystem.h"

namespace {

// The axis code of Datum::skew that takes the axis from the line's direction.
constexpr int32_t kChosenAxis = 6;

}  // namespace

SkewFeature::SkewFeature() = default;

SkewFeature::SkewFeature(const SkewFeature& other) : LineFeature() { *this = other; }

SkewFeature& SkewFeature::operator=(const SkewFeature& other)
{
    if (this != &other)
        LineFeature::operator=(other);
    return *this;
}

SkewFeature::~SkewFeature() = default;

String SkewFeature::getTypeText() { return featureClass::text("TypeSkew"); }

String SkewFeature::getPrintedTypeText() { return featureClass::text("PrintedTypeSkew"); }

int32_t SkewFeature::getMinPoints() { return gSetupSettings.isValid() ? gSetupSettings->getMinSkewPts() : 2; }

bool SkewFeature::applyAlignment(bool rotated)
{
    CountPtr<MathFeat> result = getMathFeat();
    if (!result.isValid() || result->getType() != featureType::kLine || !gDatum.isValid())
        return false;
    // The coordinate system is handed a new MathLine built from the result, so the object it gets
    // is not the feature's own.
    CountPtr<MathFeat> line(new MathLine(static_cast<const MathLine&>(*result)));
    int32_t axis = kChosenAxis;
    if (rotated) {
        // The code is the first axis of the plane: a line projected on YZ passes 1 for Y, and one
        // on ZX passes 2 for Z.
        switch (line->getProjectionCode()) {
        case Projection::kXY:
            axis = 0;
            break;
        case Projection::kYZ:
            axis = 1;
            break;
        case Projection::kZX:
            axis = 2;
            break;
        default:
            // "3D" and "**" have no plane to turn in.
            return false;
        }
    }
    return coordinateSystem().skew(getId(), line, axis, rotated, -1);
}
