/*
 * Samples the two encoder signals of one axis, draws them either as two curves over time or as one
 * signal against the other, and can search for the impedance, gains and offsets that bring both
 * signals to a target centre and range. The idle callback drives it: sample stores and plots one
 * reading, and each full block goes to evaluateBlock, which shows the figures and advances the
 * search by one step. Trial values go to the board at once but reach the settings only when a
 * search runs to its end. The trace relies on a copy of the freshly painted window, so a repaint
 * that changes the picture has to be followed by a new copy and a restarted trace.
 */
#include "axisbd/windows/EncoderCalibrationWindow.h"

#include "axisbd/core/AxisBd.h"
#include "axisbd/windows/AxisWindowLinks.h"
#include "axisbd/windows/BusNames.h"
#include "axisbd/windows/SingleAxisCounterWindow.h"
#include "axisbd/windows/WindowArguments.h"
#include "devices/DeviceHost.h"
#include "devices/ScaleErrors.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/SetupSettings.h"
#include "misc/TimerCmdList.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "storage/SettingKey.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/CheckBoxButton.h"
#include "ui/DesktopWindow.h"
#include "ui/EditBox.h"
#include "ui/MessageBoxWindow.h"
#include "ui/ProgressBar.h"
#include "ui/TextField.h"
#include "ui/ToolkitIcons.h"
#include "ui/UiLinks.h"

#include <cstdio>
#include <new>

// Set by the constructor and cleared by the destructor. The button command reaches the window
// through it, and a non-null value keeps a second window from opening.
EncoderCalibrationWindow* gEncoderCalibrationWindow = nullptr;

namespace {

// The calibration window's keys of section 2.
struct EncoderCalibrationKeys {
    static constexpr uint16_t kSection = 2;
    static constexpr SettingKey<uint8_t> kPhaseDisplay{kSection, "EC_Display", 0};
    static constexpr SettingKey<int32_t> kDepth{kSection, "EC_Depth", 2000};
};
constexpr uint16_t kBackground = 0x5995;
constexpr uint16_t kGridColor = 0xD39C;
constexpr uint16_t kFrameColor = 0x18C6;
constexpr uint16_t kPhaseColor = 0x8C01;
constexpr uint16_t kChannel0Color = 0xE007;
constexpr uint16_t kChannel1Color = 0x00F8;
constexpr uint32_t kScreenPixels = 800 * 600;
constexpr uint32_t kSettleMs = 2000;
// Each column is laid out around this x: for 150 the caption box runs from 60 to 145 and the
// number box from 155 to 240.
constexpr int32_t kValueX[2] = {150, 400};
constexpr int32_t kValueScheme[2] = {19, 20};
constexpr int32_t kRowY[4] = {450, 490, 530, 570};

// Without a text list the key itself is shown.
String text(const char* key) { return gCurrentText.isValid() ? gCurrentText->getText(key) : String(key); }

// Null when there are no settings, which callers have to test.
SetupSettings* settings() { return gSetupSettings.isValid() ? &*gSetupSettings : nullptr; }

// The buttons share one command text and differ by id, the number onButton switches on.
CountPtr<Control> button(int32_t left, int32_t top, int16_t id, const char* key)
{
    return CountPtr<Control>(new TextButtonIcon(
        ScrRect(left, top, MessageBoxWindow::kButtonWidth, MessageBoxWindow::kButtonHeight, ScrRect::kOriginSize), id,
        cmd::kEncoderCalButton.text, &gMessageBoxButtonBitmap, text(key), 2, 12, 0, kBackground, nullptr, false));
}

void setLabel(const CountPtr<Control>& control, const char* key)
{
    if (control.isValid())
        control->setText(text(key));
}

void label(DeviceContext& context, const char* textValue, int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    uiLinks().drawTextLine(context, String(textValue), left, right, top, bottom, true, false);
}

}  // namespace

