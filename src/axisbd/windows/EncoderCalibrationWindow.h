#pragma once
// The full-screen window in which the operator watches the two analog signals of one axis's
// encoder and lets the system search its signal settings: an input impedance and, per channel, a
// gain and an offset, until both signals span the target range about the converter's centre. It
// samples both channels once per main-loop step, draws them as a phase (Lissajous) display or as
// two waveforms straight onto the screen, and shows their maximum, minimum, centre and range in
// volts. A calibration runs 130 evaluations of 64 samples each and then stores the best settings
// and opens the counter window to check the axis. Its buttons run "Encoder Cal Button" with their
// id.

#include "axisbd/windows/EcPixelStack.h"
#include "containers/CountPtr.h"
#include "ui/ModalWindow.h"

#include <cstdint>

class ParamList;

// The signal settings of one axis being calibrated. The setters send their value to the board
// at once; save stores all of them in the encoder settings.
class EncoderSignalSettings {
public:
    void clear();
    void load(int32_t axis);
    void save() const;
    void apply() const;

    uint16_t getImpedance() const { return mImpedance; }
    uint16_t getGain(int32_t channel) const { return mGain[channel & 1]; }
    uint16_t getOffset(int32_t channel) const { return mOffset[channel & 1]; }
    void setImpedance(uint16_t value);
    void setGain(int32_t channel, uint16_t value);
    void setOffset(int32_t channel, uint16_t value);

private:
    int32_t mAxis = 0;
    uint16_t mImpedance = 0;
    uint16_t mGain[2] = {0, 0};
    uint16_t mOffset[2] = {0, 0};
};

class EncoderCalibrationWindow : public ModalWindow {
public:
    enum ButtonId : int16_t { kDepthId = 0, kCounterId = 1, kPhaseDisplayId = 2, kCalibrateId = 3, kPauseId = 4 };
    enum SearchPhase : int32_t { kGainSearch = 0, kOffsetSearch = 1, kEvaluation = 2 };
    static constexpr int32_t kBlockSize = 64;
    static constexpr int32_t kTargetCentre = 2048;
    static constexpr int32_t kTargetRange = 1065;
    static constexpr int32_t kLastStep = 129;

    explicit EncoderCalibrationWindow(int32_t axis);
    ~EncoderCalibrationWindow() override;

    bool keyPress(int32_t key) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void close(bool repaint) override;

    void onButton(int32_t id);
    // The idle step: one sample pair.
    void sample();

    int32_t voltToX(double volts) const;
    int32_t voltToY(double volts) const;

    bool isCalibrating() const { return mCalibrating; }
    bool isPaused() const { return mPaused; }
    bool isPhaseDisplay() const { return mPhaseDisplay; }
    int32_t getDepth() const { return mDepth; }
    int32_t getStepCount() const { return mStepCount; }
    int32_t getSearchPhase() const { return mSearchPhase; }
    int32_t getTracePosition() const { return mTracePosition; }
    const EncoderSignalSettings& getSettings() const { return mSettings; }
    const EcPixelStack& getTrace() const { return mTrace; }

private:
    static void idleSample(void* window);
    void evaluateBlock();
    void showValues(const double maximum[2], const double minimum[2], const double centre[2], const double range[2]);
    void plotSample(double volts0, double volts1);
    void restartTrace();
    void repaintNow();
    void openCounterWindow();
    void stopCalibration(bool success);
    void startCalibration();
    void showCalibrationState();
    void setMapping();

    int32_t mAxis;
    int32_t mTracePosition = 100;
    int32_t mDepth = 2000;
    int32_t mPreviousColumn = -1;
    int32_t mPreviousY[2] = {0, 0};
    bool mPhaseDisplay = false;
    bool mPaused = false;
    bool mCalibrating = false;
    bool mWrapped = false;
    bool mScreenSaved = false;
    double mXScale = 1.0;
    double mXOffset = 0.0;
    double mYScale = 1.0;
    double mYOffset = 0.0;
    EcPixelStack mTrace;
    EncoderSignalSettings mSettings;
    uint16_t mSamples[2][kBlockSize] = {};
    int32_t mSampleIndex = 0;
    int32_t mStepCount = 0;
    int32_t mSearchPhase = kOffsetSearch;
    bool mImpedanceStage = false;
    uint16_t mGainStep = 128;
    uint16_t mOffsetStep = 512;
    uint16_t mBestGain[2] = {128, 128};
    uint16_t mBestOffset[2] = {512, 512};
    int32_t mImpedanceInEffect = 0;
    double mBestError[2] = {4096.0, 4096.0};
    bool mSavedShowScaleErrors = true;
    CountPtr<Control> mPhaseCheck;
    CountPtr<Control> mDepthButton;
    CountPtr<Control> mCounterButton;
    CountPtr<Control> mPauseButton;
    CountPtr<Control> mCalibrateButton;
    CountPtr<Control> mProgress;
};

extern EncoderCalibrationWindow* gEncoderCalibrationWindow;

// "Calibrate Encoder": opens the window for the axis chosen on the setup centre's encoder page,
// only while that page is shown.
int32_t calibrateEncoderCommand(ParamList& input, ParamList& output, ParamList& registered);
// "Encoder Cal Button" (short 0: the button's id).
int32_t encoderCalButtonCommand(ParamList& input, ParamList& output, ParamList& registered);
