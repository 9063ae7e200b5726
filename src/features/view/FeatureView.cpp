/*
 * Draws a feature into a screen area. drawFeatureView picks the drawing, a scoped override before
 * the one from the class table, and the class drawings hand their outline and default direction to
 * drawClassView. That sets the view, adds either the parents or the probed points, then the
 * outline and, when live, the marker, all into the shared gFsDraw, and renders last. The overrides
 * form a linked list through gScopedDrawings, so scopes must end in the reverse order of their
 * creation.
 */
#include "features/view/FeatureView.h"

#include "features/core/Feature.h"
#include "features/core/FeatureFactory.h"
#include "features/core/FeatureList.h"
#include "features/core/FeaturePoints.h"
#include "features/view/FeatureViewClient.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/RefFrame.h"
#include "graphicsapi/core/ScrRect.h"
#include "graphicsapi/partview/FStamp.h"
#include "graphicsapi/partview/FsDraw.h"
#include "graphicsapi/partview/ParentOutlines.h"
#include "graphicsapi/partview/PartView.h"
#include "graphicsapi/partview/ViewShapes.h"
#include "misc/DisplaySettings.h"
#include "programs/core/ProgramManager.h"

namespace featureView {
// The drawing of the feature's class from the table of the classes (features/view/ClassViews.cpp).
FeatureDrawing classDrawing(Feature& feature);
}  // namespace featureView

namespace {

// The innermost scope first.
ScopedFeatureDrawing* gScopedDrawings = nullptr;

// A parent's result, found by name in the feature list.
bool findParentResult(const String& name, CountPtr<MathFeat>& out)
{
    // The list itself may be absent, and a parent that is found may still have no result; both
    // count as not found.
    CountPtr<Feature> parent;
    if (!gFeatureList.isValid() || !gFeatureList->findByName(name, parent) || !parent.isValid())
        return false;
    out = parent->getMathFeat();
    return out.isValid();
}

}  // namespace

ScopedFeatureDrawing::ScopedFeatureDrawing(std::type_index type, FeatureDrawing drawing)
    : mType(type), mDrawing(drawing), mOuter(gScopedDrawings)
{
    gScopedDrawings = this;
}

ScopedFeatureDrawing::~ScopedFeatureDrawing() { gScopedDrawings = mOuter; }

void drawFeatureView(Feature& feature, DeviceContext& dc, const ScrRect& area, const Vec3* direction, bool live)
{
    // An override matches the exact dynamic type only, so one set for a base class does not catch
    // a derived feature. The innermost match wins. If neither an override nor the class table has
    // a drawing, nothing is painted, not even the frame.
    const std::type_index type(typeid(feature));
    for (ScopedFeatureDrawing* scope = gScopedDrawings; scope != nullptr; scope = scope->mOuter) {
        if (scope->mType == type) {
            scope->mDrawing(feature, dc, area, direction, live);
            return;
        }
    }
    if (FeatureDrawing drawing = featureView::classDrawing(feature))
        drawing(feature, dc, area, direction, live);
}

