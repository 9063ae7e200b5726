/*
 * Tests the program step that records a created feature: running it, rebuilding its feature under
 * a shifted id, and saving and loading its record. Steps are built by hand around a prepared
 * feature, without opening a window, and their effect is read from the feature list, the reference
 * frame or the saved bytes. Damaged records are made from good ones, so that a refusal can be
 * traced to one field. One test goes further and starts a recorded program, to see which
 * tolerances a creation takes over during a run.
 */
#include "CreateFixture.h"

#include "features/core/CircleFeature.h"
#include "features/core/FeatureFactory.h"
#include "features/core/SkewFeature.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/RefFrame.h"
#include "geometry/windows/DatumOperations.h"
#include "measure/ProgramStepCreateFeature.h"
#include "partprograms/ProgramControl.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"
#include "storage/RecordFields.h"
#include "storage/TokenFile.h"
#include "support/RecordBytes.h"
#include "support/TestSupport.h"
#include "tolerances/core/FormTol.h"

#include <vector>

namespace {

// Unnamed features take the list's next id as their name; a record needs a name.
CountPtr<Feature> circleAt(double x, double y, double radius, int32_t id = 0)
{
    CountPtr<Feature> feature(new CircleFeature);
    // With id 0 the feature keeps no name of its own, and the list will supply one. Tests that
    // save the feature without listing it must pass an id.
    if (id > 0) {
        feature->setId(id);
        feature->setName(String(static_cast<long>(id)));
    }
    CountPtr<MathFeat> result = feature->getMathFeat();
    // The setters below work on the solid that the feature itself holds, so nothing has to be
    // handed back to the feature before it is returned.
    auto& circle = dynamic_cast<MathCircle&>(*result);
    circle.setCenterPos(PosVec(x, y, 0.0));
    circle.setRadius(radius);
    circle.setProjection(Projection::kXY);
    return feature;
}

// A "CreatedFeature" record with the type code given, or without one, and a circle's record.
RecordBytes createdRecord(const int32_t* code)
{
    TokenFile file;
    EXPECT_TRUE(file.open("step", "wb", File::kHeap));
    file.TokenDown("CreatedFeature");
    // A null pointer leaves the field out altogether, which is a different fault from a field with
    // a wrong code.
    if (code != nullptr)
        file.writeInt("featureType", *code);
    circleAt(1.0, 2.0, 3.0, 9)->write(file);
    file.TokenUp();
    file.close();
    // Copies the bytes out, because `file` is local to this function.
    return RecordBytes(file.getData(), file.getData() + file.getSize());
}

}  // namespace

TEST_F(CreateTest, aRunAddsAConstructedCopyOfTheRecordedCircleAndMovesOn)
{
    CountPtr<Feature> recorded = circleAt(4.0, 5.0, 2.0);
    gFeatureList->add(recorded);
    ProgramStepCreateFeature step(recorded);
    // Two runs, because the step has to keep its recorded feature unchanged: the second run must
    // add another copy with the same centre, not move or replace the first.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        CountPtr<ExecuteStepResult> result;
        step.execute(result, 0);
        // A pointer cast, so another kind of result gives null and fails the check instead of
        // throwing.
        EXPECT_NE(dynamic_cast<ExecuteStepResultNextStep*>(&*result), nullptr) << "the same tick";
        // The recorded circle plus one copy per run; the newest copy therefore sits at index
        // `run`.
        ASSERT_EQ(gFeatureList->getCount(), 1 + run);
        const CountPtr<Feature> copy = listed(run);
        EXPECT_EQ(copy->counts().getOrigin(), Feature::kConstructed);
        CountPtr<ParentNameList> parents = copy->getParentNames();
        ASSERT_TRUE(parents.isValid());
        ASSERT_EQ(parents->count(), 1);
        CountPtr<String> parent;
        ASSERT_TRUE(parents->getPos(parents->firstPos(), parent));
        // The recorded circle was added unnamed to an empty list and so got the name "1", which
        // the copy names as its parent.
        EXPECT_EQ(plainText(*parent), "1");
        PosVec centre;
        ASSERT_TRUE(copy->getMathFeat()->getCenter(centre));
        EXPECT_NEAR(centre.x(), 4.0, 1e-12);
        EXPECT_EQ(gFeatureList->getCur(), run) << "the copy is current";
    }
    // The list's display is looked at only after the pending messages have been dispatched.
    dispatch();
    EXPECT_TRUE(gFeatureList->getDisp());
}

