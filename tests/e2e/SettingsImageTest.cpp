// A settings image as units in the field hold it: each value written the way the earlier code
// wrote it (its key's text and its stored type, one raw write each), saved as "sram.bin" and read
// back at the next start through the sections' records and the objects that load them. Written
// again through the records, the image is the same byte for byte.
#include "archive/ArchiveKeys.h"
#include "errorcomp/ErrorMap3d.h"
#include "geometry/core/ProbeTip.h"
#include "misc/SetupKeys.h"
#include "misc/SetupSettings.h"
#include "misc/SystemProjection.h"
#include "probes/core/ProbeKeys.h"
#include "programs/core/ProgramManager.h"
#include "storage/SettingKey.h"
#include "storage/SramApi.h"
#include "storage/SramManager.h"
#include "string/String.h"
#include "support/TestSupport.h"
#include "video/core/Magnification.h"
#include "video/core/VideoKeys.h"

#include "DisplaySettingsKeys.inc"
#include "SetupSettingsKeys.inc"
#include "SystemConfigKeys.inc"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Ties one stored setting to its two ways of being written. earlierWrite is set in each entry;
// where recordWrite is empty, the rewrite pass falls back to earlierWrite, so both passes put the
// same set of keys into the image.
struct StoredValue {
    const char* what;
    std::function<void()> earlierWrite;  // as the code before the records wrote it
    std::function<void()> recordWrite;   // through the record; empty where only a load reads it
};

// Hands over the address and size, so the entry goes through the sized raw-bytes form of sramWrite
// instead of the one taking a double. The tip's radii and angles are stored this way, while its
// offset and form use the typed call.
void rawDouble(uint16_t section, const char* key, double value) { sramWrite(section, key, &value, sizeof value); }

