/*
 * Gives several probe holders their default tips and property pages, and lets the star holder pick
 * a tip from a probed point. The createDefaultTips methods remove the old tips before adding their
 * own, so a repeated call does not pile up duplicates. The star holder's choice compares the
 * stylus position with the top of the qualification sphere, so it depends on the sphere data held
 * in gProbeSettings at that moment.
 */
#include "probes/FixedProbeHolders.h"

#include "graphicsapi/DeviceContext.h"
#include "graphicsapi/DrawPrimitives.h"
#include "graphicsapi/ScrRect.h"
#include "module/OtLog.h"
#include "probes/ProbeSettings.h"
#include "text/TextList.h"

namespace {

// A star arm sticks out further than this from the stylus axis (millimetres).
constexpr double kStarArm = 6.0;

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

void StarProbeHolder::selectTipFromPoint(const ProbedPt& point)
{
    PosVec centre;
    point.getShiftedPosition(centre);
    logPosition("world tip position: ", centre);
    CountPtr<ProbeTip> current;
    getCurrentTip(current);
    const PosVec offset = current->getOffset();
    // The offset belongs to the tip in use now, so it is taken out before another tip is selected.
    const PosVec w(centre.x() - offset.x(), centre.y() - offset.y(), centre.z() - offset.z());
    logPosition("tip position no offsets: ", w);
    // Half the diameter lifts the sphere's Z to its top: Z 100 with diameter 20 gives 110.
    const PosVec top(gProbeSettings.getQualSphereX(), gProbeSettings.getQualSphereY(),
                     gProbeSettings.getQualSphereZ() + gProbeSettings.getQualificationSphereDiameter() / 2.0);
    logPosition("top of sphere: ", top);
    const PosVec dif(w.x() - top.x(), w.y() - top.y(), w.z() - top.z());
    logPosition("dif: ", dif);
    const char* tag = nullptr;
    // The order decides: height is tested first, then x, then y. So (10, 0, 2) picks the bottom
    // tip despite its x, and (7, -9, -20) the left one. The limits are strict, so a z of exactly 6
    // is not bottom.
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
    // Reached when z is out of range but x and y both lie within 6, as for (3, 3, -20); the
    // current tip stays.
    if (tag == nullptr) {
        gOtLog << "Unknown tip selected...  no probe change" << '\n';
        return;
    }
    selectListedTip(tag);
}

void OneTipProbeHolder::showPage(Window& window, int32_t) { rebuild(window, &ProbeHolder::buildPropertiesPage); }

void OneTipProbeHolder::drawPageTabs(DeviceContext& context, const ScrRect& area, int32_t)
{
    drawTabPanel(context, area);
    // The tab is 100 by 20 from the area's top left corner; an area at (10, 50) puts its label at
    // (22, 66).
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

// Leaves the qualification sphere settings as they are.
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
    // The qualified call runs this class's version, whatever a derived class defines.
    CrosshairProbeHolder::createDefaultTips();
    gProbeSettings.setHardProbe(true);
}

void CrosshairProbeHolder::createDefaultTips()
{
    removeAllTips();
    addDefaultTip("ProbeTipCrosshair", true);
    gProbeSettings.clearQualSphere();
    gProbeSettings.setHardProbe(true);
}
