#pragma once
// The setup centre's frame: the full-screen window that replaces the main screen while the unit
// is configured. It holds the top-right pad, the title pane and the item list pane; the page of
// the current item is not its child: the frame passes it input, painting, focus and persistence.
// One frame is made at start-up (gSetupFrame) and lives until shut-down.
//
// The item list holds every page; an operation of the frame works on a copy of the item, so a
// page may rebuild the list from inside its own save and die only when the operation returns.

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "string/String.h"
#include "ui/Window.h"

#include <cstdint>

class MainScreenListener;
class Setup;
class ParamList;

// One entry of the item list: its title in the language of the build, and its page.
struct SetupItem {
    CountPtr<String> text;
    CountPtr<Control> page;
};

// The item list in display order, and the selection: the current item, the item in the first
// row, the first row when the whole list was last marked, and the selected row's window id
// (100..111). The selection survives while setup is closed.
extern Array<SetupItem> gSetupItems;
extern int16_t gSetupCurrentItem;
extern int16_t gSetupTopItem;
extern int16_t gSetupPaintedTop;
extern int16_t gSetupSelectedRow;

class SetupWindow : public Window {
public:
    static constexpr int16_t kFirstRow = 100;

    // The pad, the title pane and the list pane, then the item list.
    SetupWindow();
    ~SetupWindow() override;

    bool keyPress(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    bool touchMove(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void paintIfNecessary(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void updateAndInvalidate(int32_t changeMask) override;
    bool focusNext() override;
    bool acceptInput() override;
    // The current page's, not the frame's own children.
    void save() override;
    void load() override;

    // Empties the item list and builds it again for the configuration and access level of now.
    static void buildItemList();
    // Leaves setup (every step, also when setup is not active).
    static int32_t leaveSetup();
    // The current item's page; unchanged when there is none.
    static void getCurrentPage(CountPtr<Control>& page);
    // The current page saved, only while setup is active.
    static void saveCurrentPage();
    // The current page loaded again (by the frame's load).
    static void loadCurrentPage();

private:
    bool forwardTouch(const ScrPoint& point, int32_t touchFlag, bool move);
};

// The current item by index into a copy; false when the index is outside the list or the item
// has no page.
bool currentSetupItem(SetupItem& item);

// A page painted by itself over the frame at offset (0,0), whole or only what is dirty, with
// colour scheme 0 and the context given back as it was.
void paintSetupPage(Control& page, DeviceContext& context, bool whole);

// The window of that id, found from the frame, marked for repaint; absent: nothing.
void markSetupWindowDirty(int16_t id);

// FINISH sent to the frame when it exists (a finishing setup goes on after the touch screen's
// calibration); FINISH to the frame, then setup left.
void resumeSetupFinish();
void finishAndLeaveSetup();

// Enters setup, or leaves it while it is active: the Setup key's work.
void toggleSetupCentre();
// "Setup": the same by name.
int32_t setupCommand(ParamList& input, ParamList& output, ParamList& registered);

// The frame made into gSetupFrame, and the setup centre's answers to the modules below it
// (services/Setup.h), which the program installs.
void makeSetupFrame();
Setup& setupService();
// Lifts the setup centre's cover (gUnitState.setupActive, which only the setup centre writes)
// when the main screen is shown; the program installs it.
MainScreenListener& setupCoverListener();
// At the end of a run: the list, the frame and the selection as at power-on.
void forgetSetupCentre();
