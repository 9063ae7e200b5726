// What the devices ask of the geometry above them: the current datum and the axis motion's
// readings handed to it.
#include "tarvo/Wiring.h"

#include "geometry/GeometryService.h"

void installGeometryLinks() { setGeometry(&geometryService()); }

void restoreGeometryLinks() { setGeometry(nullptr); }
