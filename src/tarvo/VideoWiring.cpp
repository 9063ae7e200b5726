// What the lower modules ask of the video module: its service and the camera the position
// conversion and the optical edge read, installed for the program's run; the main screens' pad
// takes the magnification square's commands.
#include "tarvo/Wiring.h"

#include "geometry/core/ConversionSources.h"
#include "probes/core/OpticalEdgeSources.h"
#include "screens/core/MainTopRightWindow.h"
#include "video/core/ConversionCameraAnswer.h"
#include "video/core/OeCameraAnswer.h"
#include "video/windows/BusNames.h"
#include "video/windows/VideoService.h"

void installVideoLinks()
{
    setConversionCamera(&videoConversionCamera());
    setOeCamera(&videoOeCamera());
    setVideo(&videoService());
    setMagnificationPadCommands(cmd::kMagChangeButton.text, cmd::kGetCurrentMag.text);
}

void restoreVideoLinks()
{
    setMagnificationPadCommands(nullptr, nullptr);
    setVideo(nullptr);
    setOeCamera(nullptr);
    setConversionCamera(nullptr);
}
