// What the main screens ask of the measurement: the measurement's own answers; the create windows
// that the measurement opens in create mode.
#include "tarvo/Wiring.h"

#include "measure/CreateFeatureWindow.h"
#include "measure/MeasureLinks.h"
#include "measure/MeasureScreenLinks.h"
#include "screens/MainMeasureLinks.h"
#include "screens/ToolBarLinks.h"

namespace {

// The tool bar's create button: the measured feature's values typed in.
class ToolBarCreate : public ToolBarMeasureLinks {
public:
    void openCreateWindow() override { ::openCreateWindow(); }
};

ToolBarCreate gToolBarCreate;

}  // namespace

void installMeasureLinks()
{
    setMainMeasureLinks(&measureScreenLinks());
    setMeasureCreateLinks(&createWindowLinks());
    setToolBarMeasureLinks(&gToolBarCreate);
}

void restoreMeasureLinks()
{
    setToolBarMeasureLinks(nullptr);
    setMeasureCreateLinks(nullptr);
    setMainMeasureLinks(nullptr);
}
