// The magnification list and the image controller.
#include "support/GlobalCheck.h"
#include "video/ImageController.h"
#include "video/Magnification.h"

#include <string>

TARVO_GLOBAL_CHECK(gMagnificationList, [] {
    return std::to_string(gMagnificationList.getCount()) + " magnifications, current " +
           std::to_string(gMagnificationList.getCurrentIndex());
});
TARVO_GLOBAL_CHECK(gImageController, [] {
    return std::to_string(gImageController.getBacklight()) + " " +
           std::to_string(gImageController.getVideoBrightness()) + " " +
           std::to_string(gImageController.getVideoContrast());
});
