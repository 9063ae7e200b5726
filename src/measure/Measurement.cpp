/*
 * Makes the feature a measurement fills and starts the measuring of it. beginMeasurement builds
 * the feature from its type code, puts it in gMeasuredFeature and then hands control on by one of
 * three ways: the create window, the begin event or the measurement listener. Skew lines and level
 * planes have their own entry, which builds the class directly and fires the event.
 * getNeededPointCount reads the same gMeasuredFeature for its limits, so the feature has to be in
 * place before the count is asked for. restartCreateFeature depends on the last type that
 * beginMeasurement stored.
 */
#include "measure/Measurement.h"
#include "measure/BusNames.h"

#include "features/core/Feature.h"
#include "features/core/FeatureFactory.h"
#include "features/core/FeatureList.h"
#include "features/core/LevelFeature.h"
#include "features/core/SkewFeature.h"
#include "geometry/core/FeatureTypes.h"
#include "measure/CreateFeatureWindow.h"
#include "measure/MeasureState.h"
#include "measure/MeasurementListener.h"
#include "misc/SetupSettings.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "probes/core/OpticalEdge.h"
#include "programs/core/ProgramManager.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"
#include "video/core/LiveVideo.h"
#include "video/core/VideoDraw.h"
#include "video/core/VideoSettings.h"

#include <algorithm>
#include <new>

namespace {

// The angle's own maximum caps the configured line points of an angle.
int32_t angleLinePoints()
{
    // A throwaway angle is built just to read its maximum. With 10 line points configured and a
    // maximum of 8 the answer is 8; if no angle can be made, the configured 10 stands uncapped.
    CountPtr<Feature> angle;
    const int32_t points = getLinePoints();
    if (!createFeatureByType(featureType::kAngle, angle))
        return points;
    return std::min(points, angle->getMaxPoints());
}

int32_t fwdLine() { return gSetupSettings.isValid() ? gSetupSettings->getFwdLine() : 2; }

// A skew line needs at least the line's edge points and the setup's skew minimum.
int32_t skewPoints()
{
    const int32_t minSkew = gSetupSettings.isValid() ? gSetupSettings->getMinSkewPts() : 2;
    return std::max(getLinePoints(), minSkew);
}

}  // namespace

void getNeededPointCount(int32_t type)
{
    // A running program dictates the count, so the type and the edge mode play no part then.
    if (gProgramManager.isRunning()) {
        gMeasurement.setPointsNeeded(gMeasurement.programmedPointCount());
        return;
    }
    // -1 means undecided. The cases below replace it where the edge mode sets a count, and what is
    // still -1 at the end takes the measured feature's minimum. A circle outside multi-edge mode
    // goes that way; without a measured feature the -1 stays.
    gMeasurement.setPointsNeeded(-1);
    const bool multiEdge = isVedMultiEdgeMode();
    switch (type) {
    case featureType::kAngle:
        // The angle gets a count in both modes, so it never falls through to the minimum.
        gMeasurement.setPointsNeeded(multiEdge ? angleLinePoints() : fwdLine());
        if (gMeasuredFeature.isValid())
            gMeasurement.setPointsNeeded(std::min(gMeasurement.pointsNeeded(), gMeasuredFeature->getMaxPoints()));
        break;
    case featureType::kCircle:
        if (multiEdge)
            gMeasurement.setPointsNeeded(getCirclePoints());
        break;
    case featureType::kLine:
        if (multiEdge)
            gMeasurement.setPointsNeeded(angleLinePoints());
        break;
    case featureType::kArc:
        if (multiEdge)
            gMeasurement.setPointsNeeded(getArcPoints());
        break;
    case featureType::kSkewLineCode:
        if (multiEdge)
            gMeasurement.setPointsNeeded(skewPoints());
        break;
    default:
        break;
    }
    if (gMeasurement.pointsNeeded() == -1 && gMeasuredFeature.isValid())
        gMeasurement.setPointsNeeded(gMeasuredFeature->getMinPoints());
}

