#pragma once
// The main window: the full-screen window of the main screen, the desktop's single child during
// normal work. It owns every pane of the main screen and decides which pane fills the centre area
// (the view mode) and which bar fills the bottom area (by the kind of the current main tab).
// Panes that are switched out are removed from the child list but kept by their holders, so a
// pane switched back shows itself as it was.
//
// View modes (gViewMode): 0 live video, 1 DRO or the current feature's values, 2 part view,
// 3 full-screen video, 4 tolerance page or image metadata, 5 program list, 6 video archive.

#include "containers/CountPtr.h"
#include "services/MainWindowIds.h"  // the pane ids
#include "services/UnitState.h"
#include "ui/DesktopWindow.h"  // gSetupFrame
#include "ui/ListButtons.h"    // WID_DRO_BUTTON, the DRO button at the feature list's foot
#include "ui/Window.h"

#include <cstdint>

// Kinds of main tab; kTabNone marks a position without a tab.
enum MainTabKind : int32_t {
    kTabMeasure = 0,
    kTabProgram = 1,
    kTabLight = 2,
    kTabArchive = 3,
    kTabUser = 4,
    kTabNone = 5,
};

class MainDroTopLeftWindow;
class MainTabsWindow;

class MainWindow : public Window {
public:
    // The colour the whole screen is cleared to under the panes.
    static constexpr uint16_t kBackground = 0x5995;

    // Builds every pane; the feature-list display is turned off.
    MainWindow();
    ~MainWindow() override;

    // Clears the screen, then paints the children.
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    // An invalidated area reaches only the panes it overlaps.
    bool acceptsInvalidate() override { return false; }

    // Switches the centre area and paints at once (the whole screen when the mode changed, else
    // the centre pane); nothing is painted while start-up is pending.
    virtual void setViewMode(int32_t mode, bool selectMeasureTab);
    // The bottom bar that belongs to the current tab's kind.
    void updateBottomBar();
    // Makes the tab of that kind current, with its command.
    virtual void selectTab(int32_t kind);
    // The light and image bars that lamp and image control allow, and the light tab with them.
    void updateLightImageBars();

    // The position and the kind of the current main tab.
    int32_t currentTab() const;
    int32_t currentTabKind() const;
    // The mode word that the panes were last given (view mode x 256, + 4 archived image,
    // + 2 measuring, + 1 creating).
    int32_t modeWord() const { return mModeWord; }

    MainDroTopLeftWindow* topLeft() const;
    MainTabsWindow* tabsWindow() const;
    Control* leftSide() const { return raw(mLeftSideWindow); }
    Control* droCenterWindow() const { return raw(mDroCenterWindow); }
    Control* videoWindow() const { return raw(mVideoWindow); }
    Control* fullVideoWindow() const { return raw(mFullVideoWindow); }
    Control* programOpenWindow() const { return raw(mProgramOpenWindow); }
    Control* folderViewWindow() const { return raw(mFolderViewWindow); }
    Control* flCenterWindow() const { return raw(mFLCenterWindow); }
    Control* lightBar() const { return raw(mLightBar); }
    Control* imageBar() const { return raw(mImageBar); }
    Control* archiveDataBar() const { return raw(mArchiveDataBar); }
    Control* bottomSideWindow() const { return raw(mBottomSideWindow); }
    Control* extraMenu() const { return raw(mExtraMenu); }
    // Keys go to the children first; those left are the measurement's (PRINT, ENTER, FINISH,
    // CANCEL, QUIT). True when the key was taken; false lets the desktop treat it further.
    virtual bool handleKeyPress(int32_t key);
    bool keyPress(int32_t key) override { return handleKeyPress(key); }
    // The key to the children alone; true when one took it.
    bool panesKeyPress(int32_t key) { return Window::keyPress(key); }

private:
    static Control* raw(const CountPtr<Control>& pane) { return pane.isValid() ? &*pane : nullptr; }
    void showPane(CountPtr<Control>& pane);
    void hidePane(CountPtr<Control>& pane);

    bool mFeatureViewModeTaken = false;
    CountPtr<Control> mTabsWindow;
    CountPtr<Control> mDroCenterWindow;
    CountPtr<Control> mVideoWindow;
    CountPtr<Control> mFullVideoWindow;
    CountPtr<Control> mProgramOpenWindow;
    CountPtr<Control> mFolderViewWindow;
    CountPtr<Control> mFLCenterWindow;
    CountPtr<Control> mDroTopLeftWindow;
    CountPtr<Control> mLeftSideWindow;
    CountPtr<Control> mLightBar;
    CountPtr<Control> mImageBar;
    CountPtr<Control> mArchiveDataBar;
    CountPtr<Control> mBottomSideWindow;
    CountPtr<Control> mExtraMenu;
    int32_t mModeWord = 0;
};

// The main window, held as the desktop's child; mainWindow() is it as a MainWindow, or null.
extern CountPtr<Control> gMainWindow;
MainWindow* mainWindow();
// The main window's view mode; 0 before the first switch.
extern const int32_t& gViewMode;  // gUnitState.viewMode