// Assigning a fresh object resets the axis along with the signal values.
void EncoderSignalSettings::clear() { *this = EncoderSignalSettings(); }

void EncoderSignalSettings::load(int32_t axis)
{
    clear();
    // Has to follow clear, which would otherwise wipe the axis again. Without settings the default
    // values stay in place under this axis.
    mAxis = axis;
    if (SetupSettings* s = settings()) {
        mImpedance = s->getImpedance(axis);
        mGain[0] = s->getGain0Deg(axis);
        mGain[1] = s->getGain90Deg(axis);
        mOffset[0] = s->getOffset0Deg(axis);
        mOffset[1] = s->getOffset90Deg(axis);
    }
}

// Writes to the axis given to load, and does nothing when there are no settings.
void EncoderSignalSettings::save() const
{
    SetupSettings* s = settings();
    if (s == nullptr)
        return;
    s->setImpedance(mAxis, mImpedance);
    s->setGain0Deg(mAxis, mGain[0]);
    s->setGain90Deg(mAxis, mGain[1]);
    s->setOffset0Deg(mAxis, mOffset[0]);
    s->setOffset90Deg(mAxis, mOffset[1]);
}

// Sends the held values to the board without touching the settings. close uses it so that the
// board ends up with what this object holds.
void EncoderSignalSettings::apply() const
{
    gAxisBd->setImpedance(mAxis, mImpedance);
    gAxisBd->setEncoderGain(mAxis, 0, mGain[0]);
    gAxisBd->setEncoderOffset(mAxis, 0, mOffset[0]);
    gAxisBd->setEncoderGain(mAxis, 1, mGain[1]);
    gAxisBd->setEncoderOffset(mAxis, 1, mOffset[1]);
}

// The setters keep the value and send it to the board together, so the next block is measured
// under the values held here. Nothing is stored until save.
void EncoderSignalSettings::setImpedance(uint16_t value)
{
    mImpedance = value;
    gAxisBd->setImpedance(mAxis, value);
}

void EncoderSignalSettings::setGain(int32_t channel, uint16_t value)
{
    // The mask keeps the index at 0 or 1, so channel 2 would address channel 0.
    mGain[channel & 1] = value;
    gAxisBd->setEncoderGain(mAxis, channel & 1, value);
}

void EncoderSignalSettings::setOffset(int32_t channel, uint16_t value)
{
    mOffset[channel & 1] = value;
    gAxisBd->setEncoderOffset(mAxis, channel & 1, value);
}

// Reads the stored display choices and the axis's signal values before the controls are built,
// because the depth button and the check box take their first state from them.
EncoderCalibrationWindow::EncoderCalibrationWindow(int32_t axis)
    : ModalWindow(ScrRect(0, 0, 800, 600, ScrRect::kOriginSize), 0, false, 0.0), mAxis(axis)
{
    gEncoderCalibrationWindow = this;
    addIdleCallback(idleSample, this);
    // Kept so that the destructor can put the caller's choice back.
    mSavedShowScaleErrors = gShowScaleErrors;
    gShowScaleErrors = false;
    mPhaseDisplay = EncoderCalibrationKeys::kPhaseDisplay.read() != 0;
    mDepth = EncoderCalibrationKeys::kDepth.read();
    mSettings.load(axis);
    mImpedanceInEffect = mSettings.getImpedance();

    mDepthButton = button(530, 480, kDepthId, "Depth");
    // The depth limits only the phase trace, so its button is hidden in the other display.
    mDepthButton->setHidden(!mPhaseDisplay);
    addChild(mDepthButton);
    mCounterButton = button(530, 540, kCounterId, "Counter");
    addChild(mCounterButton);
    ScrContext labelContext;
    labelContext.setFontSize(16);
    labelContext.setColor(0);
    labelContext.setJustification(0);
    addChild(CountPtr<Control>(new TextField(ScrRect(550, 440, 150, 30, ScrRect::kOriginSize), text("Phase Display"),
                                             labelContext, false, false, false, 0, nullptr, false, false)));
    mPhaseCheck = CountPtr<Control>(new CheckBoxButton(ScrRect(710, 440, 25, 25, ScrRect::kOriginSize), kPhaseDisplayId,
                                                       12, 0, mPhaseDisplay, 0, cmd::kEncoderCalButton.text));
    addChild(mPhaseCheck);
    mCalibrateButton = button(650, 480, kCalibrateId, "Calibrate");
    addChild(mCalibrateButton);
    mPauseButton = button(650, 540, kPauseId, "Pause");
    addChild(mPauseButton);
    mProgress = CountPtr<Control>(new ProgressBar(ScrRect(150, 410, 650, 430), 0, 0, kChannel0Color));
    mProgress->setHidden(true);
    addChild(mProgress);

    // Only the memory is obtained here; the first call of sample fills it, once the window has
    // been painted. If the allocation fails the pointer stays null and erasing the trace restores
    // no pixels.
    delete[] gSavedScreen;
    gSavedScreen = new (std::nothrow) uint16_t[kScreenPixels];
    if (gSavedScreen == nullptr)
        gOtLog << "Unable to allocate memory for saved display" << '\n';
}

