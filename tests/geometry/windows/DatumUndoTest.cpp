/*
 * These tests make a coordinate-system change, undo it and check what comes back: the current
 * frame, the datum feature ids, the recorded step or the Q offset. An undo object is built around
 * the change with the ids of the old and new frame, or before it for a rotary change, because that
 * kind saves the offset when it is created. The fixture subscribes to an event and counts how
 * often it arrives, which shows whether an undo asked for a refresh.
 */
#include "DatumFixture.h"

#include "geometry/core/MathCircle.h"
#include "geometry/windows/DatumUndo.h"
#include "misc/SetupSettings.h"
#include "module/CommandBus.h"
#include "partprograms/ProgramControl.h"
#include "programs/core/ProgramStore.h"
#include "support/TestSupport.h"
#include "support/fakes/MachineFake.h"

#include <string>

namespace {

// At file level because the subscriber is a plain function and cannot reach the fixture's members.
int gRefreshes = 0;
int32_t countRefresh(ParamList&, ParamList&)
{
    ++gRefreshes;
    return 0;
}

class UndoTest : public DatumTest {
protected:
    void SetUp() override
    {
        DatumTest::SetUp();
        mSubscriber = EVT_Register("Inch / MM State Changed", 128, true, countRefresh);
        gRefreshes = 0;
    }
    void TearDown() override
    {
        EVT_Unregister(mSubscriber);
        DatumTest::TearDown();
    }
    // Lets waiting events be delivered before the count is read, since an undo's refresh may still
    // be pending.
    static int refreshes()
    {
        EVT_ProcessEvents();
        return gRefreshes;
    }
    // Gives an empty string when no step is recorded, so the comparison fails cleanly instead of
    // using an empty pointer.
    static String lastStepType()
    {
        CountPtr<ProgramStep> last;
        gProgramManager.lastStep(last);
        return last.isValid() ? last->getTypeName() : String("");
    }
    // A circle measured in the current frame.
    CountPtr<MathFeat> measureCircle(int32_t id)
    {
        CountPtr<RefFrame> current;
        EXPECT_TRUE(findCurrentRefFrame(current));
        CountPtr<MathFeat> circle(new MathCircle);
        circle->setRefFrame(current);
        mFeatures.add(id, circle);
        return circle;
    }

    // The handle from EVT_Register, needed in TearDown to end the subscription.
    uint32_t mSubscriber = 0;
};

}  // namespace

// Both kinds of undo go through the same sequence and must restore the same things; they differ
// only in whether part follow is sent again.
TEST_F(UndoTest, aFrameUndoReturnsToThePreviousFrameWithItsFeaturesIdsAndStep)
{
    MachineFake follow;
    for (bool dro : {false, true}) {
        SCOPED_TRACE(dro ? "UndoDroDatum" : "UndoDatum");
        gProgramStore.resetStore();
        gProgramControl.resetRun();
        mFeatures.clear();
        gRefreshes = 0;
        for (int32_t id = 5; id <= 9; ++id)
            mFeatures.add(id);
        startRecording();
        // Locking is on while the undo is created and off before it is performed. The circle
        // starts unlocked, so finding it locked afterwards shows that the undo used the setting it
        // had saved.
        gSetupSettings->setLockFeatures(true);
        gDatum->setDatumFeatureIds(5, 6, 7, 8, 9);
        const int32_t oldId = gCurrentRefFrame;
        const int32_t newId = installCopy();
        // Clears the ids as the new frame would have them, so the 5 to 9 found later can only come
        // from the undo.
        gDatum->setDatumFeatureIds(0, 0, 0, 0, 0);
        gProgramManager.addStep(new ProgramStepDroZero(0, PosVec(1, 2, 3), PosVec(1, 2, 3)));
        // Taken after the copy is installed, so that only sends from here on are counted.
        const int32_t sends = follow.partFollowSends;
        if (dro)
            pushUndo(new UndoDroDatum(oldId, newId, 5, 6, 7, 8, 9));
        else
            pushUndo(new UndoDatum(oldId, newId, 5, 6, 7, 8, 9));
        gSetupSettings->setLockFeatures(false);
        // Measured after the change, so the circle belongs to the new frame and has to move to the
        // old one when that frame is removed.
        CountPtr<MathFeat> circle = measureCircle(3);
        circle->traits().setLocked(false);

        undoLast();
        CountPtr<RefFrame> gone;
        EXPECT_FALSE(gRefFrames.find(newId, gone));
        EXPECT_EQ(gCurrentRefFrame, oldId);
        int32_t ids[5];
        gDatum->getDatumFeatureIds(ids[0], ids[1], ids[2], ids[3], ids[4]);
        EXPECT_EQ(std::vector<int32_t>(ids, ids + 5), (std::vector<int32_t>{5, 6, 7, 8, 9}));
        EXPECT_TRUE(lastStepType() == String("ProgramStepProgramSettings")) << "the recorded zero is gone";
        EXPECT_EQ(circle->getDisplayFrame()->getId(), oldId);
        EXPECT_TRUE(circle->traits().isLocked()) << "locked as the setting was when the change was made";
        EXPECT_EQ(refreshes(), 1);
        EXPECT_EQ(follow.partFollowSends - sends, dro ? 0 : 1) << "only the feature undo re-sends part follow";
        gProgramControl.stop();
    }
}

