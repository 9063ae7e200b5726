/*
 * Tests the tones of each sound pattern and how long playSound keeps its caller. The recording
 * beeper notes each tone and moves the fake clock on by its length, so the tick difference
 * measured by play covers tones and pauses without real waiting. The last two tests do without it
 * and name an SDL audio driver that does not exist, so that no output can be opened.
 */
#include "DeviceFixture.h"

#include "platform/sound/ToneOutput.h"

namespace {

class SoundTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        ASSERT_TRUE(initializeHardware());
        gAudioDevice->setBeeper(&mBeeper);
        enableSound(true);
    }
    // The tones of one pattern and how long it kept the caller.
    uint32_t play(int32_t pattern)
    {
        mBeeper.tones.clear();
        uint32_t start = mHost.tickCount();
        playSound(pattern);
        return mHost.tickCount() - start;
    }
    std::vector<std::pair<uint32_t, uint32_t>> tones() const
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const auto& t : mBeeper.tones)
            out.push_back({t.hertz, t.ms});
        return out;
    }
};

using Tones = std::vector<std::pair<uint32_t, uint32_t>>;

TEST_F(SoundTest, patternsPlayTheirTonesForTheirDurations)
{
    // The duration includes the pauses between tones. Pattern 4 has 100 + 100 + 200 = 400 ms of
    // tones and takes 550, so 150 ms are pauses. Pattern 0 is a pause alone, and numbers outside
    // the patterns do nothing.
    struct Case {
        int32_t pattern;
        Tones tones;
        uint32_t duration;
    } cases[] = {
        {0, {}, 100},
        {1, {{880, 10}}, 10},
        {2, {{1320, 50}}, 50},
        {3, {{659, 50}}, 50},
        {4, {{880, 100}, {988, 100}, {1320, 200}}, 550},
        {5, {{880, 120}, {698, 120}, {587, 240}}, 630},
        {6, {}, 0},
        {-1, {}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(play(c.pattern), c.duration) << c.pattern;
        EXPECT_EQ(tones(), c.tones) << c.pattern;
    }
}

TEST_F(SoundTest, volumeZeroSilencesTonesButPausesAreStillWaited)
{
    gSetupSettings->setVolume(0);
    ASSERT_EQ(gSetupSettings->getVolume(), 0);
    EXPECT_EQ(play(0), 100u);
    // The 400 ms of tones drop out of the 550 and the 150 ms of pauses remain.
    EXPECT_EQ(play(4), 150u);
    EXPECT_EQ(play(5), 150u);
    EXPECT_EQ(play(1), 0u);
    EXPECT_TRUE(tones().empty());
}

TEST_F(SoundTest, nothingSoundsBeforeStartUpEnablesTheDevice)
{
    enableSound(false);
    EXPECT_EQ(play(1), 0u);
    EXPECT_TRUE(tones().empty());
    enableSound(true);
    play(1);
    EXPECT_EQ(tones(), (Tones{{880, 10}}));
}

TEST_F(SoundTest, withoutAnAudioOutputTheHostBeeperWaitsTheToneOnTheHostClock)
{
    // Closed first so that the next tone has to open the output again and meets the bad driver
    // name. The second close keeps that state from later tests.
    platform::toneClose();
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    gAudioDevice->setBeeper(nullptr);
    uint32_t start = mHost.tickCount();
    playSound(5);
    // The same 630 ms as with the recording beeper, so callers are held equally long without
    // audio.
    EXPECT_EQ(mHost.tickCount() - start, 630u);
    unsetenv("SDL_AUDIODRIVER");
    platform::toneClose();
}

// No output: one line says the tones are off, however many tones are asked.
TEST_F(SoundTest, withoutAnAudioOutputTheLogSaysOnceThatTonesAreOff)
{
    platform::toneClose();
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    AudioDevice device;
    device.setEnabled(true);
    AudioDevice* saved = gAudioDevice;
    gAudioDevice = &device;
    LogCapture log;
    playSound(1);
    playSound(1);
    // The global pointer must be put back before the local device goes out of scope.
    gAudioDevice = saved;
    unsetenv("SDL_AUDIODRIVER");
    platform::toneClose();
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Sound: no audio device, tones are off"});
}

}  // namespace
