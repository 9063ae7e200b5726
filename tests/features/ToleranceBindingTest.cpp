// How the feature classes get, switch and rebuild their tolerances, on the real feature list and
// undo stack. The features answer fixed values so that each case shows where a value comes from.
#include "FeatureClassFixture.h"
#include "FeatureFixture.h"

#include "devices/Sound.h"
#include "features/core/AngleFeature.h"
#include "features/core/ArcFeature.h"
#include "features/core/CircleFeature.h"
#include "features/core/ConeFeature.h"
#include "features/core/CylinderFeature.h"
#include "features/core/DistanceFeature.h"
#include "features/core/LevelFeature.h"
#include "features/core/LineFeature.h"
#include "features/core/PointFeature.h"
#include "features/core/RectangleFeature.h"
#include "features/core/SkewFeature.h"
#include "features/core/SlotFeature.h"
#include "features/core/SphereFeature.h"
#include "features/core/ToleranceBinding.h"
#include "geometry/core/MathCone.h"
#include "geometry/core/MathCylinder.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/MathSphere.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "programs/core/UndoStack.h"
#include "text/TextList.h"
#include "tolerances/core/BiDir2Tol.h"
#include "tolerances/core/BiDir2WithSizeTol.h"
#include "tolerances/core/BiDirPartsTol.h"
#include "tolerances/core/BossBoreTol.h"
#include "tolerances/core/FormTol.h"
#include "tolerances/core/OrientTol.h"
#include "tolerances/core/RFSTol.h"
#include "tolerances/core/RunoutTol.h"
#include "tolerances/core/ToleranceKinds.h"
#include "ui/DesktopWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/Window.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// For expected angles brought into the half turn: 3.5 - kPi is about 0.3584.
constexpr double kPi = 3.14159265358979323846;

// The values a test sets: axes in the display order of the projection.
struct Shown {
    // Three different numbers, so that a swapped axis shows up in expectPart.
    double axes[3] = {1.0, 2.0, 3.0};
    double length = 30.0;
    double width = 10.0;
    // In radians, like the other angles here.
    double angle = 0.5;
    double form = 0.002;
    // Cases expect a size of 5 where the setting says radius and 10 where it says diameter.
    double radius = 5.0;
    double taper = 0.1;
};

// A result of a class's kind that shows the values the test sets.
struct ShownResult : MathFeat {
    // Holds a reference and not a copy: a case can change an axis or the radius later and the next
    // read sees it. The Shown must therefore outlive the reads.
    ShownResult(const Shown& shown, int32_t type) : shown(shown)
    {
        setType(type);
        // The starting projection of the cases; project() changes it.
        setProjection(3);
    }
    // The machine coordinate whose display axis holds the value: a plane shows (y, z, x) in YZ,
    // (z, x, y) in ZX, else (x, y, z).
    double machine(int32_t axis) const
    {
        // With axes 1, 2, 3 in YZ, machine(0) takes display axis 2 and gives 3, machine(1) gives 1
        // and machine(2) gives 2; read in the order (y, z, x) that is 1, 2, 3 again. So the
        // expected parts are the same numbers in each plane.
        const int32_t plane = getProjectionCode();
        const int32_t display = plane == 1 ? (axis + 2) % 3 : plane == 2 ? (axis + 1) % 3 : axis;
        return shown.axes[display];
    }
    double GetDisplayedX() const override { return machine(0); }
    double GetDisplayedY() const override { return machine(1); }
    double GetDisplayedZ() const override { return machine(2); }
    double GetDisplayedL() const override { return shown.length; }
    double GetDisplayedW() const override { return shown.width; }
    double GetDisplayedAngle() const override { return shown.angle; }
    double GetDisplayedRadius() const override { return shown.radius; }
    double GetDisplayedTaper() const override { return shown.taper; }
    double getForm() const override { return shown.form; }
    const Shown& shown;
};

// A feature of the class whose values the test sets.
template <class F>
struct Fixed : F, Shown {
    Fixed()
    {
        // The type is read from the class's own result before that result is replaced; 15 is used
        // where the class starts without one.
        const CountPtr<MathFeat> own = F::getMathFeat();
        F::setMathFeat(CountPtr<MathFeat>(new ShownResult(*this, own.isValid() ? own->getType() : 15)));
    }
    // Acts on the result held at the moment, so it has to come after a setMathFeat, not before.
    void project(int32_t code) { F::getMathFeat()->setProjection(code); }
};

// An entry without any effect. Whether it is still on the undo stack after a call tells if the
// call cleared the stack.
struct Marker : UndoAction {};

// Counts the clicks that the code under test asks for and makes no sound.
struct Clicks : Beeper {
    int count = 0;
    void beep(uint32_t, uint32_t, int32_t) override { ++count; }
};

// Runs the cases on real features with a private audio device and text list. A case adds features
// with listed, changes their shown values, asks for a default, a kind by name or a rebuild, and
// looks at the stored tolerance. The remembered position kind, the undo stack and the radius
// settings are global, so SetUp gives them known values and TearDown puts them back or empties
// them.
class ToleranceBindingTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        mInch = gDisplaySettings->isInch();
        mDms = gDisplaySettings->isDms();
        // The global points at a member of this fixture from here on, so the former device is kept
        // for TearDown.
        mOldAudio = gAudioDevice;
        gAudioDevice = &mAudio;
        mAudio.setBeeper(&mClicks);
        mAudio.setEnabled(true);
        // Left over from an earlier test, this number would change which tolerance the first
        // default makes.
        gLastPositionTolKind = 0;
        clearUndo();
        mCircleRadius = gSetupSettings->getCircleRadDiam();
        mArcRadius = gSetupSettings->getArcRadDiam();
        mSphereRadius = gSetupSettings->getSphereRadDiam();
        // All false means diameters, so a case that expects a radius has asked for it itself.
        setRadiusChoices(false, false, false);
        // Taken before the global changes, so that the former list keeps an owner while the test's
        // own list is in place.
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
            {"TolRFSWithSize", "True Position"},
            {"TolMMC", "MMC"},
            {"TolLMC", "LMC"},
            {"TolRunout", "Runout"},
            {"TolConcentricity", "Concentricity"},
            {"TolCircularity", "Circularity"},
        };
        // setToleranceByName is given the shown text and not the key, so the texts are fixed here
        // and do not depend on the language in use.
        for (const auto& t : texts)
            gCurrentText->insert(t[0], t[1]);
    }
    void TearDown() override
    {
        clearUndo();
        gLastPositionTolKind = 0;
        setRadiusChoices(mCircleRadius, mArcRadius, mSphereRadius);
        gCurrentText = mOldText;
        // The global must stop pointing at mAudio before the fixture is destroyed.
        gAudioDevice = mOldAudio;
        gDisplaySettings->setInch(mInch);
        gDisplaySettings->setDms(mDms);
        // Last, after everything this class changed on top of the base has been put back.
        FeatureTest::TearDown();
    }

    // Makes a feature with settable values and hands it to the list. The list's counted pointer
    // owns it, so the returned raw pointer is good until the list lets go of the feature, for
    // example in list().clear(). The order of the calls matters where a tolerance looks for an
    // earlier feature as its reference.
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
    // Counts in a copy of the list; a false from copyTo is taken as no tolerances.
    static int32_t tolCount(Feature& f)
    {
        ToleranceList tolerances;
        return f.tolerances().copyTo(tolerances) ? tolerances.count() : 0;
    }
    // Compares addresses, not values: a rebuilt tolerance with equal numbers is still a different
    // one. Cases use this to tell a kept tolerance from a replaced one.
    static bool isListed(Feature& f, const CountPtr<Tol>& tol)
    {
        ToleranceList tolerances;
        f.tolerances().copyTo(tolerances);
        for (const ToleranceList::Node* n = tolerances.firstPos(); n != nullptr; n = n->mNext)
            if (&*n->mData == &*tol)
                return true;
        return false;
    }
    // The order is actual, nominal, lower, upper. The leading 1 and 0 are the same for all parts,
    // and expectPart does not look at them.
    static BiDirTol part(int16_t axis, double act, double nom, double lower, double upper)
    {
        return BiDirTol(1, 0, axis, act, nom, lower, upper, 0);
    }
    // Reads the stored numbers and not the getters that round to the display, so the result does
    // not depend on inch or millimetre.
    static void expectPart(const BiDirTol& p, int16_t axis, double act, double nom, double lower, double upper)
    {
        EXPECT_EQ(p.getAxisId(), axis);
        EXPECT_DOUBLE_EQ(p.storedAct(), act);
        EXPECT_DOUBLE_EQ(p.storedNom(), nom);
        EXPECT_DOUBLE_EQ(p.storedLowerZone(), lower);
        EXPECT_DOUBLE_EQ(p.storedUpperZone(), upper);
    }
    static String text(const char* key) { return currentText(key); }
    // True stands for the radius, false for the diameter, in the order circle, arc, sphere.
    static void setRadiusChoices(bool circle, bool arc, bool sphere)
    {
        gSetupSettings->setCircleRadDiam(circle);
        gSetupSettings->setArcRadDiam(arc);
        gSetupSettings->setSphereRadDiam(sphere);
    }
    // A feature in "3D" with a result of its kind.
    template <class F>
    static Fixed<F>* inSpace(int32_t id, MathFeat* result)
    {
        Fixed<F>* f = listed<F>(id);
        // Replaces the result that showed the settable values: such a feature answers from the
        // given result, and changes to its Shown have no effect.
        f->setMathFeat(CountPtr<MathFeat>(result));
        f->project(0);
        return f;
    }
    // A result of the kind whose material side is given.
    template <class Result>
    static void giveMaterial(Feature& f, int32_t material)
    {
        // The new result takes the place of the shown one, so use this where the material matters
        // and the coordinates do not.
        CountPtr<MathFeat> result(new Result);
        result->traits().setMaterial(material);
        f.setMathFeat(result);
    }

    // These five hold what SetUp found; the values here are overwritten before any case runs.
    bool mInch = false;
    bool mDms = true;
    bool mCircleRadius = false;
    bool mArcRadius = true;
    bool mSphereRadius = false;
    AudioDevice* mOldAudio = nullptr;
    AudioDevice mAudio;
    Clicks mClicks;
    // A counted pointer, which keeps the former list alive until TearDown hands it back.
    CountPtr<TextList> mOldText;
};

