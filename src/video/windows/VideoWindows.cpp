/*
 * Shows the live picture with its edge-quality bar and position readout, and runs the boxes that
 * change tool, colour, options and calibration. Idle ticks drive the overlay and repaint the bar
 * and readout in pass 1, while full paints use pass 0. Buttons in the boxes reach the centre
 * window through bus commands that raise events, whose handlers find the window in the registered
 * parameters and pass it a code. The window holds a box in a member while it is open, and the
 * handlers act on that member. Lifetime matters: the bus and the idle list hold raw links, so
 * destructors take them back.
 */
#include "video/windows/VideoWindows.h"
#include "devices/BusNames.h"
#include "probes/core/BusNames.h"
#include "ui/SetupFrameClient.h"
#include "video/core/BusNames.h"
#include "video/windows/BusNames.h"

#include "services/Archive.h"

#include "devices/AxisMotion.h"
#include "devices/Sound.h"
#include "features/core/Feature.h"
#include "features/core/FeatureConstruction.h"
#include "features/core/FeatureList.h"
#include "features/core/MeasuredFeature.h"
#include "geometry/core/ConstructionGeometry.h"
#include "geometry/core/Datum.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/ScrContext.h"
#include "measure/Measurement.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemConfig.h"
#include "misc/TimerCmdList.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "programs/core/ProgramCursor.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStep.h"
#include "programs/core/UndoStack.h"
#include "screens/core/MainHelpWindow.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTabsWindow.h"
#include "screens/core/MainWindow.h"
#include "screens/core/SetupPage.h"
#include "services/CoordinateSystem.h"
#include "text/TextList.h"
#include "tolerances/core/Tol.h"
#include "ui/ButtonControl.h"
#include "ui/ButtonFace.h"
#include "ui/DesktopWindow.h"
#include "ui/FillControl.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"
#include "video/core/HalvaneCalibration.h"
#include "video/core/LiveVideo.h"
#include "video/core/Magnification.h"
#include "video/core/MultiEdge.h"
#include "video/core/VideoAutoEnter.h"
#include "video/core/VideoDraw.h"
#include "video/core/VideoGeometry.h"
#include "video/core/VideoOptionsWindow.h"
#include "video/core/VideoSettings.h"
#include "video/windows/VideoIcons.h"

#include <cstring>
#include <new>

// Indexed by the negated code of a palette button: code -3 picks entry 3, the value 248.
// handleConfigCode accepts 0 down to -8, so the nine entries and that range have to change
// together.
const uint16_t gCrosshairPalette[kPaletteSize] = {0, 54172, 65535, 248, 57351, 7936, 8184, 57599, 65287};

namespace {

constexpr int32_t kEnter = 16;
constexpr int32_t kFinish = 17;
constexpr int32_t kQuit = 19;
// Lies outside the palette codes (0 to -8) and the tool codes (1 to 4 and 100), so an event
// without a number is not taken for a choice. The options window's handler still closes its box on
// it, without applying anything.
constexpr int16_t kCodeIgnored = -100;
constexpr int16_t kCodeToolOptions = 100;
constexpr uint16_t kBarGrey = 6342;
// The quality bar's black strip: the window's last 22 columns.
constexpr int32_t kBarWidth = 22;
constexpr int32_t kVideoCentreRow = 303;
// A text that no formatted value equals. A row whose remembered text is this one counts as not yet
// drawn, so its label and its whole value are drawn at the next paint.
const char* const kSentinel = "))))))))))";

// Rows of the readout by feature type code: in mode 2, otherwise.
constexpr int32_t kRowsZero[12] = {0, 2, 2, 2, 0, 2, 0, 2, 2, 3, 2, 2};
constexpr int32_t kRowsShown[12] = {1, 3, 4, 4, 3, 3, 2, 2, 4, 4, 3, 4};
// The one type whose row count already has room for a Z row, so getRowCount adds none for it
// outside mode 2.
constexpr int32_t kSphereType = 9;
constexpr int32_t kMaxRows = 4;

// First index is the display mode, second the row. Where "t" or "p" stands, paintLiveRows switches
// to font 2 for the label.
const char* const kLabels[3][4] = {{"X", "Y", "Z", "Q"}, {"R", "t", "Z", "Q"}, {"R", "p", "t", "Q"}};

int32_t displayMode() { return gDisplaySettings.isValid() ? gDisplaySettings->getDisplayMode() : 0; }

// Two to four rows. With the Z axis off and the Q axis on the answer is 3, and the third row is
// then Q, not Z; this is why row 2 is mapped to axis 3 in several places below.
int32_t axisRows() { return 2 + (gSystemConfig.isZAxisEnabled() ? 1 : 0) + (gSystemConfig.isQAxisEnabled() ? 1 : 0); }

bool showingImageFeature() { return archive().isImageFeatureShown(); }

// The feature the readout shows: the program cursor's step's under "dprog", else the selected
// feature under "disp".
bool shownFeature(CountPtr<Feature>& out)
{
    // Emptied first, so the early false returns leave no feature of an earlier call in the
    // caller's pointer.
    out = CountPtr<Feature>();
    if (!gFeatureList.isValid())
        return false;
    // The program's step has the first word: when it has no feature the answer is false, and the
    // last measured feature is not used in its place.
    if (gFeatureList->getDprog()) {
        CountPtr<ProgramStep> step;
        if (!gProgramCursor.getCurrentStep(step) || !step.isValid())
            return false;
        return step->getFeature(out) && out.isValid();
    }
    if (gFeatureList->getDisp() && gLastFeature.isValid()) {
        out = gLastFeature;
        return true;
    }
    return false;
}

// Row of a percentage on the bar's scale, which starts 3 rows above the bottom and is height - 11
// rows long. With bottom 413, height 411 and 50 percent the offset is 200 rows, so the row is 210.
int32_t contrastRow(int32_t bottom, int32_t height, int32_t percent)
{
    return bottom - 3 - static_cast<int32_t>(static_cast<double>(percent) * (height - 11) / 100.0);
}

// The reverse of contrastRow, and it must keep the same 3 and 11. Row 210 with bottom 413 and
// height 411 gives (413 - 213) * 100 / 400 = 50. The fraction is cut off, and a row off the scale
// gives a figure below 0 or above 100.
int32_t thresholdFromTouch(int32_t bottom, int32_t height, int32_t y)
{
    return static_cast<int32_t>(static_cast<double>(bottom - (y + 3)) * 100.0 / (height - 11));
}

// An open modal window's rectangle meets the area (or holds the point).
bool modalRectHit(const ScrRect& area, const ScrPoint* point)
{
    // With a point given, the area is not looked at, so a caller that tests a point may pass an
    // empty rectangle. An entry that cannot be read or is empty is passed over, and the first hit
    // ends the search.
    for (auto* p = gModalRects.firstPos(); gModalRects.validPos(p); p = gModalRects.nextPos(p)) {
        CountPtr<ScrRect> modal;
        if (!gModalRects.getPos(p, modal) || !modal.isValid())
            continue;
        if (point != nullptr ? modal->contains(*point) : area.intersects(*modal))
            return true;
    }
    return false;
}

// Paints at once on a context of its own instead of waiting for the scheduler. The dirty flag is
// set before the paint because MainVideoWindow::paint turns a dirty window's pass into pass 0.
void repaintWith(Control& control)
{
    ScrContext context;
    control.setDirty(true);
    control.paint(context, control.getOriginX(), control.getOriginY(), 0);
}

// The stage has moved, so the kept markers no longer lie on their points and the old peak of the
// quality bar means nothing; setMode(0) lets the peak fall back to the present value.
int32_t onVideoDroMove(ParamList&, ParamList& registered)
{
    clearKeptPointMarkers();
    VideoBackgroundControl* control = nullptr;
    registered.getPointer(0, control);
    if (control != nullptr)
        control->setMode(0);
    return 0;
}

// Slot 0 holds the pointer that the constructor stored, and it must be read back as the same type.
// The destructor unregisters the events, so a handler does not meet a window that is gone.
MainVideoWindow* windowOf(ParamList& registered)
{
    MainVideoWindow* window = nullptr;
    registered.getPointer(0, window);
    return window;
}

// The button's number arrives in slot 0. If it is missing, the handler gets the ignored code and
// leaves the box as it is.
int32_t onConfigEvent(ParamList& arguments, ParamList& registered)
{
    if (MainVideoWindow* window = windowOf(registered))
        window->handleConfigCode(readShortOr(arguments, 0, kCodeIgnored));
    return 0;
}

int32_t onOptionsEvent(ParamList& arguments, ParamList& registered)
{
    if (MainVideoWindow* window = windowOf(registered))
        window->handleOptionsCode(readShortOr(arguments, 0, kCodeIgnored));
    return 0;
}

int32_t onHalvaneEvent(ParamList& arguments, ParamList& registered)
{
    if (MainVideoWindow* window = windowOf(registered))
        window->handleHalvaneCode(readShortOr(arguments, 0, kCodeIgnored));
    return 0;
}

// The window that "VideoDisable" reaches: the command outlives any one window.
MainVideoWindow* gLiveVideoWindow = nullptr;

// Reads the global at the time of the call, not a pointer stored at registration. With no centre
// window alive it does nothing and still answers 1.
int32_t videoDisableCommand(ParamList&, ParamList&, ParamList&)
{
    if (gLiveVideoWindow != nullptr)
        gLiveVideoWindow->disableVideo();
    return 1;
}

// The laser spot's radius on the picture depends on the magnification, so it is set again after a
// change. The window's constructor makes the same call once for the starting magnification.
int32_t onMagChange(ParamList&, ParamList&)
{
    setLaserSpotRadius();
    return 0;
}

void setMainViewMode(int32_t mode)
{
    if (MainWindow* main = mainWindow())
        main->setViewMode(mode, false);
}

// FINISH to the shown setup page, out of the setup centre, then the live picture.
void leaveSetupForVideo()
{
    // The setup centre has to go before a calibration starts: idleTick returns at once while
    // gSetupActive is set, so the video would get no ticks. View mode 0 then brings the centre
    // picture, where the ticks run in full.
    if (gSetupActive)
        leaveSetupCentre();
    setMainViewMode(0);
}

}  // namespace

