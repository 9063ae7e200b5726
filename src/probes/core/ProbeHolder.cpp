/*
 * Holds the tips of one probe holder, shows and edits them in the probe window, and runs automatic
 * tip sensing on the qualification sphere. The front of the tip list is the current tip: selecting
 * moves a tip there, and the properties page and the label read it through getCurrentTip. Tags
 * identify tips and stay unique because addTip drops duplicates. A point on the sphere starts a
 * tip change, and the next point ends it. Work outside the holder is asked for through
 * probeHolderEvents.
 */
#include "probes/core/ProbeHolder.h"

#include "devices/Sound.h"
#include "geometry/core/RefFrame.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/TextLayout.h"
#include "graphicsapi/core/TextPlaces.h"
#include "module/OtLog.h"
#include "probes/core/ProbeHolderEvents.h"
#include "probes/core/ProbeHolderManager.h"
#include "probes/core/ProbeKeys.h"
#include "probes/core/ProbeSettings.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/EditBox.h"
#include "ui/ToolkitIcons.h"
#include "ui/Window.h"

#include <cmath>
#include <cstdio>
#include <new>

int32_t gProbeWindowPage = 0;

namespace {

constexpr uint32_t kLabelLength = 8;
constexpr int32_t kPageFontSize = 12;
constexpr int32_t kNumericEditType = 10;
constexpr int32_t kTabHeight = 20;
constexpr int32_t kTabWidth = 100;
constexpr uint16_t kPanelColor = 0xFFFF;
constexpr uint16_t kEdgeColor = 0x0000;
// The labels beside the values ("X:", "Form:") and the values after them, left of the buttons.
constexpr int16_t kShortLabelWidth = 62;
constexpr int16_t kBoxX = 72;
constexpr int16_t kBoxWidth = 88;

// A button with no command and no bitmap serves as a plain label. Like the other page helpers it
// returns an invalid pointer when memory runs out, so callers test isValid before use.
CountPtr<Control> pageLabel(int16_t x, int16_t y, int16_t width, int16_t height, const char* key)
{
    return CountPtr<Control>(new (std::nothrow) TextButtonIcon(
        ScrRect(x, y, width, height, ScrRect::kOriginSize), 0, "", nullptr, key, DeviceContext::kLeft, kPageFontSize, 0,
        kPanelColor, nullptr, false, false, 0, nullptr, nullptr, false, false));
}

CountPtr<Control> pageButton(int16_t x, int16_t y, const char* key, const char* command)
{
    const ScrBitmap& face = gMessageBoxButtonBitmap;
    return CountPtr<Control>(new (std::nothrow) TextButtonIcon(
        ScrRect(x, y, int16_t(face.width), int16_t(face.height), ScrRect::kOriginSize), 0, command,
        &gMessageBoxButtonBitmap, key, DeviceContext::kCentre, kPageFontSize, 0, kPanelColor, nullptr, false, false, 0,
        nullptr, nullptr, false, false));
}

CountPtr<Control> pageBox(int16_t x, int16_t y, double value, bool disabled)
{
    CountPtr<Control> box(new (std::nothrow) EditBox(ScrRect(x, y, kBoxWidth, 20, ScrRect::kOriginSize), 0,
                                                     kNumericEditType, 16, false, false, kPageFontSize, 0, 0, 0,
                                                     nullptr, nullptr, disabled, false, "-1000.0", "1000.0"));
    if (box.isValid())
        box->setValue(value);
    return box;
}

constexpr int32_t kLabelWidth = 55;

void postTeachProbe() { probeHolderEvents().teachProbeAsked(0); }

}  // namespace

void ProbeHolder::getTypeName(String& out) { out = String(); }

// Emptying the window first keeps two pages from piling up; a null build leaves it empty.
void ProbeHolder::rebuild(Window& window, void (ProbeHolder::*build)(Window&))
{
    window.removeAllChildren();
    if (build != nullptr)
        (this->*build)(window);
    playSound(1);
}

void ProbeHolder::showPage(Window& window, int32_t page)
{
    if (page == 0)
        rebuild(window, &ProbeHolder::buildSelectorPage);
    else if (page == 1)
        rebuild(window, &ProbeHolder::buildPropertiesPage);
}

