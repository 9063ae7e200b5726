/*
 * Builds, draws and runs the modal windows that read typed values and hand them to datumClient().
 * An open function creates a window and passes it to runWindow, which blocks until the window
 * closes. In keyPress the base class gets the key first; FINISH then reads the boxes as doubles,
 * makes one client call and closes, while QUIT closes without a call. The two offset windows
 * differ in the rectangle, labels, choices and box count they give OffsetWindow.
 */
#include "geometry/windows/RotateOffsetWindows.h"
#include "geometry/windows/BusNames.h"

#include <cstdlib>

#include "devices/InputEvents.h"
#include "devices/Sound.h"
#include "geometry/windows/DatumClient.h"
#include "geometry/windows/SelectorIcons.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrBitmap.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "string/QuickString.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/CycleListButton.h"
#include "ui/DeepControl.h"
#include "ui/DesktopWindow.h"
#include "ui/EditBox.h"
#include "ui/PaintScheduler.h"
#include "ui/UiLinks.h"

namespace {

// Reach of a touch around an axis letter, as the sum of its horizontal and vertical distances. The
// letters lie at least 137 apart in that measure, so no touch is near two of them.
constexpr int32_t kNearTarget = 50;
// The letters of the axis pictures on the screen; all 20 pixels further right on the Z picture.
constexpr int16_t kTargets[3][2] = {{351, 374}, {318, 269}, {210, 240}};
constexpr int16_t kZPictureShift = 20;

// The selector lists end with a null pointer because no count is passed along with them.
const char* const kLineAxes2[] = {"ListX", "ListY", nullptr};
const char* const kLineAxes3[] = {"ListX", "ListY", "ListZ", nullptr};
const char* const kPlanes[] = {"XYAxisLabel", "YZAxisLabel", "ZXAxisLabel", nullptr};
const char* const kOffsetLabels[] = {"Offset1", "Offset2", "Offset3"};

// Falls back to the key itself while no text list is loaded, so a label still appears.
String rotateText(const char* key) { return gCurrentText.isValid() ? gCurrentText->getText(key) : String(key); }

// Labels run from x 10 to 135, exactly where the selector and the value boxes begin.
CountPtr<Control> offsetLabel(int16_t top, const char* key)
{
    return CountPtr<Control>(new TextButtonIcon(ScrRect(10, top, 125, 30, ScrRect::kOriginSize), 0, "", nullptr, key, 0,
                                                14, 0, 0xFFFF, nullptr, false, false, 0, nullptr, nullptr, false,
                                                false));
}

CountPtr<Control> valueBox(const ScrRect& rect, int32_t editType, int32_t maxLength)
{
    return CountPtr<Control>(new EditBox(rect, 0, editType, maxLength, false, false, 14, 0, 0, 0, nullptr, nullptr,
                                         false, false, nullptr, nullptr));
}

// A missing box counts as 0.
double boxValue(const CountPtr<Control>& box) { return box.isValid() ? box->getValueText().toDouble() : 0.0; }

// Adds the window to the desktop, waits for it and repaints what it covered.
void runWindow(ModalWindow* window)
{
    // This count keeps the window alive through runModal and the repaint, even if closing makes
    // the desktop let go of it.
    CountPtr<Control> held(window);
    if (gDesktop.isValid())
        gDesktop->addChild(held);
    window->runModal();
    gPaintScheduler.requestPaintIfNecessary();
    gPaintScheduler.flush();
}

}  // namespace

RotateAxisWindow::RotateAxisWindow() : ModalWindow(ScrRect(162, 150, 637, 450), 0, false, 0.0)
{
    mAngleBox = valueBox(ScrRect(325, 125, 120, 30, ScrRect::kOriginSize), EditBox::kAngle, 10);
    addChild(mAngleBox);
    mAngleBox->setFocus(true);
    setDirty(true);
}

RotateAxisWindow::~RotateAxisWindow() = default;

ScrBitmap* RotateAxisWindow::axisPicture() const
{
    switch (mAxis) {
    case 1:
        return &gRotateAxisYBitmap;
    case 2:
        return &gRotateAxisZBitmap;
    default:
        return &gRotateAxisXBitmap;
    }
}

// Draws back to front: panel, title, picture and angle label here, then the base class, so that
// the angle box lies on top of the panel.
void RotateAxisWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    if (isHidden())
        return;
    ScrRect rect(mRect);
    rect.offset(x, y);
    const int32_t left = rect.getLeft(), top = rect.getTop(), right = rect.getRight();
    // The font size, justification and colours set below are undone by popState, so Window::paint
    // starts from the caller's settings.
    context.pushState();
    drawRoundedPanel(context, left, right, top, rect.getBottom(), 0, 1, 15);
    context.setFontSize(20);
    context.setJustification(0);
    context.setColor(8);
    uiLinks().drawTextLine(context, rotateText("RotationAxis"), left + 30, right, top + 20, top + 60, false, false);
    // Not cached in video memory: the pictures are large and shown only while the window is open.
    drawBitmap(context, axisPicture(), uint32_t(left + 40), uint32_t(top + 80), false, true, 0xFFFF, true);
    context.setJustification(2);
    // The label ends 60 pixels plus the X picture's width from the left edge.
    const int32_t labelLeft = left + 60 + int32_t(gRotateAxisXBitmap.width);
    uiLinks().drawTextLine(context, rotateText("Angle"), labelLeft, labelLeft + 100, top + 120, top + 170, false,
                           false);
    context.popState();
    Window::paint(context, x, y, mode);
    setDirty(false);
}

