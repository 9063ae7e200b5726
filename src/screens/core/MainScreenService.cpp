/*
 * Gives lower modules one object through which they can drive the main screens without knowing
 * them. Most calls go straight on to free functions or to ScreenState, and the few with a body
 * fill in what the caller lacks, such as the current part position. The functions after the class
 * reach the main window through mainWindow() and do nothing while there is none.
 */
#include "screens/core/MainScreenService.h"
#include "programs/core/BusNames.h"

#include "geometry/core/CoordinateConverter.h"
#include "module/CommandBus.h"
#include "posvec/PosVec.h"
#include "screens/core/ExtraMenu.h"
#include "screens/core/FeaturePanel.h"
#include "screens/core/FeatureViewState.h"
#include "screens/core/LivePosition.h"
#include "screens/core/MainHandlers.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "screens/core/NumPointsControl.h"
#include "screens/core/SelectionWindows.h"
#include "services/MainScreen.h"

#include "module/ParamList.h"
#include "ui/DesktopWindow.h"

namespace {

class MainScreenService final : public MainScreen {
public:
    // The leading :: is needed here and in the calls like it: without it the name would mean the
    // member itself, which would call itself without end.
    void markWindowDirty(int16_t id) override { ::markWindowDirty(id); }
    void repaintPointCount() override { ::repaintPointCount(); }
    void repaintPartial() override { ::repaintPartial(); }
    void showMainScreen() override { ::showMainScreen(); }
    void setViewMode(int32_t mode, bool flag) override { ScreenState::showView(mode, flag); }
    // Runs the event handler directly instead of queueing it on the bus; the registered arguments
    // a bus call would bring are replaced by an empty list.
    void beginMeasurementEvent(ParamList& arguments) override
    {
        ParamList registered;
        ::beginMeasurementEvent(arguments, registered);
    }
    bool handleKeyPress(int32_t key) override { return mainWindowKeyPress(key); }
    void selectMeasureTab() override { bringMeasureTabForward(); }
    void printFeatureView(const CountPtr<Feature>& feature) override { ::printFeatureView(feature); }
    // The main screens offer no file chooser: no test-data file is chosen.
    bool askOpenFileName(String&) override { return false; }
    bool isInsideStepFeatureBox(double margin, PosVec& low, PosVec& high) override
    {
        PosVec position;
        gCoordinateConverter.getPartPosition(position);
        return isInsideProgramFeatureBox(position, margin, low, high);
    }
    void paintFeatureViewFrame(DeviceContext& dc, const ScrRect& area) override { drawViewFrame(dc, area); }
    void repaintExtraMenu() override { ::repaintExtraMenu(); }
    bool enterVideoHeightPoint() override { return ::enterVideoHeightPoint(); }
    void showFeatureList() override { showFeatureListView(); }
    void openButtonSelection(SelectionEntries& labels, int32_t current, const char* command) override
    {
        // The desktop's child list takes the window over. Without a desktop nothing is opened.
        if (gDesktop.isValid())
            gDesktop->addChild(CountPtr<Control>(new ButtonSelectionWindow(labels, current, command)));
    }
};

}  // namespace

// Queued, as every other module switches the view.
void showFeatureListView()
{
    ParamList arguments;
    arguments.setLong(0, 1);
    EVT_SetEventName(evt::kShowFlEvent, arguments);
}

bool mainWindowKeyPress(int32_t key)
{
    MainWindow* window = mainWindow();
    // False also when there is no main window, so the caller may treat the key as not taken.
    return window != nullptr && window->handleKeyPress(key);
}

void mainPanesHearKey(int32_t key)
{
    MainWindow* window = mainWindow();
    // handleKeyPress would pass the key on to the measurement, which is the one sending it here.
    if (window != nullptr)
        window->panesKeyPress(key);
}

void bringMeasureTabForward()
{
    MainWindow* window = mainWindow();
    if (window != nullptr && window->currentTabKind() != kTabMeasure)
        window->selectTab(kTabMeasure);
}

MainScreen& mainScreenService()
{
    // Made at the first call and kept until the program ends, so the reference may be stored.
    static MainScreenService service;
    return service;
}