void ProbeHolder::buildPropertiesPage(Window& window)
{
    using PageButton = ProbeHolderEvents::PageButton;
    const auto buttonCommand = [](PageButton button) { return probeHolderEvents().pageButtonCommand(button); };
    CountPtr<ProbeTip> tip;
    getCurrentTip(tip);
    const PosVec offset = tip->getOffset();
    mOffsetXBox = pageBox(kBoxX, 60, offset.x(), false);
    mOffsetYBox = pageBox(kBoxX, 83, offset.y(), false);
    mOffsetZBox = pageBox(kBoxX, 106, offset.z(), false);
    // Shown as a diameter but stored as a radius: 1.5 appears as 3.0, and applyProperties halves
    // it again.
    mDiameterBox = pageBox(kBoxX, 159, 2.0 * tip->getMajorRadius(), false);
    mFormBox = pageBox(kBoxX, 191, tip->getForm(), true);
    const CountPtr<Control> controls[] = {pageLabel(10, 30, 150, 20, "ProbeOffset"),
                                          pageButton(170, 40, "ProbeTeach", buttonCommand(PageButton::Teach)),
                                          pageLabel(10, 60, kShortLabelWidth, 20, "ProbeOffsetX"),
                                          mOffsetXBox,
                                          pageLabel(10, 83, kShortLabelWidth, 20, "ProbeOffsetY"),
                                          mOffsetYBox,
                                          pageButton(170, 93, "LocateNow", buttonCommand(PageButton::Locate)),
                                          pageLabel(10, 106, kShortLabelWidth, 20, "ProbeOffsetZ"),
                                          mOffsetZBox,
                                          pageLabel(10, 136, 150, 20, "ProbeSize"),
                                          pageLabel(10, 159, kShortLabelWidth, 20, "ProbeD"),
                                          mDiameterBox,
                                          pageLabel(10, 189, kShortLabelWidth, 20, "ProbeForm"),
                                          mFormBox,
                                          pageButton(170, 209, "ProbeReset", buttonCommand(PageButton::Reset))};
    for (const CountPtr<Control>& control : controls)
        if (control.isValid())
            window.addChild(control);
    if (mOffsetXBox.isValid())
        mOffsetXBox->setFocus(true);
}

void ProbeHolder::applyProperties()
{
    CountPtr<ProbeTip> tip;
    getCurrentTip(tip);
    // The offset is stored as one vector, so it is written only when all three boxes exist, which
    // takes an earlier build of the properties page.
    if (mOffsetXBox.isValid() && mOffsetYBox.isValid() && mOffsetZBox.isValid())
        tip->setOffset(PosVec(mOffsetXBox->getValue(), mOffsetYBox->getValue(), mOffsetZBox->getValue()));
    if (mDiameterBox.isValid())
        tip->setMajorRadius(mDiameterBox->getValue() / 2.0);
    if (mFormBox.isValid())
        tip->setForm(mFormBox->getValue());
}

void ProbeHolder::drawPageText(DeviceContext& context, const char* key, int32_t x, int32_t y)
{
    drawString(context, currentText(key), x, y);
}

// Leaves the pushed state in place with the heading's font and colour set, so the caller must pop
// it once the selector is drawn.
void ProbeHolder::beginSelector(DeviceContext& context, const char* headingKey, int32_t x, int32_t y)
{
    context.pushState();
    context.setFont(0);
    context.setFontSize(20);
    context.setJustification(0);
    context.setColor(0);
    drawPageText(context, headingKey, x + 10, y + 30);
}

// Pushes the state without popping it: drawPageTabs goes on to draw the tabs with these settings
// and pops at its end. The panel begins below the tabs, so an area with its top at 100 is filled
// from 120.
void ProbeHolder::drawTabPanel(DeviceContext& context, const ScrRect& area)
{
    context.pushState();
    context.setFont(0);
    context.setFontSize(kPageFontSize);
    context.setJustification(0);
    context.setColor(0);
    const int32_t top = area.getTop() + kTabHeight;
    fillRect(context, uint32_t(area.getLeft()), uint32_t(area.getRight()), uint32_t(top), uint32_t(area.getBottom()),
             kPanelColor);
    drawFrame(context, area.getLeft(), area.getRight(), top, area.getBottom(), kEdgeColor, false, 0, kPanelColor, 1, 0);
}

