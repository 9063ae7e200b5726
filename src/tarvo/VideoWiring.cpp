// What the lower modules ask of the video module: its service and the camera the position
// conversion and the optical edge read, installed for the program's run.
#include "tarvo/Wiring.h"

#include "geometry/ConversionSources.h"
#include "probes/OpticalEdgeSources.h"
#include "video/ConversionCameraAnswer.h"
#include "video/ImageController.h"
#include "video/LightController.h"
#include "video/LiveVideo.h"
#include "video/Magnification.h"
#include "video/MultiEdge.h"
#include "video/OeCameraAnswer.h"
#include "video/RingLightDriver.h"
#include "video/VideoAutoEnter.h"
#include "video/VideoDraw.h"
#include "video/VideoSettings.h"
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
