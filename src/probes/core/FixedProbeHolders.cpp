/*
 * Supplies the default tips, selector pictures and page tabs of the holders with fixed styli. The
 * star holder offers two ways to change its tip: a touch on its picture on the screen, or a probed
 * point on the qualification sphere, from whose place the tip is worked out. Both end by selecting
 * a listed tip by its tag, so the tags in the tip table, the default tips and the point test must
 * agree.
 */
#include "probes/core/FixedProbeHolders.h"

#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrPoint.h"
#include "graphicsapi/core/ScrRect.h"
#include "module/OtLog.h"
#include "probes/core/ProbeIcons.h"
#include "probes/core/ProbeSettings.h"
#include "text/TextList.h"

namespace {

// A star arm sticks out further than this from the stylus axis (millimetres).
constexpr double kStarArm = 6.0;

// Each star tip: its marker's place from the selector origin and its touch area's corner in
// window pixels, in the order the touch areas are tested.
struct StarTip {
    const char* tag;
    int16_t markerX, markerY;
    int16_t areaX, areaY;
};
// Each area corner lies 10 pixels left of and above its marker, and touchSelector makes the area
// 20 pixels larger than the bitmap. With the selector at the origin this leaves a border of 10
// pixels all round: 132, 211 becomes 122, 201.
constexpr StarTip kStarTips[] = {
    {"ProbeTipBottom", 132, 211, 122, 201}, {"ProbeTipLeft", 54, 134, 44, 124},    {"ProbeTipRight", 211, 86, 201, 76},
    {"ProbeTipBack", 80, 71, 70, 61},       {"ProbeTipFront", 184, 149, 174, 139},
};

void logPosition(const char* label, const PosVec& p)
{
    gOtLog << label << p.x() << ' ' << p.y() << ' ' << p.z() << '\n';
}

}  // namespace

void StarProbeHolder::createDefaultTips()
{
    removeAllTips();
    for (const char* tag : {"ProbeTipBottom", "ProbeTipLeft", "ProbeTipRight", "ProbeTipFront", "ProbeTipBack"})
        addDefaultTip(tag);
    gProbeSettings.clearQualSphere();
}

void StarProbeHolder::drawSelector(DeviceContext& context, int16_t x, int16_t y, int32_t, int32_t page)
{
    if (page != 0)
        return;
    beginSelector(context, "ProbeIsStar", x, y);
    drawBitmap(context, &gStarHolderBitmap, uint32_t(x + 50), uint32_t(y + 30), false, true, 0, false);
    CountPtr<ProbeTip> current;
    getCurrentTip(current);
    // The marker is drawn only where the current tag matches, so a tip with some other tag shows
    // none.
    for (const StarTip& tip : kStarTips)
        if (current->getTag() == tip.tag)
            drawBitmap(context, &gTipMarkerBitmap, uint32_t(x + tip.markerX), uint32_t(y + tip.markerY), false, true, 0,
                       false);
    context.popState();
}

bool StarProbeHolder::touchSelector(const ScrPoint& point, int32_t, int32_t page)
{
    if (page == 1)
        return false;
    for (const StarTip& tip : kStarTips) {
        // The areas are fixed in the window and do not follow the x and y given to drawSelector.
        // Where areas overlap, the first in the table wins.
        const ScrRect area(tip.areaX, tip.areaY, int16_t(gTipMarkerBitmap.width + 20),
                           int16_t(gTipMarkerBitmap.height + 20), ScrRect::kOriginSize);
        if (!area.containsTouch(point))
            continue;
        CountPtr<ProbeTip> listed = findTip(String(tip.tag));
        if (!listed.isValid())
            return false;
        // The local pointer keeps the tip alive while it is out of the list.
        removeTip(listed->getTag());
        selectTip(listed);
        return true;
    }
    return false;
}

