#include "graphicsapi/partview/PartViewLinks.h"

#include "geometry/MathFeat.h"
#include "misc/DisplaySettings.h"
#include "module/NotConnected.h"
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
    if (gPartViewLinks.findParentResult == nullptr) {
        logNotConnected("PartViewLinks::findParentResult");
        return false;
    }
    return gPartViewLinks.findParentResult(name, out);
}
