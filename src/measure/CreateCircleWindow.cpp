#include "measure/CreateCircleWindow.h"

#include "features/CircleFeature.h"
#include "features/FeatureList.h"
#include "geometry/MathCircle.h"
#include "measure/ProgramStepCreateFeature.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"
#include "programs/ProgramManager.h"
#include "programs/UndoStack.h"
#include "string/QuickString.h"
#include "text/TextList.h"
#include "ui/EditBox.h"

namespace {

constexpr int32_t kCircleCode = 1;

double circleValueOf(const CountPtr<Control>& box) { return box->getValueText().toDouble(); }

}  // namespace

CreateCircleWindow::CreateCircleWindow()
    : CreateFeatureWindow(ScrRect(150, 110, 370, 250, ScrRect::kOriginSize), lookupText("CreateCircle"),
                          lookupText("CreateCircles"))
{
    const int32_t step = rowStep(5.5);
    addLabel(mLabelLeft, step, mLabelWidth, "CreateX", mLabelContext);
    mXBox = addBox(mBoxLeft, step, EditBox::kLength, kLengthBoxLength);
    addLabel(mLabelLeft, 2 * step, mLabelWidth, "CreateY", mLabelContext);
    mYBox = addBox(mBoxLeft, 2 * step, EditBox::kLength, kLengthBoxLength);
    if (gSystemConfig.isFull3D()) {
        addLabel(mLabelLeft, 3 * step, mLabelWidth, "CreateZ", mLabelContext);
        mZBox = addBox(mBoxLeft, 3 * step, EditBox::kLength, kLengthBoxLength);
    }
    mRadiusButton = addRadiusButton(4 * step);
    mValueBox = addBox(mBoxLeft, 4 * step, EditBox::kUnsignedLength, kSizeBoxLength);
    mXBox->setFocus(true);
    load();
}

CreateCircleWindow::~CreateCircleWindow() = default;

void CreateCircleWindow::load()
{
    if (!gSetupSettings.isValid())
        return;
    const SetupSettings& s = *gSetupSettings;
    mXBox->setValueText(QuickString(s.getCircleX()));
    mYBox->setValueText(QuickString(s.getCircleY()));
    if (mZBox.isValid())
        mZBox->setValueText(QuickString(s.getCircleZ()));
    mRadiusButton->setValueText(QuickString(s.getCircleRadDiam() ? "1" : "0"));
    mValueBox->setValueText(QuickString(s.getCircleSize()));
}

void CreateCircleWindow::apply()
{
    if (!gSetupSettings.isValid() || !boxesUsable({&mXBox, &mYBox, &mZBox, &mValueBox})) {
        mOk = false;
        return;
    }
    SetupSettings& s = *gSetupSettings;
    s.setCircleX(circleValueOf(mXBox));
    s.setCircleY(circleValueOf(mYBox));
    s.setCircleZ(mZBox.isValid() ? circleValueOf(mZBox) : 0.0);
    s.setCircleRadDiam(mRadiusButton->getValueText().toBool());
    s.setCircleSize(circleValueOf(mValueBox));
    if (!buildCircle()) {
        mOk = false;
        return;
    }
    gProgramManager.addStep(new ProgramStepCreateFeature(gMeasuredFeature));
    pushUndo(new UndoCreateCircle);
}

bool buildCircle()
{
    if (!gSetupSettings.isValid())
        return false;
    const SetupSettings& s = *gSetupSettings;
    const double value = s.getCircleSize();
    if (value == 0.0) {
        refuseCreateData();
        return false;
    }
    CountPtr<Feature> feature(new CircleFeature);
    CountPtr<MathFeat> result = feature->getMathFeat();
    auto* circle = dynamic_cast<MathCircle*>(&*result);
    if (circle == nullptr)
        return false;
    circle->setCenterPos(PosVec(s.getCircleX(), s.getCircleY(), s.getCircleZ()));
    circle->setRadius(s.getCircleRadDiam() ? value : value / 2.0);
    const int32_t code = createProjectionCode(true);
    circle->setProjection(code);
    double nx, ny, nz;
    projectionNormal(code, nx, ny, nz);
    circle->setProjectionVec(UnitVec(nx, ny, nz));
    return listCreatedFeature(feature);
}

UndoCreateCircle::UndoCreateCircle()
    : UndoCreateFeature(gMeasuredFeature, kCircleCode), mX(gSetupSettings->getCircleX()),
      mY(gSetupSettings->getCircleY()), mZ(gSetupSettings->getCircleZ()), mValue(gSetupSettings->getCircleSize()),
      mRadius(gSetupSettings->getCircleRadDiam())
{}

UndoCreateCircle::~UndoCreateCircle() = default;

void UndoCreateCircle::restoreValues()
{
    if (!gSetupSettings.isValid())
        return;
    SetupSettings& s = *gSetupSettings;
    s.setCircleX(mX);
    s.setCircleY(mY);
    s.setCircleZ(mZ);
    s.setCircleRadDiam(mRadius);
    s.setCircleSize(mValue);
}
