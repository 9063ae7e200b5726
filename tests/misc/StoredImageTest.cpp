// The settings image is the unit's one store, and images saved by earlier software must keep
// reading. data/settings.bin was saved by this script of setters; the same script must make the
// same image byte for byte, and loading that image must give back every value.
#include "MiscTestSupport.h"

#include "misc/DisplaySettings.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

// The directory comes from a macro that the build has to define as a string literal. Without it
// this line does not compile.
const std::string kStoredImage = std::string(TARVO_TEST_SOURCE_DIR) + "/tests/misc/data/settings.bin";

// Every setting changed from its default, in one fixed order, through the setters.
void applyEverySetting()
{
    // The references below are taken from global objects that must exist by now, so
    // loadEverything() has to run before this function.
    SetupSettings& s = *gSetupSettings;
    s.setTsCalibrated();
    s.setTsGridRows(5);
    s.setTsGridCols(4);
    // The array holds single bytes, so sizeof is also its element count. The product is cut to
    // eight bits: at i = 37 it would be 259, which is stored as 3. The read-back applies the same
    // cast.
    uint8_t offsets[SetupSettings::kTsOffsetsSize];
    for (uint32_t i = 0; i < sizeof offsets; ++i)
        offsets[i] = uint8_t(i * 7);
    s.setTsOffsets(offsets);
    s.setShowTsCursor(true);
    s.setTsRepeatDelay(220);
    s.setTsPressure(2500);
    s.setTouchZone(9);
    s.setContrast(41);
    s.setBacklight(77);
    s.setAlphaBlendValue(33);
    s.setAutoDroThreshold(0.25);
    s.setSingleDisplayMode(false);
    s.setDisplayLastFeat(true);
    s.setFeatureViewMode(2);
    s.setProbingViewMode(0);
    s.setShowExtraTab(false);
    // The numbers are built from the axis index, so a value stored under the wrong axis shows in
    // the read-back. Axis 0 gets encoder type 1 and 1000 MZ counts, axis 1 gets type 2 and 1001.
    // The yes-or-no settings and the units can only alternate.
    for (int32_t axis = 0; axis < SetupSettings::kAxisCount; ++axis) {
        s.setEncoderResolution(axis, 0.001 * (axis + 1));
        s.setEncoderType(axis, uint16_t(axis + 1));
        s.setRefMarkType(axis, axis + 2);
        s.setMZCounts(axis, 1000 + axis);
        s.setSlewLimit(axis, 400000 + axis);
        s.setAxisReversed(axis, axis % 2 == 0);
        s.setInterpolation(axis, uint16_t(10 + axis));
        s.setImpedance(axis, uint16_t(20 + axis));
        s.setGain0Deg(axis, uint16_t(100 + axis));
        s.setGain90Deg(axis, uint16_t(110 + axis));
        s.setOffset0Deg(axis, uint16_t(500 + axis));
        s.setOffset90Deg(axis, uint16_t(510 + axis));
        // Some setters take the choice as text while their getters answer with a number: "1" for
        // an even axis is read back as 1, "2" for an odd one as 2.
        s.setUnits(axis, QuickString(axis % 2 == 0 ? "1" : "2"));
        s.setAxisErrorOn(axis, axis == 1);
        // The first byte is 0 for axis 0, 32 for axis 1 and 64 for axis 2, so records of up to 32
        // bytes share no byte value between axes, and a mix-up of two records cannot go unseen.
        uint8_t record[SetupSettings::kEncoderParametersSize];
        for (uint32_t i = 0; i < sizeof record; ++i)
            record[i] = uint8_t(axis * 32 + i);
        s.setEncoderParameters(axis, record);
    }
    s.setQTeachDistance(1.5);
    s.setKeepPrivs(QuickString("1"));
    s.setLockSetup(QuickString("2"));
    s.setPrintButton(2);
    s.setPrintDestination(1);
    s.setReportList(3);
    s.setDividingLines(1);
    s.setLinesPerPage(48);
    // The printer codes go in as text, numbers and spaces included, and the read-back compares the
    // same text, so no conversion may alter them.
    s.setPreLine(String("27 64"));
    s.setPostLine(String("13"));
    s.setPreForm(String("12"));
    s.setPostForm(String("27 69"));
    s.setPrintUnits(QuickString("1"));
    s.setIncludeLabels(0);
    s.setLeft1(String("Tarvo Works"));
    s.setLeft2(String("Line 2"));
    s.setLeft3(String("Left three"));
    s.setRight1(String("Right one"));
    s.setRight2(String("R2"));
    // The escape is one byte above the ASCII range. The space after it also ends the escape: a
    // hexadecimal digit in that place would be taken as part of the number.
    s.setRight3(String("Right \xe9 three"));
    s.setBaudRate(QuickString("5"));
    s.setWordLength(QuickString("0"));
    s.setStopBits(QuickString("1"));
    s.setParity(QuickString("2"));
    s.setEOCDelay(3);
    s.setEOLDelay(4);
    s.setSendOnEdge(QuickString("1"));
    s.setVolume(8);
    s.setOeDebounceDistance(0.02);
    s.setOeDebounceTime(0.05);
    // Planes count from 1, unlike the axes, lamps and sectors, which count from 0. The enable
    // flags become 1, 0, 1. Observed values rise from 1.501 to 1.503 while standard ones fall from
    // 1.499 to 1.497, so swapping the two fields would be noticed.
    for (int32_t plane = 1; plane <= 3; ++plane) {
        s.setSquarenessEnabled(plane, plane % 2);
        s.setObservedSquareness(plane, 1.5 + 0.001 * plane);
        s.setStandardSquareness(plane, 1.5 - 0.001 * plane);
    }
    s.setSlecAxis(2);
    // Kept apart from the axis loop above and after setSlecAxis(). Merging the loops would change
    // the order of the writes, and the result is compared byte for byte.
    for (int32_t axis = 0; axis < SetupSettings::kAxisCount; ++axis)
        s.setSlecCurStation(axis, axis + 5);
    s.setInterpolatedNlec(true);
    s.setAnnotation(QuickString("2"));
    s.setFwdPoint(2);
    s.setFwdLine(4);
    s.setFwdCircle(5);
    s.setFwdArc(6);
    s.setFwdPlane(7);
    s.setMinLevelPts(4);
    s.setMinSkewPts(5);
    s.setFwdSphere(8);
    s.setFwdCone(9);
    s.setFwdCylinder(10);
    s.setDistancesSinAbs(QuickString("1"));
    // Stored as true although the read-back expects false: the script ends with setFull3D(false),
    // and the loaded value depends on the machine class.
    s.setAutoSaveRF(true);
    s.setLockFeatures(false);
    s.setAllowMagicOnTp(false);
    s.setPointFiltrationEnabled(1);
    // These factors are handed over as text and read back as doubles, so the stored form has to
    // survive a conversion: "0.75" must come back as 0.75.
    s.setQuantizationFactor(QuickString("0.5"));
    s.setSigmaFactor(QuickString("2.5"));
    s.setProportionFactor(QuickString("0.75"));
    s.setCrosshairTimeout(QuickString("2"));
    s.setCrosshairDistance(QuickString("0.5"));
    s.setCircleRadDiam(true);
    s.setArcRadDiam(false);
    s.setSphereRadDiam(true);
    s.setCylRadDiam(true);
    s.setVideoContrast(61);
    s.setVideoBrightness(39);
    s.setLanguage(3);

    DisplaySettings& d = *gDisplaySettings;
    d.setOeProbe(1);
    d.setStartupUnits(1);
    d.setDms(false);
    d.setDisplayMode(2);
    d.setEuroRadix(true);
    d.setEuroTime(true);
    d.setEuroDate(true);
    d.setInchDisplayRes(0.0001);
    d.setMmDisplayRes(0.001);
    d.setDmsDisplayRes(0.0001);
    d.setDdDisplayRes(0.00001);
    d.setInch(true);

    LampSettings& l = gLampSettings;
    l.setScreenSaverTimeout(25);
    l.setAllowImageControl(true);
    // Lamp 0 gets level 10 and the range 0.0 to 4.5 volts, lamp 1 gets level 11 and 0.1 to 4.4.
    // Minimum and maximum move in opposite directions, so neither can pass for the other.
    for (int32_t lamp = 0; lamp < LampSettings::kLampCount; ++lamp) {
        l.setLampLevel(lamp, 10 + lamp);
        l.setLampInverted(lamp, lamp % 2 == 1);
        l.setLampVoltageMax(lamp, 4.5 - 0.1 * lamp);
        l.setLampVoltageMin(lamp, 0.1 * lamp);
    }
    // One sector is off and the others are on, which shows that the flags are kept one by one and
    // not as a single switch.
    for (int32_t sector = 0; sector < LampSettings::kQuadCount; ++sector)
        l.setQuadEnabled(sector, sector != 2);
    l.setLightStepDelay(125);

    SystemConfig& c = gSystemConfig;
    // The Z axis has to be enabled before setZCncEnabled() further down, because without a Z axis
    // that switch is not accepted.
    c.setZAxisEnabled(true);
    c.setQAxisEnabled(true);
    c.setVedEnabled(false);
    c.setSmallOpticFov(true);
    c.setOeEnabled(true);
    // The Z CNC switch is only stored while CNC is available.
    c.setCncBoardPresent(true);
    // The Z switch is on while the general and the XY switches below are off, so the three records
    // cannot be mistaken for one another.
    c.setZCncEnabled(true);
    c.setCncEnabled(false);
    c.setXyCncEnabled(false);
    c.setBottomLightEnabled(true);
    c.setTopLightEnabled(true);
    c.setQuadLightEnabled(true);
    c.setLorunLightEnabled(true);
    c.setLaserPointerEnabled(true);
    c.setJoystickPidEnabled(true);
    c.setDebugEnabled(true);
    c.setInvertedDisplay(true);
    c.setCameraType(2);
    // Level 2 shows only until the access codes are loaded. The loading test therefore checks it
    // before it calls loadEverything(), and expectEverySetting() leaves it out.
    c.setPasswordLevel(2);
    // The read-back relies on a two-dimensional machine: a three-dimensional one masks the optical
    // edge, which is expected to be enabled there.
    c.setFull3D(false);
}

