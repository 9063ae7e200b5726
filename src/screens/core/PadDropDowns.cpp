/*
 * Implements the drop-down choosers for the optical-edge probe, the projection and the coordinate
 * system. Each paints its choices as equal rows, turns a touch's height into a row, applies it,
 * and then runs the pad command of its button. The projection chooser is a modal window that can
 * also close itself, while the other two are plain windows. The probe chooser registers its area
 * in the shared list of modal rectangles, so place() and withdraw() must stay paired. Row heights
 * and row order in paint() and touchPress() have to agree, or a touch picks a different row from
 * the one shown.
 */
#include "screens/core/PadDropDowns.h"
#include "screens/core/BusNames.h"

#include "devices/Sound.h"
#include "features/core/FeatureList.h"
#include "geometry/core/Datum.h"
#include "geometry/windows/DatumOperations.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrBitmap.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/ScreenColor.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemConfig.h"
#include "misc/SystemProjection.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "probes/core/OpticalEdge.h"
#include "programs/core/ProgramManager.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTopRightWindow.h"
#include "screens/core/PadIcons.h"
#include "string/String.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"

#include <cstdio>
#include <new>

CountPtr<Control> gProjectionDropDown;
CountPtr<Control> gRefFrameDropDown;
CountPtr<Control> gOeProbeDropDown;

namespace {

constexpr int32_t kQuit = kChooserQuitKey;
constexpr int32_t kCurrentScheme = kChooserCurrentScheme;
constexpr int32_t kShading = kChooserShading;
constexpr int32_t kOeRow = 71;
constexpr int32_t kOeTypes = 4;
constexpr int32_t kProjectionCodes = 5;

// Rows are as high as the pad frame's bitmap is wide, so a different bitmap changes the choosers'
// height, drawing and touch rows together.
int32_t squareRow() { return static_cast<int32_t>(padIcon(PadIcon::PadFrame)->width); }

void drawPicture(DeviceContext& context, PadIcon icon, int32_t x, int32_t y, bool centred)
{
    drawBitmap(context, padIcon(icon), static_cast<uint32_t>(x), static_cast<uint32_t>(y), centred, true, 0, true);
}

// The first row i from 0 to count - 1 whose end lies below y, rows of the height from the top.
int32_t rowAt(int32_t y, int32_t top, int32_t height, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (y < top + height * (i + 1))
            return i;
    // Reached when y lies below the last row, which then takes the touch.
    return count - 1;
}

}  // namespace

void runPadCommand(CommandName name)
{
    // The command gets empty lists and its output is dropped, so this suits commands that need no
    // input.
    ParamList input;
    ParamList output;
    CMD_Execute(name, input, output);
}

void schemeBox(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t scheme)
{
    const ColorScheme& s = kColorSchemes[scheme];
    drawShadedBox(context, left, right, top, bottom, s.foreground, s.background, kShading, 0);
}

CountPtr<ScrRect> pushPlacedRect(Control& chooser, int32_t left, int32_t top, int32_t width, int32_t height)
{
    // The rectangle read back from a temporary control goes both to the chooser and to the modal
    // list, so the two agree on the area.
    Control temporary(ScrRect(left, top, width, height, ScrRect::kOriginSize), 0);
    chooser.setRect(*temporary.getRect());
    // The allocation may fail; the chooser still has its rectangle then, and the invalid pointer
    // returned is accepted by withdrawRect().
    CountPtr<ScrRect> placed(new (std::nothrow) ScrRect(*temporary.getRect()));
    if (placed.isValid())
        gModalRects.push(placed);
    ScrContext context;
    context.clearAlphaLayer();
    return placed;
}

void withdrawRect(CountPtr<ScrRect>& rect)
{
    if (rect.isValid())
        removeModalRect(rect);
    // Clearing the caller's pointer makes a second withdrawal do nothing. The probe chooser relies
    // on this: it withdraws on a pick, again through its command, and again in its destructor.
    rect = nullptr;
}

int32_t pickedRow(int32_t y, int32_t top, int32_t bottom, int32_t rowsTop, int32_t height, int32_t count)
{
    // Touches outside the rows are clamped to the first or last one. With rows 71 high from 59, y
    // = 200 is past the first end at 130 and before the second at 201, so row 1 is picked.
    if (y >= bottom)
        return count - 1;
    if (y > top)
        return rowAt(y, rowsTop, height, count);
    return 0;
}

// Optical-edge probe chooser

bool selectOeProbe(int32_t type)
{
    if (type < 0 || type >= kOeTypes || !gDisplaySettings.isValid())
        return false;
    // A measurement's points come from one family of probe types; before its first point nothing
    // would be mixed, so any type is taken.
    if (gProgramManager.isRunning() || (isMeasuring() && gPointsEntered > 0)) {
        // Types 0 and 1 form the edge family, 2 and 3 the other. With an edge probe active and
        // points already taken, 0 or 1 passes, while 2 gives the message and leaves the setting
        // alone.
        const bool edgeFamily = type <= 1;
        if (edgeFamily != isOpticalEdgeActive()) {
            showMessageBox(currentText("NoMixedProbes"), MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindYellow,
                           10, nullptr, true, 400, 170);
            return false;
        }
    }
    gDisplaySettings->setOeProbe(type);
    return true;
}

