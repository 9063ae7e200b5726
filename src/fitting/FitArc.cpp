/*
 * Fits an arc to probed points by least squares and writes it into a MathArc. FitArc restores the
 * point list, fills a CircleFitInfo and hands it to the space or the plane branch according to the
 * projection's code. In a plane the circle fit comes first, because arcPass measures angles about
 * the centre it leaves in info; the ends found there are plane coordinates until CircleToWorld has
 * run. In space the first and third points give the ends. A failed fit returns its status before
 * the result is written.
 */
#include "fitting/FitArc.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "fitting/FitReference.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/ProbedPointList.h"
#include "module/OtLog.h"

namespace {

// The index stays with its angle through the sort, so that arcPass can fetch the two end points
// again with sampleAt.
struct AngleEntry {
    double angle;
    int32_t index;
};

}  // namespace

// The arc covers the full turn less the widest empty angle between neighbouring points. A source
// without points gives true and leaves info as it was, so false means only that the table was not
// allocated.
bool arcPass(FitPointSource& source, CircleFitInfo& info)
{
    int32_t n = source.count();
    if (n <= 0)
        return true;
    AngleEntry* table = new (std::nothrow) AngleEntry[n];
    if (table == nullptr)
        return false;
    double sumD = 0.0;
    int32_t k = 0;
    FitSample s;
    int32_t index;
    source.reset();
    // The bound on k protects the table if the source delivers more than it counted; if it
    // delivers fewer, k is the number to use from here on.
    while (k < n && source.nextSample(s, index)) {
        sumD += s.p[2];
        double theta = std::atan2(s.p[1] - info.center[1], s.p[0] - info.center[0]);
        if (theta < 0.0)
            theta += kArcFullTurn;
        table[k++] = {theta, index};
    }
    if (k == 0) {
        delete[] table;
        return true;
    }
    info.center[2] = sumD / k;
    std::sort(table, table + k, [](const AngleEntry& a, const AngleEntry& b) { return a.angle < b.angle; });
    // The gap from the last angle across zero to the first is the one the loop below does not
    // visit, so it is the starting value. For 10, 30 and 350 degrees it is 20; the loop then finds
    // 320 between 30 and 350, so the arc starts at 350, ends at 30 and spans 40.
    double gap = kArcFullTurn - table[k - 1].angle + table[0].angle;
    int32_t startIndex = table[0].index;
    int32_t endIndex = table[k - 1].index;
    // A single point skips this loop: the gap stays the full turn, both ends are that point and
    // the span is 0.
    for (int32_t i = 0; i + 1 < k; ++i) {
        double d = table[i + 1].angle - table[i].angle;
        if (d > gap) {
            gap = d;
            endIndex = table[i].index;
            startIndex = table[i + 1].index;
        }
    }
    delete[] table;
    FitSample a, b;
    source.sampleAt(startIndex, a);
    source.sampleAt(endIndex, b);
    info.startPos[0] = a.p[0];
    info.startPos[1] = a.p[1];
    info.endPos[0] = b.p[0];
    info.endPos[1] = b.p[1];
    info.startPos[2] = info.endPos[2] = info.center[2];
    info.arcSpan = kArcFullTurn - gap;
    return true;
}

// The three-point arc runs from the first to the third point, put on the final circle: its
// radius is the distance of the start from the centre.
static void threePointEnds(const CountPtr<ProbedPointList>& points, const CircleFitInfo& info, MathArc& result)
{
    PosVec center(info.center[0], info.center[1], info.center[2]);
    ProbedPt first, third;
    points->getAt(0, first);
    points->getAt(2, third);
    PosVec ends[2] = {first.getPosition(), third.getPosition()};
    // Each end moves along its ray from the centre: with radius 5 about the origin, (6, 8, 0) has
    // length 10 and goes to (3, 4, 0). A point at the centre has no ray and stays, which avoids
    // dividing by zero.
    for (PosVec& p : ends) {
        Vec3 d = p - center;
        double len = d.length();
        if (len > 1e-12)
            p = center + Vec3(d *= info.radius / len);
    }
    result.setStartPos(ends[0]);
    result.setEndPos(ends[1]);
}

