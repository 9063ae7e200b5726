// What the modules below ask of the main screens (their share of the shell's main-loop step
// among it), the title pane that the modules below use, and the screens hearing the measurement.
#include "tarvo/Wiring.h"

#include "measure/MeasurementListener.h"
#include "module/ParamList.h"
#include "screens/FeaturePanel.h"
#include "screens/MainHandlers.h"
#include "screens/MainScreenService.h"
#include "screens/MainState.h"
#include "screens/MainTopLeftWindow.h"
#include "screens/NumPointsControl.h"
#include "services/MainScreen.h"
#include "services/TitlePane.h"

namespace {

// The measurement's words mapped to the panes that show them. The main screens offer no file
// chooser: the listener's default chooses no test-data file.
class ScreensHearingTheMeasurement final : public MeasurementListener {
public:
    void featureAdded(const FinishResult&) override { showFeatureListView(); }
    void constructionFailed(const FinishResult&) override { showFeatureListView(); }

    void pointCountChanged() override { repaintPointCount(); }
    void promptChanged() override { markWindowDirty(WID_MAIN_TITLE); }
    void parentMarksChanged() override { markWindowDirty(WID_MAIN_CENTER); }
    void paintChangesNow() override { repaintPartial(); }

    void measurementBegins() override
    {
        ParamList arguments;
        arguments.setLong(0, 0);
        ParamList registered;
        beginMeasurementEvent(arguments, registered);
    }
    void createWindowQuit() override { showMainScreen(); }
    void pressKey(int32_t key) override { mainWindowKeyPress(key); }
    void showMeasureTab() override { bringMeasureTabForward(); }
    void printFeature(const CountPtr<Feature>& feature) override { printFeatureView(feature); }
    void enterHeightPoint() override { enterVideoHeightPoint(); }
};

ScreensHearingTheMeasurement gMeasurementListener;

}  // namespace

void installScreenParts()
{
    setTitlePane(&mainTitlePane());
    setMainScreen(&mainScreenService());
    setMeasurementListener(&gMeasurementListener);
}

void restoreScreenParts()
{
    setMeasurementListener(nullptr);
    setMainScreen(nullptr);
    setTitlePane(nullptr);
}
