/*
 * Checks how brightness, contrast and backlight pass between the image controller, the setup
 * settings and the recorded image step. Video values go into the settings exactly as set and are
 * limited to 0 to 100 only when the controller is asked for them, whereas a backlight step writes
 * the limited value back. While a program is being recorded, a change also leaves an image step
 * holding both video values, and running such a step sets them again through the same settings.
 * The remaining tests cover the step's edit boxes and its saved record.
 */
#include "VideoFixture.h"

#include "misc/SetupSettings.h"
#include "partprograms/ProgramControl.h"
#include "support/RecordBytes.h"

namespace {

using ImageControl = VideoTest;

// Null when the program is empty or ends in another kind of step; the type name check is what
// makes the downcast valid. The returned pointer owns nothing: it lasts as long as the program
// keeps the step, so the tests fetch it afresh.
ProgramStepImageControl* lastImageStep()
{
    CountPtr<ProgramStep> last;
    gProgramManager.lastStep(last);
    if (!last.isValid() || !(last->getTypeName() == String(ProgramStepImageControl::kTypeName)))
        return nullptr;
    return static_cast<ProgramStepImageControl*>(&*last);
}

int countOf(const std::vector<std::string>& types, const char* type)
{
    return static_cast<int>(std::count(types.begin(), types.end(), std::string(type)));
}

TEST_F(ImageControl, theBacklightIsShownClampedAndSteppedWithinTheRange)
{
    // The step is applied to the stored value and the result then limited: 150 down is 149, which
    // becomes 100 and not 99, and -7 up is -6, which becomes 0. Within the range, 40 up is simply
    // 41.
    const struct {
        int32_t stored;
        bool up;
        int32_t shown;
        int32_t after;
    } cases[] = {{150, true, 100, 100}, {150, false, 100, 100}, {0, false, 0, 0}, {-7, true, 0, 0}, {40, true, 40, 41}};
    for (const auto& c : cases) {
        gSetupSettings->setBacklight(c.stored);
        gImageController.initialize();
        EXPECT_EQ(gImageController.getBacklight(), c.shown) << c.stored;
        gImageController.stepBacklight(c.up);
        EXPECT_EQ(gSetupSettings->getBacklight(), c.after) << c.stored;
        EXPECT_EQ(gImageController.getBacklight(), c.after) << c.stored;
    }
}

TEST_F(ImageControl, theVideoValuesAreStoredAsSetAndShownClamped)
{
    gImageController.setVideoBrightness(120);
    gImageController.setVideoContrast(-5);
    EXPECT_EQ(gSetupSettings->getVideoBrightness(), 120);
    EXPECT_EQ(gSetupSettings->getVideoContrast(), -5);
    EXPECT_EQ(gImageController.getVideoBrightness(), 100);
    EXPECT_EQ(gImageController.getVideoContrast(), 0);
    gImageController.setDisplayContrast(61);
    EXPECT_EQ(gImageController.getDisplayContrast(), 61);
}

TEST_F(ImageControl, aRecordingKeepsTheNewestVideoValuesBetweenMeasurements)
{
    beginRecording();
    measurePoint();
    gImageController.setVideoBrightness(30);
    gImageController.setVideoBrightness(40);
    std::vector<std::string> types = stepTypes();
    // Two changes with no measurement between them leave one step, holding the later 40. It
    // carries the contrast of 50 too, although only the brightness was set.
    EXPECT_EQ(countOf(types, ProgramStepImageControl::kTypeName), 1);
    ASSERT_NE(lastImageStep(), nullptr);
    EXPECT_EQ(lastImageStep()->getBrightness(), 40);
    EXPECT_EQ(lastImageStep()->getContrast(), 50);

    gProgramControl.finishRecording(true);
    gProgramControl.start(false);
    ASSERT_TRUE(gProgramManager.isRunning());
    // Taken once the run has started, so the comparison is with the steps the run itself loaded.
    const std::vector<std::string> loaded = stepTypes();
    gImageController.setVideoContrast(10);
    EXPECT_EQ(stepTypes(), loaded) << "a run records nothing";
}

TEST_F(ImageControl, theStepSetsWhatItsBoxesHold)
{
    ProgramStepImageControl step(false);
    ControlList* children = step.getChildren();
    ASSERT_EQ(children->count(), 4U);
    CountPtr<Control> contrastBox, brightnessBox;
    // The second child is the contrast box and the last one the brightness box.
    children->getPos(children->nextPos(children->firstPos()), contrastBox);
    children->getPos(children->lastPos(), brightnessBox);
    EXPECT_EQ(std::string(brightnessBox->getValueText().c_str()), "50");
    brightnessBox->setValueText(QuickString("120"));
    contrastBox->setValueText(QuickString("-5"));
    // Carries the boxes' text into the step; execute works from the step's values, not from the
    // boxes.
    step.save();
    CountPtr<ExecuteStepResult> result;
    step.execute(result, 1);
    // The result is there after the first call, as this step has nothing to wait for.
    EXPECT_TRUE(result.isValid());
    EXPECT_EQ(gSetupSettings->getVideoBrightness(), 120);
    EXPECT_EQ(gSetupSettings->getVideoContrast(), -5);
    EXPECT_EQ(gImageController.getVideoBrightness(), 100);
    EXPECT_EQ(gImageController.getVideoContrast(), 0);
}

TEST_F(ImageControl, theStepRecordRoundTripsAndNeedsBothValues)
{
    gImageController.setVideoBrightness(33);
    gImageController.setVideoContrast(44);
    ProgramStepImageControl step(false);
    const RecordBytes bytes = saveRecord(step);
    CountPtr<ProgramStep> loaded = makeStep(String(ProgramStepImageControl::kTypeName));
    ASSERT_TRUE(loaded.isValid());
    EXPECT_TRUE(readRecord(bytes, [&](TokenFile& file) { return loaded->load(file); }));
    auto& image = static_cast<ProgramStepImageControl&>(*loaded);
    EXPECT_EQ(image.getBrightness(), 33);
    EXPECT_EQ(image.getContrast(), 44);
    EXPECT_EQ(saveRecord(*loaded), bytes);
    // A record that ends after the brightness: load must report failure and not fill in a
    // contrast.
    const RecordBytes noContrast = writeRecord([](TokenFile& file) {
        TokenScope scope(file, "ImageControl");
        return file.writeInt("brightness", 1);
    });
    CountPtr<ProgramStep> other = makeStep(String(ProgramStepImageControl::kTypeName));
    EXPECT_FALSE(readRecord(noContrast, [&](TokenFile& file) { return other->load(file); }));
}

}  // namespace
