// The lights on the measurement's desktop: levels and sectors as the simulated USB light
// controller's lamp head receives them, the laser pointer's bit, and the light step recorded,
// saved, loaded and run by the program manager.
#include "VideoFixture.h"

#include "misc/LampSettings.h"
#include "partprograms/ProgramControl.h"
#include "platform/lamp/SimulatedLamp.h"
#include "support/RecordBytes.h"
#include "support/fakes/RecordingVideoCoreListener.h"
#include "text/TextList.h"
#include "video/core/LightController.h"
#include "video/core/RingLightDriver.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace lamp = platform::lamp;

// Starts each test with fresh lamp settings and all three lights enabled: 0 is the bottom, 1 the
// top and 2 the quad. The lamp head is left to startLampHead, so the step tests can work on the
// controller's values without a device.
class Lights : public VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        gLampSettings = LampSettings();
        registerLightControlStep();
        gSystemConfig.setBottomLightEnabled(true);
        gSystemConfig.setTopLightEnabled(true);
        gSystemConfig.setQuadLightEnabled(true);
    }
    void TearDown() override
    {
        // The controller goes first, then the driver it sends through, then the simulated lamp
        // under both, so nothing is reset while something above it is still set up.
        gLightController.reset();
        gRingLightDriver.reset();
        lamp::reset();
        gLampSettings = LampSettings();
        VideoTest::TearDown();
    }
    // The lamp head powered on through the controller, its log cleared.
    static void startLampHead()
    {
        // Enabled before initialize, which powers the head on only when this is set. The log is
        // cleared last, leaving just the blocks a test causes.
        gSystemConfig.setLorunLightEnabled(true);
        gLightController.initialize();
        lamp::clearLog();
    }
    // The register values of the logged blocks of one chip and register.
    static std::vector<int> sent(int chip, int reg)
    {
        // A block holds a register and value pair for each chip, side by side: chip 3 has its
        // register number in byte 6 and the value in byte 7. Blocks that address another register
        // of this chip are passed over.
        std::vector<int> out;
        for (std::size_t i = 0; i < lamp::logCount(); ++i) {
            const lamp::Block b = lamp::logEntry(i);
            if (b.bytes[2 * chip] == reg)
                out.push_back(b.bytes[2 * chip + 1]);
        }
        return out;
    }
    // Null when the last step is missing or of another kind. Recording can replace the step behind
    // this pointer, so it is fetched after the change being checked.
    static ProgramStepLightControl* lastLightStep()
    {
        CountPtr<ProgramStep> last;
        gProgramManager.lastStep(last);
        if (!last.isValid() || !(last->getTypeName() == String(ProgramStepLightControl::kTypeName)))
            return nullptr;
        return static_cast<ProgramStepLightControl*>(&*last);
    }
    static int lightSteps()
    {
        const std::vector<std::string> types = stepTypes();
        return static_cast<int>(
            std::count(types.begin(), types.end(), std::string(ProgramStepLightControl::kTypeName)));
    }
};

TEST_F(Lights, theBottomLevelGoesToTheLampHeadOnceForEachNewValue)
{
    startLampHead();
    // The last stage of the scaling is 70 / 32 = 2, then 2 % 8 + 1 = 3.
    gLightController.setLevel(0, 37, false);
    // 37 x 4095 / 100 = 1515, 191 x 1515 / 4095 = 70: step 3 on the three bottom chips.
    EXPECT_EQ(sent(0, 30), std::vector<int>{3});
    EXPECT_EQ(lamp::readRegister(2, 31), 3);
    EXPECT_EQ(lamp::readRegister(0, 92), 15);
    EXPECT_TRUE(gLightController.isLightOn(0));
    lamp::clearLog();
    // A level equal to the one already sent causes no block at all.
    gLightController.setLevel(0, 37, false);
    EXPECT_EQ(lamp::logCount(), 0u);
    // Zero is a case of its own: the step formula would give 0 / 32 % 8 + 1 = 1, but the register
    // must read 0 and the switch register must go dark too.
    gLightController.setLevel(0, 0, false);
    EXPECT_EQ(lamp::readRegister(0, 30), 0);
    EXPECT_EQ(lamp::readRegister(0, 92), 0);
    EXPECT_FALSE(gLightController.isLightOn(0));
}

