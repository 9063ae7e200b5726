// What the main screens and the feature model ask of the measurement: the measurement's own
// answers; the create windows that the measurement and the tool bar's create button open.
#include "tarvo/Wiring.h"

#include "features/FeatureStepLinks.h"
#include "measure/CreateFeatureWindow.h"
#include "measure/MeasureLinks.h"
#include "measure/MeasureScreenLinks.h"
#include "measure/PointEntry.h"
#include "measure/PointPrintFile.h"
#include "measure/ProgramStepMeasure.h"
#include "programs/ProgramManager.h"
#include "screens/FeaturePanel.h"
#include "screens/HeightPointLinks.h"
#include "screens/MainMeasureLinks.h"
#include "screens/ToolBarLinks.h"

#include <new>

namespace {

class MeasureStepRecorder : public FeatureStepLinks {
public:
    void recordMeasureStep(const CountPtr<Feature>& feature) override
    {
        gProgramManager.addStep(new (std::nothrow) ProgramStepMeasure(feature));
    }
};

MeasureStepRecorder gStepRecorder;

// The tool bar's create button: the measured feature's values typed in.
class ToolBarCreate : public ToolBarMeasureLinks {
public:
    void openCreateWindow() override { ::openCreateWindow(); }
};

ToolBarCreate gToolBarCreate;

// The points of the probes, the optical edge, the video tools and the devices go to the point print
// file; PRINT in the feature view prints it.
class MeasureOutput : public MeasureOutputLinks {
public:
    void printPoint(const ProbedPt& point) override { writePointToPrintFile(point); }
    void printFeatureView(const CountPtr<Feature>& feature) override { ::printFeatureView(feature); }
};

MeasureOutput gMeasureOutput;

// A video height point from the point-count pane is a device point of the measurement.
class HeightPoint : public HeightPointLinks {
public:
    bool enterDevicePoint(const double position[3], const double direction[3], int32_t id, bool repaint) override
    {
        DevicePoint record;
        for (int32_t i = 0; i < 3; ++i) {
            record.position[i] = position[i];
            record.direction[i] = direction[i];
        }
        record.id = id;
        record.repaint = repaint;
        return ::enterDevicePoint(record) != 0;
    }
};

HeightPoint gHeightPoint;

}  // namespace

void installMeasureLinks()
{
    setMainMeasureLinks(&measureScreenLinks());
    setMeasureCreateLinks(&createWindowLinks());
    setFeatureStepLinks(&gStepRecorder);
    setToolBarMeasureLinks(&gToolBarCreate);
    setMeasureOutputLinks(&gMeasureOutput);
    setHeightPointLinks(&gHeightPoint);
}

void restoreMeasureLinks()
{
    setHeightPointLinks(nullptr);
    setMeasureOutputLinks(nullptr);
    setToolBarMeasureLinks(nullptr);
    setFeatureStepLinks(nullptr);
    setMeasureCreateLinks(nullptr);
    setMainMeasureLinks(nullptr);
}
