/*
 * Keeps a holder's tips as a list whose front is the current tip, stores and reloads them, and
 * recognises a tip change from touches. A first touch near the qualification sphere starts
 * teaching and opens the probe window. The next touch ends it: near the sphere again it asks for
 * Teach Probe, elsewhere it goes to selectTipFromPoint, which a derived holder can override to
 * pick the tip. Both decisions rest on the sphere position and diameter in gProbeSettings.
 */
#include "probes/ProbeHolder.h"

#include "devices/Sound.h"
#include "geometry/RefFrame.h"
#include "graphicsapi/DeviceContext.h"
#include "graphicsapi/DrawPrimitives.h"
#include "graphicsapi/TextLayout.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "probes/ProbeHolderManager.h"
#include "probes/ProbeSettings.h"
#include "screens/MainScreenLinks.h"
#include "screens/MainState.h"
#include "screens/MainTopLeftWindow.h"
#include "screens/MainWindow.h"
#include "storage/SramApi.h"
#include "text/TextList.h"
#include "ui/PaintScheduler.h"

#include <cmath>
#include <cstdio>
#include <new>

namespace {

constexpr uint32_t kLabelLength = 8;
constexpr int32_t kLabelWidth = 55;

void postTeachProbe()
{
    ParamList input;
    // The command is posted rather than executed, so the touch being handled does not wait for its
    // answer.
    input.setShort(0, 0);
    CMD_Post("Teach Probe", input, ParamList());
}

}  // namespace

void ProbeHolder::getTypeName(String& out) { out = String(); }

void ProbeHolder::getCurrentTip(CountPtr<ProbeTip>& out) const
{
    if (mTips.getPos(mTips.firstPos(), out) && out.isValid())
        return;
    // An empty list yields a default tip that is not in the list, so callers can read from it, but
    // changes to it do not reach the holder. It is null only if the allocation fails.
    out = CountPtr<ProbeTip>(new (std::nothrow) ProbeTip);
}

CountPtr<ProbeTip> ProbeHolder::findTip(const String& tag) const
{
    CountPtr<ProbeTip> tip;
    for (auto* at = mTips.firstPos(); mTips.validPos(at); at = mTips.nextPos(at))
        if (mTips.getPos(at, tip) && tip.isValid() && tip->getTag() == tag)
            return tip;
    return CountPtr<ProbeTip>();
}

void ProbeHolder::addTip(const CountPtr<ProbeTip>& tip)
{
    // Tags are unique within a holder, because findTip, removeTip and selectTip work by tag; a
    // second tip with a known tag is ignored.
    if (!tip.isValid() || findTip(tip->getTag()).isValid())
        return;
    mTips.append(tip);
}

bool ProbeHolder::removeTip(const String& tag)
{
    CountPtr<ProbeTip> tip;
    for (auto* at = mTips.firstPos(); mTips.validPos(at); at = mTips.nextPos(at))
        if (mTips.getPos(at, tip) && tip.isValid() && tip->getTag() == tag)
            return mTips.removeNode(at);
    return false;
}

void ProbeHolder::selectTip(const CountPtr<ProbeTip>& tip)
{
    if (!tip.isValid())
        return;
    // A listed tip with the same tag wins over the one passed in, so the stored object and its
    // qualification are kept and merely move to the front. A tip with an unknown tag is added
    // there.
    CountPtr<ProbeTip> listed = findTip(tip->getTag());
    if (listed.isValid()) {
        removeTip(listed->getTag());
        mTips.prepend(listed);
        return;
    }
    mTips.prepend(tip);
}

void ProbeHolder::addDefaultTip(const char* tag, bool qualified)
{
    CountPtr<ProbeTip> tip(new (std::nothrow) ProbeTip);
    if (!tip.isValid())
        return;
    tip->setTag(String(tag));
    tip->setQualified(qualified);
    addTip(tip);
}

void ProbeHolder::selectListedTip(const char* tag)
{
    CountPtr<ProbeTip> tip = findTip(String(tag));
    if (!tip.isValid())
        return;
    // The local pointer keeps the tip alive between leaving the list and being put back at the
    // front.
    removeTip(tip->getTag());
    selectTip(tip);
    // A tip not yet qualified becomes current all the same, but the operator hears a sound and
    // Teach Probe is requested.
    if (!tip->isQualified()) {
        playSound(5);
        postTeachProbe();
    }
}

bool ProbeHolder::saveTips(int32_t holderIndex) const
{
    char key[32];
    std::snprintf(key, sizeof(key), "PrbNumTips%d", holderIndex);
    bool ok = sramWrite(ProbeSettings::kSection, key, static_cast<int32_t>(mTips.count()));
    int32_t index = 0;
    CountPtr<ProbeTip> tip;
    for (auto* at = mTips.firstPos(); mTips.validPos(at); at = mTips.nextPos(at), ++index)
        if (mTips.getPos(at, tip) && tip.isValid())
            ok = tip->save(index) && ok;
    return ok;
}