// A default takes both the actual and the nominal from the displayed values and leaves the zones
// missing. The kind it makes comes from gLastPositionTolKind, which a pick by name rewrites.
TEST_F(ToleranceBindingTest, aPointsDefaultIsTheRememberedPositionKind)
{
    auto* point = listed<PointFeature>(1);
    // Differs from the preset 1.0, which shows that the value is read when the tolerance is made.
    point->axes[0] = 1.5;
    markUndo();
    point->createDefaultTolerance(kTolGroupPosition);
    EXPECT_EQ(mClicks.count, 1);
    // The marker is gone: making a tolerance clears the undo stack. Compare the rebuild and
    // "None", which leave it.
    EXPECT_EQ(gUndoStack.count(), 0);
    const BiDir2Tol* bidir = tolAs<BiDir2Tol>(point->tolerances().current());
    ASSERT_NE(bidir, nullptr);
    expectPart(bidir->getXTol(), 0, 1.5, 1.5, kTolMissing, kTolMissing);
    expectPart(bidir->getYTol(), 1, 2.0, 2.0, kTolMissing, kTolMissing);
    expectPart(bidir->getZTol(), 2, 3.0, 3.0, kTolMissing, kTolMissing);
    EXPECT_EQ(bidir->getProjection(), 3);
    // Without zones there is nothing to judge the deviation against.
    EXPECT_EQ(bidir->getResult(), kTolNotEvaluated);
    EXPECT_EQ(bidir->getFeatureId(), 1);

    // "TolTruePos" picked on a point steers the next default of every class counting it as 1.
    auto* other = listed<PointFeature>(2);
    other->createDefaultTolerance(kTolGroupPosition);
    // The pick replaces the bidirectional tolerance instead of adding a second one to the group,
    // hence the count of 1.
    other->setToleranceByName(text("TolTruePos"));
    EXPECT_EQ(gLastPositionTolKind, 1);
    EXPECT_EQ(tolCount(*other), 1);
    auto* third = listed<LineFeature>(3);
    // Nothing was ever picked on this line; its kind comes from the pick on the point.
    third->createDefaultTolerance(kTolGroupPosition);
    const RFSTol* rfs = tolAs<RFSTol>(third->tolerances().current());
    ASSERT_NE(rfs, nullptr);
    EXPECT_DOUBLE_EQ(rfs->storedZone(), kTolMissing);
    EXPECT_DOUBLE_EQ(rfs->storedXNom(), 1.0);
    // Lines take their nominals from the actuals.
    third->axes[0] = 7.0;
    // The switch back reads the line again: 7.0 becomes actual and nominal, and the nominal 1.0 of
    // the true position is not carried over.
    third->setToleranceByName(text("TolBidir"));
    EXPECT_EQ(gLastPositionTolKind, 0);
    ASSERT_NE(tolAs<BiDir2Tol>(third->tolerances().current()), nullptr);
    expectPart(tolAs<BiDir2Tol>(third->tolerances().current())->getXTol(), 0, 7.0, 7.0, kTolMissing, kTolMissing);
    EXPECT_EQ(tolCount(*third), 1);
}

// Asking for a group that is already there must not lose the user's zones or the undo history, so
// the tolerance found is just selected.
TEST_F(ToleranceBindingTest, anExistingToleranceOnlyBecomesCurrentAndAnotherGroupIsOnlyAClick)
{
    auto* point = listed<PointFeature>(1);
    point->createDefaultTolerance(kTolGroupPosition);
    CountPtr<Tol> position = point->tolerances().current();
    // Added after the position tolerance, so the call below has something to switch back from.
    point->tolerances().add(createToleranceOfType(kTolTypeAngle, 1, 0));
    markUndo();
    point->createDefaultTolerance(kTolGroupPosition);
    EXPECT_TRUE(&*point->tolerances().current() == &*position);
    EXPECT_EQ(tolCount(*point), 2);
    // Still there, as nothing was made.
    EXPECT_EQ(gUndoStack.count(), 1);

    mClicks.count = 0;
    // A point does not carry parallelism: the click sounds before the group turns out to have
    // nothing to offer, and the list, the current tolerance and the undo stack stay as they are.
    point->createDefaultTolerance(kTolGroupParallelism);
    EXPECT_EQ(mClicks.count, 1);
    EXPECT_EQ(tolCount(*point), 2);
    EXPECT_TRUE(&*point->tolerances().current() == &*position);
    EXPECT_EQ(gUndoStack.count(), 1);
}

// Walks through the groups of a skew line and then removes the current tolerance by name. The
// second half depends on the order in which the first half made them.
TEST_F(ToleranceBindingTest, aLinesGroupsGetTheirKindsAndNoneRemovesTheCurrentOne)
{
    // An earlier line in the list, as a candidate reference for the orientation groups.
    listed<LineFeature>(1);
    auto* line = listed<SkewFeature>(4);
    struct Case {
        int32_t group;
        int32_t type;
    };
    // Pairs of group and expected type. Straightness comes last, so it is the current one
    // afterwards, with the line angle as the next newest.
    for (const Case& c : {Case{0, kTolTypeBiDir2}, Case{4, kTolTypeParallelism}, Case{5, kTolTypePerpendicularity},
                          Case{9, kTolTypeLineAngle}, Case{7, kTolTypeStraightness}}) {
        SCOPED_TRACE(c.group);
        line->createDefaultTolerance(c.group);
        ASSERT_TRUE(line->tolerances().current().isValid());
        EXPECT_EQ(line->tolerances().current()->getToleranceType(), c.type);
    }
    EXPECT_EQ(tolCount(*line), 5);
    // The form value set in Shown is the actual here; the coordinates play no part.
    EXPECT_DOUBLE_EQ(tolAs<StraightnessTol>(line->tolerances().current())->storedAct(), 0.002);
    EXPECT_DOUBLE_EQ(tolAs<StraightnessTol>(line->tolerances().current())->storedZone(), kTolMissing);

    // The name of the current kind changes nothing.
    CountPtr<Tol> straightness = line->tolerances().current();
    line->setToleranceByName(text("TolStraightness"));
    EXPECT_TRUE(&*line->tolerances().current() == &*straightness);
    EXPECT_EQ(tolCount(*line), 5);

    // "None": the newest remaining becomes current and the centre pane is repainted.
    CountPtr<Control> centre(new Window(ScrRect(0, 0, 10, 10), 1023));
    gDesktop->addChild(centre);
    // Cleared after the window was added, so that a dirty flag below can come only from the
    // removal.
    centre->setDirty(false);
    // Compared as a difference, since requests may already be waiting from elsewhere.
    const int32_t requests = gPaintScheduler.pendingPaintIfNecessaryRequests();
    markUndo();
    line->setToleranceByName(text("None"));
    EXPECT_EQ(tolCount(*line), 4);
    EXPECT_FALSE(isListed(*line, straightness));
    ASSERT_TRUE(line->tolerances().current().isValid());
    // The line angle was made just before the straightness, so it is the newest of the four left.
    EXPECT_EQ(line->tolerances().current()->getToleranceType(), kTolTypeLineAngle);
    EXPECT_TRUE(centre->isDirty());
    EXPECT_EQ(gPaintScheduler.pendingPaintIfNecessaryRequests(), requests + 1);
    // Unlike making a tolerance, removing one leaves the undo stack alone.
    EXPECT_EQ(gUndoStack.count(), 1);
    // The desktop is global: the window has to be taken out again, and the flush works off the
    // request that was counted above.
    gDesktop->removeChild(&*centre);
    gPaintScheduler.flush();
}

