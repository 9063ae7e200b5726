/*
 * Steps a tilting and turning probe head between its A/B positions and works out from a single
 * touch which position it stands in. Each position is one tip, looked up by a tag made of its
 * formatted angles, so the selector's arrows and the position search both reach tips through
 * tipAt. While a stored holder loads, tipLoaded collects five qualified reference offsets, and
 * once all are there establishHeadFrame derives the head's axes, the stack length and the stylus
 * offset. selectTipFromPoint needs a non-zero stack length and uses the frame to turn the offsets
 * of indexedTipOffset into world axes.
 */
#include "probes/core/IndexableProbeHolders.h"

#include "devices/Sound.h"
#include "fitting/FitPlane.h"
#include "fitting/FitSphere.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/MathSphere.h"
#include "geometry/core/ProbedPointList.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrPoint.h"
#include "graphicsapi/core/ScrRect.h"
#include "misc/DisplaySettings.h"
#include "module/OtLog.h"
#include "posvec/Projection.h"
#include "probes/core/ProbeHolderManager.h"
#include "probes/core/ProbeIcons.h"
#include "probes/core/ProbeSettings.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"

#include <cmath>
#include <cstdio>
#include <new>

namespace {

constexpr double kDegree = 0.0174532925199433;
// The windows reach one degree to either side of 90 and 180 degrees, so a stored angle slightly
// off its nominal value still counts as a reference position.
constexpr double kDeg89 = 1.5533430342749537;
constexpr double kDeg91 = 1.5882496193148403;
constexpr double kDeg179 = 3.12413936106985;
constexpr double kDeg181 = 3.159045946109736;
// The search steps of the position search: 15 degrees.
constexpr double kSearchStep = 0.261799387799196;
// B is never stored as exactly 0.
constexpr double kTinyAngle = 1e-6;

void logVector(const char* label, const Data3& v) { gOtLog << label << v.x() << ' ' << v.y() << ' ' << v.z() << '\n'; }

// Steps stop at the ends of the range and do not wrap: from 90 degrees with a maximum of 90, a
// further 15 gives 105 and is held at 90.
double clampStep(double value, double step, double low, double high)
{
    const double next = value + step;
    if (next > high)
        return high;
    if (next < low)
        return low;
    return next;
}

// A reference position as a fit point: a zero tip, so the point is the position itself.
void addFitPoint(ProbedPointList& list, const PosVec& at)
{
    list.addPoint(ProbedPt(at, UnitVec(0.0, 0.0, -1.0), CountPtr<ProbeTip>(new (std::nothrow) ProbeTip)));
}

void drawCentred(DeviceContext& context, const String& text, int32_t left, int32_t width, int32_t baseline)
{
    TextExtent extent;
    getTextExtent(context, text, extent);
    // Half the free width goes to the left: a text 40 wide in a width of 92 starts 26 from the
    // left edge.
    int32_t x = left + (width - extent.width) / 2;
    int32_t y = baseline;
    drawString(context, text, x, y);
}

void drawAngleBox(DeviceContext& context, const String& value, int32_t x, int32_t y, int32_t width, int32_t height)
{
    drawFrame(context, x, x + width, y, y + height, 0x0000, false, 0, 0xFFFF, 1, 0);
    drawCentred(context, value, x + 1, width, y + 27);
}

}  // namespace

// q is the tip's signed distance from the B axis once tilted, and B then turns it around that
// axis. At A0/B0 q is -s, which the last term of Y cancels, so the reference tip gets exactly
// zero. With l 100 and s 5.7, A90/B90 has q = 100 and the offset (100, -5.7, 94.3). Even at A0 the
// tip moves with B, because s keeps it off the axis: A0/B180 gives Y = -11.4.
void indexedTipOffset(double a, double b, double l, double s, Vec3& out)
{
    const double q = l * std::sin(a) - s * std::cos(a);
    out = Vec3(std::sin(b) * q, -std::cos(b) * q - s, l * (1.0 - std::cos(a)) - s * std::sin(a));
}

MH8ProbeHolder::MH8ProbeHolder() { MH8ProbeHolder::createDefaultTips(); }

