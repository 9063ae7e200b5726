/*
 * Gives the part programs the current magnification's offsets and edge size, and records the
 * optical state as steps. The magnification step comes first, then image control, then light, each
 * only if the configuration provides for it.
 */
#include "video/core/ProgramOptics.h"

#include "misc/LampSettings.h"
#include "misc/SystemConfig.h"
#include "video/core/ImageController.h"
#include "video/core/LightController.h"
#include "video/core/Magnification.h"
#include "video/core/ProgramMagnificationControl.h"

bool currentMagnificationOffsets(double& x, double& y)
{
    CountPtr<Magnification> mag;
    // x and y keep their old values when this fails.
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

void recordOpticalState()
{
    if (gSystemConfig.isVedEnabled() || gSystemConfig.isOeEnabled())
        recordMagnificationStep();
    if (gSystemConfig.isVedEnabled() && gLampSettings.isImageControlAllowed())
        recordImageControlStep();
    if (gSystemConfig.isLightControlAvailable())
        recordLightControlStep();
}
