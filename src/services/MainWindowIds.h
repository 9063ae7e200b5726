#pragma once
// The window ids of the main-screen panes, by which any module finds a pane below the desktop,
// and the view mode in which the tolerance windows take keys and paint. Ids only: the screens
// own the panes.

#include <cstdint>

// Panes that take turns in one area share its id.
enum MainWindowId : int16_t {
    WID_MAIN_WINDOW = 750,
    WID_MAIN_TABS = 1000,
    WID_TOP_RIGHT_PAD = 1001,
    WID_LEFT_SIDE = 1003,
    WID_CENTRE_AREA = 1005,
    WID_MAIN_BOTTOM = 1006,
    WID_PAD_STRIP = 1009,
    WID_POINT_COUNT = 1011,
    WID_DRO_X = 1012,
    WID_DRO_Y = 1013,
    WID_DRO_Z = 1014,
    WID_MAIN_CENTER = 1023,
    WID_MAIN_TITLE = 1025,
    WID_DRO_Q = 1028,
};

// The view mode (gUnitState.viewMode) of the tolerance view.
inline constexpr int32_t kToleranceViewMode = 4;
