/*
 * Answers questions about the feature being measured from two shared states: gUnitState tells
 * whether a measurement runs, and gMeasuredFeature which feature it is for. Without a feature the
 * type helpers give -1, which matches none of the tested codes, so the code comparisons need no
 * pointer test of their own.
 */
#include "features/MeasuredFeature.h"

#include "features/Feature.h"
#include "features/FeatureList.h"
#include "services/UnitState.h"
#include "string/String.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"

namespace {

// The measured feature's type code, or -1 without one.
int32_t measuredType() { return gMeasuredFeature.isValid() ? gMeasuredFeature->getType() : -1; }
// Needed beside measuredType because a skew line is recognised by type code 12, while its getType
// can be that of a line.
int32_t measuredVirtualType() { return gMeasuredFeature.isValid() ? gMeasuredFeature->getTypeCode() : -1; }
bool measuring() { return gUnitState.measuring(); }
bool measuringType(int32_t code) { return measuring() && measuredType() == code; }

bool isLinearOrRoundCode(int32_t type, int32_t virtualType)
{
    return type == 0 || type == 1 || type == 5 || type == 10 || virtualType == 12;
}

}  // namespace

bool isMeasuring() { return measuring(); }

bool isMeasuringHeightPoint()
{
    // The flags are read through the pointer, so the validity test has to come before them.
    return measuring() && gMeasuredFeature.isValid() && gMeasuredFeature->flags().isHeightFeature();
}

bool isMeasuringMultiEdgeType()
{
    if (!measuring())
        return false;
    const int32_t type = measuredType();
    return type == 1 || type == 5 || type == 6 || type == 7 || type == 10 || measuredVirtualType() == 12;
}

bool isPlaybackTargetType()
{
    const int32_t type = measuredType();
    // Does not ask whether a measurement runs. Slots (8) and rectangles (11) are left out, and the
    // -1 for no feature fails the first test.
    return type >= 0 && type != 8 && type != 11;
}

bool isLinearOrRoundType() { return measuredType() >= 0 && isLinearOrRoundCode(measuredType(), measuredVirtualType()); }
bool isMeasuringLinearOrRoundType() { return measuring() && isLinearOrRoundType(); }

bool isMeasuringLineLike()
{
    // Unlike isMeasuringLineOrAngle, this also accepts type code 12, whatever getType returns.
    return measuring() && (measuredType() == 5 || measuredType() == 0 || measuredVirtualType() == 12);
}

bool isMeasuringLineOrAngle() { return measuring() && (measuredType() == 5 || measuredType() == 0); }
bool isMeasuringAngle() { return measuringType(0); }
bool isMeasuringImageFeature() { return measuringType(14); }
bool isMeasuringSkewLine() { return measuring() && measuredVirtualType() == 12; }
bool isMeasuringCircle() { return measuringType(1); }
bool isMeasuringArc() { return measuringType(10); }
bool canTakeMorePoints() { return measuring() && canAddPoint(); }
int32_t getMeasuredLegCount() { return gMeasuredFeature.isValid() ? gMeasuredFeature->getLegCount() : 0; }

bool canAddPoint()
{
    if (!gMeasuredFeature.isValid())
        return false;
    // Both limits are strict: with a maximum of 2, a point is accepted while 1 is entered and
    // refused once 2 are.
    return gPointsEntered < gMeasuredFeature->getMaxPoints() && gPointsEntered < kMaxMeasurePoints;
}

void showNoMorePoints() { showMessageBox(currentText("NoMorePoints"), 0, 1, 10, nullptr, true, 400, 170); }