// The list is built once, at the first call, and both writing passes walk it in this order. The
// order is part of the test: the images are compared byte for byte, so both passes must store the
// same keys in the same sequence.
const std::vector<StoredValue>& storedValues()
{
    // The casts matter, because the argument's type picks the sramWrite overload and with it the
    // stored type: the lock is an int32_t, the first-move warning a uint8_t. Numbers ending a key
    // are indexes. PiMajorRad1 belongs to tip 1, and MagFenceMax2_1 is fence 2 of magnification 1.
    static const std::vector<StoredValue> values = {
        {"programs' lock", [] { sramWrite(3, "LockPrograms", int32_t(1)); }, {}},
        {"programs' end message", [] { sramWrite(3, "mShowEndMsg", int32_t(0)); }, {}},
        {"programs' first move", [] { sramWrite(3, "WarnOnFirstMove", uint8_t(0)); }, {}},
        {"probe debounce", [] { sramWrite(7, "mDebounceTime", 0.05); }, [] { ProbeKeys::kDebounceTime.write(0.05); }},
        {"hard probe", [] { sramWrite(7, "mHardProbe", true); }, [] { ProbeKeys::kHardProbe.write(true); }},
        {"sphere", [] { sramWrite(7, "mQualificationSphereDiameter", 25.0); },
         [] { ProbeKeys::kQualificationSphereDiameter.write(25.0); }},
        {"holder tag", [] { sramWrite(7, "ProbeHolderTag", String("SingleProbeHolder")); },
         [] { ProbeKeys::kHolderTag.write(String("SingleProbeHolder")); }},
        {"tip count", [] { sramWrite(7, "PrbNumTips0", int32_t(2)); }, [] { ProbeKeys::kTipCount.writeAt(0, 2); }},
        {"tip radius", [] { rawDouble(7, "PiMajorRad1", 1.5); }, {}},
        {"tip minor radius", [] { rawDouble(7, "PiMinorRad1", 0.5); }, {}},
        {"tip angle A", [] { rawDouble(7, "PiAngleA1", 90.0); }, {}},
        {"tip angle B", [] { rawDouble(7, "PiAngleB1", 45.0); }, {}},
        {"tip name", [] { sramWrite(7, "PiName1", String("Star")); }, {}},
        {"tip offset", [] { sramWrite(7, "PiYOffset1", -2.25); }, {}},
        {"tip form", [] { sramWrite(7, "PiForm1", 0.003); }, {}},
        {"tip qualified", [] { sramWrite(7, "PiQualReq1", true); }, {}},
        {"focus threshold", [] { sramWrite(14, "focusThreshold", int32_t(9)); },
         [] { VedKeys::kFocusThreshold.write(9); }},
        {"edge count", [] { sramWrite(14, "minCount", int32_t(50)); }, [] { VedKeys::kMinCount.write(50); }},
        {"contrast lock", [] { sramWrite(14, "lockContrast", uint8_t(1)); }, [] { VedKeys::kLockContrast.write(1); }},
        {"crosshair colour", [] { sramWrite(14, "crosshairColor", uint16_t(0x1234)); },
         [] { VedKeys::kCrosshairColor.write(0x1234); }},
        {"camera skew", [] { sramWrite(14, "cameraSkew", 0.25); }, [] { VedKeys::kCameraSkew.write(0.25); }},
        {"stitch radius", [] { sramWrite(24, "stitchRadius", int32_t(7)); }, [] { VedKeys::kStitchRadius.write(7); }},
        {"halvane circle", [] { sramWrite(14, "HalvaneCCal", 2.5); }, [] { VedKeys::kHalvaneCircle.write(2.5); }},
        {"archive quality", [] { sramWrite(14, "VA_JpegQuality", int32_t(60)); },
         [] { ArchiveKeys::kJpegQuality.write(60); }},
        {"archive text box", [] { sramWrite(14, "VA_TextBoxType", int16_t(2)); },
         [] { ArchiveKeys::kTextBoxType.write(2); }},
        {"archive width", [] { sramWrite(14, "VA_TextBoxWidth", uint16_t(200)); },
         [] { ArchiveKeys::kTextBoxWidth.write(200); }},
        {"archive next id", [] { sramWrite(14, "VA_NextId", int32_t(41)); }, [] { ArchiveKeys::kNextId.write(41); }},
        {"NIST test", [] { sramWrite(11, "NistTest", uint8_t(1)); }, [] { SetupKeys::kNistTest.write(1); }},
        {"quantization", [] { sramWrite(11, "QuantizationFactor", 0.004); }, {}},
        {"point filtration", [] { sramWrite(11, "EnablePointFiltration", int32_t(1)); }, {}},
        {"password record",
         [] {
             // The read-back checks only the length of this record; its four bytes are covered by
             // the image comparisons.
             const uint8_t record[4] = {1, 2, 3, 4};
             sramWrite(3, "Password", static_cast<const void*>(record), 4);
         },
         [] {
             // Must hold the same bytes as the raw write above, or the final image comparison
             // fails.
             const uint8_t record[4] = {1, 2, 3, 4};
             SetupKeys::kPassword.write(record, 4);
         }},
        {"touch grid", [] { sramWrite(1, "TsGridCols", int32_t(5)); }, [] { SetupSettingsKeys::kTsGridCols.write(5); }},
        {"edge choice", [] { sramWrite(12, "OeProbe", int32_t(1)); }, [] { DisplaySettingsKeys::kOeProbe.write(1); }},
        {"optical edge", [] { sramWrite(0, "Oe Enabled", true); }, [] { SystemConfigKeys::kOeEnabled.write(true); }},
        {"magnifications", [] { sramWrite(7, "nMags", int32_t(2)); }, {}},
        {"magnification label", [] { sramWrite(7, "MagLabel1", "Wide"); }, {}},
        {"magnification pixel", [] { sramWrite(7, "MagXPixelSize1", 0.002); }, {}},
        {"magnification zoom", [] { sramWrite(7, "MagZoomPosition1", uint32_t(300)); }, {}},
        {"magnification sensor", [] { sramWrite(7, "MagOeScreenGain1", int32_t(900)); }, {}},
        {"magnification fence", [] { sramWrite(7, "EnableMagFence2_1", true); }, {}},
        {"magnification fence end", [] { sramWrite(7, "MagFenceMax2_1", 12.5); }, {}},
        {"map enabled", [] { sramWrite(23, "m_user_enabled", true); }, {}},
        {"map offset", [] { sramWrite(23, "m_yoffset", 0.5); }, {}},
        {"map squareness", [] { sramWrite(23, "m_zx_squareness", 0.0002); }, {}},
    };
    return values;
}

// Returns a copy of the used part only, so a snapshot stays valid after the store is shut down and
// opened again. Comparing two snapshots compares their lengths as well as their bytes.
std::vector<uint8_t> imageBytes() { return std::vector<uint8_t>(sramGetImage(), sramGetImage() + sramGetUsedSize()); }

