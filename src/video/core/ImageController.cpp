/*
 * Keeps clamped copies of the picture settings and records the video pair as a program step. A
 * setter writes the raw value to the settings and then refreshes, which reads it back clamped.
 * Refreshing the video values outside a program run also offers a new step, whose constructor
 * reads the controller. Played back, the step calls the same setters.
 */
#include "video/core/ImageController.h"

#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "programs/core/ProgramIcons.h"
#include "programs/core/ProgramManager.h"
#include "storage/TokenFile.h"
#include "text/TextList.h"
#include "ui/BarIcons.h"
#include "video/core/LiveVideo.h"
#include "video/core/StateSteps.h"

ImageController gImageController;

const char* const ProgramStepImageControl::kTypeName = "ProgramStepImageControl";

namespace {

int32_t clampPercent(int32_t value) { return value < 0 ? 0 : value > 100 ? 100 : value; }

}  // namespace

void ImageController::initializeVideo()
{
    // Comes before the availability test, so it happens on units without video too.
    VideoProbeTix::announce();
    if (gSystemConfig.isVideoAvailable())
        refreshVideoValues();
}

void ImageController::refreshDisplayValues()
{
    if (!gSetupSettings.isValid())
        return;
    mDisplayContrast = clampPercent(gSetupSettings->getContrast());
    mBacklight = clampPercent(gSetupSettings->getBacklight());
}

// A value of 130 is stored as 130 and held as 100. Without settings the call changes nothing, as
// the refresh returns early too.
void ImageController::setDisplayContrast(int32_t value)
{
    if (gSetupSettings.isValid())
        gSetupSettings->setContrast(value);
    refreshDisplayValues();
}

void ImageController::setBacklight(int32_t value)
{
    if (gSetupSettings.isValid())
        gSetupSettings->setBacklight(value);
    refreshDisplayValues();
}

void ImageController::stepBacklight(bool up)
{
    if (!gSetupSettings.isValid())
        return;
    // Steps from the stored value, not the clamped copy: a stored 130 stepped down becomes 129 and
    // is written back as 100, not 99.
    const int32_t stored = gSetupSettings->getBacklight();
    gSetupSettings->setBacklight(clampPercent(up ? stored + 1 : stored - 1));
    refreshDisplayValues();
}

void ImageController::refreshVideoValues()
{
    if (!gSetupSettings.isValid())
        return;
    mVideoContrast = clampPercent(gSetupSettings->getVideoContrast());
    mVideoBrightness = clampPercent(gSetupSettings->getVideoBrightness());
    // The values above must be updated first, since the step copies them from the controller. The
    // test keeps a running program's image steps, which call the setters themselves, from offering
    // further steps.
    if (!gProgramManager.isRunning())
        gProgramManager.addStep(new ProgramStepImageControl(false));
}

void ImageController::setVideoContrast(int32_t value)
{
    if (gSetupSettings.isValid())
        gSetupSettings->setVideoContrast(value);
    refreshVideoValues();
}

void ImageController::setVideoBrightness(int32_t value)
{
    if (gSetupSettings.isValid())
        gSetupSettings->setVideoBrightness(value);
    refreshVideoValues();
}

// A step made for loading has empty boxes and zero values until load(TokenFile&) fills both.
ProgramStepImageControl::ProgramStepImageControl(bool fromFile)
{
    if (!fromFile) {
        mBrightness = gImageController.getVideoBrightness();
        mContrast = gImageController.getVideoContrast();
        removeStateStepsSinceMeasurement(kTypeName);
    }
    mContrastBox = stateStepBox(50);
    mBrightnessBox = stateStepBox(120);
    addChild(stateStepIcon(50, BarIcon::Contrast));
    addChild(mContrastBox);
    addChild(stateStepIcon(120, BarIcon::Brightness));
    addChild(mBrightnessBox);
    if (!fromFile)
        load();
}

ProgramStep* ProgramStepImageControl::create() { return new ProgramStepImageControl(true); }

void ProgramStepImageControl::save()
{
    mBrightness = stateStepBoxValue(mBrightnessBox);
    mContrast = stateStepBoxValue(mContrastBox);
}

void ProgramStepImageControl::load()
{
    showStateStepBoxValue(mContrastBox, mContrast);
    showStateStepBoxValue(mBrightnessBox, mBrightness);
}

void ProgramStepImageControl::apply()
{
    gImageController.setVideoBrightness(mBrightness);
    gImageController.setVideoContrast(mContrast);
}

// The result is set on the first call, so this step does not wait.
void ProgramStepImageControl::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    setRunTick(tick);
    apply();
    result = new ExecuteStepResultNextStep;
}

bool ProgramStepImageControl::rebuild(bool apply, int32_t, int32_t)
{
    if (!apply) {
        // The parameter hides the method of the same name, hence this->. With the flag false the
        // values take effect at once; with it true the step is only noted as pending.
        this->apply();
        return true;
    }
    notePendingStep(*this);
    return true;
}

String ProgramStepImageControl::getDisplayName() { return lookupText("ProgStepImage"); }

ScrBitmap* ProgramStepImageControl::getIcon() { return &gImageStepBitmap; }

bool ProgramStepImageControl::load(TokenFile& file)
{
    TokenScope scope(file, "ImageControl");
    // Read into locals first, so that a record cut short leaves the step's values unchanged.
    int32_t brightness = 0;
    int32_t contrast = 0;
    if (!scope.entered() || !readStepValue(file, "brightness", brightness) ||
        !readStepValue(file, "contrast", contrast))
        return false;
    mBrightness = brightness;
    mContrast = contrast;
    load();
    return true;
}

// Writes the members, not the box texts; edits reach the file only after save() has taken them
// over.
bool ProgramStepImageControl::save(TokenFile& file)
{
    TokenScope scope(file, "ImageControl");
    return scope.entered() && file.writeInt("brightness", mBrightness) && file.writeInt("contrast", mContrast);
}

void recordImageControlStep() { gProgramManager.addStep(new ProgramStepImageControl(false)); }

void registerImageControlStep()
{
    registerStepKind(ProgramStepImageControl::kTypeName, ProgramStepImageControl::create);
}