void ProbeHolder::drawPageTabs(DeviceContext& context, const ScrRect& area, int32_t)
{
    drawTabPanel(context, area);
    const int32_t left = area.getLeft();
    const int32_t top = area.getTop();
    for (int32_t page = 0; page < 2; ++page) {
        const int32_t tabLeft = left + page * kTabWidth;
        drawTabShape(context, tabLeft, tabLeft + kTabWidth, top, top + kTabHeight, kPanelColor,
                     gProbeWindowPage != page, kEdgeColor);
        // Bounded by its tab, so that a longer language's name cannot run past the tab's edge.
        drawText(context, currentText(page == 0 ? "TabProbe1" : "TabProbe2"), tabLeft + 12, tabLeft + kTabWidth - 2,
                 top, top + kTabHeight + 1, false, false, 0);
    }
    context.popState();
}

// The current tip is the first in the list. When there is none, the caller gets a default tip
// outside the list, so it can be read but changes to it are not kept.
void ProbeHolder::getCurrentTip(CountPtr<ProbeTip>& out) const
{
    if (mTips.getPos(mTips.firstPos(), out) && out.isValid())
        return;
    out = CountPtr<ProbeTip>(new (std::nothrow) ProbeTip);
}

CountPtr<ProbeTip> ProbeHolder::findTip(const String& tag) const
{
    CountPtr<ProbeTip> tip;
    for (auto* at = mTips.firstPos(); mTips.validPos(at); at = mTips.nextPos(at))
        if (mTips.getPos(at, tip) && tip.isValid() && tip->getTag() == tag)
            return tip;
    // The loop variable still holds the last tip visited, so a miss has to return a new, empty
    // pointer.
    return CountPtr<ProbeTip>();
}

void ProbeHolder::addTip(const CountPtr<ProbeTip>& tip)
{
    if (!tip.isValid() || findTip(tip->getTag()).isValid())
        return;
    mTips.append(tip);
}

bool ProbeHolder::removeTip(const String& tag)
{
    CountPtr<ProbeTip> tip;
    // Returning right after the removal matters, since the loop would otherwise step on from the
    // removed node.
    for (auto* at = mTips.firstPos(); mTips.validPos(at); at = mTips.nextPos(at))
        if (mTips.getPos(at, tip) && tip.isValid() && tip->getTag() == tag)
            return mTips.removeNode(at);
    return false;
}

void ProbeHolder::selectTip(const CountPtr<ProbeTip>& tip)
{
    if (!tip.isValid())
        return;
    // A listed tip with the same tag wins over the object passed in, which is then not inserted.
    // Selecting C in the list A, B, C gives C, A, B; the local pointer keeps the tip alive between
    // its removal and its return to the front.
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
    removeTip(tip->getTag());
    selectTip(tip);
    if (!tip->isQualified())
        requestTeaching();
}

void ProbeHolder::requestTeaching()
{
    playSound(5);
    postTeachProbe();
}

bool ProbeHolder::saveTips(int32_t holderIndex) const
{
    bool ok = ProbeKeys::kTipCount.writeAt(holderIndex, static_cast<int32_t>(mTips.count()));
    int32_t index = 0;
    CountPtr<ProbeTip> tip;
    // The index advances for every node, saved or not, so it stays the tip's position in the list.
    // Each save runs before ok is tested, so one failure does not keep the later tips from being
    // saved.
    for (auto* at = mTips.firstPos(); mTips.validPos(at); at = mTips.nextPos(at), ++index)
        if (mTips.getPos(at, tip) && tip.isValid())
            ok = tip->save(index) && ok;
    return ok;
}

bool ProbeHolder::loadTips(int32_t holderIndex)
{
    // No stored tips counts as success and leaves the present list alone. A count above kMaxTips
    // is refused before the list is cleared, so the present tips survive that too.
    const int32_t count = ProbeKeys::kTipCount.readAt(holderIndex);
    if (count <= 0)
        return true;
    if (count > kMaxTips) {
        gOtLog << "probe holder " << static_cast<long>(holderIndex) << ": " << static_cast<long>(count)
               << " tips refused" << '\n';
        return false;
    }
    beginTipLoad();
    mTips.removeAll();
    bool ok = true;
    for (int32_t i = 0; i < count; ++i) {
        CountPtr<ProbeTip> tip(new (std::nothrow) ProbeTip);
        if (tip.isValid() && tip->load(i)) {
            addTip(tip);
            // addTip may have dropped this tip as a duplicate, so the addresses are compared and
            // tipLoaded runs only for a tip that is in the list. Stored tags A, B, A give two
            // calls, each with the stored count 3.
            const CountPtr<ProbeTip> listed = findTip(tip->getTag());
            if (listed.isValid() && &*listed == &*tip)
                tipLoaded(*tip, count);
        } else {
            ok = false;
        }
    }
    return ok;
}

