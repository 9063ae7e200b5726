#include "misc/SystemProjection.h"

#include "misc/SettingsLinks.h"
#include "misc/SystemConfig.h"
#include "services/PartPrograms.h"

SystemProjection gSystemProjection(Projection::kXY);

int32_t SystemProjection::getCode() const
{
    int32_t prescribed = 0;
    if (gSystemConfig.isFull3D() && settingsLinks().isProgramRunning() &&
        partPrograms().getPrescribedProjection(prescribed))
        return prescribed;
    return Projection::getCode();
}