// The base constructor has already listed the default tip; making it again leaves no duplicate,
// because createDefaultTips empties the list first.
MH20IProbeHolder::MH20IProbeHolder()
{
    mHeadModel = 1;
    MH20IProbeHolder::createDefaultTips();
}

MIHProbeHolder::MIHProbeHolder()
{
    mHeadModel = 2;
    mHeadFrame = RefFrame();
    MIHProbeHolder::createDefaultTips();
}

// The tag's literal is split after the first \xB0 because the B and 0 that follow are hexadecimal
// digits and would otherwise be read as part of the escape.
void MH8ProbeHolder::createDefaultTips()
{
    removeAllTips();
    // Every model's reference tip carries the whole-degree tag, the MIH's too: stored holders
    // know it by that name.
    addDefaultTip("ProbeTipA0\xB0"
                  "B0\xB0");
    gProbeSettings.clearQualSphere();
}

// The text also serves as the key inside a tag, so angles that round to the same text share one
// tip. In the fallback below with no decimals, 1e-6 radians reads as 0 degrees.
String MH8ProbeHolder::formatAngle(double angle) const
{
    if (gDisplaySettings.isValid())
        return gDisplaySettings->formatAngleDecimals(angle, getAngleDecimals());
    char text[32];
    std::snprintf(text, sizeof(text), "%.*f%c", static_cast<int>(getAngleDecimals()), angle / kDegree, char(176));
    return String(text);
}

String MH8ProbeHolder::formTag(double a, double b) const
{
    String tag("ProbeTipA");
    tag += formatAngle(a);
    tag += "B";
    tag += formatAngle(b);
    return tag;
}

// A new tip keeps the exact angles while its tag holds the rounded ones. The result is null when
// memory runs out.
CountPtr<ProbeTip> MH8ProbeHolder::tipAt(double a, double b) const
{
    const String tag = formTag(a, b);
    CountPtr<ProbeTip> tip = findTip(tag);
    if (tip.isValid())
        return tip;
    tip = CountPtr<ProbeTip>(new (std::nothrow) ProbeTip);
    if (tip.isValid()) {
        tip->setAngleA(a);
        tip->setAngleB(b);
        tip->setTag(tag);
    }
    return tip;
}

void MH8ProbeHolder::drawSelector(DeviceContext& context, int16_t x, int16_t y, int32_t, int32_t page)
{
    if (page != 0)
        return;
    const char* heading = mHeadModel == 1 ? "ProbeIsMH20I" : mHeadModel == 2 ? "ProbeIsMIH" : "ProbeIsMH8";
    beginSelector(context, heading, x, y);
    drawBitmap(context, &gHeadArrowLeftBitmap, uint32_t(x + 40), uint32_t(y + 50), false, true, 0, false);
    drawBitmap(context, &gHeadArrowRightBitmap, uint32_t(x + 160), uint32_t(y + 48), false, true, 0, false);
    drawBitmap(context, &gHeadArrowUpBitmap, uint32_t(x + 195), uint32_t(y + 100), false, true, 0, false);
    drawBitmap(context, &gHeadArrowDownBitmap, uint32_t(x + 195), uint32_t(y + 160), false, true, 0, false);
    drawBitmap(context, &gProbeHeadBitmap, uint32_t(x + 75), uint32_t(y + 105), false, true, 0, false);
    // The tip of the manager goes before this holder's own, which is read only when there is no
    // manager; touchSelector chooses in the same way, so a step starts from the angles shown here.
    CountPtr<ProbeTip> tip;
    if (gProbeHolderManager.isValid())
        gProbeHolderManager->getCurrentTip(tip);
    else
        getCurrentTip(tip);
    drawAngleBox(context, formatAngle(tip->getAngleB()), x + 67, y + 53, 92, 35);
    drawAngleBox(context, formatAngle(tip->getAngleA()), x + 180, y + 125, 75, 35);
    context.popState();
}

