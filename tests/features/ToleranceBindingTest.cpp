// How the feature classes get, switch and rebuild their tolerances, on the real feature list and
// undo stack. The features answer fixed values so that each case shows where a value comes from.
#include "FeatureClassFixture.h"
#include "FeatureFixture.h"

#include "devices/Sound.h"
#include "features/AngleFeature.h"
#include "features/DistanceFeature.h"
#include "features/LineFeature.h"
#include "features/PointFeature.h"
#include "features/RectangleFeature.h"
#include "features/SkewFeature.h"
#include "features/SlotFeature.h"
#include "features/ToleranceBinding.h"
#include "misc/DisplaySettings.h"
#include "programs/UndoStack.h"
#include "text/TextList.h"
#include "tolerances/BiDir2Tol.h"
#include "tolerances/BiDirPartsTol.h"
#include "tolerances/FormTol.h"
#include "tolerances/OrientTol.h"
#include "tolerances/RFSTol.h"
#include "tolerances/ToleranceKinds.h"
#include "ui/DesktopWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/Window.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A feature of the class whose values the test sets.
template <class F>
struct Fixed : F {
    double axes[3] = {1.0, 2.0, 3.0};
    double nominals[3] = {1.0, 2.0, 3.0};
    double length = 30.0;
    double width = 10.0;
    double angle = 0.5;
    double form = 0.002;
    int32_t projection = 3;
    double getAxisValue(int16_t axis, bool) override { return axes[axis]; }
    double getNominalAxisValue(int16_t axis, bool) override { return nominals[axis]; }
    double getLength() override { return length; }
    double getWidth() override { return width; }
    double getAngle() override { return angle; }
    double getForm() override { return form; }
    int32_t getProjectionCode() override { return projection; }
};

struct Marker : UndoAction {};

struct Clicks : Beeper {
    int count = 0;
    void beep(uint32_t, uint32_t, int32_t) override { ++count; }
};

class ToleranceBindingTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        mInch = gDisplaySettings->isInch();
        mDms = gDisplaySettings->isDms();
        mOldAudio = gAudioDevice;
        gAudioDevice = &mAudio;
        mAudio.setBeeper(&mClicks);
        mAudio.setEnabled(true);
        gLastPositionTolKind = 0;
        clearUndo();
        mOldText = gCurrentText;
        gCurrentText = new TextList();
        gCurrentText->init();
        // As in English: the true position's own name equals the name offered for it.
        const char* const texts[][2] = {
            {"None", "None"},
            {"TolBidir", "Bidirectional"},
            {"TolBidirAbbrev", "BiDir"},
            {"TolTruePos", "True Position"},
            {"TolRFS", "True Position"},
            {"TolStraightness", "Straightness"},
            {"TolParallelism", "Parallelism"},
            {"TolPerpendicularity", "Perpendicularity"},
            {"TolAngle", "Angle"},
            {"TolWidth", "Width"},
        };
        for (const auto& t : texts)
            gCurrentText->insert(t[0], t[1]);
    }
    void TearDown() override
    {
        clearUndo();
        gLastPositionTolKind = 0;
        gCurrentText = mOldText;
        gAudioDevice = mOldAudio;
        gDisplaySettings->setInch(mInch);
        gDisplaySettings->setDms(mDms);
        FeatureTest::TearDown();
    }

    template <class F>
    static Fixed<F>* listed(int32_t id)
    {
        auto* f = new Fixed<F>;
        f->setId(id);
        f->setName(String(static_cast<long>(id)));
        list().add(CountPtr<Feature>(f));
        return f;
    }
    static void markUndo() { pushUndo(new Marker); }
    static int32_t tolCount(Feature& f)
    {
        ToleranceList tolerances;
        return f.getTolerances(tolerances) ? tolerances.count() : 0;
    }
    static bool isListed(Feature& f, const CountPtr<Tol>& tol)
    {
        ToleranceList tolerances;
        f.getTolerances(tolerances);
        for (const ToleranceList::Node* n = tolerances.firstPos(); n != nullptr; n = n->mNext)
            if (&*n->mData == &*tol)
                return true;
        return false;
    }
    static BiDirTol part(int16_t axis, double act, double nom, double lower, double upper)
    {
        return BiDirTol(1, 0, axis, act, nom, lower, upper, 0);
    }
    static void expectPart(const BiDirTol& p, int16_t axis, double act, double nom, double lower, double upper)
    {
        EXPECT_EQ(p.getAxisId(), axis);
        EXPECT_DOUBLE_EQ(p.storedAct(), act);
        EXPECT_DOUBLE_EQ(p.storedNom(), nom);
        EXPECT_DOUBLE_EQ(p.storedLowerZone(), lower);
        EXPECT_DOUBLE_EQ(p.storedUpperZone(), upper);
    }
    static String text(const char* key) { return currentText(key); }

    bool mInch = false;
    bool mDms = true;
    AudioDevice* mOldAudio = nullptr;
    AudioDevice mAudio;
    Clicks mClicks;
    CountPtr<TextList> mOldText;
};

