/*
 * Collects the points for a fit in three passes over the parents: the first decides whether all of
 * them are measured points, the second finds their common projection, and the third appends the
 * points. The kind is settled for the whole list before anything is added, so one call does not
 * mix probed points with bare positions.
 */
#include "constructions/MultipointCloud.h"

#include "geometry/core/FeatureTypes.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/ProbeTip.h"
#include "geometry/core/ProbedPointList.h"
#include "module/OtLog.h"
#include "posvec/Projection.h"

namespace {

bool isMeasuredPoint(const CountPtr<MathFeat>& parent)
{
    if (!parent.isValid() || parent->getType() != featureType::kPoint || !parent->getProbedPoints().isValid())
        return false;
    // A missing name list counts as having no parents.
    CountPtr<ParentNameList> names = parent->getParentNames();
    return !names.isValid() || names->count() == 0;
}

void logTriple(const char* label, const Data3& v) { gOtLog << label << v.x() << " " << v.y() << " " << v.z() << '\n'; }

void appendProbedPoints(const CountPtr<MathFeat>& parent, ProbedPointList& out)
{
    CountPtr<ProbedPointList> own = parent->getProbedPoints();
    ProbedPtIterator walk;
    own->bindIterator(walk);
    ProbedPt point;
    for (walk.first(); walk.get(point); walk.next()) {
        out.addPoint(point);
        logTriple("point data: pos: ", point.getPosition());
        logTriple("point data: dir: ", point.getDirection());
        gOtLog << "point data: siz: " << point.getRadius() << '\n';
    }
}

}  // namespace

bool gatherMultipointPoints(ParentResults& parents, CountPtr<ProbedPointList>& points, int32_t& code)
{
    if (!points.isValid()) {
        points = new ProbedPointList;
        if (!points.isValid())
            return false;
    }
    ParentIterator walk(parents);
    CountPtr<MathFeat> parent;
    bool measured = true;
    // One constructed parent among ten measured ones ends the walk and makes all eleven count by
    // position alone. An invalid parent does the same, which keeps appendProbedPoints from being
    // called on one.
    for (walk.first(); measured && walk.get(parent); walk.next())
        measured = isMeasuredPoint(parent);
    gOtLog << "multipoint construction...  can fail if probed pts of point features not taken in current ref" << '\n';

    walk.first();
    if (walk.get(parent) && parent.isValid()) {
        // Set before the positions are read, so the code may have changed even when the function
        // returns false.
        code = parent->getProjectionCode();
        for (; walk.get(parent); walk.next()) {
            if (!parent.isValid() || parent->getProjectionCode() != code) {
                code = Projection::k3D;
                break;
            }
        }
    }

    ProbedPt position(PosVec(), UnitVec(0.0, 0.0, 1.0), CountPtr<ProbeTip>(new ProbeTip));
    for (walk.first(); walk.get(parent); walk.next()) {
        if (measured) {
            appendProbedPoints(parent, *points);
            continue;
        }
        PosVec center;
        if (!parent.isValid() || !parent->getCenter(center))
            return false;
        position.setPosition(center);
        points->addPoint(position);
    }
    return true;
}
