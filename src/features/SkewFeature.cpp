/*
 * Adds skew lines on top of LineFeature and uses them to turn the coordinate system.
 * applyAlignment hands a copy of the line to gDatum, while createAtAngle makes a line from an
 * angle, lists it and then aligns to it within one undo group. The line must be in the list first,
 * because the datum is given the line's id.
 */
#include "features/SkewFeature.h"

#include <cmath>

#include "devices/DeviceLinks.h"
#include "features/FeatureClassSupport.h"
#include "features/FeatureList.h"
#include "geometry/Datum.h"
#include "geometry/MathLine.h"
#include "misc/SetupSettings.h"
#include "programs/UndoStack.h"
#include "ui/MessageBoxWindow.h"

namespace {

constexpr int32_t kLineType = 5;
// The axis code of Datum::skew that takes the axis from the line's direction.
constexpr int32_t kChosenAxis = 6;

// Takes a skew line made for the rotate-axis window out of the list again.
class UndoCreatedSkew : public UndoAction {
public:
    // Holds the id alone, so this action does not keep the feature alive.
    explicit UndoCreatedSkew(int32_t id) : mId(id) {}
    void undo() override
    {
        if (gFeatureList.isValid())
            gFeatureList->removeById(mId);
    }

private:
    int32_t mId;
};

}  // namespace

SkewFeature::SkewFeature() = default;

SkewFeature::SkewFeature(const SkewFeature& other) : LineFeature() { *this = other; }

SkewFeature& SkewFeature::operator=(const SkewFeature& other)
{
    if (this != &other)
        LineFeature::operator=(other);
    return *this;
}

SkewFeature::~SkewFeature() = default;

String SkewFeature::getTypeText() { return featureClass::text("TypeSkew"); }

String SkewFeature::getPrintedTypeText() { return featureClass::text("PrintedTypeSkew"); }

// Falls back to 2, the fewest points that fix a line, while there are no settings.
int32_t SkewFeature::getMinPoints() { return gSetupSettings.isValid() ? gSetupSettings->getMinSkewPts() : 2; }

bool SkewFeature::applyAlignment(bool rotated)
{
    CountPtr<MathFeat> result = getMathFeat();
    if (!result.isValid() || result->getType() != kLineType || !gDatum.isValid())
        return false;
    // The type test above makes the cast valid. The datum gets a copy, so it does not share the
    // feature's own result object.
    CountPtr<MathFeat> line(new MathLine(static_cast<const MathLine&>(*result)));
    int32_t axis = kChosenAxis;
    // Turning in a plane takes the axis code from the line's projection: XY gives 0, YZ 1 and ZX
    // 2. Without it the code stays 6.
    if (rotated) {
        switch (line->getProjectionCode()) {
        case Projection::kXY:
            axis = 0;
            break;
        case Projection::kYZ:
            axis = 1;
            break;
        case Projection::kZX:
            axis = 2;
            break;
        default:
            // "3D" and "**" have no plane to turn in.
            return false;
        }
    }
    return gDatum->skew(getId(), line, axis, rotated, -1);
}

bool SkewFeature::createAtAngle(double angle, int32_t code)
{
    // The range test relies on the plane codes lying together from kYZ to kXY. NaN or infinity
    // would give a line without a direction.
    if (code < Projection::kYZ || code > Projection::kXY || !std::isfinite(angle) || !gFeatureList.isValid())
        return false;
    Data3 direction;
    direction.setComponents(std::cos(angle), std::sin(angle), 0.0, code);
    CountPtr<Feature> skew(new SkewFeature);
    MathLine& line = static_cast<MathLine&>(*skew->getMathFeat());
    // The ends lie one unit to either side of the origin: angle 0 gives the components (-1, 0, 0)
    // and (1, 0, 0), a line of length 2.
    PosVec start(direction), end(direction);
    start.negate();
    line.setStartPos(start);
    line.setEndPos(end);
    line.setProjection(code);
    beginGroupUndo();
    gFeatureList->add(skew);
    CountPtr<Feature> listed;
    // A positive id that the list can find again shows that the add worked. This early exit must
    // close the undo group as well.
    if (skew->getId() <= 0 || !gFeatureList->findById(skew->getId(), listed)) {
        endGroupUndo();
        return false;
    }
    pushUndo(new UndoCreatedSkew(skew->getId()));
    // A failed alignment leaves the line listed, with its undo action already in the group.
    const bool aligned = skew->applyAlignment(true);
    endGroupUndo();
    if (!aligned)
        showMessageBox(deviceText("MeasurementFailure"), 4, 1, 10, nullptr, true, 400, 170);
    return aligned;
}