// ---- the frame with the edge-quality bar

VideoBackgroundControl::VideoBackgroundControl(const ScrRect& rect) : ThreeSidedDeepControl(rect)
{
    // The event keeps a raw pointer to this control, so the subscription must not outlive it; the
    // destructor ends it.
    ParamList registered;
    registered.setPointer(0, this);
    mMoveSubscription = EVT_Register(evt::kVideoDroMoveEvent, 128, false, onVideoDroMove, registered);
}

VideoBackgroundControl::~VideoBackgroundControl() { EVT_Unregister(mMoveSubscription); }

// The number is not used. What a call does is mark the peak for a reset, and the next paint then
// puts the peak marker at the present bar. The mark also gets a pass 1 paint past its early
// return.
void VideoBackgroundControl::setMode(int32_t) { mResetPeak = true; }

// The same scale as contrastRow, with the quality as the percentage, so that bar, peak and
// threshold can be compared by row. With height 411 a quality of 25 ends 100 rows above the
// scale's foot.
int32_t VideoBackgroundControl::barTop(double quality, int32_t oy) const
{
    const int32_t bottom = mRect.getBottom() + oy;
    return bottom - 3 - static_cast<int32_t>(quality * (mRect.getHeight() - 11) / 100.0);
}

// Drags the contrast threshold. The zone is worked out from the present threshold at each move, so
// it travels with the finger; a move outside it is refused.
bool VideoBackgroundControl::touchMove(const ScrPoint& point, int32_t)
{
    if (gVedLockContrast || showingImageFeature())
        return false;
    const int32_t row = contrastRow(mRect.getBottom(), mRect.getHeight(), gVedContrastThreshold);
    // 70 rows to either side, against 40 for the first press in MainVideoWindow::touchPress, so a
    // quick drag does not lose the marker as easily as a press must find it.
    const ScrRect zone(mRect.getRight() - 60, row - 70, mRect.getRight(), row + 70);
    if (!zone.containsTouch(point))
        return false;
    // Needed for the marker to follow the finger: a paint in pass 1 compares the bar alone, and
    // without this mark it would return before looking at the threshold.
    mResetPeak = true;
    setContrastThreshold(thresholdFromTouch(mRect.getBottom(), mRect.getHeight(), point.getY()));
    return true;
}

// Pass 0 draws the frame and the black strip before the bar; other passes renew the bar and its
// two markers. Nothing is drawn, and the dirty flag stays, while the picture is not live.
void VideoBackgroundControl::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    if (mHidden || !isVideoLive())
        return;
    const int32_t left = mRect.getLeft() + x, right = mRect.getRight() + x;
    const int32_t top = mRect.getTop() + y, bottom = mRect.getBottom() + y;
    if (mode == 0) {
        drawThreeSidedDeepPanel(context, left, right, top, bottom, 23, 5, 16);
        context.fillRect(right - 21, right, top + 4, bottom - 1, 0);
        if (gMainTabs != nullptr)
            gMainTabs->setDirty(true);
    }
    const int32_t bar = barTop(vedGetEdgeQuality(), y);
    // The idle tick comes here again and again, so an unmoved bar ends the paint. A changed
    // threshold is not noticed by this test; whoever changes it has to set mResetPeak, directly or
    // through setMode.
    if (mode == 1 && !mResetPeak && bar == mLastBarTop) {
        mDirty = false;
        return;
    }
    const int32_t threshold = contrastRow(bottom, mRect.getHeight(), gVedContrastThreshold);
    const int32_t column = gSystemConfig.isInvertedDisplay() ? right - 10 : right - 14;
    // The threshold marker gives way when it is within 2 rows of the peak marker. With the peak at
    // row 200 it is left out from 198 to 202 and drawn at 203. The peak used here is the one from
    // before this paint's update.
    const bool drawThreshold = threshold > mPeakY + 2 || threshold < mPeakY - 2;
    bool moved = false;
    if (drawThreshold && threshold != mThresholdY) {
        // The old marker is blacked out while mThresholdY still holds its row; only then is the
        // new row stored.
        context.fillRect(column - 5, column + 5, mThresholdY - 5, mThresholdY + 5, 0);
        mThresholdY = threshold;
        moved = true;
    }
    mLastBarTop = bar;
    // Rows grow downwards, so a smaller row is a better quality. The peak marker rises with the
    // bar at once but stays when the bar falls, until a reset. Its old place has to be erased
    // before mPeakY changes.
    if (mResetPeak || bar < mPeakY) {
        context.fillRect(right - 18, right - 3, mPeakY - 2, mPeakY + 2, 0);
        mPeakY = bar;
        mResetPeak = false;
    }
    // Normally the black ends where the bar begins. After a moved threshold it goes down to the
    // foot of the strip, because the marker reaches further left (right - 19 on a normal display)
    // than the grey bar (right - 15), which would not cover that part.
    context.fillRect(right - 21, right - 5, top + 4, moved ? bottom - 1 : bar, 0);
    context.fillRect(right - 15, right - 5, bar, bottom - 1, kBarGrey);
    // The peak marker (15 x 5) and the threshold marker (10 x 10), hollow while the contrast
    // is locked.
    context.fillRect(right - 17, right - 3, mPeakY - 2, mPeakY + 2, 65535);
    if (drawThreshold) {
        if (gVedLockContrast) {
            context.fillRect(column - 5, column + 4, mThresholdY - 5, mThresholdY - 4, 248);
            context.fillRect(column - 5, column + 4, mThresholdY + 3, mThresholdY + 4, 248);
        } else {
            context.fillRect(column - 5, column + 4, mThresholdY - 5, mThresholdY + 4, 248);
        }
    }
    mDirty = false;
}

// ---- the readout

VideoDroControl::VideoDroControl(const ScrRect& rect, Window* owner) : DeepControl(rect, 0), mOwner(owner)
{
    // No row has been drawn yet, and the sentinel makes the first paint draw label and value in
    // full.
    for (String& text : mRowTexts)
        text = String(kSentinel);
    const int32_t left = rect.getLeft(), top = rect.getTop(), width = rect.getWidth();
    mPanelRect = ScrRect(left, top, width, 105, ScrRect::kOriginSize);
    mButtonRect = ScrRect(rect.getRight() - 50, top, 50, 30, ScrRect::kOriginSize);
    // The row boxes of mode 2, below the 30-row button. With a pane top of 10 they start at rows
    // 50, 90, 130 and 170. These rectangles are relative to the parent window, as are the panel's
    // and the button's.
    for (int32_t i = 0; i < kMaxRows; ++i)
        mRowRects[i] = ScrRect(left, top + 40 * (i + 1), width, 30, ScrRect::kOriginSize);
}