TEST_F(ToleranceBindingTest, aPointsDefaultIsTheRememberedPositionKind)
{
    auto* point = listed<PointFeature>(1);
    point->nominals[0] = 1.5;
    markUndo();
    point->createDefaultTolerance(kTolGroupPosition);
    EXPECT_EQ(mClicks.count, 1);
    EXPECT_EQ(gUndoStack.count(), 0);
    const BiDir2Tol* bidir = tolAs<BiDir2Tol>(point->getCurrentTolerance());
    ASSERT_NE(bidir, nullptr);
    expectPart(bidir->getXTol(), 0, 1.0, 1.5, kTolMissing, kTolMissing);
    expectPart(bidir->getYTol(), 1, 2.0, 2.0, kTolMissing, kTolMissing);
    expectPart(bidir->getZTol(), 2, 3.0, 3.0, kTolMissing, kTolMissing);
    EXPECT_EQ(bidir->getProjection(), 3);
    EXPECT_EQ(bidir->getResult(), kTolNotEvaluated);
    EXPECT_EQ(bidir->getFeatureId(), 1);

    // "TolTruePos" picked on a point steers the next default of every class counting it as 1.
    auto* other = listed<PointFeature>(2);
    other->createDefaultTolerance(kTolGroupPosition);
    other->setToleranceByName(text("TolTruePos"));
    EXPECT_EQ(gLastPositionTolKind, 1);
    EXPECT_EQ(tolCount(*other), 1);
    auto* third = listed<LineFeature>(3);
    third->createDefaultTolerance(kTolGroupPosition);
    const RFSTol* rfs = tolAs<RFSTol>(third->getCurrentTolerance());
    ASSERT_NE(rfs, nullptr);
    EXPECT_DOUBLE_EQ(rfs->storedZone(), kTolMissing);
    EXPECT_DOUBLE_EQ(rfs->storedXNom(), 1.0);
    // Lines take their nominals from the actuals.
    third->axes[0] = 7.0;
    third->setToleranceByName(text("TolBidir"));
    EXPECT_EQ(gLastPositionTolKind, 0);
    ASSERT_NE(tolAs<BiDir2Tol>(third->getCurrentTolerance()), nullptr);
    expectPart(tolAs<BiDir2Tol>(third->getCurrentTolerance())->getXTol(), 0, 7.0, 7.0, kTolMissing, kTolMissing);
    EXPECT_EQ(tolCount(*third), 1);
}

TEST_F(ToleranceBindingTest, anExistingToleranceOnlyBecomesCurrentAndAnotherGroupIsOnlyAClick)
{
    auto* point = listed<PointFeature>(1);
    point->createDefaultTolerance(kTolGroupPosition);
    CountPtr<Tol> position = point->getCurrentTolerance();
    point->addTolerance(createToleranceOfType(kTolTypeAngle, 1, 0));
    markUndo();
    point->createDefaultTolerance(kTolGroupPosition);
    EXPECT_TRUE(&*point->getCurrentTolerance() == &*position);
    EXPECT_EQ(tolCount(*point), 2);
    EXPECT_EQ(gUndoStack.count(), 1);

    mClicks.count = 0;
    point->createDefaultTolerance(kTolGroupParallelism);
    EXPECT_EQ(mClicks.count, 1);
    EXPECT_EQ(tolCount(*point), 2);
    EXPECT_TRUE(&*point->getCurrentTolerance() == &*position);
    EXPECT_EQ(gUndoStack.count(), 1);
}

