#include "screens/core/ScreenListeners.h"
#include "programs/core/BusNames.h"

#include "containers/Array.h"
#include "devices/InputEvents.h"
#include "measure/MeasurementListener.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "screens/core/ExtraMenu.h"
#include "screens/core/FeaturePanel.h"
#include "screens/core/MainHandlers.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/MainWindow.h"
#include "screens/core/NumPointsControl.h"
#include "screens/core/SelectionWindows.h"
#include "services/MainWindowIds.h"
#include "string/String.h"
#include "ui/DesktopWindow.h"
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
        if (gDesktop.isValid())
            gDesktop->addChild(CountPtr<Control>(new ButtonSelectionWindow(labels, current, command)));
    }
};

// The measurement's words mapped to the panes that show them. The main screens offer no file
// chooser: the listener's default chooses no test-data file.
class ScreensHearingTheMeasurement final : public MeasurementListener {
public:
    void featureAdded(const FinishResult&) override { showFeatureList(); }
    void constructionFailed(const FinishResult&) override { showFeatureList(); }

    void pointCountChanged() override { repaintPointCount(); }
    void promptChanged() override { markWindowDirty(WID_MAIN_TITLE); }
    void parentMarksChanged() override { markWindowDirty(WID_MAIN_CENTER); }
    void paintChangesNow() override { repaintPartial(); }

    // Argument 0 starts a new point list.
    void measurementBegins() override
    {
        ParamList arguments;
        arguments.setLong(0, 0);
        ParamList registered;
        beginMeasurementEvent(arguments, registered);
    }
    void createWindowQuit() override { showMainScreen(); }
    // The measurement quits or finishes on its own; the panes hear the key alone and drop or take
    // what it gives them (an open preset entry, the video's kept markers, the full-screen video,
    // the program list, the tolerance page).
    void guidanceQuitsMeasurement() override { panesHearKey(kKeyQuit); }
    void replayFinishesConstruction() override { panesHearKey(kKeyFinish); }
    // Unless a tab of its kind is current already.
    void showMeasureTab() override
    {
        MainWindow* window = mainWindow();
        if (window != nullptr && window->currentTabKind() != kTabMeasure)
            window->selectTab(kTabMeasure);
    }
    void printFeature(const CountPtr<Feature>& feature) override { printFeatureView(feature); }
    void enterHeightPoint() override { enterVideoHeightPoint(); }

private:
    static void panesHearKey(int32_t key)
    {
        if (MainWindow* window = mainWindow())
            window->panesKeyPress(key);
    }
    // Queued, as every other module switches the view ("Show FL Event", end flag 1).
    static void showFeatureList()
    {
        ParamList arguments;
        arguments.setLong(0, 1);
        EVT_SetEventName(evt::kShowFlEvent, arguments);
    }
};

}  // namespace

MeasurementListener& screensMeasurementListener()
{
    static ScreensHearingTheMeasurement listener;
    return listener;
}

VideoCoreListener& screensVideoCoreListener()
{
    static ScreensHearVideo listener;
    return listener;
}