// This rectangle is provisional; place() replaces it each time the chooser opens.
OeProbeDropDownWindow::OeProbeDropDownWindow()
    : Window(ScrRect(getTopRightPadX() + 80, 66, 54, 60, ScrRect::kOriginSize), 0)
{}

OeProbeDropDownWindow::~OeProbeDropDownWindow() { withdraw(); }

void OeProbeDropDownWindow::place()
{
    // Any earlier rectangle is removed first, so that placing twice leaves one entry in the modal
    // list.
    withdraw();
    // The height 285 is four rows of 71 plus one.
    mPlacedRect = pushPlacedRect(*this, getTopRightPadX() + 75, 59, 60, 285);
}

void OeProbeDropDownWindow::withdraw() { withdrawRect(mPlacedRect); }

bool OeProbeDropDownWindow::keyPress(int32_t key)
{
    if (key != kQuit)
        return false;
    withdraw();
    runPadCommand(cmd::kOeProbeChangeButton);
    return true;
}

bool OeProbeDropDownWindow::touchPress(const ScrPoint& point, int32_t)
{
    if (!mRect.containsTouch(point))
        return false;
    playSound(1);
    const int32_t y = point.getY();
    const int32_t type = pickedRow(y, mRect.getTop(), mRect.getBottom(), mRect.getTop(), kOeRow, kOeTypes);
    gOtLog << "handleTouchPress: " << type << '\n';
    // A refused type leaves the chooser open for another pick. An accepted one is already stored
    // when the command closes the chooser.
    if (selectOeProbe(type)) {
        withdraw();
        runPadCommand(cmd::kOeProbeChangeButton);
    }
    return true;
}

void OeProbeDropDownWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    // A hidden chooser clears its dirty mark without drawing, so it does not go on asking for a
    // paint.
    if (isHidden()) {
        Control::setDirty(false);
        return;
    }
    // The order is the probe type: the index of an icon here is the value touchPress() hands to
    // selectOeProbe().
    static const PadIcon kIcons[kOeTypes] = {PadIcon::OeVideoEdge, PadIcon::EdgeProbe, PadIcon::OeProbeTwo,
                                             PadIcon::OeProbeThree};
    ScrRect r(mRect);
    r.offset(x, y);
    context.pushState();
    context.setFont(0);
    context.setFontSize(14);
    context.setJustification(DeviceContext::kCentre);
    // Without settings the current type is -1, which matches no row, so none is highlighted.
    const int32_t current = gDisplaySettings.isValid() ? gDisplaySettings->getOeProbe() : -1;
    const int32_t shift = gSystemConfig.isInvertedDisplay() ? 5 : 0;
    for (int32_t i = 0; i < kOeTypes; ++i) {
        const int32_t top = r.getTop() + i * kOeRow;
        schemeBox(context, r.getLeft(), r.getRight(), top, top + kOeRow, i == current ? kCurrentScheme : 0);
        drawPicture(context, kIcons[i], (r.getLeft() + r.getRight()) / 2 + shift, top + 35, true);
    }
    context.popState();
    Window::paint(context, x, y, mode);
    setDirty(false);
}

// Projection chooser

ProjectionDropDownWindow::ProjectionDropDownWindow()
    : ModalWindow(ScrRect(getTopRightPadX() + 206, 61, 51, kProjectionCodes * squareRow() + 1, ScrRect::kOriginSize), 0,
                  false, 0.0)
{}

ProjectionDropDownWindow::~ProjectionDropDownWindow() = default;

bool ProjectionDropDownWindow::keyPress(int32_t key)
{
    if (key != kQuit)
        return false;
    // The command normally closes the open chooser, but it returns early while a program runs. The
    // check after it closes the chooser in that case, and does nothing if it is already closed.
    runPadCommand(cmd::kProjectionChangeButton);
    if (isRunning())
        close(true);
    return true;
}

bool ProjectionDropDownWindow::touchPress(const ScrPoint& point, int32_t)
{
    if (!mRect.containsTouch(point))
        return false;
    playSound(1);
    const int32_t y = point.getY();
    const int32_t code = pickedRow(y, mRect.getTop(), mRect.getBottom(), mRect.getTop(), squareRow(), kProjectionCodes);
    // The row number is the projection code itself, so the labels in paint() must keep the order
    // of the codes. The code is set before the command runs, which may already repaint with it.
    gSystemProjection.setCode(code);
    runPadCommand(cmd::kProjectionChangeButton);
    if (isRunning())
        close(true);
    return true;
}

void ProjectionDropDownWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    if (isHidden()) {
        Control::setDirty(false);
        return;
    }
    // Indexed by projection code; the count of labels must stay equal to kProjectionCodes, which
    // also sets the chooser's height.
    static const char* const kLabels[kProjectionCodes] = {"3DAxisLabel", "YZAxisLabel", "ZXAxisLabel", "XYAxisLabel",
                                                          "Auto"};
    ScrRect r(mRect);
    r.offset(x, y);
    context.pushState();
    context.setFont(0);
    context.setFontSize(12);
    context.setJustification(DeviceContext::kCentre);
    const int32_t current = gSystemProjection.getCode();
    const int32_t row = squareRow();
    for (int32_t i = 0; i < kProjectionCodes; ++i) {
        const int32_t top = r.getTop() + i * row;
        const int32_t scheme = i == current ? kCurrentScheme : 0;
        schemeBox(context, r.getLeft(), r.getRight(), top, top + row, scheme);
        context.setColor(scheme);
        drawText(context, currentText(kLabels[i]), r.getLeft() + 1, r.getRight() - 1, top + 1, top + row - 1, true,
                 false, 0);
    }
    context.popState();
    Window::paint(context, x, y, mode);
    setDirty(false);
}

// User-coordinate-system chooser

namespace {

int32_t currentUcs() { return gDatum.isValid() ? gDatum->getCurrentUcs() : 0; }
// Slot 0 is the temporary system; the saved ones follow it.
int32_t savedUcsCount() { return gDatum.isValid() ? gDatum->getUcsCount() - 1 : 0; }

}  // namespace

// The window has a fixed height of nine rows, whatever the number of saved systems.
RefFrameDropDownWindow::RefFrameDropDownWindow()
    : Window(ScrRect(getTopRightPadX() + 142, 61, 51, 9 * squareRow() + 1, ScrRect::kOriginSize), 0)
{}

bool RefFrameDropDownWindow::keyPress(int32_t key)
{
    if (key != kQuit)
        return false;
    runPadCommand(cmd::kUcsChangeButton);
    return true;
}

bool RefFrameDropDownWindow::touchPress(const ScrPoint& point, int32_t)
{
    if (!mRect.containsTouch(point))
        return false;
    playSound(1);
    const int32_t current = currentUcs();
    const int32_t saved = savedUcsCount();
    // While the temporary system is current, an extra first row offers to save it, and the saved
    // systems move down by one.
    const int32_t rows = current == 0 ? saved + 1 : saved;
    const int32_t y = point.getY();
    const int32_t row = squareRow();
    for (int32_t i = 0; i < rows && gDatum.isValid(); ++i) {
        if (y >= mRect.getTop() + row * (i + 1))
            continue;
        // With a saved system current, row 0 selects system 1. With the temporary one current, row
        // 0 saves it and row 1 selects system 1.
        if (current != 0)
            selectCoordinateSystem(i + 1);
        else if (i == 0)
            saveCoordinateSystem();
        else
            selectCoordinateSystem(i);
        break;
    }
    // Runs even when the touch fell below the last row, so such a touch selects nothing but still
    // counts as an answer.
    runPadCommand(cmd::kUcsChangeButton);
    return true;
}

void RefFrameDropDownWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    if (isHidden()) {
        Control::setDirty(false);
        return;
    }
    ScrRect r(mRect);
    r.offset(x, y);
    context.pushState();
    context.setFont(0);
    context.setFontSize(20);
    context.setJustification(DeviceContext::kCentre);
    const int32_t current = currentUcs();
    const int32_t saved = savedUcsCount();
    const int32_t row = squareRow();
    int32_t top = r.getTop();
    // The save row appears under the same condition as in touchPress(); changing one without the
    // other would shift the rows against the touches.
    if (current == 0) {
        drawShadedBox(context, r.getLeft(), r.getRight(), top, top + row, 0, 0xFFFF, kShading, 0);
        drawPicture(context, PadIcon::UcsSave, r.getLeft() + 4, top + 8, false);
        top += row;
    }
    // Numbering starts at 1 because slot 0 is not a saved system; k is both the number drawn and
    // the index compared with the current one.
    for (int32_t k = 1; k <= saved; ++k, top += row) {
        const int32_t scheme = k == current ? kCurrentScheme : 0;
        drawShadedBox(context, r.getLeft(), r.getRight(), top, top + row, 0, kColorSchemes[scheme].background, kShading,
                      0);
        drawPicture(context, PadIcon::UcsPicture, r.getLeft() + 4, top + 8, false);
        // Twelve characters hold any 32-bit number with its sign and terminating zero.
        char number[12];
        std::snprintf(number, sizeof number, "%d", static_cast<int>(k));
        context.setColor(scheme);
        int32_t px = r.getLeft() + 30;
        int32_t py = top + 30;
        drawString(context, String(number), px, py);
    }
    context.popState();
    Window::paint(context, x, y, mode);
    setDirty(false);
}
