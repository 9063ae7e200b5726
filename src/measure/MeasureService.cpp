/*
 * Gives other modules access to the measurement in progress through two interfaces, Measure and
 * the narrower OeMeasurement. Both adapters are stateless: they forward to free functions or act
 * on gMeasurement and the global flags and counts. They share measurementPoints, so both report
 * the same current list.
 */
#include "measure/MeasureService.h"

#include "geometry/core/ProbedPointList.h"
#include "measure/CreateSkewWindow.h"
#include "measure/Finish.h"
#include "measure/MainKeys.h"
#include "measure/MeasureState.h"
#include "measure/PointEntry.h"
#include "measure/ProgramStepMeasure.h"
#include "probes/core/OpticalEdgeSources.h"
#include "programs/core/ProgramManager.h"
#include "services/Measure.h"

#include <new>

namespace {

// Returns false and leaves the caller's pointer unchanged while no list exists.
bool measurementPoints(CountPtr<ProbedPointList>& points)
{
    if (!gMeasurement.points().isValid())
        return false;
    points = gMeasurement.points();
    return true;
}

class MeasureService final : public Measure {
public:
    void startNewPointList() override { ::startNewPointList(); }
    void recordMeasureStep(const CountPtr<Feature>& feature) override
    {
        gProgramManager.addStep(new (std::nothrow) ProgramStepMeasure(feature));
    }
    // Drops the points and chosen parents along with the measuring flag, whereas endForViewChange
    // would keep them.
    void endMeasuring() override { gMeasurement.abandon(); }
    bool isAbortRequested() override { return gAbortRequest; }
    void clearAbortRequest() override { gAbortRequest = false; }
    void createSkewAtAngle(double angle, int32_t code) override { createSkewLine(angle, code); }
    bool currentPoints(CountPtr<ProbedPointList>& points) override { return measurementPoints(points); }
    int32_t finishMeasurement(bool fromKey) override { return ::finishMeasurement(fromKey); }
    int32_t enterDevicePoint(const DevicePoint& record) override { return ::enterDevicePoint(record); }
    bool isSelectingParents() override { return gMeasurement.constructionSelect(); }
    void restorePoints(const ProbedPointList& points) override
    {
        // A list is created only if there is none. The non-throwing new can give null, hence the
        // second test before the points are assigned.
        if (!gMeasurement.points().isValid())
            gMeasurement.takePoints(new (std::nothrow) ProbedPointList);
        if (!gMeasurement.points().isValid())
            return;
        *gMeasurement.points() = points;
        // The entered count is stored apart from the list, so it has to be brought into line here;
        // the replay's enoughPoints, for one, reads the count and not the list.
        gPointsEntered = gMeasurement.points()->count();
    }
};

// The optical edge's automatic circle enters its edges into the measurement and finishes it.
class MeasurementOeAnswer final : public OeMeasurement {
public:
    bool currentPoints(CountPtr<ProbedPointList>& points) override { return measurementPoints(points); }
    void circleComplete() override { ::finishMeasurement(true); }
};

}  // namespace

Measure& measureService()
{
    static MeasureService service;
    return service;
}

OeMeasurement& measurementOeAnswer()
{
    static MeasurementOeAnswer answer;
    return answer;
}
