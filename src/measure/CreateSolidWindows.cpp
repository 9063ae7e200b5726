/*
 * Creates spheres, planes, cylinders and cones from numbers typed into a window, without measuring
 * anything. A window's apply() checks its boxes, writes their values to gSetupSettings and calls
 * the build function of its kind, which reads the settings and not the boxes. The build function
 * refuses impossible values, fills in the feature's mathematical result and lists it. After a
 * success apply() records a program step for gMeasuredFeature and then an undo, which copies the
 * values from the settings. The order matters: settings first, then the build, then the step and
 * the undo.
 */
#include "measure/CreateSolidWindows.h"

#include "features/core/ConeFeature.h"
#include "features/core/CylinderFeature.h"
#include "features/core/FeatureList.h"
#include "features/core/PlaneFeature.h"
#include "features/core/SphereFeature.h"
#include "geometry/core/ConstructionGeometry.h"
#include "geometry/core/MathCone.h"
#include "geometry/core/MathCylinder.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/MathSphere.h"
#include "measure/ProgramStepCreateFeature.h"
#include "misc/SetupSettings.h"
#include "posvec/PosVec.h"
#include "posvec/Projection.h"
#include "posvec/UnitVec.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/UndoStack.h"
#include "string/QuickString.h"
#include "text/TextList.h"
#include "ui/EditBox.h"

namespace {

// Each undo class hands the code of its own kind to UndoCreateFeature.
constexpr int32_t kConeCode = 2;
constexpr int32_t kCylinderCode = 3;
constexpr int32_t kPlaneCode = 6;
constexpr int32_t kSphereCode = 9;
// The values the angle boxes give for 1 and 90 degrees typed. A remembered taper comes back
// into its box as a text of 15 decimals, a little below the typed 1 degree: that still holds.
constexpr double kLeastTaper = 0.0174532925199433 - 5e-16;
// The upper limit is exclusive: buildCone() refuses a taper equal to this value.
constexpr double kRightAngle = 1.570796326794897;

using Getter = double (SetupSettings::*)() const;
using Setter = void (SetupSettings::*)(double);

// One index means the same value in the getter table, the setter table, the window's mBoxes and
// the v[] of the build function: centre 0 to 2, direction 3 to 5, side 6. A change of order in one
// of them must be made in all four.
const Getter kPlaneGet[7] = {&SetupSettings::getPlaneCenterX,    &SetupSettings::getPlaneCenterY,
                             &SetupSettings::getPlaneCenterZ,    &SetupSettings::getPlaneDirectionX,
                             &SetupSettings::getPlaneDirectionY, &SetupSettings::getPlaneDirectionZ,
                             &SetupSettings::getPlaneLength};
const Setter kPlaneSet[7] = {&SetupSettings::setPlaneCenterX,    &SetupSettings::setPlaneCenterY,
                             &SetupSettings::setPlaneCenterZ,    &SetupSettings::setPlaneDirectionX,
                             &SetupSettings::setPlaneDirectionY, &SetupSettings::setPlaneDirectionZ,
                             &SetupSettings::setPlaneLength};
// Axis start 0 to 2, axis end 3 to 5, size 6. The choice between radius and diameter is a bool, so
// it has no slot here and is loaded, stored and restored apart.
const Getter kCylinderGet[7] = {&SetupSettings::getCylinderStartX, &SetupSettings::getCylinderStartY,
                                &SetupSettings::getCylinderStartZ, &SetupSettings::getCylinderEndX,
                                &SetupSettings::getCylinderEndY,   &SetupSettings::getCylinderEndZ,
                                &SetupSettings::getCylinderSize};
const Setter kCylinderSet[7] = {&SetupSettings::setCylinderStartX, &SetupSettings::setCylinderStartY,
                                &SetupSettings::setCylinderStartZ, &SetupSettings::setCylinderEndX,
                                &SetupSettings::setCylinderEndY,   &SetupSettings::setCylinderEndZ,
                                &SetupSettings::setCylinderSize};
// Apex 0 to 2, large-radius point 3 to 5, taper 6, height 7. The taper is kept in radians, as the
// limits above are.
const Getter kConeGet[8] = {&SetupSettings::getConeApexX,      &SetupSettings::getConeApexY,
                            &SetupSettings::getConeApexZ,      &SetupSettings::getConePointX,
                            &SetupSettings::getConePointY,     &SetupSettings::getConePointZ,
                            &SetupSettings::getConeTaperAngle, &SetupSettings::getConeHeight};
const Setter kConeSet[8] = {&SetupSettings::setConeApexX,      &SetupSettings::setConeApexY,
                            &SetupSettings::setConeApexZ,      &SetupSettings::setConePointX,
                            &SetupSettings::setConePointY,     &SetupSettings::setConePointZ,
                            &SetupSettings::setConeTaperAngle, &SetupSettings::setConeHeight};

double solidValueOf(const CountPtr<Control>& box) { return box->getValueText().toDouble(); }

// Without settings the boxes keep the text they have.
void showValues(const CountPtr<Control>* boxes, const Getter* get, int32_t count)
{
    if (!gSetupSettings.isValid())
        return;
    for (int32_t i = 0; i < count; ++i)
        boxes[i]->setValueText(QuickString(((*gSetupSettings).*get[i])()));
}

// Unlike showValues() this does not test gSetupSettings; each apply() has done so before it calls.
void storeValues(const CountPtr<Control>* boxes, const Setter* set, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        ((*gSetupSettings).*set[i])(solidValueOf(boxes[i]));
}

// The settings must exist here too. The build functions test them first, and the undo constructors
// run right after a successful build.
void copyValues(double* values, const Getter* get, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        values[i] = ((*gSetupSettings).*get[i])();
}

// Tests the settings anew, because an undo runs at a later time than the apply() that made it.
void restore(const double* values, const Setter* set, int32_t count)
{
    if (!gSetupSettings.isValid())
        return;
    for (int32_t i = 0; i < count; ++i)
        ((*gSetupSettings).*set[i])(values[i]);
}

// Gives null when the result is of another class than T. The pointer returned does not own the
// result, so it may be used only while the feature lives and keeps that result.
template <class T>
T* resultOf(const CountPtr<Feature>& feature)
{
    CountPtr<MathFeat> result = feature->getMathFeat();
    return dynamic_cast<T*>(&*result);
}

// The two-column windows: headings at 10, X one pitch and 5 below, Y and Z a pitch apart.
int32_t columnRowTop(int32_t pitch, int32_t row) { return 10 + 5 + (row + 1) * pitch; }

}  // namespace

