/*
 * Checks the settings store as a whole: the defaults an empty image gives, the write of each
 * setter to the image, the reload after a restart, and the values passed on to the board and other
 * devices. The fakes links and board record each call as text, so a test can compare what was
 * sent, or that nothing was. Loading sends values too, so tests that look at a setter's calls
 * clear the record after loadAll. Direct reads and writes of the image show what is really stored,
 * or plant values that the next load has to handle.
 */
#include "MiscTestSupport.h"
#include "services/Devices.h"
#include "services/ScopedService.h"
#include "support/ScopedUnitState.h"

#include <functional>
#include <optional>

namespace {

class SetupSettingsTest : public SettingsImageTest {
protected:
    SetupSettings& settings() { return *gSetupSettings; }
    // Reopens the image and loads again, so what a getter returns afterwards comes from storage
    // and not from the earlier members.
    void restart()
    {
        restartImage();
        loadAll();
    }
};

TEST_F(SetupSettingsTest, emptyImageGivesDefaultsAndStoresWhatTheLoadApplies)
{
    loadAll();
    SetupSettings& s = settings();
    EXPECT_FALSE(s.isTsCalibrated());
    EXPECT_EQ(s.getTsGridRows(), 3);
    EXPECT_EQ(s.getTsGridCols(), 3);
    EXPECT_EQ(s.getTsRepeatDelay(), 150);
    EXPECT_EQ(s.getTsPressure(), 3000);
    EXPECT_EQ(s.getTouchZone(), 5);
    EXPECT_EQ(s.getContrast(), 60);
    EXPECT_EQ(s.getBacklight(), 94);
    EXPECT_EQ(s.getAlphaBlendValue(), 60);
    EXPECT_DOUBLE_EQ(s.getAutoDroThreshold(), 0.01);
    EXPECT_TRUE(s.isSingleDisplayMode());
    EXPECT_EQ(s.getFeatureViewMode(), 1);  // no video found yet
    EXPECT_TRUE(s.isShowExtraTab());
    EXPECT_DOUBLE_EQ(s.getEncoderResolution(0), 0.0005);
    EXPECT_EQ(s.getSlewLimit(2), 500000);
    EXPECT_EQ(s.getGain90Deg(3), 128);
    EXPECT_EQ(s.getOffset0Deg(1), 512);
    EXPECT_TRUE(s.isAxisErrorOn(3));
    EXPECT_EQ(s.getLinesPerPage(), 60);
    EXPECT_TRUE(s.getPostLine() == "10 13");
    EXPECT_TRUE(s.getPreLine() == "");
    EXPECT_EQ(s.getIncludeLabels(), 1);
    EXPECT_EQ(s.getVolume(), 5);
    EXPECT_EQ(s.getFwdSphere(), 4);
    EXPECT_TRUE(s.isLockFeatures());
    EXPECT_FALSE(s.isAutoSaveRF());
    EXPECT_TRUE(s.getArcRadDiam());
    EXPECT_EQ(s.getVideoBrightness(), 50);
    EXPECT_DOUBLE_EQ(s.getOeDebounceTime(), 0.02);
    EXPECT_DOUBLE_EQ(s.getArcEndAngle(), 3.141592653589793);
    EXPECT_DOUBLE_EQ(s.getSkewAngle(), 0.523598775598298);
    EXPECT_FALSE(s.isPoeEnabled());

    // Keys that exist after loading an empty image although no setter was called. For the per-axis
    // keys one axis stands for each family, such as EncType3 or SlewLimit0.
    const struct {
        uint16_t section;
        const char* key;
    } applied[] = {
        {1, "TsOffsets"},       {1, "TsGridRows"},  {1, "TsGridCols"},  {1, "ShowTsCursor"},   {1, "TsPressure"},
        {1, "AlphaBlendValue"}, {2, "EncType3"},    {2, "SlewLimit0"},  {2, "Interpolation1"}, {2, "Impedance2"},
        {2, "Gain0Deg3"},       {2, "Gain90Deg0"},  {2, "Offset0Deg1"}, {2, "Offset90Deg2"},   {3, "Password"},
        {6, "Volume"},          {11, "Annotation"}, {11, "FWDPoint"},   {11, "FWDLine"},       {11, "MinSkewPts"},
        {11, "FWDCylinder"},
    };
    for (const auto& a : applied) {
        uint32_t size = 0;
        // Only the return value counts here: it tells whether the key exists. The size is not
        // looked at.
        EXPECT_TRUE(gSramManager->getDataSize(a.section, a.key, size)) << a.key;
    }
    uint32_t size = 0;
    // Contrast has the default 60 but no key, which shows that a default being in use does not
    // mean it was written.
    EXPECT_FALSE(gSramManager->getDataSize(1, "Contrast", size));  // read only

    EXPECT_FALSE(links.hasPrefix("touch")) << "the touch screen takes its calibration from the devices";
    EXPECT_TRUE(links.has("cursor 0"));
    EXPECT_TRUE(board.has("encoderType 3 1"));
    // The numbers are the axis, then 0 for the 0 degree or 1 for the 90 degree channel, then the
    // value.
    EXPECT_TRUE(board.has("gain 2 1 128"));
    EXPECT_TRUE(board.has("offset 0 0 512"));
    EXPECT_TRUE(links.has("volume 5"));
    // The fake reports no slew limit support until a test switches it on, so the load stores the
    // limit without sending it.
    EXPECT_TRUE(board.callsStartingWith("slewLimit").empty());  // the board has no slew limit
}

// Each row: a setter given a value other than the default, and the getter that must find it again
// after the image was written and loaded.
TEST_F(SetupSettingsTest, settersWriteThroughAndTheLoadFindsTheValueAgain)
{
    using Setter = std::function<void(SetupSettings&)>;
    using Getter = std::function<double(SetupSettings&)>;
    // Both functions work through double, so that integer, boolean and floating items fit one
    // table: true compares as 1, and 32-bit integers are exact. The name only labels a failure and
    // is not used as a key.
    struct Case {
        const char* name;
        Setter set;
        Getter get;
        double expected;
    };
    const Case cases[] = {
        {"TsRepeatDelay", [](SetupSettings& s) { s.setTsRepeatDelay(90); },
         [](SetupSettings& s) { return s.getTsRepeatDelay(); }, 90},
        {"TouchZone", [](SetupSettings& s) { s.setTouchZone(9); }, [](SetupSettings& s) { return s.getTouchZone(); },
         9},
        {"Contrast", [](SetupSettings& s) { s.setContrast(33); }, [](SetupSettings& s) { return s.getContrast(); }, 33},
        {"Backlight", [](SetupSettings& s) { s.setBacklight(12); }, [](SetupSettings& s) { return s.getBacklight(); },
         12},
        {"AlphaBlendValue", [](SetupSettings& s) { s.setAlphaBlendValue(20); },
         [](SetupSettings& s) { return s.getAlphaBlendValue(); }, 20},
        {"AutoDroThreshold", [](SetupSettings& s) { s.setAutoDroThreshold(0.5); },
         [](SetupSettings& s) { return s.getAutoDroThreshold(); }, 0.5},
        {"DisplayLastFeat", [](SetupSettings& s) { s.setDisplayLastFeat(true); },
         [](SetupSettings& s) { return s.isDisplayLastFeat(); }, 1},
        {"ProbingViewMode", [](SetupSettings& s) { s.setProbingViewMode(4); },
         [](SetupSettings& s) { return s.getProbingViewMode(); }, 4},
        {"TsCalibrated", [](SetupSettings& s) { s.setTsCalibrated(); },
         [](SetupSettings& s) { return s.isTsCalibrated(); }, 1},
        {"TsGridCols", [](SetupSettings& s) { s.setTsGridCols(7); }, [](SetupSettings& s) { return s.getTsGridCols(); },
         7},
        {"EncRes1", [](SetupSettings& s) { s.setEncoderResolution(1, 0.001); },
         [](SetupSettings& s) { return s.getEncoderResolution(1); }, 0.001},
        {"RefMarkType2", [](SetupSettings& s) { s.setRefMarkType(2, 3); },
         [](SetupSettings& s) { return s.getRefMarkType(2); }, 3},
        {"MZCounts3", [](SetupSettings& s) { s.setMZCounts(3, -4000); },
         [](SetupSettings& s) { return s.getMZCounts(3); }, -4000},
        {"Reversed0", [](SetupSettings& s) { s.setAxisReversed(0, true); },
         [](SetupSettings& s) { return s.isAxisReversed(0); }, 1},
        {"Impedance1", [](SetupSettings& s) { s.setImpedance(1, 7); },
         [](SetupSettings& s) { return s.getImpedance(1); }, 7},
        {"Units2", [](SetupSettings& s) { s.setUnits(2, "1"); }, [](SetupSettings& s) { return s.getUnits(2); }, 1},
        {"AxisErrorOn1", [](SetupSettings& s) { s.setAxisErrorOn(1, false); },
         [](SetupSettings& s) { return s.isAxisErrorOn(1); }, 0},
        {"Q Teach Distance", [](SetupSettings& s) { s.setQTeachDistance(6.0); },
         [](SetupSettings& s) { return s.getQTeachDistance(); }, 6.0},
        {"PrintButton", [](SetupSettings& s) { s.setPrintButton(2); },
         [](SetupSettings& s) { return s.getPrintButton(); }, 2},
        {"LinesPerPage", [](SetupSettings& s) { s.setLinesPerPage(44); },
         [](SetupSettings& s) { return s.getLinesPerPage(); }, 44},
        {"PrintUnits", [](SetupSettings& s) { s.setPrintUnits("1"); },
         [](SetupSettings& s) { return s.getPrintUnits(); }, 1},
        {"BaudRate", [](SetupSettings& s) { s.setBaudRate("3"); }, [](SetupSettings& s) { return s.getBaudRate(); }, 3},
        {"SendOnEdge", [](SetupSettings& s) { s.setSendOnEdge("2"); },
         [](SetupSettings& s) { return s.getSendOnEdge(); }, 2},
        {"EOLDelay", [](SetupSettings& s) { s.setEOLDelay(5); }, [](SetupSettings& s) { return s.getEOLDelay(); }, 5},
        {"Volume", [](SetupSettings& s) { s.setVolume(9); }, [](SetupSettings& s) { return s.getVolume(); }, 9},
        {"ZXObsAngle", [](SetupSettings& s) { s.setObservedSquareness(2, 1.5); },
         [](SetupSettings& s) { return s.getObservedSquareness(2); }, 1.5},
        {"Enabled (XY)", [](SetupSettings& s) { s.setSquarenessEnabled(3, 1); },
         [](SetupSettings& s) { return s.getSquarenessEnabled(3); }, 1},
        {"SlecCurStation3", [](SetupSettings& s) { s.setSlecCurStation(3, 12); },
         [](SetupSettings& s) { return s.getSlecCurStation(3); }, 12},
        {"InterpolatedNlec", [](SetupSettings& s) { s.setInterpolatedNlec(true); },
         [](SetupSettings& s) { return s.isInterpolatedNlec(); }, 1},
        {"FWDCone", [](SetupSettings& s) { s.setFwdCone(12); }, [](SetupSettings& s) { return s.getFwdCone(); }, 12},
        {"DistancesSinAbs", [](SetupSettings& s) { s.setDistancesSinAbs("1"); },
         [](SetupSettings& s) { return s.getDistancesSinAbs(); }, 1},
        {"AllowMagicOnTp", [](SetupSettings& s) { s.setAllowMagicOnTp(false); },
         [](SetupSettings& s) { return s.isAllowMagicOnTp(); }, 0},
        {"CylRadDiam", [](SetupSettings& s) { s.setCylRadDiam(true); },
         [](SetupSettings& s) { return s.getCylRadDiam(); }, 1},
        {"VideoContrast", [](SetupSettings& s) { s.setVideoContrast(77); },
         [](SetupSettings& s) { return s.getVideoContrast(); }, 77},
        {"OeDebDistance", [](SetupSettings& s) { s.setOeDebounceDistance(0.05); },
         [](SetupSettings& s) { return s.getOeDebounceDistance(); }, 0.05},
        {"Language", [](SetupSettings& s) { s.setLanguage(4); }, [](SetupSettings& s) { return s.getLanguage(); }, 4},
    };
    loadAll();
    // All setters run before the single restart, so an item that overwrites another one's key can
    // show up as a wrong value after the load.
    for (const Case& c : cases)
        c.set(settings());
    restart();
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.get(settings()), c.expected) << c.name;
}

