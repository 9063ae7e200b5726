/*
 * Checks the program step that stands for one measured feature, from its creation through saving,
 * loading, rebuilding and deleting to its replay. The step takes the unit's view and crosshair
 * state when it is made and shares the feature with gFeatureList through counted pointers. Its
 * record refers to a listed feature by id, or carries the whole feature once the list no longer
 * holds it, so what loads depends on the list at that moment. The last test records a program and
 * turns the main loop by hand until the step has measured its feature again.
 */
#include "MeasureFixture.h"

#include "features/core/CircleFeature.h"
#include "features/core/LineFeature.h"
#include "features/core/MagicFeature.h"
#include "features/core/PointFeature.h"
#include "geometry/core/MathFeat.h"
#include "measure/Finish.h"
#include "measure/Measurement.h"
#include "measure/ProgramStepMeasure.h"
#include "misc/DisplaySettings.h"
#include "misc/TimerCmdList.h"
#include "partprograms/ProgramControl.h"
#include "partprograms/ProgramLibrary.h"
#include "programs/core/ProgramManager.h"
#include "storage/File.h"
#include "storage/SramApi.h"
#include "storage/TokenFile.h"
#include "support/NewUnitMagnifications.h"
#include "support/RecordBytes.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"
#include "video/core/LiveVideo.h"
#include "video/core/Magnification.h"
#include "video/core/VideoSettings.h"

#include <functional>