// Lays out two points side by side and returns the top of the first row below them. boxes[0] to
// boxes[2] become X, Y, Z of the left column and boxes[3] to boxes[5] those of the right, so the
// caller's own values start at index 6. With a pitch of 30 the rows lie at 45, 75 and 105, and the
// result is 105 + 52 = 157.
int32_t CreateFeatureWindow::addPointColumns(CountPtr<Control>* boxes, int32_t pitch, const char* firstHeading,
                                             const char* secondHeading)
{
    // The right column starts 50 beyond the right edge of the left boxes; one label at the far
    // left serves both boxes of a row.
    const int32_t second = mBoxLeft + mBoxWidth + 50;
    addLabel(mLabelLeft, 10, second - mLabelLeft, firstHeading, mHeadingContext);
    addLabel(second, 10, mBoxWidth, secondHeading, mHeadingContext);
    const char* const labels[3] = {"CreateX", "CreateY", "CreateZ"};
    for (int32_t row = 0; row < 3; ++row) {
        const int32_t top = columnRowTop(pitch, row);
        addLabel(mLabelLeft, top, mLabelWidth, labels[row], mLabelContext);
        boxes[row] = addBox(mBoxLeft, top, EditBox::kLength, kLengthBoxLength);
        boxes[row + 3] = addBox(second, top, EditBox::kLength, kLengthBoxLength);
    }
    return columnRowTop(pitch, 2) + static_cast<int32_t>(1.75 * pitch);
}

