/*
 * Checks how the probe settings keep three places in step: the value in memory, the copy in the
 * stored image and what the board is told. The load test works on objects of its own, so it can
 * see their state before and after loading, while the other tests go through the shared
 * gProbeSettings. Board traffic is read from the strings that mBoard records, in call order, and
 * stored values are read back from the image. The last test also shows that building a star holder
 * can reset the located sphere.
 */
#include "ProbesFixture.h"

#include "misc/SetupSettings.h"
#include "storage/SramManager.h"
#include "support/ScopedUnitState.h"

#include <gtest/gtest.h>

namespace {

// The load test walks this list, so a key that load() writes but that is absent here goes
// unchecked.
constexpr const char* kKeys[] = {"mDebounceTime",
                                 "mDelayTime",
                                 "mDirectionThreshold",
                                 "mActiveLevel",
                                 "mProbeHolder",
                                 "mQualificationSphereDiameter",
                                 "mQualifyAtStartup",
                                 "mProbeAutoSensing",
                                 "mProbeAutoSensingDistance",
                                 "mFindQualSphereAtStartup",
                                 "mQualSphereX",
                                 "mQualSphereY",
                                 "mQualSphereZ",
                                 "mHardProbe",
                                 "mStackLength",
                                 "mMaxFormError"};

// Asks only for the size of the entry, so one helper serves keys of different value types.
bool stored(const char* key)
{
    uint32_t length = 0;
    return gSramManager->getDataSize(ProbeSettings::kSection, key, length);
}

}  // namespace

using ProbeSettingsTest = ProbesTest;

// Nothing stored: every key is written back with its load default and the board takes the three
// timings, the threshold in X counts.
TEST_F(ProbeSettingsTest, loadWritesEveryKeyWithItsDefaultAndTellsTheBoard)
{
    // Set before load(), because the threshold is sent in counts: 0.1 / 0.0005 = 200.
    gSetupSettings->setEncoderResolution(0, 0.0005);
    ProbeSettings settings;
    // Both flags are false in a new object and true after load(), which shows that the load
    // defaults differ from the constructed values.
    EXPECT_FALSE(settings.getActiveLevel());
    EXPECT_FALSE(settings.getProbeAutoSensing());
    settings.load();
    for (const char* key : kKeys)
        EXPECT_TRUE(stored(key)) << key;
    EXPECT_TRUE(settings.getActiveLevel());
    EXPECT_TRUE(settings.getProbeAutoSensing());
    EXPECT_EQ(settings.getProbeAutoSensingDistance(), 1.0);
    EXPECT_EQ(settings.getMaxFormError(), 0.01);
    EXPECT_EQ(settings.getQualificationSphereDiameter(), 0.0);
    // Comparing the whole list also fixes the order of the calls and rules out further ones.
    EXPECT_EQ(mBoard.calls, (std::vector<std::string>{"debounce 0.020000", "delay 0.100000", "threshold 200.000000"}));
    // A stored value wins over the default after a restart.
    settings.setQualificationSphereDiameter(25.4);
    // A second object after the restart has no memory of 25.4, so the value must come from the
    // image.
    restartImage();
    ProbeSettings again;
    again.load();
    EXPECT_EQ(again.getQualificationSphereDiameter(), 25.4);
}

TEST_F(ProbeSettingsTest, theThresholdReachesTheBoardOnlyWithAnXResolution)
{
    struct Case {
        double resolution;
        std::vector<std::string> sent;
    };
    // A zero or negative resolution gives no usable count, so nothing is sent.
    for (const Case& c : {Case{0.0005, {"threshold 200.000000"}}, Case{0.0, {}}, Case{-0.001, {}}}) {
        mBoard.calls.clear();
        gSetupSettings->setEncoderResolution(0, c.resolution);
        gProbeSettings.setDirectionThreshold(0.1);
        EXPECT_EQ(mBoard.calls, c.sent) << c.resolution;
        // The setting is stored as given, not in counts, even when the board was not told.
        EXPECT_EQ(sramRead(ProbeSettings::kSection, "mDirectionThreshold", 0.0), 0.1);
    }
}