TEST_F(CreateTest, aRebuildListsTheFeatureUnderItsShiftedId)
{
    CountPtr<Feature> feature = circleAt(0.0, 0.0, 1.0);
    feature->setId(5);
    feature->setName(String("5"));
    ProgramStepCreateFeature step(feature);
    // With false the rebuild succeeds but lists nothing. With true the feature appears under 5 + 2
    // = 7, and its name must follow the id.
    EXPECT_TRUE(step.rebuild(false, 3, 2));
    EXPECT_EQ(gFeatureList->getCount(), 0);
    EXPECT_TRUE(step.rebuild(true, 3, 2));
    CountPtr<Feature> found;
    ASSERT_TRUE(gFeatureList->findById(7, found));
    EXPECT_EQ(plainText(found->getName()), "7");
    // A step without a feature has nothing to list and says so.
    EXPECT_FALSE(ProgramStepCreateFeature().rebuild(true, 3, 2));
}

TEST_F(CreateTest, theStepRecordReadsBackAndRefusesWhatItCouldNotHaveWritten)
{
    // Starts as true, so that the failed save has to set it to false.
    bool saved = true;
    ProgramStepCreateFeature empty;
    const RecordBytes nothing = saveRecord(empty, saved);
    EXPECT_FALSE(saved);
    EXPECT_EQ(nothing, saveRecord(empty, saved)) << "no list written";
    // An empty file of the same kind gives the size to compare with: the refused save must not
    // have added a byte to it.
    TokenFile blank;
    ASSERT_TRUE(blank.open("step", "wb", File::kHeap));
    blank.close();
    EXPECT_EQ(nothing.size(), static_cast<size_t>(blank.getSize()));

    ProgramStepCreateFeature step(circleAt(1.0, 2.0, 3.0, 9));
    const RecordBytes bytes = saveRecord(step, saved);
    ASSERT_TRUE(saved);
    ProgramStepCreateFeature read;
    ASSERT_TRUE(loadRecord(read, bytes));
    CountPtr<Feature> feature;
    ASSERT_TRUE(read.getFeature(feature));
    EXPECT_EQ(feature->getTypeCode(), 1);
    double radius = 0.0;
    CountPtr<MathFeat> result = feature->getMathFeat();
    dynamic_cast<MathCircle&>(*result).getRadius(radius);
    EXPECT_EQ(radius, 3.0);
    // Loading gives the step its own feature; putting it into the list is left to a run or a
    // rebuild.
    EXPECT_EQ(gFeatureList->getCount(), 0) << "a loaded feature is not listed";
    int32_t code = -1;
    EXPECT_TRUE(read.getFeatureKind(code));
    EXPECT_EQ(code, Projection::kXY);

    // Codes without a feature class: one just past the last type, one far off and one negative.
    const int32_t refusedCodes[] = {13, 99, -1};
    for (int32_t refused : refusedCodes) {
        SCOPED_TRACE(refused);
        ProgramStepCreateFeature bad;
        EXPECT_FALSE(loadRecord(bad, createdRecord(&refused)));
        // `feature` still holds the circle read above, so the return value is what counts here.
        EXPECT_FALSE(bad.getFeature(feature));
    }
    ProgramStepCreateFeature untyped;
    EXPECT_FALSE(loadRecord(untyped, createdRecord(nullptr)));
    const int32_t circleCode = 1;
    // The same record with code 1 loads, which shows that the refusals above came from the code
    // and not from the way createdRecord() builds its file.
    ProgramStepCreateFeature typed;
    EXPECT_TRUE(loadRecord(typed, createdRecord(&circleCode)));
}

TEST_F(CreateTest, aRunOfACreatedSkewLineSkewsTheSystemAndKeepsItsProjection)
{
    CountPtr<Feature> recorded(new SkewFeature);
    CountPtr<MathFeat> result = recorded->getMathFeat();
    auto& line = dynamic_cast<MathLine&>(*result);
    line.setStartPos(PosVec(0.0, 0.0, 0.0));
    line.setEndPos(PosVec(10.0, 10.0, 0.0));
    line.setSurfaceVec(UnitVec(0.0, 0.0, 1.0));
    line.setProjection(Projection::kXY);
    gFeatureList->add(recorded);
    // Has to be in place before execute(), which skews the system on the copied line. This fixture
    // does not install the operations itself, so the test also restores them at its end.
    installDatumOperations();
    const int32_t before = gCurrentRefFrame;
    ProgramStepCreateFeature step(recorded);
    CountPtr<ExecuteStepResult> next;
    step.execute(next, 0);
    EXPECT_NE(dynamic_cast<ExecuteStepResultNextStep*>(&*next), nullptr);
    ASSERT_EQ(gFeatureList->getCount(), 2);
    const CountPtr<Feature> copy = listed(1);
    EXPECT_EQ(copy->getTypeCode(), SkewFeature::kSkewTypeCode);
    EXPECT_NE(gCurrentRefFrame, before) << "skewed on the copy";
    // The recorded line was given XY, and the skew on the copy must not replace it.
    EXPECT_EQ(copy->values().getProjectionCode(), Projection::kXY);
    restoreDatumOperations();
}