CreateSphereWindow::CreateSphereWindow()
    : CreateFeatureWindow(ScrRect(150, 110, 370, 250, ScrRect::kOriginSize), lookupText("CreateSphere"),
                          lookupText("CreateSpheres"))
{
    const int32_t step = rowStep(5.5);
    addLabel(mLabelLeft, step, mLabelWidth, "CreateX", mLabelContext);
    mXBox = addBox(mBoxLeft, step, EditBox::kLength, kLengthBoxLength);
    addLabel(mLabelLeft, 2 * step, mLabelWidth, "CreateY", mLabelContext);
    mYBox = addBox(mBoxLeft, 2 * step, EditBox::kLength, kLengthBoxLength);
    addLabel(mLabelLeft, 3 * step, mLabelWidth, "CreateZ", mLabelContext);
    mZBox = addBox(mBoxLeft, 3 * step, EditBox::kLength, kLengthBoxLength);
    // The radius button takes the place of a label in the size row.
    mRadiusButton = addRadiusButton(4 * step);
    mSizeBox = addBox(mBoxLeft, 4 * step, EditBox::kUnsignedLength, kSizeBoxLength);
    mXBox->setFocus(true);
    // load() writes to each of the controls, so it must come after the last of them is made.
    load();
}

CreateSphereWindow::~CreateSphereWindow() = default;

void CreateSphereWindow::load()
{
    if (!gSetupSettings.isValid())
        return;
    const SetupSettings& s = *gSetupSettings;
    mXBox->setValueText(QuickString(s.getSphereX()));
    mYBox->setValueText(QuickString(s.getSphereY()));
    mZBox->setValueText(QuickString(s.getSphereZ()));
    // "1" means that the size is a radius, "0" that it is a diameter; apply() reads the same text
    // back with toBool().
    mRadiusButton->setValueText(QuickString(s.getSphereRadDiam() ? "1" : "0"));
    mSizeBox->setValueText(QuickString(s.getSphereSize()));
}

void CreateSphereWindow::apply()
{
    // The settings are tested first, and unusable boxes stop the work before anything is stored.
    // mOk = false marks the attempt as failed.
    if (!gSetupSettings.isValid() || !boxesUsable({&mXBox, &mYBox, &mZBox, &mSizeBox})) {
        mOk = false;
        return;
    }
    SetupSettings& s = *gSetupSettings;
    // buildSphere() sees only what is stored here. Values it refuses therefore stay remembered,
    // and the next load() shows them.
    s.setSphereX(solidValueOf(mXBox));
    s.setSphereY(solidValueOf(mYBox));
    s.setSphereZ(solidValueOf(mZBox));
    s.setSphereRadDiam(mRadiusButton->getValueText().toBool());
    s.setSphereSize(solidValueOf(mSizeBox));
    if (!buildSphere()) {
        mOk = false;
        return;
    }
    // Reached only after a successful build, when gMeasuredFeature is taken to be the new sphere.
    // The undo's constructor reads the same variable, so nothing may replace it between these two
    // lines.
    gProgramManager.addStep(new ProgramStepCreateFeature(gMeasuredFeature));
    pushUndo(new UndoCreateSphere);
}

bool buildSphere()
{
    if (!gSetupSettings.isValid())
        return false;
    const SetupSettings& s = *gSetupSettings;
    const double size = s.getSphereSize();
    // Refused before a feature is made, so there is nothing to take back.
    if (size == 0.0) {
        refuseCreateData();
        return false;
    }
    CountPtr<Feature> feature(new SphereFeature);
    auto* sphere = resultOf<MathSphere>(feature);
    if (sphere == nullptr)
        return false;
    sphere->setCenterPos(PosVec(s.getSphereX(), s.getSphereY(), s.getSphereZ()));
    // A size of 10 gives a radius of 10 when the radius is chosen and of 5 when the diameter is.
    sphere->setRadius(s.getSphereRadDiam() ? size : size / 2.0);
    sphere->setProjection(Projection::k3D);
    return listCreatedFeature(feature);
}

// Copies the settings after apply() has overwritten them, so it holds the values of this sphere
// and not those of an earlier one. It needs valid settings when it is constructed.
UndoCreateSphere::UndoCreateSphere()
    : UndoCreateFeature(gMeasuredFeature, kSphereCode), mX(gSetupSettings->getSphereX()),
      mY(gSetupSettings->getSphereY()), mZ(gSetupSettings->getSphereZ()), mSize(gSetupSettings->getSphereSize()),
      mRadius(gSetupSettings->getSphereRadDiam())
{}

UndoCreateSphere::~UndoCreateSphere() = default;

