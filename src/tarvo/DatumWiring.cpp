// The datum's zero and preset: their bodies are the geometry windows' operations.
#include "tarvo/Wiring.h"

#include "geometry/windows/DatumOperations.h"

void installDatumLinks() { installDatumOperations(); }

void restoreDatumLinks() { restoreDatumOperations(); }
