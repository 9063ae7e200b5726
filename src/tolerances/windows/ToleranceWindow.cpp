/*
 * Moves values between the current feature's tolerance and the entry boxes. refresh fills the
 * boxes through fillBoxes and requests a repaint; ENTER, FINISH or an accepted entry runs save and
 * then refresh, in that order, because refresh overwrites what was typed. Each ToleranceBox
 * remembers what it last showed, and this is how save tells typed values from untouched ones. The
 * bidirectional part adds rows of five boxes whose last two hold zones or limits depending on
 * mLimitsMode, and its two buttons save before they change the mode or the size.
 */
#include "tolerances/windows/ToleranceWindow.h"
#include "tolerances/windows/BusNames.h"

#include "devices/Sound.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "misc/DisplaySettings.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "services/MainWindowIds.h"
#include "services/UnitState.h"
#include "text/TextList.h"
#include "tolerances/core/BiDirTol.h"
#include "tolerances/core/Tol.h"
#include "tolerances/windows/ToleranceWindowIcons.h"
#include "ui/ButtonFace.h"
#include "ui/DesktopWindow.h"
#include "ui/PaintScheduler.h"

namespace {

constexpr int16_t kFeatureListPane = 1005;
constexpr int16_t kMainCenterPane = 1023;
constexpr int32_t kBoxHeight = 27;
constexpr int32_t kFontSize = 14;
constexpr uint16_t kBackground = 0xFFFF;
constexpr int32_t kLabelScheme = 8;
constexpr int32_t kCentred = 2;

bool displayInInch() { return gDisplaySettings.isValid() && gDisplaySettings->isInch(); }

// Does nothing without a desktop or when the pane is not found, so callers need no check of their
// own.
void markDirty(int16_t id)
{
    if (!gDesktop.isValid())
        return;
    CountPtr<Control> pane;
    if (gDesktop->findChildById(id, pane))
        pane->setDirty(true);
}

// The zone a limit gives around the nominal; missing when either is.
double zoneOfLimit(double nominal, double limit, bool lower)
{
    if (nominal == kTolMissing || limit == kTolMissing)
        return kTolMissing;
    // With a nominal of 10, a lower limit of 9.9 gives a zone of 0.1 and an upper limit of 10.2
    // gives 0.2.
    return lower ? nominal - limit : limit - nominal;
}

// The inverse of zoneOfLimit: nominal 10 and lower zone 0.1 give the limit 9.9. Missing input
// again gives missing.
double limitOfZone(double nominal, double zone, bool lower)
{
    if (nominal == kTolMissing || zone == kTolMissing)
        return kTolMissing;
    return lower ? nominal - zone : nominal + zone;
}

// The missing marker is recognised by exact comparison, so it must pass through unscaled.
double scaled(double value, double f) { return value == kTolMissing ? value : value * f; }

// The projection that names the rows: the feature's own, or for a "3D" result the plane across
// its axis; 3 without a feature.
int32_t rowProjection()
{
    if (!gLastFeature.isValid())
        return 3;
    int32_t p = gLastFeature->values().getProjectionCode();
    int32_t plane = 0;
    // If the axis gives no plane, p stays 0 and the rows are named as for projection 0.
    if (p == 0 && gLastFeature->values().getAxisProjection(plane))
        p = plane;
    return p;
}

}  // namespace

void printToContext(DeviceContext& context, String text, int32_t x, int32_t y) { drawString(context, text, x, y); }

void drawTolSelectPrompt(DeviceContext& context, int16_t x, int16_t y)
{
    context.pushState();
    context.setFontSize(12);
    printToContext(context, currentText("SelTolFromBelow"), int32_t(x) + 155, int32_t(y) + 255);
    context.popState();
}

ToleranceBox::ToleranceBox(const ScrRect& rect, int32_t editType, int32_t maxLength, bool editable)
    : TolEditBox(rect, 0, editType, maxLength, false, true, kFontSize, editable, editable)
{}

void ToleranceBox::show(double value, bool pass)
{
    setValue(value);
    // Remembers what the box gives back rather than the value passed in, so isTyped compares two
    // readings of the same box and a change made by the box itself does not count as typing.
    mShown = getValue();
    setPass(pass);
    setDirty(true);
}

