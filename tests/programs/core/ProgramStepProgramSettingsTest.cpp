/*
 * Checks the program settings step through its saved record: the exact bytes, the round trip, the
 * refusal of values out of range, and what running the step or leaving its page does to the unit.
 * Records come either from the step's own save or from a helper that writes the tokens by hand,
 * which lets a test store values the step would not accept. The step is built from the unit's
 * current settings, so a test sets the display, the frame and the CNC switches before it builds
 * one. The probe path takes part only when CNC and the optical edge are both present and enabled.
 */
#include "ProgramFixture.h"

#include "misc/DisplaySettings.h"
#include "misc/SystemConfig.h"
#include "programs/core/ProgramStepProgramSettings.h"
#include "storage/TokenFile.h"
#include "support/RecordBytes.h"
#include "support/TestSupport.h"
#include "ui/EditBox.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using Bytes = RecordBytes;

// A record written by hand: the name, a settings block and a probe path, each as given.
Bytes record(const char* name, const uint8_t* block, const uint8_t* path)
{
    TokenFile file;
    EXPECT_TRUE(file.open("step", "wb", File::kHeap));
    file.TokenDown("ProgramSettings");
    file.writeString("name", String(name));
    file.write("settings", block, ProgramSettingsBlock::kBytes);
    // A null path leaves the token out altogether, which is how the missing-path case is made.
    if (path != nullptr)
        file.write("ProbePathData", path, kProbePathBytes);
    file.TokenUp();
    file.close();
    // The bytes are copied out because the heap file is local and its buffer cannot be relied on
    // after the return.
    return Bytes(file.getData(), file.getData() + file.getSize());
}

void enableCncWithOpticalEdge()
{
    gSystemConfig.setCncBoardPresent(true);
    gSystemConfig.setCncEnabled(true);
    gSystemConfig.setOePresent(true);
    gSystemConfig.setOeEnabled(true);
}

class SettingsStepTest : public ProgramTest {
protected:
    CountPtr<ProgramStepProgramSettings> recorded()
    {
        // The block is a snapshot of the unit at this moment, so later changes to the unit do not
        // reach the step by themselves. The frame mismatch test depends on this.
        ProgramSettingsBlock block = ProgramSettingsBlock::fromUnit();
        ProbePathData path{40, 80, 2.5, 10.0};
        CountPtr<ProgramStepProgramSettings> step(new ProgramStepProgramSettings(&block, &path));
        step->setName(String("Part7"));
        return step;
    }
};

}  // namespace

TEST_F(SettingsStepTest, aTwoDimensionalMachineInMillimetresRecordsItsBlock)
{
    // The expected bytes below hold for a machine that is not full 3D, so the test stops here on
    // another setup.
    ASSERT_FALSE(gSystemConfig.isFull3D());
    gDisplaySettings->setInch(false);
    gDisplaySettings->setDms(false);
    CountPtr<ProgramStepProgramSettings> step = recorded();
    const Bytes saved = saveRecord(*step);

    TokenFile file;
    ASSERT_TRUE(file.open("step", "rb", File::kHeap, saved.data(), static_cast<uint32_t>(saved.size())));
    ASSERT_TRUE(file.TokenDown("ProgramSettings"));
    uint8_t block[ProgramSettingsBlock::kBytes];
    // A filler other than zero makes a byte that the read leaves unwritten show up, where a zeroed
    // buffer would match the many expected zeros.
    std::memset(block, 0xAA, sizeof block);
    ASSERT_TRUE(file.read("settings", block, sizeof block));
    String name;
    ASSERT_TRUE(file.readString("name", name));
    file.TokenUp();
    file.close();
    EXPECT_TRUE(name == "Part7");
    double version = 0.0;
    uint64_t bits = 0;
    // The first eight bytes are a double stored lowest byte first. Shifting them in from byte 7
    // down to byte 0 rebuilds its bits whatever the byte order of the host.
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | block[i];
    std::memcpy(&version, &bits, sizeof version);
    EXPECT_EQ(version, gSystemConfig.getCurrentVersionNumber());
    const Bytes fields(block + 8, block + ProgramSettingsBlock::kBytes);
    // Four little-endian 32-bit values follow the version, at block offsets 8, 12, 16 and 20:
    // loops 1, mode 2, display 0, frame 1. The last twelve bytes bring the block to 8 + 28 = 36
    // bytes.
    const Bytes expected = {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,  // loops, mode, display, frame
                            1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};             // flags, reserved, lock, pad
    EXPECT_EQ(fields, expected);
}

