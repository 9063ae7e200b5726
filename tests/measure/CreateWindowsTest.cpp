/*
 * Types values into the create windows for circle, arc, line and point and checks the features
 * made from them, the layout of the windows and the values they remember. The scripted input is
 * queued before create() runs the window; gShownWindows keeps a picture of each window opened, for
 * checks after it has closed. Further tests cover refused values, repeated creation, a full list
 * and undo, where window, settings, feature list, program and undo stack must agree. The type
 * registry is checked against the windows in a plain test without the fixture.
 */
#include "CreateFixture.h"

#include "features/core/CircleFeature.h"
#include "features/core/FeatureFactory.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPoint.h"
#include "measure/CreateCircleWindow.h"
#include "measure/CreateFeatureWindow.h"
#include "measure/CreateIcons.h"
#include "measure/ProgramStepCreateFeature.h"
#include "misc/SetupSettings.h"
#include "support/TestSupport.h"
#include "text/TextList.h"

#include <cmath>
#include <set>

namespace {

constexpr double kTight = 1e-12;

void expectPosition(const Data3& actual, double x, double y, double z)
{
    EXPECT_NEAR(actual.x(), x, kTight);
    EXPECT_NEAR(actual.y(), y, kTight);
    EXPECT_NEAR(actual.z(), z, kTight);
}

// Throws std::bad_cast if the feature holds another kind of geometry. The reference lasts as long
// as the feature keeps that geometry.
template <class T>
T& resultOf(const CountPtr<Feature>& feature)
{
    CountPtr<MathFeat> result = feature->getMathFeat();
    return dynamic_cast<T&>(*result);
}

// Turns degrees, in which angles are typed, into the radians in which the windows and settings
// hold them: 180 gives M_PI.
double degrees(double value) { return value * M_PI / 180.0; }

}  // namespace

