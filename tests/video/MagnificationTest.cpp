/*
 * Drives the stored list of magnifications through creation from empty storage, calibration,
 * loading of partial or damaged records, adding, deleting and switching. The tests share the
 * global gMagnificationList and the SRAM section kSection: a typical one writes keys with
 * storeLabels() or sramWrite(), calls load(), and compares the list, the getCurMag functions and
 * the stored keys. load() has to follow the writes, since the list works from records it holds in
 * memory. takeMagChanges() and takeBoxes() start afresh once read, so a test calls them just
 * before the step it wants to observe. The last test puts a spy in the setup frame's place and
 * checks the order of its calls.
 */
#include "VideoFixture.h"

#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "storage/SramApi.h"
#include "ui/Window.h"
#include "video/core/LiveVideo.h"

#include "clientex/CameraModule.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/MathVideoImage.h"
#include "misc/SetupSettings.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "platform/paths/UnitFolder.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

namespace {

using Magnifications = VideoTest;

constexpr uint16_t kSection = MagnificationList::kSection;

// The default of -99.0 is a value no test here stores or expects, so a key that was never written
// fails a comparison instead of passing as 0.0.
double storedDouble(const char* key) { return sramRead(kSection, key, -99.0); }

TEST_F(Magnifications, anEmptyImageMakesM1WithTheNewRecordsValues)
{
    // Without video edge detection no camera calibrates it (the next test).
    setVideoEdges(false);
    // With nothing stored, load() builds the first record and writes it back at once, which is why
    // the checks below can read SRAM without a save in between.
    gMagnificationList.load();
    EXPECT_EQ(takeMagChanges(), 1);
    EXPECT_EQ(gMagnificationList.getCount(), 1U);
    EXPECT_EQ(currentLabel(), "M1");
    EXPECT_EQ(storedInt("nMags"), 1);
    EXPECT_EQ(storedInt("CurrentMag"), 0);
    EXPECT_EQ(storedLabel(0), "M1");
    EXPECT_EQ(gMagnificationList.getNextLabelNumber(), 2U);
    EXPECT_FALSE(gMagnificationList.hasPixelSize());
    // The getter and the stored key differ on purpose: 0.0 in storage stands for "not calibrated",
    // while callers that multiply by the size get 1.0.
    double x = 0.0, y = 0.0;
    getCurMagPixelSize(x, y);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 1.0);
    EXPECT_EQ(storedDouble("MagXPixelSize0"), 0.0);
    const struct {
        const char* key;
        int32_t value;
    } ints[] = {{"MagOeScreenPot0", 133},
                {"MagOeReferencePot0", 255},
                {"MagOeScreenGain0", 4095},
                {"MagOeReferenceGain0", 2047},
                {"MagOeScreenOffset0", 2047}};
    // These are the values of a newly made record. A stored record that lacks such a key takes
    // another default on loading, for example a screen gain of 1024 instead of 4095, so the two
    // sets must not be merged.
    for (const auto& key : ints)
        EXPECT_EQ(storedInt(key.key), key.value) << key.key;
    EXPECT_EQ(storedDouble("MagOeEdgeZone0"), 1.0);
    EXPECT_EQ(storedDouble("MagOeArtifactSize0"), 1.0);
    EXPECT_EQ(storedDouble("MagArtifactDiameter0"), 1.0);
    EXPECT_EQ(storedDouble("MagAcMaxDiameter0"), 100.0);
}