TEST_F(SettingsStepTest, aSavedStepLoadsAndSavesAgainByteForByte)
{
    // The manual pass has to come first, because the switches turned on for the second pass stay
    // on.
    for (bool probePath : {false, true}) {
        SCOPED_TRACE(probePath ? "CNC with optical edge" : "manual");
        if (probePath)
            enableCncWithOpticalEdge();
        CountPtr<ProgramStepProgramSettings> step = recorded();
        const Bytes first = saveRecord(*step);
        CountPtr<ProgramStep> loaded = makeStep(String("ProgramStepProgramSettings"));
        ASSERT_TRUE(loaded.isValid());
        ASSERT_TRUE(loadRecord(*loaded, first));
        EXPECT_EQ(saveRecord(*loaded), first);
        auto& again = static_cast<ProgramStepProgramSettings&>(*loaded);
        EXPECT_TRUE(again.getName() == "Part7");
        // The manual record carries no probe path, so the loaded step holds 0.0 although the step
        // that was saved had 2.5.
        EXPECT_EQ(again.getProbePath().approachDistance, probePath ? 2.5 : 0.0);
    }
    EXPECT_FALSE(makeStep(String("ProgramStepNoSuchKind")).isValid());
}

TEST_F(SettingsStepTest, recordsThePageCouldNeverHoldAreRefused)
{
    enableCncWithOpticalEdge();
    struct Row {
        const char* name;
        const char* programName;
        int32_t fixturing, display;
        int32_t probing, nonProbing;
        double approach, search;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each row breaks a single value and keeps the others acceptable, so a refusal can only come
    // from the value the row is labelled with.
    const Row rows[] = {
        {"fixturing mode 7", "P", 7, 0, 10, 10, 1.0, 1.0},
        {"fixturing mode -1", "P", -1, 0, 10, 10, 1.0, 1.0},
        {"display mode 9", "P", 0, 9, 10, 10, 1.0, 1.0},
        {"probing velocity 101", "P", 0, 0, 101, 10, 1.0, 1.0},
        {"non-probing velocity -1", "P", 0, 0, 10, -1, 1.0, 1.0},
        {"approach not a number", "P", 0, 0, 10, 10, nan, 1.0},
        {"approach 51", "P", 0, 0, 10, 10, 51.0, 1.0},
        {"search infinite", "P", 0, 0, 10, 10, 1.0, inf},
        {"search 101", "P", 0, 0, 10, 10, 1.0, 101.0},
        {"name with a slash", "a/b", 0, 0, 10, 10, 1.0, 1.0},
    };
    CountPtr<ProgramStepProgramSettings> step = recorded();
    // One step takes all the records in turn. Saving it after each refusal shows whether a
    // rejected record left even part of its values behind.
    const Bytes before = saveRecord(*step);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramSettingsBlock block = ProgramSettingsBlock::fromUnit();
        uint8_t blockBytes[ProgramSettingsBlock::kBytes];
        block.encode(blockBytes);
        // The two modes are patched into the encoded block as little-endian 32-bit values at
        // offsets 12 and 16. Mode 7 becomes 07 00 00 00 and mode -1 becomes FF FF FF FF.
        for (int i = 0; i < 4; ++i) {
            blockBytes[12 + i] = static_cast<uint8_t>(static_cast<uint32_t>(row.fixturing) >> (8 * i));
            blockBytes[16 + i] = static_cast<uint8_t>(static_cast<uint32_t>(row.display) >> (8 * i));
        }
        uint8_t pathBytes[kProbePathBytes];
        encodeProbePath(ProbePathData{row.probing, row.nonProbing, row.approach, row.search}, pathBytes);
        EXPECT_FALSE(loadRecord(*step, record(row.programName, blockBytes, pathBytes)));
        EXPECT_EQ(saveRecord(*step), before) << "the step keeps what it held";
    }
    ProgramSettingsBlock block = ProgramSettingsBlock::fromUnit();
    uint8_t blockBytes[ProgramSettingsBlock::kBytes];
    block.encode(blockBytes);
    uint8_t pathBytes[kProbePathBytes];
    // Velocity 100 and approach 50 are the top limits and 0 is the bottom one, next to the refused
    // 101, 51 and -1.
    encodeProbePath(ProbePathData{100, 0, 50.0, 0.0}, pathBytes);
    EXPECT_TRUE(loadRecord(*step, record("Edge", blockBytes, pathBytes))) << "the limits themselves load";
    EXPECT_FALSE(loadRecord(*step, record("Edge", blockBytes, nullptr))) << "CNC with optical edge needs the path";
}