static int32_t fitArcInSpace(MathArc& result, const Projection& projection, const CountPtr<ProbedPointList>& points,
                             CircleFitInfo& info)
{
    if (points->count() != 3)
        return kFitTooFew;
    int32_t status;
    if (points->allRadiiZero()) {
        logLine("FitArc FitCircle3D_ZRP");
        FitEngine3<FitCircle3D_ZRP> engine(points);
        status = engine.fit(info);
    } else if (points->hasMixedRadii()) {
        return kFitMixedRadii;
    } else {
        logLine("FitArc FitCircle3D_SRP");
        FitEngine3<FitCircle3D_SRP> engine(points);
        status = engine.fit(info);
    }
    if (status != kFitOk)
        return status;
    result.setCenterPos(PosVec(info.center[0], info.center[1], info.center[2]));
    result.setProjectionVec(UnitVec(info.normal[0], info.normal[1], info.normal[2]));
    result.traits().setMaterial(info.material);
    result.setProjection(projection);
    result.setProbedPoints(points);
    threePointEnds(points, info, result);
    return kFitOk;
}

static int32_t fitArcInPlane(const Projection& projection, const CountPtr<ProbedPointList>& points, CircleFitInfo& info)
{
    if (points->allRadiiZero()) {
        logLine("FitArc FitCircle2D_ZRP");
        ArcFitEngine<FitCircle2D_ZRP> engine(points, projection);
        return engine.fitArc(info);
    }
    if (points->hasMixedRadii()) {
        logLine("FitArc FitCircle2D_MRP");
        ArcFitEngine<FitCircle2D_MRP> engine(points, projection);
        return engine.fitArc(info);
    }
    logLine("FitArc FitCircle2D_SRP");
    ArcFitEngine<FitCircle2D_SRP> engine(points, projection);
    return engine.fitArc(info);
}

int32_t FitArc(const Projection& projection, MathArc& result, const CountPtr<ProbedPointList>& points)
{
    // The list is restored before it is counted, so that the check for three points and the fit
    // see the same points.
    points->restoreSavedPoints();
    if (points->count() < 3)
        return kFitTooFew;
    int32_t code = projection.getCode();
    if (code < Projection::k3D || code > Projection::kXY) {
        gOtLog << "FitArc needs a resolved projection, got code " << static_cast<int>(code) << '\n';
        return kFitNoEstimate;
    }
    CircleFitInfo info;
    GetFitCircleInfo(*points, info, true);
    if (code == Projection::k3D) {
        int32_t status = fitArcInSpace(result, projection, points, info);
        if (status != kFitOk)
            return status;
    } else {
        int32_t status = fitArcInPlane(projection, points, info);
        if (status != kFitOk)
            return status;
        // Centre, normal and ends are in plane coordinates up to this call, so the setters that
        // read them must come after it.
        CircleToWorld(info, code);
        result.setCenterPos(PosVec(info.center[0], info.center[1], info.center[2]));
        result.setProjectionVec(UnitVec(info.normal[0], info.normal[1], info.normal[2]));
        result.traits().setMaterial(info.material);
        result.setProjection(projection);
        result.setProbedPoints(points);
        result.traits().setExtremePoints(info.minIndex, info.maxIndex);
        result.setForm(info.maxResidual - info.minResidual);
        result.setStartPos(PosVec(info.startPos[0], info.startPos[1], info.startPos[2]));
        result.setEndPos(PosVec(info.endPos[0], info.endPos[1], info.endPos[2]));
    }
    if (nistTestActive) {
        MathCircle asCircle;
        asCircle.setCenterPos(result.getCenterPos());
        asCircle.setProjectionVec(result.getProjectionVec());
        asCircle.setRadius(result.GetDisplayedRadius());
        int32_t in, out;
        result.traits().getExtremePoints(in, out);
        asCircle.traits().setExtremePoints(in, out);
        asCircle.setForm(result.getForm());
        CheckCircleReference(asCircle, nistDataSetName);
    }
    return kFitOk;
}