// An orientation tolerance needs a reference, and a default looks one up in the list with the
// feature's own id, the group and the type.
TEST_F(ToleranceBindingTest, anOrientationDefaultReferencesTheNearestEarlierLine)
{
    auto* reference = listed<LineFeature>(1);
    auto* line = listed<LineFeature>(2);
    // Real line results in place of the shown ones, both in the same plane.
    CountPtr<MathFeat> a(new MathLine), b(new MathLine);
    a->setProjection(Projection::kXY);
    b->setProjection(Projection::kXY);
    reference->setMathFeat(a);
    line->setMathFeat(b);
    line->project(3);
    line->createDefaultTolerance(kTolGroupPerpendicularity);
    const PerpendicularityTol* p = tolAs<PerpendicularityTol>(line->tolerances().current());
    ASSERT_NE(p, nullptr);
    // The expected id comes from the list's own search, so this pins down the arguments of the
    // search and not which feature it finds; a later case with a fixed table does that.
    EXPECT_EQ(p->getRefId(), list().findReferenceFeature(2, kTolGroupPerpendicularity, kTolTypePerpendicularity));
    EXPECT_EQ(p->getRefType(), 0);
    EXPECT_DOUBLE_EQ(p->storedZone(), kTolMissing);
}

// The basic rule of a rebuild: a new object with fresh actuals, and the stored nominals and zones
// unchanged.
TEST_F(ToleranceBindingTest, aRebuildTakesTheNewActualsAndKeepsTheStoredValues)
{
    auto* point = listed<PointFeature>(1);
    // The zones of x differ, 0.1 below and 0.2 above, so that swapping them would be noticed.
    CountPtr<Tol> old(new BiDir2Tol(1, 0, part(0, 10.0, 10.0, 0.1, 0.2), part(1, 2.0, 2.0, 0.1, 0.1),
                                    part(2, 3.0, 3.0, 0.1, 0.1), 3));
    point->tolerances().add(old);
    point->axes[0] = 10.05;
    markUndo();
    list().reapplyTolerances();
    const BiDir2Tol* bidir = tolAs<BiDir2Tol>(point->tolerances().current());
    ASSERT_NE(bidir, nullptr);
    EXPECT_FALSE(&*point->tolerances().current() == &*old);
    // The old object has to leave the list, or the group would hold two tolerances.
    EXPECT_FALSE(isListed(*point, old));
    EXPECT_EQ(tolCount(*point), 1);
    expectPart(bidir->getXTol(), 0, 10.05, 10.0, 0.1, 0.2);
    // 10.05 is 0.05 over the nominal 10.0 and the upper zone is 0.2; y and z are on their
    // nominals.
    EXPECT_EQ(bidir->getResult(), kTolPass);
    // A rebuild is not an edit by the user, and the marker survives it.
    EXPECT_EQ(gUndoStack.count(), 1);
}

// The display rounds 0.005 mm to 0.0002 inch; a rebuild in inch must carry the stored 0.005.
TEST_F(ToleranceBindingTest, aRebuildInInchKeepsTheStoredMillimetres)
{
    // 0.005 is used as a zone in x and as a nominal in y, since both could be lost to rounding on
    // the way through a rebuild.
    auto* point = listed<PointFeature>(1);
    point->tolerances().add(CountPtr<Tol>(new BiDir2Tol(
        1, 0, part(0, 1.0, 1.0, 0.005, 0.005), part(1, 2.0, 0.005, 0.1, 0.1), part(2, 3.0, 3.0, 0.1, 0.1), 3)));
    auto* line = listed<LineFeature>(2);
    line->tolerances().add(CountPtr<Tol>(new ParallelismTol(2, 1, 0.005, 0, 1)));
    // The angular zones, about 0.0007 degrees, are finer than the 0.001 degree to which the angle
    // getter rounds.
    line->tolerances().add(CountPtr<Tol>(new LineAngleTol(2, 1, 6, 0.5, 0.5, 0.0000123, 0.0000123, 0)));
    auto* slot = listed<SlotFeature>(3);
    slot->createDefaultTolerance(kTolGroupPosition);
    BiDir4Tol* four = tolAs<BiDir4Tol>(slot->tolerances().current());
    // Replaces just the width part; the other parts are handed back as they were.
    four->setValues(four->getXTol(), four->getYTol(), four->getZTol(), four->getLengthTol(),
                    part(8, 10.0, 10.005, 0.005, 0.005), 3);
    // Switched after the tolerances were made, so the stored millimetres were never seen through
    // an inch display before the rebuild.
    gDisplaySettings->setInch(true);
    // Guards the test itself: 0.005 / 25.4 is 0.000197, shown as 0.0002, which is 0.00508 mm
    // again. If the display did not round, the checks below would prove nothing.
    ASSERT_NE(point->tolerances().current()->roundToDisplay(0.005), 0.005);
    list().reapplyTolerances();
    const BiDir2Tol* bidir = tolAs<BiDir2Tol>(point->tolerances().current());
    ASSERT_NE(bidir, nullptr);
    expectPart(bidir->getXTol(), 0, 1.0, 1.0, 0.005, 0.005);
    expectPart(bidir->getYTol(), 1, 2.0, 0.005, 0.1, 0.1);
    const ParallelismTol* parallel =
        tolAs<ParallelismTol>(line->tolerances().getToleranceOfGroup(kTolGroupParallelism));
    ASSERT_NE(parallel, nullptr);
    EXPECT_DOUBLE_EQ(parallel->storedZone(), 0.005);
    const LineAngleTol* angle = tolAs<LineAngleTol>(line->tolerances().getToleranceOfGroup(kTolGroupAngle));
    ASSERT_NE(angle, nullptr);
    EXPECT_DOUBLE_EQ(angle->storedLowerZone(), 0.0000123);
    ASSERT_NE(tolAs<BiDir4Tol>(slot->tolerances().current()), nullptr);
    expectPart(tolAs<BiDir4Tol>(slot->tolerances().current())->getWidthTol(), 8, 10.0, 10.005, 0.005, 0.005);
}

