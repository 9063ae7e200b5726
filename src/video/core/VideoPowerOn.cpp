/*
 * Returns the shared video objects to their start state by running the reset of each in turn.
 */
#include "video/core/VideoPowerOn.h"

#include "video/core/ImageController.h"
#include "video/core/LightController.h"
#include "video/core/LiveVideo.h"
#include "video/core/Magnification.h"
#include "video/core/MultiEdge.h"
#include "video/core/RingLightDriver.h"
#include "video/core/VideoAutoEnter.h"
#include "video/core/VideoDraw.h"
#include "video/core/VideoSettings.h"

void resetVideoToPowerOn()
{
    gMagnificationList.reset();
    gImageController.reset();
    gLightController.reset();
    gRingLightDriver.reset();
    // Restores the cached copies and the edge finder's radius; the stored keys keep their values.
    resetVedSettings();
    gVideoAutoEnter.resetAll();
    resetVideoDraw();
    gVideoProbe.resetAll();
    resetTargetPlayback();
}
