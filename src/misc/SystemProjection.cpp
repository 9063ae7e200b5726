/*
 * Overrides the projection code without changing the stored one, which shows again once the
 * program stops or a step prescribes nothing.
 */
#include "misc/SystemProjection.h"

#include "misc/SystemConfig.h"
#include "services/UnitState.h"

SystemProjection gSystemProjection(Projection::kXY);

int32_t SystemProjection::getCode() const
{
    if (gSystemConfig.isFull3D() && gUnitState.programRunning() && mPrescribes)
        return mPrescribed;
    return Projection::getCode();
}

void SystemProjection::setPrescribed(bool prescribes, int32_t code)
{
    mPrescribes = prescribes;
    mPrescribed = code;
}