// Depends on mMode: mode 2 counts the rows of the last feature, if the last paint was showing
// features, while the other modes ask shownFeature. A caller that wants the count for mode 2 must
// set mMode first, as touchPress does.
int32_t VideoDroControl::getRowCount() const
{
    CountPtr<Feature> feature;
    const bool shown = mMode == 2 ? (mShowsFeature && gLastFeature.isValid()) : shownFeature(feature);
    if (mMode == 2 && shown)
        feature = gLastFeature;
    // Without a feature the rows are the live axes, so the count follows the axes that are
    // switched on.
    if (!shown)
        return axisRows();
    const int32_t type = feature->getType();
    int32_t rows = 0;
    // A type outside the tables starts with no rows; a Z row can still give it some.
    if (type >= 0 && type < 12)
        rows = mMode == 2 ? kRowsZero[type] : kRowsShown[type];
    // In mode 2 a Z row means three rows whatever the table says. Otherwise it adds one: type 1
    // goes from 3 to 4, and type 2 from 4 to 5, which the limit below brings back to 4.
    if (feature->values().hasZRow()) {
        if (mMode == 2)
            rows = 3;
        else if (type != kSphereType)
            ++rows;
    }
    // Four texts and rectangles exist: a Z row of a four-row feature is not a fifth.
    return rows > kMaxRows ? kMaxRows : rows;
}

// An unknown display mode falls back to the first label set, and a row outside 0 to 3 gives an
// empty label. With the Z axis off, the third row takes the Q label.
const char* VideoDroControl::getAxisLabel(int32_t row)
{
    int32_t mode = displayMode();
    if (mode < 0 || mode > 2)
        mode = 0;
    if (row == 2 && !gSystemConfig.isZAxisEnabled())
        row = 3;
    return row >= 0 && row < 4 ? kLabels[mode][row] : "";
}

// The position holds X, Y, Z and Q in that order. The rotary row is tested first, because with the
// Z axis off row 2 must show position[3] and not the Z value.
String VideoDroControl::formatAxisValue(int32_t row, const double (&position)[4])
{
    if (!gDisplaySettings.isValid())
        return String();
    const bool rotary = row == 3 || (row == 2 && !gSystemConfig.isZAxisEnabled());
    if (rotary)
        return gDisplaySettings->formatAngleSigned(position[3]);
    // The first two rows are worked out together from X and Y: with X 3 and Y 4, row 0 shows the
    // radius 5 and row 1 the angle. The Z row takes the plain path below.
    if (displayMode() == 1 && row < 2) {
        double radius = 0.0, angle = 0.0;
        cartesianToPolar(position[0], position[1], radius, angle);
        return row == 0 ? gDisplaySettings->formatLinear(radius) : gDisplaySettings->formatAngle(angle);
    }
    return gDisplaySettings->formatLinear(position[row < 3 ? row : 2]);
}

// The position the live rows show: the last edge point if there is one, else the crosshair's place
// in part coordinates. An axis that is switched off reads 0, and so does Q without a datum.
void getLivePartPosition(double (&out)[4])
{
    double edge[3];
    if (vedGetLastEdgePoint(edge)) {
        out[0] = edge[0], out[1] = edge[1], out[2] = edge[2];
    } else {
        PosVec part;
        vedGetCrosshairPartPosition(part);
        out[0] = part.x(), out[1] = part.y(), out[2] = part.z();
    }
    if (!gSystemConfig.isZAxisEnabled())
        out[2] = 0.0;
    out[3] = gSystemConfig.isQAxisEnabled() && gDatum.isValid() ? gDatum->getQ() : 0.0;
}

// Draws the axis rows so that an unchanged one costs little: the label is redrawn on a full paint
// or after a sentinel, and the value is compared with the text kept in mRowTexts from the last
// paint.
void VideoDroControl::paintLiveRows(DeviceContext& context, int32_t left, int32_t top, int32_t rows, bool full,
                                    bool inRects)
{
    double position[4];
    getLivePartPosition(position);
    for (int32_t n = 0; n < rows && n < kMaxRows; ++n) {
        // The row's number is not the axis number when the Z axis is off: row 2 then stands for
        // axis 3, whose error flag is the one to ask.
        const int32_t axis = n == 2 && !gSystemConfig.isZAxisEnabled() ? 3 : n;
        // The alarm acts on the change, not on the state: the sound plays once when the flag
        // appears, and mAxisAlarm keeps later paints silent. Both changes put the sentinel in the
        // row, so dashes and digits replace one another completely.
        if (isAxisErrorFlagged(axis) && !mAxisAlarm[n]) {
            playSound(3);
            mAxisAlarm[n] = true;
            mRowTexts[n] = String(kSentinel);
        } else if (!isAxisErrorFlagged(axis) && mAxisAlarm[n]) {
            mAxisAlarm[n] = false;
            mRowTexts[n] = String(kSentinel);
        }
        // The row boxes are relative to the parent, so the paint's offset (top less the pane's own
        // top) is added. Without boxes the rows are 25 apart, starting from the panel's top.
        const int32_t rowTop = inRects ? mRowRects[n].getTop() + (top - mRect.getTop()) : top + 25 * n;
        const char* label = getAxisLabel(n);
        context.pushState();
        context.setColor(8);
        context.setFontSize(16);
        context.setFont(std::strcmp(label, "t") == 0 || std::strcmp(label, "p") == 0 ? 2 : 0);
        context.setJustification(DeviceContext::kLeft);
        if (full || mRowTexts[n] == String(kSentinel)) {
            int32_t lx = left + 10, ly = rowTop + 20;
            drawString(context, String(label), lx, ly);
        }
        context.setColor(2);
        context.setFont(0);
        // A flagged axis shows dashes instead of a number, since its position cannot be relied on
        // until the flag is cleared.
        const String value = mAxisAlarm[n] ? String("----------") : formatAxisValue(n, position);
        // Fixed digit cells: a value of another length or layout is erased whole before it is
        // drawn, so no erase of an old character cuts into a new one.
        TextExtent digit;
        getTextExtent(context, String("0"), digit);
        drawTextUpdate(context, value, full ? String(kSentinel) : mRowTexts[n], left + 28, rowTop + 20,
                       digit.width + 1);
        context.popState();
        mRowTexts[n] = value;
    }
}