TEST_F(Lights, theTopAndTheRingGoOutAtTheirOwnScales)
{
    startLampHead();
    gLightController.setLevel(1, 100, false);
    EXPECT_EQ(lamp::readRegister(1, 30), 15);
    EXPECT_EQ(lamp::readRegister(1, 92), 1);
    // The sector is switched on before the level is set, since a level set with every sector off
    // lights nothing.
    gLightController.setSector(0, true, false);
    gLightController.setLevel(2, 100, false);
    EXPECT_EQ(gLightController.getSectorMask(), 1);
    // Sector 0 is LEDs 8-15, chip 0: eight LEDs share 255.
    for (int reg = 22; reg <= 29; ++reg)
        EXPECT_EQ(lamp::readRegister(0, reg), 255) << reg;
    // Chip 3 carries sector 1, which is still off.
    EXPECT_EQ(lamp::readRegister(3, 22), 0);
    // A level above the range is held at 100.
    gLightController.setLevel(2, 150, false);
    EXPECT_EQ(gLightController.getLevel(2), 100);
}

TEST_F(Lights, aQuadWithEverySectorOffLightsNothingUntilItsLevelIsSetAgain)
{
    startLampHead();
    // The level is accepted, but with an empty sector mask the light does not count as on.
    gLightController.setLevel(2, 80, false);
    EXPECT_FALSE(gLightController.isLightOn(2));
    // Switching a sector on afterwards only changes the mask; nothing is sent to its LEDs yet.
    gLightController.setSector(1, true, false);
    EXPECT_TRUE(gLightController.isSectorOn(1));
    EXPECT_FALSE(gLightController.isLightOn(2));
    EXPECT_EQ(lamp::readRegister(3, 22), 0);
    // The same 80 again is not dropped as a repeat here, unlike the bottom level: it is what
    // brings the light on with the new sector.
    gLightController.setLevel(2, 80, false);
    EXPECT_TRUE(gLightController.isLightOn(2));
    // Sector 1 is LEDs 0-7 on chip 3.
    EXPECT_NE(lamp::readRegister(3, 22), 0);
}

TEST_F(Lights, anInvertedChannelSendsTheComplement)
{
    gLampSettings.setLampInverted(0, true);
    startLampHead();
    gLightController.setLevel(0, 100, false);
    // Full level is 4095, whose complement is 0, so the register reads as for a light that is off.
    EXPECT_EQ(lamp::readRegister(0, 30), 0);
    gLightController.setLevel(0, 10, false);
    // Level 10 is 409 of 4095, its complement 3686. Then 191 x 3686 / 4095 = 171, 171 / 32 = 5 and
    // 5 % 8 + 1 = 6.
    EXPECT_EQ(lamp::readRegister(0, 30), (191 * (4095 - 409) / 4095) / 32 % 8 + 1);
}

TEST_F(Lights, theLaserPointerTakesTheBottomLightsBit)
{
    gSystemConfig.setLaserPointerEnabled(true);
    startLampHead();
    EXPECT_FALSE(gLightController.isLaserPointerOn());
    // With the pointer enabled, the lowest switch bit follows the pointer alone: a bottom level of
    // 50 leaves it clear, and a level of 0 further down does not put the pointer out.
    gLightController.setLevel(0, 50, false);
    EXPECT_EQ(gLightController.getSwitchMask() & 1, 0);
    EXPECT_EQ(lamp::readRegister(0, 92), 0);
    // Created after the first level change, so its events start with the pointer's own switching.
    RecordingVideoCoreListener screens;
    gLightController.setLaserPointer(true);
    EXPECT_TRUE(gLightController.isLaserPointerOn());
    EXPECT_EQ(lamp::readRegister(0, 92), 15);
    gLightController.setLevel(0, 0, false);
    EXPECT_TRUE(gLightController.isLaserPointerOn());
    gLightController.setLaserPointer(false);
    EXPECT_FALSE(gLightController.isLaserPointerOn());
    // The extra menu's icon shows the pointer's state: told of each switch, not of the level.
    EXPECT_EQ(screens.events, (std::vector<std::string>{"laser pointer", "laser pointer"}));
}

