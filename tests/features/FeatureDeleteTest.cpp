/*
 * Follows deletions of features through a program: recorded as steps, run again, undone and
 * stored. While a recording is on, list().deleteFeature appends the id to the program's last
 * delete step or starts a new one; an undo puts the feature back and takes the id out again.
 * Outside a recording the steps stay untouched. The tests share global state, namely the program
 * manager, undo stack, datum ids and a counter of display events, which the fixture resets. The
 * counter is read after dispatch().
 */
#include "FeatureFixture.h"

#include "features/core/PointFeature.h"
#include "features/core/ProgramStepDeleteFeatures.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "partprograms/ProgramControl.h"
#include "storage/TokenFile.h"
#include "support/RecordBytes.h"

#include <cstring>
#include <vector>

namespace {

// File-wide because the callback is a plain function without an object; SetUp sets it back to 0.
int gDroEvents = 0;

int32_t countDro(ParamList&, ParamList&)
{
    ++gDroEvents;
    return 0;
}

using StepBytes = RecordBytes;

// A "DeleteFeatures" record with the count and id bytes given.
StepBytes deleteRecord(int32_t howMany, const std::vector<int32_t>& ids, bool withIds = true)
{
    // Written by hand instead of through a step, so that count and ids can contradict each other,
    // which a step would not produce.
    TokenFile file;
    EXPECT_TRUE(file.open("step", "wb", File::kHeap));
    file.TokenDown("DeleteFeatures");
    file.writeInt("mHowMany", howMany);
    // Without ids the entry is left out altogether, which differs from an entry of zero bytes.
    if (withIds)
        file.write("mIds", ids.data(), static_cast<uint32_t>(ids.size() * 4));
    file.TokenUp();
    file.close();
    // The bytes are copied out while the TokenFile is still in scope.
    return StepBytes(file.getData(), file.getData() + file.getSize());
}

std::vector<int32_t> idsOf(const ProgramStepDeleteFeatures& step)
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < step.getHowMany(); ++i)
        ids.push_back(step.getId(i));
    return ids;
}

}  // namespace

class FeatureDeleteTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        registerFeatureSteps();
        gDroEvents = 0;
        // The returned handle is needed to unregister the callback in TearDown.
        mDro = EVT_Register("Show DRO Event", 128, false, countDro);
        gDatum->setDatumFeatureIds(0, 0, 0, 0, 0);
    }
    void TearDown() override
    {
        EVT_Unregister(mDro);
        gDatum->setDatumFeatureIds(0, 0, 0, 0, 0);
        clearUndo();
        FeatureTest::TearDown();
    }
    static CountPtr<Feature> point(int32_t id)
    {
        CountPtr<Feature> p(new PointFeature);
        p->setId(id);
        p->setName(String(std::to_string(id).c_str()));
        list().add(p);
        return p;
    }
    // Null when there is no last step or it is of another kind. The pointer does not own the step,
    // so it may be used just as long as something else, such as the program, holds it.
    static ProgramStepDeleteFeatures* lastDelete()
    {
        CountPtr<ProgramStep> step;
        gProgramManager.lastStep(step);
        return step.isValid() ? dynamic_cast<ProgramStepDeleteFeatures*>(&*step) : nullptr;
    }
    // Slot 0 is the primary role in the tests below.
    static void datumIds(int32_t ids[5]) { gDatum->getDatumFeatureIds(ids[0], ids[1], ids[2], ids[3], ids[4]); }

    uint32_t mDro = 0;
};