// Works in two rounds, because the values are lined up on their decimal points: the first collects
// the texts and finds the widest label and the widest whole part, and the second places and draws
// the rows with those widths.
void VideoDroControl::paintFeatureRows(DeviceContext& context, const CountPtr<Feature>& feature, int32_t left,
                                       int32_t top, int32_t rows, bool failed, bool inRects, bool full)
{
    String labels[kMaxRows], subs[kMaxRows], values[kMaxRows];
    // A row's value kind is its label's font: an angle's Greek letter is the symbol font's.
    int32_t labelFonts[kMaxRows] = {};
    int32_t widestLabel = 0, widestInteger = 0, integerWidth[kMaxRows] = {};
    bool aligned[kMaxRows] = {};
    context.pushState();
    context.setFontSize(14);
    context.setColor(8);
    for (int32_t n = 0; n < rows; ++n) {
        QuickString valueAction;
        LabelToggle labelToggle = LabelToggle::kNone;
        feature->getResultRow(n, labels[n], subs[n], values[n], valueAction, labelFonts[n], labelToggle);
        uint32_t mark = 0;
        // Looks for the character to line up on, the decimal point or the degree sign (176),
        // whichever comes first.
        while (mark < values[n].length() && values[n][mark] != '.' && values[n][mark] != 176)
            ++mark;
        // A value with neither character, such as a plain word or count, takes no part in the
        // widths and is later drawn straight after its label.
        if (mark >= values[n].length())
            continue;
        aligned[n] = true;
        TextExtent extent;
        // The label is measured in its own font and the whole part in font 0, the fonts they are
        // drawn in, or the columns would not meet.
        context.setFont(labelFonts[n]);
        getTextExtent(context, labels[n], extent);
        context.setFont(0);
        widestLabel = extent.width > widestLabel ? extent.width : widestLabel;
        String integer;
        for (uint32_t k = 0; k < mark; ++k)
            integer += values[n][k];
        getTextExtent(context, integer, extent);
        integerWidth[n] = extent.width;
        widestInteger = extent.width > widestInteger ? extent.width : widestInteger;
    }
    for (int32_t n = 0; n < rows; ++n) {
        const int32_t rowTop = (inRects ? mRowRects[n].getTop() + (top - mRect.getTop()) : top + 25 * n) + 20;
        // A failed tolerance outranks a datum element: every row of a failed feature gets colour
        // 17, and 12 marks the datum's rows only when nothing failed.
        const int32_t colour = failed ? 17 : featureConstruction::isDatumElement(*feature, n) ? 12 : 2;
        // Moves narrow whole parts to the right. With left 0, widest label 20 and whole parts 8
        // and 24 wide, the values start at 51 and 35, and both whole parts end at 59. The -1
        // stands for a value that is not lined up.
        const int32_t valueX = aligned[n] ? left + widestLabel + widestInteger - integerWidth[n] + 15 : -1;
        // A row drawn again as it stands is left: its glyphs overlap, so drawn again they take
        // each other's edge pixels and give them back, and the picture's next frame passes whole.
        String shown = labels[n];
        // The separator keeps neighbouring texts apart in the key: "A" with "BC" must not look
        // like "AB" with "C". Colour and coordinates belong to the key too, so a row that only
        // changes colour or place is drawn again.
        shown += String::Char(1);
        shown += subs[n];
        shown += String::Char(1);
        shown += values[n];
        shown += String::Char(1);
        shown += colour;
        shown += String::Char(1);
        shown += valueX;
        shown += String::Char(1);
        shown += rowTop;
        shown += String::Char(1);
        shown += left;
        mRowTexts[n] = values[n];
        // A full paint has just put an empty panel under the rows, so the comparison does not
        // count there and the row has to be drawn even if its key is the same.
        if (!full && shown == mFeatureRowsShown[n])
            continue;
        mFeatureRowsShown[n] = shown;
        int32_t x = left + 10, y = rowTop;
        context.setColor(8);
        context.setFontSize(14);
        context.setFont(labelFonts[n]);
        drawString(context, labels[n], x, y);
        context.setFont(0);
        // A label without a small suffix is given a wider gap before the value; with one, the
        // suffix follows closely and brings its own gap of 5.
        x += subs[n].isEmpty() ? 7 : 2;
        if (!subs[n].isEmpty()) {
            context.setFontSize(7);
            context.setFont(0);
            drawString(context, subs[n], x, y);
            x += 5;
            context.setFontSize(14);
        }
        if (aligned[n])
            x = valueX;
        context.setColor(colour);
        context.setFont(0);
        y = rowTop;
        drawString(context, values[n], x, y);
    }
    context.popState();
}

void VideoDroControl::paint(DeviceContext& context, int16_t x, int16_t y, int32_t pass)
{
    static int32_t sLastInch = -1;
    static int32_t sLastDms = -1;
    // Beside a box only the live digits are updated (below).
    const bool besideBox = gModalActive && pass != 0 && pictureOnScreen() && gViewMode == 0;
    // The picture must be live, with one exception: a later pass while a box is open over view
    // mode 0. The help screen keeps the readout off in both cases.
    if (mHidden || gHelpOpen || !(isVideoLive() || besideBox))
        return;
    ScrRect panel = mPanelRect;
    panel.offset(x, y);
    // A box that overlaps the panel owns that area, so nothing is drawn and the dirty flag is
    // dropped.
    if (modalRectHit(panel, nullptr)) {
        mDirty = false;
        return;
    }
    // Zeroing may be switched off, or the display changed to polar mode 1, while the zeroing rows
    // are open. The readout then returns to its plain panel before anything is drawn.
    if (mMode == 2 && (!gVedAllowDroZeroing || displayMode() == 1))
        mMode = 0;
    const int32_t inch = gDisplaySettings.isValid() && gDisplaySettings->isInch() ? 1 : 0;
    const int32_t dms = gDisplaySettings.isValid() && gDisplaySettings->isDms() ? 1 : 0;
    CountPtr<Feature> feature;
    const bool shows = shownFeature(feature);
    const bool dispFlag = gFeatureList.isValid() && gFeatureList->getDisp();
    // The panel reaches below its rows, into a box's place: it is drawn whole once the box has gone.
    if (besideBox && (mMode != 0 || shows || dispFlag != mShowsFeature || inch != sLastInch || dms != sLastDms))
        return;
    // From here full can only turn from false to true: by a restore, by a change of units, or in
    // mode 0 by a switch between live and feature rows.
    bool full = pass == 0;
    // A paint under the box may have cleared the alpha layer, and the picture's next frame shows
    // through where the panel was: beside the box the panel is drawn again whole, on the layer
    // alone, and shown through the picture's pixels, which the box does not cover.
    auto* screen = dynamic_cast<ScrContext*>(&context);
    const bool restore = besideBox && screen != nullptr && !panelOnAlphaLayer(x, y);
    if (restore) {
        full = true;
        // Paired with holdLcd(false) near the end under the same condition. A return added between
        // the two would leave the display held.
        screen->holdLcd(true);
    }
    // New units change both the length and the form of the texts, so the rows are not patched but
    // drawn from an empty panel. The last units are kept in statics, shared by all readouts.
    if (inch != sLastInch || dms != sLastDms) {
        full = true;
        sLastInch = inch;
        sLastDms = dms;
    }
    // The tolerance is asked for only when a feature is shown; otherwise an empty pointer stands
    // in and failed is false.
    const CountPtr<Tol> tolerance = shows ? feature->tolerances().current() : CountPtr<Tol>();
    const bool failed = tolerance.isValid() && tolerance->getResult() == 1;
    const int32_t left = mRect.getLeft() + x, top = mRect.getTop() + y;
    const int32_t right = mRect.getRight() + x, bottom = mRect.getBottom() + y;
    context.pushState();
    // A full pass on the screen starts from an empty layer, so nothing of a former panel or mode
    // is left on it. The other passes keep the layer and patch it.
    if (screen != nullptr && pass == 0)
        screen->clearAlphaLayer();
    context.setAlphaLayer(true);
    const int32_t rows = getRowCount();
    if (mMode == 0) {
        if (full || dispFlag != mShowsFeature) {
            context.fillRect(left, right, top, top + 104, 0);
            // A feature without rows (an archived picture) leaves the picture clear: no empty panel.
            if (rows > 0)
                drawRoundedPanel(context, left, right, top, top + (bottom - top) * rows / 4, 0, 0, 8);
            // Kept to notice the next switch between live and feature rows. The remembered texts
            // belong to the former kind, so they are reset along with it.
            mShowsFeature = dispFlag;
            for (String& text : mRowTexts)
                text = String(kSentinel);
            full = true;
        }
        if (shows)
            paintFeatureRows(context, feature, left, top, rows, failed, false, full);
        else
            paintLiveRows(context, left, top, rows, full, false);
    } else if (mMode == 1) {
        // Mode 1 shows a small button with three bars and no values, so there is nothing to renew
        // in a later pass unless the whole is drawn.
        if (full) {
            context.fillRect(left, right, top, top + 104, 0);
            drawRoundedPanel(context, mButtonRect.getLeft() + x, mButtonRect.getRight() + x, mButtonRect.getTop() + y,
                             mButtonRect.getBottom() + y, 0, 0, 8);
            const int32_t barX =
                gSystemConfig.isInvertedDisplay() ? mButtonRect.getRight() + x - 31 : mButtonRect.getRight() + x - 38;
            for (int32_t k = 0; k < 3; ++k)
                context.fillRect(barX, barX + 29, top + 5 + 8 * k, top + 7 + 8 * k, 65535);
        }
    } else {
        // Two degrees of redrawing: full also clears the area and draws the button again, while
        // redraw renews the row boxes and their texts. After a zeroing press mRedrawRows asks for
        // the second alone.
        const bool redraw = full || mRedrawRows || dispFlag != mShowsFeature;
        if (full) {
            context.fillRect(left, right, top, bottom, 0);
            drawRoundedPanel(context, mButtonRect.getLeft() + x, mButtonRect.getRight() + x, mButtonRect.getTop() + y,
                             mButtonRect.getBottom() + y, 0, 0, 8);
            context.setColor(2);
            context.setFontSize(20);
            drawText(context, String("0"), mButtonRect.getLeft() + x, mButtonRect.getRight() + x,
                     mButtonRect.getTop() + y, mButtonRect.getBottom() + y, true, false, 0);
        }
        if (redraw) {
            for (int32_t n = 0; n < rows; ++n)
                drawRoundedPanel(context, mRowRects[n].getLeft() + x, mRowRects[n].getRight() + x,
                                 mRowRects[n].getTop() + y, mRowRects[n].getBottom() + y, 0, 0, 8);
            for (String& text : mRowTexts)
                text = String(kSentinel);
            mShowsFeature = dispFlag;
        }
        if (mShowsFeature && gLastFeature.isValid())
            paintFeatureRows(context, gLastFeature, left, top, rows, failed, true, redraw);
        else
            paintLiveRows(context, left, top, rows, redraw, true);
        mRedrawRows = false;
    }
    context.popState();
    if (restore) {
        screen->holdLcd(false);
        // The pixels are shown after the hold on the display has ended, and just over the
        // readout's own area, so the box next to it is not touched.
        gFrameBuffer.showVideoKeyPixels(left, top, right + 1, bottom + 1);
    }
    mDirty = false;
}