// A fresh image's M1 is calibrated from the camera the unit folder names: its pixel scale (stage
// units a picture pixel) times the encoder resolution, logged once; a stored image is left alone
// and the operator's calibration replaces the values.
TEST_F(Magnifications, theCameraCalibratesAFreshImagesFirstMagnification)
{
    // The expected size is scale times resolution for each axis: 12.5 * 0.001 = 0.0125 and 8 *
    // 0.0005 = 0.004. A scale that is no number (abc) or too large (2000) falls back to 10, giving
    // 10 * 0.0005 = 0.005. With dx9_on=0 the scale of 20 is not used either, or X would come out
    // as 0.01.
    struct Case {
        const char* ini;
        double resolutionX, resolutionY;
        double sizeX, sizeY;
    } cases[] = {
        {"", 0.0005, 0.0005, 0.005, 0.005},  // the demonstration picture: 10 units a pixel
        {"[Video]\ndx9_on=1\n[CameraSim]\nPixelScaleX=12.5\nPixelScaleY=8\n", 0.001, 0.0005, 0.0125, 0.004},
        {"[Video]\ndx9_on=1\n[CameraSim]\nPixelScaleX=abc\nPixelScaleY=2000\n", 0.0005, 0.0005, 0.005, 0.005},
        {"[Video]\ndx9_on=0\n[CameraSim]\nPixelScaleX=20\n", 0.0005, 0.0005, 0.005, 0.005},
    };
    char iniPath[512];
    ASSERT_TRUE(platform::unitFilePath("tarvo.ini", iniPath, sizeof iniPath));
    const double oldX = gSetupSettings->getEncoderResolution(0);
    const double oldY = gSetupSettings->getEncoderResolution(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before load() can need it.
        std::ofstream(iniPath) << c.ini;
        // The reset stands between the rewritten file and load(), so that a case starts from its
        // own settings and not from those of the case before. There may be no simulation, hence
        // the null check.
        if (const camera::CameraSimulation* sim = cameraSimulation())
            sim->reset();
        // Calibration happens just for a fresh image. Without clearing the keys, the second case
        // would find the record stored by the first and keep its sizes.
        clearMagnificationKeys();
        gSetupSettings->setEncoderResolution(0, c.resolutionX);
        gSetupSettings->setEncoderResolution(1, c.resolutionY);
        LogCapture log;
        gMagnificationList.load();
        EXPECT_TRUE(gMagnificationList.hasPixelSize());
        EXPECT_DOUBLE_EQ(storedDouble("MagXPixelSize0"), c.sizeX);
        EXPECT_DOUBLE_EQ(storedDouble("MagYPixelSize0"), c.sizeY);
        int calibrations = 0;
        // rfind() with position 0 can match at the start of the line alone, so this counts the
        // lines that begin with the text; the comparison adds 1 or 0.
        for (const std::string& line : log.lines())
            calibrations += line.rfind("Factory calibration of M1: pixel size", 0) == 0;
        EXPECT_EQ(calibrations, 1);
        // The next start finds the stored image.
        log.clear();
        // The keys are not cleared this time, so the record written by the first load() is found
        // and must come back unchanged, without a calibration line in the log.
        gMagnificationList.load();
        EXPECT_FALSE(log.contains("Factory calibration"));
        EXPECT_DOUBLE_EQ(storedDouble("MagXPixelSize0"), c.sizeX);
    }
    // The operator's calibration takes their place.
    ParamList input, output;
    // With 0 in slot 0 the command changes the X size alone: X becomes 0.0021 while Y keeps the
    // 0.005 that the last case left, as the checks after the reload show.
    input.setShort(0, 0);
    input.setDouble(1, 0.0021);
    CMD_Execute("Set Pixel Res", input, output);
    EXPECT_DOUBLE_EQ(storedDouble("MagXPixelSize0"), 0.0021);
    // Loading again shows that the command stored its value and did not just change the record in
    // memory.
    gMagnificationList.load();
    double x = 0, y = 0;
    getCurMagPixelSize(x, y);
    EXPECT_DOUBLE_EQ(x, 0.0021);
    EXPECT_DOUBLE_EQ(y, 0.005);
    // The file, the simulation and the encoder resolutions outlive this test, so they are put back
    // by hand. An ASSERT added between the first change and this point would leave the function on
    // failure and skip the restoring.
    std::remove(iniPath);
    if (const camera::CameraSimulation* sim = cameraSimulation())
        sim->reset();
    VIDEO_Unload();
    gSetupSettings->setEncoderResolution(0, oldX);
    gSetupSettings->setEncoderResolution(1, oldY);
}

