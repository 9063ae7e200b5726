/*
 * Reads the current magnification's offsets and edge zone, and records optical settings as steps
 * chosen by the system configuration.
 */
#include "video/ProgramOptics.h"

#include "misc/LampSettings.h"
#include "misc/SystemConfig.h"
#include "video/ImageController.h"
#include "video/LightController.h"
#include "video/Magnification.h"
#include "video/ProgramMagnificationControl.h"

bool currentMagnificationOffsets(double& x, double& y)
{
    CountPtr<Magnification> mag;
    // On failure x and y keep the caller's values.
    if (!gMagnificationList.getCurrentMag(mag))
        return false;
    x = mag->mOffset.x();
    y = mag->mOffset.y();
    return true;
}

double currentOpticalEdgeSize()
{
    MagOeData data;
    return getCurMagOeData(data) ? data.mEdgeZone : 0.0;
}

// The tests are independent, so one call can record three steps, magnification first. Image
// control needs VED; OE alone does not record it.
void recordOpticalState()
{
    if (gSystemConfig.isVedEnabled() || gSystemConfig.isOeEnabled())
        recordMagnificationStep();
    if (gSystemConfig.isVedEnabled() && gLampSettings.isImageControlAllowed())
        recordImageControlStep();
    if (gSystemConfig.isLightControlAvailable())
        recordLightControlStep();
}