bool VideoDroControl::panelOnAlphaLayer(int16_t x, int16_t y) const
{
    // A pixel of the panel's fill above its first row's label and inside its rounded corner.
    const uint16_t* alpha = gFrameBuffer.alphaLayer();
    const int px = mRect.getLeft() + x + 12, py = mRect.getTop() + y + 3;
    // Without a layer, or with the test pixel outside it, the answer is true. The caller then sees
    // no need to restore a panel.
    return alpha == nullptr || !FrameBuffer::onAlphaLayer(px, py) ||
           alpha[gFrameBuffer.alphaIndex(px, py)] != kAlphaTransparent;
}

// The whole owner is repainted, not this control alone, because the former mode's panel covered a
// different area and the picture under it has to come back.
void VideoDroControl::changeMode(int32_t mode)
{
    mMode = mode;
    mDirty = true;
    if (mOwner != nullptr)
        repaintWith(*mOwner);
}

// The modes go round: 0 (panel) to 1 (button) on a press on the panel, 1 to 2 (zeroing rows) or
// back to 0 when zeroing is not possible, and 2 to 0 on the button. In mode 2 a press on a row
// zeroes it.
bool VideoDroControl::touchPress(const ScrPoint& point, int32_t)
{
    if (showingImageFeature())
        return false;
    if (mMode == 0) {
        if (!mPanelRect.contains(point))
            return false;
        playSound(1);
        changeMode(1);
        return true;
    }
    if (mMode == 1) {
        if (!mButtonRect.contains(point))
            return false;
        playSound(1);
        int32_t next = gVedAllowDroZeroing && displayMode() != 1 ? 2 : 0;
        if (next == 2) {
            // Set ahead of changeMode because getRowCount answers by mMode. A feature with no rows
            // in mode 2, such as type 0 without a Z row, has nothing to zero, so the press goes on
            // to mode 0.
            mMode = 2;
            if (getRowCount() == 0)
                next = 0;
        }
        changeMode(next);
        return true;
    }
    if (mButtonRect.contains(point)) {
        playSound(1);
        changeMode(0);
        return true;
    }
    // Stands after the button test, so the zeroing rows can still be closed during a measurement,
    // though nothing can be zeroed.
    if (isMeasuring())
        return false;
    for (int32_t i = 0; i < axisRows() && i < kMaxRows; ++i) {
        if (!mRowRects[i].contains(point))
            continue;
        playSound(1);
        mDirty = true;
        // With a feature shown, the press zeroes on that feature's row instead of the datum's
        // axis. The tolerances are applied again because the values they were judged by have
        // changed.
        if (mShowsFeature && gLastFeature.isValid()) {
            gLastFeature->zeroOnFeature(i);
            if (gFeatureList.isValid())
                gFeatureList->reapplyTolerances();
        } else if (gDatum.isValid()) {
            // The codes for zeroAxes are 0, 1, 2 and 8, where 8 is the Q axis. With the Z axis
            // off, row 2 therefore sends 8, and the error flag checked below is that of axis 3.
            const int32_t code = i == 0 ? 0 : i == 1 ? 1 : (i == 2 && gSystemConfig.isZAxisEnabled()) ? 2 : 8;
            coordinateSystem().zeroAxes(code);
            const int32_t axis = i == 2 && !gSystemConfig.isZAxisEnabled() ? 3 : i;
            // Zeroing an axis also ends its alarm; the next paint finds the flag gone and replaces
            // the dashes with digits.
            if (isAxisErrorFlagged(axis))
                clearAxisErrorFlag(axis);
        }
        mRedrawRows = true;
        markWindowDirty(kTopRightPadId);
        gPaintScheduler.requestPaintIfNecessary();
        return true;
    }
    return false;
}

// Changes nothing. It claims the moves that lie on the readout, so a finger resting there is not
// taken as a drag on the quality bar, which MainVideoWindow::touchMove asks next.
bool VideoDroControl::touchMove(const ScrPoint& point, int32_t)
{
    if (mMode == 0)
        return mPanelRect.contains(point);
    if (mButtonRect.contains(point))
        return true;
    if (mMode != 2 || isMeasuring())
        return false;
    for (const ScrRect& row : mRowRects)
        if (row.contains(point))
            return true;
    return false;
}

// ---- the centre pane

MainVideoWindow::MainVideoWindow() : Window(ScrRect(136, 95, 799, 508), kVideoWindowId)
{
    // Button numbers are the tool mode plus one: a stored mode 2 becomes button 3. A mode outside
    // 1 to 3 selects button 1, the tool for mode 0.
    mCrosshairColor = gVedCrosshairColor;
    const int32_t stored = getCrosshairMode();
    mToolButton = stored >= 1 && stored <= 3 ? stored + 1 : 1;
    ParamList registered;
    registered.setPointer(0, this);
    // The newest window takes the global over. It is set before the command and the idle callback
    // are registered, as both work through it.
    gLiveVideoWindow = this;
    CMD_Register(cmd::kVideoDisable, videoDisableCommand);
    mConfigSubscription = EVT_Register(evt::kVideoConfigEvent, 128, false, onConfigEvent, registered);
    mOptionsSubscription = EVT_Register(evt::kVideoOptionsEvent, 128, false, onOptionsEvent, registered);
    mHalvaneSubscription = EVT_Register(evt::kHalvaneCalEvent, 128, false, onHalvaneEvent, registered);
    mMagSubscription = EVT_Register(evt::kMagChangeEvent, 128, true, onMagChange);
    setLaserSpotRadius();
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    getVideoScreenBounds(gSystemConfig.getCameraType(), left, right, top, bottom);
    const ScrRect picture(mRect.getLeft() + 5, mRect.getTop() + 5, mRect.getLeft() + 642, mRect.getBottom() - 2);
    vedSetLayouts(picture, ScrRect(left, top, right, bottom));
    // The quality bar covers the picture's last columns.
    gMainVideoDraw.setVisibleRight(mRect.getRight() - kBarWidth);
    // The layouts have to be set before one is selected; false takes the centre pane's layout
    // rather than the full screen's.
    vedSelectLayout(false);
    addIdleCallback(&MainVideoWindow::idleTick, nullptr);
    const int32_t lastColumn = getMaxX(), lastRow = getMaxY();
    // The children are placed relative to this window, starting at 0, 0, and the fill is added
    // ahead of the frame and the readout.
    addChild(CountPtr<Control>(new (std::nothrow) FillControl(ScrRect(0, 0, 12, lastRow), 0, 22933, 22933)));
    auto* background = new (std::nothrow) VideoBackgroundControl(ScrRect(0, 0, lastColumn, lastRow));
    mBackground = CountPtr<Control>(background);
    addChild(mBackground);
    mDro = CountPtr<Control>(new (std::nothrow)
                                 VideoDroControl(ScrRect(lastColumn - 240, 10, lastColumn - 32, 195), this));
    addChild(mDro);
    // On an inverted display the picture's centre column is mirrored: 799 - 460 = 339.
    const int32_t centreColumn = gSystemConfig.isInvertedDisplay() ? 800 - 1 - 460 : 460;
    // Unlike the children, the strips and the automatic-entry square are in screen coordinates,
    // because touchPress compares them with the point as it arrives. The horizontal strip covers
    // 20 rows to either side of the centre row, from 283 on.
    mCrosshairStrips[0] = ScrRect(mRect.getLeft() + 4, kVideoCentreRow - 20, 640, 40, ScrRect::kOriginSize);
    mCrosshairStrips[1] =
        ScrRect(centreColumn - 20, mRect.getTop() + 4, 40, mRect.getHeight() - 5, ScrRect::kOriginSize);
    mAutoEnterRect = ScrRect(picture.getLeft() + 20, picture.getTop() + 20, 60, 60, ScrRect::kOriginSize);
    // The archive may leave the viewer empty, so each use of it is guarded by a check. It is not a
    // child of the window, hence the origin set by hand and the separate paint and touch calls.
    archive().makeViewer(ScrRect(0, 0, lastColumn, lastRow), mViewer);
    if (mViewer.isValid())
        mViewer->setOrigin(static_cast<int16_t>(mRect.getLeft()), static_cast<int16_t>(mRect.getTop()));
}

