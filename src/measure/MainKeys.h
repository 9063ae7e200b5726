#pragma once
// The measurement's share of the main window's keys: PRINT the feature view, ENTER a point or a
// construction parent, FINISH, CANCEL the last point or parent or delete features, QUIT the
// measurement or the view. MainWindow::handleKeyPress hands them over once no child took them.

#include <cstdint>

// Set by QUIT; running auto-focus scans and CNC moves poll it.
extern bool gAbortRequest;

// True when the key was taken.
bool measureKeyPress(int32_t key);
// QUIT's work once no guidance stands in its way: the abort flag set, a running probe calibration
// ended, and the measurement abandoned, else the view left or the program editing ended.
void quitMeasurement();
// None of the features to delete (the marked ones, else the last feature) is a parent of a
// feature that stays.
bool canDeleteFeatures();
