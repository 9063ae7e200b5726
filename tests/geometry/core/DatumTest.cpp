/*
 * Exercises the datum, which turns encoder counts into readout values, installs reference frames
 * and keeps the table of saved coordinate systems. Tests of counts mostly build a local datum
 * after changing the settings; tests of frames use the global one, because an install also changes
 * the current frame id. The feature list is a fake filled by each test. Several tests compare
 * captured log lines word for word and in order, so both wording and sequence count as behaviour.
 */
#include "geometry/core/Datum.h"
#include "support/fakes/RecordingMeasure.h"

#include "GeometryFixture.h"
#include "geometry/core/MathFeat.h"
#include "support/TestSupport.h"

namespace {

using DatumTest = GeometryFixture;

TEST_F(DatumTest, countsBecomeDroValuesAndBack)
{
    struct Case {
        const char* name;
        bool reversed;
        double ref;
        int32_t zero;
        double counts;
        double value;
    };
    // The value is (counts - ref - zero) * 0.001, negated for a reversed axis: (1500 - 100 - 400)
    // * 0.001 = 1.0. The sign comes last; negating the counts before taking off the offsets would
    // give -2.0.
    const Case cases[] = {
        {"plain", false, 0, 0, 2500, 2.5},
        {"reversed", true, 0, 0, 2500, -2.5},
        {"offsets", false, 100, 400, 1500, 1.0},
        {"reversed offsets", true, 100, 400, 1500, -1.0},
    };
    for (const Case& c : cases) {
        setup().setAxisReversed(0, c.reversed);
        setup().setMZCounts(0, c.zero);
        Datum datum;
        datum.setReferenceOffset(0, c.ref);
        datum.setAxisCount(0, c.counts);
        PosVec p;
        datum.getAxisPosition(p);
        EXPECT_DOUBLE_EQ(p.x(), c.value) << c.name;
        double x, y, z;
        // The way back must undo the same steps in reverse, so it starts from the value just
        // computed.
        datum.positionToCounts(p, x, y, z);
        EXPECT_NEAR(x, c.counts, 1e-9) << c.name;
    }
}

TEST_F(DatumTest, zeroingStoresTheOffsetForTheNextStart)
{
    Datum datum;
    datum.setReferenceOffset(1, 100);
    datum.setAxisCount(1, 1100.7);
    // The axis stands at 1100.7 - 100 = 1000.7 counts and 1000 is stored: the fraction is dropped,
    // not rounded.
    datum.zeroAxisCounts(1);
    EXPECT_EQ(setup().getMZCounts(1), 1000);
    PosVec p;
    // Zero now lies at the whole count: 1100 - 100 - 1000 = 0.
    datum.setAxisCount(1, 1100);
    datum.getAxisPosition(p);
    EXPECT_DOUBLE_EQ(p.y(), 0.0);
    // A second datum stands for the next start. It is given the reference and the count again but
    // not the zero, which must come from the settings.
    Datum restarted;
    restarted.setReferenceOffset(1, 100);
    restarted.setAxisCount(1, 1100);
    restarted.getAxisPosition(p);
    EXPECT_DOUBLE_EQ(p.y(), 0.0);
}

TEST_F(DatumTest, outOfRangeAxesAndZeroResolution)
{
    Datum datum;
    // Axes run from 0 to 3, with Q as 3. An index on either side reads as 0 or as not referenced.
    EXPECT_EQ(datum.getAxisCounts(-1), 0.0);
    EXPECT_EQ(datum.getAxisCounts(4), 0.0);
    EXPECT_FALSE(datum.isAxisReferenced(7));
    // One zero resolution stops the conversion of all three axes: x comes back as 1 and not as
    // 1000, so no output mixes counts with positions.
    setup().setEncoderResolution(2, 0.0);
    LogCapture log;
    double x, y, z;
    datum.positionToCounts(PosVec(1, 2, 3), x, y, z);
    EXPECT_TRUE(log.contains("Axis 2 resolution = 0"));
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(z, 3.0);
    // A zero teach distance cannot scale Q, so the value passes through unchanged.
    setup().setQTeachDistance(0.0);
    EXPECT_EQ(datum.qToCounts(0.5), 0.5);
}

TEST_F(DatumTest, axisDirections)
{
    Datum datum;
    UnitVec d;
    // Length does not matter: a z of 1e-13 is scaled to a full unit vector and not taken for zero.
    datum.toAxisDirection(d, 0, 0, 1e-13);
    expectNear(d, UnitVec(0, 0, 1), 0.0);
    // Directions follow the axis sign, so a reversed axis turns +x into -x.
    setup().setAxisReversed(0, true);
    datum.toAxisDirection(d, 1, 0, 0);
    expectNear(d, UnitVec(-1, 0, 0), 0.0);
}

TEST_F(DatumTest, installedFramesTakeFreshIds)
{
    RecordingMeasure measurement;
    Datum& datum = *gDatum;
    CountPtr<RefFrame> current;
    ASSERT_TRUE(findCurrentRefFrame(current));
    CountPtr<RefFrame> a(new RefFrame(current));
    ASSERT_TRUE(datum.installFrame(a));
    CountPtr<RefFrame> b(new RefFrame(a));
    ASSERT_TRUE(datum.installFrame(b));
    // Ids 0 and 1 belong to the start-up frames, so the first installed frame is 2.
    EXPECT_EQ(a->getId(), 2);
    EXPECT_EQ(b->getId(), 3);
    EXPECT_EQ(gCurrentRefFrame, 3);
    // Slot 0 follows the frame installed last; saved systems take the slots from 1.
    EXPECT_EQ(datum.getUcsFrameId(0), 3);
    // The core has no road to the panes: the caller above tells them with the measurement.
    EXPECT_EQ(measurement.newPointLists, 0) << "the caller above tells the measurement";

    // A saved coordinate system on frame 1 made current again: the next frame must not reuse 2.
    gCurrentRefFrame = 1;
    CountPtr<RefFrame> c(new RefFrame);
    ASSERT_TRUE(datum.installFrame(c));
    // The id follows the highest one handed out, 3, and not the current one, 1.
    EXPECT_EQ(c->getId(), 4);
    CountPtr<RefFrame> found;
    ASSERT_TRUE(findCurrentRefFrame(found));
    EXPECT_EQ(found->getId(), 4);
}

TEST_F(DatumTest, installMovesTheFeaturesOfTheSeries)
{
    setup().setLockFeatures(true);  // locked system on the 2D class
    CountPtr<MathFeat> older(new MathFeat);
    CountPtr<MathFeat> inSeries(new MathFeat);
    mFeatures.add(7, older);
    // The flag puts this feature into the current series. The install moves it to the new frame,
    // while the feature before it stays on frame 1.
    mFeatures.add(8, inSeries, true);
    CountPtr<RefFrame> frame(new RefFrame);
    ASSERT_TRUE(gDatum->installFrame(frame));
    EXPECT_EQ(inSeries->getRefFrame()->getId(), frame->getId());
    EXPECT_EQ(older->getRefFrame()->getId(), 1);
}

TEST_F(DatumTest, seriesUpdateLogsEveryIndexAndStopsAtARefusedFeature)
{
    CountPtr<MathFeat> locked(new MathFeat);
    // A locked feature refuses the update. Added first, it has index 0 and is reached last,
    // because the walk runs from the newest feature down.
    locked->traits().setLocked(true);
    mFeatures.add(5, locked);
    mFeatures.addEmpty();  // a feature that cannot be fetched
    mFeatures.add(6, CountPtr<MathFeat>(new MathFeat));
    LogCapture log;
    gDatum->updateDatumSeries(CountPtr<RefFrame>(new RefFrame));
    // Index 2 is updated. Index 1 has nothing to fetch, so it leaves its first line and the walk
    // goes on. Index 0 refuses, and that ends the walk.
    const std::vector<std::string> expected = {
        "Feature Index on update call: 2",
        "Unlocked by default system: update: 2",
        "Updated feature in locked system: 2",
        "Feature Index on update call: 1",
        "Feature Index on update call: 0",
        "Unlocked by default system: update: 0",
        "Didn't update feature: exit update on feature0",
    };
    EXPECT_EQ(log.lines(), expected);
}

TEST_F(DatumTest, countsWithoutSettingsAreThePosition)
{
    // This copy keeps the settings alive while the global pointer is empty. It is put back right
    // after the call, before any check, so the clean-up finds the usual state.
    CountPtr<SetupSettings> kept = gSetupSettings;
    gSetupSettings = nullptr;
    LogCapture log;
    double x = 0, y = 0, z = 0;
    gDatum->positionToCounts(PosVec(1, 2, 3), x, y, z);
    gSetupSettings = kept;
    EXPECT_EQ(log.lines(), std::vector<std::string>{"gScreenPtr is not valid"});
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 2.0);
    EXPECT_EQ(z, 3.0);
}