TEST_F(Lights, theStoredLevelsAndSectorsComeBackAtStartUp)
{
    gLampSettings.setLampLevel(0, 40);
    gLampSettings.setQuadEnabled(2, true);
    startLampHead();
    EXPECT_EQ(gLightController.getLevel(0), 40);
    // No level was stored for the top light, so this is the default of fresh lamp settings.
    EXPECT_EQ(gLightController.getLevel(1), 50);
    EXPECT_TRUE(gLightController.isSectorOn(2));
    // At start-up the stored sector and level together light the quad, with no further setLevel
    // call.
    EXPECT_TRUE(gLightController.isLightOn(2));
    // With true as the last argument the new value is also written to the lamp settings, as the
    // two checks below show.
    gLightController.setLevel(0, 60, true);
    gLightController.setSector(2, false, true);
    EXPECT_EQ(gLampSettings.getLampLevel(0), 60);
    EXPECT_FALSE(gLampSettings.isQuadEnabled(2));
    // Without the lamp head the values stay in the controller and reach no device.
    gLightController.reset();
    gRingLightDriver.reset();
    lamp::reset();
    gSystemConfig.setLorunLightEnabled(false);
    gLightController.initialize();
    // The controller was reset, so the 60 read next can only come from the lamp settings.
    gLightController.restoreSettings();
    EXPECT_EQ(gLightController.getLevel(0), 60);
    EXPECT_EQ(lamp::blockCount(), 0u);
}

// The start-up's order: the hardware-devices step sets the lights up before the graphics step
// finds the video, so the lamp head starts after the USB step, with the stored levels.
TEST_F(Lights, theLampHeadStartsAfterTheGraphicsStepFindsTheVideo)
{
    gLampSettings.setLampLevel(0, 40);
    gSystemConfig.setLorunLightEnabled(true);
    // The head is enabled but the video is not found yet, the state in which the first initialize
    // must leave the driver alone.
    gSystemConfig.setVideoPresent(false);
    gLightController.initialize();
    EXPECT_FALSE(gRingLightDriver.isPresent()) << "without the video there is no video edge detection yet";
    EXPECT_EQ(lamp::blockCount(), 0u);
    gSystemConfig.setVideoPresent(true);
    gLightController.startAfterGraphics();
    EXPECT_TRUE(gRingLightDriver.isPresent());
    EXPECT_GT(lamp::blockCount(), 0u);
    EXPECT_EQ(gLightController.getLevel(0), 40);
    EXPECT_TRUE(gLightController.isLightOn(0));
    // The count after the first start is the baseline: a repeated call may not add a single block.
    const std::size_t blocks = lamp::blockCount();
    gLightController.startAfterGraphics();
    EXPECT_EQ(lamp::blockCount(), blocks) << "a second call powers nothing on again and sends no changed value";
    gSystemConfig.setLorunLightEnabled(false);
}

TEST_F(Lights, aLightStepRightAfterAnotherReplacesIt)
{
    beginRecording();
    measurePoint();
    gLightController.setLevel(0, 30, false);
    gLightController.setLevel(1, 45, false);
    gLightController.setSector(3, true, false);
    // Each of the three changes directly follows the step of the one before, so one step remains
    // and holds all of them: 30, 45 and sector 3.
    EXPECT_EQ(lightSteps(), 1);
    ProgramStepLightControl* step = lastLightStep();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->getLevel(0), 30);
    EXPECT_EQ(step->getLevel(1), 45);
    EXPECT_TRUE(step->isSectorOn(3));
    // A measurement now stands between the light steps, so the next change adds a second one
    // instead of replacing the first.
    measurePoint();
    gLightController.setLevel(0, 31, false);
    EXPECT_EQ(lightSteps(), 2);
}

TEST_F(Lights, aDiscardedStepLeavesTheProgramsLightStepInPlace)
{
    beginRecording();
    gLightController.setLevel(0, 30, false);
    ASSERT_EQ(lightSteps(), 1);
    gProgramControl.finishRecording(true);
    // Not recording: the new step is not kept and the program keeps its own.
    ProgramStepLightControl discarded(false);
    EXPECT_EQ(lightSteps(), 1);
    // Running the same program must not record either: the level of 70 leaves its single light
    // step alone.
    gProgramControl.start(false);
    ASSERT_TRUE(gProgramManager.isRunning());
    gLightController.setLevel(0, 70, false);
    EXPECT_EQ(lightSteps(), 1) << "a run records nothing";
}