// The step starts as code 0 and addAxis(1) widens it to 3. Since noteMerged(0) hands the undo the
// earlier code, it puts 0 back and does not remove the step, which still stands for the first
// zero.
TEST_F(UndoTest, undoOfAZeroMergedIntoTheLastStepRestoresItsEarlierCode)
{
    startRecording();
    const int32_t oldId = gCurrentRefFrame;
    const int32_t newId = installCopy();
    ProgramStepDroZero* step = new ProgramStepDroZero(0, PosVec(), PosVec());
    gProgramManager.addStep(step);
    step->addAxis(1);
    UndoDroDatum* undo = new UndoDroDatum(oldId, newId, 0, 0, 0, 0, 0);
    undo->noteMerged(0);
    pushUndo(undo);
    undoLast();
    ASSERT_TRUE(lastStepType() == String("ProgramStepDroZero")) << "the earlier zero stays recorded";
    EXPECT_EQ(step->mWatz, 0);
    EXPECT_EQ(gCurrentRefFrame, oldId);
}

TEST_F(UndoTest, frameIdTenHundredFourIsAFrameUndoNotARotaryOne)
{
    CountPtr<RefFrame> current;
    ASSERT_TRUE(findCurrentRefFrame(current));
    for (long id : {1003L, 1004L}) {
        CountPtr<RefFrame> copy(new RefFrame(current));
        copy->setId(static_cast<int32_t>(id));
        ASSERT_TRUE(gRefFrames.insert(id, copy));
    }
    gCurrentRefFrame = 1004;
    // The offset is 0.5 when the undo is created and 0.75 when it runs. An undo that took 1004 for
    // a rotary change would bring back 0.5, so the 0.75 left at the end shows that only the frame
    // was undone.
    gDatum->setQOffset(0.5);
    UndoDroDatum* undo = new UndoDroDatum(1003, 1004, 0, 0, 0, 0, 0);
    EXPECT_FALSE(undo->isRotary());
    pushUndo(undo);
    gDatum->setQOffset(0.75);
    undoLast();
    EXPECT_EQ(gCurrentRefFrame, 1003);
    CountPtr<RefFrame> gone;
    EXPECT_FALSE(gRefFrames.find(1004L, gone));
    EXPECT_EQ(gDatum->getQOffset(), 0.75);
}

// A Q preset of 2.0 is recorded beforehand and must be the last step after both passes. In the
// first pass noteQStep is not called, so the undo leaves it alone although it is of the matching
// kind. In the second the undo removes only the 1.0 step added after it was created.
TEST_F(UndoTest, aRotaryUndoRestoresTheQOffsetAndItsOwnQStepOnly)
{
    startRecording();
    gProgramManager.addStep(new ProgramStepDroPreset(8, 2.0, 0.0, 0.0));
    for (bool recorded : {false, true}) {
        SCOPED_TRACE(recorded ? "step recorded" : "no step of its own");
        gRefreshes = 0;
        LogCapture log;
        gDatum->setQOffset(0.25);
        const uint32_t frames = gRefFrames.count();
        // Created before the offset changes, because it saves the present value, 0.25, at this
        // moment.
        UndoDroDatum* undo = UndoDroDatum::rotary();
        EXPECT_TRUE(undo->isRotary());
        EXPECT_TRUE(log.contains("adding undo: saving Q offset = "));
        gDatum->setQOffset(0.75);
        if (recorded) {
            gProgramManager.addStep(new ProgramStepDroPreset(8, 1.0, 0.25, 0.0));
            undo->noteQStep();
        }
        pushUndo(undo);
        undoLast();
        EXPECT_EQ(gDatum->getQOffset(), 0.25);
        EXPECT_TRUE(log.contains("performing undo: restoring Q offset = "));
        EXPECT_EQ(gRefFrames.count(), frames);
        CountPtr<ProgramStep> last;
        gProgramManager.lastStep(last);
        ASSERT_TRUE(last.isValid());
        ASSERT_TRUE(last->getTypeName() == String("ProgramStepDroPreset"));
        EXPECT_EQ(static_cast<ProgramStepDroPreset&>(*last).mQval, 2.0) << "the earlier Q step stays";
        EXPECT_EQ(refreshes(), 1);
    }
}

TEST_F(UndoTest, aMissingFrameEndsTheUndoBeforeAnythingChanges)
{
    const int32_t oldId = gCurrentRefFrame;
    const int32_t newId = installCopy();
    const struct {
        int32_t removed;
        const char* line;
    } cases[] = {
        {oldId, "error... undo previous coordinate system not found"},
        {newId, "error... undo coordinate system not found"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.line);
        const int32_t current = gCurrentRefFrame;
        // Holds on to the frame while it is out of the list, so it can be put back at the end and
        // the next row lacks only its own frame.
        CountPtr<RefFrame> removed;
        ASSERT_TRUE(gRefFrames.find(row.removed, removed));
        gRefFrames.remove(row.removed);
        LogCapture log;
        // Called directly and not through the undo list, so the test sees this one object fail: it
        // logs the reason, keeps the current id and sends no refresh.
        UndoDatum undo(oldId, newId, 1, 1, 1, 1, 1);
        undo.undo();
        EXPECT_TRUE(log.contains(row.line));
        EXPECT_EQ(gCurrentRefFrame, current);
        EXPECT_EQ(refreshes(), 0);
        gRefFrames.insert(row.removed, removed);
    }
}