bool ProbeHolder::loadTips(int32_t holderIndex)
{
    char key[32];
    std::snprintf(key, sizeof(key), "PrbNumTips%d", holderIndex);
    const int32_t count = sramRead(ProbeSettings::kSection, key, int32_t{0});
    // With no stored count the present list stays as it is, and this counts as success.
    if (count <= 0)
        return true;
    // The count is checked before the list is emptied, so a refused count leaves the present tips
    // in place.
    if (count > kMaxTips) {
        gOtLog << "probe holder " << static_cast<long>(holderIndex) << ": " << static_cast<long>(count)
               << " tips refused" << '\n';
        return false;
    }
    mTips.removeAll();
    bool ok = true;
    for (int32_t i = 0; i < count; ++i) {
        CountPtr<ProbeTip> tip(new (std::nothrow) ProbeTip);
        if (tip.isValid() && tip->load(i))
            addTip(tip);
        else
            ok = false;
    }
    return ok;
}

void ProbeHolder::endTeaching()
{
    mTeaching = false;
    clearTitleMessages();
}

void ProbeHolder::drawTipLabel(DeviceContext& context, int32_t x, int32_t y)
{
    if (mTips.count() == 0)
        return;
    CountPtr<ProbeTip> tip;
    getCurrentTip(tip);
    String name;
    tip->getDisplayName(name);
    // A name of 11 characters loses the last 3, so that 8 remain.
    if (name.length() > kLabelLength)
        name.strDelete(kLabelLength, name.length() - kLabelLength);
    context.setFont(0);
    context.setFontSize(12);
    context.setJustification(2);
    TextExtent extent;
    getTextExtent(context, name, extent);
    // Centres the text in the 55 pixel label: a width of 31 gives (55 - 31) / 2 = 12 pixels of
    // margin on the left.
    int32_t penX = x + (kLabelWidth - extent.width) / 2;
    int32_t penY = y + 15;
    drawString(context, name, penX, penY);
}

bool ProbeHolder::isNearQualificationSphere(const ProbedPt& point, double& distance)
{
    // At a touch the tip's centre lies one sphere radius plus one tip radius from the sphere's
    // centre. With a diameter of 20 and a tip radius of 1, 11 is expected; a centre at 11.4 is 0.4
    // off, which is near for a sensing distance of 1.0, while 12.5 is 1.5 off and is not. A
    // deviation equal to the limit is not near either.
    const double expected = gProbeSettings.getQualificationSphereDiameter() / 2.0 + point.getRadius();
    const PosVec centre(gProbeSettings.getQualSphereX(), gProbeSettings.getQualSphereY(),
                        gProbeSettings.getQualSphereZ());
    const PosVec p = point.getPosition();
    const double dx = p.x() - centre.x();
    const double dy = p.y() - centre.y();
    const double dz = p.z() - centre.z();
    distance = std::fabs(expected - std::sqrt(dx * dx + dy * dy + dz * dz));
    if (gProbeSettings.getProbeAutoSensingDistance() > distance) {
        gOtLog << "Distance to sphere surface: " << distance << '\n';
        return true;
    }
    return false;
}

void ProbeHolder::selectTipFromPoint(const ProbedPt&) { postTeachProbe(); }

bool ProbeHolder::handleProbePoint(const ProbedPt& point)
{
    CountPtr<RefFrame> frame;
    if (!findCurrentRefFrame(frame) || !frame.isValid())
        return false;
    ProbedPt world(point);
    // The stored sphere position is compared in world coordinates, so point and direction leave
    // the current reference frame first. Without a frame the touch is not taken.
    PosVec position = point.getPosition();
    frame->frameToWorld(position);
    world.setPosition(position);
    UnitVec direction = point.getDirection();
    frame->dirFrameToWorld(direction);
    world.setDirection(direction);
    // During calibration or sphere location the touches belong to those procedures, so the holder
    // leaves them alone.
    if (gProbeHolderManager.isValid() &&
        (gProbeHolderManager->isCalibrating() || gProbeHolderManager->isLocatingSphere()))
        return false;
    if (!gProbeSettings.getProbeAutoSensing())
        return false;
    double distance = 0.0;
    if (mTeaching) {
        if (isNearQualificationSphere(world, distance)) {
            playSound(5);
            postTeachProbe();
        } else {
            selectTipFromPoint(world);
            if (gProbeHolderManager.isValid())
                gProbeHolderManager->save();
            // The pad is repainted before the probe window closes, so the new tip shows at once.
            markWindowDirty(WID_TOP_RIGHT_PAD);
            gPaintScheduler.flush();
            if (mainProbeLinks().isProbeWindowOpen())
                mainProbeLinks().closeProbeWindow(1);
        }
        endTeaching();
        return true;
    }
    if (!isNearQualificationSphere(world, distance))
        return false;
    String type;
    getTypeName(type);
    pushTitleMessage(currentText(type == "StarProbeHolder" ? "TipChangeStar" : "TipChangeIndexable"));
    mTeaching = true;
    // The command may or may not open the window, so its state is asked again before its button is
    // pressed.
    if (!mainProbeLinks().isProbeWindowOpen())
        CMD_Execute("Change Probe Button");
    if (mainProbeLinks().isProbeWindowOpen())
        mainProbeLinks().probeWindowButton(0);
    return true;
}
