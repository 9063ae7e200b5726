// What the modules below ask of the main screens (their share of the shell's main-loop step
// among it), the title pane that the modules below use, and the screens hearing a finish and the
// video core.
#include "tarvo/Wiring.h"

#include "measure/MeasurementListener.h"
#include "screens/core/ExtraMenu.h"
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

}  // namespace

void installScreenParts()
{
    setTitlePane(&mainTitlePane());
    setMainScreen(&mainScreenService());
    setMeasurementListener(&featureListShowing());
    setVideoCoreListener(&gVideoListener);
}

void restoreScreenParts()
{
    setVideoCoreListener(nullptr);
    setMeasurementListener(nullptr);
    setMainScreen(nullptr);
    setTitlePane(nullptr);
}
