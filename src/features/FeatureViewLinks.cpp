/*
 * Answers a drawing's questions through a replaceable object, reached by a pointer that starts at
 * a static default and goes back to it on null. The default position and box queries return false
 * and leave their output arguments alone, so a caller must test the result before reading them.
 */
#include "features/FeatureViewLinks.h"

#include "graphicsapi/DeviceContext.h"
#include "graphicsapi/ScrRect.h"
#include "module/NotConnected.h"
#include "posvec/PosVec.h"

namespace {
FeatureViewLinks gDefaultFeatureViewLinks;
FeatureViewLinks* gFeatureViewLinks = &gDefaultFeatureViewLinks;
}  // namespace

bool FeatureViewLinks::getCurrentPosition(PosVec&)
{
    logNotConnected("FeatureViewLinks::getCurrentPosition");
    return false;
}

bool FeatureViewLinks::isInsideProgramFeatureBox(double, PosVec&, PosVec&)
{
    logNotConnected("FeatureViewLinks::isInsideProgramFeatureBox");
    return false;
}

void FeatureViewLinks::paintFeatureViewFrame(DeviceContext& dc, const ScrRect& area)
{
    logNotConnected("FeatureViewLinks::paintFeatureViewFrame");
    // The box of the pane in the frame colour of the screens.
    constexpr uint16_t kFrameColor = 0x0000;
    const uint32_t l = uint32_t(area.getLeft()), t = uint32_t(area.getTop());
    const uint32_t r = uint32_t(area.getRight()), b = uint32_t(area.getBottom());
    // Horizontal lines take their y first and then the x range; vertical lines take their x first
    // and then the y range.
    dc.drawHLine(t, l, r, kFrameColor, 1, 0);
    dc.drawHLine(b, l, r, kFrameColor, 1, 0);
    dc.drawVLine(l, t, b, kFrameColor, 1, 0);
    dc.drawVLine(r, t, b, kFrameColor, 1, 0);
}

FeatureViewLinks& featureViewLinks() { return *gFeatureViewLinks; }

void setFeatureViewLinks(FeatureViewLinks* links)
{
    gFeatureViewLinks = links != nullptr ? links : &gDefaultFeatureViewLinks;
}