namespace {

// A circle that records the tolerances it is given to evaluate.
struct ToleranceTakingCircle : CircleFeature {
    // -1 means "not called", so that it cannot be confused with a count.
    int32_t given = -1;
    void reapplyTolerance(const CountPtr<Tol>& tolerance) override
    {
        // The first call turns -1 into 1, the next makes it 2: from then on the value is the
        // number of calls.
        given = (given < 0 ? 0 : given) + 1;
        CircleFeature::reapplyTolerance(tolerance);
    }
};

}  // namespace

TEST_F(CreateTest, duringARunACreationTakesTheTolerancesOfTheProgramFeatureOfItsName)
{
    CountPtr<Feature> recorded = circleAt(1.0, 1.0, 1.0, 5);
    // A tolerance kind that the program file reads back: the run reads the recorded feature.
    recorded->tolerances().add(CountPtr<Tol>(new FormTol(0, 1)));
    // The raw pointer is for reading `given`; `createdHeld` keeps the object alive while the list
    // and gMeasuredFeature are cleared. Id and name equal those of the recorded feature, since the
    // name is what links the two.
    auto* created = new ToleranceTakingCircle;
    created->setId(5);
    created->setName(String("5"));
    const CountPtr<Feature> createdHeld(created);
    // Not running: the tolerances stay the creation's own. The recording starts on an empty part
    // (a listed feature would be asked about).
    startRecording();
    gMeasuredFeature = createdHeld;
    gFeatureList->add(gMeasuredFeature);
    gProgramManager.addStep(new ProgramStepCreateFeature(recorded));
    finishCreatedFeature();
    EXPECT_EQ(created->given, -1);
    EXPECT_EQ(gFeatureList->getCur(), 0);

    // The run reads the program and its part from the file (this fixture's part is not cleared
    // by a load); the creation is made again in it.
    gFeatureList->clear();
    gMeasuredFeature = nullptr;
    gProgramControl.runButton();
    ASSERT_TRUE(gProgramManager.isRunning());
    // Leaves the creation as the only listed feature once the run has started.
    gFeatureList->clear();
    gMeasuredFeature = createdHeld;
    gFeatureList->add(gMeasuredFeature);
    finishCreatedFeature();
    // Exactly one call: the tolerances of the program's feature are applied once, not once per
    // tolerance holder or step.
    EXPECT_EQ(created->given, 1);
    gProgramControl.stop();
}

// The step's "featureType" and its result's "type" come from the feature's class: a record with
// either changed is refused, or it saves to bytes that read back to the same bytes.
TEST_F(CreateTest, aChangedTypeFieldIsRefusedOrSavesWhatReadsBackEqual)
{
    // Goes a little beyond the known codes; those for which no feature can be made are skipped.
    for (uint32_t code = 0; code < 15; ++code) {
        CountPtr<Feature> feature;
        if (!createFeatureByType(code, feature))
            continue;
        SCOPED_TRACE(code);
        feature->setId(9);
        feature->setName(String("9"));
        bool saved = false;
        ProgramStepCreateFeature step(feature);
        const RecordBytes bytes = saveRecord(step, saved);
        ASSERT_TRUE(saved);
        std::vector<size_t> fields = int32FieldOffsets(bytes, "featureType");
        const std::vector<size_t> results = int32FieldOffsets(bytes, "type");
        fields.insert(fields.end(), results.begin(), results.end());
        // One offset for the step's "featureType" and one for the result's "type". Another count
        // would mean that the loop below changes the wrong bytes or too few.
        ASSERT_EQ(fields.size(), 2u);
        for (size_t field : fields) {
            for (int32_t value : typeFieldValues()) {
                SCOPED_TRACE(value);
                LogCapture log;
                ProgramStepCreateFeature read;
                // A refusal is one of the two permitted outcomes and ends the case.
                if (!loadRecord(read, withInt32(bytes, field, value)))
                    continue;
                // The comparison is with `again`, not with `bytes`: a changed value that is
                // accepted may be saved differently from the original, but from then on loading
                // and saving must not change it any more.
                const RecordBytes again = saveRecord(read, saved);
                ASSERT_TRUE(saved);
                ProgramStepCreateFeature reread;
                ASSERT_TRUE(loadRecord(reread, again)) << "what was read must read back once saved";
                EXPECT_EQ(saveRecord(reread, saved), again);
            }
        }
    }
}