TEST_F(ToleranceBindingTest, aLinesGroupsGetTheirKindsAndNoneRemovesTheCurrentOne)
{
    listed<LineFeature>(1);
    auto* line = listed<SkewFeature>(4);
    struct Case {
        int32_t group;
        int32_t type;
    };
    for (const Case& c : {Case{0, kTolTypeBiDir2}, Case{4, kTolTypeParallelism}, Case{5, kTolTypePerpendicularity},
                          Case{9, kTolTypeLineAngle}, Case{7, kTolTypeStraightness}}) {
        SCOPED_TRACE(c.group);
        line->createDefaultTolerance(c.group);
        ASSERT_TRUE(line->getCurrentTolerance().isValid());
        EXPECT_EQ(line->getCurrentTolerance()->getToleranceType(), c.type);
    }
    EXPECT_EQ(tolCount(*line), 5);
    EXPECT_DOUBLE_EQ(tolAs<StraightnessTol>(line->getCurrentTolerance())->storedAct(), 0.002);
    EXPECT_DOUBLE_EQ(tolAs<StraightnessTol>(line->getCurrentTolerance())->storedZone(), kTolMissing);

    // The name of the current kind changes nothing.
    CountPtr<Tol> straightness = line->getCurrentTolerance();
    line->setToleranceByName(text("TolStraightness"));
    EXPECT_TRUE(&*line->getCurrentTolerance() == &*straightness);
    EXPECT_EQ(tolCount(*line), 5);

    // "None": the newest remaining becomes current and the centre pane is repainted.
    CountPtr<Control> centre(new Window(ScrRect(0, 0, 10, 10), 1023));
    gDesktop->addChild(centre);
    centre->setDirty(false);
    const int32_t requests = gPaintScheduler.pendingPaintIfNecessaryRequests();
    markUndo();
    line->setToleranceByName(text("None"));
    EXPECT_EQ(tolCount(*line), 4);
    EXPECT_FALSE(isListed(*line, straightness));
    ASSERT_TRUE(line->getCurrentTolerance().isValid());
    EXPECT_EQ(line->getCurrentTolerance()->getToleranceType(), kTolTypeLineAngle);
    EXPECT_TRUE(centre->isDirty());
    EXPECT_EQ(gPaintScheduler.pendingPaintIfNecessaryRequests(), requests + 1);
    EXPECT_EQ(gUndoStack.count(), 1);
    gDesktop->removeChild(&*centre);
    gPaintScheduler.flush();
}

TEST_F(ToleranceBindingTest, anOrientationDefaultReferencesTheNearestEarlierLine)
{
    auto* reference = listed<LineFeature>(1);
    auto* line = listed<LineFeature>(2);
    CountPtr<MathFeat> a(new MathLine), b(new MathLine);
    a->setProjection(Projection::kXY);
    b->setProjection(Projection::kXY);
    reference->setMathFeat(a);
    line->setMathFeat(b);
    line->projection = 3;
    line->createDefaultTolerance(kTolGroupPerpendicularity);
    const PerpendicularityTol* p = tolAs<PerpendicularityTol>(line->getCurrentTolerance());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getRefId(), list().findReferenceFeature(2, kTolGroupPerpendicularity, kTolTypePerpendicularity));
    EXPECT_EQ(p->getRefType(), 0);
    EXPECT_DOUBLE_EQ(p->storedZone(), kTolMissing);
}