// Mirrors applyEverySetting() value by value, so a change to one needs the same change in the
// other and a newly written stored image. It reads the global objects and not the image, which
// means they must have been loaded from the image first. It returns nothing because the fatal
// assertion inside needs a void function.
void expectEverySetting()
{
    const SetupSettings& s = *gSetupSettings;
    EXPECT_TRUE(s.isTsCalibrated());
    EXPECT_EQ(s.getTsGridRows(), 5);
    EXPECT_EQ(s.getTsGridCols(), 4);
    // Fatal, since the loop below reads through the pointer. A failure ends this function, so the
    // checks after it do not run.
    ASSERT_NE(s.getTsOffsets(), nullptr);
    for (uint32_t i = 0; i < SetupSettings::kTsOffsetsSize; ++i)
        EXPECT_EQ(s.getTsOffsets()[i], uint8_t(i * 7)) << i;
    EXPECT_TRUE(s.isShowTsCursor());
    EXPECT_EQ(s.getTsRepeatDelay(), 220);
    EXPECT_EQ(s.getTsPressure(), 2500);
    EXPECT_EQ(s.getTouchZone(), 9);
    EXPECT_EQ(s.getContrast(), 41);
    EXPECT_EQ(s.getBacklight(), 77);
    EXPECT_EQ(s.getAlphaBlendValue(), 33);
    EXPECT_DOUBLE_EQ(s.getAutoDroThreshold(), 0.25);
    EXPECT_FALSE(s.isSingleDisplayMode());
    EXPECT_TRUE(s.isDisplayLastFeat());
    EXPECT_EQ(s.getFeatureViewMode(), 2);
    EXPECT_EQ(s.getProbingViewMode(), 0);
    EXPECT_FALSE(s.isShowExtraTab());
    for (int32_t axis = 0; axis < SetupSettings::kAxisCount; ++axis) {
        // Adds the axis number to the message of a failure in this pass, which the checks
        // themselves would not show.
        SCOPED_TRACE(axis);
        // Only the first three axes are checked here. The value written for the fourth is looked
        // for through getQTeachCounts() after the loop.
        if (axis < 3) {
            EXPECT_DOUBLE_EQ(s.getEncoderResolution(axis), 0.001 * (axis + 1));
        }
        EXPECT_EQ(s.getEncoderType(axis), axis + 1);
        EXPECT_EQ(s.getRefMarkType(axis), axis + 2);
        EXPECT_EQ(s.getMZCounts(axis), 1000 + axis);
        EXPECT_EQ(s.getSlewLimit(axis), 400000 + axis);
        EXPECT_EQ(s.isAxisReversed(axis), axis % 2 == 0);
        EXPECT_EQ(s.getInterpolation(axis), 10 + axis);
        EXPECT_EQ(s.getImpedance(axis), 20 + axis);
        EXPECT_EQ(s.getGain0Deg(axis), 100 + axis);
        EXPECT_EQ(s.getGain90Deg(axis), 110 + axis);
        EXPECT_EQ(s.getOffset0Deg(axis), 500 + axis);
        EXPECT_EQ(s.getOffset90Deg(axis), 510 + axis);
        EXPECT_EQ(s.getUnits(axis), axis % 2 == 0 ? 1 : 2);
        EXPECT_EQ(s.isAxisErrorOn(axis), axis == 1);
        // The getter is given no length, so the buffer must have the full record size.
        uint8_t record[SetupSettings::kEncoderParametersSize];
        s.getEncoderParameters(axis, record);
        for (uint32_t i = 0; i < sizeof record; ++i)
            EXPECT_EQ(record[i], uint8_t(axis * 32 + i));
        EXPECT_EQ(s.getSlecCurStation(axis), axis + 5);
    }
    // No setter in the script bears this name. The expected 0.004 is 0.001 * (3 + 1), the number
    // the script gives setEncoderResolution() for axis 3.
    EXPECT_DOUBLE_EQ(s.getQTeachCounts(), 0.004);
    EXPECT_DOUBLE_EQ(s.getQTeachDistance(), 1.5);
    EXPECT_EQ(s.getKeepPrivs(), 1);
    EXPECT_EQ(s.getLockSetup(), 2);
    EXPECT_EQ(s.getPrintButton(), 2);
    EXPECT_EQ(s.getPrintDestination(), 1);
    EXPECT_EQ(s.getReportList(), 3);
    EXPECT_EQ(s.getDividingLines(), 1);
    EXPECT_EQ(s.getLinesPerPage(), 48);
    EXPECT_TRUE(s.getPreLine() == "27 64");
    EXPECT_TRUE(s.getPostLine() == "13");
    EXPECT_TRUE(s.getPreForm() == "12");
    EXPECT_TRUE(s.getPostForm() == "27 69");
    EXPECT_EQ(s.getPrintUnits(), 1);
    EXPECT_EQ(s.getIncludeLabels(), 0);
    EXPECT_TRUE(s.getLeft1() == "Tarvo Works");
    EXPECT_TRUE(s.getLeft2() == "Line 2");
    EXPECT_TRUE(s.getLeft3() == "Left three");
    EXPECT_TRUE(s.getRight1() == "Right one");
    EXPECT_TRUE(s.getRight2() == "R2");
    EXPECT_TRUE(s.getRight3() == "Right \xe9 three");
    EXPECT_EQ(s.getBaudRate(), 5);
    EXPECT_EQ(s.getWordLength(), 0);
    EXPECT_EQ(s.getStopBits(), 1);
    EXPECT_EQ(s.getParity(), 2);
    EXPECT_EQ(s.getEOCDelay(), 3);
    EXPECT_EQ(s.getEOLDelay(), 4);
    EXPECT_EQ(s.getSendOnEdge(), 1);
    EXPECT_EQ(s.getVolume(), 8);
    EXPECT_DOUBLE_EQ(s.getOeDebounceDistance(), 0.02);
    EXPECT_DOUBLE_EQ(s.getOeDebounceTime(), 0.05);
    // The expected numbers come from the same expressions as in the script, so their rounding is
    // the same on both sides and the comparison tests only the storing.
    for (int32_t plane = 1; plane <= 3; ++plane) {
        EXPECT_EQ(s.getSquarenessEnabled(plane), plane % 2);
        EXPECT_DOUBLE_EQ(s.getObservedSquareness(plane), 1.5 + 0.001 * plane);
        EXPECT_DOUBLE_EQ(s.getStandardSquareness(plane), 1.5 - 0.001 * plane);
    }
    EXPECT_EQ(s.getSlecAxis(), 2);
    EXPECT_TRUE(s.isInterpolatedNlec());
    EXPECT_EQ(s.getAnnotation(), 2);
    EXPECT_EQ(s.getFwdPoint(), 2);
    EXPECT_EQ(s.getFwdLine(), 4);
    EXPECT_EQ(s.getFwdCircle(), 5);
    EXPECT_EQ(s.getFwdArc(), 6);
    EXPECT_EQ(s.getFwdPlane(), 7);
    EXPECT_EQ(s.getMinLevelPts(), 4);
    EXPECT_EQ(s.getMinSkewPts(), 5);
    EXPECT_EQ(s.getFwdSphere(), 8);
    EXPECT_EQ(s.getFwdCone(), 9);
    EXPECT_EQ(s.getFwdCylinder(), 10);
    EXPECT_EQ(s.getDistancesSinAbs(), 1);
    EXPECT_FALSE(s.isAutoSaveRF());  // read on three-dimensional machines only
    EXPECT_FALSE(s.isLockFeatures());
    EXPECT_FALSE(s.isAllowMagicOnTp());
    EXPECT_EQ(s.isPointFiltrationEnabled(), 1);
    EXPECT_DOUBLE_EQ(s.getQuantizationFactor(), 0.5);
    EXPECT_DOUBLE_EQ(s.getSigmaFactor(), 2.5);
    EXPECT_DOUBLE_EQ(s.getProportionFactor(), 0.75);
    EXPECT_DOUBLE_EQ(s.getCrosshairTimeout(), 2.0);
    EXPECT_DOUBLE_EQ(s.getCrosshairDistance(), 0.5);
    EXPECT_TRUE(s.getCircleRadDiam());
    EXPECT_FALSE(s.getArcRadDiam());
    EXPECT_TRUE(s.getSphereRadDiam());
    EXPECT_TRUE(s.getCylRadDiam());
    EXPECT_EQ(s.getVideoContrast(), 61);
    EXPECT_EQ(s.getVideoBrightness(), 39);
    EXPECT_EQ(s.getLanguage(), 3);
    EXPECT_TRUE(s.hasPassword() == false);  // only the level-3 code outlives a restart

    const DisplaySettings& d = *gDisplaySettings;
    EXPECT_EQ(d.getOeProbe(), 1);
    EXPECT_EQ(d.getStartupUnits(), 1);
    EXPECT_FALSE(d.isDms());
    EXPECT_EQ(d.getDisplayMode(), 2);
    EXPECT_TRUE(d.isEuroRadix());
    EXPECT_TRUE(d.isEuroTime());
    EXPECT_TRUE(d.isEuroDate());
    EXPECT_DOUBLE_EQ(d.getInchDisplayRes(), 0.0001);
    EXPECT_DOUBLE_EQ(d.getMmDisplayRes(), 0.001);
    EXPECT_DOUBLE_EQ(d.getDmsDisplayRes(), 0.0001);
    EXPECT_DOUBLE_EQ(d.getDdDisplayRes(), 0.00001);
    EXPECT_TRUE(d.isInch());

    const LampSettings& l = gLampSettings;
    EXPECT_EQ(l.getScreenSaverTimeout(), 25);
    EXPECT_TRUE(l.isImageControlAllowed());
    for (int32_t lamp = 0; lamp < LampSettings::kLampCount; ++lamp) {
        EXPECT_EQ(l.getLampLevel(lamp), 10 + lamp);
        EXPECT_EQ(l.isLampInverted(lamp), lamp % 2 == 1);
        EXPECT_DOUBLE_EQ(l.getLampVoltageMax(lamp), 4.5 - 0.1 * lamp);
        EXPECT_DOUBLE_EQ(l.getLampVoltageMin(lamp), 0.1 * lamp);
    }
    for (int32_t sector = 0; sector < LampSettings::kQuadCount; ++sector)
        EXPECT_EQ(l.isQuadEnabled(sector), sector != 2);
    EXPECT_EQ(l.getLightStepDelay(), 125);

    // Not const, unlike the other three references, because the presence setters at the end change
    // the object. A caller is left with video, optical edge and CNC board marked as present.
    SystemConfig& c = gSystemConfig;
    EXPECT_STREQ(c.getSoftwareVersion(), SystemConfig::kSoftwareVersion);
    EXPECT_FALSE(c.isFull3D());
    EXPECT_TRUE(c.isZAxisEnabled());
    EXPECT_TRUE(c.isQAxisEnabled());
    EXPECT_TRUE(c.isBottomLightEnabled());
    EXPECT_TRUE(c.isTopLightEnabled());
    EXPECT_TRUE(c.isQuadLightEnabled());
    EXPECT_TRUE(c.isLorunLightEnabled());
    EXPECT_TRUE(c.isLaserPointerEnabled());
    EXPECT_TRUE(c.isJoystickPidEnabled());
    EXPECT_TRUE(c.isDebugEnabled());
    EXPECT_TRUE(c.isInvertedDisplay());
    EXPECT_EQ(c.getCameraType(), 2);
    // The argument is the opposite of the expected answer here and in the Z CNC check below, so an
    // answer that merely repeated the argument would fail.
    EXPECT_TRUE(c.isSmallOpticFov(false));
    EXPECT_FALSE(c.isXyCncEnabled(false));
    EXPECT_TRUE(c.isZCncEnabled(false));
    // The enables show once the start-up has found the hardware.
    c.setVideoPresent(true);
    c.setOePresent(true);
    c.setCncBoardPresent(true);
    // With the hardware present, the answers follow the stored enables: the script switched video
    // edge detection and CNC off and the optical edge on.
    EXPECT_FALSE(c.isVedEnabled());
    EXPECT_TRUE(c.isOeEnabled());
    EXPECT_FALSE(c.isCncEnabled());
}