// A full image keeps the value in memory and logs the key (two setters name something else).
TEST_F(ProbeSettingsTest, aFailedWriteIsLoggedAndTheValueKept)
{
    fillImage();
    LogCapture log;
    gProbeSettings.setDebounceTime(0.5);
    gProbeSettings.setQualificationSphereDiameter(10.0);
    gProbeSettings.setQualifyAtStartup(true);
    EXPECT_TRUE(log.contains("Unable to add [E_PROBE_SECTION]mDebounceTime to Sram"));
    EXPECT_TRUE(log.contains("Unable to add [E_PROBE_SECTION]QualificationSphereDiameter to Sram"));
    EXPECT_TRUE(log.contains("Unable to add [E_PROBE_SECTION]setQualifyAtStartup to Sram"));
    EXPECT_EQ(gProbeSettings.getDebounceTime(), 0.5);
    EXPECT_EQ(gProbeSettings.getQualificationSphereDiameter(), 10.0);
    EXPECT_TRUE(gProbeSettings.getQualifyAtStartup());
    // The failed write does not hold back the board call, and the other two setters send nothing.
    EXPECT_EQ(mBoard.calls, std::vector<std::string>{"debounce 0.500000"});
}

TEST_F(ProbeSettingsTest, theProbeInputIsActiveWhenItsLevelIsTheActiveLevel)
{
    PlainBoard plain;
    struct Case {
        bool cnc;
        uint16_t word;
        bool answers;
        bool activeLevel;
        bool active;
    };
    // With mBoard the input is active when its word equals the active level, and a board that does
    // not answer counts as inactive even if the word matches. The plain board behaves as if its
    // level were 0, whatever the word.
    for (const Case& c :
         {Case{false, 1, true, false, true}, Case{false, 1, true, true, false}, Case{true, 1, true, true, true},
          Case{true, 0, true, true, false}, Case{true, 0, true, false, true}, Case{true, 1, false, true, false}}) {
        mBoard.inputWord = c.word;
        mBoard.answers = c.answers;
        // The last case selects mBoard, so gAxisBd does not keep pointing at the local plain board
        // after the test body ends.
        gAxisBd = c.cnc ? static_cast<AxisBd*>(&mBoard) : &plain;
        gProbeSettings.setActiveLevel(c.activeLevel);
        EXPECT_EQ(gProbeSettings.isProbeInputActive(), c.active)
            << c.cnc << " " << c.word << " " << c.answers << " " << c.activeLevel;
    }
}

TEST_F(ProbeSettingsTest, clearingTheSphereKeepsItWhileTheUnitStartsUp)
{
    gProbeSettings.setQualSphereX(1.0);
    gProbeSettings.setQualSphereY(2.0);
    gProbeSettings.setQualSphereZ(3.0);
    testUnit().setMainStartupPending(true);
    gProbeSettings.clearQualSphere();
    EXPECT_EQ(gProbeSettings.getQualSphereZ(), 3.0);
    // A star holder built while the unit starts keeps the located sphere too.
    StarProbeHolder starting;
    EXPECT_EQ(gProbeSettings.getQualSphereX(), 1.0);
    testUnit().setMainStartupPending(false);
    // Construction alone clears the sphere here, since startup is no longer pending; there is no
    // explicit clear call.
    StarProbeHolder later;
    EXPECT_EQ(gProbeSettings.getQualSphereX(), 0.0);
    EXPECT_EQ(gProbeSettings.getQualSphereY(), 0.0);
    EXPECT_EQ(gProbeSettings.getQualSphereZ(), 0.0);
    // The fallback of 9.0 tells a stored zero from a missing key.
    EXPECT_EQ(sramRead(ProbeSettings::kSection, "mQualSphereZ", 9.0), 0.0);
}