namespace {

using MeasureStep = MeasureTest;
using Bytes = RecordBytes;

// A record written field by field, as a damaged or foreign file may hold it.
Bytes handWritten(const char* type, uint8_t hidden, int32_t viewMode, int32_t oeProbe, int32_t id,
                  int32_t hiddenType = 1)
{
    // The fields are written without any check, so a test can produce values that a step must
    // refuse on loading.
    return writeRecord([&](TokenFile& file) {
        TokenScope scope(file, "MeasureStep");
        uint16_t color = 0;
        file.writeString("type", String(type));
        file.writeInt("mode", 0);
        file.write("color", &color, 2);
        file.writeInt("id", id);
        file.writeInt("viewmode", viewMode);
        file.write("hidden", &hidden, 1);
        file.writeInt("oeProbe", oeProbe);
        // The key "type" is used a second time here, now for the number of the feature's type. The
        // data after it is a circle's whatever hiddenType says, and a hidden value of 2 gets
        // neither.
        if (hidden == 1) {
            file.writeInt("type", hiddenType);
            CountPtr<Feature> feature(new CircleFeature);
            feature->write(file);
        }
        return true;
    });
}

CountPtr<Feature> listed(Feature* feature)
{
    // The list and the returned pointer both hold the feature, so a test can still use it after
    // removing it from the list.
    CountPtr<Feature> held(feature);
    gFeatureList->add(held);
    return held;
}

TEST_F(MeasureStep, recordsTheUnitsStateAndItsKind)
{
    testUnit().setViewMode(4);
    // The video core's edge tool in red, on a magnification with the Halvane circle in use.
    setVideoTool(videoTool::kCrosshair);
    // Takes the colour before vedSetToolAndColour changes it, and puts it back at the end of the
    // test.
    const KeepGlobal<uint16_t> colour{gVedCrosshairColor};
    const NewUnitMagnifications mags;
    vedSetToolAndColour(videoTool::kSingleEdge, 0xF800);
    CountPtr<Magnification> mag;
    ASSERT_TRUE(gMagnificationList.getCurrentMag(mag));
    mag->mHalvaneCircleX = 0.001;
    setCurMagHalvaneType(1);
    const CountPtr<Feature> circle = listed(new CircleFeature);
    // The step reads the unit's state while it is being made, so view mode, tool, colour and
    // Halvane type have to be set above this line.
    ProgramStepMeasure probed(circle);
    EXPECT_EQ(plainText(probed.getTypeName()), "ProgramStepProbed");
    EXPECT_EQ(probed.getViewMode(), 4);
    EXPECT_EQ(probed.getCrosshairMode(), 2);
    EXPECT_EQ(probed.getCrosshairColor(), 0xF800);
    EXPECT_EQ(probed.getStepValue(), 1) << "the Halvane mode";
    // The kind follows the feature's own count of parent features: with none the step above was
    // probed, with 2 a new step is constructed.
    circle->counts().setFeatureCount(2);
    EXPECT_EQ(plainText(ProgramStepMeasure(circle).getTypeName()), "ProgramStepConstructed");
    CountPtr<Feature> held;
    EXPECT_TRUE(probed.getFeature(held));
    EXPECT_EQ(&*held, &*circle);
    probed.setFeature(CountPtr<Feature>());
    EXPECT_TRUE(probed.getFeature(held)) << "an empty pointer changes nothing";
}

TEST_F(MeasureStep, aListedFeatureIsSharedAndADeletedOneSavedInFull)
{
    const CountPtr<Feature> circle = listed(new CircleFeature);
    ProgramStepMeasure step(circle);
    const Bytes shared = saveRecord(step);
    ProgramStepMeasure loaded;
    ASSERT_TRUE(readRecord(shared, [&](TokenFile& file) { return loaded.load(file); }));
    CountPtr<Feature> held;
    ASSERT_TRUE(loaded.getFeature(held));
    EXPECT_EQ(&*held, &*circle) << "hidden 0 shares the list's feature";
    // Starts at 9, a value the record does not hold, so the 0 checked below must have come from
    // the read.
    uint8_t hidden = 9;
    ASSERT_TRUE(readRecord(shared, [&](TokenFile& file) {
        TokenScope scope(file, "MeasureStep");
        return file.read("hidden", &hidden, 1);
    }));
    EXPECT_EQ(hidden, 0);

    // From here the step still holds the circle but the list does not, so the next save writes the
    // whole feature instead of a reference.
    gFeatureList->removeById(circle->getId());
    const Bytes alone = saveRecord(step);
    ProgramStepMeasure restored;
    ASSERT_TRUE(readRecord(alone, [&](TokenFile& file) { return restored.load(file); }));
    ASSERT_TRUE(restored.getFeature(held));
    // Loading built a second circle, apart from the one the first step holds.
    EXPECT_NE(&*held, &*circle);
    EXPECT_EQ(held->getType(), 1);
    EXPECT_EQ(gFeatureList->getCount(), 0) << "not added to the list";
    // The same bytes loaded above while the circle was listed; now the id leads nowhere and the
    // load fails.
    EXPECT_FALSE(readRecord(shared, [&](TokenFile& file) { return ProgramStepMeasure().load(file); }))
        << "an id the list does not hold";
}

TEST_F(MeasureStep, damagedRecordsAreRefused)
{
    const CountPtr<Feature> circle = listed(new CircleFeature);
    const int32_t id = circle->getId();
    struct Case {
        const char* what;
        Bytes record;
        bool loads;
    };
    // The refused cases from "hidden 2" to "OE probe 4" differ from the sound record in one field.
    // View modes -1 and 7 and OE probe 4 lie outside the accepted range, while OE probe 3 still
    // loads. The last three put a type number that is not accepted in front of circle data.
    const Case cases[] = {
        {"sound", handWritten("ProgramStepProbed", 0, 1, 3, id), true},
        {"hidden 2", handWritten("ProgramStepProbed", 2, 1, 3, id), false},
        {"another kind", handWritten("ProgramStepZero", 0, 1, 3, id), false},
        {"view mode 7", handWritten("ProgramStepProbed", 0, 7, 3, id), false},
        {"view mode -1", handWritten("ProgramStepProbed", 0, -1, 3, id), false},
        {"OE probe 4", handWritten("ProgramStepProbed", 0, 1, 4, id), false},
        {"hidden circle", handWritten("ProgramStepConstructed", 1, 1, 3, id, 1), true},
        {"hidden type 13", handWritten("ProgramStepProbed", 1, 1, 3, id, 13), false},
        {"hidden type 16", handWritten("ProgramStepProbed", 1, 1, 3, id, 16), false},
        {"hidden type -1", handWritten("ProgramStepProbed", 1, 1, 3, id, -1), false},
    };
    for (const Case& c : cases) {
        // A new step for each case, so a feature found in it afterwards can only come from this
        // record.
        ProgramStepMeasure step;
        EXPECT_EQ(readRecord(c.record, [&](TokenFile& file) { return step.load(file); }), c.loads) << c.what;
        CountPtr<Feature> held;
        EXPECT_EQ(step.getFeature(held), c.loads) << c.what << ": nothing kept from a refused record";
    }
    // Without the optional keys the defaults hold.
    const Bytes bare = writeRecord([&](TokenFile& file) {
        TokenScope scope(file, "MeasureStep");
        uint16_t color = 0;
        uint8_t hidden = 0;
        file.writeString("type", String("ProgramStepProbed"));
        file.writeInt("mode", 0);
        file.write("color", &color, 2);
        file.writeInt("id", id);
        file.writeInt("viewmode", 1);
        file.write("hidden", &hidden, 1);
        return true;
    });
    ProgramStepMeasure step;
    ASSERT_TRUE(readRecord(bare, [&](TokenFile& file) { return step.load(file); }));
    // The record has neither an oeProbe key nor a step value, and the load still succeeds, leaving
    // 3 and 0.
    EXPECT_EQ(step.getOeProbe(), 3);
    EXPECT_EQ(step.getStepValue(), 0);
}

// Rebuilding with start 5 and shift 3 moves id 7 to 10 and parent name "6" to "9", while "4" lies
// below the start and stays. The feature's name follows its id.
TEST_F(MeasureStep, rebuildShiftsIdsAndParentNames)
{
    CountPtr<Feature> line(new LineFeature);
    line->setId(7);
    line->setName(String("7"));
    CountPtr<ParentNameList> names(new ParentNameList);
    names->append(CountPtr<String>(new String("4")));
    names->append(CountPtr<String>(new String("6")));
    line->getMathFeat()->setParentNames(names);
    ProgramStepMeasure step(line);
    // With false the call succeeds but neither lists the feature nor shifts it; had it shifted,
    // the id after the second call would be 13 instead of 10.
    EXPECT_TRUE(step.rebuild(false, 5, 3));
    EXPECT_EQ(gFeatureList->getCount(), 0);
    EXPECT_TRUE(step.rebuild(true, 5, 3));
    EXPECT_EQ(line->getId(), 10);
    EXPECT_EQ(plainText(line->getName()), "10");
    std::vector<std::string> parents;
    // Walks the very list that was handed to the feature, so the shift has to change the names in
    // place and not in a copy.
    for (auto* node = names->firstPos(); names->validPos(node); node = names->nextPos(node)) {
        CountPtr<String> name;
        names->getPos(node, name);
        parents.push_back(plainText(*name));
    }
    EXPECT_EQ(parents, (std::vector<std::string>{"4", "9"}));
    CountPtr<Feature> found;
    // The lookup uses 7, the id from before the shift, although the line itself already answers
    // 10.
    EXPECT_TRUE(gFeatureList->findById(7, found)) << "added to the list";
    EXPECT_FALSE(ProgramStepMeasure().rebuild(true, 5, 3)) << "no feature";
}

// A step may be deleted while no listed feature depends on its own. The dependence is found by
// name: the child carries the parent's name in its list of parent names.
TEST_F(MeasureStep, aParentOrDatumFeaturesStepIsKept)
{
    const CountPtr<Feature> parent = listed(new PointFeature);
    ProgramStepMeasure step(parent);
    EXPECT_TRUE(step.canDelete());
    CountPtr<Feature> child(new LineFeature);
    CountPtr<ParentNameList> names(new ParentNameList);
    names->append(CountPtr<String>(new String(parent->getName())));
    child->getMathFeat()->setParentNames(names);
    child->counts().setFeatureCount(1);
    gFeatureList->add(child);
    EXPECT_FALSE(step.canDelete());
    // One box for both calls so far: the refusal tells the user, the permitted check before it
    // stays silent.
    EXPECT_EQ(takeBoxes().size(), 1U);
    // A datum feature's step is kept too, once the list holds any feature.
    CountPtr<Feature> datum(new PointFeature);
    datum->flags().setDrel();
    EXPECT_FALSE(ProgramStepMeasure(datum).canDelete());
    // With the child gone nothing depends on the parent any more. Deleting the step then takes its
    // feature out of the list as well.
    gFeatureList->removeById(child->getId());
    step.onDelete();
    CountPtr<Feature> found;
    EXPECT_FALSE(gFeatureList->findById(parent->getId(), found));
}

TEST_F(MeasureStep, aMagicFeatureChangesTypeInPlace)
{
    setAutoFinish(false);
    // Five points on a circle of radius 10 about the origin; the fifth lies at 45 degrees, where
    // both coordinates are 10 / sqrt(2), rounded to 7.0710678.
    measure(15, {PosVec(10, 0, 0), PosVec(0, 10, 0), PosVec(-10, 0, 0), PosVec(0, -10, 0),
                 PosVec(7.0710678, 7.0710678, 0)});
    ASSERT_EQ(finishMeasurement(true), 1);
    runEvents();
    ASSERT_TRUE(gLastFeature.isValid());
    gLastFeature->flags().setMagic(true);
    // Id and name are copied before the change, because gLastFeature is read again afterwards and
    // may then point to another object.
    const int32_t id = gLastFeature->getId();
    const String name = gLastFeature->getName();
    EXPECT_FALSE(changeMagicType(4)) << "no distance from a magic feature";
    EXPECT_FALSE(changeMagicType(12));
    // Follows two refused changes, so it also shows that a refusal leaves the feature fit for a
    // later change.
    ASSERT_TRUE(changeMagicType(1));
    EXPECT_EQ(gLastFeature->getType(), 1);
    EXPECT_EQ(gLastFeature->getId(), id);
    EXPECT_TRUE(gLastFeature->getName() == name);
    EXPECT_TRUE(gLastFeature->flags().isMagic());
    // Still one feature: the circle takes the place of the old one instead of joining it.
    EXPECT_EQ(gFeatureList->getCount(), 1);
    EXPECT_NEAR(gLastFeature->values().getRadius(), 10.0, 1e-6);
}

}  // namespace