EncoderCalibrationWindow::~EncoderCalibrationWindow()
{
    gShowScaleErrors = mSavedShowScaleErrors;
    if (gEncoderCalibrationWindow == this)
        gEncoderCalibrationWindow = nullptr;
    // The callback holds a raw pointer to this window, so it must not stay registered after the
    // window is gone.
    removeIdleCallback(idleSample);
    delete[] gSavedScreen;
    // Null tells EcPixelStack that there is no copy to restore from.
    gSavedScreen = nullptr;
}

void EncoderCalibrationWindow::idleSample(void* window) { static_cast<EncoderCalibrationWindow*>(window)->sample(); }

// Clamping to 1 to 4 V keeps a point inside the frame. In the phase display 1 V gives 228 and 4 V
// gives 228 + 3 * 115 = 573, the two ends of the horizontal grid lines.
int32_t EncoderCalibrationWindow::voltToX(double volts) const
{
    const double v = volts < 1.0 ? 1.0 : volts > 4.0 ? 4.0 : volts;
    return static_cast<int32_t>((v - 1) * mXScale + mXOffset);
}

// Screen rows grow downwards, so the voltage is subtracted: in the phase display 1 V lies on row
// 365 and 4 V on row 20. The result is truncated, so 3.15 V at 117.75 becomes row 117.
int32_t EncoderCalibrationWindow::voltToY(double volts) const
{
    const double v = volts < 1.0 ? 1.0 : volts > 4.0 ? 4.0 : volts;
    return static_cast<int32_t>(mYOffset - (v - 1) * mYScale);
}

// Must run before voltToX, voltToY or restartTrace use the values; paint does this on each call.
void EncoderCalibrationWindow::setMapping()
{
    if (mPhaseDisplay) {
        mXScale = 115.0;
        mXOffset = 228.0;
        mYScale = 115.0;
        mYOffset = 365.0;
    } else {
        // In this display the two x values are no volt mapping: plotSample takes mXOffset as the
        // first column and mXScale as the last, so the curves run from column 100 to 750.
        mXScale = 750.0;
        mXOffset = 100.0;
        mYScale = 380.0 / 3;
        mYOffset = 400.0;
    }
}