void beginMeasurement(int32_t type, bool heightPoint)
{
    if (gFeatureList.isValid())
        gFeatureList->unmarkAll();
    // Kept markers survive in one case, a running program measuring an image. This and the
    // unmarking come before the type is checked.
    if (!(gProgramManager.isRunning() && type == featureType::kImage))
        clearKeptPointMarkers();
    // Emptied first, so that a type that cannot be made leaves no earlier feature to be measured
    // by mistake.
    gMeasuredFeature = CountPtr<Feature>();
    // Skew lines and level planes begin on their own road; 13 has no class.
    const bool measurable = (type >= featureType::kAngle && type <= featureType::kRectangle) ||
                            type == featureType::kImage || type == featureType::kUnclassified;
    CountPtr<Feature> feature;
    if (measurable && createFeatureByType(static_cast<uint32_t>(type), feature))
        gMeasuredFeature = feature;
    if (!gMeasuredFeature.isValid())
        return;
    // Set before the window, the event or the listener runs, so that whatever they start already
    // finds the height flag on the feature.
    gMeasuredFeature->flags().setHeightFeature(heightPoint);
    if (gMeasurement.createMode()) {
        openCreateWindow();
    } else {
        if (gMeasurement.repeat() || isOeDistanceCalMode()) {
            ParamList arguments;
            arguments.setLong(0, 0);
            EVT_SetEventName(evt::kBeginMeasurementEvent, arguments);
        } else {
            measurementListener().measurementBegins();
        }
    }
    // Asked again because the calls above run screen code, which may have changed the measured
    // feature.
    if (gMeasuredFeature.isValid())
        gMeasuredFeature->flags().updateNlecFlag();
    // Stored after the early return, so it names the last type whose feature was really made.
    gMeasurement.setLastType(type);
}

void beginSkewOrLevelMeasurement(int32_t code)
{
    if (gProgramManager.isRecordingFirstPass()) {
        showMessageBox(currentText("PrgOpNotAllowed"), 0, 1, 10, nullptr, true, 400, 170);
        return;
    }
    if (code == 5)
        gMeasuredFeature = CountPtr<Feature>(new (std::nothrow) SkewFeature);
    else if (code == 6)
        gMeasuredFeature = CountPtr<Feature>(new (std::nothrow) LevelFeature);
    // The count is set here just for automatic finishing. A skew line in multi-edge mode takes the
    // larger of line points and skew minimum, for example 8 from 5 and 8; otherwise the feature's
    // own minimum counts.
    if (isAutoFinishOn() && gMeasuredFeature.isValid()) {
        if (code == 5 && isVedMultiEdgeMode())
            gMeasurement.setPointsNeeded(skewPoints());
        else
            gMeasurement.setPointsNeeded(gMeasuredFeature->getMinPoints());
    }
    ParamList arguments;
    arguments.setLong(0, 0);
    EVT_SetEventName(evt::kBeginMeasurementEvent, arguments);
}

int32_t restartCreateFeature(ParamList& arguments, ParamList&)
{
    // Has to come before beginMeasurement, which reads createMode() to choose the create window
    // over a plain measurement.
    gMeasurement.beginCreate();
    // A skew line's undo asks for the skew window, which no measurement of a type begins.
    int32_t type = 0;
    // A missing or unreadable first argument, or another type, falls through to the last type
    // begun.
    if (arguments.count() > 0 && arguments.getLong(0, type) && type == featureType::kSkewLineCode) {
        gMeasuredFeature = CountPtr<Feature>(new (std::nothrow) SkewFeature);
        if (gMeasuredFeature.isValid())
            openCreateWindow();
        return 0;
    }
    // The height flag is not carried over: the feature made again is no height feature.
    beginMeasurement(gMeasurement.lastType(), false);
    return 0;
}
