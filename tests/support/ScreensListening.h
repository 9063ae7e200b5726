#pragma once
// The screens hearing the measurement and the video core through their own listeners, installed as
// the program installs them (src/tarvo/ScreenWiring.cpp) while it lives, so that a test sees the
// panes painted, the list shown and the measurement's screen begun.

#include "measure/MeasurementListener.h"
#include "screens/core/ScreenListeners.h"
#include "services/ScopedService.h"
#include "video/core/VideoCoreListener.h"

struct ScreensListening {
    ScopedService<MeasurementListener> measurement{&screensMeasurementListener(), measurementListener,
                                                   setMeasurementListener};
    ScopedService<VideoCoreListener> video{&screensVideoCoreListener(), videoCoreListener, setVideoCoreListener};
};