void ToleranceBox::showText(const QuickString& text, bool pass)
{
    setValueText(text);
    mShown = getValue();
    setPass(pass);
    setDirty(true);
}

// The comparison is exact, so typing the very value already shown counts as not typed and the
// stored value is kept.
bool ToleranceBox::isTyped() { return isEditable() && getValue() != mShown; }

double ToleranceBox::typedOr(double stored) { return isTyped() ? getValue() : stored; }

ToleranceWindow::ToleranceWindow(const ScrRect& rect, int16_t id, int32_t type, int32_t otherType)
    : Window(rect, id), mType(type), mOtherType(otherType)
{}

ToleranceWindow::~ToleranceWindow() = default;

bool ToleranceWindow::inToleranceView() { return gUnitState.viewMode() == kToleranceViewMode; }

// The returned pointer is not owned by the caller: mShown holds the tolerance, and the next call
// may replace it. mShown is set before the type check, so it can also hold a tolerance this window
// does not accept.
Tol* ToleranceWindow::currentOfType()
{
    if (!gLastFeature.isValid())
        return nullptr;
    mShown = gLastFeature->tolerances().current();
    if (!mShown.isValid() || !accepts(mShown->getToleranceType()))
        return nullptr;
    return &*mShown;
}

CountPtr<Control> ToleranceWindow::addBox(int32_t x, int32_t y, int32_t width, int32_t editType, int32_t maxLength,
                                          bool editable)
{
    CountPtr<Control> control(
        new ToleranceBox(ScrRect(int16_t(x), int16_t(y), int16_t(width), int16_t(kBoxHeight), ScrRect::kOriginSize),
                         editType, maxLength, editable));
    addChild(control);
    return control;
}

// Unlike refresh, a tolerance of another type leaves the window and the panes unmarked.
void ToleranceWindow::load()
{
    if (currentOfType() != nullptr)
        refresh();
}

void ToleranceWindow::refresh()
{
    if (!gLastFeature.isValid())
        return;
    if (Tol* tolerance = currentOfType())
        fillBoxes(*tolerance);
    setDirty(true);
    markDirty(kFeatureListPane);
    markDirty(kMainCenterPane);
    gPaintScheduler.requestPaintIfNecessary();
}

void ToleranceWindow::paintRowLabels(DeviceContext& context, int32_t x, int32_t y, bool zRow)
{
    // Indexed by projection: 0 starts at X, 1 at Y, 2 at Z, each continuing in cyclic order.
    // Projection 3 uses the first line.
    static const char* const kLabels[3][3] = {
        {"TolLabelX", "TolLabelY", "TolLabelZ"},
        {"TolLabelY", "TolLabelZ", "TolLabelX"},
        {"TolLabelZ", "TolLabelX", "TolLabelY"},
    };
    const int32_t p = rowProjection();
    if (p < 0 || p > 3)
        return;
    const char* const* labels = kLabels[p == 3 ? 0 : p];
    // Only the X, Y, Z order can drop its last label. Projection 1 draws Y, Z and X even when zRow
    // is false.
    const int32_t rows = (p == 0 || p == 3) && !zRow ? 2 : 3;
    for (int32_t row = 0; row < rows; ++row)
        printToContext(context, currentText(labels[row]), x, y + 30 * row);
}

bool ToleranceWindow::keyPress(int32_t key)
{
    if (!inToleranceView())
        return false;
    // The boxes get the key first, so that save reads their entry after they have handled it.
    // ENTER and FINISH save even when no box took the key; the answer is still the boxes' own.
    const bool taken = Window::keyPress(key);
    if (key == kEnterKey || key == kFinishKey) {
        save();
        refresh();
    }
    return taken;
}

bool ToleranceWindow::acceptInput()
{
    if (!Window::acceptInput())
        return false;
    save();
    refresh();
    return true;
}

void ToleranceWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    if (isHidden() || !inToleranceView())
        return;
    const int8_t inch = displayInInch() ? 1 : 0;
    // mUnitShown starts at -1, which matches neither unit, so the first visible paint refreshes
    // too. It is set before the refresh, so that a paint arising from the refresh or the event
    // does not start another one.
    if (mUnitShown != inch) {
        mUnitShown = inch;
        refresh();
        EVT_SetEventName(evt::kTolerancesChanged, ParamList());
    }
    context.pushState();
    ScrRect r(mRect);
    r.offset(x, y);
    fillRect(context, uint32_t(r.getLeft() + 10), uint32_t(r.getRight()), uint32_t(r.getTop() + 10),
             uint32_t(r.getBottom()), kBackground);
    context.setFont(0);
    context.setColor(kLabelScheme);
    context.setJustification(kCentred);
    context.setFontSize(kFontSize);
    paintLabels(context, r);
    // The children are painted after the background and the labels, which would otherwise cover
    // them. The dirty mark, possibly set again by the refresh above, is cleared last.
    Window::paint(context, x, y, mode);
    setDirty(false);
    context.popState();
}

BiDirToleranceWindow::BiDirToleranceWindow(const ScrRect& rect, int16_t id, int32_t type, int32_t otherType)
    : ToleranceWindow(rect, id, type, otherType)
{}

// A derived window must call this while it is built: touchPress and refreshButton use the button
// without checking for null.
void BiDirToleranceWindow::addLimitsButton(int32_t x, int32_t y)
{
    mLimitsButton = new TextButtonIcon(ScrRect(int16_t(x), int16_t(y), int16_t(gTolLimitsBitmap.width),
                                               int16_t(gTolLimitsBitmap.height), ScrRect::kOriginSize),
                                       0, "", &gTolLimitsBitmap, "TolLimits1", kCentred, kFontSize, kLabelScheme,
                                       kBackground, nullptr, false, false, 0, nullptr, nullptr, false, false);
    addChild(mLimitsButton);
}

void BiDirToleranceWindow::refreshButton()
{
    static_cast<TextButtonIcon&>(*mLimitsButton).setTextKey(mLimitsMode == 0 ? "TolLimits1" : "TolLimits2");
}

void BiDirToleranceWindow::addRadiusDiameterButton(int32_t x, int32_t y, const char* key)
{
    // The label box is the whole 23 x 23 button, the top-left of its picture.
    mRadDiaButton = new TextButtonIcon(ScrRect(int16_t(x), int16_t(y), 23, 23, ScrRect::kOriginSize), 0, "",
                                       &gTolRadDiaBitmap, key, kCentred, kFontSize, kLabelScheme, kBackground, nullptr,
                                       false, false, 0, nullptr, nullptr, false, false);
    addChild(mRadDiaButton);
}

void BiDirToleranceWindow::refreshRadiusDiameter(bool isRadius)
{
    if (mRadDiaButton.isValid())
        static_cast<TextButtonIcon&>(*mRadDiaButton).setTextKey(isRadius ? "TolRadDia1" : "TolRadDia2");
}

// A hook for windows that must act after a child took the touch, as SizeToleranceWindow does.
bool BiDirToleranceWindow::touchChildren(const ScrPoint& point, int32_t touchFlag)
{
    return Window::touchPress(point, touchFlag);
}

bool BiDirToleranceWindow::touchPress(const ScrPoint& point, int32_t touchFlag)
{
    if (!inToleranceView())
        return false;
    // The buttons' rectangles are in the window's frame: with the window's left edge at 100, a
    // touch at x 130 is tested as 30. The children get the original point.
    const ScrPoint q(int16_t(point.getX() - mRect.getLeft()), int16_t(point.getY() - mRect.getTop()));
    const bool limits = mLimitsButton->getRect()->containsTouch(q);
    const bool radDia = !limits && mRadDiaButton.isValid() && mRadDiaButton->getRect()->containsTouch(q);
    if (!limits && !radDia)
        return touchChildren(point, touchFlag);
    // The limits button first lets the focused box take its entry; the size button converts the
    // values the boxes hold as they stand.
    playSound(kKeyClick);
    // The base version is called by name, because this class's own acceptInput would also save and
    // refresh, and the refresh would come before the mode or size changes.
    if (limits)
        Window::acceptInput();
    // Must run before the mode flips: saveRow reads the last two boxes according to mLimitsMode,
    // so a zone of 0.1 would otherwise be taken as a limit of 0.1.
    save();
    if (limits)
        mLimitsMode = mLimitsMode == 0 ? 1 : 0;
    else
        convertSize();
    refresh();
    return true;
}

