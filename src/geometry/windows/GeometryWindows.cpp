/*
 * Gathers the registration of the pickers, program steps and value windows into one start-up call.
 */
#include "geometry/windows/GeometryWindows.h"

#include "geometry/windows/DatumSteps.h"
#include "geometry/windows/RotateOffsetWindows.h"
#include "geometry/windows/SelectorWindows.h"

void registerGeometryWindows()
{
    registerSelectorCommands();
    registerDatumSteps();
    registerRotateOffsetCommands();
}