MainVideoWindow::~MainVideoWindow()
{
    // A successor may have been built before this window is destroyed. Its pointer must then stay,
    // or "VideoDisable" and the idle tick would find no window.
    if (gLiveVideoWindow == this)
        gLiveVideoWindow = nullptr;
    removeIdleCallback(&MainVideoWindow::idleTick);
    EVT_Unregister(mConfigSubscription);
    EVT_Unregister(mOptionsSubscription);
    EVT_Unregister(mHalvaneSubscription);
    EVT_Unregister(mMagSubscription);
}

void MainVideoWindow::repaintNow() { repaintWith(*this); }

// The box is closed without a repaint of its own, then released, and then the pane is painted once
// over the place it covered.
void MainVideoWindow::closeConfig()
{
    if (mConfigWindow.isValid())
        static_cast<ModalWindow&>(*mConfigWindow).close(false);
    mConfigWindow = CountPtr<Control>();
    repaintNow();
}

void MainVideoWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    if (mHidden)
        return;
    // Under a box just the frame and its bar are painted; the picture, the readout and the markers
    // wait until the box has gone.
    if (gModalActive) {
        if (mBackground.isValid())
            mBackground->paint(context, x + mRect.getLeft(), y + mRect.getTop(), mode);
        return;
    }
    // A dirty window gets a full pass whatever the caller asked for.
    Window::paint(context, x, y, mDirty ? 0 : mode);
    // A shown image feature keeps its picture frozen, with the viewer's markup over it.
    if (archive().isImageFeatureShown()) {
        archive().freezeFrame();
        if (mViewer.isValid())
            mViewer->paint(context, static_cast<int16_t>(x + mRect.getLeft()), static_cast<int16_t>(y + mRect.getTop()),
                           mode);
    } else {
        archive().releaseFrame();
    }
    // The paint filled the picture with the video key: the overlay goes back at once (the points'
    // markers and the automatic-entry symbol too), not at the next tick.
    redrawPointMarkers();
    vedRedrawToolMode();
    mDirty = false;
}

// The order decides who gets a press: the archive's viewer, the readout, the frame, the contrast
// marker, the automatic-entry symbol, and last the crosshair with its guide arrow, which opens the
// tool box. A press on none of these is answered with false.
bool MainVideoWindow::touchPress(const ScrPoint& point, int32_t touchFlag)
{
    const ScrPoint local(point.getX() - mRect.getLeft(), point.getY() - mRect.getTop());
    if (mViewer.isValid() && archive().isImageFeatureShown())
        return mViewer->touchPress(local, touchFlag);
    if ((mDro.isValid() && mDro->touchPress(local, touchFlag)) ||
        (mBackground.isValid() && mBackground->touchPress(local, touchFlag)))
        return true;
    // Jumps the threshold to the touched row if the press is within 40 rows of the marker. This is
    // worked out in screen coordinates, with the window's own rectangle as the scale.
    if (!gVedLockContrast) {
        const int32_t row = contrastRow(mRect.getBottom(), mRect.getHeight(), gVedContrastThreshold);
        const ScrRect box(mRect.getRight() - 60, row - 40, mRect.getRight(), row + 40);
        if (box.contains(point)) {
            setContrastThreshold(thresholdFromTouch(mRect.getBottom(), mRect.getHeight(), point.getY()));
            // Makes the bar's next pass 1 paint go through, so the marker appears at its new row.
            if (mBackground.isValid())
                mBackground->setMode(0);
            return true;
        }
    }
    // Boxes and overlay symbols lie over the picture, and a press on them must not reach the
    // crosshair or clear the markers.
    if (modalRectHit(ScrRect(), &point) || isCoveredOverlayPoint(point.getX(), point.getY(), 0, false))
        return false;
    clearKeptPointMarkers();
    if (mAutoEnterRect.contains(point)) {
        gVideoAutoEnter.toggle();
        return true;
    }
    // The strips follow a calibrated crosshair: its offset in pixels.
    double ox = 0.0, oy = 0.0;
    // The offset is cut to whole pixels: an oy of 12.7 moves the horizontal strip up by 12 rows.
    // Copies are moved, so the strips stored by the constructor stay at the uncalibrated centre.
    readCrosshairOffset(ox, oy);
    ScrRect horizontal = mCrosshairStrips[0];
    ScrRect vertical = mCrosshairStrips[1];
    horizontal.offset(0, -static_cast<int32_t>(oy));
    vertical.offset(-static_cast<int32_t>(ox), 0);
    if (!horizontal.contains(point) && !vertical.contains(point) && !IsOnGuideArrow(point.getX(), point.getY()))
        return false;
    playSound(1);
    int32_t mode = 0;
    uint16_t colour = 0;
    // Read afresh, because an undo or "VideoDisable" may have changed the tool since the last box,
    // and the box must highlight what is really set.
    vedGetToolAndColour(mode, colour);
    mToolButton = mode + 1;
    mCrosshairColor = colour;
    CountPtr<Control> window(new (std::nothrow) VideoConfigWindow(
        ScrRect(mRect.getLeft() + 15, mRect.getTop() + 15, 410, 345, ScrRect::kOriginSize), mToolButton,
        mCrosshairColor));
    if (!window.isValid() || !gDesktop.isValid())
        return true;
    // Stored before the box runs: the event of a pressed button is handled while it is open, and
    // handleConfigCode does nothing without this member.
    mConfigWindow = window;
    gDesktop->addChild(window);
    static_cast<ModalWindow&>(*window).runModal();
    return true;
}

bool MainVideoWindow::touchMove(const ScrPoint& point, int32_t touchFlag)
{
    const ScrPoint local(point.getX() - mRect.getLeft(), point.getY() - mRect.getTop());
    if (mViewer.isValid() && archive().isImageFeatureShown())
        return mViewer->touchMove(local, touchFlag);
    return (mDro.isValid() && mDro->touchMove(local, touchFlag)) ||
           (mBackground.isValid() && mBackground->touchMove(local, touchFlag));
}

void MainVideoWindow::touchRelease(const ScrPoint& point)
{
    if (mViewer.isValid() && archive().isImageFeatureShown())
        mViewer->touchRelease(ScrPoint(point.getX() - mRect.getLeft(), point.getY() - mRect.getTop()));
}

// Keys go to the archive, the viewer and the window's children in turn. The first to take the key
// ends the search, and only what is left over reaches the calibration.
bool MainVideoWindow::keyPress(int32_t key)
{
    const bool image = mViewer.isValid() && archive().isImageFeatureShown();
    // A key ends the kept markers' show, unless a program is measuring on the picture.
    if (!image && (!gProgramManager.isRunning() || !isMeasuringImageFeature()))
        clearKeptPointMarkers();
    if (archive().handleKey(key))
        return true;
    if (image && mViewer->keyPress(key))
        return true;
    if (Window::keyPress(key))
        return true;
    // The calibration steps act on the key, yet the answer stays false, so the caller still sees
    // it as not taken.
    if (key == kEnter)
        vedAcceptCalibration();
    else if (key == kFinish)
        vedFinishHalvaneStep();
    else if (key == kQuit)
        vedCancelCalibration();
    return false;
}

