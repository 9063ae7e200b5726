/*
 * Measures and draws slots, and holds the row, tolerance and outline code for shapes given by a
 * centre line and a width. Many SlotFeature methods pass themselves to the centreLineShape
 * functions, which work on a plain Feature. FitSlot fits the probed points into the feature's
 * MathSlot. Drawing reads that result back: drawView tests isDrawable and then gives outlineSlot
 * to drawClassView, and outlineSlot passes the radius on as the half width.
 */
#include "features/SlotFeature.h"

#include "features/FeatureClassSupport.h"
#include "features/FeatureIcons.h"
#include "features/ToleranceBinding.h"
#include "fitting/FitSlot.h"
#include "geometry/CenterLineFeat.h"
#include "geometry/MathSlot.h"
#include "graphicsapi/partview/PartView.h"
#include "graphicsapi/partview/ViewVectors.h"
#include "misc/SystemConfig.h"
#include "programs/ProgramManager.h"
#include "services/MainScreen.h"

namespace {

constexpr uint16_t kShapeOutlineColor = 7936;
constexpr int32_t kSlotType = 8;

// The normal of the shape's coordinate plane; zero for "3D" and "**", which have none.
Vec3 shapePlaneNormal(int32_t code)
{
    // XY gives (0, 0, 1), YZ (1, 0, 0) and ZX (0, 1, 0). Callers recognise a shape without a plane
    // by the zero vector.
    const Projection projection(code);
    return Vec3(projection.isYZ() ? 1.0 : 0.0, projection.isZX() ? 1.0 : 0.0, projection.isXY() ? 1.0 : 0.0);
}

// Across the shape in its plane: the unit axis crossed with the plane normal; zero when the shape
// has no plane or its axis runs along the normal.
Vec3 acrossDirection(const Data3& start, const Data3& end, int32_t code, Vec3& axis)
{
    // An axis along +X in the XY plane gives (1, 0, 0) x (0, 0, 1) = (0, -1, 0). The axis output
    // is left unset when the plane or the length is missing, so a caller must test the returned
    // vector before using it.
    const Vec3 normal = shapePlaneNormal(code);
    Vec3 along = Vec3(end) - Vec3(start);
    Vec3 across;
    if (normal.isZero() || along.isZero())
        return across;
    axis = Vec3(UnitVec(along));
    across.cross(axis, normal);
    return across;
}

// The directions from an end's centre to its nine cap points, from +across over the back to
// -across, by halving (the normalised sum of two unit vectors halves their angle).
void capDirections(const double across[3], const double back[3], double out[9][3])
{
    // Both inputs must be unit vectors at right angles, since they go into the result unscaled and
    // the halving starts from them.
    copyVec3(across, out[0]);
    copyVec3(back, out[4]);
    copyVec3(across, out[8]);
    negateVec3(out[8]);
    // Entries 0, 4 and 8 are 90 degrees apart. The first pass fills 2 and 6, the second 1, 3, 5
    // and 7, which leaves steps of 22.5 degrees. The wide pass has to run first because the narrow
    // one reads its entries.
    for (int half : {2, 1}) {
        for (int i = half; i < 9; i += 2 * half) {
            addVec3(out[i - half], out[i + half], out[i]);
            normalizeVec3(out[i]);
        }
    }
}

void outlineSlot(const MathFeat& result, Draw& drawer)
{
    double radius = 0.0;
    // The cast needs a MathSlot result, which the SlotFeature constructor provides.
    static_cast<const MathSlot&>(result).getRadius(radius);
    centreLineShape::outline(result, radius, true, drawer);
}

}  // namespace