TEST_F(ToleranceBindingTest, aRebuildTakesTheNewActualsAndKeepsTheStoredValues)
{
    auto* point = listed<PointFeature>(1);
    CountPtr<Tol> old(new BiDir2Tol(1, 0, part(0, 10.0, 10.0, 0.1, 0.2), part(1, 2.0, 2.0, 0.1, 0.1),
                                    part(2, 3.0, 3.0, 0.1, 0.1), 3));
    point->addTolerance(old);
    point->axes[0] = 10.05;
    markUndo();
    list().reapplyTolerances();
    const BiDir2Tol* bidir = tolAs<BiDir2Tol>(point->getCurrentTolerance());
    ASSERT_NE(bidir, nullptr);
    EXPECT_FALSE(&*point->getCurrentTolerance() == &*old);
    EXPECT_FALSE(isListed(*point, old));
    EXPECT_EQ(tolCount(*point), 1);
    expectPart(bidir->getXTol(), 0, 10.05, 10.0, 0.1, 0.2);
    EXPECT_EQ(bidir->getResult(), kTolPass);
    EXPECT_EQ(gUndoStack.count(), 1);
}

// The display rounds 0.005 mm to 0.0002 inch; a rebuild in inch must carry the stored 0.005.
TEST_F(ToleranceBindingTest, aRebuildInInchKeepsTheStoredMillimetres)
{
    auto* point = listed<PointFeature>(1);
    point->addTolerance(CountPtr<Tol>(new BiDir2Tol(1, 0, part(0, 1.0, 1.0, 0.005, 0.005),
                                                    part(1, 2.0, 0.005, 0.1, 0.1), part(2, 3.0, 3.0, 0.1, 0.1), 3)));
    auto* line = listed<LineFeature>(2);
    line->addTolerance(CountPtr<Tol>(new ParallelismTol(2, 1, 0.005, 0, 1)));
    line->addTolerance(CountPtr<Tol>(new LineAngleTol(2, 1, 6, 0.5, 0.5, 0.0000123, 0.0000123, 0)));
    auto* slot = listed<SlotFeature>(3);
    slot->createDefaultTolerance(kTolGroupPosition);
    BiDir4Tol* four = tolAs<BiDir4Tol>(slot->getCurrentTolerance());
    four->setValues(four->getXTol(), four->getYTol(), four->getZTol(), four->getLengthTol(),
                    part(8, 10.0, 10.005, 0.005, 0.005), 3);
    gDisplaySettings->setInch(true);
    ASSERT_NE(point->getCurrentTolerance()->roundToDisplay(0.005), 0.005);
    list().reapplyTolerances();
    const BiDir2Tol* bidir = tolAs<BiDir2Tol>(point->getCurrentTolerance());
    ASSERT_NE(bidir, nullptr);
    expectPart(bidir->getXTol(), 0, 1.0, 1.0, 0.005, 0.005);
    expectPart(bidir->getYTol(), 1, 2.0, 0.005, 0.1, 0.1);
    const ParallelismTol* parallel = tolAs<ParallelismTol>(line->getToleranceOfGroup(kTolGroupParallelism));
    ASSERT_NE(parallel, nullptr);
    EXPECT_DOUBLE_EQ(parallel->storedZone(), 0.005);
    const LineAngleTol* angle = tolAs<LineAngleTol>(line->getToleranceOfGroup(kTolGroupAngle));
    ASSERT_NE(angle, nullptr);
    EXPECT_DOUBLE_EQ(angle->storedLowerZone(), 0.0000123);
    ASSERT_NE(tolAs<BiDir4Tol>(slot->getCurrentTolerance()), nullptr);
    expectPart(tolAs<BiDir4Tol>(slot->getCurrentTolerance())->getWidthTol(), 8, 10.0, 10.005, 0.005, 0.005);
}

