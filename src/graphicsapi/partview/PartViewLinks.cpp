#include "graphicsapi/partview/PartViewLinks.h"

#include "geometry/MathFeat.h"
#include "misc/DisplaySettings.h"
#include "string/String.h"

PartViewLinks gPartViewLinks;

double partViewDisplayResolution()
{
    if (gPartViewLinks.displayResolution != nullptr)
        return gPartViewLinks.displayResolution();
    if (!gDisplaySettings.isValid())
        return 0.0;
    return gDisplaySettings->isInch() ? gDisplaySettings->getInchDisplayRes() : gDisplaySettings->getMmDisplayRes();
}

bool findPartViewParent(const String& name, CountPtr<MathFeat>& out)
{
    return gPartViewLinks.findParentResult != nullptr && gPartViewLinks.findParentResult(name, out);
}