TEST_F(Lights, theStepSetsTheLevelsAndWaitsForTheLights)
{
    gLampSettings.setLightStepDelay(250);
    // A new step takes its values from the controller, which is why the bottom box shows 20 below.
    gLightController.setLevel(0, 20, false);
    ProgramStepLightControl step(false);
    ControlList* children = step.getChildren();
    ASSERT_EQ(children->count(), 6U);
    CountPtr<Control> bottomBox;
    // The second child is the bottom light's box.
    children->getPos(children->nextPos(children->firstPos()), bottomBox);
    EXPECT_EQ(std::string(bottomBox->getValueText().c_str()), "20");
    bottomBox->setValueText(QuickString("150"));
    step.save();
    // Moves the controller away from the step's value, so the 100 checked after execute must come
    // from the step. It is the typed 150 held to the range.
    gLightController.setLevel(0, 5, false);
    // Every sector off: the levels are still set and the wait still runs.
    step.prepareForRun();
    // Gives the wait's prompt a known text to compare.
    gCurrentText->add("WaitingForLights", "", "Waiting for lights...");
    RecordingVideoCoreListener screens;
    screens.promptShown(String("Run step 4"));
    CountPtr<ExecuteStepResult> result;
    // The first call sets the levels, shows the prompt and starts the wait; the empty result tells
    // the caller to call again.
    step.execute(result, 1);
    EXPECT_FALSE(result.isValid());
    EXPECT_EQ(gLightController.getLevel(0), 100);
    EXPECT_EQ(screens.shown, (std::vector<std::string>{"Run step 4", "Waiting for lights..."}));
    // At 249 of 250 ticks the step is still waiting; the one tick that follows completes it.
    mHost.advanceClock(249);
    step.execute(result, 2);
    EXPECT_FALSE(result.isValid());
    mHost.advanceClock(1);
    step.execute(result, 3);
    EXPECT_TRUE(result.isValid());
    EXPECT_EQ(screens.shown, (std::vector<std::string>{"Run step 4"})) << "the wait's prompt goes, the run's stays";
    // The three events are the run's prompt, the wait's prompt and its withdrawal, so the second
    // execute, still waiting, showed nothing again.
    EXPECT_EQ(screens.events.size(), 3U) << "one prompt, withdrawn once";
}

TEST_F(Lights, theStepsWaitOutlastsTheTickCountersWrap)
{
    ProgramStepLightControl step(false);
    // Puts the tick counter at 0xFFFFFFFF - 99, which is 100 ticks before it wraps to 0. After the
    // 200 ticks below it reads 100, and after 50 more it reads 150. The default delay therefore
    // has to end after more than 200 ticks and by 250, with its deadline beyond the wrap.
    mHost.advanceClock(0xFFFFFFFFu - mHost.tickCount() - 99);
    CountPtr<ExecuteStepResult> result;
    step.execute(result, 1);
    EXPECT_FALSE(result.isValid());
    mHost.advanceClock(200);
    step.execute(result, 2);
    EXPECT_FALSE(result.isValid()) << "the deadline lies past the wrap";
    mHost.advanceClock(50);
    step.execute(result, 3);
    EXPECT_TRUE(result.isValid());
}

TEST_F(Lights, theStepRecordRoundTripsAndNeedsItsSectors)
{
    gLightController.setSector(1, true, false);
    gLightController.setLevel(2, 66, false);
    // Disabled before the step is made, so the step and its record treat the top light as
    // unavailable.
    gSystemConfig.setTopLightEnabled(false);
    ProgramStepLightControl step(false);
    const RecordBytes bytes = saveRecord(step);
    CountPtr<ProgramStep> loaded = makeStep(String(ProgramStepLightControl::kTypeName));
    ASSERT_TRUE(loaded.isValid());
    EXPECT_TRUE(readRecord(bytes, [&](TokenFile& file) { return loaded->load(file); }));
    auto& light = static_cast<ProgramStepLightControl&>(*loaded);
    EXPECT_FALSE(light.isAvailable(1));
    EXPECT_EQ(light.getLevel(2), 66);
    EXPECT_TRUE(light.isSectorOn(1));
    // Two fewer than with all three lights: the unavailable one gets no controls.
    EXPECT_EQ(loaded->getChildren()->count(), 4U);
    EXPECT_EQ(saveRecord(*loaded), bytes);
    // The availability flags and twelve bytes of levels are there, but the record ends before the
    // sectors, so load has to fail. The && skips the second write if the first one fails.
    const RecordBytes noSectors = writeRecord([](TokenFile& file) {
        TokenScope scope(file, "LightControl");
        const uint8_t available[3] = {1, 1, 1};
        const uint8_t levels[12] = {};
        return file.write("available", available, 3) && file.write("level", levels, 12);
    });
    CountPtr<ProgramStep> other = makeStep(String(ProgramStepLightControl::kTypeName));
    EXPECT_FALSE(readRecord(noSectors, [&](TokenFile& file) { return other->load(file); }));
}

}  // namespace
