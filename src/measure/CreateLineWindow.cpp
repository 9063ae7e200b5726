/*
 * Builds a line from typed values, with gSystemConfig.isFull3D() choosing between a start point
 * with angle and length and a pair of points. FINISH goes through apply, which writes the boxes to
 * gSetupSettings and then calls buildLine, which reads its numbers from those settings and not
 * from the window. A line that is listed becomes gMeasuredFeature, and apply hands that to the
 * recorded step and to the undo. The undo copies the settings when it is constructed, so it has to
 * be made after the typed values are stored and before they change again.
 */
#include "measure/CreateLineWindow.h"

#include "features/core/FeatureList.h"
#include "features/core/LineFeature.h"
#include "geometry/core/ConstructionGeometry.h"
#include "geometry/core/MathLine.h"
#include "measure/ProgramStepCreateFeature.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "posvec/PosVec.h"
#include "posvec/Projection.h"
#include "posvec/UnitVec.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/UndoStack.h"
#include "string/QuickString.h"
#include "text/TextList.h"
#include "ui/EditBox.h"

#include <cmath>

namespace {

constexpr int32_t kLineCode = 5;
// Compared with a squared distance, so 1e-12 stands for points closer than 1e-6 in the length
// unit.
constexpr double kSamePoint = 1e-12;

double lineValueOf(const CountPtr<Control>& box) { return box->getValueText().toDouble(); }

void showValue(const CountPtr<Control>& box, double value) { box->setValueText(QuickString(value)); }

// Works in the XY plane whatever the current projection is. The remembered angle goes straight
// into cos and sin, so it is in radians: angle 0 gives the direction (1, 0, 0), and a length of 20
// from (10, 5, 0) ends at (30, 5, 0).
bool buildFlatLine(MathLine& line, const SetupSettings& s)
{
    const double length = s.getLineLength();
    // Tested before the line is touched, because a start and an end that coincide would give the
    // line no direction.
    if (length == 0.0) {
        refuseCreateData();
        return false;
    }
    line.setProjection(Projection::kXY);
    line.setSurfaceVec(UnitVec(0.0, 0.0, 1.0));
    const PosVec start(s.getLineX(), s.getLineY(), s.getLineZ());
    PosVec end;
    pointAlong(start, Data3(std::cos(s.getLineAngle()), std::sin(s.getLineAngle()), 0.0), length, end);
    line.setStartPos(start);
    line.setEndPos(end);
    return true;
}

bool buildSpaceLine(MathLine& line, const SetupSettings& s)
{
    PosVec start(s.getLineStartX(), s.getLineStartY(), s.getLineStartZ());
    PosVec end(s.getLineEndX(), s.getLineEndY(), s.getLineEndZ());
    const int32_t code = createProjectionCode(false);
    // Measured in the projection plane and before the depths are levelled. In "XY" the points (1,
    // 2, 0) and (1, 2, 50) are refused although they lie 50 apart, since levelling them would make
    // them one point.
    if (std::fabs(projectedDistanceSquared(code, start, end)) < kSamePoint) {
        refuseCreateData();
        return false;
    }
    // Taken from the typed points before either is changed. In "XY" with Z 10 and Z 20 both ends
    // get Z 15, while X and Y stay as typed.
    PosVec middle;
    middle.midpoint(start, end);
    UnitVec surface(1.0, 1.0, 1.0);
    // The line lies parallel to the projection plane at the mean depth of its two points.
    switch (code) {
    case Projection::kYZ:
        start.setComponent(0, middle.x());
        end.setComponent(0, middle.x());
        surface = UnitVec(1.0, 0.0, 0.0);
        break;
    case Projection::kZX:
        start.setComponent(1, middle.y());
        end.setComponent(1, middle.y());
        surface = UnitVec(0.0, 1.0, 0.0);
        break;
    case Projection::kXY:
        start.setComponent(2, middle.z());
        end.setComponent(2, middle.z());
        surface = UnitVec(0.0, 0.0, 1.0);
        break;
    // Under any other code, such as "3D", both points keep their typed coordinates and the surface
    // vector stays at its starting direction (1, 1, 1).
    default:
        break;
    }
    line.setProjection(code);
    line.setSurfaceVec(surface);
    line.setStartPos(start);
    line.setEndPos(end);
    return true;
}

}  // namespace

