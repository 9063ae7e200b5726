#pragma once
// The image controller keeps four picture values, each 0 to 100: the contrast and the backlight
// of the panel's display and the brightness and contrast of the video picture. The stored
// settings hold what was last set, unclamped; the controller holds them clamped. Every change of
// a video value outside a program run is offered to the program manager as an image step, which
// it keeps while a program is recorded.
//
// The step's record "ImageControl": "brightness" then "contrast" (4 bytes each).

#include "containers/CountPtr.h"
#include "programs/core/ProgramStep.h"

#include <cstdint>

class ImageController {
public:
    // The display values at the hardware-devices step of start-up.
    void initialize() { refreshDisplayValues(); }
    // The video values after the USB step, on a unit with video.
    void initializeVideo();

    void refreshDisplayValues();
    void setDisplayContrast(int32_t value);
    void setBacklight(int32_t value);
    void stepBacklight(bool up);
    void refreshVideoValues();
    void setVideoContrast(int32_t value);
    void setVideoBrightness(int32_t value);

    int32_t getDisplayContrast() const { return mDisplayContrast; }
    int32_t getBacklight() const { return mBacklight; }
    int32_t getVideoContrast() const { return mVideoContrast; }
    int32_t getVideoBrightness() const { return mVideoBrightness; }

    // Back to the constructed values, for tests.
    void reset() { *this = ImageController(); }

private:
    int32_t mDisplayContrast = 50;
    int32_t mBacklight = 50;
    int32_t mVideoContrast = 50;
    int32_t mVideoBrightness = 50;
};

extern ImageController gImageController;

class ProgramStepImageControl : public ProgramStep {
public:
    static const char* const kTypeName;

    // With fromFile false the step takes the controller's video values and, while a program is
    // recorded, the earlier image steps since the last measuring step leave the program.
    explicit ProgramStepImageControl(bool fromFile);

    static ProgramStep* create();

    int32_t getBrightness() const { return mBrightness; }
    int32_t getContrast() const { return mContrast; }

    // The boxes' texts into the values (unchecked), and back.
    void save() override;
    void load() override;
    void execute(CountPtr<ExecuteStepResult>& result, int32_t tick) override;
    bool rebuild(bool apply, int32_t firstShifted, int32_t shift) override;
    void getPrompt(String& text) override { text = String(kTypeName); }
    String getTypeName() override { return String(kTypeName); }
    String getDisplayName() override;
    ScrBitmap* getIcon() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) override;

private:
    void apply();

    int32_t mBrightness = 0;
    int32_t mContrast = 0;
    CountPtr<Control> mContrastBox;
    CountPtr<Control> mBrightnessBox;
};

// Records a step of the current video values (at the start of a recording).
void recordImageControlStep();

// The "ProgramStepImageControl" kind for the program loader.
void registerImageControlStep();