// Reads raw bytes, without newline translation or skipping of blanks. A file that cannot be opened
// gives an empty vector and no error, so the callers check the size before they use the bytes.
std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Adds the display settings to what the shared fixture provides, and holds the steps that both
// tests use to load the settings and to compare images.
class StoredImageTest : public SettingsImageTest {
protected:
    void TearDown() override
    {
        // The display settings were added last, in loadEverything(), so they are let go first,
        // while what the base fixture set up is still there.
        gDisplaySettings.release();
        SettingsImageTest::TearDown();
    }

    void loadEverything()
    {
        // The display settings come after the others. No load call follows their construction, yet
        // the read-back test expects stored values from them, so constructing the object has to
        // read the image. It must therefore happen while gSramManager holds the wanted image.
        loadAll();
        gDisplaySettings = new DisplaySettings;
    }

    // The access codes carry random salts: their bytes are blanked in both images, at the place
    // the current image holds them.
    static void blankRandomRecords(std::vector<uint8_t>& ours, std::vector<uint8_t>& stored)
    {
        // One record for the password and one for each kind of access code, whose kinds are
        // numbered from 0 up to kCount - 1.
        std::vector<std::string> keys = {"Password"};
        for (int k = 0; k < AccessCodes::kCount; ++k)
            keys.push_back(AccessCodes::keyOf(AccessCodes::Kind(k)));
        for (const std::string& key : keys) {
            uint32_t length = 0;
            // The size is asked first, so that the vector has exactly the length of the record. A
            // failed assertion leaves only this function, and the caller goes on to its
            // comparison.
            ASSERT_TRUE(gSramManager->getDataSize(3, key.c_str(), length)) << key;
            std::vector<uint8_t> value(length);
            ASSERT_TRUE(gSramManager->getData(3, key.c_str(), value.data(), length));
            // The manager tells the value but not its place, so the place is found by searching
            // the image for the value's bytes. The first match counts, which relies on the same
            // bytes not standing earlier in the image.
            auto at = std::search(ours.begin(), ours.end(), value.begin(), value.end());
            ASSERT_NE(at, ours.end()) << key;
            // The place found in our image is used for the stored one too, which holds only while
            // both have the same layout. A 16-byte value found at 4000 blanks bytes 4000 to 4015
            // in both. The caller has already compared the sizes, so the range fits in the stored
            // image.
            const std::size_t offset = std::size_t(at - ours.begin());
            std::fill_n(ours.begin() + offset, length, 0);
            std::fill_n(stored.begin() + offset, length, 0);
        }
    }
};