// Draws the background, frame, grid and captions, but neither the trace nor the measured numbers,
// which plotSample and showValues put straight on the screen.
void EncoderCalibrationWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    context.pushState();
    context.clearScreen(kBackground);
    Window::paint(context, x, y, mode);
    context.setFontSize(20);
    context.setJustification(1);
    setMapping();
    // The two grid lines lie 0.65 V either side of 2.5 V.
    static const double kGridVolts[2] = {3.15, 1.85};
    static const char* const kGridLabels[2] = {"+3.15", "+1.85"};
    if (mPhaseDisplay) {
        drawShadedBox(context, 226, 575, 18, 367, kFrameColor, 0xFFFF, 2, 0);
        context.setColor(19);
        label(context, "+1.0", 140, 220, 347, 377);
        label(context, "+4.0", 140, 220, 10, 40);
        for (int i = 0; i < 2; ++i) {
            const int32_t gy = voltToY(kGridVolts[i]);
            label(context, kGridLabels[i], 140, 220, gy - 15, gy + 15);
            drawLine(context, 228, gy, 573, gy, kGridColor);
        }
        context.setColor(20);
        label(context, "+1.0", 167, 247, 375, 405);
        label(context, "+4.0", 530, 600, 375, 405);
        for (int i = 0; i < 2; ++i) {
            const int32_t gx = voltToX(kGridVolts[i]);
            label(context, kGridLabels[i], gx - 40, gx + 30, 375, 405);
            drawLine(context, gx, 20, gx, 365, kGridColor);
        }
    } else {
        drawShadedBox(context, 98, 752, 18, 402, kFrameColor, 0xFFFF, 2, 0);
        context.setColor(5);
        label(context, "+1.0", 10, 90, 380, 410);
        label(context, "+4.0", 10, 90, 10, 40);
        for (int i = 0; i < 2; ++i) {
            const int32_t gy = voltToY(kGridVolts[i]);
            label(context, kGridLabels[i], 10, 90, gy - 15, gy + 15);
            drawLine(context, 100, gy, 750, gy, kGridColor);
        }
    }
    // The order has to match the rows array in showValues, which fills in the numbers beside these
    // captions.
    static const char* const kRowKeys[4] = {"Max", "Min", "Offset", "SampleRange"};
    for (int channel = 0; channel < 2; ++channel) {
        context.setColor(kValueScheme[channel]);
        for (int row = 0; row < 4; ++row)
            uiLinks().drawTextLine(context, text(kRowKeys[row]), kValueX[channel] - 90, kValueX[channel] - 5,
                                   kRowY[row], kRowY[row] + 20, true, false);
    }
    context.popState();
    Control::setDirty(false);
}

void EncoderCalibrationWindow::showValues(const double maximum[2], const double minimum[2], const double centre[2],
                                          const double range[2])
{
    ScrContext context;
    context.setFontSize(20);
    context.setJustification(0);
    const double* rows[4] = {maximum, minimum, centre, range};
    for (int channel = 0; channel < 2; ++channel) {
        context.setColor(kValueScheme[channel]);
        const int32_t x = kValueX[channel];
        for (int row = 0; row < 4; ++row) {
            const int32_t y = kRowY[row];
            // Clears the old number first, as the new one is drawn over the same place without a
            // repaint.
            fillRect(context, x + 5, x + 90, y, y + 20, kBackground);
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%1.2f", rows[row][channel]);
            uiLinks().drawTextLine(context, String(buffer), x + 5, x + 90, y, y + 20, true, false);
        }
    }
}