void MainVideoWindow::handleConfigCode(int16_t code)
{
    // Guards against an event that comes when the box is not on the desktop: a late or repeated
    // press must not change the tool or touch a closed window.
    if (code == kCodeIgnored || !mConfigWindow.isValid() || !gDesktop.isValid() || !gDesktop->hasChild(mConfigWindow))
        return;
    // The first box is closed and released before the options box opens in its place. During a
    // calibration the press just closes the first one.
    if (code == kCodeToolOptions) {
        if (mConfigWindow.isValid())
            static_cast<ModalWindow&>(*mConfigWindow).close(false);
        mConfigWindow = CountPtr<Control>();
        repaintNow();
        if (vedIsCalibrationMode())
            return;
        CountPtr<Control> options(new (std::nothrow) VideoOptionsWindow(
            ScrRect(mRect.getLeft() + 15, mRect.getTop() + 15, 410, 385, ScrRect::kOriginSize),
            cmd::kVedOptionsButton.text, cmd::kVedIsMeasuring.text));
        if (!options.isValid())
            return;
        mOptionsWindow = options;
        gDesktop->addChild(options);
        static_cast<ModalWindow&>(*options).runModal();
        return;
    }
    // The palette's codes, 0 to -8. The undo step comes first because its constructor records the
    // tool and colour in force at that moment.
    if (code <= 0 && code >= -8) {
        pushUndo(new (std::nothrow) UndoVideoConfig);
        mCrosshairColor = gCrosshairPalette[-code];
        setCrosshairColor(mCrosshairColor);
        closeConfig();
        return;
    }
    closeConfig();
    if (vedIsCalibrationMode())
        return;
    // Buttons 1 and 2 work without a calibration; 3 and 4 need a calibrated magnification, and
    // without it a message is shown and the tool stays. The mode is the button less one, so button
    // 4 selects mode 3.
    if (code == 1 || code == 2) {
        pushUndo(new (std::nothrow) UndoVideoConfig);
        mToolButton = code;
        vedSelectToolMode(code - 1);
    } else if (code == 3 || code == 4) {
        if (isMagCalibrated()) {
            pushUndo(new (std::nothrow) UndoVideoConfig);
            mToolButton = code;
            vedSelectToolMode(code - 1);
        } else {
            showMessageBox(currentText("MagNotCalibrated"), MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindYellow,
                           10, nullptr, true, 400, 170);
        }
    }
    if (gMeasuredFeature.isValid())
        getNeededPointCount(gMeasuredFeature->getType());
    // Quality and peak were gathered with the former tool, so both start again.
    vedResetEdgeQuality();
    if (mBackground.isValid())
        mBackground->setMode(0);
}

void MainVideoWindow::handleOptionsCode(int16_t code)
{
    if (!mOptionsWindow.isValid())
        return;
    auto& options = static_cast<VideoOptionsWindow&>(*mOptionsWindow);
    // The values are taken while the box is still open. The ignored code skips this and closes the
    // box with the settings unchanged.
    if (code != kCodeIgnored)
        options.apply(code);
    options.close(false);
    mOptionsWindow = CountPtr<Control>();
    repaintNow();
}

// Serves both ends of the box's life: the open code creates and runs it, and the other codes
// arrive while it runs. The finish, close and teach codes end it; another number is ignored.
void MainVideoWindow::handleHalvaneCode(int16_t code)
{
    if (code == HalvaneCalWindow::kOpenCode) {
        // One box at a time, and none while a calibration is running.
        if (vedIsCalibrationMode() || mHalvaneWindow.isValid() || !gDesktop.isValid())
            return;
        CountPtr<Control> window(new (std::nothrow) HalvaneCalWindow(mRect.getLeft() + 15, mRect.getTop() + 15,
                                                                     cmd::kVedHalvaneCalButton.text));
        if (!window.isValid())
            return;
        mHalvaneWindow = window;
        gDesktop->addChild(window);
        static_cast<ModalWindow&>(*window).runModal();
        // Clears the member when the run ends, also when no event of this handler closed the box.
        // Otherwise the check above would refuse the next opening.
        mHalvaneWindow = CountPtr<Control>();
        return;
    }
    if (!mHalvaneWindow.isValid())
        return;
    // The window is held here while it closes; a teach starts once it is gone.
    const CountPtr<Control> held = mHalvaneWindow;
    auto& window = static_cast<HalvaneCalWindow&>(*held);
    const bool teach = code == HalvaneCalWindow::kCircleTeachId || code == HalvaneCalWindow::kSquareTeachId;
    if (code != HalvaneCalWindow::kFinishId && code != HalvaneCalWindow::kCloseCode && !teach)
        return;
    // The artifact's size must be read before the box closes, since the calibration that needs it
    // starts after the box has gone.
    const double size = teach ? window.getArtifactSize(code) : 0.0;
    // Finishing and both teach buttons store the entered values; the close code drops them.
    if (code != HalvaneCalWindow::kCloseCode)
        window.applyValues(HalvaneCalWindow::kFinishId);
    window.close(false);
    mHalvaneWindow = CountPtr<Control>();
    if (!teach) {
        repaintNow();
        return;
    }
    leaveSetupForVideo();
    vedStartHalvaneCal(code == HalvaneCalWindow::kCircleTeachId, size);
}

// Keeps the button number in step with crosshair mode 0, following the rule that the button is the
// mode plus one.
void MainVideoWindow::disableVideo()
{
    mToolButton = 1;
    setCrosshairMode(0, false);
}

// Every window's callback is the same function over the live window, so removing any one of
// them (the list removes by function) leaves none pointing at a dead window.
void MainVideoWindow::idleTick(void*)
{
    MainVideoWindow* window = gLiveVideoWindow;
    if (window == nullptr || gSetupActive || !gPaintScheduler.isDisplayOn())
        return;
    // The stored tool is selected on the first tick with the display on and the setup centre
    // closed, not in the constructor. It is done once per window.
    if (!window->mStarted) {
        window->mStarted = true;
        vedSelectToolMode(getCrosshairMode());
    }
    // Behind another view or a box the video still ticks, but with false, and the frame's bar is
    // left alone.
    if ((gViewMode != 0 && gViewMode != 3) || gModalActive) {
        vedTick(false);
        // The readout follows the stage under a box too (a failed focus takes Z back behind its
        // box), where the box leaves it uncovered.
        if (gModalActive && gViewMode == 0 && !window->isHidden() && window->mDro.isValid()) {
            ScrContext context;
            window->mDro->paint(context, static_cast<int16_t>(window->getOriginX() + window->mRect.getLeft()),
                                static_cast<int16_t>(window->getOriginY() + window->mRect.getTop()), 1);
        }
        return;
    }
    if (archive().isImageFeatureShown()) {
        vedTick(false);
        if (window->mViewer.isValid())
            archive().checkStrokeTimeout();
        return;
    }
    // While a program measures on a stored picture the live tick is skipped; just the automatic
    // entry at the crosshair runs.
    if (gProgramManager.isRunning() && isMeasuringImageFeature()) {
        gVideoProbe.autoEnterCrosshair();
        return;
    }
    vedTick(true);
    // View mode 3 gets the full tick too, but the readout and the bar belong to mode 0 and are not
    // painted there.
    if (gViewMode != 0 || window->isHidden())
        return;
    ScrContext context;
    const int16_t x = static_cast<int16_t>(window->getOriginX() + window->mRect.getLeft());
    const int16_t y = static_cast<int16_t>(window->getOriginY() + window->mRect.getTop());
    if (window->mDro.isValid())
        window->mDro->paint(context, x, y, 1);
    // The readout and the bar are painted in pass 1, where they compare with what they drew last,
    // so a tick without changes draws little.
    if (window->mBackground.isValid())
        window->mBackground->paint(context, x, y, 1);
}

// ---- the full-screen picture

FullVideoWindow::FullVideoWindow() : Window(ScrRect(0, 0, 799, 599), kVideoWindowId) {}

// The passed offset and pass are not used, as the pane covers the whole screen. The order counts:
// black, then the video key inside the camera's bounds, then the overlay, which the fills would
// wipe out.
void FullVideoWindow::paint(DeviceContext& context, int16_t, int16_t, int32_t)
{
    if (mHidden)
        return;
    context.clearScreen(0);
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    getVideoScreenBounds(gSystemConfig.getCameraType(), left, right, top, bottom);
    // The camera picture fills the bounds; the overlay follows it.
    context.fillRect(left, right, top, bottom, VideoDraw::kEraseColour);
    // A stored picture is 408 rows from the bounds' top: the rows below it are the frame's black,
    // not the video key's dark blue.
    if (gFrameBuffer.archiveShowsStoredImage() && top + kPictureBufferHeight <= bottom)
        context.fillRect(left, right, top + kPictureBufferHeight, bottom, 0);
    redrawPointMarkers();
    vedRedrawToolMode();
    mDirty = false;
}

bool FullVideoWindow::keyPress(int32_t key)
{
    // ENTER accepts a calibration point and stays in full screen, so several points can be taken
    // in a row. FINISH and QUIT act on the calibration and then, like the remaining keys, return
    // to the normal view.
    if (key == kEnter) {
        vedAcceptCalibration();
        return false;
    }
    if (key == kFinish)
        vedFinishHalvaneStep();
    else if (key == kQuit)
        vedCancelCalibration();
    setMainViewMode(0);
    return false;
}