void ProbeHolder::endTeaching()
{
    mTeaching = false;
    probeHolderEvents().teachingEnded();
}

void ProbeHolder::drawTipLabel(DeviceContext& context, int32_t x, int32_t y)
{
    if (mTips.count() == 0)
        return;
    CountPtr<ProbeTip> tip;
    getCurrentTip(tip);
    String whole;
    tip->getDisplayName(whole);
    String name(whole);
    if (name.length() > kLabelLength)
        name.strDelete(kLabelLength, name.length() - kLabelLength);
    context.setFont(0);
    context.setFontSize(12);
    context.setJustification(2);
    TextExtent extent;
    getTextExtent(context, name, extent);
    // Centres the name in the 55 wide label: a width of 41 starts 7 to the right of x, a width of
    // 65 starts 5 to the left of it.
    int32_t penX = x + (kLabelWidth - extent.width) / 2;
    int32_t penY = y + 15;
    // Told as the label's box holding the whole name, so that a name wider than the button's
    // face (or longer than the label keeps) is seen as cut, not as a text at a pen.
    TextPlaceHold hold;
    drawString(context, name, penX, penY);
    hold.release();
    char key[64] = "";
    if (tip->getName().isEmpty())
        tip->getTag().getChars(key, sizeof key);
    context.setMargin(0);
    reportTextPlace(context, whole, TextPlace::kLine, x, x + kLabelWidth - 1, y, penY + extent.descent, penY, false,
                    static_cast<int32_t>(name.length()), key[0] != '\0' ? key : nullptr);
}

bool ProbeHolder::isNearQualificationSphere(const ProbedPt& point, double& distance)
{
    // A touching tip's centre lies one sphere radius plus the point's radius from the sphere's
    // centre. For a diameter of 20 and a radius of 1 that is 11; a point 11.3 away is off by 0.3
    // and passes with a sensing distance of 0.5. The point must be in world coordinates, and
    // distance is written even when the result is false.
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
    // The sphere check works in world coordinates, so a copy of the point is turned from the
    // current frame into world; without a frame the point is left unhandled.
    ProbedPt world(point);
    PosVec position = point.getPosition();
    frame->frameToWorld(position);
    world.setPosition(position);
    UnitVec direction = point.getDirection();
    frame->dirFrameToWorld(direction);
    world.setDirection(direction);
    // Touches made while the manager calibrates or locates the sphere do not start or end a tip
    // change.
    if (gProbeHolderManager.isValid() &&
        (gProbeHolderManager->isCalibrating() || gProbeHolderManager->isLocatingSphere()))
        return false;
    if (!gProbeSettings.getProbeAutoSensing())
        return false;
    double distance = 0.0;
    // Second touch of a tip change. On the sphere it asks for the tip to be taught; elsewhere the
    // point goes to selectTipFromPoint, the manager saves and the events are told. Either way
    // teaching ends and the point counts as used.
    if (mTeaching) {
        if (isNearQualificationSphere(world, distance)) {
            playSound(5);
            postTeachProbe();
        } else {
            selectTipFromPoint(world);
            if (gProbeHolderManager.isValid())
                gProbeHolderManager->save();
            probeHolderEvents().probeButtonChanged();
            probeHolderEvents().tipTaught();
        }
        endTeaching();
        return true;
    }
    if (!isNearQualificationSphere(world, distance))
        return false;
    String type;
    getTypeName(type);
    // Set before the event, so that the next point is taken as the answer to this request. Type
    // names other than StarProbeHolder get the indexable text.
    mTeaching = true;
    probeHolderEvents().tipChangeAsked(type == "StarProbeHolder" ? "TipChangeStar" : "TipChangeIndexable");
    return true;
}