bool RotateAxisWindow::keyPress(int32_t key)
{
    if (Window::keyPress(key))
        return true;
    if (key == kKeyFinish) {
        playSound(kKeyClick);
        const double angle = boxValue(mAngleBox);
        // Adding 1 turns the axis into the projection code of the plane across it: X (0) gives 1
        // for YZ, Z (2) gives 3 for XY.
        datumClient().turnFrame(angle, mAxis + 1);
        close(true);
    } else if (key == kKeyQuit) {
        playSound(kKeyClick);
        close(true);
    }
    return true;
}

bool RotateAxisWindow::touchPress(const ScrPoint& point, int32_t touchFlag)
{
    (void)touchFlag;
    if (!mRect.contains(point, 0)) {
        playSound(kKeyClick);
        close(true);
        return true;
    }
    // The letters' positions depend on the picture now shown, so the shift is taken from mAxis
    // before the loop can change it.
    const int16_t shift = mAxis == 2 ? kZPictureShift : 0;
    for (int32_t axis = 0; axis < 3; ++axis) {
        const int32_t dx = std::abs(point.getX() - (kTargets[axis][0] + shift));
        const int32_t dy = std::abs(point.getY() - kTargets[axis][1]);
        // With the X picture shown, a touch at (340, 360) is 11 + 14 = 25 from the first letter
        // and selects axis 0. At (300, 330) the nearest letter is 18 + 61 = 79 away, so the axis
        // stays as it was.
        if (dx + dy < kNearTarget) {
            playSound(kKeyClick);
            mAxis = axis;
            // The picture changes at once, not with the next repaint of the screen.
            ScrContext context;
            paint(context, getOriginX(), getOriginY(), 0);
            return true;
        }
    }
    return true;
}

// The box count must be 1 to 3: mBoxes holds three entries, and the first one receives the focus
// below.
OffsetWindow::OffsetWindow(const ScrRect& rect, const char* selectorLabel, const char* const* choices, int32_t boxes)
    : ModalWindow(rect, 0, false, 0.0), mBoxCount(boxes)
{
    addChild(
        CountPtr<Control>(new DeepControl(ScrRect(0, 0, rect.getWidth(), rect.getHeight(), ScrRect::kOriginSize), 0)));
    addChild(offsetLabel(20, selectorLabel));
    mSelector = CountPtr<Control>(new CycleListButton(ScrRect(135, 20, 125, 30, ScrRect::kOriginSize), 0, choices, 0, 0,
                                                      14, nullptr, 0, nullptr, 0));
    addChild(mSelector);
    for (int32_t i = 0; i < boxes; ++i) {
        // Rows follow the selector at 65, 95 and 125; the box height of 26 leaves a gap of 4
        // pixels between them.
        const int16_t top = int16_t(65 + 30 * i);
        addChild(offsetLabel(top, kOffsetLabels[i]));
        mBoxes[i] = valueBox(ScrRect(135, top, 125, 26, ScrRect::kOriginSize), EditBox::kLength, 12);
        addChild(mBoxes[i]);
    }
    mBoxes[0]->setFocus(true);
    setDirty(true);
}

OffsetWindow::~OffsetWindow() = default;

bool OffsetWindow::keyPress(int32_t key)
{
    if (Window::keyPress(key))
        return true;
    if (key == kKeyFinish) {
        playSound(kKeyClick);
        // Entries without a box stay 0, so the client gets three numbers whatever the window's box
        // count.
        double values[3] = {0.0, 0.0, 0.0};
        for (int32_t i = 0; i < mBoxCount; ++i)
            values[i] = boxValue(mBoxes[i]);
        // The selector gives its choice as text, and the offset type is the number parsed from it.
        const int32_t type = mSelector->getValueText().toLong();
        datumClient().storeFeatureOffset(values, type);
        close(true);
    } else if (key == kKeyQuit) {
        playSound(kKeyClick);
        close(true);
    }
    return true;
}

// The Z setting is read each time a window is built. There is one box fewer than the axes offered:
// two boxes for X, Y and Z, one for X and Y.
OffsetLineWindow::OffsetLineWindow()
    : OffsetWindow(ScrRect(250, 220, 550, 380), "SetupAxis", gSystemConfig.isZAxisEnabled() ? kLineAxes3 : kLineAxes2,
                   gSystemConfig.isZAxisEnabled() ? 2 : 1)
{}

OffsetLineWindow::~OffsetLineWindow() = default;

OffsetPlaneWindow::OffsetPlaneWindow() : OffsetWindow(ScrRect(250, 210, 550, 390), "Plane", kPlanes, 3) {}

OffsetPlaneWindow::~OffsetPlaneWindow() = default;

// Returns silently on a machine that is not of the three-dimensional class.
void openRotateAxisWindow()
{
    if (gSystemConfig.isFull3D())
        runWindow(new RotateAxisWindow);
}

void openOffsetLineWindow() { runWindow(new OffsetLineWindow); }

void openOffsetPlaneWindow() { runWindow(new OffsetPlaneWindow); }

// Returns after the window has closed. The 0 does not tell whether an angle was applied, the
// window was left or it never opened.
int32_t rotateAxisCommand(ParamList&, ParamList&, ParamList&)
{
    openRotateAxisWindow();
    return 0;
}

int32_t offsetLineCommand(ParamList&, ParamList&, ParamList&)
{
    openOffsetLineWindow();
    return 0;
}

int32_t offsetPlaneCommand(ParamList&, ParamList&, ParamList&)
{
    openOffsetPlaneWindow();
    return 0;
}

void registerRotateOffsetCommands()
{
    CMD_Register(cmd::kRotateAxis, rotateAxisCommand);
    CMD_Register(cmd::kOffsetLine, offsetLineCommand);
    CMD_Register(cmd::kOffsetPlane, offsetPlaneCommand);
}
