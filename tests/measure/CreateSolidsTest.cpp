/*
 * Drives the create windows for solids and skew lines with scripted keys and touches and checks
 * what comes out: the listed feature's geometry, the recorded program step, the undo stack and the
 * stored settings. Values usually enter through gSetupSettings, which a window reads when it
 * opens; the keys are queued next, and create() then runs the window against them. Refused input
 * and undo are checked through the same globals, so the tests clear gFeatureList, gShownWindows
 * and gBoxTexts between cases. The skew tests use a second fixture, because skewing also changes
 * the current reference frame and needs the datum operations installed.
 */
#include "CreateFixture.h"

#include "features/core/CircleFeature.h"
#include "features/core/SkewFeature.h"
#include "geometry/core/MathCone.h"
#include "geometry/core/MathCylinder.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/MathRectangle.h"
#include "geometry/core/MathSlot.h"
#include "geometry/core/MathSphere.h"
#include "geometry/windows/DatumOperations.h"
#include "measure/CreateSkewWindow.h"
#include "measure/ProgramStepCreateFeature.h"
#include "misc/SetupSettings.h"

#include <cmath>
#include <functional>

namespace {

// Absolute tolerance. The expected coordinates are of order 1 to 10, so this leaves room for the
// rounding of sines, cosines and square roots and for little else.
constexpr double kExact = 1e-12;
// Radians per degree, so that tables can be written in degrees: 30 * kDegree is about 0.5236.
constexpr double kDegree = 0.0174532925199433;

// Uses EXPECT, so one wrong component still lets the other two be reported. The failures name
// lines in here; the SCOPED_TRACE of the caller tells which case it was.
void expectAt(const Data3& actual, double x, double y, double z)
{
    EXPECT_NEAR(actual.x(), x, kExact);
    EXPECT_NEAR(actual.y(), y, kExact);
    EXPECT_NEAR(actual.z(), z, kExact);
}

// The cast is to a reference, so a solid of another class throws std::bad_cast instead of giving
// null. The local pointer ends on return: the reference is good only as long as the feature goes
// on holding the same solid.
template <class T>
T& solidOf(const CountPtr<Feature>& feature)
{
    CountPtr<MathFeat> result = feature->getMathFeat();
    return dynamic_cast<T&>(*result);
}

// Asks through the MathFeat base, so the caller need not name the class of the solid.
PosVec startOf(const CountPtr<Feature>& feature)
{
    PosVec p;
    feature->getMathFeat()->getStart(p);
    return p;
}

PosVec endOf(const CountPtr<Feature>& feature)
{
    PosVec p;
    feature->getMathFeat()->getEnd(p);
    return p;
}

// Gives 0 when there is no step list to ask, so a missing program and an empty one look alike
// here. Tests that compare counts start a recording first.
uint32_t stepCount()
{
    CountPtr<ProgramSteps> steps;
    return gProgramManager.getSteps(steps) ? steps->count() : 0u;
}

// The feature type of the last recorded step when it is a created feature's, else -1.
int32_t lastCreatedType()
{
    CountPtr<ProgramStep> last;
    gProgramManager.lastStep(last);
    CountPtr<Feature> held;
    // The order matters: `last` is dereferenced only after the validity check, and `held` is
    // looked at only after getFeature() has been asked to fill it.
    if (!last.isValid() || plainText(last->getTypeName()) != "ProgramStepCreateFeature" || !last->getFeature(held) ||
        !held.isValid())
        return -1;
    return held->getTypeCode();
}

// The settings as the next start-up reads them from the image.
CountPtr<SetupSettings> restarted()
{
    // A separate object is loaded and gSetupSettings stays as it is, so a setter that changed the
    // memory but not the image shows up as a difference between the two.
    CountPtr<SetupSettings> settings(new SetupSettings);
    settings->load();
    return settings;
}

}  // namespace