// The phase display gives each sample its own generation. The other display uses the screen column
// as generation, so both curves of one column are erased together.
void EncoderCalibrationWindow::plotSample(double volts0, double volts1)
{
    if (mPhaseDisplay) {
        const int32_t px = voltToX(volts0);
        const int32_t py = voltToY(volts1);
        ++mTracePosition;
        mTrace.push(px, py, mTracePosition);
        ScrContext context;
        context.setPixel(static_cast<uint32_t>(px), static_cast<uint32_t>(py), kPhaseColor);
        // With a depth of 2000, samples 1 to 1999 only add points. Sample 2000 gives limit 0 and
        // erases generation 1, and from then on each sample removes one point, so 1999 stay
        // visible. The 64-bit difference cannot overflow whatever depth was entered, and the range
        // test comes before it is narrowed.
        const int64_t limit = static_cast<int64_t>(mTracePosition) - mDepth;
        if (limit >= 0 && limit <= INT32_MAX && mTrace.size() > 1)
            mTrace.eraseOldest(static_cast<int32_t>(limit));
        return;
    }
    // After the first pass each new column pays for itself by erasing the oldest one. Columns
    // start at 100, so limit 0 always lets the erase through.
    if (mWrapped)
        mTrace.eraseOldest(0);
    const int32_t y0 = voltToY(volts0);
    const int32_t y1 = voltToY(volts1);
    const int32_t column = mTracePosition;
    // At the start of a pass there is no point to connect to, so each curve begins with a single
    // pixel.
    if (mPreviousColumn < 0) {
        mTrace.plot(column, y0, false, column, kChannel0Color);
        mTrace.plot(column, y1, false, column, kChannel1Color);
    } else {
        mTrace.drawLine(mPreviousColumn, mPreviousY[0], column, y0, column, kChannel0Color);
        mTrace.drawLine(mPreviousColumn, mPreviousY[1], column, y1, column, kChannel1Color);
    }
    mPreviousColumn = column;
    mPreviousY[0] = y0;
    mPreviousY[1] = y1;
    ++mTracePosition;
    if (mTracePosition > static_cast<int32_t>(mXScale)) {
        mTracePosition = static_cast<int32_t>(mXOffset);
        // Keeps the next pass from drawing a line from the right edge back to the left.
        mPreviousColumn = -1;
        if (!mWrapped) {
            mWrapped = true;
            // Opens the gap ahead of the pen once: columns 100 to 124 go here, then drawing column
            // 100 erases 125. Since each later column erases one more, the gap keeps its width of
            // 25.
            for (int i = 0; i < 25; ++i)
                mTrace.eraseOldest(0);
        }
    }
}

// Takes one reading per idle call. It does nothing while paused or while the modal depth is not 1.
void EncoderCalibrationWindow::sample()
{
    if (mPaused || gModalDepth != 1)
        return;
    if (!mScreenSaved) {
        // Set before the copy is tried, so a failure is logged once and not on each idle call. The
        // copy has to precede the first plotted point, or erasing would bring trace pixels back.
        mScreenSaved = true;
        ScrContext context;
        if (!context.copyScreen(gSavedScreen))
            gOtLog << "Unable to save screen into backupo copy for Encoder Calibration" << '\n';
    }
    uint16_t first = 0;
    uint16_t second = 0;
    // A failed reading leaves the index alone, so a block contains only readings that succeeded.
    if (!gAxisBd->readEncoderSignals(mAxis, first, second))
        return;
    mSamples[0][mSampleIndex] = first;
    mSamples[1][mSampleIndex] = second;
    // During a calibration only every tenth reading is drawn, but all of them count in the block.
    // A raw value of 4095 is plotted as 5 V.
    if (!mCalibrating || mSampleIndex % 10 == 0)
        plotSample(first * 5.0 / 4095, second * 5.0 / 4095);
    if (++mSampleIndex >= kBlockSize)
        evaluateBlock();
}

