/*
 * Picks the display resolution: an installed hook wins, then the display settings; 0.0 comes back
 * while neither exists.
 */
#include "graphicsapi/partview/PartViewLinks.h"

#include "misc/DisplaySettings.h"

PartViewLinks gPartViewLinks;

double partViewDisplayResolution()
{
    if (gPartViewLinks.displayResolution != nullptr)
        return gPartViewLinks.displayResolution();
    if (!gDisplaySettings.isValid())
        return 0.0;
    return gDisplaySettings->isInch() ? gDisplaySettings->getInchDisplayRes() : gDisplaySettings->getMmDisplayRes();
}
