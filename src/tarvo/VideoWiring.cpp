// What the lower modules ask of the video module: its service and the camera the position
// conversion and the optical edge read, installed for the program's run.
#include "tarvo/Wiring.h"

#include "geometry/core/ConversionSources.h"
#include "probes/core/OpticalEdgeSources.h"
#include "video/core/ConversionCameraAnswer.h"
#include "video/core/OeCameraAnswer.h"
#include "video/windows/VideoService.h"

void installVideoLinks()
{
    setConversionCamera(&videoConversionCamera());
    setOeCamera(&videoOeCamera());
    setVideo(&videoService());
}

void restoreVideoLinks()
{
    setVideo(nullptr);
    setOeCamera(nullptr);
    setConversionCamera(nullptr);
}
