#pragma once
// The main window as far as the view events need it: the panes they mark under their window ids,
// the main tabs and the view mode. The panes are plain fills until their own windows arrive; the
// window's later form lays them out per view mode.

#include "containers/CountPtr.h"
#include "ui/ListButtons.h"  // WID_DRO_BUTTON, the DRO button at the feature list's foot
#include "ui/Window.h"

#include <cstdint>

// Window ids of the main-screen panes.
enum MainWindowId : int16_t {
    WID_MAIN_WINDOW = 999,
    WID_MAIN_TABS = 1000,
    WID_TOP_RIGHT_PAD = 1001,
    WID_LEFT_SIDE = 1003,
    WID_CENTRE_AREA = 1005,
    WID_MAIN_BOTTOM = 1006,
    WID_POINT_COUNT = 1011,
    WID_DRO_X = 1012,
    WID_DRO_Y = 1013,
    WID_DRO_Z = 1014,
    WID_MAIN_CENTER = 1023,
    WID_MAIN_TITLE = 1025,
    WID_DRO_Q = 1028,
    WID_FIRST_TAB = 1040,
};

// Kinds of main tab.
enum MainTabKind : int32_t { kTabMeasure = 0, kTabProgram = 1, kTabLight = 2, kTabArchive = 3, kTabUser = 4 };

class MainDroTopLeftWindow;

class MainWindow : public Window {
public:
    static constexpr int32_t kTabCount = 2;

    MainWindow();

    // Stores the mode in gViewMode; with tabFlag 1 selects tab 0 unless a measure tab is current.
    virtual void setViewMode(int32_t mode, int32_t tabFlag);
    // An index outside the tabs is ignored.
    virtual void selectTab(int32_t index);
    int32_t currentTab() const { return mCurrentTab; }
    int32_t currentTabKind() const;
    // The mode word that the panes were last given (view mode x 256, + 2 measuring, + 1 creating).
    int32_t modeWord() const { return mModeWord; }
    MainDroTopLeftWindow* topLeft() const;
    // Keys go to the children first; those left are the measurement's (PRINT, ENTER, FINISH,
    // CANCEL, QUIT). True when the key was taken; false lets the desktop treat it further.
    virtual bool handleKeyPress(int32_t key);
    bool keyPress(int32_t key) override { return handleKeyPress(key); }

private:
    CountPtr<Control> mTopLeft;
    CountPtr<Control> mLeftSide;
    int32_t mCurrentTab = 0;
    int32_t mModeWord = 0;
};

// The main window, held as the desktop's child; mainWindow() is it as a MainWindow, or null.
extern CountPtr<Control> gMainWindow;
MainWindow* mainWindow();
// The setup frame: made at start-up, shown by the setup centre.
extern CountPtr<Control> gSetupFrame;
// The main window's view mode: 0 video, 1 DRO, 2 feature view, 3 large video, 4 tolerances,
// 5 program, 6 video archive.
extern int32_t gViewMode;