TEST_F(FeatureDeleteTest, deletionsWhileRecordingShareOneStepThatDeletesThemAgainLastFirst)
{
    for (int32_t id = 1; id <= 5; ++id)
        point(id);
    gProgramManager.beginRecording();
    // Counted after the recording has begun, so the difference comes from the deletions alone.
    const int32_t steps = stepCount();
    list().deleteFeature(2);
    list().deleteFeature(4);
    list().deleteFeature(3);
    // No feature has id 77, so this must neither add an id nor start a step.
    list().deleteFeature(77);
    EXPECT_EQ(list().getCount(), 2);
    ASSERT_EQ(stepCount(), steps + 1);
    ProgramStepDeleteFeatures* step = lastDelete();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(idsOf(*step), (std::vector<int32_t>{2, 4, 3}));
    EXPECT_NE(step->getEntryIcon(0), nullptr);
    EXPECT_EQ(gUndoStack.count(), 1) << "one level: the last deletion";
    // The counted pointer keeps the step usable after the recording has ended.
    CountPtr<ProgramStep> held;
    gProgramManager.lastStep(held);
    gProgramControl.finishRecording(true);

    // Back in the list, the run deletes them again; the row before the first deleted is current.
    point(2);
    point(3);
    point(4);
    CountPtr<ExecuteStepResult> result;
    // The list is now 1, 5, 2, 3, 4 and the ids are taken backwards: 3, then 4, then 2. That
    // leaves 1 and 5.
    held->execute(result, 1);
    EXPECT_NE(dynamic_cast<ExecuteStepResultNextStep*>(&*result), nullptr);
    ASSERT_EQ(list().getCount(), 2);
    EXPECT_EQ(list().indexOfId(1), 0);
    EXPECT_EQ(list().indexOfId(5), 1);
    // Feature 2 stood at index 2 (1, 5, 2, 3, 4) when deleted last: row 1 is current.
    EXPECT_EQ(list().getCur(), 1);
    ASSERT_TRUE(gLastFeature.isValid());
    EXPECT_EQ(gLastFeature->getId(), 5);
    dispatch();
    EXPECT_EQ(gDroEvents, 0);
    EXPECT_EQ(idsOf(static_cast<ProgramStepDeleteFeatures&>(*held)), (std::vector<int32_t>{2, 4, 3}))
        << "a run records nothing";
}

TEST_F(FeatureDeleteTest, undoRestoresTheFeatureItsRoleAndTakesItsIdOutOfTheStep)
{
    point(1);
    CountPtr<Feature> primary = point(2);
    point(3);
    // Features 2 and 3 hold the first two roles; deleting 2 must free its own role and leave that
    // of 3.
    gDatum->setDatumFeatureIds(2, 3, 0, 0, 0);
    gProgramManager.beginRecording();
    const int32_t steps = stepCount();

    list().deleteFeature(2);
    int32_t ids[5];
    datumIds(ids);
    EXPECT_EQ(ids[0], 0) << "the primary role went with the feature";
    EXPECT_EQ(ids[1], 3);
    ASSERT_NE(lastDelete(), nullptr);

    undoLast();
    ASSERT_EQ(list().getCount(), 3);
    // The order was 1, 2, 3 and is now 1, 3, 2: the feature does not return to its old place.
    EXPECT_EQ(list().indexOfId(2), 2) << "back at the end";
    EXPECT_EQ(list().getCur(), 2);
    EXPECT_EQ(&*gLastFeature, &*primary);
    EXPECT_EQ(&*gMeasuredFeature, &*primary);
    EXPECT_TRUE(primary->getName() == String("2"));
    datumIds(ids);
    EXPECT_EQ(ids[0], 2);
    ASSERT_EQ(stepCount(), steps + 1) << "the step stays, empty";
    ASSERT_NE(lastDelete(), nullptr);
    EXPECT_EQ(lastDelete()->getHowMany(), 0);

    // A delete step ending with another id is removed by the undo.
    list().deleteFeature(3);
    CountPtr<ProgramStep> step;
    gProgramManager.lastStep(step);
    // The deletion went into the empty step left by the undo. Its last id is now swapped from 3 to
    // 9, so the undo no longer finds its own id there and drops the whole step, bringing the count
    // back to the starting value.
    ASSERT_TRUE(static_cast<ProgramStepDeleteFeatures&>(*step).removeLastId(3));
    static_cast<ProgramStepDeleteFeatures&>(*step).addId(9, nullptr);
    undoLast();
    EXPECT_EQ(stepCount(), steps);
    EXPECT_EQ(list().indexOfId(3), 2);
}

TEST_F(FeatureDeleteTest, outsideARecordingTheProgramsLastDeleteStepIsLeftAlone)
{
    // Recorded on an empty part (listed features would be asked about), then measured.
    recordProgram("P", {new ProgramStepDeleteFeatures(2, nullptr)});
    point(1);
    point(2);
    ProgramStepDeleteFeatures* step = lastDelete();
    ASSERT_NE(step, nullptr);
    const int32_t steps = stepCount();

    list().deleteFeature(1);
    EXPECT_EQ(idsOf(*step), (std::vector<int32_t>{2}));
    // The tricky case: id 2 is also the last id of the stored step. Undo must still not take it
    // out, because the deletion was never recorded there.
    list().deleteFeature(2);
    undoLast();
    EXPECT_EQ(list().indexOfId(2), 0);
    EXPECT_EQ(idsOf(*step), (std::vector<int32_t>{2}));
    EXPECT_EQ(stepCount(), steps);
}

