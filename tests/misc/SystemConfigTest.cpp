/*
 * Checks how the system configuration loads from the settings image, how its setters write back,
 * and how its answers combine stored enables with the hardware found at start-up. A test first
 * puts records into the image or leaves it fresh, then calls load() on the one global
 * gSystemConfig, and afterwards looks at the getters, the image and the log. Records must be
 * written before load() to have an effect, while the presence flags are set after it.
 */
#include "MiscTestSupport.h"

namespace {

class SystemConfigTest : public SettingsImageTest {};

TEST_F(SystemConfigTest, freshImageLoadsDefaultsAndWritesTheVersion)
{
    LogCapture log;
    gSystemConfig.load();

    EXPECT_FALSE(log.contains("Older software found"));
    EXPECT_TRUE(log.contains("Debugging is off"));
    // Twenty characters at most are asked for and the array has 21 zeroed bytes, so the text ends
    // in a zero even when the field is full.
    char stored[21] = {};
    ASSERT_TRUE(sramRead(0, "Software Version", stored, 20, "none"));
    EXPECT_STREQ(stored, "2.00.01");
    // The number covers the text only up to the second dot: "2.00.01" counts as 2.0.
    EXPECT_DOUBLE_EQ(gSystemConfig.getCurrentVersionNumber(), 2.0);
    EXPECT_DOUBLE_EQ(gSystemConfig.getStoredVersionNumber(), 2.0);
    EXPECT_FALSE(gSystemConfig.isZAxisEnabled());
    EXPECT_EQ(gSystemConfig.getCameraType(), 1);
    EXPECT_EQ(gSystemConfig.getPasswordLevel(), 0);

    // Enabled by default, but unavailable until the start-up finds the hardware.
    EXPECT_FALSE(gSystemConfig.isVedEnabled());
    EXPECT_FALSE(gSystemConfig.isCncEnabled());
    gSystemConfig.setVideoPresent(true);
    gSystemConfig.setCncBoardPresent(true);
    EXPECT_TRUE(gSystemConfig.isVedEnabled());
    EXPECT_TRUE(gSystemConfig.isCncEnabled());
    EXPECT_TRUE(gSystemConfig.isXyCncEnabled(true));
}

TEST_F(SystemConfigTest, olderStoredVersionIsUpgradedAndItsNumberKept)
{
    struct Case {
        const char* stored;
        double number;
    };
    // The expected numbers put a release candidate just below its version and a beta above it.
    // "1.10 RC 2" fits 1.10 - 0.0001 + 2 * 0.000001 = 1.099902, "1.25 Beta 3" fits 1.25 + 3 *
    // 0.0001 = 1.2503, and "RC" without a number leaves 1.0 - 0.0001 = 0.9999.
    const Case cases[] = {
        {"1.10 RC 2", 1.099902}, {"1.25 Beta 3", 1.2503}, {"1.5", 1.5}, {"1.0 RC", 0.9999},  // nothing after "RC"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Written anew in each pass, because the load() of the pass before has replaced the record
        // with the current version.
        ASSERT_TRUE(sramWrite(0, "Software Version", c.stored));
        LogCapture log;
        gSystemConfig.load();
        EXPECT_TRUE(log.contains(std::string("Older software found: Upgrading from version ") + c.stored +
                                 " to version 2.00.01"));
        EXPECT_NEAR(gSystemConfig.getStoredVersionNumber(), c.number, 1e-12);
        EXPECT_DOUBLE_EQ(gSystemConfig.getCurrentVersionNumber(), 2.0);
        char stored[21] = {};
        sramRead(0, "Software Version", stored, 20, "none");
        EXPECT_STREQ(stored, "2.00.01");
    }
}

TEST_F(SystemConfigTest, fullVersionFieldWithoutTerminatorIsReadSafely)
{
    const char full[20] = {'1', '.', '2', '3', '4', '5', '6', '7', '8', '9',
                           '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // The cast picks the overload that takes raw bytes and a length. The array has no terminating
    // zero, so it must not go through the text overload.
    ASSERT_TRUE(sramWrite(0, "Software Version", static_cast<const void*>(full), 20));
    gSystemConfig.load();
    EXPECT_NEAR(gSystemConfig.getStoredVersionNumber(), 1.23456789012345, 1e-9);
}

TEST_F(SystemConfigTest, threeDimensionalClassMasksVideoOpticalEdgeAndCnc)
{
    ASSERT_TRUE(sramWrite(0, "Full3D", true));
    ASSERT_TRUE(sramWrite(0, "Oe Enabled", true));
    // Stored as false on purpose: loading a three-dimensional machine has to turn it on and write
    // it back, as the checks below show.
    ASSERT_TRUE(sramWrite(0, "Z Axis Enabled", false));
    gSystemConfig.load();
    gSystemConfig.setVideoPresent(true);
    gSystemConfig.setOePresent(true);
    gSystemConfig.setCncBoardPresent(true);

    EXPECT_FALSE(gSystemConfig.isVedEnabled());
    EXPECT_FALSE(gSystemConfig.isOeEnabled());
    EXPECT_FALSE(gSystemConfig.isCncEnabled());
    EXPECT_FALSE(gSystemConfig.isVideoAvailable());
    // The board itself is still reported as present. Only the answers about using it are masked by
    // the machine class.
    EXPECT_TRUE(gSystemConfig.isCncBoardPresent());
    EXPECT_TRUE(gSystemConfig.isZAxisEnabled());
    EXPECT_TRUE(sramRead(0, "Z Axis Enabled", false));
    EXPECT_TRUE(gSystemConfig.is3DErrorCompAvailable());
    EXPECT_TRUE(gSystemConfig.getFeatureSummary() == "XYZ, Full3D, NlecOption, 3DErrorComp");
}

TEST_F(SystemConfigTest, featureSummaryListsWhatTheMachineOffers)
{
    gSystemConfig.load();
    // The serial option is listed while there is no CNC. It is gone from the second list, where
    // the board is present.
    EXPECT_TRUE(gSystemConfig.getFeatureSummary() == "XY, NlecOption, MitutoyoSerial");

    gSystemConfig.setZAxisEnabled(true);
    gSystemConfig.setTopLightEnabled(true);
    gSystemConfig.setVideoPresent(true);
    gSystemConfig.setCncBoardPresent(true);
    EXPECT_TRUE(gSystemConfig.getFeatureSummary() ==
                "XYZ, VED, LightControl, NlecOption, ImageArchiving, CNC, Zoom, AutoFocus, "
                "HalvaneCal");
}

TEST_F(SystemConfigTest, availabilityCombinesEnablesPresenceAndAxes)
{
    gSystemConfig.load();
    gSystemConfig.setCncBoardPresent(true);
    gSystemConfig.setQAxisEnabled(true);
    EXPECT_FALSE(gSystemConfig.isQCncEnabled());  // nothing drives Q
    EXPECT_FALSE(gSystemConfig.isMitutoyoSerialAvailable());

    // Without a Z axis the Z CNC switch cannot be set.
    gSystemConfig.setZCncEnabled(true);
    EXPECT_FALSE(gSystemConfig.isZCncEnabled(false));
    EXPECT_FALSE(sramRead(0, "Z Cnc Enabled", false));
    gSystemConfig.setZAxisEnabled(true);
    gSystemConfig.setZCncEnabled(true);
    EXPECT_TRUE(gSystemConfig.isZCncEnabled(true));
    // The last argument is the fallback for an absent record, so true can only have come from the
    // image.
    EXPECT_TRUE(sramRead(0, "Z Cnc Enabled", false));

    gSystemConfig.setInvertedDisplay(true);
    EXPECT_TRUE(gSystemConfig.isInvertedDisplay());
    EXPECT_TRUE(sramRead(0, "InvertedDisplay", false));
}

TEST_F(SystemConfigTest, settersWriteThroughAndSurviveARestart)
{
    gSystemConfig.load();
    gSystemConfig.setCameraType(3);
    gSystemConfig.setPasswordLevel(2);
    gSystemConfig.setDebugEnabled(true);
    gSystemConfig.setLaserPointerEnabled(true);
    // The values must come back from the saved image, since the load() below reads them again
    // after the restart.
    restartImage();
    LogCapture log;
    gSystemConfig.load();
    EXPECT_TRUE(log.contains("Debugging is on"));
    EXPECT_EQ(gSystemConfig.getCameraType(), 3);
    EXPECT_EQ(gSystemConfig.getPasswordLevel(), 2);
    EXPECT_TRUE(gSystemConfig.isLaserPointerEnabled());
}

TEST_F(SystemConfigTest, failedWriteLogsTheKeyAndKeepsTheValue)
{
    gSystemConfig.load();
    // Only after load(), so that the two setters below are the writes that fail. They still change
    // the value in memory.
    exhaustImage();
    LogCapture log;
    gSystemConfig.setQuadLightEnabled(true);
    gSystemConfig.setCameraType(7);
    EXPECT_TRUE(log.contains("Unable to add QuadLightEnable to persistent storage"));
    EXPECT_TRUE(log.contains("Unable to add CameraType to persistent storage"));
    EXPECT_TRUE(gSystemConfig.isQuadLightEnabled());
    EXPECT_EQ(gSystemConfig.getCameraType(), 7);
}

}  // namespace