// Record 0 has a label and no other keys, record 1 has a few values of its own, so one load()
// shows both the defaults for absent keys and the reading of present ones.
TEST_F(Magnifications, storedRecordsLoadWithTheirLoadDefaults)
{
    storeLabels({"M1", "M2"}, 1);
    sramWrite(kSection, "MagXPixelSize1", 0.004);
    sramWrite(kSection, "MagYPixelSize1", 0.005);
    // The element comes before the record number in this key: 2 is the index into mMax and 1 the
    // record, which is the current one here.
    sramWrite(kSection, "MagFenceMax2_1", 7.5);
    gMagnificationList.load();
    ASSERT_EQ(gMagnificationList.getCount(), 2U);
    EXPECT_EQ(currentLabel(), "M2");
    EXPECT_TRUE(gMagnificationList.hasPixelSize());
    CountPtr<Magnification> mag;
    ASSERT_TRUE(gMagnificationList.getMag(0, mag));
    EXPECT_EQ(mag->mOeData.mScreenGain, 1024) << "the load default, not the new record's";
    EXPECT_EQ(mag->mOeData.mEdgeZone, 50.0);
    ASSERT_TRUE(gMagnificationList.getCurrentMag(mag));
    EXPECT_EQ(mag->mFence.mMax[2], 7.5);
    CameraMagnification camera;
    ASSERT_TRUE(getCurMagCameraValues(camera));
    EXPECT_EQ(camera.mPixelSizeX, 0.004);
    EXPECT_EQ(camera.mPixelSizeY, 0.005);
}

// An image taken through a magnification never calibrated records no pixel size (it would
// otherwise claim a metre-wide picture of 1 mm pixels), while the conversion still scales by 1.
TEST_F(Magnifications, anUncalibratedMagnificationGivesImagesNoPixelSize)
{
    // Not named again, but it must live to the end of the test: the video code is connected to the
    // magnification for as long as this object exists.
    VideoCamera camera;
    // The two axes are judged separately for the image, but both must have a size for the
    // magnification to count as calibrated. Negative values and ones as tiny as 1e-13 are treated
    // like 0.
    const struct {
        double storedX, storedY;
        double imageX, imageY;  // the sizes an image records
        bool calibrated;
    } cases[] = {
        {0.0, 0.0, kNoPixelSize, kNoPixelSize, false},
        {0.004, 0.005, 0.004, 0.005, true},
        {0.004, 0.0, 0.004, kNoPixelSize, false},
        {-0.002, 1e-13, kNoPixelSize, kNoPixelSize, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedX);
        storeLabels({"M1"}, 0);
        sramWrite(kSection, "MagXPixelSize0", c.storedX);
        sramWrite(kSection, "MagYPixelSize0", c.storedY);
        gMagnificationList.load();
        EXPECT_EQ(gMagnificationList.hasPixelSize(), c.calibrated);
        EXPECT_EQ(isMagCalibrated(), c.calibrated);
        MathVideoImage image;
        image.setImageSize(640.0, 480.0);
        double x = -1.0, y = -1.0;
        image.getPixelSize(x, y);
        EXPECT_EQ(x, c.imageX);
        EXPECT_EQ(y, c.imageY);
        // For the calibrated case this is 640 * 0.004 = 2.56.
        EXPECT_DOUBLE_EQ(image.GetDisplayedW(), 640.0 * c.imageX);
        // The conversion and the edge finder scale by the size, or by 1 without one.
        gCoordinateConverter.refresh();
        // In the third case X scales by 0.004 and Y by 1, so a half calibrated magnification
        // converts its axes differently. refresh() comes after load() because the converter has to
        // take over the new sizes first.
        EXPECT_EQ(gCoordinateConverter.getPixelSizeX(), c.imageX > 0.0 ? c.imageX : 1.0);
        EXPECT_EQ(gCoordinateConverter.getPixelSizeY(), c.imageY > 0.0 ? c.imageY : 1.0);
        getCurMagPixelSize(x, y);
        EXPECT_EQ(x, gCoordinateConverter.getPixelSizeX());
        EXPECT_EQ(y, gCoordinateConverter.getPixelSizeY());
    }
}

