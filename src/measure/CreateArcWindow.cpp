#include "measure/CreateArcWindow.h"

#include "features/ArcFeature.h"
#include "features/FeatureList.h"
#include "geometry/ConstructionGeometry.h"
#include "geometry/MathArc.h"
#include "measure/ProgramStepCreateFeature.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "posvec/PosVec.h"
#include "posvec/Projection.h"
#include "posvec/UnitVec.h"
#include "programs/ProgramManager.h"
#include "programs/UndoStack.h"
#include "string/QuickString.h"
#include "text/TextList.h"
#include "ui/EditBox.h"
#include "ui/TextField.h"

#include <cmath>

namespace {

constexpr int32_t kArcCode = 10;

double valueOf(const CountPtr<Control>& box) { return box->getValueText().toDouble(); }

// The direction of an angle in the plane of the projection.
Data3 angleDirection(int32_t code, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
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
    : CreateFeatureWindow(ScrRect(150, 110, 640, 250, ScrRect::kOriginSize), lookupText("CreateArc"),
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
    addLabel(mLabelLeft, step, mLabelWidth, "CreateX", mLabelContext);
    mXBox = addBox(mBoxLeft, step, EditBox::kLength, kLengthBoxLength);
    angleLabel(step, "StartAngleSubLabel");
    mStartBox = addBox(mBoxLeft + second, step, EditBox::kAngle, kAngleBoxLength);
    addLabel(mLabelLeft, 2 * step, mLabelWidth, "CreateY", mLabelContext);
    mYBox = addBox(mBoxLeft, 2 * step, EditBox::kLength, kLengthBoxLength);
    angleLabel(2 * step, "EndAngleSubLabel");
    mEndBox = addBox(mBoxLeft + second, 2 * step, EditBox::kAngle, kAngleBoxLength);
    if (gSystemConfig.isFull3D()) {
        addLabel(mLabelLeft, 3 * step, mLabelWidth, "CreateZ", mLabelContext);
        mZBox = addBox(mBoxLeft, 3 * step, EditBox::kLength, kLengthBoxLength);
    }
    mRadiusButton = addRadiusButton(4 * step);
    mValueBox = addBox(mBoxLeft, 4 * step, EditBox::kUnsignedLength, kSizeBoxLength);
    mXBox->setFocus(true);
    load();
}

CreateArcWindow::~CreateArcWindow() = default;

void CreateArcWindow::load()
{
    if (!gSetupSettings.isValid())
        return;
    const SetupSettings& s = *gSetupSettings;
    mXBox->setValueText(QuickString(s.getArcX()));
    mYBox->setValueText(QuickString(s.getArcY()));
    if (mZBox.isValid())
        mZBox->setValueText(QuickString(s.getArcZ()));
    mRadiusButton->setValueText(QuickString(s.getArcRadDiam() ? "1" : "0"));
    mValueBox->setValueText(QuickString(s.getArcSize()));
    mStartBox->setValueText(QuickString(s.getArcStartAngle()));
    mEndBox->setValueText(QuickString(s.getArcEndAngle()));
}

void CreateArcWindow::apply()
{
    if (!gSetupSettings.isValid() || !boxesUsable({&mXBox, &mStartBox, &mYBox, &mEndBox, &mZBox, &mValueBox})) {
        mOk = false;
        return;
    }
    SetupSettings& s = *gSetupSettings;
    s.setArcX(valueOf(mXBox));
    s.setArcY(valueOf(mYBox));
    s.setArcZ(mZBox.isValid() ? valueOf(mZBox) : 0.0);
    s.setArcRadDiam(mRadiusButton->getValueText().toBool());
    s.setArcSize(valueOf(mValueBox));
    s.setArcStartAngle(valueOf(mStartBox));
    s.setArcEndAngle(valueOf(mEndBox));
    if (!buildArc()) {
        mOk = false;
        return;
    }
    gProgramManager.addStep(new ProgramStepCreateFeature(gMeasuredFeature));
    pushUndo(new UndoCreateArc);
}

bool buildArc()
{
    if (!gSetupSettings.isValid())
        return false;
    const SetupSettings& s = *gSetupSettings;
    const double value = s.getArcSize();
    if (value == 0.0) {
        refuseCreateData();
        return false;
    }
    CountPtr<Feature> feature(new ArcFeature);
    CountPtr<MathFeat> result = feature->getMathFeat();
    auto* arc = dynamic_cast<MathArc*>(&*result);
    if (arc == nullptr)
        return false;
    const PosVec centre(s.getArcX(), s.getArcY(), s.getArcZ());
    arc->setCenterPos(centre);
    const double radius = s.getArcRadDiam() ? value : value / 2.0;
    const int32_t code = createProjectionCode(true);
    arc->setProjection(code);
    double nx, ny, nz;
    projectionNormal(code, nx, ny, nz);
    arc->setProjectionVec(UnitVec(nx, ny, nz));
    Data3 start, end;
    pointAlong(centre, angleDirection(code, s.getArcStartAngle()), radius, start);
    pointAlong(centre, angleDirection(code, s.getArcEndAngle()), radius, end);
    arc->setStartPos(PosVec(start.x(), start.y(), start.z()));
    arc->setEndPos(PosVec(end.x(), end.y(), end.z()));
    return listCreatedFeature(feature);
}

UndoCreateArc::UndoCreateArc()
    : UndoCreateFeature(gMeasuredFeature, kArcCode), mX(gSetupSettings->getArcX()), mY(gSetupSettings->getArcY()),
      mZ(gSetupSettings->getArcZ()), mValue(gSetupSettings->getArcSize()), mRadius(gSetupSettings->getArcRadDiam()),
      mStart(gSetupSettings->getArcStartAngle()), mEnd(gSetupSettings->getArcEndAngle())
{}

UndoCreateArc::~UndoCreateArc() = default;

void UndoCreateArc::restoreValues()
{
    if (!gSetupSettings.isValid())
        return;
    SetupSettings& s = *gSetupSettings;
    s.setArcX(mX);
    s.setArcY(mY);
    s.setArcZ(mZ);
    s.setArcRadDiam(mRadius);
    s.setArcSize(mValue);
    s.setArcStartAngle(mStart);
    s.setArcEndAngle(mEnd);
}
