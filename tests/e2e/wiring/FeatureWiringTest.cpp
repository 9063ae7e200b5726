// The part model's links: the feature list, its tolerances and the feature view. The checks run
// inside the one run of the program (WiringRun.h).
#include "WiringRun.h"
#include "geometry/core/CoordinateConverter.h"
#include "screens/core/LivePosition.h"

#include "devices/InputEvents.h"
#include "features/core/CircleFeature.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/PartModelService.h"
#include "features/core/PointFeature.h"
#include "features/view/FeatureView.h"
#include "geometry/core/Datum.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathPoint.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/ScrContext.h"
#include "measure/MeasureState.h"
#include "programs/core/ProgramClient.h"
#include "screens/core/FeatureViewState.h"
#include "screens/core/MainFLCenterWindow.h"
#include "screens/core/MainWindow.h"
#include "services/PartModel.h"
#include "string/String.h"
#include "support/ScopedUnitState.h"
#include "tolerances/core/BiDir2Tol.h"
#include "tolerances/core/RunoutTol.h"
#include "tolerances/core/TolFeatureView.h"
#include "tolerances/windows/BiDir2TolWindow.h"
#include "ui/Control.h"
#include "ui/ListPaneView.h"

#include <gtest/gtest.h>

#include <string>

namespace wiring {
namespace {

// The settings' test features are real point features, each the current one in turn.
void settingsAddTestPointFeatures()
{
    gFeatureList->clear();
    ASSERT_TRUE(partModel().addTestPointFeature(1.0, 2.0, 3.0));
    ASSERT_TRUE(partModel().addTestPointFeature(4.0, 5.0, 6.0));
    ASSERT_EQ(gFeatureList->getCount(), 2);
    CountPtr<Feature> current;
    EXPECT_EQ(gFeatureList->getCur(), 1);
    ASSERT_TRUE(gFeatureList->getAt(1, current));
    EXPECT_EQ(current->getTypeCode(), 7);
    EXPECT_EQ(current->values().getProjectionCode(), Projection::kXY);
    EXPECT_DOUBLE_EQ(current->getMathFeat()->GetDisplayedX(), 4.0);
    gFeatureList->clear();
}

// The feature list answers the toolkit (the pane shown, the current row), the program steps (a
// step's feature made current), the part view (a parent's result by name) and the coordinate
// system (a deleted zero feature loses its role).
void featureListAnswersItsUsers()
{
    gFeatureList->clear();
    CountPtr<Feature> point(new Feature);
    point->setMathFeat(CountPtr<MathFeat>(new MathPoint));
    gFeatureList->add(point);
    gFeatureList->add(CountPtr<Feature>(new Feature));
    EXPECT_FALSE(partModel().isFeatureListShown());
    EXPECT_FALSE(listPaneView().isListShown());
    gFeatureList->setDisp(true);
    EXPECT_TRUE(partModel().isFeatureListShown());
    EXPECT_TRUE(listPaneView().isListShown()) << "the toolkit's rows paint from the same list";
    EXPECT_FALSE(partModel().isProgramShown());
    gFeatureList->setDprog(true);
    EXPECT_TRUE(partModel().isProgramShown());
    EXPECT_TRUE(listPaneView().isProgramShown());
    gFeatureList->setDprog(false);
    gFeatureList->setDisp(false);
    gFeatureList->selectLast();
    EXPECT_TRUE(partModel().isCurrentFeatureRow(1));
    EXPECT_FALSE(partModel().isCurrentFeatureRow(0));
    EXPECT_TRUE(listPaneView().isCurrentFeatureRow(1));
    EXPECT_FALSE(listPaneView().isCurrentFeatureRow(0));
    // The program cursor's step makes its feature the current one through the steps' client.
    CountPtr<Feature> first;
    EXPECT_TRUE(gFeatureList->getAt(0, first));
    if (first.isValid())
        programClient().selectFeature(first->getId());
    EXPECT_TRUE(first.isValid() && gLastFeature.isValid() && &*gLastFeature == &*first);

    CountPtr<MathFeat> parent;
    EXPECT_EQ(&partModel(), &partModelService());
    EXPECT_EQ(&datumFeatureList(), &datumFeatureListService());
    ASSERT_TRUE(partModel().findParentResult(String("1"), parent));
    EXPECT_EQ(&*parent, &*point->getMathFeat());
    EXPECT_FALSE(partModel().findParentResult(String("9"), parent));

    // The running program makes its datum with the machine set-up; until then the check brings one.
    const CountPtr<Datum> kept = gDatum;
    gDatum = new Datum;
    gDatum->setDatumFeatureIds(1, 0, 2, 0, 0);
    gFeatureList->removeById(2);
    int32_t prim, sec, zero, yZero, zZero;
    gDatum->getDatumFeatureIds(prim, sec, zero, yZero, zZero);
    EXPECT_EQ(prim, 1);
    EXPECT_EQ(zero, 0);
    gDatum = kept;
    gFeatureList->clear();
}

// The tolerances find their features in the one feature list: a concentricity of one circle to
// another measures the distance of their centres and names its reference.
void tolerancesFindTheListsFeatures()
{
    EXPECT_EQ(&partModel(), &partModelService());
    gFeatureList->clear();
    CountPtr<Feature> circles[2] = {CountPtr<Feature>(new CircleFeature), CountPtr<Feature>(new CircleFeature)};
    const PosVec centres[2] = {PosVec(10, 20, 0), PosVec(10.003, 20.004, 0)};
    for (int i = 0; i < 2; ++i) {
        MathCircle* result = new MathCircle;
        result->setCenterPos(centres[i]);
        result->setProjection(Projection::kXY);
        circles[i]->setMathFeat(CountPtr<MathFeat>(result));
        gFeatureList->add(circles[i]);
    }
    TolFeatureView view;
    ASSERT_TRUE(tolFeatureFinder().findFeature(circles[0]->getId(), view));
    EXPECT_EQ(view.id, circles[0]->getId());
    EXPECT_EQ(&*view.result, &*circles[0]->getMathFeat());
    ConcentricityTol tol(circles[1]->getId(), 1, 1.0, 0, uint16_t(circles[0]->getId()));
    EXPECT_EQ(tol.evaluate(), kTolPass);
    EXPECT_NEAR(tol.values().concentricity.actual, 0.010, 1e-3);
    EXPECT_EQ(std::string(tol.values().concentricity.reference), utf8(circles[0]->getLabel()));
    gFeatureList->clear();
    EXPECT_STREQ(tol.values().concentricity.reference, "DNA");
}

// The tolerance windows take keys only in the tolerance view. A point with a position tolerance
// shown there: a touch on the X nominal box, typed digits and ENTER store the nominal in the part,
// and the group icon below is painted with the new result.
void toleranceWindowsEditTheCurrentTolerance()
{
    ASSERT_NE(gFLCenterWindow, nullptr);
    const int32_t oldView = gViewMode;
    testUnit().setViewMode(4);

    gFeatureList->clear();
    CountPtr<Feature> point(new PointFeature);
    MathPoint* result = new MathPoint;
    result->setProjection(Projection::kXY);
    point->setMathFeat(CountPtr<MathFeat>(result));
    gFeatureList->add(point);
    const BiDirTol part(point->getId(), 1, 0, 10.0, 10.0, 0.1, 0.1, 0);
    BiDir2Tol* tol = new BiDir2Tol(point->getId(), 1, part, part, part, 3);
    point->tolerances().addClearingUndo(CountPtr<Tol>(tol));
    const CountPtr<Feature> oldFeature = gLastFeature;
    gLastFeature = point;

    ScrContext context;
    gFLCenterWindow->paint(context, 0, 0, 0);
    CountPtr<Control> window = gFLCenterWindow->toleranceWindow(MainFLCenterWindow::kBiDir2);
    ASSERT_TRUE(gFLCenterWindow->hasChild(window));
    auto icon = []() {
        std::string pixels;
        for (int y = 420; y <= 450; ++y)
            for (int x = 176; x <= 206; ++x)
                pixels += std::to_string(gFrameBuffer.frameLayer()[gFrameBuffer.frameIndex(x, y)]) + ",";
        return pixels;
    };
    const std::string passing = icon();

    CountPtr<Control> nominal = static_cast<BiDir2TolWindow&>(*window).entryBox(0, 0);
    EXPECT_TRUE(gFLCenterWindow->touchPress(ScrPoint(256, 238), 0));
    gFLCenterWindow->touchRelease(ScrPoint(256, 238));
    EXPECT_TRUE(nominal->hasFocus());
    // The view mode the main screens answer: outside the tolerance view the window takes no key.
    testUnit().setViewMode(1);
    EXPECT_FALSE(window->keyPress(kKeyDigit0 + 9));
    testUnit().setViewMode(4);
    for (int32_t key : {kKeyDigit0 + 1, kKeyDigit0 + 2})
        EXPECT_TRUE(gFLCenterWindow->keyPress(key));
    gFLCenterWindow->keyPress(kKeyEnter);
    EXPECT_DOUBLE_EQ(tol->getXTol().storedNom(), 12.0);
    EXPECT_EQ(tol->getResult(), kTolFail);
    gFLCenterWindow->paint(context, 0, 0, 0);
    EXPECT_NE(icon(), passing);

    gFLCenterWindow->hideToleranceWindows();
    gLastFeature = oldFeature;
    gFeatureList->clear();
    testUnit().setViewMode(oldView);
}

// A feature's drawing paints the frame of the feature view: its fill and the current preset's
// handle in colour 0. Its outline is the box of the replayed step's feature, grown by the margin
// around the machine position.
void featureViewDrawsItsFrame()
{
    const CountPtr<Feature> keptStep = gMeasurement.stepFeature();
    PosVec low, high, position;
    gCoordinateConverter.getPartPosition(position);
    gMeasurement.setStepFeature(CountPtr<Feature>());
    EXPECT_FALSE(isInsideProgramFeatureBox(position, 1.0, low, high)) << "no step replayed";
    gMeasurement.setStepFeature(new PointFeature);
    gMeasurement.stepFeature()->setMathFeat(CountPtr<MathFeat>(new MathPoint));
    EXPECT_TRUE(isInsideProgramFeatureBox(position, 1e6, low, high));
    EXPECT_DOUBLE_EQ(high.x() - low.x(), 2e6);
    gMeasurement.setStepFeature(keptStep);

    ScrContext dc;
    const ScrRect frame(161, 120, 452, 411);
    EXPECT_FALSE(gFeatureViewState.drawFeature(dc, frame, CountPtr<Feature>(), false));
    gFeatureViewState.setViewAngles(3.141592653589793, 1.570796326794897);
    PointFeature feature;
    drawFeatureView(feature, dc, frame, nullptr, false);
    EXPECT_EQ(dc.getPixel(300, 260), 0x1CE7);
    EXPECT_EQ(dc.getPixel(306, 119), 0x0000);
    EXPECT_EQ(dc.getPixel(453, 265), 0xFFFF);
}

const Links kFeatureLinks{
    {"test point features", settingsAddTestPointFeatures},
    {"feature list", featureListAnswersItsUsers},
    {"tolerance features", tolerancesFindTheListsFeatures},
    {"tolerance windows", toleranceWindowsEditTheCurrentTolerance},
    {"feature view frame", featureViewDrawsItsFrame},
};

}  // namespace
}  // namespace wiring
