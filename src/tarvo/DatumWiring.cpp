// The coordinate system's operations: the geometry windows' datum operations answer.
#include "tarvo/Wiring.h"

#include "geometry/windows/DatumOperations.h"

void installDatumLinks() { installDatumOperations(); }

void restoreDatumLinks() { restoreDatumOperations(); }
