#pragma once
// The values a feature shows, read from its result as the display gives them. Without a result
// the getters answer 0, an empty text or no value, so that a list or report of features not yet
// measured shows nothing rather than failing. A value object: it shares the result it reads.

#include <cstdint>

#include "containers/CountPtr.h"
#include "geometry/core/MathFeat.h"
#include "string/String.h"

class FeatureValues {
public:
    explicit FeatureValues(const CountPtr<MathFeat>& result) : mResult(result) {}

    double getX() const;
    double getY() const;
    double getZ() const;
    double getR() const;
    double getA() const;
    // The form error.
    double getForm() const;
    double getRadius() const;
    double getAngle() const;
    double getWidth() const;
    double getLength() const;
    double getAxisAngle() const;
    double getAzimuth() const;
    double getTaper() const;
    double getArcLength() const;
    // 0 "3D" ... 4 "**"; 0 without a result.
    int32_t getProjectionCode() const;
    String getProjectionText() const;

    // For a "3D" result: the plane normal to its dominant axis.
    bool getAxisProjection(int32_t& plane) const;
    // Whether the feature shows a Z value row.
    bool hasZRow() const;
    // A position value along a display axis (0 to 2); useMode applies the display mode.
    double getAxisValue(int16_t axis, bool useMode) const;
    double getNominalAxisValue(int16_t axis, bool useMode) const;
    // A position axis (0 to 2) of x, y, z formatted into the text, which other axes leave as it is.
    void formatAxisText(int16_t axis, String& text, double x, double y, double z) const;
    String formatAxisValue(int16_t axis) const;
    // The user coordinate system shown in the feature list.
    String getUcsText() const;

private:
    CountPtr<MathFeat> mResult;
};
