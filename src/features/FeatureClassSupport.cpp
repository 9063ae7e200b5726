/*
 * Helpers that look up texts and format values through global settings, and that frame a fit:
 * startFinish prepares the result and projection beforehand, logFitResult reports the outcome
 * afterwards. The text and number helpers still work before those globals exist, returning the key
 * itself or the plain number.
 */
#include "features/FeatureClassSupport.h"

#include "features/Feature.h"
#include "fitting/FitPoint.h"
#include "geometry/ProbedPointList.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemProjection.h"
#include "module/OtLog.h"
#include "text/TextList.h"

namespace featureClass {

void appendTexts(Array<CountPtr<String>>& names, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        names.append(CountPtr<String>(new String(text(key))));
}

String text(const char* key) { return gCurrentText.isValid() ? gCurrentText->getText(key) : String(key); }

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

bool startFinish(Feature& feature, Projection& projection)
{
    CountPtr<ProbedPointList>& points = feature.getProbedPoints();
    CountPtr<MathFeat> result = feature.getMathFeat();
    // Happens before the point check, so the result receives the list even when it is empty and
    // false is returned.
    if (result.isValid())
        result->setProbedPoints(points);
    projection = Projection(gSystemProjection.getCode());
    // A missing result also ends here; projection already holds the system's code by then.
    if (!points.isValid() || points->count() == 0 || !result.isValid()) {
        gOtLog << "ProbedPtList is empty!" << '\n';
        return false;
    }
    gOtLog << "The projection is: " << projection.getName() << '\n';
    // Works on the caller's own Projection, built from the code, so an automatic choice leaves
    // gSystemProjection unchanged.
    if (projection.getCode() == Projection::kNone)
        AutoProject(projection, points);
    gOtLog << "After GetProjection(): " << projection.getName() << '\n';
    return true;
}

void logFitResult(Feature& feature, const char* label, int32_t status)
{
    gOtLog << label << " Result = " << int(status) << '\n';
    // Needs a result: without one the counted pointer throws, so call this after startFinish has
    // returned true.
    feature.getMathFeat()->dump(gOtLog);
    gOtLog << '\n';
}

}  // namespace featureClass