CreateLineWindow::CreateLineWindow()
    : CreateFeatureWindow(ScrRect(150, 110, int16_t(gSystemConfig.isFull3D() ? 600 : 370), 340, ScrRect::kOriginSize),
                          lookupText("CreateLine"), lookupText("CreateLines"))
{
    // One set of boxes is created and the pointers of the other stay empty. load and apply later
    // test mXBox to learn which face the window has.
    if (!gSystemConfig.isFull3D()) {
        // With the height of 340 the step is 339 / 7.5, truncated to 45, so the four rows stand at
        // 45, 90, 135 and 180.
        const int32_t step = rowStep(7.5);
        addLabel(mLabelLeft, step, mLabelWidth, "CreateX", mLabelContext);
        mXBox = addBox(mBoxLeft, step, EditBox::kLength, kLengthBoxLength);
        addLabel(mLabelLeft, 2 * step, mLabelWidth, "CreateY", mLabelContext);
        mYBox = addBox(mBoxLeft, 2 * step, EditBox::kLength, kLengthBoxLength);
        addLabel(mLabelLeft, 3 * step, mLabelWidth, "CreateTheta", mSymbolContext);
        mThetaBox = addBox(mBoxLeft, 3 * step, EditBox::kHalfAngle, kAngleBoxLength);
        addLabel(mLabelLeft, 4 * step, mLabelWidth, "CreateLength", mLabelContext);
        mLengthBox = addBox(mBoxLeft, 4 * step, EditBox::kUnsignedLength, kSizeBoxLength);
        mXBox->setFocus(true);
    } else {
        const int32_t step = rowStep(6.5);
        // The left edge of the end point column: with the default box geometry 90 + 205 + 50 =
        // 345.
        const int32_t second = mBoxLeft + mBoxWidth + 50;
        const int32_t headingTop = 10;
        addLabel(mLabelLeft, headingTop, second - mLabelLeft, "AxisStartPt", mHeadingContext);
        addLabel(second, headingTop, mBoxWidth, "AxisEndPt", mHeadingContext);
        const char* const labels[3] = {"CreateX", "CreateY", "CreateZ"};
        // Pointers to the members, so that the loop below can fill the start and end boxes of a
        // row together with its label.
        CountPtr<Control>* starts[3] = {&mStartXBox, &mStartYBox, &mStartZBox};
        CountPtr<Control>* ends[3] = {&mEndXBox, &mEndYBox, &mEndZBox};
        for (int32_t row = 0; row < 3; ++row) {
            const int32_t top = headingTop + 5 + (row + 1) * step;
            addLabel(mLabelLeft, top, mLabelWidth, labels[row], mLabelContext);
            *starts[row] = addBox(mBoxLeft, top, EditBox::kLength, kLengthBoxLength);
            *ends[row] = addBox(second, top, EditBox::kLength, kLengthBoxLength);
        }
        mStartXBox->setFocus(true);
    }
    // Comes last because load writes into the boxes without testing each of them.
    load();
}

CreateLineWindow::~CreateLineWindow() = default;

void CreateLineWindow::load()
{
    if (!gSetupSettings.isValid())
        return;
    const SetupSettings& s = *gSetupSettings;
    // The early return of this branch matters: on the two-dimensional face the start and end boxes
    // below are empty pointers.
    if (mXBox.isValid()) {
        showValue(mXBox, s.getLineX());
        showValue(mYBox, s.getLineY());
        showValue(mThetaBox, s.getLineAngle());
        showValue(mLengthBox, s.getLineLength());
        return;
    }
    showValue(mStartXBox, s.getLineStartX());
    showValue(mStartYBox, s.getLineStartY());
    showValue(mStartZBox, s.getLineStartZ());
    showValue(mEndXBox, s.getLineEndX());
    showValue(mEndYBox, s.getLineEndY());
    showValue(mEndZBox, s.getLineEndZ());
}