bool MH8ProbeHolder::touchSelector(const ScrPoint& point, int32_t, int32_t page)
{
    if (page == 1)
        return false;
    CountPtr<ProbeTip> previous;
    if (gProbeHolderManager.isValid())
        gProbeHolderManager->getCurrentTip(previous);
    else
        getCurrentTip(previous);
    double a = previous->getAngleA();
    double b = previous->getAngleB();
    // All four touch zones take their size from the up arrow's bitmap, widened by 20 in each
    // direction.
    const int16_t arrowWidth = int16_t(gHeadArrowUpBitmap.width + 20);
    const int16_t arrowHeight = int16_t(gHeadArrowUpBitmap.height + 20);
    if (ScrRect(185, 110, arrowWidth, arrowHeight, ScrRect::kOriginSize).containsTouch(point))
        a = clampStep(a, getAStep(), getAMin(), getAMax());
    else if (ScrRect(185, 170, arrowWidth, arrowHeight, ScrRect::kOriginSize).containsTouch(point))
        a = clampStep(a, -getAStep(), getAMin(), getAMax());
    else if (ScrRect(140, 60, arrowWidth, arrowHeight, ScrRect::kOriginSize).containsTouch(point))
        b = clampStep(b, getBStep(), getBMin(), getBMax());
    else if (ScrRect(30, 60, arrowWidth, arrowHeight, ScrRect::kOriginSize).containsTouch(point))
        b = clampStep(b, -getBStep(), getBMin(), getBMax());
    // Stepping back to zero can leave a tiny negative remainder, which the fallback formatting
    // would print as "-0" and so turn into a different tag. One small positive value stands for
    // all of these.
    if (std::fabs(b) < kTinyAngle)
        b = kTinyAngle;
    CountPtr<ProbeTip> next = tipAt(a, b);
    // The next tip is looked up before the previous one is dropped: at the end of a range, or on a
    // touch beside the arrows, both are the same tip and it has to stay. An unqualified tip that
    // was only stepped through is removed, so that passing positions do not pile up in the list.
    if (!previous->isQualified() && &*previous != &*next)
        removeTip(previous->getTag());
    selectTip(next);
    return true;
}

void MH8ProbeHolder::drawTipLabel(DeviceContext& context, int32_t x, int32_t y)
{
    if (tipCount() == 0)
        return;
    CountPtr<ProbeTip> tip;
    getCurrentTip(tip);
    context.setFont(0);
    context.setFontSize(mHeadModel == 2 ? 10 : 12);
    context.setJustification(2);
    const double angles[2] = {tip->getAngleA(), tip->getAngleB()};
    for (int32_t line = 0; line < 2; ++line) {
        int32_t penX = x;
        int32_t penY = y + 30 * line;
        drawString(context, String(line == 0 ? "A" : "B"), penX, penY);
        const String value = formatAngle(angles[line]);
        TextExtent extent;
        getTextExtent(context, value, extent);
        // Values are right-aligned at x + 55: a text 20 wide starts at x + 35.
        penX = x + 55 - extent.width;
        penY = y + 30 * line;
        drawString(context, value, penX, penY);
    }
}

// Has to run before the tips of a load. Slots still filled from an earlier load would let a frame
// be built from old and new offsets together, and a frame still marked as set would keep the new
// one from being built.
void MH8ProbeHolder::beginTipLoad()
{
    mHeadFrame = RefFrame();
    mHeadFrameSet = false;
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        mSlots[slot] = PosVec();
        mSlotFilled[slot] = false;
    }
}