// The classes differ in what they take from the old tolerance. The cases here give the tolerance
// and the feature different projections and nominals, so that the source of each value can be
// seen.
TEST_F(ToleranceBindingTest, aRebuildFollowsEachClassesRules)
{
    auto* point = listed<PointFeature>(1);
    auto* line = listed<LineFeature>(2);
    const BiDirTol x = part(0, 1.0, 1.0, 0.1, 0.1), y = part(1, 2.0, 2.0, 0.1, 0.1), z = part(2, 3.0, 3.0, 0.1, 0.1);
    // Made in XY; the features are in YZ now.
    point->tolerances().add(CountPtr<Tol>(new BiDir2Tol(1, 0, x, y, z, 3)));
    line->tolerances().add(CountPtr<Tol>(new BiDir2Tol(2, 1, x, y, z, 3)));
    point->project(1);
    line->project(1);
    list().reapplyTolerances();
    // The point keeps the projection stored in the tolerance, although the point itself now shows
    // YZ.
    EXPECT_EQ(point->tolerances().current()->getProjection(), 3);
    // The line takes the projection of its present result instead.
    EXPECT_EQ(line->tolerances().current()->getProjection(), 1);

    // A three-value tolerance: a point's becomes a position tolerance, a line's stays as it was.
    point->tolerances().removeNewestOfGroup(kTolGroupPosition);
    line->tolerances().removeNewestOfGroup(kTolGroupPosition);
    // The x nominal of 5.0 is far from the actual 1.0 and the projection 2 differs from the
    // feature's 1, so both can be recognised after the change of type.
    CountPtr<Tol> pointOld(
        new BiDir3Tol(1, 0, part(0, 0, 5.0, 0.1, 0.1), y, z, part(7, 0, 0, 0, 0), 3, kTolGroupPosition, 2));
    CountPtr<Tol> lineOld = createToleranceOfType(kTolTypeBiDir3, 2, 1);
    point->tolerances().add(pointOld);
    line->tolerances().add(lineOld);
    list().reapplyTolerances();
    EXPECT_EQ(point->tolerances().current()->getToleranceType(), kTolTypeBiDir2);
    // Carried over from the old tolerance, as with the plain bidirectional kind.
    EXPECT_EQ(point->tolerances().current()->getProjection(), 2);
    expectPart(tolAs<BiDir2Tol>(point->tolerances().current())->getXTol(), 0, 1.0, 5.0, 0.1, 0.1);
    // The same object, still not evaluated: the line passed over it.
    EXPECT_TRUE(&*line->tolerances().current() == &*lineOld);
    EXPECT_EQ(lineOld->getResult(), kTolNotEvaluated);

    // Parallelism: the reference type goes back to 0, id and zone stay.
    CountPtr<Tol> parallel(new ParallelismTol(2, 1, 0.05, 5, 1));
    line->tolerances().add(parallel);
    // Called for the one tolerance, as the other one on the line is not the subject here.
    line->reapplyTolerance(parallel);
    const ParallelismTol* rebuilt = tolAs<ParallelismTol>(line->tolerances().current());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_FALSE(rebuilt == &*parallel);
    EXPECT_EQ(rebuilt->getRefType(), 0);
    EXPECT_EQ(rebuilt->getRefId(), 1);
    EXPECT_DOUBLE_EQ(rebuilt->storedZone(), 0.05);
    // With a zone given, the rebuild also evaluates the tolerance.
    EXPECT_NE(rebuilt->getResult(), kTolNotEvaluated);

    // True position: the new actuals, the stored nominals, zone and projection.
    CountPtr<Tol> rfs(new RFSTol(1, 0, 0, 0, 0, 1.5, 2.5, 3.5, 0.2, 2));
    // The group is emptied first, so that the count of 1 at the end can only mean that the rebuilt
    // tolerance took the old one's place.
    point->tolerances().removeNewestOfGroup(kTolGroupPosition);
    point->tolerances().add(rfs);
    point->reapplyTolerance(rfs);
    const RFSTol* position = tolAs<RFSTol>(point->tolerances().current());
    ASSERT_NE(position, nullptr);
    EXPECT_DOUBLE_EQ(position->getXAct(), 1.0);
    EXPECT_DOUBLE_EQ(position->storedYNom(), 2.5);
    EXPECT_DOUBLE_EQ(position->storedZone(), 0.2);
    // The 2 of the tolerance, not the 1 of the feature.
    EXPECT_EQ(position->getProjection(), 2);
    EXPECT_EQ(tolCount(*point), 1);
}

// The angle is brought into [0, pi) and stored as given; the getter rounds to 0.001 degree.
TEST_F(ToleranceBindingTest, aLineAngleIsRebuiltInTheHalfTurn)
{
    // The shown values below are rounded in decimal degrees.
    gDisplaySettings->setDms(false);
    struct Case {
        double angle, stored, shown;
    };
    // One angle above the range and one below. 3.5 - pi is 0.358407, or 20.5352 degrees; rounded
    // to 20.535 degrees it reads 0.358403. -0.5 has a half turn added and gives 2.641593, shown as
    // 2.641591.
    for (const Case& c : {Case{3.5, 3.5 - kPi, 0.358403}, Case{-0.5, kPi - 0.5, 2.641591}}) {
        SCOPED_TRACE(c.angle);
        // The list is not cleared between the cases, so the count supplies an unused id.
        auto* line = listed<LineFeature>(int32_t(list().getCount()) + 1);
        CountPtr<Tol> old(new LineAngleTol(1, 1, 6, 0.1, 0.2, 0.01, 0.02, 0));
        line->tolerances().add(old);
        line->angle = c.angle;
        line->reapplyTolerance(old);
        const LineAngleTol* a = tolAs<LineAngleTol>(line->tolerances().current());
        ASSERT_NE(a, nullptr);
        EXPECT_DOUBLE_EQ(a->storedAct(), c.stored);
        EXPECT_NEAR(a->getAct(), c.shown, 5e-7);
        EXPECT_DOUBLE_EQ(a->storedNom(), 0.2);
        EXPECT_DOUBLE_EQ(a->storedUpperZone(), 0.02);
        EXPECT_EQ(a->getAxisId(), 6);
    }
}

// Slots and rectangles have one position kind, made of five parts. The case goes through the
// default, the pick by name, the rebuild and a kind that a slot leaves alone.
TEST_F(ToleranceBindingTest, slotsAndRectanglesCarryPositionLengthAndWidth)
{
    auto* slot = listed<SlotFeature>(1);
    slot->project(2);
    slot->createDefaultTolerance(kTolGroupPosition);
    const BiDir4Tol* four = tolAs<BiDir4Tol>(slot->tolerances().current());
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->getToleranceType(), kTolTypeBiDir4);
    // In projection 2 as well, the parts follow the display order, so the first one is 1.0.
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
    CountPtr<Tol> own = rectangle->tolerances().current();
    // The name matches the current tolerance, so the object stays and any edited zones would stay
    // with it.
    rectangle->setToleranceByName(text("TolBidir"));
    EXPECT_TRUE(&*rectangle->tolerances().current() == &*own);
    rectangle->tolerances().removeNewestOfGroup(kTolGroupPosition);
    // Here the length part has the axis id 5 where the class's own default uses 7, and its
    // numbers, 4 and 5, differ from the feature's 30 and 10.
    rectangle->tolerances().add(
        CountPtr<Tol>(new BiDir4Tol(2, 9, part(0, 0, 0, 0, 0), part(1, 0, 0, 0, 0), part(2, 0, 0, 0, 0),
                                    part(5, 4, 4, 0, 0), part(8, 5, 5, 0, 0), 4, kTolGroupPosition, 3)));
    ASSERT_EQ(plainStr(rectangle->tolerances().current()->getNameText()), keyText("TolWidth"));
    // The names differ now, so the tolerance is replaced: the nominals below are the feature's
    // values and not those of the old tolerance.
    rectangle->setToleranceByName(text("TolBidir"));
    EXPECT_EQ(tolCount(*rectangle), 1);
    EXPECT_DOUBLE_EQ(rectangle->tolerances().current()->values().length.nominal, 30.0);
    EXPECT_DOUBLE_EQ(rectangle->tolerances().current()->values().width.nominal, 10.0);
    EXPECT_EQ(gLastPositionTolKind, 0);

    // A rebuild: new actuals, edited nominals and zones kept, the axis ids fixed again.
    slot->tolerances().removeNewestOfGroup(kTolGroupPosition);
    // All five parts have the axis id 3 on purpose; the rebuild must give them 0, 1, 2, 7 and 8
    // whatever it finds.
    CountPtr<Tol> edited(new BiDir4Tol(1, 9, part(3, 0, 1.0, 0.1, 0.1), part(3, 0, 2.0, 0.1, 0.1),
                                       part(3, 0, 3.0, 0.1, 0.1), part(3, 0, 30.1, 0.1, 0.1),
                                       part(3, 0, 10.0, 0.01, 0.01), 4, kTolGroupPosition, 1));
    slot->tolerances().add(edited);
    slot->width = 10.02;
    list().reapplyTolerances();
    four = tolAs<BiDir4Tol>(slot->tolerances().current());
    ASSERT_NE(four, nullptr);
    expectPart(four->getLengthTol(), 7, 30.0, 30.1, 0.1, 0.1);
    expectPart(four->getWidthTol(), 8, 10.02, 10.0, 0.01, 0.01);
    EXPECT_EQ(four->getXTol().getAxisId(), 0);
    EXPECT_EQ(four->getZTol().getAxisId(), 2);
    // The projection stored in the tolerance; the slot itself is in 2.
    EXPECT_EQ(four->getProjection(), 1);
    // The width, 10.02, is 0.02 over its nominal with a zone of 0.01. One part out of its zone
    // fails the whole tolerance.
    EXPECT_EQ(four->getResult(), kTolFail);

    // A true position tolerance is not the slot's to rebuild.
    CountPtr<Tol> rfs(new RFSTol(1, 9, 0, 0, 0, 0, 0, 0, 0.1, 3));
    slot->tolerances().add(rfs);
    slot->reapplyTolerance(rfs);
    EXPECT_TRUE(&*slot->tolerances().current() == &*rfs);
    EXPECT_EQ(rfs->getResult(), kTolNotEvaluated);
    // The rebuilt four-part tolerance and the untouched true position.
    EXPECT_EQ(tolCount(*slot), 2);
}