TEST_F(SetupSettingsTest, textSettersTakeTheLeadingInteger)
{
    loadAll();
    struct Case {
        const char* text;
        int32_t expected;  // starting from 4
    };
    // Leading blanks and a sign are accepted, and reading stops at the first character that is not
    // a digit: "+6x" gives 6. A number that does not fit into 32 bits is dropped, not cut to the
    // limit.
    const Case cases[] = {
        {"5 and more words", 5},
        {"  -2", -2},
        {"+6x", 6},
        {"abc", 4},          // no number: unchanged
        {"99999999999", 4},  // beyond 32 bits: unchanged
        {"", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Setting 4 first gives every row the same start, so a result of 4 means that the text was
        // ignored.
        settings().setBaudRate("4");
        settings().setBaudRate(c.text);
        EXPECT_EQ(settings().getBaudRate(), c.expected);
        EXPECT_EQ(sramRead(5, "BaudRate", int32_t(0)), c.expected);
    }

    // An empty text changes neither the member nor the image; a text without a number writes the
    // member again.
    uint32_t size = 0;
    // This needs a key that the load does not write itself. With one such as TsGridRows, the key
    // would already be there and the first check would prove nothing.
    settings().setStopBits("");
    EXPECT_FALSE(gSramManager->getDataSize(5, "StopBits", size));
    settings().setStopBits("none");
    EXPECT_EQ(settings().getStopBits(), 0);
    EXPECT_TRUE(gSramManager->getDataSize(5, "StopBits", size));
}

TEST_F(SetupSettingsTest, perAxisAccessorsRefuseAxesOutsideZeroToThree)
{
    loadAll();
    links.calls.clear();
    board.calls.clear();
    // -1 and 4 are the nearest values on either side of the valid axes 0 to 3. Setters must do
    // nothing for them, and getters must return a fixed value: 0, false, or 0.001 for the
    // resolution.
    for (int32_t axis : {-1, 4}) {
        SCOPED_TRACE(axis);
        settings().setEncoderType(axis, 0);
        settings().setSlewLimit(axis, 7);
        settings().setGain0Deg(axis, 1);
        settings().setAxisReversed(axis, true);
        settings().setUnits(axis, "3");
        EXPECT_EQ(settings().getSlewLimit(axis), 0);
        EXPECT_EQ(settings().getGain0Deg(axis), 0);
        EXPECT_FALSE(settings().isAxisReversed(axis));
        // Valid axes have this flag on by default, so false here comes from the refused axis and
        // not from a default.
        EXPECT_FALSE(settings().isAxisErrorOn(axis));
        EXPECT_EQ(settings().getUnits(axis), 0);
        EXPECT_DOUBLE_EQ(settings().getEncoderResolution(axis), 0.001);
    }
    EXPECT_TRUE(links.calls.empty());
    EXPECT_TRUE(board.calls.empty());
    uint32_t size = 0;
    // A refused axis must not create a key of its own in the image either.
    EXPECT_FALSE(gSramManager->getDataSize(2, "Reversed4", size));
}

TEST_F(SetupSettingsTest, rotaryResolutionComesFromTheTeachDistance)
{
    loadAll();
    // Axis 3 gets its resolution as an angle divided by the teach counts: pi over 180000 is about
    // 0.00001745 radians per count.
    EXPECT_DOUBLE_EQ(settings().getEncoderResolution(3), 3.141592653589793 / 180000.0);
    EXPECT_DOUBLE_EQ(settings().getQTeachCounts(), 180000.0);
    settings().setEncoderResolution(3, 0.0);
    // After a resolution of 0 is set, this axis reports pi / 180, one degree in radians, instead
    // of 0.
    EXPECT_DOUBLE_EQ(settings().getEncoderResolution(3), 0.0174532925199433);
    EXPECT_DOUBLE_EQ(settings().getEncoderResolution(7), 0.001);
}

TEST_F(SetupSettingsTest, encoderSettersHandTheirValuesToTheBoard)
{
    loadAll();
    board.calls.clear();
    settings().setEncoderType(1, 0);
    settings().setEncoderType(1, 2);
    settings().setImpedance(2, 5);
    settings().setGain90Deg(0, 140);
    settings().setOffset90Deg(3, 500);
    settings().setSlewLimit(1, 1234);
    // Comparing the whole list checks the order and also that nothing else was sent: the slew
    // limit is missing because this board does not support it. Type 0 reaches the board as 1 and
    // type 2 as 0, while the 90 degree setters send channel 1.
    EXPECT_EQ(board.calls, (std::vector<std::string>{"encoderType 1 1", "encoderType 1 0", "impedance 2 5",
                                                     "gain 0 1 140", "offset 3 1 500"}));
    EXPECT_EQ(sramRead(2, "SlewLimit1", int32_t(0)), 1234);

    board.slewLimitSupported = true;
    settings().setSlewLimit(1, 99);
    EXPECT_TRUE(board.has("slewLimit 1 99"));

    // Before a board is chosen the values are stored and wait there: nothing reaches the board.
    board.selected = false;
    board.calls.clear();
    settings().setImpedance(2, 6);
    settings().setSlewLimit(1, 77);
    // The load normally sends the stored values to the board, so it is run again here to show that
    // it holds them back too when no board is selected.
    loadAll();
    EXPECT_EQ(board.calls, std::vector<std::string>{});
    // The value that was held back is still loaded from the image, ready for a board chosen later.
    EXPECT_EQ(settings().getImpedance(2), 6);
}

TEST_F(SetupSettingsTest, touchGridSizeBelowThreeLoadsAsThreeAndIsWrittenBack)
{
    // Written straight to the image before the load, since it is the load that has to raise the
    // size to 3 and store the corrected value.
    ASSERT_TRUE(sramWrite(1, "TsGridRows", int32_t(1)));
    loadAll();
    EXPECT_EQ(settings().getTsGridRows(), 3);
    EXPECT_EQ(sramRead(1, "TsGridRows", int32_t(0)), 3);
}

TEST_F(SetupSettingsTest, touchOffsetsAreCopiedAndStored)
{
    loadAll();
    std::vector<uint8_t> grid(SetupSettings::kTsOffsetsSize);
    // Multiplying by 7 and keeping the low byte makes neighbouring bytes differ, and the pattern
    // repeats only after 256 bytes, so shifted or partly copied data fails the comparison.
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = uint8_t(i * 7);
    settings().setTsOffsets(grid.data());
    // A null pointer must be ignored: the grid stored by the line before has to be the one found
    // after the restart.
    settings().setTsOffsets(nullptr);
    restart();
    ASSERT_NE(settings().getTsOffsets(), nullptr);
    EXPECT_EQ(std::memcmp(settings().getTsOffsets(), grid.data(), grid.size()), 0);
}

TEST_F(SetupSettingsTest, singleDisplayModeHoldsWhileAProgramRuns)
{
    loadAll();
    // The default is true, so the mode is switched off first; otherwise the check with a running
    // program would pass without the program having any effect.
    settings().setSingleDisplayMode(false);
    EXPECT_FALSE(settings().isSingleDisplayMode());
    testUnit().setProgram(kProgramRunning);
    EXPECT_TRUE(settings().isSingleDisplayMode());
}

TEST_F(SetupSettingsTest, encoderParametersAreReadFromTheImageEachTime)
{
    loadAll();
    uint8_t record[32];
    // The bytes run from 1 to 32 and contain no zero, so real data cannot be mistaken for the
    // zeros returned when there is no record.
    for (int i = 0; i < 32; ++i)
        record[i] = uint8_t(i + 1);
    settings().setEncoderParameters(2, record);
    settings().setEncoderParameters(5, record);
    uint8_t out[32];
    // The buffer is filled with 0xAA before the call, so the check below can only pass if the
    // getter wrote all 32 bytes.
    std::memset(out, 0xAA, sizeof out);
    settings().getEncoderParameters(2, out);
    EXPECT_EQ(std::memcmp(out, record, 32), 0);
    std::memset(out, 0xAA, sizeof out);
    settings().getEncoderParameters(5, out);
    // Axis 5 does not exist. The setter ignored it, and the getter clears the whole buffer instead
    // of leaving the caller's bytes in it.
    EXPECT_EQ(std::count(out, out + 32, 0), 32);
    settings().getEncoderParameters(1, out);  // never set
    EXPECT_EQ(std::count(out, out + 32, 0), 32);
}

TEST_F(SetupSettingsTest, failedWriteLogsTheItemAndKeepsTheValueUntilRestart)
{
    loadAll();
    // From here on writes to the image fail. The capture starts after this, so only messages from
    // the three setters below are collected.
    exhaustImage();
    LogCapture log;
    settings().setContrast(70);
    settings().setRefMarkType(3, 2);
    settings().setLeft2("Header");
    // The members take the new values even though the writes failed, so the session goes on with
    // them until the next load.
    EXPECT_EQ(settings().getContrast(), 70);
    EXPECT_EQ(settings().getRefMarkType(3), 2);
    EXPECT_TRUE(settings().getLeft2() == "Header");
    // Besides the store's own lines, one of ours per failed write.
    const std::string prefix = "misc/screen line ";
    std::vector<std::string> ours;
    for (const std::string& line : log.lines())
        if (line.rfind(prefix, 0) == 0)
            ours.push_back(line);
    // ASSERT stops the test here if the number is wrong, because the lines below index the first
    // three entries. They appear in the order of the setter calls.
    ASSERT_EQ(ours.size(), 3u);
    EXPECT_NE(ours[0].find(": Unable to save contrast to Sram"), std::string::npos);
    EXPECT_NE(ours[1].find(": Unable to save RefMarkType3 to Sram"), std::string::npos);
    EXPECT_NE(ours[2].find(": Unable to save mLeft2 to Sram"), std::string::npos);
    const std::string number = ours[0].substr(prefix.size(), ours[0].find(':') - prefix.size());
    EXPECT_GT(std::stoi(number), 0);

    restart();
    // The failed write left no contrast in the image, so the load returns to the default 60.
    EXPECT_EQ(settings().getContrast(), 60);
}

TEST_F(SetupSettingsTest, longStoredTextFallsBackToTheDefault)
{
    // 600 bytes of text without a closing zero. The load must not take any of it and falls back to
    // the default "10 13".
    std::vector<uint8_t> text(600, 'a');
    ASSERT_TRUE(sramWrite(4, "PostLine", static_cast<const void*>(text.data()), uint32_t(text.size())));
    // Text is stored as two bytes per character, so these six bytes are '1', '2' and the
    // terminator. The length is passed explicitly because the literal contains zero bytes.
    ASSERT_TRUE(sramWrite(4, "PreForm", static_cast<const void*>("\x31\0\x32\0\0\0"), 6));
    // A record holding nothing but the two-byte terminator is valid and loads as an empty text.
    uint16_t empty = 0;
    ASSERT_TRUE(sramWrite(4, "PreLine", static_cast<const void*>(&empty), 2));
    loadAll();
    EXPECT_TRUE(settings().getPostLine() == "10 13");
    EXPECT_TRUE(settings().getPreForm() == "12");
    EXPECT_TRUE(settings().getPreLine() == "");

    settings().setPostLine("13");
    uint32_t size = 0;
    ASSERT_TRUE(gSramManager->getDataSize(4, "PostLine", size));
    // Two characters and the terminator at two bytes each make 6 bytes, so the setter replaced the
    // 600-byte record and did not just overwrite its beginning.
    EXPECT_EQ(size, 6u);
    settings().setLeft1("AB");
    ASSERT_TRUE(gSramManager->getDataSize(4, "Left1", size));
    EXPECT_EQ(size, 6u);
}

}  // namespace