// Gives each test its own home folder and an open store with no earlier image. The members are
// destroyed after TearDown has run, so the folder object still exists while the shut-down saves
// into it.
class SettingsImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A manager left open by another test would bring its own image along, so the test body is
        // not run in that case.
        ASSERT_EQ(gSramManager, nullptr);
        const char* old = std::getenv("TARVO_HOME");
        // Copied before the setenv below, which may invalidate the pointer from getenv. A null
        // becomes an empty text, since a std::string must not be built from a null pointer.
        mOldHome = old != nullptr ? old : "";
        // Has to come before the store is opened, so that the image is looked for in the temporary
        // folder and not in the user's own.
        setenv("TARVO_HOME", mHome.path().c_str(), 1);
        ASSERT_TRUE(initializeSramApi());
    }
    void TearDown() override
    {
        // The store is closed while TARVO_HOME still names the temporary folder; only then is the
        // old value put back.
        sramShutdown();
        setenv("TARVO_HOME", mOldHome.c_str(), 1);
    }

    TempDir mHome;
    std::string mOldHome;
    // A settings load on a machine of the three-dimensional class clears the projection.
    KeepGlobal<SystemProjection> mProjection{gSystemProjection};
};

}  // namespace

TEST_F(SettingsImage, anImageTheEarlierCodeWroteReadsTheSameValuesAndIsWrittenAgainByteForByte)
{
    for (const StoredValue& v : storedValues())
        v.earlierWrite();
    // The reference for both later comparisons: after the restart and after the rewrite through
    // the records.
    const std::vector<uint8_t> earlier = imageBytes();
    // The next start reads the file the shut-down saved.
    ASSERT_TRUE(sramShutdown());
    ASSERT_TRUE(initializeSramApi());
    // Checked before anything is loaded: if saving or reopening had changed the image, the value
    // checks below would say nothing about the readers.
    ASSERT_EQ(imageBytes(), earlier);

    ProgramManager programs;
    // All three flags are stored as the opposite of what the missing-key test expects, so a load
    // that skipped one of the keys would fail here.
    programs.loadSettings();
    EXPECT_TRUE(programs.isLocked());
    EXPECT_FALSE(programs.isShowEndMessage());
    EXPECT_FALSE(programs.isWarnOnFirstMove());

    // Doubles are compared exactly throughout, because a stored value has to come back unchanged,
    // not merely close.
    EXPECT_EQ(ProbeKeys::kDebounceTime.read(), 0.05);
    EXPECT_TRUE(ProbeKeys::kHardProbe.read());
    EXPECT_EQ(ProbeKeys::kQualificationSphereDiameter.read(), 25.0);
    String tag;
    EXPECT_TRUE(ProbeKeys::kHolderTag.read(tag));
    EXPECT_TRUE(tag == String("SingleProbeHolder"));
    // The index completes the key: readAt(0) finds the count that was stored as PrbNumTips0.
    EXPECT_EQ(ProbeKeys::kTipCount.readAt(0), 2);
    ProbeTip tip;
    // Loads the keys ending in 1. The checks on the tip mean nothing if this fails, so it ends the
    // test.
    ASSERT_TRUE(tip.load(1));
    EXPECT_EQ(tip.getMajorRadius(), 1.5);
    EXPECT_EQ(tip.getMinorRadius(), 0.5);
    EXPECT_EQ(tip.getAngleA(), 90.0);
    EXPECT_EQ(tip.getAngleB(), 45.0);
    EXPECT_TRUE(tip.getName() == String("Star"));
    // No tag was stored for this tip. The load still succeeds and leaves this text in its place.
    EXPECT_TRUE(tip.getTag() == String("No Tag Found"));
    EXPECT_EQ(tip.getOffset().y(), -2.25);
    EXPECT_EQ(tip.getForm(), 0.003);
    // A stored true in PiQualReq1 reads as qualified, not as its opposite.
    EXPECT_TRUE(tip.isQualified());

    EXPECT_EQ(VedKeys::kFocusThreshold.read(), 9);
    EXPECT_EQ(VedKeys::kMinCount.read(), 50);
    EXPECT_EQ(VedKeys::kLockContrast.read(), 1);
    // The two bytes differ, so a swapped byte order or a value cut to eight bits would show.
    EXPECT_EQ(VedKeys::kCrosshairColor.read(), 0x1234);
    EXPECT_EQ(VedKeys::kCameraSkew.read(), 0.25);
    // This record lies in section 24, while the other video records checked here lie in section
    // 14.
    EXPECT_EQ(VedKeys::kStitchRadius.read(), 7);
    EXPECT_EQ(VedKeys::kHalvaneCircle.read(), 2.5);
    EXPECT_EQ(ArchiveKeys::kJpegQuality.read(), 60);
    EXPECT_EQ(ArchiveKeys::kTextBoxType.read(), 2);
    EXPECT_EQ(ArchiveKeys::kTextBoxWidth.read(), 200);
    EXPECT_EQ(ArchiveKeys::kNextId.read(), 41);

    EXPECT_EQ(SetupKeys::kNistTest.read(), 1);
    uint32_t length = 0;
    // Asks for the length alone; the result tells whether the key exists, and length is filled
    // through the reference.
    ASSERT_TRUE(SetupKeys::kPassword.storedSize(length));
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(SetupSettingsKeys::kTsGridCols.read(), 5);
    EXPECT_EQ(DisplaySettingsKeys::kOeProbe.read(), 1);
    EXPECT_TRUE(SystemConfigKeys::kOeEnabled.read());

    MagnificationList magnifications;
    magnifications.load();
    // The count comes from nMags alone: magnification 0 is counted although none of its own keys
    // were stored.
    ASSERT_EQ(magnifications.getCount(), 2u);
    CountPtr<Magnification> second;
    ASSERT_TRUE(magnifications.getMag(1, second));
    EXPECT_STREQ(second->mLabel, "Wide");
    EXPECT_EQ(second->mPixelSizeX, 0.002);
    EXPECT_EQ(second->mZoomPosition, 300u);
    EXPECT_EQ(second->mOeData.mScreenGain, 900);
    // Of the key's two numbers, the first is the fence and the second the magnification:
    // MagFence2_1 sets mEnable[2] of entry 1.
    EXPECT_TRUE(second->mFence.mEnable[2]);
    EXPECT_EQ(second->mFence.mMax[2], 12.5);
    // Nothing was stored for fence 1, so a value here would mean the two indexes had been mixed
    // up.
    EXPECT_EQ(second->mFence.mMax[1], 0.0);

    ErrorMap3d map;
    map.loadFromSram();
    EXPECT_TRUE(map.isEnabled());
    double x = 0.0, y = 0.0, z = 0.0;
    // Only the y offset was stored, so x and z are fetched because the call needs them and are not
    // checked.
    map.getOffsets(x, y, z);
    EXPECT_EQ(y, 0.5);
    // Index 2 is the squareness stored under m_zx_squareness.
    EXPECT_EQ(map.getSquareness(2), 0.0002);
    // Last: its load stores what it reads.
    SetupSettings setup;
    // No load call is needed, since constructing the object has already read the settings.
    EXPECT_EQ(setup.getQuantizationFactor(), 0.004);
    EXPECT_EQ(setup.isPointFiltrationEnabled(), 1);

    // The same values written through the records, in the same order, into a fresh image make the
    // same image; the values only a load reads are written as before.
    ASSERT_TRUE(sramShutdown());
    // Removed after the shut-down, which writes the file; if it stayed, the next start would read
    // the old values back and the comparison could pass without the records. The removal also
    // succeeds only if the file was there.
    ASSERT_TRUE(std::filesystem::remove(mHome.path() + "/sram.bin"));
    ASSERT_TRUE(initializeSramApi());
    for (const StoredValue& v : storedValues()) {
        SCOPED_TRACE(v.what);
        (v.recordWrite ? v.recordWrite : v.earlierWrite)();
    }
    // Any difference in a record's key, section, stored type or value would show here, even where
    // the read-back checks above passed.
    EXPECT_EQ(imageBytes(), earlier);
}

// A fresh unit's image holds none of these keys.
TEST_F(SettingsImage, aMissingKeyReadsItsRecordsDefault)
{
    // The auto focus and the VED page agree on the threshold.
    EXPECT_EQ(VedKeys::kFocusThreshold.read(), 5);
    uint32_t length = 0;
    // A missing key is reported by the result, not by a length of zero.
    EXPECT_FALSE(SetupKeys::kPassword.storedSize(length));
    // Asked separately because read() gives 3 both for a missing key and for a stored 3.
    EXPECT_FALSE(DisplaySettingsKeys::kOeProbe.isStored());
    EXPECT_EQ(DisplaySettingsKeys::kOeProbe.read(), 3);
    ProgramManager programs;
    programs.loadSettings();
    EXPECT_FALSE(programs.isLocked());
    EXPECT_TRUE(programs.isShowEndMessage());
    EXPECT_TRUE(programs.isWarnOnFirstMove());
}