// A distance has a length but no width, so whatever type the tolerance arrives with, the class
// puts back its own three-value type.
TEST_F(ToleranceBindingTest, distancesCarryTheirLengthAndComeBackAsThreeValues)
{
    auto* distance = listed<DistanceFeature>(1);
    distance->createDefaultTolerance(kTolGroupDistance);
    const BiDir3Tol* three = tolAs<BiDir3Tol>(distance->tolerances().current());
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->getToleranceType(), kTolTypeBiDir3Distance);
    EXPECT_EQ(three->getToleranceGroup(), kTolGroupDistance);
    // For a distance the length part has the axis id 5, not the 7 that a slot uses.
    expectPart(three->getLengthTol(), 5, 30.0, 30.0, kTolMissing, kTolMissing);
    EXPECT_EQ(plainStr(three->getNameText()), keyText("TolWidth"));

    // A file's type-17 tolerance comes back as type 16 with its first four parts.
    distance->tolerances().removeNewestOfGroup(kTolGroupDistance);
    // The actuals are 0 and the width nominal is 99.0: neither may be found after the rebuild.
    CountPtr<Tol> file(new BiDir4Tol(1, 10, part(0, 0, 1.0, 0.1, 0.1), part(1, 0, 2.0, 0.1, 0.1),
                                     part(2, 0, 3.0, 0.1, 0.1), part(7, 0, 30.0, 0.2, 0.2), part(8, 0, 99.0, 0.1, 0.1),
                                     kTolTypeBiDir4Distance, kTolGroupDistance, 3));
    distance->tolerances().add(file);
    list().reapplyTolerances();
    three = tolAs<BiDir3Tol>(distance->tolerances().current());
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->getToleranceType(), kTolTypeBiDir3Distance);
    // The zones 0.2 and the nominal come from the old length part, while its axis id changes from
    // 7 to 5.
    expectPart(three->getLengthTol(), 5, 30.0, 30.0, 0.2, 0.2);
    // Passes because the actuals were read again; with the old zeros the deviations would be far
    // outside the zones.
    EXPECT_EQ(three->getResult(), kTolPass);
    EXPECT_EQ(tolCount(*distance), 1);

    // "TolWidth" over a type-17 tolerance named otherwise leaves one group-8 tolerance.
    distance->tolerances().removeNewestOfGroup(kTolGroupDistance);
    distance->tolerances().add(createToleranceOfType(kTolTypeBiDir4Distance, 1, 10));
    distance->setToleranceByName(text("TolWidth"));
    // Replaced and not added, although the two types are different.
    EXPECT_EQ(tolCount(*distance), 1);
    EXPECT_EQ(distance->tolerances().current()->getToleranceType(), kTolTypeBiDir3Distance);
}

// Separates the default, where the nominal equals the actual, from the rebuild, where the nominal
// stays at what was stored.
TEST_F(ToleranceBindingTest, anAngleKeepsItsNominalThroughARebuild)
{
    auto* angle = listed<AngleFeature>(1);
    angle->angle = 1.2;
    angle->createDefaultTolerance(kTolGroupAngle);
    const AngleTol* a = tolAs<AngleTol>(angle->tolerances().current());
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(a->storedAct(), 1.2);
    EXPECT_DOUBLE_EQ(a->storedNom(), 1.2);
    EXPECT_DOUBLE_EQ(a->storedLowerZone(), kTolMissing);
    EXPECT_EQ(a->getAxisId(), 6);
    // Only the measured angle moves; the 1.2 below must come from the tolerance.
    angle->angle = 1.25;
    list().reapplyTolerances();
    a = tolAs<AngleTol>(angle->tolerances().current());
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(a->storedAct(), 1.25);
    EXPECT_DOUBLE_EQ(a->storedNom(), 1.2);
    // The name of another class does nothing; "None" leaves no tolerance.
    angle->setToleranceByName(text("TolBidir"));
    EXPECT_EQ(tolCount(*angle), 1);
    // Removing the last tolerance leaves no current one, so callers have to test current() before
    // they use it.
    angle->setToleranceByName(text("None"));
    EXPECT_EQ(tolCount(*angle), 0);
    EXPECT_FALSE(angle->tolerances().current().isValid());
}

// ---- Circles, arcs, spheres, cylinders, planes and cones ----