TEST_F(ToleranceBindingTest, aRebuildFollowsEachClassesRules)
{
    auto* point = listed<PointFeature>(1);
    auto* line = listed<LineFeature>(2);
    const BiDirTol x = part(0, 1.0, 1.0, 0.1, 0.1), y = part(1, 2.0, 2.0, 0.1, 0.1), z = part(2, 3.0, 3.0, 0.1, 0.1);
    // Made in XY; the features are in YZ now.
    point->addTolerance(CountPtr<Tol>(new BiDir2Tol(1, 0, x, y, z, 3)));
    line->addTolerance(CountPtr<Tol>(new BiDir2Tol(2, 1, x, y, z, 3)));
    point->projection = 1;
    line->projection = 1;
    list().reapplyTolerances();
    EXPECT_EQ(point->getCurrentTolerance()->getProjection(), 3);
    EXPECT_EQ(line->getCurrentTolerance()->getProjection(), 1);

    // A three-value tolerance: a point's becomes a position tolerance, a line's stays as it was.
    point->removeToleranceByGroup(kTolGroupPosition);
    line->removeToleranceByGroup(kTolGroupPosition);
    CountPtr<Tol> pointOld(
        new BiDir3Tol(1, 0, part(0, 0, 5.0, 0.1, 0.1), y, z, part(7, 0, 0, 0, 0), 3, kTolGroupPosition, 2));
    CountPtr<Tol> lineOld = createToleranceOfType(kTolTypeBiDir3, 2, 1);
    point->addTolerance(pointOld);
    line->addTolerance(lineOld);
    list().reapplyTolerances();
    EXPECT_EQ(point->getCurrentTolerance()->getToleranceType(), kTolTypeBiDir2);
    EXPECT_EQ(point->getCurrentTolerance()->getProjection(), 2);
    expectPart(tolAs<BiDir2Tol>(point->getCurrentTolerance())->getXTol(), 0, 1.0, 5.0, 0.1, 0.1);
    EXPECT_TRUE(&*line->getCurrentTolerance() == &*lineOld);
    EXPECT_EQ(lineOld->getResult(), kTolNotEvaluated);

    // Parallelism: the reference type goes back to 0, id and zone stay.
    CountPtr<Tol> parallel(new ParallelismTol(2, 1, 0.05, 5, 1));
    line->addTolerance(parallel);
    line->reapplyTolerance(parallel);
    const ParallelismTol* rebuilt = tolAs<ParallelismTol>(line->getCurrentTolerance());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_FALSE(rebuilt == &*parallel);
    EXPECT_EQ(rebuilt->getRefType(), 0);
    EXPECT_EQ(rebuilt->getRefId(), 1);
    EXPECT_DOUBLE_EQ(rebuilt->storedZone(), 0.05);
    EXPECT_NE(rebuilt->getResult(), kTolNotEvaluated);

    // True position: the new actuals, the stored nominals, zone and projection.
    CountPtr<Tol> rfs(new RFSTol(1, 0, 0, 0, 0, 1.5, 2.5, 3.5, 0.2, 2));
    point->removeToleranceByGroup(kTolGroupPosition);
    point->addTolerance(rfs);
    point->reapplyTolerance(rfs);
    const RFSTol* position = tolAs<RFSTol>(point->getCurrentTolerance());
    ASSERT_NE(position, nullptr);
    EXPECT_DOUBLE_EQ(position->getXAct(), 1.0);
    EXPECT_DOUBLE_EQ(position->storedYNom(), 2.5);
    EXPECT_DOUBLE_EQ(position->storedZone(), 0.2);
    EXPECT_EQ(position->getProjection(), 2);
    EXPECT_EQ(tolCount(*point), 1);
}

// The angle is brought into [0, pi) and stored as given; the getter rounds to 0.001 degree.
TEST_F(ToleranceBindingTest, aLineAngleIsRebuiltInTheHalfTurn)
{
    gDisplaySettings->setDms(false);
    struct Case {
        double angle, stored, shown;
    };
    for (const Case& c : {Case{3.5, 3.5 - kPi, 0.358403}, Case{-0.5, kPi - 0.5, 2.641591}}) {
        SCOPED_TRACE(c.angle);
        auto* line = listed<LineFeature>(int32_t(list().getCount()) + 1);
        CountPtr<Tol> old(new LineAngleTol(1, 1, 6, 0.1, 0.2, 0.01, 0.02, 0));
        line->addTolerance(old);
        line->angle = c.angle;
        line->reapplyTolerance(old);
        const LineAngleTol* a = tolAs<LineAngleTol>(line->getCurrentTolerance());
        ASSERT_NE(a, nullptr);
        EXPECT_DOUBLE_EQ(a->storedAct(), c.stored);
        EXPECT_NEAR(a->getAct(), c.shown, 5e-7);
        EXPECT_DOUBLE_EQ(a->storedNom(), 0.2);
        EXPECT_DOUBLE_EQ(a->storedUpperZone(), 0.02);
        EXPECT_EQ(a->getAxisId(), 6);
    }
}