// Adds to CreateTest the texts of these windows, the full 3D setting, and the two halves of a
// refusal check: finishWith() makes the attempt and expectRefused() confirms that it left nothing
// behind.
class CreateSolidsTest : public CreateTest {
protected:
    void SetUp() override
    {
        CreateTest::SetUp();
        // Each key is inserted as its own text, so a message can be compared with the plain key,
        // as the failed skew does with "MeasurementFailure".
        for (const char* key : {"CreateSlot", "CreateRectangle", "CreateSphere", "CreatePlane", "CreateCylinder",
                                "CreateCone", "CreateSkew", "MeasurementFailure"})
            gCurrentText->insert(key, String(key));
        // Full 3D gives the slot and rectangle windows their Z row. A test of the two-dimensional
        // layout turns it off again after SetUp().
        gSystemConfig.setFull3D(true);
    }
    // FINISH on the window of the type as the settings leave it, then QUIT should it stay open.
    void finishWith(int32_t typeCode)
    {
        // Both keys have to be queued before create(), which runs the window against them. On
        // refused values FINISH leaves the window open, and the QUIT behind it is what ends the
        // run.
        key(kFinish);
        key(kQuit);
        create(typeCode);
    }
    // The window was refused: one message, nothing listed, recorded or pushed.
    void expectRefused(uint32_t stepsBefore)
    {
        // A fatal check, because the next line indexes the vector. It leaves this helper only; the
        // calling test goes on.
        ASSERT_EQ(gBoxTexts.size(), 1u);
        EXPECT_EQ(gBoxTexts[0], "IncorrectCreateData");
        // The zeros are absolute, not differences: the list and the undo stack must have been
        // empty before the attempt. In a loop of refusals this holds as long as no earlier case
        // created something.
        EXPECT_EQ(gFeatureList->getCount(), 0);
        EXPECT_EQ(stepCount(), stepsBefore);
        EXPECT_EQ(gUndoStack.count(), 0);
        EXPECT_EQ(gShownWindows.size(), 1u) << "the window stayed open until QUIT";
    }
};