TEST_F(ToleranceBindingTest, aRoundFeaturesSizeIsTheDiameterOrTheRadiusAsItsClassesSettingSays)
{
    // The first three are the settings, then the class, then what the size part must look like:
    // axis id 4 goes with a diameter, 6 with a radius. With a radius of 5 the size is 10 or 5.
    struct Case {
        bool circle, arc, sphere;
        bool arcFeature;
        int16_t axis;
        double size;
        bool radius;
    };
    // The arc reads its own setting, never the circle's.
    for (const Case& c :
         {Case{false, true, true, false, 4, 10.0, false}, Case{true, false, false, false, 6, 5.0, true},
          Case{true, false, true, true, 4, 10.0, false}, Case{false, true, false, true, 6, 5.0, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << "circle " << c.circle << " arc " << c.arc << " arc feature " << c.arcFeature);
        // Releases the feature of the previous case, which also makes the id 1 free again.
        list().clear();
        setRadiusChoices(c.circle, c.arc, c.sphere);
        Feature* round = c.arcFeature ? static_cast<Feature*>(listed<ArcFeature>(1)) : listed<CircleFeature>(1);
        markUndo();
        round->createDefaultTolerance(kTolGroupPosition);
        // A round feature's default clears the undo stack just as a point's does.
        EXPECT_EQ(gUndoStack.count(), 0);
        const BiDir2WithSizeTol* sized = tolAs<BiDir2WithSizeTol>(round->tolerances().current());
        ASSERT_NE(sized, nullptr);
        expectPart(sized->getSizeTol(), c.axis, c.size, c.size, kTolMissing, kTolMissing);
        EXPECT_EQ(sized->isRadius(), c.radius);
        // Nominal the actual, from the display axes.
        expectPart(sized->getXTol(), 0, 1.0, 1.0, kTolMissing, kTolMissing);
        expectPart(sized->getZTol(), 2, 3.0, 3.0, kTolMissing, kTolMissing);
        EXPECT_EQ(sized->getProjection(), 3);
        EXPECT_EQ(sized->getResult(), kTolNotEvaluated);
    }

    // A sphere reads "SphereRadDiam" whatever "CirRadDiam" says; a cylinder the circles' setting.
    setRadiusChoices(false, false, true);
    auto* sphere = listed<SphereFeature>(2);
    sphere->createDefaultTolerance(kTolGroupPosition);
    ASSERT_NE(tolAs<BiDir2WithSizeTol>(sphere->tolerances().current()), nullptr);
    expectPart(tolAs<BiDir2WithSizeTol>(sphere->tolerances().current())->getSizeTol(), 6, 5.0, 5.0, kTolMissing,
               kTolMissing);
    EXPECT_TRUE(tolAs<BiDir2WithSizeTol>(sphere->tolerances().current())->isRadius());
    auto* cylinder = listed<CylinderFeature>(3);
    cylinder->createDefaultTolerance(kTolGroupPosition);
    // With the remembered kind at 0 a cylinder's default is already a true position with size, so
    // this name leaves it in place.
    cylinder->setToleranceByName(text("TolTruePos"));
    const RFSWithSizeTol* rfs = tolAs<RFSWithSizeTol>(cylinder->tolerances().current());
    ASSERT_NE(rfs, nullptr);
    // A diameter, although the sphere's setting asks for a radius.
    expectPart(rfs->getSizeTol(), 4, 10.0, 10.0, kTolMissing, kTolMissing);
    EXPECT_FALSE(rfs->isRadius());
    EXPECT_TRUE(rfs->isBoss());
    EXPECT_DOUBLE_EQ(rfs->storedXNom(), 1.0);
    EXPECT_DOUBLE_EQ(rfs->storedZone(), kTolMissing);
}

// The remembered kind is one number that each class reads in its own numbering.
TEST_F(ToleranceBindingTest, theRememberedKindSteersEveryClassByItsNumber)
{
    // Circles count from 0: bidirectional, true position, MMC, LMC. Cylinders have no
    // bidirectional kind and count from the true position, so MMC is 1 and LMC 2. MMC picked on a
    // circle stores 2, which a cylinder reads as LMC. A number that a class does not have gives
    // its kind 0: the 3 of a circle's LMC makes a true position on a cylinder.
    struct Pick {
        const char* on;  // the class the kind is picked on
        const char* key;
        int32_t kind;
        int32_t circle, sphere, cylinder;  // the type of the next default of each
    };
    for (const Pick& p :
         {Pick{"point", "TolBidir", 0, kTolTypeBiDir2WithSize, kTolTypeBiDir2WithSize, kTolTypeRfsWithSize},
          Pick{"point", "TolTruePos", 1, kTolTypeRfsWithSize, kTolTypeRfsWithSize, kTolTypeMmc},
          Pick{"circle", "TolMMC", 2, kTolTypeMmc, kTolTypeBiDir2WithSize, kTolTypeLmc},
          Pick{"circle", "TolLMC", 3, kTolTypeLmc, kTolTypeBiDir2WithSize, kTolTypeRfsWithSize},
          Pick{"cylinder", "TolTruePos", 0, kTolTypeBiDir2WithSize, kTolTypeBiDir2WithSize, kTolTypeRfsWithSize},
          Pick{"cylinder", "TolMMC", 1, kTolTypeRfsWithSize, kTolTypeRfsWithSize, kTolTypeMmc},
          Pick{"cylinder", "TolLMC", 2, kTolTypeMmc, kTolTypeBiDir2WithSize, kTolTypeLmc},
          Pick{"sphere", "TolTruePos", 1, kTolTypeRfsWithSize, kTolTypeRfsWithSize, kTolTypeMmc}}) {
        SCOPED_TRACE(::testing::Message() << p.key << " on a " << p.on);
        list().clear();
        // Starts from a different number, so the pick has to write its own. It also makes the
        // first default a different kind from the picked one; with the same name the pick would do
        // nothing.
        gLastPositionTolKind = p.kind == 0 ? 1 : 0;
        Feature* picked = std::string(p.on) == "point"      ? static_cast<Feature*>(listed<PointFeature>(1))
                          : std::string(p.on) == "circle"   ? static_cast<Feature*>(listed<CircleFeature>(1))
                          : std::string(p.on) == "cylinder" ? static_cast<Feature*>(listed<CylinderFeature>(1))
                                                            : static_cast<Feature*>(listed<SphereFeature>(1));
        picked->createDefaultTolerance(kTolGroupPosition);
        markUndo();
        picked->setToleranceByName(text(p.key));
        EXPECT_EQ(gLastPositionTolKind, p.kind);
        EXPECT_EQ(tolCount(*picked), 1);
        // Changing the kind by name clears the undo stack, while choosing "None" does not.
        EXPECT_EQ(gUndoStack.count(), 0);
        const int32_t types[3] = {p.circle, p.sphere, p.cylinder};
        // In the same order as types above.
        Feature* next[3] = {listed<CircleFeature>(2), listed<SphereFeature>(3), listed<CylinderFeature>(4)};
        for (int32_t i = 0; i < 3; ++i) {
            // Making a default must not rewrite the remembered number, or the second and third
            // class would read a changed one.
            next[i]->createDefaultTolerance(kTolGroupPosition);
            ASSERT_TRUE(next[i]->tolerances().current().isValid());
            EXPECT_EQ(next[i]->tolerances().current()->getToleranceType(), types[i]) << "feature " << i + 2;
        }
    }
}

// The material side of the result decides between boss and bore for MMC and LMC, and the two
// differ in what they assume without a result. A true position with size does not look at it.
TEST_F(ToleranceBindingTest, theMaterialSideMakesABossOrABore)
{
    // For MMC the table has a boss with material 1 alone; 2, 0 and no result give a bore. For LMC
    // no result gives a boss and 2 a bore. MMC is kind 2 on a circle but 1 on a cylinder.
    struct Case {
        bool cylinder;
        int32_t kind;      // in the class's numbering
        int32_t material;  // -1: no result
        bool boss;
    };
    for (const Case& c :
         {Case{false, 2, 1, true}, Case{false, 2, 2, false}, Case{false, 2, 0, false}, Case{false, 2, -1, false},
          Case{false, 3, -1, true}, Case{false, 3, 2, false}, Case{false, 1, 2, true}, Case{true, 1, 2, false},
          Case{true, 1, 1, true}, Case{true, 1, -1, false}, Case{true, 2, -1, true}, Case{true, 0, 2, true},
          Case{true, 0, 1, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << "cylinder " << c.cylinder << " kind " << c.kind << " material " << c.material);
        list().clear();
        // Set directly, which chooses the kind of the default without a pick on another feature.
        gLastPositionTolKind = c.kind;
        Feature* f = c.cylinder ? static_cast<Feature*>(listed<CylinderFeature>(1)) : listed<CircleFeature>(1);
        if (c.material < 0) {
            f->setMathFeat(CountPtr<MathFeat>());
        } else {
            if (c.cylinder)
                giveMaterial<MathCylinder>(*f, c.material);
            else
                giveMaterial<MathCircle>(*f, c.material);
        }
        f->createDefaultTolerance(kTolGroupPosition);
        // The common base of the three sized kinds, so one check serves them all.
        const BossBoreTol* sized = tolAs<BossBoreTol>(f->tolerances().current());
        ASSERT_NE(sized, nullptr);
        EXPECT_EQ(sized->isBoss(), c.boss);
    }
    // Picked by name the same rule holds; a true position with size is a boss on every side.
    list().clear();
    auto* bore = listed<CylinderFeature>(1);
    giveMaterial<MathCylinder>(*bore, 2);
    // The last case left the remembered kind at 0, so this default is a true position and the pick
    // of MMC below is a real change.
    bore->createDefaultTolerance(kTolGroupPosition);
    bore->setToleranceByName(text("TolMMC"));
    ASSERT_NE(tolAs<MMCTol>(bore->tolerances().current()), nullptr);
    EXPECT_FALSE(tolAs<MMCTol>(bore->tolerances().current())->isBoss());
    // Back on the same material 2 the true position is a boss again, so the flag is worked out
    // anew for each kind and not carried along.
    bore->setToleranceByName(text("TolTruePos"));
    ASSERT_NE(tolAs<RFSWithSizeTol>(bore->tolerances().current()), nullptr);
    EXPECT_TRUE(tolAs<RFSWithSizeTol>(bore->tolerances().current())->isBoss());
    EXPECT_EQ(tolCount(*bore), 1);
}

// Whether the size is a radius or a diameter belongs to the tolerance once it is made. The setting
// matters for new tolerances and must not turn a stored nominal of 5 into a diameter.
TEST_F(ToleranceBindingTest, aRoundRebuildKeepsTheToleranceOwnSizeKindAndStoredValues)
{
    auto* circle = listed<CircleFeature>(1);
    setRadiusChoices(true, true, true);
    circle->createDefaultTolerance(kTolGroupPosition);
    BiDir2WithSizeTol* sized = tolAs<BiDir2WithSizeTol>(circle->tolerances().current());
    ASSERT_NE(sized, nullptr);
    // Edited as a user would: a nominal away from the actual, uneven zones and a projection that
    // is not the feature's.
    sized->setValues(part(0, 1.0, 1.5, 0.1, 0.2), sized->getYTol(), sized->getZTol(), part(6, 5.0, 5.0, 0.01, 0.02),
                     true, 2);
    // The setting now says diameter; the radius grew to 6.
    setRadiusChoices(false, false, false);
    circle->radius = 6.0;
    circle->axes[0] = 1.05;
    markUndo();
    list().reapplyTolerances();
    sized = tolAs<BiDir2WithSizeTol>(circle->tolerances().current());
    ASSERT_NE(sized, nullptr);
    // The actual is 6 and not 12, because the tolerance says radius. The nominal 5 and the zones
    // are the stored ones.
    expectPart(sized->getSizeTol(), 6, 6.0, 5.0, 0.01, 0.02);
    expectPart(sized->getXTol(), 0, 1.05, 1.5, 0.1, 0.2);
    EXPECT_TRUE(sized->isRadius());
    EXPECT_EQ(sized->getProjection(), 2);
    // The radius is 1 over its nominal, with 0.02 allowed.
    EXPECT_EQ(sized->getResult(), kTolFail);
    EXPECT_EQ(gUndoStack.count(), 1);
    EXPECT_EQ(tolCount(*circle), 1);

    // Each sized true position kind comes back as its own class with everything but the actuals.
    struct Case {
        int32_t type;
        bool boss, radius;
    };
    for (const Case& c :
         {Case{kTolTypeMmc, false, true}, Case{kTolTypeLmc, true, false}, Case{kTolTypeRfsWithSize, true, true}}) {
        SCOPED_TRACE(c.type);
        auto* arc = listed<ArcFeature>(int32_t(list().getCount()) + 1);
        // The axis id has to agree with the radius flag: 6 for a radius, 4 for a diameter.
        const int16_t axis = c.radius ? 6 : 4;
        // An actual of 0 and a nominal of 9 match neither 5 nor 10, so an actual that was not
        // renewed is noticed.
        const BiDirTol size = part(axis, 0, 9.0, 0.05, 0.05);
        CountPtr<Tol> old;
        // All three are made with actuals of 0, nominals 1.5, 2.5 and 3.5 and a zone of 0.2; only
        // the class differs.
        if (c.type == kTolTypeMmc)
            old = CountPtr<Tol>(new MMCTol(1, 1, 0, 0, 0, 1.5, 2.5, 3.5, 0.2, size, c.boss, c.radius, 1));
        else if (c.type == kTolTypeLmc)
            old = CountPtr<Tol>(new LMCTol(1, 1, 0, 0, 0, 1.5, 2.5, 3.5, 0.2, size, c.boss, c.radius, 1));
        else
            old = CountPtr<Tol>(new RFSWithSizeTol(1, 1, 0, 0, 0, 1.5, 2.5, 3.5, 0.2, size, c.boss, c.radius, 1));
        arc->tolerances().add(old);
        arc->reapplyTolerance(old);
        const BossBoreTol* rebuilt = tolAs<BossBoreTol>(arc->tolerances().current());
        ASSERT_NE(rebuilt, nullptr);
        // A new object, and by the next check of the same type: the rebuild must not fall back to
        // a common kind.
        EXPECT_FALSE(rebuilt == &*old);
        EXPECT_EQ(rebuilt->getToleranceType(), c.type);
        EXPECT_EQ(rebuilt->isBoss(), c.boss);
        EXPECT_EQ(rebuilt->isRadius(), c.radius);
        EXPECT_DOUBLE_EQ(rebuilt->storedXAct(), 1.0);
        EXPECT_DOUBLE_EQ(rebuilt->storedZAct(), 3.0);
        EXPECT_DOUBLE_EQ(rebuilt->storedYNom(), 2.5);
        EXPECT_DOUBLE_EQ(rebuilt->storedZone(), 0.2);
        EXPECT_EQ(rebuilt->getProjection(), 1);
        // Measured on the arc's radius of 5: 5 for a radius, 10 for a diameter, each beside the
        // stored nominal.
        expectPart(rebuilt->getSizeTol(), axis, c.radius ? 5.0 : 10.0, 9.0, 0.05, 0.05);
        EXPECT_NE(rebuilt->getResult(), kTolNotEvaluated);
        EXPECT_EQ(tolCount(*arc), 1);
    }

    // Position kinds without size are not a round feature's to rebuild.
    for (int32_t type : {kTolTypeBiDir2, kTolTypeRfs}) {
        SCOPED_TRACE(type);
        auto* other = listed<CircleFeature>(int32_t(list().getCount()) + 1);
        CountPtr<Tol> old = createToleranceOfType(type, other->getId(), 1);
        other->tolerances().add(old);
        other->reapplyTolerance(old);
        // Left in place and not evaluated: a round feature rebuilds position tolerances that carry
        // a size.
        EXPECT_TRUE(&*other->tolerances().current() == &*old);
        EXPECT_EQ(old->getResult(), kTolNotEvaluated);
        EXPECT_EQ(tolCount(*other), 1);
    }
}

// Tolerances of different groups live side by side on one circle. A pick by name works on the
// position group, whichever tolerance is current.
TEST_F(ToleranceBindingTest, aCirclesOtherGroupsAndNamesKeepToTheirOwn)
{
    auto* circle = listed<CircleFeature>(1);
    circle->createDefaultTolerance(kTolGroupRunout);
    CountPtr<Tol> runoutTol = circle->tolerances().current();
    ASSERT_NE(tolAs<RunoutTol>(runoutTol), nullptr);
    EXPECT_DOUBLE_EQ(tolAs<RunoutTol>(runoutTol)->storedZone(), kTolMissing);

    // A group the circle does not carry: the click only.
    mClicks.count = 0;
    circle->createDefaultTolerance(kTolGroupParallelism);
    EXPECT_EQ(mClicks.count, 1);
    EXPECT_EQ(tolCount(*circle), 1);
    EXPECT_TRUE(&*circle->tolerances().current() == &*runoutTol);

    // "TolBidir" with the runout current replaces group 0 and leaves the runout.
    circle->createDefaultTolerance(kTolGroupPosition);
    circle->setToleranceByName(text("TolTruePos"));
    // Makes the runout current, so that the pick cannot simply replace the current tolerance but
    // has to find the position group.
    circle->tolerances().setCurrent(runoutTol);
    circle->setToleranceByName(text("TolBidir"));
    // The runout and the new position tolerance; the true position is gone.
    EXPECT_EQ(tolCount(*circle), 2);
    ASSERT_NE(tolAs<BiDir2WithSizeTol>(circle->tolerances().current()), nullptr);
    EXPECT_TRUE(isListed(*circle, runoutTol));
    EXPECT_EQ(gLastPositionTolKind, 0);
    // The name of the current kind changes nothing: "True Position" is also the sized kind's name.
    circle->setToleranceByName(text("TolTruePos"));
    // Kept so that the second pick of the same name can be shown to leave the very same object.
    CountPtr<Tol> truePos = circle->tolerances().current();
    ASSERT_NE(tolAs<RFSWithSizeTol>(truePos), nullptr);
    circle->setToleranceByName(text("TolTruePos"));
    EXPECT_TRUE(&*circle->tolerances().current() == &*truePos);

    // Circularity takes the form error and keeps its zone through a rebuild.
    circle->createDefaultTolerance(kTolGroupCircularity);
    FormTol* circularity = tolAs<FormTol>(circle->tolerances().current());
    ASSERT_NE(circularity, nullptr);
    EXPECT_EQ(circularity->getToleranceType(), kTolTypeCircularity);
    EXPECT_DOUBLE_EQ(circularity->storedAct(), 0.002);
    // With a zone of 0.003 the present form error of 0.002 would pass; the 0.004 set next is over
    // it.
    circularity->setActAndZone(0.002, 0.003);
    circle->form = 0.004;
    list().reapplyTolerances();
    // Looked up by group, because after a rebuild of several tolerances the current one need not
    // be this one.
    const FormTol* rebuilt = tolAs<FormTol>(circle->tolerances().getToleranceOfGroup(kTolGroupCircularity));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_DOUBLE_EQ(rebuilt->storedAct(), 0.004);
    EXPECT_DOUBLE_EQ(rebuilt->storedZone(), 0.003);
    EXPECT_EQ(rebuilt->getResult(), kTolFail);
    // Runout, position and circularity, one of each group.
    EXPECT_EQ(tolCount(*circle), 3);
}

// Each orientation kind takes the nearest earlier feature that its group and type accept.
TEST_F(ToleranceBindingTest, theOrientationDefaultsOfEachClassLookUpTheirReference)
{
    gSystemConfig.setFull3D(true);
    // The position in the array is the id less 1, and the order in the list decides which feature
    // is the nearest earlier one. Adding or moving an entry changes the expected references below.
    Feature* features[8] = {
        inSpace<PlaneFeature>(1, new MathPlane),       inSpace<SphereFeature>(2, new MathSphere),
        inSpace<CylinderFeature>(3, new MathCylinder), inSpace<LevelFeature>(4, new MathPlane),
        inSpace<ConeFeature>(5, new MathCone),         inSpace<CylinderFeature>(6, new MathCylinder),
        inSpace<SphereFeature>(7, new MathSphere),     inSpace<CircleFeature>(8, new MathCircle)};
    struct Case {
        int32_t id, group, type;
        uint16_t reference;
    };
    // The level plane 4 finds the cylinder 3 for perpendicularity but goes back to the plane 1 for
    // coplanarity. The circle 8 takes the sphere 7 for concentricity, yet for runout it passes
    // over the sphere and takes the cylinder 6.
    for (const Case& c :
         {Case{4, 5, kTolTypePerpendicularity, 3}, Case{4, 4, kTolTypeCoplanarity, 1},
          Case{5, 4, kTolTypeParallelism, 4}, Case{5, 5, kTolTypePerpendicularity, 4},
          Case{6, 4, kTolTypeParallelism, 5}, Case{6, 5, kTolTypePerpendicularity, 5},
          Case{7, 1, kTolTypeConcentricity, 2}, Case{8, 1, kTolTypeConcentricity, 7}, Case{8, 3, kTolTypeRunout, 6}}) {
        SCOPED_TRACE(::testing::Message() << "feature " << c.id << " group " << c.group);
        Feature& f = *features[c.id - 1];
        f.createDefaultTolerance(c.group);
        // The base of all the orientation kinds in the table, which gives access to the reference
        // and the zone.
        const OrientTol* o = tolAs<OrientTol>(f.tolerances().current());
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->getToleranceType(), c.type);
        EXPECT_EQ(o->getRefId(), c.reference);
        EXPECT_EQ(o->getRefType(), 0);
        EXPECT_DOUBLE_EQ(o->storedZone(), kTolMissing);
    }
}

// What these classes do not recognise as theirs they leave untouched; what they do recognise they
// rebuild with the stored zone.
TEST_F(ToleranceBindingTest, planesConesAndCylindersRebuildTheirOwnKindsOnly)
{
    auto* plane = listed<PlaneFeature>(1);
    // The zone is 0.05, the reference type 5 and the reference id 7.
    CountPtr<Tol> perpendicular(new PerpendicularityTol(1, 2, 0.05, 5, 7));
    plane->tolerances().add(perpendicular);
    plane->reapplyTolerance(perpendicular);
    const PerpendicularityTol* p = tolAs<PerpendicularityTol>(plane->tolerances().current());
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p == &*perpendicular);
    EXPECT_DOUBLE_EQ(p->storedZone(), 0.05);
    // There is no feature 7 in the list, so the id is carried over and not looked up again.
    EXPECT_EQ(p->getRefId(), 7);
    EXPECT_EQ(p->getRefType(), 0);
    // Its own name changes nothing, and a plane has no other kind by name.
    CountPtr<Tol> current = plane->tolerances().current();
    plane->setToleranceByName(text("TolPerpendicularity"));
    plane->setToleranceByName(text("TolBidir"));
    EXPECT_TRUE(&*plane->tolerances().current() == &*current);
    EXPECT_EQ(tolCount(*plane), 1);
    // Flatness: the form error, its zone kept.
    plane->createDefaultTolerance(kTolGroupFlatness);
    ASSERT_NE(tolAs<FlatnessTol>(plane->tolerances().current()), nullptr);
    // The default has no zone, so one is given here for the rebuild to keep.
    tolAs<FlatnessTol>(plane->tolerances().current())->setActAndZone(0.002, 0.01);
    plane->form = 0.003;
    list().reapplyTolerances();
    ASSERT_NE(tolAs<FlatnessTol>(plane->tolerances().getToleranceOfGroup(kTolGroupFlatness)), nullptr);
    EXPECT_DOUBLE_EQ(tolAs<FlatnessTol>(plane->tolerances().getToleranceOfGroup(kTolGroupFlatness))->storedAct(),
                     0.003);
    EXPECT_DOUBLE_EQ(tolAs<FlatnessTol>(plane->tolerances().getToleranceOfGroup(kTolGroupFlatness))->storedZone(),
                     0.01);
    // The perpendicularity and the flatness, both replaced by the rebuild and neither doubled.
    EXPECT_EQ(tolCount(*plane), 2);

    // A cylinder leaves a runout as it is.
    auto* cylinder = listed<CylinderFeature>(2);
    CountPtr<Tol> runoutTol(new RunoutTol(2, 3, 0.1, 0, 1));
    cylinder->tolerances().add(runoutTol);
    cylinder->reapplyTolerance(runoutTol);
    // The same runout, not evaluated, even though it has a zone.
    EXPECT_TRUE(&*cylinder->tolerances().current() == &*runoutTol);
    EXPECT_EQ(runoutTol->getResult(), kTolNotEvaluated);
    // Its cylindricity takes the form error.
    cylinder->createDefaultTolerance(kTolGroupCylindricity);
    ASSERT_NE(tolAs<CylindricityTol>(cylinder->tolerances().current()), nullptr);
    EXPECT_DOUBLE_EQ(tolAs<CylindricityTol>(cylinder->tolerances().current())->storedAct(), 0.002);
    // A cone has no position.
    auto* cone = listed<ConeFeature>(3);
    cone->createDefaultTolerance(kTolGroupPosition);
    // No tolerance is made for a group that the class does not have, so nothing is there to become
    // current.
    EXPECT_EQ(tolCount(*cone), 0);
}