// Puts back the values the undone sphere was made from, even if others have been stored since, so
// that a window loaded afterwards shows them.
void UndoCreateSphere::restoreValues()
{
    if (!gSetupSettings.isValid())
        return;
    SetupSettings& s = *gSetupSettings;
    s.setSphereX(mX);
    s.setSphereY(mY);
    s.setSphereZ(mZ);
    s.setSphereRadDiam(mRadius);
    s.setSphereSize(mSize);
}

CreatePlaneWindow::CreatePlaneWindow()
    : CreateFeatureWindow(ScrRect(150, 110, 600, 300, ScrRect::kOriginSize), lookupText("CreatePlane"),
                          lookupText("CreatePlanes"))
{
    const int32_t pitch = rowStep(6.5);
    // Fills boxes 0 to 5 and tells where the length row belongs; the length is box 6, as in
    // kPlaneGet.
    const int32_t lengthTop = addPointColumns(mBoxes, pitch, "Center", "Direction");
    addLabel(mLabelLeft, lengthTop, mLabelWidth, "CreateLength", mLabelContext);
    mBoxes[6] = addBox(mBoxLeft, lengthTop, EditBox::kUnsignedLength, kSizeBoxLength);
    mBoxes[0]->setFocus(true);
    load();
}

CreatePlaneWindow::~CreatePlaneWindow() = default;

void CreatePlaneWindow::load() { showValues(mBoxes, kPlaneGet, 7); }

void CreatePlaneWindow::apply()
{
    if (!gSetupSettings.isValid() ||
        !boxesUsable({&mBoxes[0], &mBoxes[1], &mBoxes[2], &mBoxes[3], &mBoxes[4], &mBoxes[5], &mBoxes[6]})) {
        mOk = false;
        return;
    }
    // Stores even a length or direction that buildPlane() then refuses, since that function reads
    // its input from the settings.
    storeValues(mBoxes, kPlaneSet, 7);
    if (!buildPlane()) {
        mOk = false;
        return;
    }
    gProgramManager.addStep(new ProgramStepCreateFeature(gMeasuredFeature));
    pushUndo(new UndoCreatePlane(gMeasuredFeature));
}

// Sets the centre and the normal, then works out the four corners of a square of the given side
// around the centre, lying across the normal.
bool buildPlane()
{
    if (!gSetupSettings.isValid())
        return false;
    double v[7];
    copyValues(v, kPlaneGet, 7);
    const double length = v[6];
    // One component other than 0 is enough for a direction, such as (0, 0, 5). With all three at 0
    // there would be no normal to build.
    if (length == 0.0 || (v[3] == 0.0 && v[4] == 0.0 && v[5] == 0.0)) {
        refuseCreateData();
        return false;
    }
    CountPtr<Feature> feature(new PlaneFeature);
    auto* plane = resultOf<MathPlane>(feature);
    if (plane == nullptr)
        return false;
    const PosVec centre(v[0], v[1], v[2]);
    const UnitVec normal(v[3], v[4], v[5]);
    plane->setCenterPos(centre);
    plane->setNormal(normal);
    // The helper axis is one along which the normal is not largest: Y for a normal mostly along X,
    // Z for Y, X for Z. It can thus never be parallel to the normal, which would leave "up"
    // without a direction.
    Data3 axis(0.0, 1.0, 0.0);
    const int32_t largest = normal.largestComponent();
    if (largest == 1)
        axis = Data3(0.0, 0.0, 1.0);
    else if (largest == 2)
        axis = Data3(1.0, 0.0, 0.0);
    const UnitVec up(normal, axis);
    const UnitVec across(up, normal);
    // Walks round the square from the lower left corner, each corner starting from the one before,
    // so the order of the steps matters. With the centre at 0, across along X, up along Y and a
    // length of 2 the corners are (-1, -1, 0), (1, -1, 0), (1, 1, 0) and (-1, 1, 0).
    const double half = length / 2.0;
    PosVec corner(centre.x() - half * across.x() - half * up.x(), centre.y() - half * across.y() - half * up.y(),
                  centre.z() - half * across.z() - half * up.z());
    plane->m_ll = corner;
    corner =
        PosVec(corner.x() + length * across.x(), corner.y() + length * across.y(), corner.z() + length * across.z());
    plane->m_lr = corner;
    corner = PosVec(corner.x() + length * up.x(), corner.y() + length * up.y(), corner.z() + length * up.z());
    plane->m_ur = corner;
    corner =
        PosVec(corner.x() - length * across.x(), corner.y() - length * across.y(), corner.z() - length * across.z());
    plane->m_ul = corner;
    plane->setProjection(Projection::k3D);
    return listCreatedFeature(feature);
}

