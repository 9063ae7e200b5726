/*
 * Checks the lamp settings: defaults from a fresh image, conversion of an old common inversion
 * flag, limits on voltages and indexes, and a full image. The object is a global that reads the
 * image only through load(), so each test prepares the image first and then loads. Surviving a
 * restart proves that a setter really stored its value.
 */
#include "MiscTestSupport.h"

namespace {

class LampSettingsTest : public SettingsImageTest {};

TEST_F(LampSettingsTest, freshImageGivesTheDefaults)
{
    gLampSettings.load();
    EXPECT_EQ(gLampSettings.getScreenSaverTimeout(), 10);
    EXPECT_FALSE(gLampSettings.isImageControlAllowed());
    for (int lamp = 0; lamp < 6; ++lamp) {
        EXPECT_EQ(gLampSettings.getLampLevel(lamp), 50);
        EXPECT_FALSE(gLampSettings.isLampInverted(lamp));
        EXPECT_DOUBLE_EQ(gLampSettings.getLampVoltageMin(lamp), 0.0);
        EXPECT_DOUBLE_EQ(gLampSettings.getLampVoltageMax(lamp), 5.0);
    }
    for (int sector = 0; sector < 4; ++sector)
        EXPECT_FALSE(gLampSettings.isQuadEnabled(sector));
    EXPECT_EQ(gLampSettings.getLightStepDelay(), 250);
}

TEST_F(LampSettingsTest, legacyInversionFlagIsConvertedOnce)
{
    // The old flag is one value for all lamps. Loading copies it into six keys, one per lamp, and
    // clears it, so that a later load cannot overwrite a lamp set individually.
    ASSERT_TRUE(sramWrite(0, "InvertLights", true));
    gLampSettings.load();
    EXPECT_FALSE(sramRead(0, "InvertLights", true));
    for (int lamp = 0; lamp < 6; ++lamp) {
        EXPECT_TRUE(gLampSettings.isLampInverted(lamp));
        EXPECT_TRUE(sramRead(15, ("LampInverted" + std::to_string(lamp)).c_str(), false));
    }

    // A lamp set back afterwards stays so: the legacy flag no longer applies.
    gLampSettings.setLampInverted(2, false);
    restartImage();
    gLampSettings.load();
    EXPECT_FALSE(gLampSettings.isLampInverted(2));
    EXPECT_TRUE(gLampSettings.isLampInverted(3));
}

TEST_F(LampSettingsTest, settersWriteThroughClampVoltagesAndIgnoreBadIndexes)
{
    gLampSettings.load();
    // Voltages are limited to 0 to 5, so 7.5 is stored as 5 and -1 as 0.
    gLampSettings.setLampVoltageMax(2, 7.5);
    gLampSettings.setLampVoltageMin(2, -1.0);
    gLampSettings.setLampLevel(1, 80);
    gLampSettings.setQuadEnabled(3, true);
    gLampSettings.setScreenSaverTimeout(0);
    gLampSettings.setAllowImageControl(true);
    gLampSettings.setLightStepDelay(400);
    // Lamps run from 0 to 5 and sectors from 0 to 3; these indexes lie just outside.
    gLampSettings.setLampLevel(6, 80);
    gLampSettings.setLampLevel(-1, 80);
    gLampSettings.setQuadEnabled(4, true);

    // A bad index reads as 0, not as the default level of 50.
    EXPECT_EQ(gLampSettings.getLampLevel(6), 0);
    EXPECT_FALSE(gLampSettings.isQuadEnabled(4));
    EXPECT_DOUBLE_EQ(gLampSettings.getLampVoltageMax(6), 0.0);
    EXPECT_FALSE(sramRead(15, "LampLevel6", false));

    restartImage();
    gLampSettings.load();
    EXPECT_DOUBLE_EQ(gLampSettings.getLampVoltageMax(2), 5.0);
    EXPECT_DOUBLE_EQ(gLampSettings.getLampVoltageMin(2), 0.0);
    EXPECT_EQ(gLampSettings.getLampLevel(1), 80);
    EXPECT_TRUE(gLampSettings.isQuadEnabled(3));
    EXPECT_EQ(gLampSettings.getScreenSaverTimeout(), 0);
    EXPECT_TRUE(gLampSettings.isImageControlAllowed());
    EXPECT_EQ(gLampSettings.getLightStepDelay(), 400);
}

TEST_F(LampSettingsTest, storedVoltagesLoadUnclamped)
{
    // 9.0 is above the setter's limit; loading takes it as it is.
    ASSERT_TRUE(sramWrite(15, "LampVoltageMax4", 9.0));
    gLampSettings.load();
    EXPECT_DOUBLE_EQ(gLampSettings.getLampVoltageMax(4), 9.0);
}

TEST_F(LampSettingsTest, failedWriteLogsTheIndexedKeyAndKeepsTheValue)
{
    gLampSettings.load();
    // Filling the image after the load leaves no room for the keys set next; the object must still
    // take the new values.
    exhaustImage();
    LogCapture log;
    gLampSettings.setLampLevel(3, 70);
    gLampSettings.setScreenSaverTimeout(5);
    EXPECT_TRUE(log.contains("Unable to add LampLevel3 to persistent storage"));
    EXPECT_TRUE(log.contains("Unable to add ScreenSaverTimeout to persistent storage"));
    EXPECT_EQ(gLampSettings.getLampLevel(3), 70);
    EXPECT_EQ(gLampSettings.getScreenSaverTimeout(), 5);
}

}  // namespace