// Reduces a block to maximum and minimum per channel, shows them, and during a calibration makes
// one search step. The block was measured under the values set by the step before, so each step
// judges the previous one's choice and then sets the next trial.
void EncoderCalibrationWindow::evaluateBlock()
{
    mSampleIndex = 0;
    // Taken before the switch below can raise the impedance, so it names the value this block was
    // measured with.
    mImpedanceInEffect = mSettings.getImpedance();
    int32_t centre[2];
    int32_t range[2];
    double vMax[2], vMin[2], vCentre[2], vRange[2];
    for (int channel = 0; channel < 2; ++channel) {
        uint16_t maximum = mSamples[channel][0];
        uint16_t minimum = mSamples[channel][0];
        for (int i = 1; i < kBlockSize; ++i) {
            const uint16_t s = mSamples[channel][i];
            if (s > maximum)
                maximum = s;
            if (s < minimum)
                minimum = s;
        }
        // The search works in whole raw counts and the display in volts. A maximum of 3000 and a
        // minimum of 1001 give centre 2000, rounded down, and range 1999.
        centre[channel] = (maximum + minimum) / 2;
        range[channel] = maximum - minimum;
        vMax[channel] = maximum * 5.0 / 4096;
        vMin[channel] = minimum * 5.0 / 4096;
        vCentre[channel] = (vMax[channel] + vMin[channel]) / 2;
        vRange[channel] = vMax[channel] - vMin[channel];
    }
    showValues(vMax, vMin, vCentre, vRange);
    if (!mCalibrating)
        return;
    ++mStepCount;
    if (auto* bar = dynamic_cast<ProgressBar*>(&*mProgress))
        bar->setPercent(mStepCount * 100.0 / kLastStep);
    // The values now on the board are merely the last ones tried, so the best pair found for each
    // channel is put back before it is saved.
    if (mStepCount > kLastStep) {
        mSettings.setImpedance(static_cast<uint16_t>(mImpedanceInEffect));
        for (int channel = 0; channel < 2; ++channel) {
            mSettings.setGain(channel, mBestGain[channel]);
            mSettings.setOffset(channel, mBestOffset[channel]);
        }
        stopCalibration(true);
        return;
    }
    // The search starts with ten offset steps, and the first evaluation settles the impedance.
    // After that it repeats ten offset steps, an evaluation and one gain step, so every gain is
    // judged with its offset already centred.
    switch (mSearchPhase) {
    case kEvaluation:
        if (mImpedanceStage) {
            const uint16_t impedance = mSettings.getImpedance();
            // The gain search treats a smaller gain value as a larger signal, so a range above the
            // target even at 255 calls for another impedance. One run raises it by at most one.
            if (impedance >= 1 && impedance <= 3 && (range[0] > kTargetRange || range[1] > kTargetRange))
                mSettings.setImpedance(static_cast<uint16_t>(impedance + 1));
            // Ten offset steps come first, so the first evaluation is step 11. From here the gain
            // search starts at its middle value, 128.
            if (mStepCount == 11) {
                mImpedanceStage = false;
                mSettings.setGain(0, 128);
                mSettings.setGain(1, 128);
            }
            mSettings.setOffset(0, 512);
            mSettings.setOffset(1, 512);
            mSearchPhase = kOffsetSearch;
        } else {
            for (int channel = 0; channel < 2; ++channel) {
                const int32_t dc = kTargetCentre - centre[channel];
                const int32_t dr = kTargetRange - range[channel];
                // A centre error weighs twice as much as a range error: 30 counts off centre and
                // 50 off range give 110.
                const double error = 2.0 * (dc < 0 ? -dc : dc) + (dr < 0 ? -dr : dr);
                if (mBestError[channel] > error) {
                    mBestError[channel] = error;
                    mBestGain[channel] = mSettings.getGain(channel);
                    mBestOffset[channel] = mSettings.getOffset(channel);
                }
            }
            mSearchPhase = kGainSearch;
        }
        break;
    // Successive approximation, one bit per block, on the premise that a larger offset raises the
    // centre. The bit under test is cleared if the centre is too high, then the next lower bit is
    // set for trial: from 512, too high leads to 256, otherwise to 768.
    case kOffsetSearch:
        for (int channel = 0; channel < 2; ++channel) {
            uint16_t offset = mSettings.getOffset(channel);
            if (centre[channel] > kTargetCentre)
                offset = static_cast<uint16_t>(offset & ~mOffsetStep);
            offset = static_cast<uint16_t>(offset | (mOffsetStep / 2));
            mSettings.setOffset(channel, offset);
        }
        // At step 1 the half step is 0, so the last bit is only decided and no new one is set. The
        // step returns to 512 for the next round.
        if (mOffsetStep <= 1) {
            mOffsetStep = 512;
            mSearchPhase = kEvaluation;
        } else {
            mOffsetStep = static_cast<uint16_t>(mOffsetStep / 2);
        }
        break;
    // The gain search decides one bit per round in the same way, but with the opposite sense: the
    // bit is cleared if the range is too small. From 128 this leads to 64, otherwise to 192.
    default:
        for (int channel = 0; channel < 2; ++channel) {
            uint16_t gain = mSettings.getGain(channel);
            if (range[channel] < kTargetRange)
                gain = static_cast<uint16_t>(gain & ~mGainStep);
            gain = static_cast<uint16_t>(gain | (mGainStep / 2));
            mSettings.setGain(channel, gain);
        }
        mSearchPhase = kOffsetSearch;
        // The old offset was found under the old gain, so the offset search begins again from the
        // middle.
        mSettings.setOffset(0, 512);
        mSettings.setOffset(1, 512);
        mGainStep = mGainStep <= 1 ? 128 : static_cast<uint16_t>(mGainStep / 2);
        break;
    }
}

