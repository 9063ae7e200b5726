/*
 * Answers questions about the feature being measured, for callers that must not depend on one
 * being there. The answers are worked out on each call from gMeasuredFeature, gUnitState and
 * gPointsEntered, and nothing here changes them. Most predicates combine the measuring state with
 * a type test, while a few look at the feature alone.
 */
#include "features/core/MeasuredFeature.h"

#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/FeatureTypes.h"
#include "services/UnitState.h"
#include "string/String.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"

namespace {

// The measured feature's type code, or -1 without one.
int32_t measuredType() { return gMeasuredFeature.isValid() ? gMeasuredFeature->getType() : -1; }
// Skew lines are recognised by this second code and not by getType, which is why several tests
// below ask for both.
int32_t measuredVirtualType() { return gMeasuredFeature.isValid() ? gMeasuredFeature->getTypeCode() : -1; }
bool measuring() { return gUnitState.measuring(); }
bool measuringType(int32_t code) { return measuring() && measuredType() == code; }

bool isLinearOrRoundCode(int32_t type, int32_t virtualType)
{
    return type == featureType::kAngle || type == featureType::kCircle || type == featureType::kLine ||
           type == featureType::kArc || virtualType == featureType::kSkewLineCode;
}

}  // namespace

bool isMeasuring() { return measuring(); }

bool isMeasuringHeightPoint()
{
    return measuring() && gMeasuredFeature.isValid() && gMeasuredFeature->flags().isHeightFeature();
}

bool isMeasuringMultiEdgeType()
{
    if (!measuring())
        return false;
    const int32_t type = measuredType();
    return type == featureType::kCircle || type == featureType::kLine || type == featureType::kPlane ||
           type == featureType::kPoint || type == featureType::kArc ||
           measuredVirtualType() == featureType::kSkewLineCode;
}

bool isPlaybackTargetType()
{
    // The measuring state is not asked here, so a feature that is present counts even when no
    // measurement runs. The test for -1 is needed because a missing feature would otherwise pass
    // both inequalities.
    const int32_t type = measuredType();
    return type >= 0 && type != featureType::kSlot && type != featureType::kRectangle;
}

bool isLinearOrRoundType() { return measuredType() >= 0 && isLinearOrRoundCode(measuredType(), measuredVirtualType()); }
bool isMeasuringLinearOrRoundType() { return measuring() && isLinearOrRoundType(); }

bool isMeasuringLineLike()
{
    // Wider than isMeasuringLineOrAngle by the skew line.
    return measuring() && (measuredType() == featureType::kLine || measuredType() == featureType::kAngle ||
                           measuredVirtualType() == featureType::kSkewLineCode);
}

bool isMeasuringLineOrAngle()
{
    return measuring() && (measuredType() == featureType::kLine || measuredType() == featureType::kAngle);
}
bool isMeasuringAngle() { return measuringType(featureType::kAngle); }
bool isMeasuringImageFeature() { return measuringType(featureType::kImage); }
bool isMeasuringSkewLine() { return measuring() && measuredVirtualType() == featureType::kSkewLineCode; }
bool isMeasuringCircle() { return measuringType(featureType::kCircle); }
bool isMeasuringArc() { return measuringType(featureType::kArc); }
bool canTakeMorePoints() { return measuring() && canAddPoint(); }
int32_t getMeasuredLegCount() { return gMeasuredFeature.isValid() ? gMeasuredFeature->getLegCount() : 0; }

bool canAddPoint()
{
    if (!gMeasuredFeature.isValid())
        return false;
    // Both limits are exclusive because the question is about one more point: with a maximum of 4,
    // three entered points allow another and four don't. The smaller of the feature's own maximum
    // and kMaxMeasurePoints decides.
    return gPointsEntered < gMeasuredFeature->getMaxPoints() && gPointsEntered < kMaxMeasurePoints;
}

void showNoMorePoints() { showMessageBox(currentText("NoMorePoints"), 0, 1, 10, nullptr, true, 400, 170); }