namespace centreLineShape {

bool resultRow(Feature& feature, int32_t row, String& label, String& secondLabel, String& value,
               QuickString& valueAction, int32_t& valueKind, QuickString& labelAction, bool keepLabelAction)
{
    // The outputs are reset before the row is looked at, so a refused row returns these defaults;
    // label and value are then left as they came.
    secondLabel = String();
    valueAction = QuickString();
    labelAction = "TogglePositionDisplayMode";
    valueKind = 0;
    // The qualified call goes straight to the base version. A virtual call would come back here
    // through SlotFeature::getResultRow and never end.
    if (row == 0 || row == 1)
        return feature.Feature::getResultRow(row, label, secondLabel, value, valueAction, valueKind, labelAction);
    if (row != 2 && row != 3)
        return false;
    label = featureClass::text(row == 2 ? "LengthAxisLabel" : "WidthAxisLabel");
    value = featureClass::length(row == 2 ? feature.getLength() : feature.getWidth());
    // Slots pass false, so their length and width labels carry no action; true keeps the toggle
    // set above.
    if (!keepLabelAction)
        labelAction = QuickString();
    return true;
}

bool infoRow(Feature& feature, int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind)
{
    secondLabel = String();
    valueKind = 0;
    // The angle row moves with the Z row: it is row 1 when the Z axis is enabled and row 0 when it
    // is not.
    const bool axisRow = gSystemConfig.isZAxisEnabled();
    if (axisRow && row == 0) {
        label = feature.getAxisLabel(2, secondLabel, valueKind);
        value = feature.formatAxisValue(2);
        return true;
    }
    if (row != (axisRow ? 1 : 0))
        return false;
    // Takes the kind that getAxisLabel writes, since this row reports its own kind, 2.
    int32_t ignoredKind = 0;
    label = featureClass::text("ThetaAxisLabel");
    value = featureClass::halfAngle(feature.getAngle());
    secondLabel = feature.getAxisLabel(0, secondLabel, ignoredKind);
    valueKind = 2;
    return true;
}

void toleranceGroups(Stack<ToleranceGroup>& groups)
{
    groups.removeAll();
    groups.push(kTolGroupPosition);
}

void toleranceNames(Feature& feature, TextArray& names)
{
    names.removeAll();
    // Without a current tolerance the list stays empty and does not even offer "None".
    if (feature.getCurrentTolerance().isValid())
        featureClass::appendTexts(names, {"None", "TolBidir"});
}

bool isDrawable(Feature& feature)
{
    // Makes the same tests as outline, so that drawView can paint the bare frame for a shape that
    // outline would skip.
    CountPtr<MathFeat> result = feature.getMathFeat();
    PosVec start, end;
    if (!result.isValid() || !result->getStart(start) || !result->getEnd(end))
        return false;
    Vec3 axis;
    return !acrossDirection(start, end, result->getProjectionCode(), axis).isZero();
}

void outline(const MathFeat& shape, double halfWidth, bool roundEnds, Draw& drawer)
{
    PosVec start, end;
    if (!shape.getStart(start) || !shape.getEnd(end))
        return;
    // Both points are local copies, so moving them into the program frame leaves the shape itself
    // unchanged.
    gProgramManager.toProgramFrame(start);
    gProgramManager.toProgramFrame(end);
    Vec3 axis;
    const Vec3 acrossVec = acrossDirection(start, end, shape.getProjectionCode(), axis);
    if (acrossVec.isZero())
        return;
    // An axis tilted out of the plane makes the cross product shorter than 1, for example 0.5 at
    // 60 degrees to the plane. Without the scaling the outline would be drawn too narrow.
    const Vec3 across{UnitVec(acrossVec)};
    // A slot shows its -across side first, a rectangle its +across side.
    const double first = roundEnds ? -halfWidth : halfWidth;
    Data3 from, to;
    // Draws the two long sides. With a half width of 3, a slot uses the offsets -3 and then 3, a
    // rectangle 3 and then -3.
    for (double offset : {first, -first}) {
        pointAlong(start, across, offset, from);
        pointAlong(end, across, offset, to);
        addViewLine(from, to, kShapeOutlineColor, drawer);
    }

    double m[3], u[3], back[3], startDirs[9][3], endDirs[9][3];
    across.get(m[0], m[1], m[2]);
    axis.get(u[0], u[1], u[2]);
    // The start cap bulges against the axis and the end cap along it, so both curve away from the
    // middle of the slot.
    copyVec3(u, back);
    negateVec3(back);
    int32_t segments = 8;
    if (roundEnds) {
        capDirections(m, back, startDirs);
        capDirections(m, u, endDirs);
    } else {
        // A flat end is one straight segment from +across to -across, with the same two directions
        // at both ends.
        segments = 1;
        copyVec3(m, startDirs[0]);
        copyVec3(m, startDirs[1]);
        negateVec3(startDirs[1]);
        copyVec3(startDirs[0], endDirs[0]);
        copyVec3(startDirs[1], endDirs[1]);
    }
    double s[3], e[3], p[3], q[3];
    start.get(s[0], s[1], s[2]);
    end.get(e[0], e[1], e[2]);
    // Segment i joins directions i and i + 1, so 8 segments use nine directions and 1 segment uses
    // two. The count must stay one below the number of directions filled in.
    for (int32_t i = 0; i < segments; ++i) {
        addScaledVec3(s, halfWidth, startDirs[i], p);
        addScaledVec3(s, halfWidth, startDirs[i + 1], q);
        addViewLine(PosVec(p[0], p[1], p[2]), PosVec(q[0], q[1], q[2]), kShapeOutlineColor, drawer);
        addScaledVec3(e, halfWidth, endDirs[i], p);
        addScaledVec3(e, halfWidth, endDirs[i + 1], q);
        addViewLine(PosVec(p[0], p[1], p[2]), PosVec(q[0], q[1], q[2]), kShapeOutlineColor, drawer);
    }
}

}  // namespace centreLineShape