// Forgets the trace without restoring its pixels and drops a half-filled block, so samples from
// before and after an interruption are never evaluated together. The start column comes from
// mXOffset, so after a change of display paint has to run first.
void EncoderCalibrationWindow::restartTrace()
{
    mWrapped = false;
    mSampleIndex = 0;
    mPreviousColumn = -1;
    mTracePosition = mPhaseDisplay ? 0 : static_cast<int32_t>(mXOffset);
    mTrace.clear();
}

// Paints at once instead of waiting for the next regular paint, so the caller can restart the
// trace on a finished picture.
void EncoderCalibrationWindow::repaintNow()
{
    ScrContext context;
    paint(context, 0, 0, 0);
}

// runModal returns when the counter window closes. The picture is then painted afresh, and
// clearing mScreenSaved makes the next sample copy it before drawing.
void EncoderCalibrationWindow::openCounterWindow()
{
    CountPtr<Control> counter(new SingleAxisCounterWindow(mAxis));
    if (gDesktop.isValid()) {
        gDesktop->addChild(counter);
        static_cast<SingleAxisCounterWindow*>(&*counter)->runModal();
    }
    mScreenSaved = false;
    repaintNow();
    restartTrace();
}

// Derives both controls from mCalibrating, so it fits a started, a stopped and a declined
// calibration alike.
void EncoderCalibrationWindow::showCalibrationState()
{
    mProgress->setHidden(!mCalibrating);
    setLabel(mCalibrateButton, mCalibrating ? "Stop!" : "Calibrate");
}

// Ends the search. Only success stores the values, and it does so before the counter window opens
// and holds up this call.
void EncoderCalibrationWindow::stopCalibration(bool success)
{
    mCalibrating = false;
    mProgress->setHidden(true);
    setLabel(mCalibrateButton, "Calibrate");
    if (success) {
        mSettings.save();
        openCounterWindow();
    }
}

// Resets the whole search state, so a run does not depend on how an earlier one ended. The
// impedance is left as it is, since the search starts from the present value.
void EncoderCalibrationWindow::startCalibration()
{
    mCalibrating = true;
    restartTrace();
    mStepCount = 0;
    mImpedanceStage = true;
    mSearchPhase = kOffsetSearch;
    mGainStep = 128;
    mOffsetStep = 512;
    for (int channel = 0; channel < 2; ++channel) {
        mBestGain[channel] = 128;
        mBestOffset[channel] = 512;
        // An evaluation has to come in below this to replace the pair 128 and 512, which otherwise
        // remains the result.
        mBestError[channel] = 4096.0;
        mSettings.setGain(channel, 255);
        mSettings.setOffset(channel, 512);
    }
    // The board's signal conditioning settles before the first block.
    deviceSleep(kSettleMs);
}