void CreateLineWindow::apply()
{
    // The boxes of both faces are passed, as boxesUsable leaves out empty pointers. The check
    // comes before the first setter, so a refused box leaves the remembered values as they were.
    if (!gSetupSettings.isValid() || !boxesUsable({&mXBox, &mYBox, &mThetaBox, &mLengthBox, &mStartXBox, &mEndXBox,
                                                   &mStartYBox, &mEndYBox, &mStartZBox, &mEndZBox})) {
        mOk = false;
        return;
    }
    SetupSettings& s = *gSetupSettings;
    if (mXBox.isValid()) {
        s.setLineX(lineValueOf(mXBox));
        s.setLineY(lineValueOf(mYBox));
        s.setLineAngle(lineValueOf(mThetaBox));
        s.setLineLength(lineValueOf(mLengthBox));
        // This face has no Z box, but buildFlatLine reads the remembered Z, so it is set here.
        s.setLineZ(0.0);
    } else {
        s.setLineStartX(lineValueOf(mStartXBox));
        s.setLineStartY(lineValueOf(mStartYBox));
        s.setLineStartZ(lineValueOf(mStartZBox));
        s.setLineEndX(lineValueOf(mEndXBox));
        s.setLineEndY(lineValueOf(mEndYBox));
        s.setLineEndZ(lineValueOf(mEndZBox));
    }
    // The typed values are already remembered at this point and stay so when the build is refused.
    if (!buildLine()) {
        mOk = false;
        return;
    }
    // Reached after a successful listing, which has made the new line gMeasuredFeature. Before
    // that the step and the undo would take hold of an earlier feature.
    gProgramManager.addStep(new ProgramStepCreateFeature(gMeasuredFeature));
    pushUndo(new UndoCreateLine(gMeasuredFeature));
}

bool buildLine()
{
    if (!gSetupSettings.isValid())
        return false;
    CountPtr<Feature> feature(new LineFeature);
    CountPtr<MathFeat> result = feature->getMathFeat();
    auto* line = dynamic_cast<MathLine*>(&*result);
    if (line == nullptr)
        return false;
    const bool built =
        gSystemConfig.isFull3D() ? buildSpaceLine(*line, *gSetupSettings) : buildFlatLine(*line, *gSetupSettings);
    // The line is complete before it is offered to the list. After a refused build the list is not
    // asked, and the new feature goes with its local pointer.
    return built && listCreatedFeature(feature);
}

// Reads the settings without testing them, so gSetupSettings must be valid; apply has checked
// that. Angle and length are saved on both machine classes but written back on the two-dimensional
// one.
UndoCreateLine::UndoCreateLine(const CountPtr<Feature>& feature)
    : UndoCreateFeature(feature, kLineCode), mTheta(gSetupSettings->getLineAngle()),
      mLength(gSetupSettings->getLineLength())
{
    const SetupSettings& s = *gSetupSettings;
    if (gSystemConfig.isFull3D()) {
        const double values[6] = {s.getLineStartX(), s.getLineStartY(), s.getLineStartZ(),
                                  s.getLineEndX(),   s.getLineEndY(),   s.getLineEndZ()};
        for (int32_t i = 0; i < 6; ++i)
            mValues[i] = values[i];
    } else {
        // The three zeros fill the array; restoreValues does not read them on this class.
        const double values[6] = {s.getLineX(), s.getLineY(), s.getLineZ(), 0.0, 0.0, 0.0};
        for (int32_t i = 0; i < 6; ++i)
            mValues[i] = values[i];
    }
}

UndoCreateLine::~UndoCreateLine() = default;

// Uses the same index order as the constructor and asks isFull3D() again, so the machine class
// must be the one under which the values were saved.
void UndoCreateLine::restoreValues()
{
    if (!gSetupSettings.isValid())
        return;
    SetupSettings& s = *gSetupSettings;
    if (gSystemConfig.isFull3D()) {
        s.setLineStartX(mValues[0]);
        s.setLineStartY(mValues[1]);
        s.setLineStartZ(mValues[2]);
        s.setLineEndX(mValues[3]);
        s.setLineEndY(mValues[4]);
        s.setLineEndZ(mValues[5]);
        return;
    }
    s.setLineX(mValues[0]);
    s.setLineY(mValues[1]);
    s.setLineZ(mValues[2]);
    s.setLineAngle(mTheta);
    s.setLineLength(mLength);
}