// The taper is brought into [0, pi) and stored as given; the getter rounds to 0.001 degree.
TEST_F(ToleranceBindingTest, aConesTaperIsTakenInTheHalfTurn)
{
    gDisplaySettings->setDms(false);
    auto* cone = listed<ConeFeature>(1);
    // Just below 0, so it lands just under the top of the range: pi - 0.001 is 3.140593, or
    // 179.9427 degrees, and the getter's 179.943 degrees read 3.140598.
    cone->taper = -0.001;
    cone->createDefaultTolerance(kTolGroupAngle);
    const ConeAngleTol* a = tolAs<ConeAngleTol>(cone->tolerances().current());
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(a->storedAct(), kPi - 0.001);
    // The nominal is brought into the range too; otherwise a fresh default would already deviate
    // by a half turn.
    EXPECT_DOUBLE_EQ(a->storedNom(), kPi - 0.001);
    EXPECT_NEAR(a->getAct(), 3.140598, 5e-7);
    EXPECT_EQ(a->getAxisId(), 6);
    EXPECT_DOUBLE_EQ(a->storedLowerZone(), kTolMissing);
    CountPtr<Tol> old(new ConeAngleTol(1, 4, 6, 0.1, 0.2, 0.01, 0.02, 0));
    // Takes the default away first, so that the old tolerance is the one of the angle group that
    // is rebuilt.
    cone->tolerances().removeNewestOfGroup(kTolGroupAngle);
    cone->tolerances().add(old);
    cone->taper = 3.5;
    list().reapplyTolerances();
    a = tolAs<ConeAngleTol>(cone->tolerances().current());
    ASSERT_NE(a, nullptr);
    // A half turn is taken off, giving about 0.3584, while the nominal stays at 0.2.
    EXPECT_DOUBLE_EQ(a->storedAct(), 3.5 - kPi);
    EXPECT_DOUBLE_EQ(a->storedNom(), 0.2);
    EXPECT_DOUBLE_EQ(a->storedUpperZone(), 0.02);
    EXPECT_EQ(tolCount(*cone), 1);
}