TEST_F(CreateTest, aCircleTakesItsCentreItsSizeAsRadiusOrDiameterAndTheProjectionPlane)
{
    gSystemConfig.setFull3D(true);
    struct Case {
        const char* name;
        bool radius;
        int32_t projection;
        double expectedRadius;
        int32_t expectedProjection;
        double nx, ny, nz;
    };
    // The typed size is 10 in all rows: radius 5 as diameter, 10 as "r". Without a plane to lie
    // in, as with "none" and "3D", the circle falls back to XY.
    const Case cases[] = {
        {"D 10", false, Projection::kXY, 5.0, Projection::kXY, 0, 0, 1},
        {"r 10", true, Projection::kXY, 10.0, Projection::kXY, 0, 0, 1},
        {"YZ", true, Projection::kYZ, 10.0, Projection::kYZ, 1, 0, 0},
        {"ZX", true, Projection::kZX, 10.0, Projection::kZX, 0, 1, 0},
        {"none", false, Projection::kNone, 5.0, Projection::kXY, 0, 0, 1},
        {"3D", false, Projection::k3D, 5.0, Projection::kXY, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gFeatureList->clear();
        gSystemProjection.setCode(c.projection);
        gSetupSettings->setCircleRadDiam(c.radius);
        // The order is that of the boxes: X, Y, Z and size. Each entry moves on to the next box.
        typeEnter("3");
        typeEnter("-4");
        typeEnter("2.5");
        typeEnter("10");
        key(kFinish);
        create(1);
        // The script must be used up, or a leftover key would go to the next case's window.
        EXPECT_TRUE(mHost.scriptDone());
        ASSERT_EQ(gFeatureList->getCount(), 1);
        const CountPtr<Feature> circle = listed(0);
        // Compares the objects themselves: list, measurement and last feature must share one
        // circle, not hold equal copies.
        EXPECT_EQ(&*circle, &*gMeasuredFeature);
        EXPECT_EQ(&*circle, &*gLastFeature);
        auto& math = resultOf<MathCircle>(circle);
        expectPosition(math.getCenterPos(), 3.0, -4.0, 2.5);
        double radius = 0.0;
        math.getRadius(radius);
        EXPECT_NEAR(radius, c.expectedRadius, kTight);
        EXPECT_EQ(math.getProjection().getCode(), c.expectedProjection);
        expectPosition(math.getProjectionVec(), c.nx, c.ny, c.nz);
        EXPECT_FALSE(gMeasuring);
        EXPECT_FALSE(gMeasurement.createMode());
        EXPECT_EQ(gDesktop->childCount(), 1) << "the window has gone";
        EXPECT_TRUE(gFeatureList->getDisp()) << "the list is shown";
    }
    // The next window shows the values just typed.
    key(kQuit);
    create(1);
    // Six cases and the window just closed by QUIT; the list of shown windows is not cleared in
    // the loop.
    ASSERT_EQ(gShownWindows.size(), 7u);
    const ShownWindow& last = gShownWindows.back();
    ASSERT_EQ(last.values.size(), 4u);
    EXPECT_NEAR(last.values[0], 3.0, kTight);
    EXPECT_NEAR(last.values[1], -4.0, kTight);
    EXPECT_NEAR(last.values[2], 2.5, kTight);
    // The size comes back as it was typed, 10, not as the radius 5 that the last case made from
    // it.
    EXPECT_NEAR(last.values[3], 10.0, kTight);
    EXPECT_EQ(last.radiusIndex, 0);
    EXPECT_EQ(last.focused, 0);
    EXPECT_EQ(last.title, "CreateCircle");
}

TEST_F(CreateTest, theWindowIsAPanelWithTheFramedRadiusButton)
{
    gSystemConfig.setFull3D(false);
    // Gives the screen a known colour, so that a pixel still holding it shows where the window
    // drew no panel.
    fillScreen(0x1234);
    key(kQuit);
    create(1);
    ASSERT_EQ(gShownWindows.size(), 1u);
    EXPECT_NE(gShownWindows[0].panelPixel, 0x1234);
    EXPECT_EQ(gShownWindows[0].framePixel, gShownWindows[0].frameArtPixel);
    // Rules out that the match above was found on a pixel of the key colour, which would say
    // nothing about the frame.
    EXPECT_NE(gShownWindows[0].frameArtPixel, gCreateButtonFrameBitmap.keyColor) << "the frame's edge";
}

TEST_F(CreateTest, aSizeOfZeroIsRefusedOnceAndTheCorrectedValueCreates)
{
    gSystemConfig.setFull3D(false);
    // X, Y, then the size typed and committed by FINISH.
    typeEnter("1");
    typeEnter("1");
    key('0');
    key(kFinish);
    // The same window takes the correction: 4 as a diameter gives radius 2. X and Y need not be
    // typed again.
    key('4');
    key(kFinish);
    create(1);
    ASSERT_EQ(gBoxTexts.size(), 1u);
    EXPECT_EQ(gBoxTexts[0], plainText(lookupText("IncorrectCreateData")));
    ASSERT_EQ(gShownWindows.size(), 1u) << "the window stayed open";
    ASSERT_EQ(gFeatureList->getCount(), 1);
    double radius = 0.0;
    resultOf<MathCircle>(listed(0)).getRadius(radius);
    EXPECT_NEAR(radius, 2.0, kTight);
}

TEST_F(CreateTest, theTwoDimensionalClassHasNoZRowAndCentresAtZZero)
{
    gSystemConfig.setFull3D(false);
    // A depth left from a three-dimensional class. The circle must ignore it, and the setting
    // itself goes back to 0.
    gSetupSettings->setCircleZ(7.0);
    key(kFinish);
    create(1);
    ASSERT_EQ(gShownWindows.size(), 1u);
    EXPECT_EQ(gShownWindows[0].values.size(), 3u) << "X, Y and the size";
    EXPECT_EQ(gShownWindows[0].boxes[2].getTop(), 180) << "the size keeps its row";
    ASSERT_EQ(gFeatureList->getCount(), 1);
    expectPosition(resultOf<MathCircle>(listed(0)).getCenterPos(), 0.0, 0.0, 0.0);
    EXPECT_EQ(gSetupSettings->getCircleZ(), 0.0);
}

// Circle and arc start with opposite choices, diameter and radius. Both are reversed here, so
// finding them reversed after the restart cannot be the start-up state.
TEST_F(CreateTest, aRestartKeepsTheRadiusChoiceAndForgetsTheTypedValues)
{
    gSetupSettings->setCircleRadDiam(true);
    gSetupSettings->setCircleX(5.0);
    gSetupSettings->setCircleSize(8.0);
    gSetupSettings->setArcRadDiam(false);
    // Written through to the settings image, which the next start reads.
    gSetupSettings = new SetupSettings();
    EXPECT_TRUE(gSetupSettings->getCircleRadDiam());
    EXPECT_FALSE(gSetupSettings->getArcRadDiam());
    EXPECT_EQ(gSetupSettings->getCircleX(), 0.0);
    EXPECT_EQ(gSetupSettings->getCircleSize(), 1.0);
    gSystemConfig.setFull3D(true);
    // Points entered before the window opened are dropped.
    gPointsEntered = 3;
    key(kQuit);
    create(1);
    ASSERT_EQ(gShownWindows.size(), 1u);
    EXPECT_EQ(gShownWindows[0].pointsEntered, 0);
    EXPECT_EQ(gShownWindows[0].radiusIndex, 1);
    EXPECT_EQ(gShownWindows[0].values, (std::vector<double>{0.0, 0.0, 0.0, 1.0}));
}

// From 0 to 90 degrees the arc runs from the first axis of the plane to the second: X to Y, Y to
// Z, and for ZX from Z to X. A size of 20 as diameter gives the same arc as 10 as radius.
TEST_F(CreateTest, anArcHasItsEndsOnTheCircleInTheProjectionPlane)
{
    gSystemConfig.setFull3D(true);
    struct Case {
        const char* name;
        int32_t projection;
        bool radius;
        const char* size;
        double start[3];
        double end[3];
    };
    const Case cases[] = {
        {"XY", Projection::kXY, true, "10", {10, 0, 0}, {0, 10, 0}},
        {"YZ", Projection::kYZ, true, "10", {0, 10, 0}, {0, 0, 10}},
        {"ZX", Projection::kZX, true, "10", {0, 0, 10}, {10, 0, 0}},
        {"D 20", Projection::kXY, false, "20", {10, 0, 0}, {0, 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gFeatureList->clear();
        gSystemProjection.setCode(c.projection);
        gSetupSettings->setArcRadDiam(c.radius);
        // X, start angle, Y, end angle, Z, size.
        typeEnter("0");
        typeEnter("0");
        typeEnter("0");
        typeEnter("90");
        typeEnter("0");
        typeEnter(c.size);
        key(kFinish);
        create(10);
        ASSERT_EQ(gFeatureList->getCount(), 1);
        auto& arc = resultOf<MathArc>(listed(0));
        expectPosition(arc.getCenterPos(), 0, 0, 0);
        expectPosition(arc.getStartPos(), c.start[0], c.start[1], c.start[2]);
        expectPosition(arc.getEndPos(), c.end[0], c.end[1], c.end[2]);
        EXPECT_EQ(arc.getProjection().getCode(), c.projection);
    }
}

TEST_F(CreateTest, anArcWindowOpensWithRadiusOneFromThirtyToOneHundredEightyDegrees)
{
    gSystemConfig.setFull3D(false);
    key(kQuit);
    create(10);
    ASSERT_EQ(gShownWindows.size(), 1u);
    const ShownWindow& shown = gShownWindows[0];
    EXPECT_EQ(shown.rect.getWidth(), 640);
    EXPECT_EQ(shown.radiusIndex, 1) << "r";
    // The boxes alternate between position and angle: X, start angle, Y, end angle, then the size.
    // With a Z row the size would be the sixth value.
    ASSERT_EQ(shown.values.size(), 5u) << "no Z row";
    EXPECT_NEAR(shown.values[1], degrees(30), kTight);
    EXPECT_NEAR(shown.values[3], degrees(180), kTight);
    EXPECT_EQ(shown.values[4], 1.0);
    EXPECT_EQ(shown.boxes[1].getLeft(), 409);
    EXPECT_EQ(gFeatureList->getCount(), 0);
    EXPECT_FALSE(gMeasurement.createMode());
}

TEST_F(CreateTest, aFlatLineRunsFromItsStartAlongItsAngleInXY)
{
    gSystemConfig.setFull3D(false);
    // A plane that must be ignored: the two-dimensional class builds its lines in XY. Starting at
    // (1, 2), 90 degrees and length 5 lead to (1, 7).
    gSystemProjection.setCode(Projection::kYZ);
    typeEnter("1");
    typeEnter("2");
    typeEnter("90");
    typeEnter("5");
    key(kFinish);
    create(5);
    ASSERT_EQ(gFeatureList->getCount(), 1);
    auto& line = resultOf<MathLine>(listed(0));
    PosVec start, end;
    line.getStart(start);
    line.getEnd(end);
    expectPosition(start, 1, 2, 0);
    expectPosition(end, 1, 7, 0);
    EXPECT_EQ(line.getProjection().getCode(), Projection::kXY);

    // A length of 0 is refused; the window stays open.
    typeEnter("1");
    typeEnter("2");
    typeEnter("90");
    typeEnter("0");
    key(kFinish);
    key(kQuit);
    create(5);
    EXPECT_EQ(gBoxTexts.size(), 1u);
    // The one line is still that of the first window; the list was not cleared in between.
    EXPECT_EQ(gFeatureList->getCount(), 1);
}

// In a plane, both ends are moved to the mean of their depths: Z = 0 and Z = 4 give 2. Two points
// that differ in depth alone then coincide and are refused, whereas in 3D they make a vertical
// line.
TEST_F(CreateTest, aSpaceLineLiesAtTheMeanDepthOfItsPoints)
{
    gSystemConfig.setFull3D(true);
    struct Case {
        const char* name;
        int32_t projection;
        const char* end[3];
        bool refused;
        double start[3];
        double expectedEnd[3];
        int32_t code;
    };
    const Case cases[] = {
        {"XY", Projection::kXY, {"10", "0", "4"}, false, {0, 0, 2}, {10, 0, 2}, Projection::kXY},
        {"none", Projection::kNone, {"10", "0", "4"}, false, {0, 0, 2}, {10, 0, 2}, Projection::kXY},
        {"XY vertical", Projection::kXY, {"0", "0", "5"}, true, {}, {}, 0},
        {"3D vertical", Projection::k3D, {"0", "0", "5"}, false, {0, 0, 0}, {0, 0, 5}, Projection::k3D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gFeatureList->clear();
        gBoxTexts.clear();
        gSystemProjection.setCode(c.projection);
        // Start X, end X, start Y, end Y, start Z, end Z.
        typeEnter("0");
        typeEnter(c.end[0]);
        typeEnter("0");
        typeEnter(c.end[1]);
        typeEnter("0");
        typeEnter(c.end[2]);
        key(kFinish);
        // QUIT is queued for the refused case only. After a successful FINISH the window is gone
        // and the key would be left in the script.
        if (c.refused)
            key(kQuit);
        create(5);
        if (c.refused) {
            EXPECT_EQ(gBoxTexts.size(), 1u);
            EXPECT_EQ(gFeatureList->getCount(), 0);
            // The row of a refused case holds no expected ends to compare.
            continue;
        }
        ASSERT_EQ(gFeatureList->getCount(), 1);
        auto& line = resultOf<MathLine>(listed(0));
        PosVec start, end;
        line.getStart(start);
        line.getEnd(end);
        expectPosition(start, c.start[0], c.start[1], c.start[2]);
        expectPosition(end, c.expectedEnd[0], c.expectedEnd[1], c.expectedEnd[2]);
        EXPECT_EQ(line.getProjection().getCode(), c.code);
    }
    ASSERT_FALSE(gShownWindows.empty());
    EXPECT_EQ(gShownWindows[0].rect.getWidth(), 600);
    EXPECT_EQ(gShownWindows[0].boxes[1].getLeft(), 345);
    EXPECT_EQ(gShownWindows[0].boxes[0].getTop(), 67);
}

// The flat line and the skew window share one remembered angle, here third after X and Y.
TEST_F(CreateTest, theLineWindowShowsTheAngleTheSkewWindowKept)
{
    gSystemConfig.setFull3D(false);
    gSetupSettings->setSkewAngle(degrees(45));
    key(kQuit);
    create(5);
    ASSERT_EQ(gShownWindows.size(), 1u);
    ASSERT_EQ(gShownWindows[0].values.size(), 4u);
    EXPECT_NEAR(gShownWindows[0].values[2], degrees(45), kTight);
}

// Unlike the circle in the two-dimensional class, the point leaves the stored Z alone. Without a Z
// axis it is created at 0, and once the axis is enabled the remembered 6 applies again.
TEST_F(CreateTest, aPointWithoutZAxisHasTwoRowsAndKeepsTheRememberedZ)
{
    gSystemConfig.setZAxisEnabled(false);
    gSetupSettings->setPointZ(6.0);
    gSystemProjection.setCode(Projection::kNone);
    typeEnter("4");
    typeEnter("5");
    key(kFinish);
    create(7);
    ASSERT_EQ(gShownWindows.size(), 1u);
    EXPECT_EQ(gShownWindows[0].values.size(), 2u);
    EXPECT_EQ(gShownWindows[0].boxes[1].getTop(), 104);
    ASSERT_EQ(gFeatureList->getCount(), 1);
    auto& point = resultOf<MathPoint>(listed(0));
    expectPosition(point.getPos(), 4, 5, 0);
    EXPECT_EQ(point.getProjection().getCode(), Projection::kXY);
    EXPECT_EQ(gSetupSettings->getPointZ(), 6.0);

    gSystemConfig.setZAxisEnabled(true);
    gSystemProjection.setCode(Projection::k3D);
    // Nothing is typed this time: X = 4 and Y = 5 come from the point before, Z from the settings.
    key(kFinish);
    create(7);
    ASSERT_EQ(gFeatureList->getCount(), 2);
    expectPosition(resultOf<MathPoint>(listed(1)).getPos(), 4, 5, 6);
    EXPECT_EQ(listed(1)->values().getProjectionCode(), Projection::k3D);
}

TEST_F(CreateTest, noWindowOpensForAnAngleOrADistance)
{
    // Both codes have a feature class, so what is missing is the window, not the type. Create mode
    // must not stay on without a window that could end it.
    for (int32_t type : {0, 4}) {
        CountPtr<Feature> feature;
        ASSERT_TRUE(createFeatureByType(static_cast<uint32_t>(type), feature));
        gMeasuredFeature = feature;
        openCreateWindow();
        EXPECT_EQ(gDesktop->childCount(), 1);
        EXPECT_FALSE(gMeasurement.createMode());
    }
    EXPECT_TRUE(gShownWindows.empty());
}

// Works both ways: a type marked as created must have a window, and a window must belong to a type
// so marked. It guards against adding one without the other.
TEST(CreateWindowRegistration, everyTypeMarkedCreatedHasAWindowAndNoOtherCodeHasOne)
{
    std::set<int32_t> registered;
    for (const FeatureTypeRegistration* r : featureTypeRegistrations()) {
        registered.insert(r->code);
        EXPECT_EQ(hasCreateWindow(r->code), r->created) << r->code;
    }
    // Also tries the unregistered codes, from -1 to 39, where a stray window entry would go
    // unnoticed by the loop above.
    for (int32_t code = -1; code < 40; ++code) {
        if (registered.count(code) == 0) {
            EXPECT_FALSE(hasCreateWindow(code)) << code;
        }
    }
}

TEST_F(CreateTest, anUnknownTypeOpensNoWindowAndIsLogged)
{
    // Must exist before the call, so that it catches the message.
    LogCapture log;
    openCreateWindowForType(13);
    EXPECT_TRUE(log.contains("Unknown feature type 13"));
    EXPECT_EQ(gDesktop->childCount(), 1);
    EXPECT_TRUE(gShownWindows.empty());
}

// A value the window opens with starts at the box's left as typed text does, not behind the
// blanks of the display's field width.
TEST_F(CreateTest, theValuesShownStartAtTheLeftOfTheirBoxes)
{
    gSystemConfig.setFull3D(false);
    // One digit, a negative fraction and three digits: padding to a fixed width would move the
    // first character by a different distance in each.
    gSetupSettings->setPointX(0.0);
    gSetupSettings->setPointY(-12.5);
    gSetupSettings->setPointZ(250.0);
    // Must be on before the window opens, since inkLeft is taken from what is drawn.
    mLinks.drawing = true;
    key(kQuit);
    create(7);
    ASSERT_EQ(gShownWindows.size(), 1u);
    const ShownWindow& shown = gShownWindows[0];
    ASSERT_EQ(shown.inkLeft.size(), 3u);
    for (size_t i = 0; i < shown.inkLeft.size(); ++i) {
        SCOPED_TRACE(i);
        // The box's position is relative to the window, the ink's to the screen.
        const int32_t left = shown.rect.getLeft() + shown.boxes[i].getLeft();
        ASSERT_GE(shown.inkLeft[i], 0) << "the box shows its value";
        EXPECT_LE(shown.inkLeft[i] - left, 10);
    }
}

TEST_F(CreateTest, finishCommitsTheBoxBeingEditedAndQuitRestoresItFirst)
{
    gSystemConfig.setFull3D(false);
    // X typed and not committed: FINISH takes it.
    for (const char* c = "12"; *c != 0; ++c)
        key(*c);
    key(kFinish);
    create(7);
    ASSERT_EQ(gFeatureList->getCount(), 1);
    EXPECT_NEAR(resultOf<MathPoint>(listed(0)).getPos().x(), 12.0, kTight);

    // QUIT while editing restores that box only; the second QUIT closes without creating.
    typeEnter("3");
    key('9');
    key(kQuit);
    key(kQuit);
    create(7);
    EXPECT_EQ(gFeatureList->getCount(), 1);
    EXPECT_EQ(gSetupSettings->getPointX(), 12.0) << "nothing applied";
    EXPECT_FALSE(gMeasurement.createMode());
}

TEST_F(CreateTest, repeatedCreationReopensUntilQuitAndShowsTheListOrTheDro)
{
    gSystemConfig.setFull3D(false);
    gMeasurement.repeatMeasurements();
    // One script for the three windows: two are finished, the third is closed by QUIT, which also
    // ends the repetition. A single create() call runs through them.
    typeEnter("1");
    key(kFinish);
    typeEnter("2");
    key(kFinish);
    key(kQuit);
    create(7);
    EXPECT_TRUE(mHost.scriptDone());
    ASSERT_EQ(gShownWindows.size(), 3u);
    EXPECT_EQ(gShownWindows[0].title, "CreatePoints");
    EXPECT_NEAR(gShownWindows[1].values[0], 1.0, kTight) << "the values just typed";
    EXPECT_EQ(gFeatureList->getCount(), 2);
    EXPECT_FALSE(gMeasurement.repeat());
    EXPECT_TRUE(gFeatureList->getDisp());
    EXPECT_EQ(gViewMode, gSetupSettings->getFeatureViewMode());

    // A touch outside reopens; QUIT on an empty list shows the DRO.
    gFeatureList->clear();
    gShownWindows.clear();
    gMeasurement.repeatMeasurements();
    // A point outside the window. It closes the window without creating, but unlike QUIT it does
    // not end the repetition, hence the second window.
    touch(700, 550);
    key(kQuit);
    create(7);
    EXPECT_EQ(gShownWindows.size(), 2u);
    EXPECT_FALSE(gMeasurement.repeat());
    EXPECT_FALSE(gFeatureList->getDisp());
    EXPECT_EQ(gDesktop->childCount(), 1);
}

TEST_F(CreateTest, anEmptiedBoxIsRefusedInsteadOfCreatingAtTheUnsetValue)
{
    gSystemConfig.setFull3D(false);
    gSetupSettings->setPointX(3.0);
    // Every character of the shown X deleted, then FINISH.
    for (int i = 0; i < 12; ++i)
        key(kCancel);
    key(kFinish);
    key(kQuit);
    create(7);
    ASSERT_EQ(gBoxTexts.size(), 1u);
    EXPECT_EQ(gBoxTexts[0], plainText(lookupText("IncorrectCreateData")));
    EXPECT_EQ(gFeatureList->getCount(), 0);
    // The refusal must come before the values are stored, so the old X is still there.
    EXPECT_EQ(gSetupSettings->getPointX(), 3.0);
}

TEST_F(CreateTest, aFullListRecordsNoStepAndPushesNoUndo)
{
    gSystemConfig.setFull3D(false);
    startRecording();
    CountPtr<ProgramSteps> steps;
    ASSERT_TRUE(gProgramManager.getSteps(steps));
    const uint32_t before = steps->count();
    // Filled after the recording has started, since starting one with features listed would bring
    // up a question.
    for (int32_t i = 0; i < FeatureList::kMaxFeatures; ++i)
        gFeatureList->add(CountPtr<Feature>(new CircleFeature));
    key(kFinish);
    key(kQuit);
    create(7);
    // The values are good, so the creation gets as far as the list, which turns it down. Had the
    // step or the undo entry been made before that, it would refer to a feature that is not
    // listed.
    ASSERT_EQ(gBoxTexts.size(), 1u) << "the list's own message only";
    EXPECT_EQ(gBoxTexts[0], plainText(lookupText("Featurelistfull")));
    ASSERT_TRUE(gProgramManager.getSteps(steps));
    EXPECT_EQ(steps->count(), before);
    EXPECT_EQ(gUndoStack.count(), 0);
}

TEST_F(CreateTest, undoTakesTheFeatureAndItsStepAndReopensWithTheUndoneValues)
{
    gSystemConfig.setFull3D(false);
    startRecording();
    typeEnter("3");
    typeEnter("4");
    key(kFinish);
    create(7);
    ASSERT_EQ(gFeatureList->getCount(), 1);
    EXPECT_NEAR(resultOf<MathPoint>(listed(0)).getPos().x(), 3.0, kTight);
    ASSERT_EQ(gShownWindows.size(), 1u);
    // Kept for the check after the undo: the next feature has to receive the same id, leaving no
    // gap in the numbering.
    const int32_t id = listed(0)->getId();
    CountPtr<ProgramStep> last;
    gProgramManager.lastStep(last);
    ASSERT_TRUE(last.isValid());
    EXPECT_EQ(plainText(last->getTypeName()), "ProgramStepCreateFeature");

    // The values change meanwhile; the undo writes back those the point was made from.
    gSetupSettings->setPointX(9.0);
    undoLast();
    key(kQuit);
    runLoop();
    EXPECT_EQ(gFeatureList->getCount(), 0);
    EXPECT_EQ(gFeatureList->getNext(), id) << "the id is given back";
    gProgramManager.lastStep(last);
    // Other steps may remain in the program; what must not be last is a step of this class.
    EXPECT_FALSE(last.isValid() && plainText(last->getTypeName()) == "ProgramStepCreateFeature");
    ASSERT_EQ(gShownWindows.size(), 2u) << "the window reopened";
    EXPECT_NEAR(gShownWindows[1].values[0], 3.0, kTight);
    EXPECT_NEAR(gShownWindows[1].values[1], 4.0, kTight);
}

// The undo takes away its feature in any case, but the last step only if it holds that very
// feature. The class and the feature type are the same here, so neither is enough to decide.
TEST_F(CreateTest, undoLeavesACreateStepThatHoldsAnotherFeature)
{
    gSystemConfig.setFull3D(false);
    startRecording();
    key(kFinish);
    create(1);
    ASSERT_EQ(gFeatureList->getCount(), 1);
    // A later step of a created circle that the undo did not make.
    CountPtr<Feature> other(new CircleFeature);
    gProgramManager.addStep(new ProgramStepCreateFeature(other));
    undoLast();
    key(kQuit);
    runLoop();
    EXPECT_EQ(gFeatureList->getCount(), 0);
    CountPtr<ProgramStep> last;
    gProgramManager.lastStep(last);
    CountPtr<Feature> held;
    ASSERT_TRUE(last.isValid() && last->getFeature(held));
    // Identity, not equality: the step left must hold the object that was added by hand.
    EXPECT_EQ(&*held, &*other);
}
