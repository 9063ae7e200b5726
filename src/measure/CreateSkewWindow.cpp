/*
 * Creates a line through the origin at a typed angle and aligns the coordinate system to it. apply
 * stores the angle and calls createSkewLine, which opens an undo group around buildSkewLine.
 * Listing, undo, recording and alignment all happen in buildSkewLine, in an order that keeps the
 * line undoable when the alignment fails.
 */
#include "measure/CreateSkewWindow.h"
#include "measure/BusNames.h"

#include "features/core/FeatureList.h"
#include "features/core/SkewFeature.h"
#include "geometry/core/MathLine.h"
#include "measure/ProgramStepCreateFeature.h"
#include "misc/SetupSettings.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "posvec/PosVec.h"
#include "posvec/Projection.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/UndoStack.h"
#include "string/QuickString.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/EditBox.h"
#include "ui/MessageBoxWindow.h"

#include <cmath>

namespace {

constexpr int32_t kSkewCode = 12;

void showAlignmentFailure()
{
    CountPtr<Control> box(new MessageBoxWindow(ScrRect(170, 125, 325, 220, ScrRect::kOriginSize),
                                               lookupText("MeasurementFailure"), MessageBoxWindow::kOk,
                                               MessageBoxWindow::kKindBlue, 0, nullptr, 0.0, false));
    if (gDesktop.isValid())
        gDesktop->addChild(box);
    // Runs modally, so the desktop is repainted once the operator has closed the message.
    static_cast<MessageBoxWindow&>(*box).runModal();
    ModalWindow::repaintDesktop();
}

}  // namespace

CreateSkewWindow::CreateSkewWindow()
    : CreateFeatureWindow(ScrRect(150, 110, 370, 250, ScrRect::kOriginSize), lookupText("CreateSkew"),
                          lookupText("CreateSkews"))
{
    addLabel(mLabelLeft, mLabelTop, mLabelWidth, "CreateTheta", mSymbolContext);
    mAngleBox = addBox(mBoxLeft, mBoxTop, EditBox::kAngle, kAngleBoxLength);
    mAngleBox->setFocus(true);
    load();
}

CreateSkewWindow::~CreateSkewWindow() = default;

void CreateSkewWindow::load()
{
    mAngleBox->setFocus(true);
    if (gSetupSettings.isValid())
        mAngleBox->setValueText(QuickString(gSetupSettings->getSkewAngle()));
}

void CreateSkewWindow::apply()
{
    // An emptied box stays open like the other members' windows; any angle else closes it.
    if (!gSetupSettings.isValid() || !boxesUsable({&mAngleBox})) {
        mOk = false;
        return;
    }
    const double angle = mAngleBox->getValueText().toDouble();
    // Stored before the build, because the undo made inside it reads the remembered angle from the
    // settings.
    gSetupSettings->setSkewAngle(angle);
    // The recorded step and the undo are made inside this call, so nothing follows it here as it
    // does in the other windows.
    createSkewLine(angle, Projection::kXY);
}

bool buildSkewLine(double angle, int32_t projection)
{
    // Refuses silently, before a feature is made, a code outside 1 to 3 or an angle that is
    // infinite or not a number.
    if (projection < Projection::kYZ || projection > Projection::kXY || !std::isfinite(angle))
        return false;
    CountPtr<Feature> feature(new SkewFeature);
    CountPtr<MathFeat> result = feature->getMathFeat();
    auto* line = dynamic_cast<MathLine*>(&*result);
    if (line == nullptr)
        return false;
    // v is a unit vector in the chosen plane. In "ZX" the first axis is Z, so angle 0 gives (0, 0,
    // 1) and the line runs from (0, 0, -1) to (0, 0, 1).
    const double c = std::cos(angle), s = std::sin(angle);
    Data3 v(c, s, 0.0);
    if (projection == Projection::kYZ)
        v = Data3(0.0, c, s);
    else if (projection == Projection::kZX)
        v = Data3(s, 0.0, c);
    line->setStartPos(PosVec(-v.x(), -v.y(), -v.z()));
    line->setEndPos(PosVec(v.x(), v.y(), v.z()));
    line->setProjection(projection);
    if (!listCreatedFeature(feature))
        return false;
    gFeatureList->selectLast();
    // Follows the listing, because the undo takes gMeasuredFeature, and precedes the alignment, so
    // that a failure there leaves an undo for the line.
    pushUndo(new UndoCreateSkew);
    gProgramManager.addStep(new ProgramStepCreateFeature(feature));
    if (!feature->applyAlignment(true)) {
        showAlignmentFailure();
        return false;
    }
    // Set again after the alignment, so the line ends with the requested plane whatever the
    // alignment left in it.
    line->setProjection(projection);
    return true;
}

bool createSkewLine(double angle, int32_t projection)
{
    // The skew closes the group with its own undo when it succeeds; every other way out here.
    const int32_t openGroups = gInGroupUndo;
    beginGroupUndo();
    const bool built = buildSkewLine(angle, projection);
    // Compared with the depth at entry and not with 0, so a group opened by a caller stays open.
    // Entered at 1 and still at 2, the group is ended here; already back at 1, it is left alone.
    if (gInGroupUndo > openGroups)
        endGroupUndo();
    return built;
}

UndoCreateSkew::UndoCreateSkew()
    : UndoCreateFeature(gMeasuredFeature, kSkewCode),
      mAngle(gSetupSettings.isValid() ? gSetupSettings->getSkewAngle() : 0.0)
{}

UndoCreateSkew::~UndoCreateSkew() = default;

void UndoCreateSkew::restoreValues()
{
    if (gSetupSettings.isValid())
        gSetupSettings->setSkewAngle(mAngle);
}

void UndoCreateSkew::reopen()
{
    // Opened once the undo is over, where a skew typed in it is pushed and recorded again.
    ParamList arguments;
    arguments.setLong(0, kSkewCode);
    EVT_SetEventName(evt::kRestartCreateFeature, arguments);
}