// The next number is one above the highest number found in a label of the form M and digits,
// whatever the count of records: M1, M7 and Lens give 8. M0 and Mx leave it at 1.
TEST_F(Magnifications, labelsSetTheNextLabelNumberAndLongLabelsAreCut)
{
    const struct {
        const char* name;
        std::vector<const char*> labels;
        uint32_t next;
    } cases[] = {
        {"M1 M7 Lens", {"M1", "M7", "Lens"}, 8},
        {"M0 and Mx are not counted", {"M0", "Mx"}, 1},
        {"M12", {"M3", "M12"}, 13},
    };
    for (const auto& c : cases) {
        clearMagnificationKeys();
        storeLabels(c.labels, 0);
        gMagnificationList.load();
        EXPECT_EQ(gMagnificationList.getNextLabelNumber(), c.next) << c.name;
    }
    // A label stored without its end within the 8-byte field keeps its first 7 characters.
    clearMagnificationKeys();
    storeLabels({"M1"}, 0);
    // Length 8 fills the field with ABCDEFGH and leaves no room for an end mark, and length 12
    // exceeds the field. Both must be cut to 7 characters so that the label in memory is always
    // terminated.
    for (const uint32_t length : {8u, 12u}) {
        sramWrite(kSection, "MagLabel0", "ABCDEFGHIJKL", length);
        gMagnificationList.load();
        EXPECT_EQ(currentLabel(), "ABCDEFG") << length;
    }
}

// The list holds from 1 to 10 records, so a stored 12 becomes 10 and -3 becomes 1, each with a log
// line naming the key. A stored 10 is in range and must not be logged.
TEST_F(Magnifications, aStoredCountOutsideTheListIsBoundedAndBadNumbersTakeTheirDefaults)
{
    const struct {
        int32_t stored;
        uint32_t count;
    } counts[] = {{12, 10}, {-3, 1}, {10, 10}};
    for (const auto& c : counts) {
        clearMagnificationKeys();
        sramWrite(kSection, "nMags", c.stored);
        LogCapture log;
        gMagnificationList.load();
        EXPECT_EQ(gMagnificationList.getCount(), c.count) << c.stored;
        EXPECT_EQ(log.contains("nMags"), c.stored != 10) << c.stored;
    }
    clearMagnificationKeys();
    storeLabels({"M1"}, 0);
    // NaN and infinity are both refused, and the value used instead belongs to the key: 0.0 (not
    // calibrated) for the pixel size, 1.0 for the artifact diameter.
    sramWrite(kSection, "MagXPixelSize0", std::numeric_limits<double>::quiet_NaN());
    sramWrite(kSection, "MagArtifactDiameter0", std::numeric_limits<double>::infinity());
    LogCapture log;
    gMagnificationList.load();
    CountPtr<Magnification> mag;
    ASSERT_TRUE(gMagnificationList.getCurrentMag(mag));
    EXPECT_EQ(mag->mPixelSizeX, 0.0);
    EXPECT_EQ(mag->mArtifactDiameter, 1.0);
    EXPECT_TRUE(log.contains("MagXPixelSize0 is not a number"));
}

TEST_F(Magnifications, addingAppendsTheNextLabelUpToTen)
{
    gMagnificationList.load();
    takeMagChanges();
    gMagnificationList.addMag();
    EXPECT_EQ(currentLabel(), "M2");
    EXPECT_EQ(storedInt("nMags"), 2);
    EXPECT_EQ(storedInt("CurrentMag"), 1);
    EXPECT_EQ(takeMagChanges(), 1);
    // The list has 2 records here, so ten more calls would make 12; the last two must change
    // nothing and leave M10 current.
    for (int i = 0; i < 10; ++i)
        gMagnificationList.addMag();
    EXPECT_EQ(gMagnificationList.getCount(), 10U);
    EXPECT_EQ(currentLabel(), "M10");
    EXPECT_EQ(storedInt("nMags"), 10);
    // A record whose index lies beyond the list would leave a hole in it: refused.
    CountPtr<Magnification> stray(new Magnification);
    stray->mIndex = 12;
    LogCapture log;
    gMagnificationList.saveMag(stray);
    EXPECT_EQ(gMagnificationList.getCount(), 10U);
    // "(none)" is what storedLabel() gives for a key that does not exist, so the refused record
    // has left nothing in storage.
    EXPECT_EQ(storedLabel(12), "(none)");
    EXPECT_TRUE(log.contains("index 12 is not in the list"));
}

