// What the lower modules ask of the video module: its service and the camera the position
// conversion and the optical edge read, installed for the program's run.
#include "tarvo/Wiring.h"

#include "geometry/core/ConversionSources.h"
#include "probes/core/OpticalEdgeSources.h"
#include "video/core/ConversionCameraAnswer.h"
#include "video/core/ImageController.h"
#include "video/core/LightController.h"
#include "video/core/LiveVideo.h"
#include "video/core/Magnification.h"
#include "video/core/MultiEdge.h"
#include "video/core/OeCameraAnswer.h"
#include "video/core/RingLightDriver.h"
#include "video/core/VideoAutoEnter.h"
#include "video/core/VideoDraw.h"
#include "video/core/VideoSettings.h"
#include "video/windows/VideoService.h"

void installVideoLinks()
{
    setConversionCamera(&videoConversionCamera());
    setOeCamera(&videoOeCamera());
    setVideo(&videoService());
}

// The list and the controller end with the program, so that a later start in the same process
// begins as a fresh unit does.
void restoreVideoLinks()
{
    gMagnificationList.reset();
    gImageController.reset();
    gLightController.reset();
    gRingLightDriver.reset();
    resetVedSettings();
    gVideoAutoEnter.resetAll();
    resetVideoDraw();
    gVideoProbe.resetAll();
    resetTargetPlayback();
    setVideo(nullptr);
    setOeCamera(nullptr);
    setConversionCamera(nullptr);
}