// With the start-up values L = 3 and W = 1 a slot's centre line reaches (3 - 1) / 2 = 1 from the
// centre, to the middles of its round ends, while a rectangle's reaches 3 / 2 = 1.5. At 30 degrees
// in XY that puts the ends at (0.866, 0.5) and (1.299, 0.75).
TEST_F(CreateSolidsTest, slotAndRectangleLieAlongTheirAngleInTheProjectionPlane)
{
    struct Case {
        const char* name;
        int32_t type;
        int32_t projection;
        double theta;
        double ex, ey, ez;  // the end; the start is its mirror through the centre
        double half;        // radius or half width
        int32_t expectedProjection;
        double nx, ny, nz;
    };
    const double c30 = std::sqrt(3.0) / 2.0;
    // The angle counts from the first axis of the plane: at 0 a slot in YZ runs along Y and a
    // rectangle in ZX along Z, with the remaining axis as normal. The last two rows show that
    // "none" and "3D" name no plane a flat shape could lie in, so XY is taken.
    const Case cases[] = {
        {"slot XY", 8, Projection::kXY, M_PI / 6, c30, 0.5, 0, 0.5, Projection::kXY, 0, 0, 1},
        {"rectangle XY", 11, Projection::kXY, M_PI / 6, 1.5 * c30, 0.75, 0, 0.5, Projection::kXY, 0, 0, 1},
        {"slot YZ", 8, Projection::kYZ, 0.0, 0, 1, 0, 0.5, Projection::kYZ, 1, 0, 0},
        {"rectangle ZX", 11, Projection::kZX, 0.0, 0, 0, 1.5, 0.5, Projection::kZX, 0, 1, 0},
        {"slot none", 8, Projection::kNone, M_PI / 6, c30, 0.5, 0, 0.5, Projection::kXY, 0, 0, 1},
        {"rectangle 3D", 11, Projection::k3D, M_PI / 6, 1.5 * c30, 0.75, 0, 0.5, Projection::kXY, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, listed(0) would still be the first case's feature and the count check
        // would fail from the second case on.
        gFeatureList->clear();
        gShownWindows.clear();
        gSystemProjection.setCode(c.projection);
        // Both angles are set whatever the type; the window opened reads its own.
        gSetupSettings->setSlotAngle(c.theta);
        gSetupSettings->setRectangleAngle(c.theta);
        finishWith(c.type);
        ASSERT_EQ(gFeatureList->getCount(), 1);
        const CountPtr<Feature> feature = listed(0);
        ASSERT_EQ(feature->getTypeCode(), c.type);
        // Slot and rectangle are both read through CenterLineFeat, so one set of checks serves
        // them. Only the half width needs the concrete class, since a slot calls it a radius.
        auto& line = solidOf<CenterLineFeat>(feature);
        expectAt(line.getEndPos(), c.ex, c.ey, c.ez);
        expectAt(line.getStartPos(), -c.ex, -c.ey, -c.ez);
        double half = 0.0;
        if (c.type == 8)
            solidOf<MathSlot>(feature).getRadius(half);
        else
            solidOf<MathRectangle>(feature).getHalfWidth(half);
        EXPECT_NEAR(half, c.half, kExact);
        EXPECT_EQ(line.getProjection().getCode(), c.expectedProjection);
        UnitVec normal;
        // Fatal, because `normal` means nothing when the call reports that there is none.
        ASSERT_TRUE(line.getProjectionVec(normal));
        expectAt(normal, c.nx, c.ny, c.nz);
        ASSERT_EQ(gShownWindows.size(), 1u);
        // X, L, Y, W, Z, theta: the start-up values.
        ASSERT_EQ(gShownWindows[0].values.size(), 6u);
        // The expected ends in the table rest on these two numbers; a change of the start-up
        // length or width has to be carried into the table.
        EXPECT_NEAR(gShownWindows[0].values[1], 3.0, kExact);
        EXPECT_NEAR(gShownWindows[0].values[3], 1.0, kExact);
        EXPECT_EQ(gShownWindows[0].rect.getWidth(), 640);
    }
}

// A slot's centre line is L - W long, so W = L = 2 leaves it no length and no direction. A
// rectangle's is L long, so a square still has both ends.
TEST_F(CreateSolidsTest, aSlotNeedsAWidthBelowItsLengthWhereARectangleMayBeASquare)
{
    // Without a recording the step count would stay the same whether or not a refusal added a
    // step.
    startRecording();
    const uint32_t before = stepCount();
    struct Case {
        const char* name;
        int32_t type;
        double length, width;
    };
    for (const Case& c :
         {Case{"slot W = L", 8, 2.0, 2.0}, Case{"slot W = 0", 8, 2.0, 0.0}, Case{"rectangle W = 0", 11, 2.0, 0.0},
          Case{"rectangle W > L", 11, 2.0, 2.5}, Case{"rectangle W = L = 0", 11, 0.0, 0.0}}) {
        SCOPED_TRACE(c.name);
        gShownWindows.clear();
        gBoxTexts.clear();
        // Length and width go to both shapes; the type of the case decides which pair is used.
        gSetupSettings->setSlotLength(c.length);
        gSetupSettings->setSlotWidth(c.width);
        gSetupSettings->setRectangleLength(c.length);
        gSetupSettings->setRectangleWidth(c.width);
        finishWith(c.type);
        expectRefused(before);
    }
    // The square: its ends half its side from the centre.
    gBoxTexts.clear();
    // Same numbers that were refused for the slot: L = W = 2 at angle 0 puts the end at 2 / 2 = 1
    // on X.
    gSetupSettings->setRectangleLength(2.0);
    gSetupSettings->setRectangleWidth(2.0);
    gSetupSettings->setRectangleAngle(0.0);
    finishWith(11);
    EXPECT_TRUE(gBoxTexts.empty());
    ASSERT_EQ(gFeatureList->getCount(), 1);
    expectAt(solidOf<MathRectangle>(listed(0)).getEndPos(), 1.0, 0.0, 0.0);
    // This also shows that the recording was live, which gives the unchanged counts of the
    // refusals above their meaning.
    EXPECT_EQ(lastCreatedType(), 11);
}

// Leaving out the Z row must not move the rows below it, and a Z left from a three-dimensional
// session must not lift the slot out of the plane.
TEST_F(CreateSolidsTest, theTwoDimensionalClassHasNoZRowAndLaysTheSlotAtZZero)
{
    gSystemConfig.setFull3D(false);
    // Any value but 0 would do: it has to be overwritten, in the settings as well as in the
    // feature, for the checks below to pass.
    gSetupSettings->setSlotZ(5.0);
    finishWith(8);
    ASSERT_EQ(gShownWindows.size(), 1u);
    EXPECT_EQ(gShownWindows[0].values.size(), 5u);
    EXPECT_EQ(gShownWindows[0].boxes.back().getTop(), 180) << "theta keeps its row";
    ASSERT_EQ(gFeatureList->getCount(), 1);
    EXPECT_EQ(gSetupSettings->getSlotZ(), 0.0);
    EXPECT_NEAR(solidOf<MathSlot>(listed(0)).getEndPos().z(), 0.0, kExact);
}

// Unlike the flat shapes, the sphere keeps its Z row with full 3D off and even with the Z axis
// disabled. The same typed 10 gives radius 10 as "r" and 5 as diameter.
TEST_F(CreateSolidsTest, aSphereTakesItsSizeAsRadiusOrDiameterAlwaysIn3D)
{
    gSystemConfig.setFull3D(false);
    gSystemConfig.setZAxisEnabled(false);
    for (bool radius : {false, true}) {
        SCOPED_TRACE(radius);
        gFeatureList->clear();
        gShownWindows.clear();
        gSetupSettings->setSphereRadDiam(radius);
        typeEnter("1");
        typeEnter("2");
        typeEnter("3");
        // The size is typed without the entry key, so FINISH has to commit the box before the
        // sphere is built. A missing commit would leave the size the window opened with.
        key('1');
        key('0');
        key(kFinish);
        create(9);
        ASSERT_EQ(gFeatureList->getCount(), 1);
        auto& sphere = solidOf<MathSphere>(listed(0));
        expectAt(sphere.getCenterPos(), 1.0, 2.0, 3.0);
        double r = 0.0;
        sphere.getRadius(r);
        EXPECT_NEAR(r, radius ? 10.0 : 5.0, kExact);
        EXPECT_EQ(sphere.getProjection().getCode(), Projection::k3D);
        ASSERT_EQ(gShownWindows.size(), 1u);
        EXPECT_EQ(gShownWindows[0].values.size(), 4u) << "the Z row on every machine";
        EXPECT_EQ(gShownWindows[0].radiusIndex, radius ? 1 : 0);
    }
}

// The size is rejected, but the choice between radius and diameter belongs to the button: it is
// kept even though nothing is created.
TEST_F(CreateSolidsTest, aSphereOfSizeZeroIsRefusedWithTheChosenFlagAlreadyStored)
{
    // Starts from diameter, so that the flag can become true only through the touch. The touch
    // point lies 25 to the right of and 20 below the button's corner, safely inside it.
    gSetupSettings->setSphereRadDiam(false);
    gSetupSettings->setSphereSize(0.0);
    // The radius button (window at 150, 110; button at 25, 180) switches to "r".
    touch(150 + 50, 110 + 200);
    key(kFinish);
    key(kQuit);
    create(9);
    expectRefused(stepCount());
    EXPECT_TRUE(gSetupSettings->getSphereRadDiam());
    EXPECT_TRUE(restarted()->getSphereRadDiam()) << "written through to the image";
}

// h and g are the unit vectors along the two sides, and h x g = n in each row. With length 1 and
// the centre at the origin the corners are the sums of plus or minus h / 2 and g / 2.
TEST_F(CreateSolidsTest, aPlaneIsTheSquareAroundItsCentreAcrossItsNormal)
{
    struct Case {
        const char* name;
        double dx, dy, dz;
        double n[3], h[3], g[3];
    };
    const double r = std::sqrt(0.5);
    // The direction need not have length 1: (0, 0, -2) gives the normal (0, 0, -1), and (1, 1, 0)
    // gives (r, r, 0) with r about 0.7071.
    const Case cases[] = {
        {"start-up", 1, 0, 0, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"down", 0, 0, -2, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
        {"X before Y", 1, 1, 0, {r, r, 0}, {-r, r, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gFeatureList->clear();
        gSetupSettings->setPlaneDirectionX(c.dx);
        gSetupSettings->setPlaneDirectionY(c.dy);
        gSetupSettings->setPlaneDirectionZ(c.dz);
        finishWith(6);
        ASSERT_EQ(gFeatureList->getCount(), 1);
        auto& plane = solidOf<MathPlane>(listed(0));
        expectAt(plane.getNormal(), c.n[0], c.n[1], c.n[2]);
        const double* h = c.h;
        const double* g = c.g;
        // The corner names follow h as "right" and g as "up". In the start-up row lower left is
        // (0, -0.5, -0.5) and lower right is (0, 0.5, -0.5).
        expectAt(plane.m_ll, -0.5 * (h[0] + g[0]), -0.5 * (h[1] + g[1]), -0.5 * (h[2] + g[2]));
        expectAt(plane.m_lr, 0.5 * (h[0] - g[0]), 0.5 * (h[1] - g[1]), 0.5 * (h[2] - g[2]));
        expectAt(plane.m_ur, 0.5 * (h[0] + g[0]), 0.5 * (h[1] + g[1]), 0.5 * (h[2] + g[2]));
        expectAt(plane.m_ul, 0.5 * (g[0] - h[0]), 0.5 * (g[1] - h[1]), 0.5 * (g[2] - h[2]));
        EXPECT_EQ(plane.getProjection().getCode(), Projection::k3D);
    }
    // The start-up corners as numbers.
    gFeatureList->clear();
    // The last case left the direction at (1, 1, 0), so all three components are set again. Moving
    // the centre to X = 1 then shifts the corners in X alone.
    gSetupSettings->setPlaneDirectionX(1.0);
    gSetupSettings->setPlaneDirectionY(0.0);
    gSetupSettings->setPlaneDirectionZ(0.0);
    gSetupSettings->setPlaneCenterX(1.0);
    finishWith(6);
    ASSERT_EQ(gFeatureList->getCount(), 1);
    expectAt(solidOf<MathPlane>(listed(0)).m_ll, 1.0, -0.5, -0.5);
    expectAt(solidOf<MathPlane>(listed(0)).m_ur, 1.0, 0.5, 0.5);
}

TEST_F(CreateSolidsTest, refusedValuesOfPlaneCylinderAndCone)
{
    startRecording();
    const uint32_t before = stepCount();
    struct Case {
        const char* name;
        int32_t type;
        std::function<void(SetupSettings&)> set;
    };
    // Some rows rely on start-up values. The cylinder runs from the origin to (1, 0, 0), so end X
    // = 0 makes its ends coincide; the cone's point is (1, 0, 0) and its apex the origin, so point
    // X = 0 puts one on the other.
    const Case cases[] = {
        {"plane L 0", 6, [](SetupSettings& s) { s.setPlaneLength(0.0); }},
        {"plane direction 0", 6, [](SetupSettings& s) { s.setPlaneDirectionX(0.0); }},
        {"cylinder size 0", 3, [](SetupSettings& s) { s.setCylinderSize(0.0); }},
        {"cylinder ends equal", 3, [](SetupSettings& s) { s.setCylinderEndX(0.0); }},
        {"cone height 0", 2, [](SetupSettings& s) { s.setConeHeight(0.0); }},
        {"cone height beyond the apex", 2,
         [](SetupSettings& s) {
             // Moves the point to (0, 0, 10), at distance 10 from the apex at the origin. A height
             // of 10.001 would make the cone start beyond its own apex.
             s.setConePointX(0.0);
             s.setConePointZ(10.0);
             s.setConeHeight(10.001);
         }},
        {"cone apex on the point", 2, [](SetupSettings& s) { s.setConePointX(0.0); }},
        {"taper 0.99", 2, [](SetupSettings& s) { s.setConeTaperAngle(0.99 * kDegree); }},
        {"taper 90", 2, [](SetupSettings& s) { s.setConeTaperAngle(90 * kDegree); }},
        {"taper 200", 2, [](SetupSettings& s) { s.setConeTaperAngle(200 * kDegree); }},
        {"taper -30", 2, [](SetupSettings& s) { s.setConeTaperAngle(-30 * kDegree); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh settings for each case, so that a refused value does not stay behind and cause the
        // next refusal. `c.set` must run after this, since it has to change the object the window
        // will read.
        gSetupSettings = new SetupSettings();
        gShownWindows.clear();
        gBoxTexts.clear();
        c.set(*gSetupSettings);
        finishWith(c.type);
        expectRefused(before);
    }
}

// Two lifetimes are told apart: the radius or diameter choice is written to the settings image,
// while the typed axis lasts only until the next start.
TEST_F(CreateSolidsTest, aCylinderRunsBetweenItsEndsAndItsChoiceOutlivesARestart)
{
    finishWith(3);
    ASSERT_EQ(gFeatureList->getCount(), 1);
    auto& first = solidOf<MathCylinder>(listed(0));
    expectAt(first.getStartPos(), 0, 0, 0);
    expectAt(first.getEndPos(), 1, 0, 0);
    // The start-up size 1 counts as a diameter here, hence 0.5. Further down the same size is
    // taken as radius and gives 1.0.
    double radius = 0.0;
    first.getRadius(radius);
    EXPECT_NEAR(radius, 0.5, kExact);
    EXPECT_EQ(first.getProjection().getCode(), Projection::k3D);
    ASSERT_EQ(gShownWindows.size(), 1u);
    EXPECT_EQ(gShownWindows[0].radiusIndex, 0);

    // "r" chosen in the window, the axis changed in one component only.
    gFeatureList->clear();
    // End X goes back to the start's 0, and Z alone differs. The ends (0, 0, 0) and (0, 0, -2) are
    // therefore still distinct and must be accepted.
    gSetupSettings->setCylinderEndX(0.0);
    gSetupSettings->setCylinderEndZ(-2.0);
    // The radius button of the size row (window at 150, 110; button at 25, 233).
    touch(150 + 50, 110 + 253);
    finishWith(3);
    ASSERT_EQ(gFeatureList->getCount(), 1);
    auto& second = solidOf<MathCylinder>(listed(0));
    expectAt(second.getEndPos(), 0, 0, -2);
    second.getRadius(radius);
    EXPECT_NEAR(radius, 1.0, kExact);

    // X is 1 and Z is 0 again, the start-up axis, although the running settings hold 0 and -2.
    const CountPtr<SetupSettings> next = restarted();
    EXPECT_TRUE(next->getCylRadDiam());
    EXPECT_EQ(next->getCylinderEndX(), 1.0) << "the axis starts afresh";
    EXPECT_EQ(next->getCylinderEndZ(), 0.0);
}

// The cone ends at its point and starts its height back along the line to the apex, which is the
// origin. With the point at Z = 10 and height 4 the start lies at 10 - 4 = 6; with height 10 it
// falls on the apex itself.
TEST_F(CreateSolidsTest, aConeEndsAtItsPointAndStartsItsHeightBeforeIt)
{
    struct Case {
        const char* name;
        double pz, height, taper;
        double sx, sy, sz, ex, ey, ez;
    };
    const Case cases[] = {
        {"start-up", 0, 1, 30, 0, 0, 0, 1, 0, 0},
        {"height 4", 10, 4, 30, 0, 0, 6, 0, 0, 10},
        {"height the distance", 10, 10, 30, 0, 0, 0, 0, 0, 10},
        {"taper 1", 10, 4, 1, 0, 0, 6, 0, 0, 10},
        {"taper 89.99", 10, 4, 89.99, 0, 0, 6, 0, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gFeatureList->clear();
        // 0 stands for "leave the start-up point (1, 0, 0)". The settings are not reset between
        // cases, so that row has to stay first: once a later one has moved the point, it is not
        // moved back.
        if (c.pz != 0.0) {
            gSetupSettings->setConePointX(0.0);
            gSetupSettings->setConePointZ(c.pz);
        }
        gSetupSettings->setConeHeight(c.height);
        // The table holds degrees, the settings radians; getTaper() answers in radians as well.
        gSetupSettings->setConeTaperAngle(c.taper * kDegree);
        finishWith(2);
        ASSERT_EQ(gFeatureList->getCount(), 1);
        auto& cone = solidOf<MathCone>(listed(0));
        expectAt(cone.getStartPos(), c.sx, c.sy, c.sz);
        expectAt(cone.getEndPos(), c.ex, c.ey, c.ez);
        expectAt(cone.getApex(), 0, 0, 0);
        double taper = 0.0;
        cone.getTaper(taper);
        EXPECT_NEAR(taper, c.taper * kDegree, kExact);
        EXPECT_EQ(cone.getProjection().getCode(), Projection::k3D);
    }
}

// Every window takes the same path: create, change the settings, undo. Afterwards the feature, its
// id and its step must be gone, and the window must show the values the feature was made from, not
// the changed ones.
TEST_F(CreateSolidsTest, undoReopensEachWindowWithTheUndoneValuesAndTakesOnlyItsOwnStep)
{
    startRecording();
    struct Case {
        const char* name;
        int32_t type;
        std::function<void(SetupSettings&, double)> set;
        std::function<double(const SetupSettings&)> get;
        // 0.75 differs from the start-up size 1 and is accepted as size or height. Slot and
        // rectangle need their own 5.0, because a length of 0.75 would be below their start-up
        // width of 1 and be refused.
        double made = 0.75;
    };
    const Case cases[] = {
        {"slot", 8, [](SetupSettings& s, double v) { s.setSlotLength(v); },
         [](const SetupSettings& s) { return s.getSlotLength(); }, 5.0},
        {"rectangle", 11, [](SetupSettings& s, double v) { s.setRectangleLength(v); },
         [](const SetupSettings& s) { return s.getRectangleLength(); }, 5.0},
        {"sphere", 9, [](SetupSettings& s, double v) { s.setSphereSize(v); },
         [](const SetupSettings& s) { return s.getSphereSize(); }},
        {"plane", 6, [](SetupSettings& s, double v) { s.setPlaneLength(v); },
         [](const SetupSettings& s) { return s.getPlaneLength(); }},
        {"cylinder", 3, [](SetupSettings& s, double v) { s.setCylinderSize(v); },
         [](const SetupSettings& s) { return s.getCylinderSize(); }},
        {"cone", 2, [](SetupSettings& s, double v) { s.setConeHeight(v); },
         [](const SetupSettings& s) { return s.getConeHeight(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gShownWindows.clear();
        // Both choices are true for the creation and false before the undo, so finding them true
        // afterwards means that the undo wrote them back.
        gSetupSettings->setSphereRadDiam(true);
        gSetupSettings->setCylRadDiam(true);
        c.set(*gSetupSettings, c.made);
        key(kFinish);
        create(c.type);
        ASSERT_EQ(gFeatureList->getCount(), 1);
        const int32_t id = listed(0)->getId();
        EXPECT_EQ(lastCreatedType(), c.type);
        // Changed since; the undo writes back what the feature was made from.
        c.set(*gSetupSettings, c.made + 1.0);
        gSetupSettings->setSphereRadDiam(false);
        gSetupSettings->setCylRadDiam(false);
        undoLast();
        // Queued before runLoop(), where the reopened window will look for it.
        key(kQuit);
        runLoop();
        EXPECT_EQ(gFeatureList->getCount(), 0);
        EXPECT_EQ(gFeatureList->getNext(), id) << "the id is given back";
        // -1 is right in each round because the round before has taken its own step away too.
        EXPECT_EQ(lastCreatedType(), -1) << "the step went";
        EXPECT_EQ(c.get(*gSetupSettings), c.made);
        ASSERT_EQ(gShownWindows.size(), 2u) << "the window reopened";
        // Compares the whole row of values, so a setting that the case did not change is covered
        // as well.
        EXPECT_EQ(gShownWindows[1].values, gShownWindows[0].values);
        // The sphere's and the cylinder's choices come back in the image too.
        EXPECT_TRUE(c.type != 9 || restarted()->getSphereRadDiam());
        // "type != 3 ||" makes the check count for the cylinder only; the line above does the same
        // for the sphere.
        EXPECT_TRUE(c.type != 3 || restarted()->getCylRadDiam());
    }
    // A created circle recorded since is not the cone's step: it stays.
    gShownWindows.clear();
    key(kFinish);
    create(2);
    // Puts a foreign step of the same class on top of the cone's. The undo may remove the last
    // step only if it holds the cone; here it holds a circle, type 1, and has to stay.
    gProgramManager.addStep(new ProgramStepCreateFeature(CountPtr<Feature>(new CircleFeature)));
    undoLast();
    key(kQuit);
    runLoop();
    EXPECT_EQ(lastCreatedType(), 1);
}

// Adds the datum operations that turn the system along a new skew line. Without them the line is
// created but the skew fails, which one of the tests brings about on purpose.
class CreateSkewTest : public CreateSolidsTest {
protected:
    void SetUp() override
    {
        CreateSolidsTest::SetUp();
        installDatumOperations();
    }
    void TearDown() override
    {
        // Undoes SetUp() in reverse order, before the base fixture takes down its own state.
        restoreDatumOperations();
        CreateSolidsTest::TearDown();
    }
    // A skew line from the skew window, which the create button opens while a skew is measured.
    void createSkew()
    {
        // Create mode and the measured feature come first, since openCreateWindow() takes the kind
        // of window from them. It only opens the window; the queued keys are handled in runLoop().
        gMeasurement.setCreateMode(true);
        gMeasuredFeature = CountPtr<Feature>(new SkewFeature);
        openCreateWindow();
        runLoop();
    }
};

// The line has length 2 with its middle at the origin, so at 30 degrees its ends are plus and
// minus (0.866, 0.5). The second half calls createSkewLine() directly, for planes that the window
// does not offer here.
TEST_F(CreateSkewTest, theSkewWindowLaysALineThroughTheOriginAndSkewsTheSystem)
{
    const int32_t before = gCurrentRefFrame;
    key(kFinish);
    createSkew();
    ASSERT_EQ(gShownWindows.size(), 1u);
    ASSERT_EQ(gShownWindows[0].values.size(), 1u);
    EXPECT_NEAR(gShownWindows[0].values[0], M_PI / 6, kExact);
    ASSERT_EQ(gFeatureList->getCount(), 1);
    const CountPtr<Feature> skew = listed(0);
    EXPECT_EQ(skew->getTypeCode(), 12);
    auto& line = solidOf<MathLine>(skew);
    expectAt(startOf(skew), -std::sqrt(3.0) / 2, -0.5, 0);
    expectAt(endOf(skew), std::sqrt(3.0) / 2, 0.5, 0);
    EXPECT_EQ(line.getProjection().getCode(), Projection::kXY);
    EXPECT_NE(gCurrentRefFrame, before);
    // Creating the line and skewing the system are grouped for the undo. A counter left above 0
    // would draw the next, unrelated operation into the same group.
    EXPECT_EQ(gInGroupUndo, 0) << "the next operation starts a fresh level";
    EXPECT_EQ(gUndoStack.count(), 2) << "the line and the system as one";

    // The rotate-axis window's planes.
    struct Case {
        int32_t projection;
        double ex, ey, ez;
    };
    for (const Case& c : {Case{Projection::kYZ, 0, 1, 0}, Case{Projection::kZX, 0, 0, 1}}) {
        SCOPED_TRACE(c.projection);
        gFeatureList->clear();
        // At angle 0 the line runs along the first axis of its plane: Y for YZ and Z for ZX.
        ASSERT_TRUE(createSkewLine(0.0, c.projection));
        ASSERT_EQ(gFeatureList->getCount(), 1);
        auto& built = solidOf<MathLine>(listed(0));
        expectAt(startOf(listed(0)), -c.ex, -c.ey, -c.ez);
        expectAt(endOf(listed(0)), c.ex, c.ey, c.ez);
        EXPECT_EQ(built.getProjection().getCode(), c.projection);
        EXPECT_EQ(gInGroupUndo, 0);
    }
    // A plane is needed to give the angle a meaning, and the angle must be a number. Both refusals
    // must leave the undo group closed, as the check after them confirms.
    EXPECT_FALSE(createSkewLine(1.0, Projection::k3D));
    EXPECT_FALSE(createSkewLine(std::nan(""), Projection::kXY));
    EXPECT_EQ(gInGroupUndo, 0);
}

// The line is already listed when the skew fails, so it stays and can be taken back by itself.
TEST_F(CreateSkewTest, aFailedSkewKeepsTheLineUndoableAndClosesTheGroup)
{
    // Takes away what SetUp() installed, which makes the skew fail.
    restoreDatumOperations();
    key(kFinish);
    createSkew();
    ASSERT_EQ(gBoxTexts.size(), 1u);
    EXPECT_EQ(gBoxTexts[0], "MeasurementFailure");
    EXPECT_EQ(gDesktop->childCount(), 1) << "the window closed";
    ASSERT_EQ(gFeatureList->getCount(), 1);
    EXPECT_EQ(gInGroupUndo, 0);
    undoLast();
    key(kQuit);
    runLoop();
    EXPECT_EQ(gFeatureList->getCount(), 0);
    // Installed again so that the restore in TearDown() has its counterpart.
    installDatumOperations();
}

// The undo and the reopened window follow each other closely. A creation typed into that window
// must count as a new operation, with its own steps and undo entries, not as part of the undo.
TEST_F(CreateSkewTest, aSkewTypedAfterItsUndoIsRecordedAndUndoable)
{
    startRecording();
    const int32_t before = gCurrentRefFrame;
    const uint32_t steps = stepCount();
    key(kFinish);
    createSkew();
    ASSERT_EQ(gFeatureList->getCount(), 1);
    // Greater, not one more: how many steps a skew records is left open, and the undo has to bring
    // the count back to `steps` in either case.
    EXPECT_GT(stepCount(), steps);

    // The undo restores the system, takes the line and its steps, then the window reopens.
    undoLast();
    // Checked before runLoop(): the undo itself has to restore everything, without waiting for the
    // window.
    EXPECT_EQ(gCurrentRefFrame, before);
    EXPECT_EQ(gFeatureList->getCount(), 0);
    EXPECT_EQ(stepCount(), steps);
    typeEnter("45");
    key(kFinish);
    runLoop();
    ASSERT_EQ(gShownWindows.size(), 2u) << "the window reopened once the undo was over";
    ASSERT_EQ(gFeatureList->getCount(), 1);
    const CountPtr<Feature> again = listed(0);
    // The typed 45 replaces the 30 degrees of the first line, so both coordinates are the square
    // root of 0.5, about 0.7071.
    expectAt(endOf(again), std::sqrt(0.5), std::sqrt(0.5), 0);
    EXPECT_NE(gCurrentRefFrame, before);
    EXPECT_GT(stepCount(), steps) << "recorded";
    EXPECT_EQ(gUndoStack.count(), 2) << "undoable";

    undoLast();
    key(kQuit);
    runLoop();
    EXPECT_EQ(gCurrentRefFrame, before);
    EXPECT_EQ(stepCount(), steps);
}
