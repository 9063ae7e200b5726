/*
 * Holds the steps that several feature classes share: texts and number formatting, the start of a
 * finished measurement, copies for a view, zeroing on a row, and the rows and tolerance choices of
 * round features. Callers pass in the feature and references for the outputs; the functions keep
 * no state of their own but read globals such as gDisplaySettings and gSystemProjection. A
 * startFinish function comes before the fit, because it gives the result its points.
 */
#include "features/core/FeatureClassSupport.h"
#include "programs/core/BusNames.h"

#include "devices/Sound.h"
#include "features/core/Feature.h"
#include "features/core/FeatureDuplication.h"
#include "features/core/FeatureList.h"
#include "fitting/FitPoint.h"
#include "geometry/core/Datum.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/RefFrame.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemConfig.h"
#include "misc/SystemProjection.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/UndoStack.h"
#include "services/CoordinateSystem.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"

namespace featureClass {

// Looks the keys up right away, so the list receives display texts and not keys.
void appendTexts(Array<CountPtr<String>>& names, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        names.append(CountPtr<String>(new String(text(key))));
}

// With no text list loaded the key itself is returned, so callers need no check of their own.
String text(const char* key) { return gCurrentText.isValid() ? gCurrentText->getText(key) : String(key); }

int32_t displayMode() { return gDisplaySettings.isValid() ? gDisplaySettings->getDisplayMode() : kCartesian; }

// Without display settings the bare number is shown as it is; the two angle functions below fall
// back the same way.
String length(double value)
{
    return gDisplaySettings.isValid() ? gDisplaySettings->formatLinear(value) : String().append(value);
}

String angle(double value)
{
    return gDisplaySettings.isValid() ? gDisplaySettings->formatAngle(value) : String().append(value);
}

String halfAngle(double value)
{
    return gDisplaySettings.isValid() ? gDisplaySettings->formatHalfAngle(value) : String().append(value);
}

// Gives the points to the result, then settles the projection. A false return means there are no
// points or no result, and the caller must stop. The projection is only returned: setting it on
// the result is left to the caller.
bool startFinish(Feature& feature, Projection& projection)
{
    CountPtr<ProbedPointList>& points = feature.getProbedPoints();
    CountPtr<MathFeat> result = feature.getMathFeat();
    if (result.isValid())
        result->setProbedPoints(points);
    projection = Projection(gSystemProjection.getCode());
    if (!points.isValid() || points->count() == 0 || !result.isValid()) {
        gOtLog << "ProbedPtList is empty!" << '\n';
        return false;
    }
    gOtLog << "The projection is: " << projection.getName() << '\n';
    // With no projection selected in the system, AutoProject gets the points to choose from, which
    // is why the empty list was turned away above.
    if (projection.getCode() == Projection::kNone)
        AutoProject(projection, points);
    gOtLog << "After GetProjection(): " << projection.getName() << '\n';
    return true;
}

void logFitResult(Feature& feature, const char* label, int32_t status)
{
    gOtLog << label << " Result = " << int(status) << '\n';
    feature.getMathFeat()->dump(gOtLog);
    gOtLog << '\n';
}

// Does the same handover and check as startFinish but settles no projection, for fits that do not
// need one.
bool startFinishInSpace(Feature& feature)
{
    CountPtr<ProbedPointList>& points = feature.getProbedPoints();
    CountPtr<MathFeat> result = feature.getMathFeat();
    if (result.isValid())
        result->setProbedPoints(points);
    if (!points.isValid() || points->count() == 0 || !result.isValid()) {
        gOtLog << "ProbedPtList is empty!" << '\n';
        return false;
    }
    return true;
}

// Works on a clone so that the feature's own result stays in its frame. A live view uses the
// current frame, any other the result's display frame.
bool copyInViewFrame(Feature& feature, bool live, CountPtr<MathFeat>& copy)
{
    CountPtr<MathFeat> result = feature.getMathFeat();
    if (!result.isValid())
        return false;
    CountPtr<RefFrame> frame;
    if (live)
        findCurrentRefFrame(frame);
    else
        frame = result->getDisplayFrame();
    return result->cloneInFrame(copy, frame) && copy.isValid();
}

bool axisDirection(const MathFeat& result, UnitVec& axis)
{
    PosVec start, end;
    if (!result.getStart(start) || !result.getEnd(end))
        return false;
    Vec3 along(end);
    along -= start;
    // Ends that nearly coincide give no usable direction, and normalising would divide by a length
    // close to zero. Otherwise the axis points from start to end: (0,0,0) to (0,0,5) gives
    // (0,0,1), and swapped ends reverse it.
    if (along.length() < Data3::kTolerance)
        return false;
    axis.assignNormalized(along);
    return true;
}

bool zeroOnRowPastBase(Feature& feature, int32_t row, bool alignRow, int32_t axisCode)
{
    if (gProgramManager.isRecordingFirstPass()) {
        showMessageBox(lookupText("PrgOpNotAllowed"), 0, 1, 10, nullptr, true, 400, 170);
        return false;
    }
    // Only an align row touches the coordinate system; for other rows the function just sends the
    // event, plays the sound and reports success.
    if (alignRow) {
        CountPtr<MathFeat> result = feature.getMathFeat();
        if (!result.isValid() || !gDatum.isValid() || !gFeatureList.isValid())
            return false;
        // Remembers the undo level from before the group is opened. If it was 0 and a refusal
        // leaves it at 1, the test below closes the group; if it is already back at 0, nothing
        // more is closed.
        const int32_t openGroups = gInGroupUndo;
        beginGroupUndo();
        // Features of another system follow: the alignment goes on a duplicate at the end of the
        // list, undone with it as one.
        if (!gFeatureList->onlyDatumFeaturesAfter(feature.getId()))
            return featureDuplication::zeroOnDuplicate(feature, row);
        // Closes the group with its own undo record on success; a refusal leaves it open.
        if (!coordinateSystem().primaryOnFeat(feature.getId(), result, axisCode)) {
            if (gInGroupUndo > openGroups)
                endGroupUndo();
            return false;
        }
    }
    EVT_SetEventName(evt::kInchMmStateChanged, ParamList());
    playSound(1);
    return true;
}

void radiusRow(Feature& feature, bool showRadius, LabelToggle toggle, String& label, String& value,
               LabelToggle& labelToggle)
{
    label = text(showRadius ? "RadiusAxisLabel" : "DiameterAxisLabel");
    // The values hold the radius, so the diameter is doubled for display only: 12.5 shows as 25.
    value = length(showRadius ? feature.values().getRadius() : 2.0 * feature.values().getRadius());
    labelToggle = toggle;
}

void angleRow(Feature& feature, const char* key, const String& angleText, int16_t fromAxis, String& label,
              String& secondLabel, String& value, int32_t& valueKind)
{
    int32_t ignoredKind = 0;
    label = text(key);
    value = angleText;
    // The label of the axis the angle starts from becomes the second label. Feature::getAxisLabel
    // may also write a second label of its own in polar mode, which this assignment replaces. The
    // kind it reports describes that axis and not this row, so it is dropped.
    secondLabel = feature.getAxisLabel(fromAxis, secondLabel, ignoredKind);
    valueKind = 2;
}

bool roundResultRow(Feature& feature, int32_t row, String& label, String& secondLabel, String& value,
                    QuickString& valueAction, int32_t& valueKind, LabelToggle& labelToggle, bool showRadius,
                    LabelToggle toggle)
{
    secondLabel = String();
    valueAction = QuickString();
    labelToggle = LabelToggle::kPositionDisplay;
    valueKind = 0;
    const bool threeD = feature.values().getProjectionCode() == Projection::k3D;
    // The qualified call skips virtual dispatch; a virtual one would land in the class's own
    // getResultRow, which may be the caller of this function, and would then never end.
    if (row == 0 || row == 1)
        return feature.Feature::getResultRow(row, label, secondLabel, value, valueAction, valueKind, labelToggle);
    // Built here because the base refuses row 2 when the values have no Z row, while a 3D round
    // feature shows it regardless.
    if (threeD && row == 2) {
        label = feature.getAxisLabel(2, secondLabel, valueKind);
        value = feature.values().formatAxisValue(2);
        valueAction = "zero";
        return true;
    }
    // The radius or diameter follows the axis rows: row 3 in 3D, row 2 in a plane. Its action
    // stays empty, as cleared at the top.
    if (row != (threeD ? 3 : 2))
        return false;
    radiusRow(feature, showRadius, toggle, label, value, labelToggle);
    return true;
}

bool roundInfoRow(Feature& feature, int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind)
{
    secondLabel = String();
    valueKind = 0;
    const bool axisRow = feature.values().getProjectionCode() != Projection::k3D && gSystemConfig.isZAxisEnabled();
    if (axisRow && row == 0) {
        label = feature.getAxisLabel(2, secondLabel, valueKind);
        value = feature.values().formatAxisValue(2);
        return true;
    }
    // The form moves down when the axis row is present: row 1 behind axis 2, otherwise row 0.
    if (row != (axisRow ? 1 : 0))
        return false;
    label = text("FAxisLabel");
    value = length(feature.values().getForm());
    return true;
}

void setToleranceGroups(Stack<ToleranceGroup>& groups, std::initializer_list<ToleranceGroup> list)
{
    groups.removeAll();
    for (ToleranceGroup group : list)
        groups.push(group);
}

// Picks the choices by the group of the current tolerance, and the first matching entry wins. With
// a current tolerance of kTolGroupCircularity, the round table below yields the texts of "None"
// and "TolCircularity". A group the table does not list offers just the tolerance's own
// abbreviation, and no current tolerance gives an empty list.
void toleranceNames(Feature& feature, Array<CountPtr<String>>& names, std::initializer_list<ToleranceChoices> table)
{
    names.removeAll();
    CountPtr<Tol> current = feature.tolerances().current();
    if (!current.isValid())
        return;
    const ToleranceGroup group = current->getToleranceGroup();
    for (const ToleranceChoices& choices : table) {
        if (choices.group == group) {
            appendTexts(names, choices.keys);
            return;
        }
    }
    names.append(CountPtr<String>(new String(current->getAbbrevText())));
}

void roundToleranceGroups(Stack<ToleranceGroup>& groups)
{
    setToleranceGroups(groups, {kTolGroupRunout, kTolGroupCircularity, kTolGroupConcentricity, kTolGroupPosition});
}

void roundToleranceNames(Feature& feature, Array<CountPtr<String>>& names)
{
    toleranceNames(feature, names,
                   {{kTolGroupPosition, {"None", "TolBidir", "TolTruePos", "TolMMC", "TolLMC"}},
                    {kTolGroupConcentricity, {"None", "TolConcentricity"}},
                    {kTolGroupCircularity, {"None", "TolCircularity"}},
                    {kTolGroupRunout, {"None", "TolRunout"}}});
}

}  // namespace featureClass