TEST_F(Magnifications, theLastMagnificationIsNotDeleted)
{
    gMagnificationList.load();
    // The prepared answer is Yes, so the record can't have survived because a question was
    // declined. The comparison with the whole list of boxes also shows that no question was asked.
    answerYes();
    takeBoxes();
    gMagnificationList.deleteCurrentMag();
    EXPECT_EQ(takeBoxes(),
              std::vector<std::string>{"Sorry, but the last magnification in the system cannot be deleted"});
    EXPECT_EQ(gMagnificationList.getCount(), 1U);
}

// After a deletion the current index stays where it is and so points at the record that moved
// down: deleting 1 of M1, M2, M3 makes M3 current at index 1. Deleting index 2 leaves no record
// there, and the index wraps to 0.
TEST_F(Magnifications, deletingMovesTheLaterRecordsDown)
{
    const struct {
        const char* name;
        int32_t current;
        int32_t answer;
        uint32_t count;
        uint32_t currentAfter;
        std::string labelAfter;
    } cases[] = {
        {"the middle one", 1, MessageBoxWindow::kAnswerYes, 2, 1, "M3"},
        {"the last one wraps", 2, MessageBoxWindow::kAnswerYes, 2, 0, "M1"},
        {"No keeps it", 1, MessageBoxWindow::kAnswerNo, 3, 1, "M2"},
    };
    for (const auto& c : cases) {
        clearMagnificationKeys();
        storeLabels({"M1", "M2", "M3"}, c.current);
        gMagnificationList.load();
        gMagnificationList.setWarnOnMagChange(true);
        answerBoxesWith(c.answer);
        takeBoxes();
        gMagnificationList.deleteCurrentMag();
        EXPECT_EQ(gMagnificationList.getCount(), c.count) << c.name;
        EXPECT_EQ(gMagnificationList.getCurrentIndex(), c.currentAfter) << c.name;
        EXPECT_EQ(currentLabel(), c.labelAfter) << c.name;
        EXPECT_EQ(storedInt("nMags"), static_cast<int32_t>(c.count)) << c.name;
        EXPECT_EQ(storedInt("CurrentMag"), static_cast<int32_t>(c.currentAfter)) << c.name;
    }
    // The middle one again: the switch shows M3, whose keys move to number 1; number 2's remain.
    clearMagnificationKeys();
    storeLabels({"M1", "M2", "M3"}, 1);
    // A value besides the label, to show that the whole record moves to the lower number.
    sramWrite(kSection, "MagZoomPosition2", uint32_t(77));
    gMagnificationList.load();
    answerYes();
    takeBoxes();
    gMagnificationList.deleteCurrentMag();
    const std::vector<std::string> boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes[1], "Switch to or start using magnification M3");
    EXPECT_EQ(storedLabel(1), "M3");
    EXPECT_EQ(sramRead(kSection, "MagZoomPosition1", uint32_t(0)), 77U);
    // nMags is now 2, so load() stops before number 2 and the old keys there do no harm. Code that
    // reads the section directly must respect the count as well.
    EXPECT_EQ(storedLabel(2), "M3") << "ignored, not removed";
}