TEST_F(ToleranceBindingTest, slotsAndRectanglesCarryPositionLengthAndWidth)
{
    auto* slot = listed<SlotFeature>(1);
    slot->projection = 2;
    slot->createDefaultTolerance(kTolGroupPosition);
    const BiDir4Tol* four = tolAs<BiDir4Tol>(slot->getCurrentTolerance());
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->getToleranceType(), kTolTypeBiDir4);
    expectPart(four->getXTol(), 0, 1.0, 1.0, kTolMissing, kTolMissing);
    expectPart(four->getYTol(), 1, 2.0, 2.0, kTolMissing, kTolMissing);
    expectPart(four->getZTol(), 2, 3.0, 3.0, kTolMissing, kTolMissing);
    expectPart(four->getLengthTol(), 7, 30.0, 30.0, kTolMissing, kTolMissing);
    expectPart(four->getWidthTol(), 8, 10.0, 10.0, kTolMissing, kTolMissing);
    EXPECT_EQ(four->getProjection(), 2);
    EXPECT_EQ(four->getResult(), kTolNotEvaluated);
    EXPECT_EQ(gLastPositionTolKind, 0);

    // The rectangle's own name changes nothing; a file's "Width" tolerance is replaced.
    auto* rectangle = listed<RectangleFeature>(2);
    rectangle->createDefaultTolerance(kTolGroupPosition);
    CountPtr<Tol> own = rectangle->getCurrentTolerance();
    rectangle->setToleranceByName(text("TolBidir"));
    EXPECT_TRUE(&*rectangle->getCurrentTolerance() == &*own);
    rectangle->removeToleranceByGroup(kTolGroupPosition);
    rectangle->addTolerance(
        CountPtr<Tol>(new BiDir4Tol(2, 9, part(0, 0, 0, 0, 0), part(1, 0, 0, 0, 0), part(2, 0, 0, 0, 0),
                                    part(5, 4, 4, 0, 0), part(8, 5, 5, 0, 0), 4, kTolGroupPosition, 3)));
    ASSERT_EQ(plainStr(rectangle->getCurrentTolerance()->getNameText()), keyText("TolWidth"));
    rectangle->setToleranceByName(text("TolBidir"));
    EXPECT_EQ(tolCount(*rectangle), 1);
    EXPECT_DOUBLE_EQ(rectangle->getCurrentTolerance()->getNomLength(), 30.0);
    EXPECT_DOUBLE_EQ(rectangle->getCurrentTolerance()->getNomWidth(), 10.0);
    EXPECT_EQ(gLastPositionTolKind, 0);

    // A rebuild: new actuals, edited nominals and zones kept, the axis ids fixed again.
    slot->removeToleranceByGroup(kTolGroupPosition);
    CountPtr<Tol> edited(new BiDir4Tol(1, 9, part(3, 0, 1.0, 0.1, 0.1), part(3, 0, 2.0, 0.1, 0.1),
                                       part(3, 0, 3.0, 0.1, 0.1), part(3, 0, 30.1, 0.1, 0.1),
                                       part(3, 0, 10.0, 0.01, 0.01), 4, kTolGroupPosition, 1));
    slot->addTolerance(edited);
    slot->width = 10.02;
    list().reapplyTolerances();
    four = tolAs<BiDir4Tol>(slot->getCurrentTolerance());
    ASSERT_NE(four, nullptr);
    expectPart(four->getLengthTol(), 7, 30.0, 30.1, 0.1, 0.1);
    expectPart(four->getWidthTol(), 8, 10.02, 10.0, 0.01, 0.01);
    EXPECT_EQ(four->getXTol().getAxisId(), 0);
    EXPECT_EQ(four->getZTol().getAxisId(), 2);
    EXPECT_EQ(four->getProjection(), 1);
    EXPECT_EQ(four->getResult(), kTolFail);

    // A true position tolerance is not the slot's to rebuild.
    CountPtr<Tol> rfs(new RFSTol(1, 9, 0, 0, 0, 0, 0, 0, 0.1, 3));
    slot->addTolerance(rfs);
    slot->reapplyTolerance(rfs);
    EXPECT_TRUE(&*slot->getCurrentTolerance() == &*rfs);
    EXPECT_EQ(rfs->getResult(), kTolNotEvaluated);
    EXPECT_EQ(tolCount(*slot), 2);
}