// The settings are chosen opposite for the sphere and the other round classes, then swapped, so
// that reading the wrong one fails in both halves.
TEST_F(ToleranceBindingTest, aSphereRebuildsItsPositionSizeAndCircularity)
{
    setRadiusChoices(true, true, false);
    auto* sphere = listed<SphereFeature>(1);
    sphere->createDefaultTolerance(kTolGroupPosition);
    BiDir2WithSizeTol* sized = tolAs<BiDir2WithSizeTol>(sphere->tolerances().current());
    ASSERT_NE(sized, nullptr);
    EXPECT_FALSE(sized->isRadius());
    // Gives the diameter a zone of 0.1 and keeps the three coordinates.
    sized->setValues(sized->getXTol(), sized->getYTol(), sized->getZTol(), part(4, 10.0, 10.0, 0.1, 0.1), false, 0);
    setRadiusChoices(false, false, true);
    sphere->radius = 5.02;
    list().reapplyTolerances();
    sized = tolAs<BiDir2WithSizeTol>(sphere->tolerances().current());
    ASSERT_NE(sized, nullptr);
    // Twice the radius of 5.02, as the tolerance was made for a diameter; the setting that now
    // says radius is not asked.
    expectPart(sized->getSizeTol(), 4, 10.04, 10.0, 0.1, 0.1);
    EXPECT_FALSE(sized->isRadius());
    // 10.04 is 0.04 over the nominal, inside the zone of 0.1.
    EXPECT_EQ(sized->getResult(), kTolPass);
    // "TolTruePos": a boss with the radius the setting now asks for; MMC is not a sphere's.
    sphere->setToleranceByName(text("TolTruePos"));
    const RFSWithSizeTol* rfs = tolAs<RFSWithSizeTol>(sphere->tolerances().current());
    ASSERT_NE(rfs, nullptr);
    EXPECT_TRUE(rfs->isBoss());
    // A pick makes a new tolerance and so reads the setting, unlike the rebuild above.
    EXPECT_TRUE(rfs->isRadius());
    EXPECT_EQ(gLastPositionTolKind, 1);
    // A name that the class does not offer changes nothing, even though the text is known.
    sphere->setToleranceByName(text("TolMMC"));
    EXPECT_TRUE(&*sphere->tolerances().current() == &*rfs);
    sphere->createDefaultTolerance(kTolGroupCircularity);
    EXPECT_EQ(sphere->tolerances().current()->getToleranceType(), kTolTypeCircularity);
    // The true position and the circularity.
    EXPECT_EQ(tolCount(*sphere), 2);
}

}  // namespace
