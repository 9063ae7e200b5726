/*
 * Calibrates the touch screen by showing crosses one after another and recording how far each
 * touch lands from its node. The constructor lays out the inner nodes of a grid and sets zero
 * offsets for the touch input; touchPress() fills in one node per accepted touch, and after the
 * last one extrapolateBorders() derives the outer ring. accept() then hands the grid to the
 * miscellaneous page or the settings, and must run before close(), which frees the grid.
 * gTsCalibrating spans the whole run, so a second start returns at once.
 */
#include "setup/TouchScreenCalibration.h"

#include "devices/Sound.h"
#include "devices/TouchScreen.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/TextLayout.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "screens/core/MainState.h"
#include "screens/core/SetupPage.h"
#include "setup/MiscellaneousPage.h"
#include "setup/SetupWindow.h"
#include "string/String.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"

#include <cmath>
#include <cstdio>
#include <new>

bool gTsCalibrating = false;

namespace {

constexpr uint16_t kBackground = 0x5995;
constexpr int32_t kEnter = 16;
constexpr int32_t kFinish = 17;
constexpr int32_t kCancel = 18;
constexpr int32_t kCalibrationQuit = 19;
constexpr int32_t kCalibratingPressure = 6000;

// A stored size (inner nodes) outside 2 to 4 would build a grid the touch manager refuses; the
// settings' own lowest size, 3, is taken instead.
int32_t builtSize(int32_t setting) { return (setting < 2 || setting > 4 ? 3 : setting) + 2; }

// Words lie in the byte buffer low byte first, whatever the machine's own order: the bytes 01 02
// 00 00 read as 513.
int32_t readWord(const uint8_t* p)
{
    const uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                       static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    return static_cast<int32_t>(v);
}

void writeWord(uint8_t* p, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// Products are truncated toward zero before they are added.
int32_t scaled(int32_t difference, double t) { return static_cast<int32_t>(std::trunc(difference * t)); }

}  // namespace

TouchScreenCalibrationWindow::TouchScreenCalibrationWindow(const uint8_t* storedGrid, int32_t rowsSetting,
                                                           int32_t colsSetting, bool resumeSetupFinish)
    : ModalWindow(ScrRect(0, 0, 799, 599), 0, false, 0.0), mRows(builtSize(rowsSetting)), mCols(builtSize(colsSetting)),
      mResumeSetupFinish(resumeSetupFinish), mSavedGrid(storedGrid), mRowsSetting(rowsSetting),
      mColsSetting(colsSetting)
{
    mGrid = new (std::nothrow) uint8_t[kGridBytes]();
    if (mGrid == nullptr)
        gOtLog << "Unable to allocate memory for touch screen calibration" << '\n';
    // Touches arrive uncorrected while the targets are taken.
    setTouchOffsets(mGrid, mRows - 2, mCols - 2);
    setTouchPressure(kCalibratingPressure);
    // mRows and mCols count the border ring, so a setting of 3 gives 5 by 5 nodes with 3 by 3
    // targets. The steps are then 700 / 2 = 350 and 500 / 2 = 250, which puts targets at x 50,
    // 400, 750 and y 50, 300, 550. builtSize() gives at least 4, so the divisors are never zero.
    mStepX = 700 / (mCols - 3);
    mStepY = 500 / (mRows - 3);
    if (mGrid == nullptr)
        return;
    for (int32_t i = 1; i <= mRows - 2; ++i)
        for (int32_t j = 1; j <= mCols - 2; ++j)
            setNode(i * mCols + j, Node{(j - 1) * mStepX + 50, (i - 1) * mStepY + 50, 0, 0});
}

// close() leaves a null pointer behind, so the grid is not freed twice; this delete covers a
// window that never ran.
TouchScreenCalibrationWindow::~TouchScreenCalibrationWindow() { delete[] mGrid; }

TouchScreenCalibrationWindow::Node TouchScreenCalibrationWindow::node(int32_t index) const
{
    if (mGrid == nullptr || index < 0 || index >= kNodes)
        return Node{0, 0, 0, 0};
    // A node takes 16 bytes: x, y, dx and dy, four bytes each, so node 6 starts at byte 96.
    const uint8_t* p = mGrid + index * 16;
    return Node{readWord(p), readWord(p + 4), readWord(p + 8), readWord(p + 12)};
}

void TouchScreenCalibrationWindow::setNode(int32_t index, const Node& node)
{
    if (mGrid == nullptr || index < 0 || index >= kNodes)
        return;
    uint8_t* p = mGrid + index * 16;
    writeWord(p, node.x);
    writeWord(p + 4, node.y);
    writeWord(p + 8, node.dx);
    writeWord(p + 12, node.dy);
}

TouchScreenCalibrationWindow::Node TouchScreenCalibrationWindow::target() const { return node(mRow * mCols + mCol); }

// Goes back to the first target, node 6 in a grid five columns wide. The pressure sum is left
// alone, so whoever starts a new round must zero it, as the cancel key does.
void TouchScreenCalibrationWindow::restart()
{
    mShowResults = false;
    mRow = 1;
    mCol = 1;
}

void TouchScreenCalibrationWindow::accept()
{
    if (mGrid == nullptr)
        return;
    // While setup is open the result goes to its miscellaneous page; the settings are written
    // directly only outside setup.
    if (gSetupActive) {
        if (gSetupMiscellaneousWindow != nullptr)
            gSetupMiscellaneousWindow->applyTouchCalibration(mGrid, mPressureSum);
        return;
    }
    if (!gSetupSettings.isValid())
        return;
    SetupSettings& settings = *gSetupSettings;
    settings.setTsCalibrated();
    // The size the grid was built with, so that the touch manager takes the grid stored below.
    if (settings.getTsGridRows() != mRows - 2)
        settings.setTsGridRows(mRows - 2);
    if (settings.getTsGridCols() != mCols - 2)
        settings.setTsGridCols(mCols - 2);
    settings.setTsOffsets(mGrid);
    settings.setTsPressure(mPressureSum);
    applyTouchSettings();
}

bool TouchScreenCalibrationWindow::touchPress(const ScrPoint& point, int32_t pressure)
{
    if (mShowResults || mGrid == nullptr)
        return true;
    const int32_t n = mRow * mCols + mCol;
    Node taken = node(n);
    // The error is taken against the node itself, not the corner where its cross is drawn.
    const int32_t ex = taken.x - point.getX();
    const int32_t ey = taken.y - point.getY();
    // A touch more than a quarter of the node spacing away is ignored without a click and the
    // target stays. With a step of 350, an error of 87 pixels passes (0.249) and 88 does not
    // (0.251).
    if (std::abs(static_cast<double>(ex)) / mStepX > 0.25 || std::abs(static_cast<double>(ey)) / mStepY > 0.25)
        return true;
    playSound(kKeyClick);
    taken.dx = ex;
    taken.dy = ey;
    setNode(n, taken);
    mPressures[n] = pressure;
    mPressureSum += pressure;
    // Target columns run from 1 to mCols - 2; with five columns, reaching 4, the border, wraps to
    // column 1 of the next row.
    if (++mCol == mCols - 1) {
        mCol = 1;
        ++mRow;
    }
    if (mRow == mRows - 1) {
        // The member changes meaning here, from the sum to the pressure value that accept() passes
        // on. The divisor is half the number of targets in whole numbers: nine touches of 1000
        // give 9000 / 4 = 2250.
        mPressureSum = mPressureSum / ((mRows - 2) * (mCols - 2) / 2);
        extrapolateBorders();
        mShowResults = true;
        if (!gSystemConfig.isDebugEnabled()) {
            accept();
            restart();
            close(true);
        }
    }
    gPaintScheduler.requestPaint();
    setDirty(true);
    return true;
}

bool TouchScreenCalibrationWindow::keyPress(int32_t key)
{
    switch (key) {
    case kEnter:
    case kFinish:
        // Ignored until the last target is taken. The order below matters, as close() frees the
        // grid that accept() reads.
        if (mShowResults) {
            accept();
            restart();
            close(true);
        }
        break;
    case kCancel:
        restart();
        mPressureSum = 0;
        gPaintScheduler.requestPaint();
        setDirty(true);
        break;
    case kCalibrationQuit:
        // Undoes what the constructor did to the touch input: the stored offsets and pressure
        // replace the zero grid and the calibrating pressure.
        setTouchOffsets(mSavedGrid, mRowsSetting, mColsSetting);
        if (gSetupSettings.isValid())
            setTouchPressure(gSetupSettings->getTsPressure());
        restart();
        close(true);
        break;
    default:
        break;
    }
    return true;
}

void TouchScreenCalibrationWindow::close(bool repaint)
{
    if (!isRunning())
        return;
    delete[] mGrid;
    mGrid = nullptr;
    if (gSetupActive && mResumeSetupFinish)
        resumeSetupFinish();
    gTsCalibrating = false;
    ModalWindow::close(repaint);
}

// Fills the outer ring by continuing the line through the two nearest inner nodes, which needs at
// least two targets per row and column; builtSize() ensures that.
void TouchScreenCalibrationWindow::extrapolateBorders()
{
    if (mGrid == nullptr)
        return;
    const int32_t r = mRows;
    const int32_t c = mCols;
    for (int32_t i = 1; i <= r - 2; ++i) {
        const int32_t k = i * c;
        Node left = node(k);
        const Node a = node(k + 1);
        const Node b = node(k + 2);
        left.x = 0;
        left.y = a.y;
        // Example for the left edge: a.x 50 and b.x 400 give t = 50 / 350, about 0.143. With
        // errors of 10 and 30 the edge gets 10 - trunc(20 * 0.143) = 10 - 2 = 8.
        double t = b.x - a.x;
        if (t != 0)
            t = (a.x - left.x) / t;
        left.dx = a.dx - scaled(b.dx - a.dx, t);
        left.dy = a.dy - scaled(b.dy - a.dy, t);
        setNode(k, left);

        const int32_t m = k + c - 1;
        Node right = node(m);
        const Node p = node(m - 1);
        const Node q = node(m - 2);
        right.x = 799;
        right.y = p.y;
        t = p.x - q.x;
        if (t != 0)
            t = (right.x - p.x) / t;
        right.dx = p.dx + scaled(p.dx - q.dx, t);
        right.dy = p.dy + scaled(p.dy - q.dy, t);
        setNode(m, right);
    }
    // Must run second: it covers the corners too, and for them it reads the left and right edge
    // nodes filled in above.
    for (int32_t j = 0; j <= c - 1; ++j) {
        Node top = node(j);
        const Node a = node(j + c);
        const Node b = node(j + 2 * c);
        top.y = 0;
        top.x = a.x;
        double t = b.y - a.y;
        if (t != 0)
            t = (a.y - top.y) / t;
        top.dx = a.dx - scaled(b.dx - a.dx, t);
        top.dy = a.dy - scaled(b.dy - a.dy, t);
        setNode(j, top);

        const int32_t f = j + (r - 1) * c;
        Node bottom = node(f);
        const Node p = node(f - c);
        const Node q = node(f - 2 * c);
        bottom.y = 599;
        bottom.x = p.x;
        t = p.y - q.y;
        if (t != 0)
            t = (bottom.y - p.y) / t;
        bottom.dx = p.dx + scaled(p.dx - q.dx, t);
        bottom.dy = p.dy + scaled(p.dy - q.dy, t);
        setNode(f, bottom);
    }
}

void TouchScreenCalibrationWindow::paint(DeviceContext& context, int16_t, int16_t, int32_t)
{
    context.clearScreen(kBackground);
    context.pushState();
    context.setJustification(DeviceContext::kCentre);
    context.setColor(5);
    if (!mShowResults) {
        context.setFontSize(8);
        TextExtent extent;
        getTextExtent(context, String("x"), extent);
        if (mGrid != nullptr) {
            const Node n = target();
            mMarkX = n.x - extent.width / 2;
            mMarkY = n.y + extent.height / 2;
            int32_t x = mMarkX;
            int32_t y = mMarkY;
            drawString(context, String("X"), x, y);
            context.setFontSize(24);
            // Two lines of 24 points need 76 of the box's 80 rows; the context's margin would leave room for one.
            context.setMargin(0);
            // Keeps the text away from the cross: a mark in the upper half puts it at 320 to 400,
            // a lower one at 200 to 280.
            const int32_t top = mMarkY < 300 ? 320 : 200;
            drawMultilineText(context, currentText("TsCalInstructions"), 100, 700, top, top + 80, false, 0);
        }
    } else {
        context.setFontSize(12);
        int32_t bandTop = 0;
        for (int32_t i = 0; i < mRows; ++i) {
            // Multiplying before dividing keeps rounding from adding up, and the last band ends at
            // 599, the last screen row, instead of 600.
            const int32_t bandEnd = i == mRows - 1 ? 599 : (i + 1) * 600 / mRows;
            if (i < mRows - 1)
                drawLine(context, 0, static_cast<uint32_t>(bandEnd), 799, static_cast<uint32_t>(bandEnd), 0);
            int32_t columnLeft = 0;
            for (int32_t j = 0; j < mCols; ++j) {
                const int32_t columnEnd = j == mCols - 1 ? 799 : (j + 1) * 800 / mCols;
                if (i == 0 && j < mCols - 1)
                    drawLine(context, static_cast<uint32_t>(columnEnd), 0, static_cast<uint32_t>(columnEnd), 599, 0);
                const int32_t index = i * mCols + j;
                const Node n = node(index);
                char text[128];
                std::snprintf(text, sizeof text, "X: %d, Diff: %d\nY: %d, Diff: %d\nPressure: %d", n.x, n.dx, n.y, n.dy,
                              mPressures[index]);
                drawMultilineText(context, String(text), columnLeft, columnEnd, bandTop, bandEnd, false, 0);
                columnLeft = columnEnd;
            }
            bandTop = bandEnd;
        }
    }
    context.popState();
    setDirty(false);
}

namespace {

void runCalibration(bool resumeSetupFinish)
{
    const SetupSettings* settings = gSetupSettings.isValid() ? &*gSetupSettings : nullptr;
    auto* window = new (std::nothrow) TouchScreenCalibrationWindow(
        settings != nullptr ? settings->getTsOffsets() : nullptr, settings != nullptr ? settings->getTsGridRows() : 3,
        settings != nullptr ? settings->getTsGridCols() : 3, resumeSetupFinish);
    if (window == nullptr || !gDesktop.isValid()) {
        delete window;
        gTsCalibrating = false;
        return;
    }
    // Holds a reference of its own, so the window outlives the modal run even if the desktop lets
    // go of it on closing.
    CountPtr<Control> held(window);
    gDesktop->addChild(held);
    window->setDirty(true);
    window->runModal();
    gTsCalibrating = false;
}

}  // namespace

void calibrateTouchScreen()
{
    if (gTsCalibrating)
        return;
    gTsCalibrating = true;
    if (gSetupActive && gSetupMiscellaneousWindow != nullptr)
        SetupWindow::saveCurrentPage();
    runCalibration(false);
}

void calibrateTouchScreenFromSetup()
{
    if (gTsCalibrating)
        return;
    // Set before the message box, so that another start while it is open returns at once.
    gTsCalibrating = true;
    showMessageBox(currentText("TsCalNeeded"), 0, 0, 10, nullptr, true, 400, 170);
    if (gSetupMiscellaneousWindow == nullptr) {
        gTsCalibrating = false;
        return;
    }
    // Read after the message: close() resumes finishing setup only if leaving was allowed at this
    // point.
    runCalibration(gSetupLeaveAllowed);
}

int32_t calibrateTouchScreenCommand(ParamList&, ParamList&, ParamList&)
{
    calibrateTouchScreen();
    return 0;
}

int32_t calibrateTouchScreenFromSetupCommand(ParamList&, ParamList&, ParamList&)
{
    calibrateTouchScreenFromSetup();
    return 0;
}
