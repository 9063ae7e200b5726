/*
 * Prepares each magnification test and gives it ways to act on and inspect the program. SetUp
 * resets the magnification list and image controller, and registers a callback that bumps a
 * file-wide counter, which takeMagChanges drains. The storage helpers go straight to the settings
 * keys, while currentLabel asks the live list, so a test can compare the two. For recording,
 * beginRecording comes first, then steps such as measurePoint adds, then stepTypes to read them
 * back.
 */
#include "VideoFixture.h"

#include "features/core/PointFeature.h"
#include "graphicsapi/core/ScrPoint.h"
#include "graphicsapi/core/ScrRect.h"
#include "measure/ProgramStepMeasure.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "partprograms/ProgramControl.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "video/core/LiveVideo.h"
#include "video/core/MagnificationCommands.h"

#include <gtest/gtest.h>

namespace {

int gMagChanges = 0;

int32_t countMagChange(ParamList&, ParamList&)
{
    ++gMagChanges;
    return 0;
}

}  // namespace

void VideoTest::SetUp()
{
    MeasureTest::SetUp();
    static const char* const kTexts[][2] = {
        {"SwitchToMag", "Switch to or start using magnification "},
        {"DeleteLastMagError", "Sorry, but the last magnification in the system cannot be deleted"},
        {"DeleteMagWarning", "Are you sure you want to delete this magnification?"},
        {"MagNotCalibrated", "You must calibrate the pixel size to proceed."},
        {"NoMixedProbes", "Sorry, but mixed probe types are not allowed during a measurement."},
    };
    for (const auto& text : kTexts)
        gCurrentText->add(text[0], "", text[1]);
    gMagnificationList.reset();
    gImageController.reset();
    registerMagnificationLibrary();
    registerImageControlStep();
    EVT_Register("MagChangeEvent", 128, true, countMagChange);
    // Zeroed after the resets and the registration, so events counted earlier don't leak into this
    // test.
    gMagChanges = 0;
    setVideoEdges(true);
    gProgramManager.setLocked(false);
}

void VideoTest::TearDown()
{
    gVideoProbe.resetAll();
    gProgramControl.stop();
    gMagnificationList.reset();
    gImageController.reset();
    MeasureTest::TearDown();
}

void VideoTest::setVideoEdges(bool on)
{
    gSystemConfig.setVideoPresent(on);
    gSystemConfig.setVedEnabled(on);
}

void VideoTest::clearMagnificationKeys()
{
    // The names are gathered before the first removal, so deleting keys can't disturb the walk
    // over them.
    Array<CountPtr<String>> names;
    if (!sramListNames(MagnificationList::kSection, names))
        return;
    for (uint32_t i = 0; i < names.count(); ++i) {
        CountPtr<String> name;
        if (names.get(i, name) && name.isValid()) {
            EXPECT_TRUE(sramRemove(MagnificationList::kSection, plainText(*name).c_str()));
        }
    }
}

// Keys beyond the new count stay: two labels stored over three set nMags to 2 but leave MagLabel2
// behind. The current index is written unchecked, so it may lie outside the labels.
void VideoTest::storeLabels(const std::vector<const char*>& labels, int32_t current)
{
    sramWrite(MagnificationList::kSection, "nMags", static_cast<int32_t>(labels.size()));
    sramWrite(MagnificationList::kSection, "CurrentMag", current);
    for (size_t i = 0; i < labels.size(); ++i) {
        const std::string key = "MagLabel" + std::to_string(i);
        sramWrite(MagnificationList::kSection, key.c_str(), labels[i]);
    }
}

std::string VideoTest::storedLabel(int32_t index)
{
    char label[Magnification::kLabelSize];
    const std::string key = "MagLabel" + std::to_string(index);
    return sramRead(MagnificationList::kSection, key.c_str(), label, sizeof label, "") ? label : "(none)";
}

void VideoTest::touchChild(Control& window, int16_t id)
{
    CountPtr<Control> child;
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_TRUE(window.findChildById(id, child));
    const ScrRect& rect = *child->getRect();
    // The point lies 10 in from the control's top left corner: origin 100 and left 20 give x =
    // 130. A control 10 or less wide or high would be missed.
    const ScrPoint at(child->getOriginX() + rect.getLeft() + 10, child->getOriginY() + rect.getTop() + 10);
    EXPECT_TRUE(gDesktop->touchPress(at, 0));
    gDesktop->touchRelease(at);
}

int32_t VideoTest::storedInt(const char* key, int32_t fallback)
{
    return sramRead(MagnificationList::kSection, key, fallback);
}

std::string VideoTest::currentLabel()
{
    CountPtr<Magnification> mag;
    return gMagnificationList.getCurrentMag(mag) ? mag->mLabel : "(none)";
}

int VideoTest::takeMagChanges()
{
    const int changes = gMagChanges;
    gMagChanges = 0;
    return changes;
}

void VideoTest::beginRecording()
{
    gProgramControl.stop();
    gProgramManager.beginRecording();
}

std::vector<std::string> VideoTest::stepTypes()
{
    std::vector<std::string> types;
    CountPtr<ProgramSteps> steps;
    if (!gProgramManager.getSteps(steps) || !steps.isValid())
        return types;
    // Invalid steps are skipped, so an index in the result can be lower than the step's own.
    for (uint32_t i = 0; i < steps->count(); ++i) {
        CountPtr<ProgramStep> step;
        if (steps->get(i, step) && step.isValid())
            types.push_back(plainText(step->getTypeName()));
    }
    return types;
}

void VideoTest::measurePoint()
{
    CountPtr<Feature> point(new PointFeature);
    point->counts().setPointCount(1);
    gProgramManager.addStep(new ProgramStepMeasure(point));
}