// Choosing the magnification that is already current is not a no-op: it steps the type through 0,
// 1, 2 and back to 0, stores it and announces one change. The read default of 9 makes a missing
// key fail.
TEST_F(Magnifications, switchingToTheCurrentOneCyclesTheHalvaneType)
{
    storeLabels({"M1", "M2"}, 0);
    gMagnificationList.load();
    takeMagChanges();
    for (const uint8_t expected : {1, 2, 0}) {
        gMagnificationList.setCurrentMag(0);
        CountPtr<Magnification> mag;
        ASSERT_TRUE(gMagnificationList.getCurrentMag(mag));
        EXPECT_EQ(mag->mHalvaneType, expected);
        EXPECT_EQ(sramRead(kSection, "MagHalvaneType0", uint8_t(9)), expected);
        EXPECT_EQ(takeMagChanges(), 1);
    }
    // The loop ended on type 0, so another step would show as 1. Without video edges the call must
    // neither step the type nor announce a change.
    setVideoEdges(false);
    gMagnificationList.setCurrentMag(0);
    EXPECT_EQ(takeMagChanges(), 0);
    CountPtr<Magnification> mag;
    ASSERT_TRUE(gMagnificationList.getCurrentMag(mag));
    EXPECT_EQ(mag->mHalvaneType, 0);
}

// The type belongs to the record but follows the user: record 1 has none stored and takes over the
// 2 of record 0 on the switch, in SRAM too.
TEST_F(Magnifications, switchingCarriesTheHalvaneTypeAndWarns)
{
    storeLabels({"M1", "M2"}, 0);
    sramWrite(kSection, "MagHalvaneType0", uint8_t(2));
    gMagnificationList.load();
    gMagnificationList.setWarnOnMagChange(true);
    takeBoxes();
    takeMagChanges();
    gMagnificationList.setCurrentMag(1);
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Switch to or start using magnification M2"});
    EXPECT_EQ(takeMagChanges(), 1);
    EXPECT_EQ(storedInt("CurrentMag"), 1);
    EXPECT_EQ(sramRead(kSection, "MagHalvaneType1", uint8_t(9)), 2);
    gMagnificationList.setCurrentMag(7);
    EXPECT_EQ(gMagnificationList.getCurrentIndex(), 1U) << "an index beyond the list is ignored";

    // Type 1 without circle values is no calibration.
    setCurMagHalvaneType(1);
    EXPECT_EQ(getCurMagHalvaneType(), 0);
    CountPtr<Magnification> mag;
    ASSERT_TRUE(gMagnificationList.getCurrentMag(mag));
    // The field is set on the list's own record through the counted pointer, without saveMag().
    // One circle value other than zero is enough for type 1 to be accepted.
    mag->mHalvaneCircleX = 0.001;
    setCurMagHalvaneType(1);
    EXPECT_EQ(getCurMagHalvaneType(), 1);
}

// Index 5 in a list of two is kept as "no current record" and not replaced by record 0 on loading.
// The getters then answer with neutral values, a size of 1.0 and type 0, although record 0 has
// 0.003 stored.
TEST_F(Magnifications, aStoredCurrentIndexBeyondTheListMeansNoneUntilTheNextStep)
{
    storeLabels({"M1", "M2"}, 5);
    sramWrite(kSection, "MagXPixelSize0", 0.003);
    gMagnificationList.load();
    double x = 0.0, y = 0.0;
    getCurMagPixelSize(x, y);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 1.0);
    EXPECT_EQ(getCurMagHalvaneType(), 0);
    MagOeData data;
    LogCapture log;
    EXPECT_FALSE(getCurMagOeData(data));
    EXPECT_TRUE(log.contains("GetCurMagOeData error"));
    // The step from an invalid index goes to the first record, not to 6, and stores the repaired
    // index.
    gMagnificationList.nextMag();
    EXPECT_EQ(gMagnificationList.getCurrentIndex(), 0U);
    EXPECT_EQ(storedInt("CurrentMag"), 0);
    getCurMagPixelSize(x, y);
    EXPECT_EQ(x, 0.003);
}