// The position was computed with the current tip's offset, so that offset is taken off again to
// get the place of the holder itself. Its distance from the top of the sphere then shows which arm
// touched.
void StarProbeHolder::selectTipFromPoint(const ProbedPt& point)
{
    PosVec centre;
    point.getShiftedPosition(centre);
    logPosition("world tip position: ", centre);
    CountPtr<ProbeTip> current;
    getCurrentTip(current);
    const PosVec offset = current->getOffset();
    const PosVec w(centre.x() - offset.x(), centre.y() - offset.y(), centre.z() - offset.z());
    logPosition("tip position no offsets: ", w);
    const PosVec top(gProbeSettings.getQualSphereX(), gProbeSettings.getQualSphereY(),
                     gProbeSettings.getQualSphereZ() + gProbeSettings.getQualificationSphereDiameter() / 2.0);
    logPosition("top of sphere: ", top);
    const PosVec dif(w.x() - top.x(), w.y() - top.y(), w.z() - top.z());
    logPosition("dif: ", dif);
    const char* tag = nullptr;
    // Height is tested first, then X, then Y, and the first match decides. With the top at (0, 0,
    // 10) and w at (15, 2, -5), dif is (15, 2, -15): the height is outside 6 mm, X is above it, so
    // the left tip is chosen. A dif of (8, -20, -15) also gives left, as X comes before Y.
    if (dif.z() < kStarArm && dif.z() > -kStarArm)
        tag = "ProbeTipBottom";
    else if (dif.x() > kStarArm)
        tag = "ProbeTipLeft";
    else if (dif.x() < -kStarArm)
        tag = "ProbeTipRight";
    else if (dif.y() > kStarArm)
        tag = "ProbeTipFront";
    else if (dif.y() < -kStarArm)
        tag = "ProbeTipBack";
    // Reached when the height is out of range and neither X nor Y exceeds the arm length; the
    // current tip then stays.
    if (tag == nullptr) {
        gOtLog << "Unknown tip selected...  no probe change" << '\n';
        return;
    }
    selectListedTip(tag);
}

// The page number is ignored, as there is only the properties page to build.
void OneTipProbeHolder::showPage(Window& window, int32_t) { rebuild(window, &ProbeHolder::buildPropertiesPage); }

void OneTipProbeHolder::drawPageTabs(DeviceContext& context, const ScrRect& area, int32_t)
{
    drawTabPanel(context, area);
    drawTabShape(context, area.getLeft(), area.getLeft() + 100, area.getTop(), area.getTop() + 20, 0xFFFF,
                 gProbeWindowPage == 1, 0x0000);
    drawPageText(context, "TabProbe2", area.getLeft() + 12, area.getTop() + 16);
    context.popState();
}

void CrosshairProbeHolder::drawPageTabs(DeviceContext& context, const ScrRect& area, int32_t)
{
    drawTabPanel(context, area);
    drawPageText(context, "NoProperties", area.getLeft() + 85, area.getTop() + 140);
    context.popState();
}

void SingleProbeHolder::createDefaultTips()
{
    removeAllTips();
    addDefaultTip("ProbeTipSingle");
    gProbeSettings.clearQualSphere();
}

// Unlike the other holders here, this one leaves the stored sphere position alone.
void ZeroProbeHolder::createDefaultTips()
{
    removeAllTips();
    addDefaultTip("ProbeTipZero");
}

void FrictionProbeHolder::createDefaultTips()
{
    removeAllTips();
    addDefaultTip("ProbeTipFriction");
    gProbeSettings.clearQualSphere();
}

CrosshairProbeHolder::CrosshairProbeHolder()
{
    // Named with its class because virtual dispatch does not reach a derived class during
    // construction.
    CrosshairProbeHolder::createDefaultTips();
    gProbeSettings.setHardProbe(true);
}

void CrosshairProbeHolder::createDefaultTips()
{
    removeAllTips();
    // The tip is entered as already qualified, and the hard probe setting is switched on with it.
    addDefaultTip("ProbeTipCrosshair", true);
    gProbeSettings.clearQualSphere();
    gProbeSettings.setHardProbe(true);
}
