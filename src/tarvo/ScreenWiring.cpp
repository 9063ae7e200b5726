// The screens hearing the measurement and the video core in their own words: the screens' own
// listeners (src/screens/core/ScreenListeners.cpp).
#include "tarvo/Wiring.h"

#include "measure/MeasurementListener.h"
#include "screens/core/ScreenListeners.h"
#include "video/core/VideoCoreListener.h"

void installScreenParts()
{
    setMeasurementListener(&screensMeasurementListener());
    setVideoCoreListener(&screensVideoCoreListener());
}

void restoreScreenParts()
{
    setVideoCoreListener(nullptr);
    setMeasurementListener(nullptr);
}