TEST_F(Magnifications, labelsAreComparedExactlyAndTheWarningSwitchIsStored)
{
    storeLabels({"M1", "Lens"}, 0);
    gMagnificationList.load();
    // The second argument is the record to leave out of the search, so that a record may keep its
    // own label: Lens is record 1, hence used when seen from 0 and free when seen from 1.
    EXPECT_TRUE(gMagnificationList.isLabelUsed("Lens", 0));
    EXPECT_FALSE(gMagnificationList.isLabelUsed("Lens", 1));
    EXPECT_FALSE(gMagnificationList.isLabelUsed("lens", 0));
    gMagnificationList.setWarnOnMagChange(false);
    EXPECT_FALSE(sramRead(kSection, "WarnOnMagChange", true));
    // With the storage shut down the save fails and is logged, yet the switch in memory still
    // takes the new value.
    sramShutdown();
    LogCapture log;
    gMagnificationList.setWarnOnMagChange(true);
    EXPECT_TRUE(log.contains("Unable to save WarnOnMagChange to SRAM"));
    EXPECT_TRUE(gMagnificationList.getWarnOnMagChange());
    // Storage has to be running again for whatever uses SRAM after this test.
    ASSERT_TRUE(initializeSramApi());
}

TEST_F(Magnifications, withoutVideoEdgesOrOpticalEdgeTheSwitchIsNotAnnounced)
{
    storeLabels({"M1", "M2"}, 0);
    // The edges are switched off before load(), because it is load() that clears the warning
    // switch in this case.
    setVideoEdges(false);
    gMagnificationList.load();
    EXPECT_FALSE(gMagnificationList.getWarnOnMagChange());
    // The read default is true, so this passes both with a stored true and with no key; a stored
    // false is what it would catch.
    EXPECT_TRUE(sramRead(kSection, "WarnOnMagChange", true)) << "cleared in memory only";
    takeBoxes();
    gMagnificationList.nextMag();
    EXPECT_TRUE(takeBoxes().empty());
}

}  // namespace

namespace {

// The setup frame as the list sees it: what it was told, in order.
struct SetupFrameSpy : Window {
    SetupFrameSpy() : Window(ScrRect(0, 0, 10, 10, ScrRect::kOriginSize), 0) {}
    std::vector<std::string> calls;
    // Returning true reports the key as handled. The number is recorded with it, so the order of
    // key, save and load can be compared as one list.
    bool keyPress(int32_t key) override
    {
        calls.push_back("key " + std::to_string(key));
        return true;
    }
    void save() override { calls.push_back("save"); }
    void load() override { calls.push_back("load"); }
};

// With the setup centre open the page stores its values for the old magnification (a box being
// typed into takes its value first on a switch) and shows the new one's.
TEST_F(Magnifications, anOpenSetupPageStoresAndShowsAroundTheChange)
{
    storeLabels({"M1", "M2"}, 0);
    gMagnificationList.load();
    // Keeps the switch notice out of this test, which is about the calls to the frame.
    gMagnificationList.setWarnOnMagChange(false);
    KeepGlobal<CountPtr<Control>> keepFrame(gSetupFrame);
    ScopedUnitState keepActive;
    // gSetupFrame takes ownership through its counted pointer. The raw pointer is kept to read the
    // calls and is valid while gSetupFrame still holds the spy.
    SetupFrameSpy* spy = new SetupFrameSpy;
    gSetupFrame = CountPtr<Control>(spy);
    testUnit().setSetupActive(true);
    gMagnificationList.setCurrentMag(1);
    // The order matters: save after load would write the new magnification's values over the old
    // ones. Key 16 is ENTER, which makes a box that is being edited accept its text before the
    // save. nextMag() below sends no key.
    EXPECT_EQ(spy->calls, (std::vector<std::string>{"key 16", "save", "load"}));
    spy->calls.clear();
    gMagnificationList.nextMag();
    EXPECT_EQ(spy->calls, (std::vector<std::string>{"save", "load"}));
    spy->calls.clear();
    // The frame still exists here but setup is not active, so the change must not reach it.
    testUnit().setSetupActive(false);
    gMagnificationList.nextMag();
    EXPECT_TRUE(spy->calls.empty());
}

}  // namespace