namespace featureView {

void drawMarker(Feature& feature)
{
    Vec3 target;
    PosVec current;
    if (featurePoints::getNextPointTarget(feature, target)) {
        gCoordinateConverter.getPartPosition(current);
        addViewVector(current, target, gFsDraw, kViewGreen);
    }
    // Without display settings the box is drawn, just as when getOeProbe() is 0.
    if (!gDisplaySettings.isValid() || gDisplaySettings->getOeProbe() == 0)
        drawStepFeatureBox();
}

void drawStepFeatureBox()
{
    PosVec low, high;
    bool inside = false;
    if (!featureViewClient().stepFeatureBox(low, high, inside))
        return;
    const double x0 = low.x(), y0 = low.y(), x1 = high.x(), y1 = high.y(), z = high.z();
    // The four edges of a level rectangle at the height of the upper corner; the z of the lower
    // corner is not used.
    const Data3 sides[4][2] = {
        {{x0, y1, z}, {x1, y1, z}}, {{x0, y0, z}, {x1, y0, z}}, {{x0, y0, z}, {x0, y1, z}}, {{x1, y0, z}, {x1, y1, z}}};
    for (const auto& side : sides) {
        if (inside)
            addViewLine(side[0], side[1], kViewGreen, gFsDraw);
        else
            addDashedViewLine(side[0], side[1], kViewRed, gFsDraw);
    }
}

// Returns true as soon as the result names a parent, whether or not the lookup finds it;
// drawClassView then leaves out the feature's own points. The four-argument drawParents called
// here is another overload, not a recursion.
bool drawParents(Feature& feature)
{
    const CountPtr<MathFeat> own = feature.getMathFeat();
    if (!own.isValid())
        return false;
    CountPtr<ParentNameList> names = own->getParentNames();
    if (!names.isValid() || names->count() == 0)
        return false;
    drawParents(*own, findParentResult, featureTypeOutline, gFsDraw);
    return true;
}

void drawClassView(Feature& feature, DeviceContext& dc, const ScrRect& area, const Vec3* direction, bool live,
                   const Vec3& defaultDirection, Outline outline, int32_t fewestStamped, LiveOutline liveOutline,
                   bool skipFirst, Stamps stamps)
{
    featureViewClient().paintFrame(dc, area);
    const CountPtr<MathFeat> result = feature.getMathFeat();
    if (!result.isValid())
        return;
    constexpr int32_t kMargin = 10;
    CountPtr<RefFrame> frame;
    if (live)
        findCurrentRefFrame(frame);
    else
        frame = result->getDisplayFrame();
    // Outlines work on this clone, so taking the result into the frame leaves the feature's own
    // result alone.
    CountPtr<MathFeat> copy;
    if (!result->cloneInFrame(copy, frame) || !copy.isValid())
        return;
    Data3 view = direction != nullptr ? Data3(*direction) : Data3(defaultDirection);
    // The margin is taken off both sides: an area 200 wide and 100 high leaves 180 by 80 for the
    // view.
    setViewDirection(gFsDraw, view, area.getLeft() + kMargin, area.getTop() + kMargin, area.getWidth() - 2 * kMargin,
                     area.getHeight() - 2 * kMargin);
    FStampTix stamp;
    const CountPtr<ProbedPointList>& probed = feature.getProbedPoints();
    // drawParents draws as part of this test, so it must stay first. A fewestStamped of 2 leaves a
    // single hit unstamped, 0 admits even an empty list, and INT32_MAX in effect turns stamping
    // off.
    if (!drawParents(feature) && probed.isValid() && probed->count() >= fewestStamped) {
        CountPtr<ProbedPointList> points(new ProbedPointList);
        featurePoints::copyPointsToFrame(feature, *points, frame);
        gProgramManager.transformPoints(points);
        // The value -1 stands for no extreme point: it remains if the traits set none, and the
        // last branch below passes it on purpose to mark none.
        int32_t first = -1, second = -1;
        result->traits().getExtremePoints(first, second);
        if (live)
            stamp.drawPoints(points, gFsDraw, skipFirst);
        else if (stamps == Stamps::kDeviations)
            stamp.drawPointsWithResult(copy, points, gFsDraw, first, second, skipFirst);
        else if (stamps == Stamps::kExtremes)
            stamp.drawPointsWithExtremes(points, gFsDraw, first, second, skipFirst);
        else
            stamp.drawPointsWithExtremes(points, gFsDraw, -1, -1, skipFirst);
    }
    if (outline != nullptr)
        outline(*copy, gFsDraw);
    if (liveOutline != nullptr)
        liveOutline(*copy, gFsDraw, live);
    if (live)
        drawMarker(feature);
    renderPartView(gFsDraw);
}

}  // namespace featureView