TEST_F(SettingsStepTest, runningTheStepResetsThePartAndAFrameMismatchIsLoggedUntilThePageIsLeft)
{
    gCurrentRefFrame = 3;
    gDisplaySettings->setInch(true);
    CountPtr<ProgramStepProgramSettings> step = recorded();
    // The step has recorded frame 3 and inches. The unit is now moved to frame 1 and millimetres,
    // so the rebuild has a mismatch to log and a unit setting to bring back.
    gCurrentRefFrame = 1;
    gDisplaySettings->setInch(false);
    {
        LogCapture log;
        EXPECT_TRUE(step->rebuild(true, 0, 0));
        EXPECT_TRUE(log.contains("Mismatch of InitialRefFrameID"));
    }
    EXPECT_TRUE(mProgramClient.viewModes.empty()) << "a rebuild keeps the view";
    EXPECT_EQ(mFeatureRecord.clearParts, 2) << "clear features, then again with the frames";
    EXPECT_TRUE(gDisplaySettings->isInch());
    EXPECT_EQ(gRefFrames.count(), 2u);
    EXPECT_EQ(gCurrentRefFrame, 1);
    EXPECT_FALSE(gDatum->allAxesZeroed());

    const int clears = mFeatureRecord.clearParts;
    EXPECT_TRUE(step->rebuild(false, 0, 0));
    EXPECT_EQ(mFeatureRecord.clearParts, clears) << "a rebuild without apply changes nothing";

    // From here on the recorded frame agrees with the unit's current frame 1, which is why the run
    // below logs no mismatch.
    step->save();  // the page is left
    LogCapture log;
    CountPtr<ExecuteStepResult> result;
    step->execute(result, 2);
    EXPECT_NE(dynamic_cast<ExecuteStepResultNextStep*>(&*result), nullptr);
    EXPECT_FALSE(log.contains("Mismatch of InitialRefFrameID"));
    EXPECT_EQ(mProgramClient.viewModes, std::vector<int32_t>{2}) << "without video the DRO view";
    EXPECT_EQ(gProgramManager.getFixturingMode(), 2);
    EXPECT_EQ(gProgramRun.getLoopCount(), 1);
    EXPECT_TRUE(gProgramManager.isAutoFocusLock());
}

TEST_F(SettingsStepTest, thePageWritesBackWhatItCanHoldAndKeepsTheRest)
{
    enableCncWithOpticalEdge();
    CountPtr<ProgramStepProgramSettings> step = recorded();
    // The controls are fetched by index: 7 is the approach distance, 8 the search distance, 3 the
    // loop count and 2 the box that sets the display mode. The casts rely on 7 and 8 being edit
    // boxes, so a change in the order of controls must be followed here.
    EditBox& approach = static_cast<EditBox&>(*step->getEditControl(7));
    EditBox& search = static_cast<EditBox&>(*step->getEditControl(8));
    approach.clear();  // the operator empties the box
    search.setValueText(QuickString("7.5"));
    step->getEditControl(3)->setValueText(QuickString(""));
    step->getEditControl(2)->setChecked(true);
    step->save();
    EXPECT_EQ(step->getProbePath().approachDistance, 2.5) << "an emptied length box keeps the value";
    EXPECT_EQ(step->getProbePath().searchDistance, 7.5);
    EXPECT_EQ(step->getBlock().loopCount, 0) << "an empty loop count is saved as 0";
    EXPECT_EQ(step->getBlock().displayMode, 1);
    // A control that nobody touched writes back the value it was filled with.
    EXPECT_EQ(step->getProbePath().probingVelocity, 40);
}