TEST_F(FeatureDeleteTest, aFullStepHandsTheNextDeletionToANewStep)
{
    for (int32_t id = 1; id <= 33; ++id)
        point(id);
    gProgramManager.beginRecording();
    const int32_t steps = stepCount();
    // A step holds 32 ids, so ids 1 to 32 fill the first and 33 opens the second.
    for (int32_t id = 1; id <= 33; ++id)
        list().deleteFeature(id);
    EXPECT_EQ(stepCount(), steps + 2);
    ASSERT_NE(lastDelete(), nullptr);
    EXPECT_EQ(idsOf(*lastDelete()), (std::vector<int32_t>{33}));
}

TEST_F(FeatureDeleteTest, aStepOfGoneFeaturesMovesOnlyTheCurrentRow)
{
    point(1);
    point(2);
    CountPtr<Feature> out;
    list().setCur(1, out);
    // Neither 40 nor 41 is listed. With features still in the list, running the step sends no
    // event and leaves no undo level.
    ProgramStepDeleteFeatures step(40, nullptr);
    step.addId(41, nullptr);
    step.deleteAll(false);
    EXPECT_EQ(list().getCount(), 2);
    EXPECT_EQ(list().getCur(), 0);
    dispatch();
    EXPECT_EQ(gDroEvents, 0);
    EXPECT_EQ(gUndoStack.count(), 0);

    // From here the list is empty, and then a run does send the event, even for a step without
    // ids. A rebuild stays silent.
    list().clear();
    EXPECT_TRUE(step.rebuild(true, 0, 0));
    dispatch();
    EXPECT_EQ(gDroEvents, 0) << "not during a rebuild";
    step.deleteAll(false);
    dispatch();
    EXPECT_EQ(gDroEvents, 1);
    ProgramStepDeleteFeatures empty;
    empty.deleteAll(false);
    dispatch();
    EXPECT_EQ(gDroEvents, 2);
}

TEST_F(FeatureDeleteTest, theStepRecordRoundTripsAndRefusesWhatItsArraysCannotHold)
{
    // Feature 5 is listed so that entry 0 has an icon, while entry 1 with id -7 has none.
    point(5);
    ProgramStepDeleteFeatures step(5, nullptr);
    step.addId(-7, nullptr);
    // Four different bytes, so a swapped byte order would show in the search below.
    step.addId(0x01020304, nullptr);
    CountPtr<ProgramStep> copy = makeStep(String("ProgramStepDeleteFeatures"));
    ASSERT_TRUE(copy.isValid());
    const StepBytes bytes = saveRecord(step);
    ASSERT_TRUE(loadRecord(*copy, bytes));
    auto& loaded = static_cast<ProgramStepDeleteFeatures&>(*copy);
    EXPECT_EQ(idsOf(loaded), (std::vector<int32_t>{5, -7, 0x01020304}));
    EXPECT_NE(loaded.getEntryIcon(0), nullptr) << "feature 5 is listed";
    EXPECT_EQ(loaded.getEntryIcon(1), nullptr);
    // The ids are little-endian in the record.
    const uint8_t le[4] = {0x04, 0x03, 0x02, 0x01};
    bool found = false;
    // Written as i + 4 rather than size() - 4, which would wrap around for a record shorter than
    // four bytes.
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        found = found || std::memcmp(bytes.data() + i, le, 4) == 0;
    EXPECT_TRUE(found);
    EXPECT_EQ(saveRecord(loaded), bytes);

    struct Case {
        int32_t howMany;
        size_t ids;
        bool withIds;
        bool loads;
    };
    // Counts 0 and 32 are the accepted limits. Refused are 33 and -1, a count of 2 with just four
    // bytes of ids, and a count of 2 with no ids entry.
    const Case cases[] = {
        {0, 0, true, true},   {32, 32, true, true}, {33, 33, true, false},
        {-1, 0, true, false}, {2, 1, true, false},  {2, 0, false, false},
    };
    for (const Case& c : cases) {
        // Starts with id 99, so a refused load that had already changed something would be
        // noticed.
        ProgramStepDeleteFeatures target(99, nullptr);
        const bool loadedOk = loadRecord(target, deleteRecord(c.howMany, std::vector<int32_t>(c.ids, 8), c.withIds));
        EXPECT_EQ(loadedOk, c.loads) << c.howMany;
        if (c.loads) {
            EXPECT_EQ(target.getHowMany(), c.howMany);
        } else {
            EXPECT_EQ(idsOf(target), (std::vector<int32_t>{99})) << "unchanged on a refused record";
        }
    }
}