// Gets its feature from the caller, where UndoCreateSphere takes gMeasuredFeature by itself; the
// values again come from the settings as apply() left them.
UndoCreatePlane::UndoCreatePlane(const CountPtr<Feature>& feature) : UndoCreateFeature(feature, kPlaneCode)
{
    copyValues(mValues, kPlaneGet, 7);
}

UndoCreatePlane::~UndoCreatePlane() = default;

void UndoCreatePlane::restoreValues() { restore(mValues, kPlaneSet, 7); }

CreateCylinderWindow::CreateCylinderWindow()
    : CreateFeatureWindow(ScrRect(150, 110, 600, 300, ScrRect::kOriginSize), lookupText("CreateCylinder"),
                          lookupText("CreateCylinders"))
{
    const int32_t pitch = rowStep(6.5);
    const int32_t sizeTop = addPointColumns(mBoxes, pitch, "AxisStartPt", "AxisEndPt");
    mRadiusButton = addRadiusButton(sizeTop);
    mBoxes[6] = addBox(mBoxLeft, sizeTop, EditBox::kUnsignedLength, kSizeBoxLength);
    mBoxes[0]->setFocus(true);
    load();
}

CreateCylinderWindow::~CreateCylinderWindow() = default;

// Needs its own test of the settings, because the radius choice is read outside showValues().
void CreateCylinderWindow::load()
{
    if (!gSetupSettings.isValid())
        return;
    showValues(mBoxes, kCylinderGet, 7);
    mRadiusButton->setValueText(QuickString(gSetupSettings->getCylRadDiam() ? "1" : "0"));
}

void CreateCylinderWindow::apply()
{
    if (!gSetupSettings.isValid() ||
        !boxesUsable({&mBoxes[0], &mBoxes[1], &mBoxes[2], &mBoxes[3], &mBoxes[4], &mBoxes[5], &mBoxes[6]})) {
        mOk = false;
        return;
    }
    storeValues(mBoxes, kCylinderSet, 7);
    // Must be stored before buildCylinder(), which reads the choice straight from the settings.
    gSetupSettings->setCylRadDiam(mRadiusButton->getValueText().toBool());
    if (!buildCylinder()) {
        mOk = false;
        return;
    }
    gProgramManager.addStep(new ProgramStepCreateFeature(gMeasuredFeature));
    pushUndo(new UndoCreateCylinder(gMeasuredFeature));
}

bool buildCylinder()
{
    if (!gSetupSettings.isValid())
        return false;
    double v[7];
    copyValues(v, kCylinderGet, 7);
    const PosVec start(v[0], v[1], v[2]);
    const PosVec end(v[3], v[4], v[5]);
    // The ends are compared exactly, so a difference in a single coordinate is enough to give the
    // axis a direction.
    if (v[6] == 0.0 || (v[0] == v[3] && v[1] == v[4] && v[2] == v[5])) {
        refuseCreateData();
        return false;
    }
    CountPtr<Feature> feature(new CylinderFeature);
    auto* cylinder = resultOf<MathCylinder>(feature);
    if (cylinder == nullptr)
        return false;
    cylinder->setStartPos(start);
    cylinder->setEndPos(end);
    // A size of 8 gives a radius of 8 or, as a diameter, of 4.
    cylinder->setRadius(gSetupSettings->getCylRadDiam() ? v[6] : v[6] / 2.0);
    cylinder->setProjection(Projection::k3D);
    return listCreatedFeature(feature);
}

UndoCreateCylinder::UndoCreateCylinder(const CountPtr<Feature>& feature)
    : UndoCreateFeature(feature, kCylinderCode), mRadius(gSetupSettings->getCylRadDiam())
{
    copyValues(mValues, kCylinderGet, 7);
}

UndoCreateCylinder::~UndoCreateCylinder() = default;

