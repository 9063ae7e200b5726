#include "misc/SystemProjection.h"

#include "misc/SystemConfig.h"
#include "services/PartPrograms.h"
#include "services/UnitState.h"

SystemProjection gSystemProjection(Projection::kXY);

int32_t SystemProjection::getCode() const
{
    int32_t prescribed = 0;
    if (gSystemConfig.isFull3D() && gUnitState.programRunning() && partPrograms().getPrescribedProjection(prescribed))
        return prescribed;
    return Projection::getCode();
}
