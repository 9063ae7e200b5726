/*
 * Drives the global program cursor over a recorded program of fake steps and checks where it
 * lands, which steps save and load on the way, and how often the "Show FL Event" is raised. The
 * fixture subscribes a counting callback, records the program, homes the cursor and zeroes the
 * counter, so each test starts from index 0 with ten visible rows. Index 0 is the settings step,
 * so the fake step at index n is steps[n - 1]. The counter is compared only after dispatch().
 */
#include "ProgramFixture.h"

#include "features/core/Feature.h"
#include "programs/core/ProgramStore.h"

namespace {

// Kept at namespace scope because the subscriber is a plain function with no object to count in.
// program() sets it back to 0.
int gShowFl = 0;

int32_t countShowFl(ParamList&, ParamList&)
{
    ++gShowFl;
    return 0;
}

// A step of a feature-making kind, naming its feature.
class FeatureStep : public TestStep {
public:
    FeatureStep(const char* tag, const char* name, int32_t id, bool gives = true)
        : mTag(tag), mName(name), mFeature(new Feature), mGives(gives)
    {
        mFeature->setId(id);
    }
    String getTypeName() override { return mTag; }
    const String* getFeatureName() override { return &mName; }
    bool getFeature(CountPtr<Feature>& out) override
    {
        // With mGives false the step still names its feature but hands none over, and out is left
        // as it was.
        if (!mGives)
            return false;
        out = mFeature;
        return true;
    }

private:
    String mTag;
    String mName;
    CountPtr<Feature> mFeature;
    bool mGives;
};

class CursorTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        mSubscriber = EVT_Register("Show FL Event", 128, false, countShowFl);
    }
    void TearDown() override
    {
        // The teardown mirrors SetUp: the subscription goes first, while what the base fixture set
        // up is still there.
        EVT_Unregister(mSubscriber);
        ProgramTest::TearDown();
    }
    // A recorded program of the settings step and count - 1 test steps, cursor at the top.
    std::vector<TestStep*> program(int count)
    {
        // count includes the settings step, so program(30) makes 29 test steps at indexes 1 to 29.
        // The returned raw pointers serve to read the steps' counters and are of use only while
        // the recorded program holds the steps.
        std::vector<TestStep*> steps;
        std::vector<ProgramStep*> handed;
        for (int i = 1; i < count; ++i) {
            steps.push_back(new TestStep);
            handed.push_back(steps.back());
        }
        recordProgram("Cursor", handed);
        gProgramCursor.reset();
        gProgramCursor.setVisibleRows(10);
        // Events raised by recording and by the reset are dispatched before the counter is zeroed,
        // otherwise they would be counted as the test's own.
        dispatch();
        gShowFl = 0;
        return steps;
    }
    uint32_t mSubscriber = 0;
};

}  // namespace

TEST_F(CursorTest, pagesAndRowsMoveTheCursorAndTheTopRow)
{
    std::vector<TestStep*> steps = program(30);
    struct Move {
        int32_t direction;
        int32_t top, current;
    };
    // A page is 9 rows, one less than the 10 visible, so neighbouring pages share a row. From top
    // 0 and index 9, page down makes 9 the top and 18 current. From 18 and 27 it stops at index 29
    // with top 30 - 10 = 20. Page up puts the cursor on the new top row: 20 - 9 = 11, then 2, then
    // 0. The unknown direction 7 changes nothing.
    const Move moves[] = {
        {ProgramCursor::kPageDown, 0, 9},   {ProgramCursor::kPageDown, 9, 18},  {ProgramCursor::kPageDown, 18, 27},
        {ProgramCursor::kPageDown, 20, 29}, {ProgramCursor::kPageDown, 20, 29}, {ProgramCursor::kRowDown, 20, 29},
        {ProgramCursor::kPageUp, 11, 11},   {ProgramCursor::kPageUp, 2, 2},     {ProgramCursor::kPageUp, 0, 0},
        {ProgramCursor::kPageUp, 0, 0},     {ProgramCursor::kRowUp, 0, 0},      {ProgramCursor::kPageDown, 0, 9},
        {ProgramCursor::kRowDown, 1, 10},   {ProgramCursor::kRowUp, 1, 9},      {7, 1, 9},
    };
    int32_t current = 0;
    int expectedEvents = 0;
    for (size_t i = 0; i < sizeof moves / sizeof moves[0]; ++i) {
        const Move& move = moves[i];
        SCOPED_TRACE(i);
        // Read before the move, since the move itself saves the step being left. Index 0 has no
        // entry in steps, hence the guard.
        const int leftSaves = current > 0 ? steps[current - 1]->saves : 0;
        gProgramCursor.move(move.direction);
        EXPECT_EQ(gProgramCursor.getTopRow(), move.top);
        EXPECT_EQ(gProgramCursor.getCurrentIndex(), move.current);
        if (move.current != current) {
            ++expectedEvents;
            if (current > 0) {
                EXPECT_EQ(steps[current - 1]->saves, leftSaves + 1) << "the step left takes over its page";
            }
            if (move.current > 0) {
                EXPECT_GE(steps[move.current - 1]->loads, 1) << "the step reached fills its page";
            }
        }
        current = move.current;
        dispatch();
        EXPECT_EQ(gShowFl, expectedEvents) << "an event only when the current step changed";
    }
}

