/*
 * Lets the operator type an arc's centre, size and two angles, and makes the arc from them. Values
 * travel from the boxes to the setup settings, and buildArc reads only the settings, so apply must
 * store them before it builds. A listed arc becomes gMeasuredFeature, from which apply then
 * records the program step and the undo step.
 */
#include "measure/CreateArcWindow.h"

#include "features/core/ArcFeature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/ConstructionGeometry.h"
#include "geometry/core/MathArc.h"
#include "measure/ProgramStepCreateFeature.h"
#include "misc/SetupSettings.h"
#include "posvec/PosVec.h"
#include "posvec/Projection.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/UndoStack.h"
#include "string/QuickString.h"
#include "text/TextList.h"
#include "ui/EditBox.h"
#include "ui/TextField.h"

#include <cmath>

namespace {

// Handed to UndoCreateFeature, which compares it with the type code of the feature recorded in the
// last program step.
constexpr int32_t kArcCode = 10;

double valueOf(const CountPtr<Control>& box) { return box->getValueText().toDouble(); }

// Filled by position: five getters, then five setters, each group in the order x, y, z, radius
// flag, size. A swapped pair of one type would compile and mix the values up.
const RoundSettings kArcSettings = {
    &SetupSettings::getArcX,       &SetupSettings::getArcY,   &SetupSettings::getArcZ, &SetupSettings::getArcRadDiam,
    &SetupSettings::getArcSize,    &SetupSettings::setArcX,   &SetupSettings::setArcY, &SetupSettings::setArcZ,
    &SetupSettings::setArcRadDiam, &SetupSettings::setArcSize};

// The direction of an angle in the plane of the projection.
Data3 angleDirection(int32_t code, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    // Angle 0 points along Y in YZ, along Z in ZX and along X otherwise; a quarter turn (pi/2
    // radians) in ZX gives (1, 0, 0).
    switch (code) {
    case Projection::kYZ:
        return Data3(0.0, c, s);
    case Projection::kZX:
        return Data3(s, 0.0, c);
    default:
        return Data3(c, s, 0.0);
    }
}

}  // namespace

CreateArcWindow::CreateArcWindow()
    : CreateRoundWindow(ScrRect(150, 110, 640, 250, ScrRect::kOriginSize), lookupText("CreateArc"),
                        lookupText("CreateArcs"))
{
    const int32_t step = rowStep(5.5);
    const int32_t second = (mRect.getWidth() - 1) / 2;
    // The angle labels are placed on the screen, not in the window.
    const auto angleLabel = [&](int32_t top, const char* subKey) {
        addChild(CountPtr<Control>(
            new LabelTextField(ScrRect(int16_t(mRect.getLeft() + mLabelLeft + 455), int16_t(mRect.getTop() + top - 5),
                                       int16_t(mLabelWidth), int16_t(mRowHeight), ScrRect::kOriginSize),
                               lookupText("CreateTheta"), mSymbolContext, lookupText(subKey), mSubLabelContext, 0)));
    };
    mXBox = addCentreRow(step, "CreateX");
    angleLabel(step, "StartAngleSubLabel");
    mStartBox = addBox(mBoxLeft + second, step, EditBox::kAngle, kAngleBoxLength);
    mYBox = addCentreRow(2 * step, "CreateY");
    angleLabel(2 * step, "EndAngleSubLabel");
    mEndBox = addBox(mBoxLeft + second, 2 * step, EditBox::kAngle, kAngleBoxLength);
    // Must follow the creation of mXBox, which it focuses, and precede load, which fills the size
    // controls made here.
    addSizeRows(step);
    load();
}

CreateArcWindow::~CreateArcWindow() = default;

void CreateArcWindow::load()
{
    if (!gSetupSettings.isValid())
        return;
    const SetupSettings& s = *gSetupSettings;
    showValues(kArcSettings.remembered(s));
    mStartBox->setValueText(QuickString(s.getArcStartAngle()));
    mEndBox->setValueText(QuickString(s.getArcEndAngle()));
}

void CreateArcWindow::apply()
{
    // mZBox exists only in full 3D; boxesUsable passes over a box that was not made. Clearing mOk
    // makes keyPress leave the window open.
    if (!gSetupSettings.isValid() || !boxesUsable({&mXBox, &mStartBox, &mYBox, &mEndBox, &mZBox, &mValueBox})) {
        mOk = false;
        return;
    }
    SetupSettings& s = *gSetupSettings;
    kArcSettings.remember(s, typedValues());
    s.setArcStartAngle(valueOf(mStartBox));
    s.setArcEndAngle(valueOf(mEndBox));
    if (!buildArc()) {
        mOk = false;
        return;
    }
    // buildArc has just put the new arc in gMeasuredFeature, so the program step and the undo step
    // both refer to it.
    gProgramManager.addStep(new ProgramStepCreateFeature(gMeasuredFeature));
    pushUndo(new UndoCreateArc);
}

bool buildArc()
{
    if (!gSetupSettings.isValid())
        return false;
    const SetupSettings& s = *gSetupSettings;
    const RoundValues values = kArcSettings.remembered(s);
    CountPtr<Feature> feature;
    int32_t code;
    // The arc pointer leads into the feature's own math object, so the feature has to stay held
    // while it is used.
    MathArc* arc = newRoundFeature<ArcFeature, MathArc>(values, feature, code);
    if (arc == nullptr)
        return false;
    const PosVec centre(values.x, values.y, values.z);
    const double radius = values.radiusLength();
    Data3 start, end;
    // With centre (10, 20, 0), radius 5, plane XY and angles 0 and pi/2, the ends are (15, 20, 0)
    // and (10, 25, 0).
    pointAlong(centre, angleDirection(code, s.getArcStartAngle()), radius, start);
    pointAlong(centre, angleDirection(code, s.getArcEndAngle()), radius, end);
    arc->setStartPos(PosVec(start.x(), start.y(), start.z()));
    arc->setEndPos(PosVec(end.x(), end.y(), end.z()));
    return listCreatedFeature(feature);
}

// Needs valid setup settings, which apply has checked, and must be made after buildArc so that it
// takes the new arc and the values it was made from.
UndoCreateArc::UndoCreateArc()
    : UndoCreateFeature(gMeasuredFeature, kArcCode), mValues(kArcSettings.remembered(*gSetupSettings)),
      mStart(gSetupSettings->getArcStartAngle()), mEnd(gSetupSettings->getArcEndAngle())
{}

UndoCreateArc::~UndoCreateArc() = default;

// Called by UndoCreateFeature::undo before the restart event goes out, so a reopened window's load
// finds this arc's values.
void UndoCreateArc::restoreValues()
{
    if (!gSetupSettings.isValid())
        return;
    SetupSettings& s = *gSetupSettings;
    kArcSettings.remember(s, mValues);
    s.setArcStartAngle(mStart);
    s.setArcEndAngle(mEnd);
}
