#pragma once
// The illumination of a video machine: a bottom light, a top light and a quad light of four
// sectors switched one by one. The controller keeps each light's level (percent) and the sector
// switches, stores them in the lamp settings when asked, records every change as a light step
// while a part program is recorded, and drives the USB light controller's lamp head ("LorunLight")
// through the ring-light driver. Bit 0 of the switch mask serves the laser pointer instead of the
// bottom light when the machine has one. Main-loop thread only.
//
// Lights: 0 bottom, 1 top, 2 quad. Channels 0 bottom, 1 top, 2-5 the quad's sectors 0-3; channel
// c drives output c and owns mask bit c. Levels go out as 0..4095 (full scale 5 V).

#include "programs/core/ProgramStep.h"

#include <cstdint>

struct Light;

struct LightChannel {
    bool mUsesMaskBit = false;
    bool mOn = false;
    int32_t mMaskBit = 0;
    int32_t mOutput = 0;
    Light* mLight = nullptr;
    int32_t mSector = 0;
};

struct Light {
    bool mLit = false;
    int32_t mLevel = 0;
    int32_t mId = 0;
};

class LightController {
public:
    static constexpr int32_t kChannelCount = 6;
    static constexpr int32_t kLightCount = 3;
    static constexpr int32_t kSectorCount = 4;
    static constexpr int32_t kFullScale = 4095;

    LightController() { setupChannels(); }
    // The channels point at the controller's own lights.
    LightController(const LightController&) = delete;
    LightController& operator=(const LightController&) = delete;

    // The hardware-devices step of start-up: every sector off, every light 0, then the ring light.
    void initialize();
    void initializeRingLight();
    // After the USB step of start-up: the laser pointer takes mask bit 0; with video edge
    // detection the stored sectors and levels.
    void restoreSettings();
    // After the USB step: the ring light that the hardware-devices step could not start yet (the
    // video is found by the later graphics step, and video edge detection needs it), then the
    // stored settings.
    void startAfterGraphics();
    void setupChannels();

    void setLevel(int32_t light, int32_t percent, bool store);
    int32_t getLevel(int32_t light) const;
    void setSector(int32_t sector, bool on, bool store);
    bool isSectorOn(int32_t sector) const;
    int32_t getSectorMask() const;
    void switchLight(int32_t light, bool on);
    bool isLightOn(int32_t light) const;
    void setLaserPointer(bool on);
    bool isLaserPointerOn() const;

    uint8_t getSwitchMask() const { return mSwitchMask; }
    const LightChannel& channel(int32_t c) const { return mChannels[c]; }
    // Back to the constructed state, for tests.
    void reset() { setupChannels(); }

private:
    static bool isUsbLightController();
    void switchLightOn(Light& light);
    void switchLightOff(Light& light);
    void setChannelOn(LightChannel& channel, bool on);
    void setMaskBit(int32_t bit, bool on);
    void applyMask();
    void selectSectorLeds(int32_t sectors);
    void output(int32_t number, int32_t level, bool raw);
    static void calibrateLevel(int32_t channel, int32_t& level, bool raw);
    static int32_t levelCounts(const Light& light) { return light.mLevel * kFullScale / 100; }
    void recordStep();

    LightChannel mChannels[kChannelCount];
    Light mLights[kLightCount];
    uint8_t mSwitchMask = 0;
    uint8_t mRingScale = 255;
    uint8_t mBottomScale = 191;
    uint8_t mTopScale = 15;
    int32_t mLastRing = 0;
    int32_t mLastBottom = 0;
    int32_t mLastTop = 0;
    uint8_t mLastSectorBits = 0;
    uint8_t mLastBit0 = 0;
    uint8_t mLastBit1 = 0;
};

extern LightController gLightController;

// The light step: sets the lights a program was recorded with and waits "LightStepDelay" for
// them to settle. Its record "LightControl": "available" (3 bytes), "level" (three 32-bit
// values), "qenable" (4 bytes).
class ProgramStepLightControl : public ProgramStep {
public:
    static const char* const kTypeName;  // "ProgramStepLights"

    // With fromFile false the step takes the present lights and, while a program is recorded,
    // the earlier light steps since the last measuring step leave the program.
    explicit ProgramStepLightControl(bool fromFile);

    static ProgramStep* create();

    bool isAvailable(int32_t light) const { return light >= 0 && light < 3 && mAvailable[light]; }
    int32_t getLevel(int32_t light) const { return light >= 0 && light < 3 ? mLevel[light] : 0; }
    bool isSectorOn(int32_t sector) const { return sector >= 0 && sector < 4 && mSectorOn[sector]; }

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void save() override;
    void load() override;
    void prepareForRun() override { mDeadlineSet = false; }
    void execute(CountPtr<ExecuteStepResult>& result, int32_t tick) override;
    bool rebuild(bool apply, int32_t firstShifted, int32_t shift) override;
    void getPrompt(String& text) override { text = String(kTypeName); }
    String getTypeName() override { return String(kTypeName); }
    String getDisplayName() override;
    ScrBitmap* getIcon() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) override;

private:
    void buildControls();
    void apply();

    bool mAvailable[3] = {};
    int32_t mLevel[3] = {};
    bool mSectorOn[4] = {};
    uint32_t mDeadline = 0;
    bool mDeadlineSet = false;
    bool mControlsBuilt = false;
    CountPtr<Control> mLevelBoxes[3];
    CountPtr<Control> mIcons[3];
};

// Records a step of the present lights (at the start of a recording).
void recordLightControlStep();

// The "ProgramStepLights" kind for the program loader.
void registerLightControlStep();
