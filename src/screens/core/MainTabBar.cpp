// The commands behind the main tabs: which tab is current, what each tab is called, and the
// repaint of the strip and the bottom bar when the current tab changes. Nothing of this is kept
// in the settings: after a restart the first tab is current, the light tab shows its lights face
// and the measure tab its two-dimensional set.
#include "devices/BusNames.h"
#include "misc/LampSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "programs/core/BusNames.h"
#include "programs/core/ProgramManager.h"
#include "screens/core/BusNames.h"
#include "screens/core/ExtraMenu.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTabsWindow.h"
#include "screens/core/MainWindow.h"
#include "string/String.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/PaintScheduler.h"

namespace {

constexpr uint16_t kByProgram = 0x100;

// The light tab's face made valid: lights only when lamp control exists, image only when image
// control is allowed.
void validateLightFace()
{
    if (gLightTabFace == 0 && !gSystemConfig.isLightControlAvailable())
        gLightTabFace = 1;
    if (gLightTabFace == 1 && !gLampSettings.isImageControlAllowed())
        gLightTabFace = 0;
}

int16_t kindAt(int32_t position)
{
    if (position < 0 || position >= MainTabsWindow::kMaxTabs)
        return kTabNone;
    return gMainTabKinds[position];
}

// Leaving a measure-like tab for the program tab shows the program list, or the feature list
// while a program is edited; a running or recording program keeps its view.
void showProgramSide()
{
    if (gProgramManager.isRunning() || gProgramManager.isRecording())
        return;
    if (gProgramManager.isEditing()) {
        ParamList arguments;
        arguments.setLong(0, gMeasuring ? 0 : 1);
        EVT_SetEventName(evt::kShowFlEvent, arguments);
    } else {
        EVT_SetEventName(evt::kShowProgEvent);
    }
}

// The user tab pressed again turns the extra menu to its next page, wrapping to the first.
void nextExtraMenuPage()
{
    if (ExtraMenu* menu = extraMenu())
        menu->nextPage(false);
}

}  // namespace

int32_t selectMainTabCommand(ParamList& input, ParamList&, ParamList&)
{
    int16_t argument = 0;
    if (!input.getShort(0, argument))
        return 1;
    const auto raw = static_cast<uint16_t>(argument);
    const bool byTouch = (raw & kByProgram) == 0;
    const auto position = static_cast<int16_t>(raw & ~kByProgram);
    if (position < 0 || position >= MainTabsWindow::kMaxTabs)
        return 1;
    if (position == gCurrentMainTab) {
        switch (kindAt(gCurrentMainTab)) {
        case kTabMeasure:
            if (byTouch && gSystemConfig.isFull3D())
                gMeasureTab3D = gMeasureTab3D == 0 ? 1 : 0;
            break;
        case kTabLight: {
            const int16_t before = gLightTabFace;
            if (gLightTabFace == 0 && gLampSettings.isImageControlAllowed())
                gLightTabFace = 1;
            else if (gLightTabFace == 1 && gSystemConfig.isLightControlAvailable())
                gLightTabFace = 0;
            if (gLightTabFace == before)
                return 1;
            break;
        }
        case kTabUser:
            nextExtraMenuPage();
            return 1;
        default:
            return 1;
        }
    } else {
        if (gMeasuring && position == kTabProgram)
            return 1;
        const int16_t current = kindAt(gCurrentMainTab);
        const int16_t requested = kindAt(position);
        if (current == kTabMeasure) {
            if (requested == kTabProgram)
                showProgramSide();
        } else if (current == kTabProgram) {
            if (!gProgramManager.isRunning() && requested == kTabMeasure)
                EVT_SetEventName(evt::kShowDroEvent);
        } else if (current == kTabLight || current == kTabArchive || current == kTabUser) {
            if (requested == kTabProgram && !gProgramManager.isRunning() && !gProgramManager.isRecording())
                showProgramSide();
            else if (requested == kTabMeasure && !gMeasuring)
                EVT_SetEventName(evt::kShowDroEvent);
        }
    }
    gCurrentMainTab = position;
    EVT_SendEventName(evt::kMainActiveTabChangedEvent);
    return 1;
}

int32_t getTabNameCommand(ParamList& input, ParamList&, ParamList&)
{
    int16_t position = 0;
    String* text = nullptr;
    if (!input.getShort(0, position) || !input.getPointer(1, text) || text == nullptr)
        return 1;
    const char* key = nullptr;
    switch (kindAt(position)) {
    case kTabMeasure:
        key = "MeasureTab";
        break;
    case kTabProgram:
        key = "ProgramTab";
        break;
    case kTabLight:
        validateLightFace();
        key = gLightTabFace == 1 ? "ImageTab" : "LightTab";
        break;
    case kTabArchive:
        key = "VideoArchiveTab";
        break;
    case kTabUser:
        key = "User";
        break;
    default:
        return 1;
    }
    *text = currentText(key);
    return 1;
}

int32_t mainActiveTabChangedEvent(ParamList&, ParamList&)
{
    CountPtr<Control> tabs;
    if (!gDesktop.isValid() || !gDesktop->findChildById(WID_MAIN_TABS, tabs) || !tabs.isValid()) {
        gOtLog << "could not find WID_MAIN_TABS window" << '\n';
        return 0;
    }
    tabs->setDirty(true);
    validateLightFace();
    if (MainWindow* window = mainWindow())
        window->updateBottomBar();
    CountPtr<Control> bottom;
    if (gDesktop->findChildById(WID_MAIN_BOTTOM, bottom) && bottom.isValid()) {
        bottom->setDirty(true);
        gPaintScheduler.requestPaintIfNecessary();
        gPaintScheduler.flush();
    } else {
        gOtLog << "could not find WID_MAIN_BOTTOM window" << '\n';
    }
    return 0;
}