namespace {

// A program of one recorded circle, run by the main loop's idle tick: the step begins the
// measurement under the recorded id, waits for the points, finishes and lets the run move on.
TEST_F(MeasureStep, aRunningProgramReplaysItsMeasureStep)
{
    registerProgramLibrary();
    CountPtr<Feature> recorded(new CircleFeature);
    recorded->setId(7);
    // Tells the replay how many points to wait for; the test enters exactly three further down.
    recorded->counts().setPointCount(3);
    gProgramControl.stop();
    gProgramManager.setLocked(false);
    gProgramManager.beginRecording();
    gProgramManager.addStep(new ProgramStepMeasure(recorded));
    gProgramControl.finishRecording(true);
    // The replay stores the step's edge probe over the unit's own choice.
    KeepGlobal<CountPtr<DisplaySettings>> keepDisplay{gDisplaySettings};
    gDisplaySettings = new DisplaySettings();
    // Set to 1 so that the 3 checked later can only have been written by the step.
    gDisplaySettings->setOeProbe(1);
    gProgramControl.start(false);
    ASSERT_TRUE(gProgramManager.isRunning());
    // One turn of the main loop: the idle callbacks advance the program, then the events they
    // posted are handled.
    auto loop = [] {
        runIdleCallbacks();
        runEvents();
    };
    // The recording begins with the program's settings step.
    for (int i = 0; i < 10 && !gMeasuring; ++i)
        loop();
    // Read only after the wait, when the run has passed the settings step, so it is the index of
    // the measuring step.
    const int32_t at = gProgramManager.getCurrentStepIndex();
    ASSERT_TRUE(gMeasuring) << "the replay began a measurement";
    ASSERT_TRUE(gMeasuredFeature.isValid());
    EXPECT_EQ(gMeasuredFeature->getType(), 1);
    // Without display settings the step was recorded with the crosshair, and selects it.
    EXPECT_EQ(gDisplaySettings->getOeProbe(), 3) << "the step selects its edge probe";
    for (int i = 0; i < 5; ++i)
        loop();
    EXPECT_EQ(gFeatureList->getCount(), 0) << "waits for the points";
    for (const PosVec& point : {PosVec(10, 0, 0), PosVec(0, 10, 0), PosVec(-10, 0, 0)})
        enterAt(point);
    // Stops as soon as the run ends or leaves this step, and after 8 turns at the latest.
    for (int i = 0; i < 8 && gProgramManager.isRunning() && gProgramManager.getCurrentStepIndex() == at; ++i)
        loop();
    ASSERT_EQ(gFeatureList->getCount(), 1);
    // The new feature takes the recorded id 7, so later steps that refer to it by id would find
    // it.
    EXPECT_EQ(gLastFeature->getId(), 7);
    // Either form counts as moving on, since a program whose last step is done stops running.
    EXPECT_TRUE(!gProgramManager.isRunning() || gProgramManager.getCurrentStepIndex() != at) << "moved on";
    gProgramControl.stop();
}

}  // namespace