// Five different positions are needed, so a holder stored with four tips or fewer cannot give a
// frame and its tips are passed over. A later tip at the same position replaces the earlier
// offset.
void MH8ProbeHolder::tipLoaded(const ProbeTip& tip, int32_t storedCount)
{
    if (storedCount <= 4 || !tip.isQualified())
        return;
    const double a = tip.getAngleA();
    const double b = tip.getAngleB();
    int32_t slot = kSlots;
    // |B|: a tip at A0 B-90 lies far from the reference position and must not take its slot.
    if (a < kDegree && std::fabs(b) < kDegree)
        slot = kA0B0;
    else if (a > kDeg89 && a < kDeg91) {
        if (b > -kDegree && b < kDegree)
            slot = kA90B0;
        else if (b > kDeg89 && b < kDeg91)
            slot = kA90B90;
        else if (b > kDeg179 && b < kDeg181)
            slot = kA90B180;
        else if (b > -kDeg91 && b < -kDeg89)
            slot = kA90BMinus90;
    }
    if (slot == kSlots)
        return;
    mSlots[slot] = tip.getOffset();
    mSlotFilled[slot] = true;
    for (bool filled : mSlotFilled)
        if (!filled)
            return;
    // A fit that failed leaves the flag clear, so the next reference tip to load tries again;
    // after a success further tips no longer change the frame.
    if (!mHeadFrameSet)
        establishHeadFrame();
}

// The sphere through the five positions has its centre on the B axis, one stack length above the
// reference tip. With stack length 100 and stylus offset 5.7, indexedTipOffset places the tips so
// that the centre is (0, -5.7, 100) from the A0/B0 tip; seen from that centre the tip is at (0,
// 5.7, -100), and both values can be read off directly.
void MH8ProbeHolder::establishHeadFrame()
{
    CountPtr<ProbedPointList> spherePoints(new (std::nothrow) ProbedPointList);
    CountPtr<ProbedPointList> planePoints(new (std::nothrow) ProbedPointList);
    if (!spherePoints.isValid() || !planePoints.isValid())
        return;
    // All five positions lie on the sphere, but only the four at A90 share a plane; A0/B0 would
    // spoil that fit.
    for (Slot slot : {kA0B0, kA90B0, kA90B180, kA90B90, kA90BMinus90}) {
        addFitPoint(*spherePoints, mSlots[slot]);
        if (slot != kA0B0)
            addFitPoint(*planePoints, mSlots[slot]);
    }
    MathSphere sphere;
    if (FitSphere(Projection(Projection::k3D), sphere, spherePoints) != 0)
        return;
    MathPlane plane;
    if (FitPlane(Projection(Projection::k3D), plane, planePoints) != 0)
        return;
    const PosVec centre = sphere.getCenterPos();
    const PosVec& reference = mSlots[kA0B0];
    // The fit orients its normal by its own rule; the head's Z runs from the tips up to the head.
    Data3 z(plane.getNormal());
    const Data3 up(centre.x() - reference.x(), centre.y() - reference.y(), centre.z() - reference.z());
    if (z.dot(up) < 0.0)
        z = Data3(-z.x(), -z.y(), -z.z());
    const PosVec& from = mSlots[kA90BMinus90];
    const PosVec& to = mSlots[kA90B90];
    Data3 v(to.x() - from.x(), to.y() - from.y(), to.z() - from.z());
    Data3 w;
    // Crossing twice removes the part of v that runs along Z. X is then square to Z even if the
    // B-90 and B90 tips differ in height, and still points from B-90 towards B90.
    w.cross(z, v);
    Data3 x;
    x.cross(w, z);
    // Coinciding B-90 and B90 positions leave X without length. Nothing has been stored up to
    // here, so giving up keeps the earlier stack length and stylus offset.
    if (!std::isfinite(x.length()) || x.length() < 1e-9 || !std::isfinite(z.length()) || z.length() < 1e-9)
        return;
    const UnitVec zAxis(z);
    const UnitVec xAxis(x);
    const UnitVec yAxis(zAxis, xAxis);
    RefFrame frame;
    frame.setVectors(zAxis, xAxis, yAxis);
    frame.setOrigin(centre);
    PosVec inHead(reference);
    frame.worldToFrame(inHead);
    const double stackLength = std::fabs(inHead.z());
    gProbeSettings.setStackLength(stackLength);
    gOtLog << "Stack length set: " << stackLength << '\n';
    mStylusOffset = inHead.y();
    gOtLog << "stylus Offset: " << mStylusOffset << '\n';
    // The centre was needed as origin only to measure the reference tip. The position search uses
    // the frame to turn offsets, which have no place of their own.
    frame.setOrigin(PosVec());
    mHeadFrame = frame;
    mHeadFrameSet = true;
}