TEST_F(CursorTest, aShortProgramAndNoProgram)
{
    program(4);
    gProgramCursor.move(ProgramCursor::kPageDown);
    EXPECT_EQ(gProgramCursor.getCurrentIndex(), 3) << "page down stops at the last step";
    EXPECT_FALSE(gProgramCursor.canScrollDown());
    EXPECT_FALSE(gProgramCursor.selectRow(4));
    EXPECT_EQ(gProgramCursor.getCurrentIndex(), 3);

    // Deleting at index 0 takes the count from 4 to 3 and leaves the cursor at 0.
    gProgramCursor.selectRow(0);
    gProgramCursor.deleteCurrentStep();
    EXPECT_EQ(stepCount(), 3);
    EXPECT_EQ(gProgramCursor.getCurrentIndex(), 0);

    // With the program gone, every direction must leave the index at 0 and raise no event. The
    // dispatch and the zeroing keep the reset's own events out of that count.
    gProgramStore.resetStore();
    dispatch();
    gShowFl = 0;
    gProgramCursor.selectRow(0);
    for (int32_t direction = 0; direction < 4; ++direction) {
        gProgramCursor.move(direction);
        EXPECT_EQ(gProgramCursor.getCurrentIndex(), 0);
    }
    dispatch();
    EXPECT_EQ(gShowFl, 0);
    EXPECT_FALSE(gProgramCursor.canScrollUp());
    CountPtr<ProgramStep> step;
    EXPECT_FALSE(gProgramCursor.getCurrentStep(step));
}

TEST_F(CursorTest, theRecordedFeatureComesFromTheFirstFeatureStepOfThatName)
{
    // Ids tell the four candidates apart: 1 has a kind that makes no feature, 2 hands none over, 3
    // is the first that qualifies, and 4 would qualify but comes later.
    recordProgram("Features",
                  {new FeatureStep("ProgramStepGoto", "C1", 1), new FeatureStep("ProgramStepProbed", "C1", 2, false),
                   new FeatureStep("ProgramStepConstructed", "C1", 3),
                   new FeatureStep("ProgramStepCreateFeature", "C1", 4)});
    CountPtr<Feature> found;
    ASSERT_TRUE(gProgramCursor.findRecordedFeature(String("C1"), found));
    EXPECT_EQ(found->getId(), 3) << "other kinds and steps without their feature are passed over";
    EXPECT_FALSE(gProgramCursor.findRecordedFeature(String("C2"), found));
    EXPECT_FALSE(gProgramCursor.queryOnPass());
    EXPECT_FALSE(gProgramCursor.queryOnFail());
}

TEST_F(CursorTest, theSelectedStepsFeatureBecomesTheCurrentFeature)
{
    recordProgram("Current", {new TestStep(TestStep::kNext, 5), new TestStep});
    // Drops selections noted while recording, so the list shows only what selectRow() causes.
    mFeatureRecord.selected.clear();
    ASSERT_TRUE(gProgramCursor.selectRow(1));
    EXPECT_EQ(mFeatureRecord.selected, std::vector<int32_t>{5});
    ASSERT_TRUE(gProgramCursor.selectRow(2));
    EXPECT_EQ(mFeatureRecord.selected, std::vector<int32_t>{5}) << "a step without a feature leaves the current one";
}
