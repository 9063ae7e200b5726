// What the part view asks of the feature model: nothing is built yet. The display resolution
// comes from the display settings below it, without a link.
#include "tarvo/Wiring.h"

#include "graphicsapi/partview/PartViewLinks.h"

void installPartViewLinks() { gPartViewLinks = PartViewLinks(); }

void restorePartViewLinks() { gPartViewLinks = PartViewLinks(); }