// The result object exists from the start, because finishMeasurement fits into it and gives up if
// its type is not 8.
SlotFeature::SlotFeature() { setMathFeat(CountPtr<MathFeat>(new MathSlot)); }

// Starts from a default base and leaves the copying to operator=, so the two cannot drift apart.
SlotFeature::SlotFeature(const SlotFeature& other) : Feature() { *this = other; }

SlotFeature& SlotFeature::operator=(const SlotFeature& other)
{
    if (this != &other)
        Feature::operator=(other);
    return *this;
}

SlotFeature::~SlotFeature() = default;

String SlotFeature::getTypeText() { return featureClass::text("TypeSlot"); }

String SlotFeature::getPrintedTypeText() { return featureClass::text("PrintedTypeSlot"); }

ScrBitmap* SlotFeature::getIcon() { return isInCurrentDatum() ? &gSlotBlueBitmap : &gSlotBlackBitmap; }

bool SlotFeature::getResultRow(int32_t row, String& label, String& secondLabel, String& value, QuickString& valueAction,
                               int32_t& valueKind, QuickString& labelAction)
{
    return centreLineShape::resultRow(*this, row, label, secondLabel, value, valueAction, valueKind, labelAction,
                                      false);
}

bool SlotFeature::getInfoRow(int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind)
{
    return centreLineShape::infoRow(*this, row, label, secondLabel, value, valueKind);
}

void SlotFeature::drawView(DeviceContext& dc, const ScrRect& area, const Vec3* direction, bool live)
{
    // A shape without a plane or a length has no outline, so just the frame of the view is
    // painted.
    if (!centreLineShape::isDrawable(*this)) {
        mainScreen().paintFeatureViewFrame(dc, area);
        return;
    }
    drawClassView(dc, area, direction, live, Vec3(0.0, 0.0, 1.0), outlineSlot, 0, nullptr, false,
                  ViewStamps::kExtremes);
}

void SlotFeature::getToleranceGroups(Stack<ToleranceGroup>& groups) { centreLineShape::toleranceGroups(groups); }

CountPtr<Feature> SlotFeature::finishMeasurement(const CountPtr<Feature>& self)
{
    Projection projection;
    if (!featureClass::startFinish(*this, projection))
        return CountPtr<Feature>();
    CountPtr<MathFeat> result = getMathFeat();
    if (result->getType() != kSlotType)
        return CountPtr<Feature>();
    // The type test above makes the cast valid. The status is logged for good and bad fits alike;
    // a nonzero one then returns an empty pointer before the projection is set.
    const int32_t status = FitSlot(projection, static_cast<MathSlot&>(*result), getProbedPoints());
    featureClass::logFitResult(*this, "Slot", status);
    if (status != 0)
        return CountPtr<Feature>();
    result->setProjection(projection);
    return self;
}

void SlotFeature::getToleranceNames(TextArray& names) { centreLineShape::toleranceNames(*this, names); }

void SlotFeature::duplicate() { duplicateInto(CountPtr<Feature>(new SlotFeature), true); }

void SlotFeature::createDefaultTolerance(int32_t group) { toleranceBinding::kCentreLines.createDefault(*this, group); }

void SlotFeature::reapplyTolerance(const CountPtr<Tol>& tolerance)
{
    toleranceBinding::kCentreLines.reapply(*this, tolerance);
}

void SlotFeature::setToleranceByName(const String& toleranceName)
{
    toleranceBinding::kCentreLines.setByName(*this, toleranceName);
}
