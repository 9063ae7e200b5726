/*
 * Turns points of unknown type into a recognised feature. finishMeasurement wraps the points in a
 * FeatureMagicData and gives it to recognizeFeatureType, which calls back to have candidates made.
 * For each candidate a fresh feature takes the points and runs its own finishMeasurement under the
 * projection chosen for it. The last successful candidate stays in mFeature and becomes the
 * answer. getMagicCandidates serves the time afterwards, listing the types such a feature may
 * still be changed to.
 */
#include "features/core/MagicFeature.h"

#include "features/core/ArcFeature.h"
#include "features/core/CircleFeature.h"
#include "features/core/ConeFeature.h"
#include "features/core/CylinderFeature.h"
#include "features/core/FeatureClassSupport.h"
#include "features/core/FeaturePoints.h"
#include "features/core/LineFeature.h"
#include "features/core/PlaneFeature.h"
#include "features/core/PointFeature.h"
#include "features/core/SphereFeature.h"
#include "fitting/Recognition.h"
#include "geometry/core/FeatureTypes.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathCircle.h"
#include "misc/SystemConfig.h"
#include "misc/SystemProjection.h"
#include "module/OtLog.h"

namespace {

// What the recognition may create of one shape: the feature class that measures it.
struct CandidateRow {
    // A plain function pointer, filled from makeFeature, so each call yields a new feature and
    // candidates never share state.
    CountPtr<Feature> (*make)();
};

template <class F>
CountPtr<Feature> makeFeature()
{
    return CountPtr<Feature>(new F);
}

const CandidateRow kPointRow = {makeFeature<PointFeature>};
const CandidateRow kLineRow = {makeFeature<LineFeature>};
const CandidateRow kArcRow = {makeFeature<ArcFeature>};
const CandidateRow kPlaneRow = {makeFeature<PlaneFeature>};
const CandidateRow kCylinderRow = {makeFeature<CylinderFeature>};
const CandidateRow kConeRow = {makeFeature<ConeFeature>};
const CandidateRow kSphereRow = {makeFeature<SphereFeature>};

// The feature classes finish in the system projection; a candidate is finished in the projection
// the recognition chose, so the system's is set for the while.
class ProjectionForCandidate {
public:
    // The old code is saved before the new one is set, and the destructor puts it back on every
    // way out of the block, an exception included.
    explicit ProjectionForCandidate(const Projection& projection) : mKept(gSystemProjection.getCode())
    {
        gSystemProjection.setCode(projection.getCode());
    }
    ~ProjectionForCandidate() { gSystemProjection.setCode(mKept); }
    // A copy would restore the projection a second time when destroyed, possibly over a newer
    // setting, so copying is ruled out.
    ProjectionForCandidate(const ProjectionForCandidate&) = delete;
    ProjectionForCandidate& operator=(const ProjectionForCandidate&) = delete;

private:
    int32_t mKept;
};

// The recognition's point source over the magic feature's points, making its candidates as
// features of the model.
class FeatureMagicData : public MagicDataTix {
public:
    // The points must be valid, since their count is read at once; finishMeasurement checks this
    // before constructing the object.
    explicit FeatureMagicData(const CountPtr<ProbedPointList>& points)
        : MagicDataTix(points), mPoints(points), mCount(points->count())
    {}

    bool createPoint(const Projection& projection) override
    {
        // A point reports no form to the recognition, so it uses finish directly and logs its own
        // failure.
        if (finish(kPointRow, projection))
            return true;
        logLine("MagicDataTix Error: CreatePoint");
        return false;
    }
    bool createLine(const Projection& projection, double& form) override
    {
        return finishWithForm(kLineRow, projection, form, "MagicDataTix Error: CreateLine");
    }
    bool createCylinder(const Projection& projection, double& form) override
    {
        return finishWithForm(kCylinderRow, projection, form, "MagicDataTix Error: CreateCylinder");
    }
    bool createCone(const Projection& projection, double& form) override
    {
        return finishWithForm(kConeRow, projection, form, "MagicDataTix Error: CreateCone");
    }
    bool createPlane(const Projection& projection, double& form) override
    {
        return finishWithForm(kPlaneRow, projection, form, "MagicDataTix Error: CreatePlane");
    }
    bool createArc(const Projection& projection, double& form, double& span) override
    {
        if (!finishWithForm(kArcRow, projection, form, "MagicDataTix Error: CreateArc"))
            return false;
        // Success above guarantees that mFeature is set, so the span can be read from it without a
        // test.
        span = mFeature->values().getArcLength();
        return true;
    }
    bool createSphere(const Projection& projection, double& form) override
    {
        // A null text means that a failed sphere is not logged, unlike the other shapes.
        return finishWithForm(kSphereRow, projection, form, nullptr);
    }
    // The arc found spans the whole circle: a circle feature takes its geometry.
    void arcToCircle() override
    {
        if (!mFeature.isValid())
            return;
        CountPtr<MathFeat> arcResult = mFeature->getMathFeat();
        CountPtr<Feature> circleFeature(new CircleFeature);
        MathCircle* circle = new MathCircle;
        // The handle owns the circle from here on; the raw pointer serves only to fill it.
        CountPtr<MathFeat> result(circle);
        if (const MathArc* arc = arcResult.isValid() ? dynamic_cast<const MathArc*>(&*arcResult) : nullptr) {
            circle->MathFeat::operator=(*arc);
            circle->setCenterPos(arc->getCenterPos());
            circle->setProjectionVec(arc->getProjectionVec());
            circle->setRadius(arc->GetDisplayedRadius());
        }
        // Set after the base assignment from the arc, so that whatever type came with it is
        // overwritten.
        circle->setType(1);
        circleFeature->setMathFeat(result);
        // The circle feature is new and doesn't pass through finish, so it has to be given the
        // points and the magic flag here.
        takePoints(*circleFeature);
        mFeature = circleFeature;
    }

