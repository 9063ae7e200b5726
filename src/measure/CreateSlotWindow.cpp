/*
 * Creates slots and rectangles through one shared window, build function and undo, with a flag
 * telling the two apart. Both are described by a centre, an angle, a length and a width, and are
 * stored as a centre line with a half width or radius. Tables of member pointers select the
 * settings of the kind, so loading, storing, building and undoing run as loops over six values.
 * apply fills the settings first, buildCentreLine reads them back, and the listed feature reaches
 * the step and the undo through gMeasuredFeature.
 */
#include "measure/CreateSlotWindow.h"

#include "features/core/FeatureList.h"
#include "features/core/RectangleFeature.h"
#include "features/core/SlotFeature.h"
#include "geometry/core/MathRectangle.h"
#include "geometry/core/MathSlot.h"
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

constexpr int32_t kSlotCode = 8;
constexpr int32_t kRectangleCode = 11;

// The entries of both halves stand in the order of the kX to kWidth enumeration below. A pair out
// of order would put a value into the wrong box or setting without an error.
const CentreLineValues kSlotValues = {
    {&SetupSettings::getSlotX, &SetupSettings::getSlotY, &SetupSettings::getSlotZ, &SetupSettings::getSlotAngle,
     &SetupSettings::getSlotLength, &SetupSettings::getSlotWidth},
    {&SetupSettings::setSlotX, &SetupSettings::setSlotY, &SetupSettings::setSlotZ, &SetupSettings::setSlotAngle,
     &SetupSettings::setSlotLength, &SetupSettings::setSlotWidth}};

const CentreLineValues kRectangleValues = {
    {&SetupSettings::getRectangleX, &SetupSettings::getRectangleY, &SetupSettings::getRectangleZ,
     &SetupSettings::getRectangleAngle, &SetupSettings::getRectangleLength, &SetupSettings::getRectangleWidth},
    {&SetupSettings::setRectangleX, &SetupSettings::setRectangleY, &SetupSettings::setRectangleZ,
     &SetupSettings::setRectangleAngle, &SetupSettings::setRectangleLength, &SetupSettings::setRectangleWidth}};

const CentreLineValues& valuesOf(bool rectangle) { return rectangle ? kRectangleValues : kSlotValues; }

// The common index of the settings tables, of mBoxes and of mValues; a change of order has to be
// made in the tables as well.
enum { kX, kY, kZ, kTheta, kLength, kWidth };

bool buildCentreLine(bool rectangle)
{
    if (!gSetupSettings.isValid())
        return false;
    const SetupSettings& s = *gSetupSettings;
    const CentreLineValues& v = valuesOf(rectangle);
    double value[6];
    for (int32_t i = 0; i < 6; ++i)
        value[i] = (s.*v.get[i])();
    const double length = value[kLength], width = value[kWidth];
    // A rectangle may be square, a slot must be longer than wide: 10 by 10 passes for a rectangle
    // but is refused for a slot, whose two end centres would coincide.
    if (width == 0.0 || (rectangle ? width > length : width >= length)) {
        refuseCreateData();
        return false;
    }
    // Half the centre line. A slot's round ends reach half a width beyond it: length 30 and width
    // 10 give 15 - 5 = 10, and the radius of 5 at each end makes up the 30 again. For a rectangle
    // the same length gives 15.
    const double half = rectangle ? length / 2.0 : length / 2.0 - width / 2.0;
    // The casts give both branches the common type that the conditional operator needs.
    CountPtr<Feature> feature(rectangle ? static_cast<Feature*>(new RectangleFeature)
                                        : static_cast<Feature*>(new SlotFeature));
    CountPtr<MathFeat> result = feature->getMathFeat();
    auto* line = dynamic_cast<CenterLineFeat*>(&*result);
    if (line == nullptr)
        return false;
    // The argument true turns "3D" into "XY" as well, so the code names one of the three planes,
    // which the axis choice and projectionNormal below depend on.
    const int32_t code = createProjectionCode(true);
    const double c = std::cos(value[kTheta]), sn = std::sin(value[kTheta]);
    // The unit direction of the centre line, turned from the plane's first axis toward its second.
    // At angle 0 it points along X in "XY", along Y in "YZ" and along Z in "ZX".
    Data3 u(c, sn, 0.0);
    if (code == Projection::kYZ)
        u = Data3(0.0, c, sn);
    else if (code == Projection::kZX)
        u = Data3(sn, 0.0, c);
    const PosVec centre(value[kX], value[kY], value[kZ]);
    // The ends lie symmetrically about the centre: centre (5, 5, 0), half 10 and angle 0 in "XY"
    // give (-5, 5, 0) and (15, 5, 0).
    line->setStartPos(PosVec(centre.x() - half * u.x(), centre.y() - half * u.y(), centre.z() - half * u.z()));
    line->setEndPos(PosVec(centre.x() + half * u.x(), centre.y() + half * u.y(), centre.z() + half * u.z()));
    line->setProjection(code);
    double nx, ny, nz;
    projectionNormal(code, nx, ny, nz);
    // The cast above proved a CenterLineFeat and no more; the static casts here rely on the same
    // flag having chosen the feature.
    if (rectangle) {
        auto& r = static_cast<MathRectangle&>(*line);
        r.setHalfWidth(width / 2.0);
        r.setProjectionVec(UnitVec(nx, ny, nz));
    } else {
        auto& slot = static_cast<MathSlot&>(*line);
        slot.setRadius(width / 2.0);
        slot.setProjectionVec(UnitVec(nx, ny, nz));
    }
    return listCreatedFeature(feature);
}

}  // namespace

