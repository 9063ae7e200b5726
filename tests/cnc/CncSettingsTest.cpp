// The CNC settings over the settings image: defaults of a fresh image, what the setters refuse,
// the CNC-axis masks, the Q shares, refused writes, and stored values the load does not trust.
#include "CncFixture.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

using Cnc = CncTest;

// The expected defaults are written out as literals, so a changed default in the settings shows up
// here.
TEST_F(Cnc, aFreshImageGivesTheDefaults)
{
    // Axes run from 0 to 3. Index 4 is the first one refused, as the velocity row of the next test
    // shows.
    for (int32_t axis = 0; axis < 4; ++axis) {
        EXPECT_EQ(gCncSettings.getJoyDeadband(axis), 18);
        EXPECT_TRUE(gCncSettings.getLimitOneSided(axis));
        EXPECT_EQ(gCncSettings.getAutoHomeVel(axis), 10);
        EXPECT_DOUBLE_EQ(gCncSettings.getJoyCalCenter(axis), 2.0);
    }
    EXPECT_DOUBLE_EQ(gCncSettings.getConZoneTimeout(), 15.0);
    // Three neighbouring buttons are read because the default depends on the index: 5 gives 1, 6
    // gives 2 and 7 gives 0, so one shared default would fail.
    EXPECT_EQ(gCncSettings.getButtonFunction(5), 1);
    EXPECT_EQ(gCncSettings.getButtonFunction(6), 2);
    EXPECT_EQ(gCncSettings.getButtonFunction(7), 0);
    EXPECT_EQ(gCncSettings.getDefaultFixturingMode(), 2);
    EXPECT_TRUE(gCncSettings.isWarningEnabled(true));
    EXPECT_FALSE(gCncSettings.isCncEnabled());
}

