/*
 * Gives the arc its own share of the feature behaviour: fitting the probed points, drawing the
 * outline, and the result, info and tolerance rows. The constructor installs a MathArc as the
 * result, and finishMeasurement later fits the points into that same object. Rows and tolerance
 * groups are passed to helpers for round features, while tolerance binding goes through the arc
 * binding table. For drawing, drawView finds the plane's normal and hands outlineArcFeature to the
 * base class as a callback.
 */
#include "features/ArcFeature.h"

#include "features/FeatureClassSupport.h"
#include "features/FeatureIcons.h"
#include "features/ToleranceBinding.h"
#include "fitting/FitArc.h"
#include "geometry/MathArc.h"
#include "graphicsapi/partview/ViewShapes.h"
#include "misc/SetupSettings.h"
#include "module/OtLog.h"
#include "programs/ProgramManager.h"

#include <cmath>

namespace {

constexpr uint16_t kArcOutlineColor = 7936;
constexpr int32_t kArcType = 10;

// The angle of p about the centre in the plane's axes, in [0, 2 pi).
double arcAngle(const double p[3], const double centre[3], int32_t first, int32_t second)
{
    // atan2 answers from -pi to pi, so negative angles are moved up a full turn: -pi/2 becomes 3
    // pi/2.
    const double a = std::atan2(p[second] - centre[second], p[first] - centre[first]);
    return a < 0.0 ? a + 2.0 * M_PI : a;
}

// Rebuilds the arc from centre, start, end and radius and passes it on as a curve through three
// points. The result must be a MathArc, since the cast relies on it.
void outlineArcFeature(const MathFeat& result, Draw& drawer)
{
    const MathArc& arc = static_cast<const MathArc&>(result);
    PosVec centre = arc.getCenterPos(), start = arc.getStartPos(), end = arc.getEndPos();
    // All three points have to be in the same frame before angles are taken between them.
    gProgramManager.toProgramFrame(centre);
    gProgramManager.toProgramFrame(start);
    gProgramManager.toProgramFrame(end);
    double radius = 0.0;
    arc.getRadius(radius);
    const Projection projection = arc.getProjection();
    const int32_t f = projection.firstAxisIndex(), s = projection.secondAxisIndex(), n = projection.normalAxisIndex();
    double c[3], p0[3], p1[3];
    centre.get(c[0], c[1], c[2]);
    start.get(p0[0], p0[1], p0[2]);
    end.get(p1[0], p1[1], p1[2]);
    // The arc runs from the start towards increasing angle; equal angles leave it a point.
    const double a0 = arcAngle(p0, c, f, s);
    double a1 = arcAngle(p1, c, f, s);
    // Puts the end after the start, so that the mean lies on the arc. With a start at 350 degrees
    // and an end at 10, the end becomes 370 and the middle 360; without this the middle would be
    // 180, on the opposite side.
    if (a1 < a0)
        a1 += 2.0 * M_PI;
    const double m = (a0 + a1) / 2.0;
    double middle[3];
    // The axis indices come from the projection, so the same lines serve each plane; the middle
    // point takes its height along the normal from the centre.
    middle[f] = c[f] + radius * std::cos(m);
    middle[s] = c[s] + radius * std::sin(m);
    middle[n] = c[n];
    addViewArcThrough(centre, start, PosVec(middle[0], middle[1], middle[2]), end, radius, kArcOutlineColor, drawer);
}

}  // namespace

ArcFeature::ArcFeature() { setMathFeat(CountPtr<MathFeat>(new MathArc)); }

// Starts from an empty Feature and leaves the copying to the assignment, so no MathArc is made
// just to be replaced.
ArcFeature::ArcFeature(const ArcFeature& other) : Feature() { *this = other; }

ArcFeature& ArcFeature::operator=(const ArcFeature& other)
{
    if (this != &other)
        Feature::operator=(other);
    return *this;
}

ArcFeature::~ArcFeature() = default;

String ArcFeature::getTypeText() { return featureClass::text("TypeArc"); }

String ArcFeature::getPrintedTypeText() { return featureClass::text("PrintedTypeArc"); }

// Without settings three points are asked for, the fewest that fix a circle.
int32_t ArcFeature::getMinPoints() { return gSetupSettings.isValid() ? gSetupSettings->getFwdArc() : 3; }

ScrBitmap* ArcFeature::getIcon() { return isInCurrentDatum() ? &gArcBlueBitmap : &gArcBlackBitmap; }

bool ArcFeature::getResultRow(int32_t row, String& label, String& secondLabel, String& value, QuickString& valueAction,
                              int32_t& valueKind, QuickString& labelAction)
{
    const bool showRadius = !gSetupSettings.isValid() || gSetupSettings->getArcRadDiam();
    return featureClass::roundResultRow(*this, row, label, secondLabel, value, valueAction, valueKind, labelAction,
                                        showRadius, "ToggleArcRadDiaFlag");
}

bool ArcFeature::getInfoRow(int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind)
{
    return featureClass::roundInfoRow(*this, row, label, secondLabel, value, valueKind);
}

void ArcFeature::drawView(DeviceContext& dc, const ScrRect& area, const Vec3* direction, bool live)
{
    Vec3 normal(0.0, 0.0, 1.0);
    CountPtr<MathFeat> copy;
    // The type is tested before the cast; without an arc in the view frame the Z axis stays the
    // normal.
    if (featureClass::copyInViewFrame(*this, live, copy) && copy->getType() == kArcType)
        normal = Vec3(static_cast<const MathArc&>(*copy).getProjectionVec());
    drawClassView(dc, area, direction, live, normal, outlineArcFeature);
}

void ArcFeature::getToleranceGroups(Stack<ToleranceGroup>& groups) { featureClass::roundToleranceGroups(groups); }

// An empty handle tells the caller that no feature came out, self that the fit succeeded. The fit
// writes into the feature's own result, and the projection is stored there only after a status of
// 0.
CountPtr<Feature> ArcFeature::finishMeasurement(const CountPtr<Feature>& self)
{
    Projection projection;
    if (!featureClass::startFinish(*this, projection))
        return CountPtr<Feature>();
    CountPtr<MathFeat> result = getMathFeat();
    if (result->getType() != kArcType)
        return CountPtr<Feature>();
    MathArc& arc = static_cast<MathArc&>(*result);
    const int32_t status = FitArc(projection, arc, getProbedPoints());
    gOtLog << "Arc Result = " << int(status) << '\n' << arc << '\n';
    if (status != 0)
        return CountPtr<Feature>();
    result->setProjection(projection);
    return self;
}

void ArcFeature::getToleranceNames(TextArray& names) { featureClass::roundToleranceNames(*this, names); }

void ArcFeature::duplicate() { duplicateInto(CountPtr<Feature>(new ArcFeature), true); }

void ArcFeature::createDefaultTolerance(int32_t group) { toleranceBinding::kArcs.createDefault(*this, group); }

void ArcFeature::reapplyTolerance(const CountPtr<Tol>& tolerance) { toleranceBinding::kArcs.reapply(*this, tolerance); }

void ArcFeature::setToleranceByName(const String& toleranceName)
{
    toleranceBinding::kArcs.setByName(*this, toleranceName);
}
