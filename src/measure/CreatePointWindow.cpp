/*
 * Creates a point from typed coordinates. The values pass from the boxes through gSetupSettings to
 * buildPoint, which lists the feature; apply then records it and makes it undoable through
 * gMeasuredFeature. Whether there is a Z row depends on isZAxisEnabled() and not on the
 * three-dimensional class that the line window asks for.
 */
#include "measure/CreatePointWindow.h"

#include "features/core/FeatureList.h"
#include "features/core/PointFeature.h"
#include "geometry/core/MathPoint.h"
#include "measure/ProgramStepCreateFeature.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "posvec/PosVec.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/UndoStack.h"
#include "string/QuickString.h"
#include "text/TextList.h"
#include "ui/EditBox.h"

namespace {

constexpr int32_t kPointCode = 7;

double pointValueOf(const CountPtr<Control>& box) { return box->getValueText().toDouble(); }

}  // namespace

CreatePointWindow::CreatePointWindow()
    : CreateFeatureWindow(ScrRect(150, 110, 370, 250, ScrRect::kOriginSize), lookupText("CreatePoint"),
                          lookupText("CreatePoints"))
{
    // Unlike the others, the point's rows stand half the centred row's top apart.
    const int32_t step = mBoxTop / 2;
    addLabel(mLabelLeft, step, mLabelWidth, "CreateX", mLabelContext);
    mXBox = addBox(mBoxLeft, step, EditBox::kLength, kLengthBoxLength);
    addLabel(mLabelLeft, 2 * step, mLabelWidth, "CreateY", mLabelContext);
    mYBox = addBox(mBoxLeft, 2 * step, EditBox::kLength, kLengthBoxLength);
    // Without a Z axis mZBox stays an empty pointer, which load and apply test before using it.
    if (gSystemConfig.isZAxisEnabled()) {
        addLabel(mLabelLeft, 3 * step, mLabelWidth, "CreateZ", mLabelContext);
        mZBox = addBox(mBoxLeft, 3 * step, EditBox::kLength, kLengthBoxLength);
    }
    mXBox->setFocus(true);
    load();
}

CreatePointWindow::~CreatePointWindow() = default;

void CreatePointWindow::load()
{
    if (!gSetupSettings.isValid())
        return;
    const SetupSettings& s = *gSetupSettings;
    mXBox->setValueText(QuickString(s.getPointX()));
    mYBox->setValueText(QuickString(s.getPointY()));
    if (mZBox.isValid())
        mZBox->setValueText(QuickString(s.getPointZ()));
}

void CreatePointWindow::apply()
{
    // An empty mZBox is left out of the check, so a window without a Z row can still be finished.
    if (!gSetupSettings.isValid() || !boxesUsable({&mXBox, &mYBox, &mZBox})) {
        mOk = false;
        return;
    }
    SetupSettings& s = *gSetupSettings;
    s.setPointX(pointValueOf(mXBox));
    s.setPointY(pointValueOf(mYBox));
    if (mZBox.isValid())
        s.setPointZ(pointValueOf(mZBox));
    if (!buildPoint()) {
        mOk = false;
        return;
    }
    // Both calls need the listing done by buildPoint, since it sets the gMeasuredFeature they
    // take.
    gProgramManager.addStep(new ProgramStepCreateFeature(gMeasuredFeature));
    pushUndo(new UndoCreatePoint(gMeasuredFeature));
}

bool buildPoint()
{
    if (!gSetupSettings.isValid())
        return false;
    const SetupSettings& s = *gSetupSettings;
    CountPtr<Feature> feature(new PointFeature);
    CountPtr<MathFeat> result = feature->getMathFeat();
    auto* point = dynamic_cast<MathPoint*>(&*result);
    if (point == nullptr)
        return false;
    point->setPos(PosVec(s.getPointX(), s.getPointY(), gSystemConfig.isZAxisEnabled() ? s.getPointZ() : 0.0));
    // The argument false keeps "3D" as the point's projection, as a point need not lie in a plane.
    point->setProjection(createProjectionCode(false));
    // Position and projection are set first, so the list receives a finished point.
    return listCreatedFeature(feature);
}

// Needs valid settings. Z is saved even without a Z axis; as apply leaves it alone there,
// restoring it puts back the value remembered at creation.
UndoCreatePoint::UndoCreatePoint(const CountPtr<Feature>& feature)
    : UndoCreateFeature(feature, kPointCode), mX(gSetupSettings->getPointX()), mY(gSetupSettings->getPointY()),
      mZ(gSetupSettings->getPointZ())
{}

UndoCreatePoint::~UndoCreatePoint() = default;

void UndoCreatePoint::restoreValues()
{
    if (!gSetupSettings.isValid())
        return;
    gSetupSettings->setPointX(mX);
    gSetupSettings->setPointY(mY);
    gSetupSettings->setPointZ(mZ);
}