    const CountPtr<Feature>& feature() const { return mFeature; }

private:
    void takePoints(Feature& feature)
    {
        feature.counts().setPointCount(mCount);
        featurePoints::setProbedPointList(feature, mPoints);
        // A single point can't become another type, so it isn't flagged; getMagicCandidates treats
        // one point the same way.
        if (mCount > 1)
            feature.flags().setMagic(true);
    }

    bool finish(const CandidateRow& row, const Projection& projection)
    {
        // Cleared first, so that after a failed attempt feature() is empty and doesn't return an
        // earlier candidate.
        mFeature = CountPtr<Feature>();
        CountPtr<Feature> candidate = row.make();
        // The points go in before finishing because the feature's own fit reads them from the
        // feature.
        takePoints(*candidate);
        {
            ProjectionForCandidate chosen(projection);
            // The feature answered replaces the candidate; it may be empty, which is how a failed
            // fit shows. The block ends right after, so the system projection is back before the
            // outcome is judged.
            candidate = candidate->finishMeasurement(candidate).feature;
        }
        if (!candidate.isValid() || !candidate->getMathFeat().isValid())
            return false;
        mFeature = candidate;
        return true;
    }

    bool finishWithForm(const CandidateRow& row, const Projection& projection, double& form, const char* failure)
    {
        if (finish(row, projection)) {
            form = mFeature->getMathFeat()->getForm();
            return true;
        }
        if (failure != nullptr)
            logLine(failure);
        return false;
    }

    CountPtr<ProbedPointList> mPoints;
    int32_t mCount;
    CountPtr<Feature> mFeature;
};

}  // namespace

MagicFeature::MagicFeature() = default;

MagicFeature::MagicFeature(const MagicFeature& other) : Feature(other) {}

MagicFeature& MagicFeature::operator=(const MagicFeature& other)
{
    if (this != &other)
        Feature::operator=(other);
    return *this;
}

MagicFeature::~MagicFeature() = default;

String MagicFeature::getTypeText() { return featureClass::text("TypeMagic"); }

String MagicFeature::getPrintedTypeText() { return featureClass::text("PrintedTypeMagic"); }

FeatureFit MagicFeature::finishMeasurement(const CountPtr<Feature>& self)
{
    (void)self;
    // "**" is handed on: the recognition chooses the plane itself.
    Projection projection(gSystemProjection.getCode());
    const CountPtr<ProbedPointList> points = getProbedPoints();
    CountPtr<Feature> recognised;
    // Without points the recognition isn't started, and the empty handle leads to the same logged
    // failure as an unrecognised shape.
    if (points.isValid() && points->count() > 0) {
        FeatureMagicData data(points);
        if (recognizeFeatureType(data, projection))
            recognised = data.feature();
    }
    if (!recognised.isValid()) {
        gOtLog << "MagicFeature::finishMeasurement failed" << '\n';
        return CountPtr<Feature>();
    }
    return recognised;
}

bool getMagicCandidates(Feature& feature, Array<int32_t>& types)
{
    using namespace featureType;
    types.removeAll();
    // The present type is listed first, so the early returns below leave a list of exactly one
    // entry.
    types.append(feature.getType());
    // A feature that carries any tolerance keeps its type, even while its magic flag is set.
    if (!feature.flags().isMagic() || feature.tolerances().any())
        return false;
    const int32_t n = feature.counts().getPointCount();
    // This query also changes the feature: with one point the flag is cleared, so later calls
    // already stop at the test above.
    if (n == 1) {
        feature.flags().setMagic(false);
        return false;
    }
    types.removeAll();
    types.append(kPoint);
    types.append(kLine);
    if (n >= 3) {
        types.append(kCircle);
        types.append(kArc);
    }
    // Slot and rectangle need exactly five points, not at least five. Five points in the full 3D
    // class give point, line, circle, arc, slot, rectangle, plane and sphere; a sixth drops slot
    // and rectangle and adds cylinder and cone.
    if (n == 5) {
        types.append(kSlot);
        types.append(kRectangle);
    }
    if (gSystemConfig.isFull3D()) {
        if (n >= 3)
            types.append(kPlane);
        if (n >= 4)
            types.append(kSphere);
        if (n >= 6) {
            types.append(kCylinder);
            types.append(kCone);
        }
    }
    return true;
}