TEST_F(StoredImageTest, everySetterMakesTheStoredImageByteForByte)
{
    // The order matters: load the defaults, run the script, then save, because the comparison
    // reads the file on disk and not the manager's memory.
    loadEverything();
    applyEverySetting();
    ASSERT_TRUE(gSramManager->save());
    std::vector<uint8_t> ours = readFile(mHome.path() + "/sram.bin");
    ASSERT_EQ(ours.size(), SramManager::kImageSize);
    // With this variable set, the test writes its own image to the named path and ends as skipped,
    // without comparing. That is how a new stored image can be made. The size check above has
    // already passed by then.
    if (const char* out = std::getenv("TARVO_WRITE_STORED_IMAGE")) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the skip is reported.
        std::ofstream(out, std::ios::binary)
            .write(reinterpret_cast<const char*>(ours.data()), std::streamsize(ours.size()));
        GTEST_SKIP() << "wrote " << out;
    }
    std::vector<uint8_t> stored = readFile(kStoredImage);
    // Has to be fatal: the loop below indexes both images up to the size of ours.
    ASSERT_EQ(stored.size(), ours.size());
    blankRandomRecords(ours, stored);
    std::size_t differing = 0;
    std::size_t first = 0;
    // The counter goes up only for differing bytes, and only the first of them finds it at zero.
    // Differences at 12 and 40 leave differing at 2 and first at 12, so a bad image gives one
    // message and not one per byte.
    for (std::size_t i = 0; i < ours.size(); ++i)
        if (ours[i] != stored[i] && differing++ == 0)
            first = i;
    EXPECT_EQ(differing, 0u) << "first difference at byte " << first;
}

TEST_F(StoredImageTest, storedImageReadsBackEveryValue)
{
    // The fixture's image writes itself when it goes, so it goes first.
    delete gSramManager;
    const std::vector<uint8_t> stored = readFile(kStoredImage);
    ASSERT_EQ(stored.size(), SramManager::kImageSize);
    // The temporary stream is closed at the semicolon, so the whole image is on disk before the
    // new manager is constructed and reads it.
    std::ofstream(mHome.path() + "/sram.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(stored.data()), std::streamsize(stored.size()));
    gSramManager = new SramManager();
    ASSERT_FALSE(gSramManager->isCorrupted());
    // The access codes set the level during the start-up; the stored one shows only before them.
    gSystemConfig.load();
    EXPECT_EQ(gSystemConfig.getPasswordLevel(), 2);
    loadEverything();
    expectEverySetting();
}

}  // namespace