// restore() tests the settings for the seven numbers; the radius choice needs a test of its own.
void UndoCreateCylinder::restoreValues()
{
    restore(mValues, kCylinderSet, 7);
    if (gSetupSettings.isValid())
        gSetupSettings->setCylRadDiam(mRadius);
}

CreateConeWindow::CreateConeWindow()
    : CreateFeatureWindow(ScrRect(150, 110, 600, 400, ScrRect::kOriginSize), lookupText("CreateCone"),
                          lookupText("CreateCones"))
{
    const int32_t pitch = rowStep(7.5);
    const int32_t taperTop = addPointColumns(mBoxes, pitch, "ApexPt", "LargeRadiusPt");
    addLabel(mLabelLeft, taperTop, mLabelWidth, "TaperLabel", mLabelContext);
    mBoxes[6] = addBox(mBoxLeft, taperTop, EditBox::kHalfAngle, kAngleBoxLength);
    // The height row lies one and a half pitches below the taper: with a pitch of 30 the taper is
    // at 157 and the height at 202.
    const int32_t heightTop = taperTop + static_cast<int32_t>(1.5 * pitch);
    addLabel(mLabelLeft, heightTop, mLabelWidth, "HeightLabel", mLabelContext);
    mBoxes[7] = addBox(mBoxLeft, heightTop, EditBox::kUnsignedLength, kSizeBoxLength);
    mBoxes[0]->setFocus(true);
    load();
}

CreateConeWindow::~CreateConeWindow() = default;

void CreateConeWindow::load() { showValues(mBoxes, kConeGet, 8); }

void CreateConeWindow::apply()
{
    if (!gSetupSettings.isValid() || !boxesUsable({&mBoxes[0], &mBoxes[1], &mBoxes[2], &mBoxes[3], &mBoxes[4],
                                                   &mBoxes[5], &mBoxes[6], &mBoxes[7]})) {
        mOk = false;
        return;
    }
    storeValues(mBoxes, kConeSet, 8);
    if (!buildCone()) {
        mOk = false;
        return;
    }
    gProgramManager.addStep(new ProgramStepCreateFeature(gMeasuredFeature));
    pushUndo(new UndoCreateCone(gMeasuredFeature));
}

// Builds a section of a cone that ends at the large-radius point and starts the given height
// before it, towards the apex. With the apex at (0, 0, 0), the point at (0, 0, 10) and a height of
// 4 it runs from (0, 0, 6) to (0, 0, 10).
bool buildCone()
{
    if (!gSetupSettings.isValid())
        return false;
    double v[8];
    copyValues(v, kConeGet, 8);
    const PosVec apex(v[0], v[1], v[2]);
    const PosVec end(v[3], v[4], v[5]);
    const double taper = v[6], height = v[7];
    // The taper range is written as a negated "inside" test, so a value that is not a number is
    // refused too. 1 degree remembered as 0.017453292519943 is 3e-16 short of the typed value and
    // passes thanks to the 5e-16 margin. A height above the distance would start the section
    // beyond the apex; an equal one starts it at the apex. For a height above 0 this also refuses
    // a point that meets the apex, so u below has a direction.
    if (!(taper >= kLeastTaper && taper < kRightAngle) || height == 0.0 ||
        projectedDistance(Projection::k3D, apex, end) < height) {
        refuseCreateData();
        return false;
    }
    CountPtr<Feature> feature(new ConeFeature);
    auto* cone = resultOf<MathCone>(feature);
    if (cone == nullptr)
        return false;
    cone->setApex(apex);
    cone->setEndPos(end);
    const UnitVec u(end.x() - apex.x(), end.y() - apex.y(), end.z() - apex.z());
    // Goes back from the end, against the direction from apex to end, by the height.
    cone->setStartPos(PosVec(end.x() - height * u.x(), end.y() - height * u.y(), end.z() - height * u.z()));
    cone->setTaper(taper);
    cone->setProjection(Projection::k3D);
    return listCreatedFeature(feature);
}

UndoCreateCone::UndoCreateCone(const CountPtr<Feature>& feature) : UndoCreateFeature(feature, kConeCode)
{
    copyValues(mValues, kConeGet, 8);
}

UndoCreateCone::~UndoCreateCone() = default;

// The taper goes back in radians, just as it was copied.
void UndoCreateCone::restoreValues() { restore(mValues, kConeSet, 8); }