TEST_F(ToleranceBindingTest, distancesCarryTheirLengthAndComeBackAsThreeValues)
{
    auto* distance = listed<DistanceFeature>(1);
    distance->createDefaultTolerance(kTolGroupDistance);
    const BiDir3Tol* three = tolAs<BiDir3Tol>(distance->getCurrentTolerance());
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->getToleranceType(), kTolTypeBiDir3Distance);
    EXPECT_EQ(three->getToleranceGroup(), kTolGroupDistance);
    expectPart(three->getLengthTol(), 5, 30.0, 30.0, kTolMissing, kTolMissing);
    EXPECT_EQ(plainStr(three->getNameText()), keyText("TolWidth"));

    // A file's type-17 tolerance comes back as type 16 with its first four parts.
    distance->removeToleranceByGroup(kTolGroupDistance);
    CountPtr<Tol> file(new BiDir4Tol(1, 10, part(0, 0, 1.0, 0.1, 0.1), part(1, 0, 2.0, 0.1, 0.1),
                                     part(2, 0, 3.0, 0.1, 0.1), part(7, 0, 30.0, 0.2, 0.2), part(8, 0, 99.0, 0.1, 0.1),
                                     kTolTypeBiDir4Distance, kTolGroupDistance, 3));
    distance->addTolerance(file);
    list().reapplyTolerances();
    three = tolAs<BiDir3Tol>(distance->getCurrentTolerance());
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->getToleranceType(), kTolTypeBiDir3Distance);
    expectPart(three->getLengthTol(), 5, 30.0, 30.0, 0.2, 0.2);
    EXPECT_EQ(three->getResult(), kTolPass);
    EXPECT_EQ(tolCount(*distance), 1);

    // "TolWidth" over a type-17 tolerance named otherwise leaves one group-8 tolerance.
    distance->removeToleranceByGroup(kTolGroupDistance);
    distance->addTolerance(createToleranceOfType(kTolTypeBiDir4Distance, 1, 10));
    distance->setToleranceByName(text("TolWidth"));
    EXPECT_EQ(tolCount(*distance), 1);
    EXPECT_EQ(distance->getCurrentTolerance()->getToleranceType(), kTolTypeBiDir3Distance);
}

TEST_F(ToleranceBindingTest, anAngleKeepsItsNominalThroughARebuild)
{
    auto* angle = listed<AngleFeature>(1);
    angle->angle = 1.2;
    angle->createDefaultTolerance(kTolGroupAngle);
    const AngleTol* a = tolAs<AngleTol>(angle->getCurrentTolerance());
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(a->storedAct(), 1.2);
    EXPECT_DOUBLE_EQ(a->storedNom(), 1.2);
    EXPECT_DOUBLE_EQ(a->storedLowerZone(), kTolMissing);
    EXPECT_EQ(a->getAxisId(), 6);
    angle->angle = 1.25;
    list().reapplyTolerances();
    a = tolAs<AngleTol>(angle->getCurrentTolerance());
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(a->storedAct(), 1.25);
    EXPECT_DOUBLE_EQ(a->storedNom(), 1.2);
    // The name of another class does nothing; "None" leaves no tolerance.
    angle->setToleranceByName(text("TolBidir"));
    EXPECT_EQ(tolCount(*angle), 1);
    angle->setToleranceByName(text("None"));
    EXPECT_EQ(tolCount(*angle), 0);
    EXPECT_FALSE(angle->getCurrentTolerance().isValid());
}

}  // namespace
