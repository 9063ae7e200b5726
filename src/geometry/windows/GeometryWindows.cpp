#include "geometry/windows/GeometryWindows.h"

#include "geometry/windows/DatumSteps.h"
#include "geometry/windows/SelectorWindows.h"

void registerGeometryWindows()
{
    registerSelectorCommands();
    registerDatumSteps();
}