TEST_F(DatumTest, failedAutoSaveFailsTheInstall)
{
    gSystemConfig.setFull3D(true);
    setup().setAutoSaveRF(true);
    // A feature of another system without a result: the automatic save cannot tell its system.
    mFeatures.add(5);
    CountPtr<RefFrame> frame(new RefFrame);
    EXPECT_FALSE(gDatum->installFrame(frame));
    // A failed install is not rolled back: the new frame is already current when false is
    // returned, and a caller must not take false to mean that nothing changed.
    EXPECT_EQ(gCurrentRefFrame, frame->getId());
}

TEST_F(DatumTest, savesAndSelectionsTellWhatTheyDidForTheCallerToShowAndRecord)
{
    using Refusal = Datum::UcsRefusal;
    struct Step {
        const char* name;
        bool newFrame;   // a frame installed first: the temporary system current
        int32_t select;  // -1: a save
        bool done;
        int32_t saved;
        int32_t selected;
        Refusal refusal;
    };
    // The steps share one datum and build on each other, so their order matters. The refused
    // selection of slot 5 still fills slot 3, and slots 4 and 5 then complete the table. After
    // that a temporary system cannot be saved, which also blocks a selection of the existing slot
    // 2.
    const Step steps[] = {
        {"a save of the temporary system", false, -1, true, 1, -1, Refusal::None},
        {"a save of a saved system", false, -1, false, -1, -1, Refusal::AlreadySaved},
        {"a selection saves the temporary system first", true, 1, true, 2, 1, Refusal::None},
        {"an unused slot", false, 4, false, -1, -1, Refusal::NoSuchSystem},
        {"a refused selection keeps the save it made", true, 5, false, 3, -1, Refusal::NoSuchSystem},
        {"slot 4", true, -1, true, 4, -1, Refusal::None},
        {"slot 5", true, -1, true, 5, -1, Refusal::None},
        {"a full table", true, -1, false, -1, -1, Refusal::TableFull},
        {"a selection with a full table must save first", false, 2, false, -1, -1, Refusal::TableFull},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.newFrame) {
            // Installing a frame makes the temporary system current, so the following save or
            // selection has something to store.
            ASSERT_TRUE(gDatum->installFrame(CountPtr<RefFrame>(new RefFrame)));
        }
        const Datum::UcsChange change = step.select < 0 ? gDatum->saveUcs() : gDatum->selectUcs(step.select);
        EXPECT_EQ(change.done, step.done);
        EXPECT_EQ(change.savedUcs, step.saved);
        EXPECT_EQ(change.selectedUcs, step.selected);
        EXPECT_EQ(change.refusal, step.refusal);
        // No save here is an automatic one, so there is no feature that its step has to go before.
        EXPECT_EQ(change.saveBefore, 0);
    }
}