// Subtracting the current tip's offset from the touch gives the place of the A0/B0 tip. Each
// candidate's predicted offset is then added to it, and the candidate that comes closest to the
// qualification sphere is taken as the position of the head.
void MH8ProbeHolder::selectTipFromPoint(const ProbedPt& point)
{
    const double stackLength = gProbeSettings.getStackLength();
    if (stackLength == 0.0) {
        showMessageBox(currentText("StackLenNotSet"), 4, 2, 10, nullptr, true, 400, 170);
        return;
    }
    const PosVec p = point.getPosition();
    logVector("world tip position:  ", p);
    logVector("world tip direction: ", point.getDirection());
    CountPtr<ProbeTip> current;
    getCurrentTip(current);
    const PosVec offset = current->getOffset();
    logVector("world offsets:      ", offset);
    const PosVec p0(p.x() - offset.x(), p.y() - offset.y(), p.z() - offset.z());
    logVector("subtract offsets: ", p0);
    logVector("World position of 0/0 tip ", p0);
    // The probed point carries the radius of the tip that touched.
    CountPtr<ProbeTip> radiusTip(new (std::nothrow) ProbeTip);
    if (!radiusTip.isValid())
        return;
    radiusTip->setMajorRadius(point.getRadius());
    ProbedPt probe(p0, point.getDirection(), radiusTip);
    double dist = 0.0;
    bool found = false;
    double foundA = 0.0;
    double foundB = 0.0;
    Data3 nominal;
    // The unmoved point is the A0/B0 candidate; if it fits, the search is skipped and both found
    // angles stay 0.
    if (isNearQualificationSphere(probe, dist)) {
        found = true;
        logVector("raw  nominal Offsets: ", nominal);
        logVector("head nominal Offsets: ", nominal);
    } else {
        double best = 100.0;
        // A runs from 90 down to 15 degrees and B from -165 to 180, which makes 144 candidates.
        // B-180 is left out because it is the same direction as B180.
        for (int32_t ai = 6; ai >= 1; --ai) {
            const double a = ai * kSearchStep;
            for (int32_t bi = -11; bi <= 12; ++bi) {
                const double b = bi * kSearchStep;
                Vec3 o;
                indexedTipOffset(a, b, stackLength, mStylusOffset, o);
                Data3 m(o);
                mHeadFrame.rotateToWorld(m);
                probe.setPosition(PosVec(p0.x() + m.x(), p0.y() + m.y(), p0.z() + m.z()));
                if (!isNearQualificationSphere(probe, dist))
                    continue;
                gOtLog << "found: A " << a << " B " << b << '\n';
                logVector("raw nominal Offsets: ", o);
                logVector("head nominal Offsets: ", m);
                gOtLog << "Distance to sphere: " << dist << '\n';
                // Neighbouring positions can both come near the sphere, so the search goes on
                // after a hit and keeps the smallest distance; at equal distances the first one
                // found stays.
                if (best > dist) {
                    found = true;
                    foundA = a;
                    foundB = b;
                    nominal = m;
                    best = dist;
                }
            }
        }
    }
    if (!found) {
        playSound(5);
        showMessageBox(currentText("ProbePosNotFound"), 0, 1, 10, nullptr, true, 400, 170);
        return;
    }
    if (foundA < kDegree)
        foundA = kTinyAngle;
    CountPtr<ProbeTip> tip = tipAt(foundA, foundB);
    if (!tip.isValid())
        return;
    // The tag is copied and the tip held by the local pointer before the removal, so both remain
    // usable for the selection that follows.
    String tag = tip->getTag();
    gOtLog << "found tip: " << tag << '\n';
    removeTip(tag);
    selectTip(tip);
    // Only a qualified tip has a measured offset to set against the prediction; any other is sent
    // to teaching.
    if (tip->isQualified()) {
        const PosVec actual = tip->getOffset();
        logVector("nom vs actual: ",
                  Data3(actual.x() - nominal.x(), actual.y() - nominal.y(), actual.z() - nominal.z()));
    } else {
        requestTeaching();
    }
}