void EncoderCalibrationWindow::onButton(int32_t id)
{
    switch (id) {
    case kDepthId: {
        // A running calibration ignores the depth and counter buttons.
        if (mCalibrating)
            return;
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%d", mDepth);
        String entry(buffer);
        if (showMessageBox(text("EnterDepth"), MessageBoxWindow::kEntryOkCancel, 0, EditBox::kWholeNumber, &entry, true,
                           400, 170) == MessageBoxWindow::kAnswerOk) {
            // Cancelling keeps the old depth, both here and in the settings.
            mDepth = entry.toInt();
            EncoderCalibrationKeys::kDepth.write(mDepth);
        }
        return;
    }
    case kCounterId:
        if (!mCalibrating)
            openCounterWindow();
        return;
    case kPhaseDisplayId:
        mPhaseDisplay = mPhaseCheck->isChecked();
        EncoderCalibrationKeys::kPhaseDisplay.write(mPhaseDisplay ? 1 : 0);
        mDepthButton->setHidden(!mPhaseDisplay);
        // The saved copy shows the other display's frame and grid, so a new one is needed.
        // Painting comes before the restart because it sets the mapping that the restart reads.
        mScreenSaved = false;
        repaintNow();
        restartTrace();
        return;
    case kCalibrateId:
        if (mCalibrating) {
            // Stopping by hand only drops the flag; the best values found so far are not stored.
            mCalibrating = false;
        } else {
            // Holds off sampling during the instructions and the settling wait, so the first block
            // starts after both.
            mPaused = true;
            if (showMessageBox(text("EncoderCalInstr"), MessageBoxWindow::kOkCancel, 0, 10, nullptr, false, 400, 170) ==
                MessageBoxWindow::kAnswerOk)
                startCalibration();
            mPaused = false;
        }
        showCalibrationState();
        repaintNow();
        return;
    case kPauseId:
        mPaused = !mPaused;
        setLabel(mPauseButton, mPaused ? "Continue" : "Pause");
        // On resuming, the trace and the current block start afresh, while the step count and
        // search phase of a calibration carry on.
        if (!mPaused) {
            repaintNow();
            restartTrace();
        }
        return;
    default:
        return;
    }
}

bool EncoderCalibrationWindow::keyPress(int32_t key)
{
    // Either key abandons a running calibration without saving and then closes the window.
    if (key == 17 || key == 19) {
        stopCalibration(false);
        close(true);
        return true;
    }
    return Window::keyPress(key);
}

void EncoderCalibrationWindow::close(bool repaint)
{
    // Stops sampling before the board gets its final values and the window closes.
    mPaused = true;
    mSettings.apply();
    if (axisWindowClient().isEncoderPageOpen())
        axisWindowClient().loadPage();
    ModalWindow::close(repaint);
}

// Opens the window for the selected axis and stays in it until it closes. It does nothing unless
// the encoder page is open and no calibration window exists.
int32_t calibrateEncoderCommand(ParamList&, ParamList&, ParamList&)
{
    if (!axisWindowClient().isEncoderPageOpen() || gEncoderCalibrationWindow != nullptr)
        return 0;
    // Runs before the window is built, because the constructor loads the axis's values from the
    // settings.
    axisWindowClient().savePage();
    const int32_t axis = axisWindowClient().selectedAxis();
    // Axes 0 to 3 are accepted; any other selection opens nothing.
    if (axis < 0 || axis > 3)
        return 0;
    CountPtr<Control> window(new EncoderCalibrationWindow(axis));
    if (gDesktop.isValid()) {
        gDesktop->addChild(window);
        static_cast<EncoderCalibrationWindow*>(&*window)->runModal();
    }
    return 0;
}

// Passes a button's id on to the open window. A missing window or an argument that is not a whole
// number is ignored, and onButton ignores unknown ids.
int32_t encoderCalButtonCommand(ParamList& input, ParamList&, ParamList&)
{
    int32_t id = 0;
    if (gEncoderCalibrationWindow == nullptr || !readWholeArgument(input, 0, id))
        return 0;
    gEncoderCalibrationWindow->onButton(id);
    return 0;
}
