/*
 * Checks how coordinate systems are saved into the slots of gDatum and selected again.
 * installCopy() makes a new current frame that belongs to no slot, so the current UCS is 0; saving
 * gives it the next slot, ties newly measured features to it and records a step. Selecting a slot
 * makes its frame current and first saves a system that would otherwise be lost. A frame change
 * can trigger the same save when automatic saving is on.
 */
#include "DatumFixture.h"

#include "geometry/core/MathPoint.h"
#include "geometry/windows/DatumOperations.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "support/TestSupport.h"

#include <string>
#include <vector>

namespace {

class UcsTest : public DatumTest {
protected:
    void SetUp() override
    {
        DatumTest::SetUp();
        installDatumOperations();
    }
    void TearDown() override
    {
        restoreDatumOperations();
        // Single tests switch these global settings on, so they are put back here, even after a
        // failed test.
        gSystemConfig.setFull3D(false);
        gSetupSettings->setAutoSaveRF(false);
        DatumTest::TearDown();
    }
    // A feature with a result of the given UCS index; in the datum series when asked.
    CountPtr<MathFeat> addFeature(int32_t id, int32_t ucs, bool inSeries = false)
    {
        CountPtr<MathFeat> result(new MathPoint);
        result->traits().setUcsIndex(ucs);
        mFeatures.add(id, result, inSeries);
        return result;
    }
    static std::vector<std::string> stepNames()
    {
        std::vector<std::string> names;
        // Starts at 1 to leave out the settings step that opens the program, so the first name
        // belongs to stepAt(1).
        for (int32_t i = 1; i < stepCount(); ++i) {
            QuickString name(stepAt(i)->getTypeName());
            // A std::string must not be built from a null pointer, so a name without text becomes
            // an empty string.
            names.push_back(name.c_str() != nullptr ? name.c_str() : "");
        }
        return names;
    }
    // The cast is unchecked. Callers compare stepNames() first, so that the index is known to hold
    // a save or select step.
    static int32_t ucsIdOfStep(int32_t index) { return static_cast<ProgramStepUcs&>(*stepAt(index)).mUcsId; }
};

TEST_F(UcsTest, savingPutsTheCurrentFrameIntoTheNextSlotAndTiesTheNewFeaturesToIt)
{
    startRecording();
    // Its index 3 marks a feature that already belongs to a saved system. The two added after it
    // have index 0 and are the ones to be tagged.
    const CountPtr<MathFeat> older = addFeature(1, 3);
    const CountPtr<MathFeat> first = addFeature(2, 0);
    const CountPtr<MathFeat> second = addFeature(3, 0);
    const int32_t frame = installCopy();

    ASSERT_TRUE(saveCoordinateSystem());
    EXPECT_EQ(gDatum->getUcsFrameId(1), frame);
    EXPECT_EQ(gDatum->getCurrentUcs(), 1);
    // Slot 0 is taken from the start, so the count goes from 1 to 2 with the first save.
    EXPECT_EQ(gDatum->getUcsCount(), 2);
    for (const CountPtr<MathFeat>& result : {first, second}) {
        EXPECT_EQ(result->traits().getUcsIndex(), 1);
        EXPECT_TRUE(result->traits().isLocked());
    }
    EXPECT_EQ(older->traits().getUcsIndex(), 3) << "an earlier feature of a saved system ends the tagging";
    ASSERT_EQ(stepNames(), std::vector<std::string>{"ProgramStepSaveUcs"});
    EXPECT_EQ(ucsIdOfStep(1), 1);

    // A saved system is current now: saving again is refused with the box.
    answerEnter();
    LogCapture log;
    EXPECT_FALSE(saveCoordinateSystem());
    EXPECT_TRUE(log.contains("no duplicate ref frame..."));
    EXPECT_EQ(countMessages("SaveUcsError"), 1);
    EXPECT_EQ(gDatum->getUcsCount(), 2);
}

TEST_F(UcsTest, aFullTableOnlyLogs)
{
    for (int32_t slot = 1; slot < Datum::kUcsSlots; ++slot) {
        // A fresh frame is needed for every slot, because saving a system that is already saved is
        // refused. The loop fills slots 1 to kUcsSlots - 1.
        installCopy();
        ASSERT_TRUE(saveCoordinateSystem()) << slot;
    }
    installCopy();
    LogCapture log;
    EXPECT_FALSE(saveCoordinateSystem());
    EXPECT_TRUE(log.contains("error... no more ref frames"));
    // Unlike the refused duplicate, a full table brings up no message box, so no answer is
    // prepared.
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(gDatum->getUcsCount(), Datum::kUcsSlots);
}

TEST_F(UcsTest, selectingSavesTheTemporarySystemFirstAndRecordsTheSelection)
{
    startRecording();
    const int32_t saved = installCopy();
    ASSERT_TRUE(saveCoordinateSystem());
    const int32_t temporary = installCopy();
    // 0 means that the current frame is in no slot, which is what makes the selection below save
    // it first.
    ASSERT_EQ(gDatum->getCurrentUcs(), 0);

    ASSERT_TRUE(selectCoordinateSystem(1));
    EXPECT_EQ(gCurrentRefFrame, saved);
    EXPECT_EQ(gDatum->getCurrentUcs(), 1);
    EXPECT_EQ(gDatum->getUcsFrameId(2), temporary) << "the temporary system was saved into slot 2";
    ASSERT_EQ(stepNames(),
              (std::vector<std::string>{"ProgramStepSaveUcs", "ProgramStepSaveUcs", "ProgramStepSelectUcs"}));
    EXPECT_EQ(ucsIdOfStep(2), 2);
    EXPECT_EQ(ucsIdOfStep(3), 1);
    // A negative slot is turned down without a box, in contrast to the slots in the next test.
    EXPECT_FALSE(selectCoordinateSystem(-1));
    EXPECT_TRUE(messages().empty());
}

TEST_F(UcsTest, aSlotWithoutFrameIsRefusedAndTheCurrentFrameStays)
{
    const int32_t saved = installCopy();
    ASSERT_TRUE(saveCoordinateSystem());
    struct Case {
        const char* name;
        int32_t slot;
        bool removeSaved;
    };
    // Slot 3 is not in use: it holds 0, the machine frame, which is no saved system.
    const Case cases[] = {{"removed frame", 1, true}, {"unused slot", 3, false}, {"beyond the table", 6, false}};
    for (const Case& c : cases) {
        // Slot 1 still holds the frame's id, but the table no longer has the frame. It stays
        // removed for the cases that follow.
        if (c.removeSaved)
            gRefFrames.remove(static_cast<long>(saved));
        const int32_t before = gCurrentRefFrame;
        const int messagesBefore = countMessages("SelectUcsError");
        answerEnter();
        EXPECT_FALSE(selectCoordinateSystem(c.slot)) << c.name;
        EXPECT_EQ(gCurrentRefFrame, before) << c.name;
        // Compared with the count before the call, since the boxes of earlier cases are still in
        // the list.
        EXPECT_EQ(countMessages("SelectUcsError"), messagesBefore + 1) << c.name;
    }
}

TEST_F(UcsTest, aFrameChangeSavesTheTemporarySystemWhenItsFeaturesWouldBeLost)
{
    gSystemConfig.setFull3D(true);
    gSetupSettings->setAutoSaveRF(true);
    startRecording();
    // Steps that use features 7 (a plain feature) and 8 (the zeroed-on datum feature).
    gProgramManager.addStep(new TestStep(TestStep::kNext, 7));
    gProgramManager.addStep(new TestStep(TestStep::kNext, 8));
    const CountPtr<MathFeat> plain = addFeature(7, 0);
    const CountPtr<MathFeat> datum = addFeature(8, 0, true);
    const int32_t before = gCurrentRefFrame;

    LogCapture log;
    // The frame change itself does the saving here; saveCoordinateSystem() is not called by the
    // test.
    const int32_t installed = installCopy();
    EXPECT_TRUE(log.contains("features to convert, so new ref frame"));
    EXPECT_EQ(gDatum->getUcsCount(), 2);
    EXPECT_EQ(gDatum->getCurrentUcs(), 1);
    EXPECT_EQ(gDatum->getUcsFrameId(1), installed);
    EXPECT_NE(installed, before);
    // Feature 7 measured in the temporary system is tied to slot 1 and locked, while feature 8
    // stays at 0 because it is in the datum series.
    EXPECT_EQ(plain->traits().getUcsIndex(), 1);
    EXPECT_TRUE(plain->traits().isLocked());
    EXPECT_EQ(datum->traits().getUcsIndex(), 0) << "the datum feature moves on with the frame";
    ASSERT_EQ(stepNames(), (std::vector<std::string>{"TestStep", "ProgramStepSaveUcs", "TestStep"}))
        << "the save goes before the step of the datum feature";

    // Nothing of the temporary system left to lose: no further save, the datum feature unlocked.
    datum->traits().setLocked(true);
    installCopy();
    // Feature 7 already belongs to slot 1 and feature 8 moves with the frame, so this change saves
    // nothing and the count stays at 2.
    EXPECT_EQ(gDatum->getUcsCount(), 2);
    EXPECT_FALSE(datum->traits().isLocked());
}

}  // namespace
