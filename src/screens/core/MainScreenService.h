#pragma once
// The main screens' answers to the modules below them (services/MainScreen.h), which the program
// installs at start-up.

#include <cstdint>

class MainScreen;

MainScreen& mainScreenService();

// Answers of the service that the program also hands the measurement directly.
// The view switches to the feature list when the bus next runs its events ("Show FL Event", end
// flag 1).
void showFeatureListView();
// A key to the main window: its children first, then the measurement; true when taken.
bool mainWindowKeyPress(int32_t key);
// A key to the main window's panes alone, for a QUIT or FINISH the measurement does itself: the
// panes drop or take what the key gives them (an open preset entry, the video's kept markers,
// the full-screen video, the program list, the tolerance page).
void mainPanesHearKey(int32_t key);
// The measure tab made current unless a tab of its kind is.
void bringMeasureTabForward();