// Works on a copy and leaves the stored part alone. With f = 2, a nominal of 5 becomes 10. In
// limits mode a lower limit of 4.9 becomes 9.8, so its zone grows from 0.1 to 0.2; in zone mode it
// stays 0.1. The last argument of setValues tells whether zones (0) or limits (1) are passed.
BiDirTol BiDirToleranceWindow::convertedSize(const CountPtr<Control>* boxes, const BiDirTol& size, double f) const
{
    BiDirTol converted(size);
    const double actual = scaled(box(boxes[1]).getValue(), f);
    const double nominal = scaled(box(boxes[0]).getValue(), f);
    if (mLimitsMode == 0) {
        converted.setValues(size.getAxisId(), actual, nominal, size.storedLowerZone(), size.storedUpperZone(), 0);
    } else {
        converted.setValues(size.getAxisId(), actual, nominal, scaled(box(boxes[3]).getValue(), f),
                            scaled(box(boxes[4]).getValue(), f), 1);
    }
    return converted;
}

void BiDirToleranceWindow::showRow(const CountPtr<Control>* boxes, const BiDirTol& part, bool pass)
{
    const bool limits = mLimitsMode != 0;
    box(boxes[0]).show(part.getNom(), pass);
    box(boxes[1]).show(part.getAct(), pass);
    box(boxes[2]).show(part.getDeviation(), pass);
    box(boxes[3]).show(limits ? part.getLowerLimit() : part.getLowerZone(), pass);
    box(boxes[4]).show(limits ? part.getUpperLimit() : part.getUpperZone(), pass);
}

void BiDirToleranceWindow::saveRow(const CountPtr<Control>* boxes, BiDirTol& part)
{
    ToleranceBox& nominalBox = box(boxes[0]);
    ToleranceBox& lowerBox = box(boxes[3]);
    ToleranceBox& upperBox = box(boxes[4]);
    // An untouched row returns here, so its part is not rewritten at all.
    if (!nominalBox.isTyped() && !lowerBox.isTyped() && !upperBox.isTyped())
        return;
    const double oldNominal = part.storedNom();
    const double nominal = nominalBox.typedOr(oldNominal);
    double lower = part.storedLowerZone();
    double upper = part.storedUpperZone();
    if (mLimitsMode == 0) {
        lower = lowerBox.typedOr(lower);
        upper = upperBox.typedOr(upper);
    } else {
        // The limits shown stay where they are unless typed: a new nominal moves the zones.
        lower = zoneOfLimit(nominal, lowerBox.typedOr(limitOfZone(oldNominal, lower, true)), true);
        upper = zoneOfLimit(nominal, upperBox.typedOr(limitOfZone(oldNominal, upper, false)), false);
        // With neither value typed, the zone has gone to a limit and back, which can change its
        // last digits in floating point; the stored zone is put back exactly.
        if (!lowerBox.isTyped() && !nominalBox.isTyped())
            lower = part.storedLowerZone();
        if (!upperBox.isTyped() && !nominalBox.isTyped())
            upper = part.storedUpperZone();
    }
    // Passed as zones (0) in both modes, since limits were turned into zones above. The actual is
    // the stored one, never the box's.
    part.setValues(part.getAxisId(), part.storedAct(), nominal, lower, upper, 0);
}

void BiDirToleranceWindow::paintHeadings(DeviceContext& context, int32_t b, int32_t c)
{
    printToContext(context, currentText("TolLabelNominal"), b + 40, c - 5);
    printToContext(context, currentText("TolLabelActual"), b + 150, c - 5);
    printToContext(context, currentText("TolLabelDeviation"), b + 260, c - 5);
}