TEST_F(DatumTest, anAutomaticSaveTellsTheSeriesFeatureItsStepGoesBefore)
{
    gSystemConfig.setFull3D(true);
    setup().setAutoSaveRF(true);
    mFeatures.add(7, CountPtr<MathFeat>(new MathFeat));
    mFeatures.add(8, CountPtr<MathFeat>(new MathFeat), true);
    Datum::UcsChange change;
    // The second argument is optional and receives what the automatic save did. The step belongs
    // before feature 8, which opens the series, and not before the older feature 7.
    ASSERT_TRUE(gDatum->installFrame(CountPtr<RefFrame>(new RefFrame), &change));
    EXPECT_TRUE(change.done);
    EXPECT_EQ(change.savedUcs, 1);
    EXPECT_EQ(change.saveBefore, 8);
    EXPECT_EQ(change.refusal, Datum::UcsRefusal::None);
}

TEST_F(DatumTest, datumIdsOfDeletedFeaturesAreCleared)
{
    mFeatures.add(3);
    // Feature 3 is in the model and 9 is not, so 9 counts as deleted and reads back as 0, the
    // value for no feature.
    gDatum->setDatumFeatureIds(3, 0, 9, 0, 0);
    int32_t p, s, z, yz, zz;
    gDatum->getDatumFeatureIds(p, s, z, yz, zz);
    EXPECT_EQ(p, 3);
    EXPECT_EQ(z, 0);
}

TEST_F(DatumTest, allAxesZeroedWithoutZAxis)
{
    gDatum->setAxisZeroed(0, true);
    gDatum->setAxisZeroed(1, true);
    // Z is still open here. Once the Z axis is disabled it no longer counts, and x and y are
    // enough.
    EXPECT_FALSE(gDatum->allAxesZeroed());
    gSystemConfig.setZAxisEnabled(false);
    EXPECT_TRUE(gDatum->allAxesZeroed());
}

TEST_F(DatumTest, advanceFrameOnlyToAnExistingFrame)
{
    // Frame 1 is current and there is no frame 2 yet, so the call fails. It does not create the
    // next frame; it moves on by one id when that frame is there.
    EXPECT_FALSE(gDatum->advanceFrame());
    gRefFrames.insert(2L, CountPtr<RefFrame>(new RefFrame));
    EXPECT_TRUE(gDatum->advanceFrame());
    EXPECT_EQ(gCurrentRefFrame, 2);
}

}  // namespace