// Touches are claimed and have no effect here, so a press on the full picture changes nothing.
bool FullVideoWindow::touchPress(const ScrPoint&, int32_t) { return true; }
bool FullVideoWindow::touchMove(const ScrPoint&, int32_t) { return true; }
void FullVideoWindow::touchRelease(const ScrPoint&) {}

// ---- the tool and colour choice

namespace {

struct ToolButton {
    // The number that handleConfigCode receives: 1 to 4 for the tools, and 100, the same as
    // kCodeToolOptions, for the options box.
    int16_t id;
    const char* key;
    int32_t x, y;
    int32_t justification;
    bool multiline;
    // The face, and its form while the tool is the current one; none for the options' button.
    ScrBitmap* face;
    ScrBitmap* chosen;
};

const ToolButton kToolButtons[] = {
    {1, "Video Config Straight", 15, 20, 2, false, &gVideoStraightToolBitmap, &gVideoStraightToolChosenBitmap},
    {2, "Video Config Offset", 15, 100, 2, false, &gVideoOffsetToolBitmap, &gVideoOffsetToolChosenBitmap},
    {3, "Video Config Single Edge", 15, 180, 0, true, &gVideoSingleEdgeToolBitmap, &gVideoSingleEdgeToolChosenBitmap},
    {4, "Video Config Multi Edge", 15, 260, 0, true, &gVideoMultiEdgeToolBitmap, &gVideoMultiEdgeToolChosenBitmap},
    {100, "Video Config Tool Options", 220, 260, 2, true, nullptr, nullptr},
};

// Narrow enough that the palette's squares, the first column from x 180, leave the buttons whole.
constexpr int32_t kToolWidth = 160;
constexpr int32_t kToolHeight = 70;
// Black on the chosen plate's yellow: its shades blend into the plate, with no dark fringe.
constexpr int32_t kChosenText = 4;

}  // namespace

VideoConfigWindow::VideoConfigWindow(const ScrRect& rect, int32_t toolButton, uint16_t colour)
    : ModalWindow(rect, kVideoWindowId, false, 0.0)
{
    for (const ToolButton& b : kToolButtons) {
        // The two edge tools have a larger label area that starts higher, with room for several
        // lines. The options button passes no area at all.
        const bool edge = b.id == 3 || b.id == 4;
        const ScrRect label =
            edge ? ScrRect(65, 5, kToolWidth - 1, kToolHeight - 6) : ScrRect(50, 30, kToolWidth - 1, kToolHeight - 1);
        auto* button = new (std::nothrow) TextButtonIcon(
            ScrRect(b.x, b.y, kToolWidth, kToolHeight, ScrRect::kOriginSize), b.id, cmd::kVideoConfigButton.text,
            b.id == toolButton ? b.chosen : b.face, b.key, b.justification, 16, b.id == toolButton ? kChosenText : 0, 0,
            b.id == 100 ? nullptr : &label, b.multiline, false, 0, nullptr, nullptr, false, false);
        // The allocation may fail, and the size limit is set only on a button that exists.
        if (button != nullptr)
            button->setLabelSmallest(12);
        addChild(CountPtr<Control>(button));
    }
    for (int32_t i = 0; i < kPaletteSize; ++i) {
        // The current colour's square is 70 wide, the others 50, around the same centre. Entry 4
        // is centred at 290, 125, so it starts at 265, 100 when small and at 255, 90 when large.
        const int32_t side = gCrosshairPalette[i] == colour ? 70 : 50;
        const ScrRect r((i % 3) * 75 - side / 2 + 215, (i / 3) * 75 - side / 2 + 50, side, side, ScrRect::kOriginSize);
        // The button's number is the negated index, so the palette uses 0 and below and cannot
        // clash with the tools' numbers.
        addChild(CountPtr<Control>(new (std::nothrow) ButtonControl(
            r, static_cast<int16_t>(-i), cmd::kVideoConfigButton.text, gCrosshairPalette[i], 0, 8, false, nullptr, 0,
            nullptr, nullptr, false, nullptr, true)));
    }
}

void VideoConfigWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    if (mHidden)
        return;
    drawRoundedPanel(context, mRect.getLeft() + x, mRect.getRight() + x, mRect.getTop() + y, mRect.getBottom() + y, 0,
                     1, 15);
    // The panel has just covered the whole box, so the children are drawn in full whatever pass
    // was asked for.
    Window::paint(context, x, y, 0);
    (void)mode;
    mDirty = false;
}

bool VideoConfigWindow::keyPress(int32_t key)
{
    if (key == kEnter || key == kFinish || key == kQuit) {
        playSound(1);
        ParamList arguments;
        arguments.setShort(0, static_cast<uint16_t>(kCodeIgnored));
        EVT_SetEventName(evt::kVideoConfigEvent, arguments);
    }
    // Each key counts as taken, whether or not it raised the event, so none passes on from the
    // box.
    return true;
}

// Records the state at the moment of construction, so the step has to be created before the tool
// or the colour is changed.
UndoVideoConfig::UndoVideoConfig() { vedGetToolAndColour(mToolMode, mCrosshairColor); }

void UndoVideoConfig::undo()
{
    // Tool and colour go back together, since one press in the box stores both even if it changed
    // just one of them.
    vedSetToolAndColour(mToolMode, mCrosshairColor);
    gPaintScheduler.flush();
}

// The pointer is empty when the allocation fails; the video service checks for this and answers
// false to its caller.
CountPtr<Control> makeVideoPane(bool full)
{
    if (full)
        return CountPtr<Control>(new (std::nothrow) FullVideoWindow);
    return CountPtr<Control>(new (std::nothrow) MainVideoWindow);
}

// ---- the commands

int32_t vedIsMeasuringCommand(ParamList&, ParamList& output, ParamList&)
{
    // The answer is the reverse of the name: 0 while a measurement is running and 1 when there is
    // none.
    output.setLong(0, isMeasuring() ? 0 : 1);
    return 1;
}

int32_t videoConfigButtonCommand(ParamList& input, ParamList&, ParamList&)
{
    // The event is raised in view modes 0 and 3. In another view the press is dropped, though the
    // command still answers 1.
    if (gViewMode == 0 || gViewMode == 3)
        EVT_SetEventName(evt::kVideoConfigEvent, input);
    return 1;
}

int32_t vedOptionsButtonCommand(ParamList& input, ParamList&, ParamList&)
{
    // The button's parameters become the event's arguments unchanged, so the code in slot 0
    // reaches handleOptionsCode.
    EVT_SetEventName(evt::kVideoOptionsEvent, input);
    return 1;
}

int32_t vedHalvaneCalButtonCommand(ParamList& input, ParamList&, ParamList&)
{
    EVT_SetEventName(evt::kHalvaneCalEvent, input);
    return 1;
}

int32_t halvaneCalCommand(ParamList&, ParamList&, ParamList&)
{
    ParamList arguments;
    // The cast turns -2 into 65534 for the unsigned slot; the handler takes the number as int16_t,
    // where it is -2 again.
    arguments.setShort(0, static_cast<uint16_t>(-2));
    EVT_SetEventName(evt::kHalvaneCalEvent, arguments);
    return 1;
}

int32_t vedPixelCalCommand(ParamList&, ParamList&, ParamList&)
{
    // Setup is left first, then the calibration starts, because its steps need the ticks that are
    // held back while setup is active. The X and Y line calibrations below keep the same order.
    leaveSetupForVideo();
    vedStartCircleCal();
    return 1;
}

int32_t vedPixelCalXCommand(ParamList&, ParamList&, ParamList&)
{
    leaveSetupForVideo();
    vedStartLineCalX();
    return 1;
}

int32_t vedPixelCalYCommand(ParamList&, ParamList&, ParamList&)
{
    leaveSetupForVideo();
    vedStartLineCalY();
    return 1;
}

int32_t vedCalibrateCameraSkewCommand(ParamList&, ParamList&, ParamList&)
{
    // Out of the setup centre without FINISH to its page.
    if (gSetupActive)
        setupFrameClient().toggleSetup();
    // Brings the live picture into view before the calibration starts on it. The setup call above
    // is a toggle, so its check is needed: with setup closed, the call would open it.
    setMainViewMode(0);
    vedStartCameraCal();
    return 1;
}