// Each setter with a value it refuses, then one it takes: the refusal leaves memory, image and log
// alone; what is taken is in the image after a reload.
TEST_F(Cnc, settersRefuseWhatIsOutOfRangeAndStoreTheRest)
{
    // NaN compares false with everything, so a range check of the form "below minimum or above
    // maximum" would let it through. That is why it is tried beside ordinary bad values.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One row of the table. The reading is a double so that integers, switches and lengths share
    // one comparison. The before value must be what a fresh image gives, so a row must not use a
    // setting that an earlier row has stored.
    struct Case {
        const char* name;
        std::function<void()> refused;
        std::function<void()> taken;
        std::function<double()> read;
        double before;
        double after;
    };
    // The lambdas hold this reference across reload(), so they read the global settings object
    // after it has been loaded again.
    CncSettings& s = gCncSettings;
    // The values sit at the borders where they can: a deadband of 0 or 101 is refused and 100 is
    // taken. The level-based row adds two switches, so a sum of 1 means input 2 is on and input 3
    // still off. Function 4 is refused for button 7 but taken for button 6.
    const std::vector<Case> cases = {
        {"deadband 0, 101, 100", [&] { s.setJoyDeadband(0, 0), s.setJoyDeadband(0, 101); },
         [&] { s.setJoyDeadband(0, 100); }, [&] { return s.getJoyDeadband(0); }, 18, 100},
        {"probe delay 100.5", [&] { s.setVedMoveDelay(100.5), s.setVedMoveDelay(nan); },
         [&] { s.setVedMoveDelay(100); }, [&] { return s.getVedMoveDelay(); }, 0.2, 100},
        {"limit debounce -0.1", [&] { s.setLimitDebounceTime(1, -0.1); }, [&] { s.setLimitDebounceTime(1, 0); },
         [&] { return s.getLimitDebounceTime(1); }, 0.001, 0},
        {"fixturing 3", [&] { s.setDefaultFixturingMode(3); }, [&] { s.setDefaultFixturingMode(0); },
         [&] { return s.getDefaultFixturingMode(); }, 2, 0},
        {"velocity of axis 4", [&] { s.setVelocity(4, 5), s.setVelocity(0, -1); }, [&] { s.setVelocity(0, 5); },
         [&] { return s.getVelocity(0); }, 0, 5},
        {"homing velocity 500", [&] { s.setAutoHomeVel(0, 500), s.setAutoHomeVel(0, -1); },
         [&] { s.setAutoHomeVel(0, 100); }, [&] { return s.getAutoHomeVel(0); }, 10, 100},
        {"level-based input 3", [&] { s.setButtonIsLevelBased(3, true); }, [&] { s.setButtonIsLevelBased(2, true); },
         [&] { return s.getButtonIsLevelBased(2) + s.getButtonIsLevelBased(3); }, 0, 1},
        {"button function -1", [&] { s.setButtonFunction(6, -1), s.setButtonFunction(7, 4); },
         [&] { s.setButtonFunction(6, 4); }, [&] { return s.getButtonFunction(6); }, 2, 4},
        {"machine fence maximum NaN", [&] { s.setSoftFenceMax(false, 2, nan); },
         [&] { s.setSoftFenceMax(false, 2, -7); }, [&] { return s.getSoftFenceMax(false, 2); }, 0, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // Taken before the refused call, so a refused value that still made a new entry in the
        // image would show as growth.
        const uint32_t used = gSramManager->getUsedSize();
        c.refused();
        EXPECT_DOUBLE_EQ(c.read(), c.before);
        EXPECT_EQ(gSramManager->getUsedSize(), used);
        EXPECT_TRUE(log.lines().empty());
        c.taken();
        // Loading again replaces what the setter left in memory, so the next reading proves that
        // the value reached the image.
        reload();
        EXPECT_DOUBLE_EQ(c.read(), c.after);
    }
}

TEST_F(Cnc, theEnablesOfAxesNotUnderCncReadAsOff)
{
    // The enables are planted in the image directly, and the reload is needed before the settings
    // can know of them.
    ASSERT_TRUE(sramWrite(21, "mEnableJoyAxis3", true));
    ASSERT_TRUE(sramWrite(21, "mLimitEnable2", true));
    reload();
    EXPECT_FALSE(gCncSettings.getEnableJoyAxis(3));
    EXPECT_FALSE(gCncSettings.getLimitEnable(2));
    gCncSettings.setCncEnable(2, true);
    gCncSettings.setCncEnable(0, true);
    // The last argument is the opposite of the expected value, so a read that found no entry and
    // handed it back would fail. For axis 2 this shows that the setter stored off.
    EXPECT_FALSE(sramRead(21, "mCncEnable2", true));
    EXPECT_TRUE(sramRead(21, "mCncEnable0", false));
    EXPECT_FALSE(gCncSettings.getCncEnable(2));
    EXPECT_TRUE(gCncSettings.getCncEnable(0));
    cncOnZ();
    // The limit enable planted above shows up without being set again: the getter masks the stored
    // value and does not erase it.
    EXPECT_TRUE(gCncSettings.getLimitEnable(2));
}

TEST_F(Cnc, qSharesInputTwoOnlyWithZUnderCnc)
{
    // Manual comes first because nothing in the loop takes Z away from CNC again.
    for (bool zCnc : {false, true}) {
        SCOPED_TRACE(zCnc ? "Z under CNC" : "Z manual");
        if (zCnc)
            cncOnZ();
        gCncSettings.setQJoyShare(2);
        gCncSettings.setQDpShare(2);
        // With Z manual a request for 2 is stored as 3, while the getters below answer 2 in both
        // rounds. The image and the getter must therefore be checked separately.
        EXPECT_EQ(sramRead(21, "mQJoyShare", int32_t(-1)), zCnc ? 2 : 3);
        EXPECT_EQ(sramRead(21, "mQDpShare", int32_t(-1)), zCnc ? 2 : 3);
        EXPECT_EQ(gCncSettings.getQJoyShare(), 2);
        EXPECT_EQ(gCncSettings.getQDpShare(), 2);
        // A share of 4 is refused, so the 2 set before stays.
        gCncSettings.setQJoyShare(4);
        EXPECT_EQ(gCncSettings.getQJoyShare(), 2);
    }
}

TEST_F(Cnc, aRefusedWriteIsLoggedAndTheValueKept)
{
    fillSettingsImage();
    // Capturing starts after the image is filled, so the message checked below comes from the
    // setter.
    LogCapture log;
    gCncSettings.setRetractDistance(3.5);
    // The value in memory changes even though the image has no room for it.
    EXPECT_DOUBLE_EQ(gCncSettings.getRetractDistance(), 3.5);
    EXPECT_TRUE(log.contains("Unable to save mRetractDistance to Sram"));
}

// Stored values a setter would refuse read as the default, one line each.
TEST_F(Cnc, storedValuesTheSettersRefuseLoadAsDefaults)
{
    ASSERT_TRUE(sramWrite(21, "mVelocity0", std::numeric_limits<double>::quiet_NaN()));
    ASSERT_TRUE(sramWrite(21, "mAcceleration1", -5.0));
    ASSERT_TRUE(sramWrite(21, "mJoyDeadband2", int32_t(999)));
    ASSERT_TRUE(sramWrite(21, "mAutoHomeVel3", int32_t(500)));
    // This one is in range and must survive the load beside its bad neighbours.
    ASSERT_TRUE(sramWrite(21, "mJoyDeadband1", int32_t(40)));
    LogCapture log;
    reload();
    EXPECT_DOUBLE_EQ(gCncSettings.getVelocity(0), 0.0);
    EXPECT_DOUBLE_EQ(gCncSettings.getAcceleration(1), 0.0);
    EXPECT_EQ(gCncSettings.getJoyDeadband(2), 18);
    EXPECT_EQ(gCncSettings.getAutoHomeVel(3), 10);
    EXPECT_EQ(gCncSettings.getJoyDeadband(1), 40);
    for (const char* key : {"mVelocity0", "mAcceleration1", "mJoyDeadband2", "mAutoHomeVel3"})
        EXPECT_TRUE(log.contains(std::string("CNC setting ") + key + " invalid, default used")) << key;
    // Four bad values give four lines, so neither the good deadband nor settings without an entry
    // are reported.
    EXPECT_EQ(log.lines().size(), 4u);
}

TEST_F(Cnc, theMagnificationFenceLivesInTheCurrentMagnification)
{
    // Before the list is loaded there is no magnification to hold the fence, so these calls have
    // no effect and the readings stay 0.0 and off.
    gCncSettings.setSoftFenceMax(true, 0, 5.0);
    gCncSettings.setUseMagFence(true);
    EXPECT_DOUBLE_EQ(gCncSettings.getSoftFenceMax(true, 0), 0.0);
    EXPECT_FALSE(gCncSettings.getUseMagFence());
    gMagnificationList.load();
    const uint32_t used = gSramManager->getUsedSize();
    gCncSettings.setSoftFenceMax(true, 0, 5.0);
    gCncSettings.setSoftFenceMin(true, 0, -5.0);
    gCncSettings.setEnableSoftFence(true, 0, true);
    gCncSettings.setUseMagFence(true);
    // An unchanged size shows that the magnification's fence adds nothing to the settings image.
    EXPECT_EQ(gSramManager->getUsedSize(), used);
    CountPtr<Magnification> mag;
    ASSERT_TRUE(gMagnificationList.getCurrentMag(mag));
    EXPECT_TRUE(mag->mFence.mUse);
    EXPECT_TRUE(mag->mFence.mEnable[0]);
    EXPECT_DOUBLE_EQ(mag->mFence.mMax[0], 5.0);
    EXPECT_DOUBLE_EQ(gCncSettings.getSoftFenceMin(true, 0), -5.0);
    // The first argument picks the fence: the machine's own must not pick up the magnification's
    // values.
    EXPECT_DOUBLE_EQ(gCncSettings.getSoftFenceMax(false, 0), 0.0);
    EXPECT_FALSE(gCncSettings.getEnableSoftFence(false, 0));
}

TEST_F(Cnc, runTimeMemoryKeepsGotoValuesAndWarningSwitches)
{
    gCncSettings.setGotoValue(3, 1.5);
    // Index 4 is one past the last axis: the value is dropped and reads back as 0.0.
    gCncSettings.setGotoValue(4, 2.0);
    EXPECT_DOUBLE_EQ(gCncSettings.getGotoValue(3), 1.5);
    EXPECT_DOUBLE_EQ(gCncSettings.getGotoValue(4), 0.0);
    // The argument names which of two warnings to switch off, not a state, so the other one stays
    // on.
    gCncSettings.disableWarning(false);
    EXPECT_TRUE(gCncSettings.isWarningEnabled(true));
    EXPECT_FALSE(gCncSettings.isWarningEnabled(false));
}

}  // namespace