CreateCentreLineWindow::CreateCentreLineWindow(bool rectangle, const char* titleKey, const char* pluralKey)
    : CreateFeatureWindow(ScrRect(150, 110, 640, 250, ScrRect::kOriginSize), lookupText(titleKey),
                          lookupText(pluralKey)),
      mRectangle(rectangle)
{
    const int32_t step = rowStep(5.5);
    // The offset of the right-hand column, which holds length and width. For the width of 640 it
    // is 639 / 2, truncated to 319.
    const int32_t shift = (mRect.getWidth() - 1) / 2;
    addLabel(mLabelLeft, step, mLabelWidth, "CreateX", mLabelContext);
    mBoxes[kX] = addBox(mBoxLeft, step, EditBox::kLength, kLengthBoxLength);
    addLabel(mLabelLeft + shift, step, mLabelWidth, "CreateLength", mLabelContext);
    mBoxes[kLength] = addBox(mBoxLeft + shift, step, EditBox::kUnsignedLength, kSizeBoxLength);
    addLabel(mLabelLeft, 2 * step, mLabelWidth, "CreateY", mLabelContext);
    mBoxes[kY] = addBox(mBoxLeft, 2 * step, EditBox::kLength, kLengthBoxLength);
    addLabel(mLabelLeft + shift, 2 * step, mLabelWidth, "CreateWidth", mLabelContext);
    mBoxes[kWidth] = addBox(mBoxLeft + shift, 2 * step, EditBox::kUnsignedLength, kSizeBoxLength);
    // Without this row its place stays vacant, and the angle keeps the fourth row on both machine
    // classes.
    if (gSystemConfig.isFull3D()) {
        addLabel(mLabelLeft, 3 * step, mLabelWidth, "CreateZ", mLabelContext);
        mBoxes[kZ] = addBox(mBoxLeft, 3 * step, EditBox::kLength, kLengthBoxLength);
    }
    addLabel(mLabelLeft, 4 * step, mLabelWidth, "CreateTheta", mSymbolContext);
    mBoxes[kTheta] = addBox(mBoxLeft, 4 * step, EditBox::kAngle, kAngleBoxLength);
    mBoxes[kX]->setFocus(true);
    load();
}

CreateCentreLineWindow::~CreateCentreLineWindow() = default;

void CreateCentreLineWindow::load()
{
    if (!gSetupSettings.isValid())
        return;
    const CentreLineValues& v = valuesOf(mRectangle);
    for (int32_t i = 0; i < 6; ++i) {
        // The Z box is an empty pointer outside the three-dimensional class.
        if (mBoxes[i].isValid())
            mBoxes[i]->setValueText(QuickString(((*gSetupSettings).*v.get[i])()));
    }
}

void CreateCentreLineWindow::apply()
{
    if (!gSetupSettings.isValid() ||
        !boxesUsable({&mBoxes[0], &mBoxes[1], &mBoxes[2], &mBoxes[3], &mBoxes[4], &mBoxes[5]})) {
        mOk = false;
        return;
    }
    const CentreLineValues& v = valuesOf(mRectangle);
    // A missing Z box stores 0, so a Z remembered earlier does not slip into the feature. The
    // point window differs here: it leaves the remembered Z alone and uses 0 when building.
    for (int32_t i = 0; i < 6; ++i)
        ((*gSetupSettings).*v.set[i])(mBoxes[i].isValid() ? mBoxes[i]->getValueText().toDouble() : 0.0);
    // By now the settings hold the typed values, and they keep them even when the size is refused.
    if (!(mRectangle ? buildRectangle() : buildSlot())) {
        mOk = false;
        return;
    }
    // The step and the undo both need the feature just listed; the undo picks up gMeasuredFeature
    // in its own constructor.
    gProgramManager.addStep(new ProgramStepCreateFeature(gMeasuredFeature));
    pushUndo(mRectangle ? static_cast<UndoAction*>(new UndoCreateRectangle) : new UndoCreateSlot);
}

CreateSlotWindow::CreateSlotWindow() : CreateCentreLineWindow(false, "CreateSlot", "CreateSlots") {}

CreateRectangleWindow::CreateRectangleWindow() : CreateCentreLineWindow(true, "CreateRectangle", "CreateRectangles") {}

bool buildSlot() { return buildCentreLine(false); }

bool buildRectangle() { return buildCentreLine(true); }

// Must be constructed after the listing and while the settings still hold the values the feature
// was made from. It reads the settings without testing them, so they have to be valid.
UndoCreateCentreLine::UndoCreateCentreLine(bool rectangle)
    : UndoCreateFeature(gMeasuredFeature, rectangle ? kRectangleCode : kSlotCode), mRectangle(rectangle)
{
    const CentreLineValues& v = valuesOf(rectangle);
    for (int32_t i = 0; i < 6; ++i)
        mValues[i] = ((*gSetupSettings).*v.get[i])();
}

UndoCreateCentreLine::~UndoCreateCentreLine() = default;

void UndoCreateCentreLine::restoreValues()
{
    if (!gSetupSettings.isValid())
        return;
    // The flag saved at construction picks the same table again, so undoing a slot leaves the
    // remembered rectangle values untouched, and the reverse.
    const CentreLineValues& v = valuesOf(mRectangle);
    for (int32_t i = 0; i < 6; ++i)
        ((*gSetupSettings).*v.set[i])(mValues[i]);
}
