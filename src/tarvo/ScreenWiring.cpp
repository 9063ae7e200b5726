// The main screens' service and title pane, and the screens hearing the measurement and the video
// core in their own words.
#include "tarvo/Wiring.h"

#include "devices/InputEvents.h"
#include "measure/MeasurementListener.h"
#include "module/ParamList.h"
#include "screens/core/ExtraMenu.h"
#include "screens/core/FeaturePanel.h"
#include "screens/core/MainHandlers.h"
#include "screens/core/MainScreenService.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/NumPointsControl.h"
#include "services/MainScreen.h"
#include "services/TitlePane.h"
#include "string/String.h"
#include "video/core/VideoCoreListener.h"

namespace {

// The video core's prompts go to the title, its changes to the panes that show them.
class ScreensHearVideo final : public VideoCoreListener {
public:
    void promptShown(const String& text) override { pushTitleMessage(text); }
    void promptWithdrawn() override { popTitleMessage(); }
    void promptsCleared() override { clearTitleMessages(); }
    void magnificationChanged() override { markWindowDirty(WID_TOP_RIGHT_PAD); }
    void pointCountChanged() override { repaintPointCount(); }
    void laserPointerChanged() override { repaintExtraMenu(); }
    bool enterHeightPoint() override { return enterVideoHeightPoint(); }
    void chooseMagnification(Array<CountPtr<String>>& labels, int32_t current, const char* command) override
    {
        mainScreenService().openButtonSelection(labels, current, command);
    }
};

ScreensHearVideo gVideoListener;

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
    void guidanceQuitsMeasurement() override { mainPanesHearKey(kKeyQuit); }
    void replayFinishesConstruction() override { mainPanesHearKey(kKeyFinish); }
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
    setVideoCoreListener(&gVideoListener);
}

void restoreScreenParts()
{
    setVideoCoreListener(nullptr);
    setMeasurementListener(nullptr);
    setMainScreen(nullptr);
    setTitlePane(nullptr);
}
