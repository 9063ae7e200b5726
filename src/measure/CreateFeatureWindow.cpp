/*
 * Runs the modal windows that create features from typed values, and holds what their kinds share:
 * layout, input checks, listing, undo and the choice of window by type. The finish key calls the
 * derived window's apply, which clears mOk to refuse; if mOk stays set, the window closes and the
 * new feature is selected. In repeat mode getResult sends an event for the next window, and
 * undoing a creation sends the same event. Round features keep their values in the setup settings,
 * reached through tables of member pointers, and newRoundFeature builds the part that circle and
 * arc have in common.
 */
#include "measure/CreateFeatureWindow.h"
#include "devices/BusNames.h"
#include "measure/BusNames.h"

#include "devices/InputEvents.h"
#include "features/core/ArcFeature.h"
#include "features/core/CircleFeature.h"
#include "features/core/Feature.h"
#include "features/core/FeatureFactory.h"
#include "features/core/FeatureList.h"
#include "geometry/core/FeatureTypes.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathCircle.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "measure/CreateArcWindow.h"
#include "measure/CreateCircleWindow.h"
#include "measure/CreateIcons.h"
#include "measure/CreateLineWindow.h"
#include "measure/CreatePointWindow.h"
#include "measure/CreateRoundWindow.h"
#include "measure/CreateSkewWindow.h"
#include "measure/CreateSlotWindow.h"
#include "measure/CreateSolidWindows.h"
#include "measure/MeasureState.h"
#include "measure/MeasurementListener.h"
#include "measure/ProgramStepCreateFeature.h"
#include "misc/SystemConfig.h"
#include "misc/SystemProjection.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"
#include "programs/core/ProgramManager.h"
#include "services/MainWindowIds.h"
#include "string/QuickString.h"
#include "text/TextList.h"
#include "ui/CycleListButton.h"
#include "ui/DesktopWindow.h"
#include "ui/EditBox.h"
#include "ui/MessageBoxWindow.h"
#include "ui/TextField.h"

#include <cmath>

namespace {

// The order matters: showValues writes "0" for a diameter and "1" for a radius, which must be the
// positions of these items. The null ends the list.
const char* const kRadiusItems[] = {"ListDiam", "ListRad", nullptr};

void setContext(ScrContext& context, int32_t font, int32_t size, int32_t scheme, int32_t justification)
{
    context.setFont(font);
    context.setFontSize(size);
    context.setColor(scheme);
    context.setJustification(justification);
}

void paintPane(int16_t id, DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    CountPtr<Control> pane;
    if (gDesktop.isValid() && gDesktop->findChildById(id, pane))
        pane->paint(context, x, y, mode);
}

void runCreateWindow(CreateFeatureWindow* window)
{
    // Takes the window over from the raw pointer and keeps it alive until runModal returns, even
    // if the desktop lets go of it on closing.
    CountPtr<Control> held(window);
    if (gDesktop.isValid())
        gDesktop->addChild(held);
    window->runModal();
}

}  // namespace

CreateFeatureWindow::CreateFeatureWindow(const ScrRect& rect, const String& title, const String& pluralTitle)
    : ModalWindow(rect, 0, true, 0.0)
{
    setContext(mLabelContext, 0, 30, 8, DeviceContext::kRight);
    setContext(mSubLabelContext, 0, 16, 8, DeviceContext::kRight);
    setContext(mSymbolContext, 2, 34, 8, DeviceContext::kRight);
    setContext(mHeadingContext, 0, 24, 0, DeviceContext::kCentre);
    // Create mode and the titles are set before measurementBegins, so that whatever the listener
    // repaints finds them in place. close ends the mode, the destructor clears the titles.
    gMeasurement.setCreateMode(true);
    mLabelTop = (rect.getHeight() - 1 - mRowHeight) / 2;
    mBoxTop = mLabelTop;
    gMeasurement.setCreateTitle(new String(title));
    gMeasurement.setCreateTitlePlural(new String(pluralTitle));
    // The measurement is begun before the window shows: a new empty point list, the measuring
    // view and the panes repainted.
    measurementListener().measurementBegins();
}

CreateFeatureWindow::~CreateFeatureWindow()
{
    gMeasurement.setCreateTitle(CountPtr<String>());
    gMeasurement.setCreateTitlePlural(CountPtr<String>());
}

// Divides the window height into k rows and drops the fraction: for a height of 250 and k = 5.5,
// 249 / 5.5 gives 45, so rows start at 45, 90, 135 and 180.
int32_t CreateFeatureWindow::rowStep(double k) const { return static_cast<int32_t>((mRect.getHeight() - 1) / k); }

CountPtr<Control> CreateFeatureWindow::addLabel(int32_t left, int32_t top, int32_t width, const char* key,
                                                const DeviceContext& context)
{
    CountPtr<Control> label(
        new TextField(ScrRect(int16_t(left), int16_t(top), int16_t(width), int16_t(mRowHeight), ScrRect::kOriginSize),
                      lookupText(key), context, false, false, false, 0, nullptr, false, false));
    addChild(label);
    return label;
}

CountPtr<Control> CreateFeatureWindow::addBox(int32_t left, int32_t top, int32_t editType, int32_t maxLength)
{
    // Blank allowed: an emptied box holds the unset value instead of passing for zero.
    CountPtr<Control> box(
        new EditBox(ScrRect(int16_t(left), int16_t(top), int16_t(mBoxWidth), int16_t(mRowHeight), ScrRect::kOriginSize),
                    0, editType, maxLength, false, false, mBoxFontSize, DeviceContext::kLeft, 0, 0, nullptr, nullptr,
                    false, true, nullptr, nullptr));
    addChild(box);
    return box;
}

CountPtr<Control> CreateFeatureWindow::addRadiusButton(int32_t top)
{
    CountPtr<Control> button(new CycleListButton(
        ScrRect(int16_t(mLabelLeft), int16_t(top), int16_t(mLabelWidth), int16_t(mRowHeight), ScrRect::kOriginSize), 0,
        kRadiusItems, 0, DeviceContext::kCentre, mBoxFontSize, nullptr, 8, &gCreateButtonFrameBitmap, 0));
    addChild(button);
    return button;
}

// Takes pointers to the window's members, so an optional box such as mZBox can be listed even when
// it was never made. Stops at the first bad box, so one attempt shows one message.
bool CreateFeatureWindow::boxesUsable(std::initializer_list<const CountPtr<Control>*> boxes)
{
    for (const CountPtr<Control>* box : boxes) {
        if (!box->isValid())
            continue;
        const double value = (*box)->getValueText().toDouble();
        // An emptied box gives kNoValue, and the finite test also keeps infinities and NaN out of
        // the settings and the geometry.
        if (value == EditBox::kNoValue || !std::isfinite(value)) {
            refuseCreateData();
            return false;
        }
    }
    return true;
}

bool CreateFeatureWindow::keyPress(int32_t key)
{
    // The base window gets the key first, so the finish and quit keys act here only if it left
    // them unused. Other keys still return true and so count as handled.
    if (Window::keyPress(key))
        return true;
    if (key == kKeyFinish) {
        // Set anew for each attempt, since an earlier refusal left it false; apply only ever has
        // to clear it.
        mOk = true;
        apply();
        if (mOk) {
            close(false);
            if (gFeatureList.isValid()) {
                // Marks left from before are dropped and the last row, the feature just added,
                // becomes the selected one.
                gFeatureList->unmarkAll();
                gFeatureList->selectLast();
            }
            // When repeating, the next window follows instead, asked for by getResult.
            if (!gMeasurement.repeat())
                finishCreatedFeature();
        }
    } else if (key == kKeyQuit) {
        close(false);
        measurementListener().createWindowQuit();
        if (gMeasurement.repeat()) {
            // The repeat flag is what makes getResult ask for another window, so quitting has to
            // clear it.
            gMeasurement.stopRepeating();
            // Features already in the list are finished as usual; with an empty list there is
            // nothing to finish, and only the show event goes out.
            if (gFeatureList.isValid() && gFeatureList->getCount() >= 1) {
                finishCreatedFeature();
            } else {
                ParamList none;
                EVT_SetEventName(evt::kShowDroEvent, none);
            }
        }
    }
    return true;
}

void CreateFeatureWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    // Works on a copy, so the offset moves the drawn panel and not the window's own rectangle.
    ScrRect rect(mRect);
    rect.offset(x, y);
    drawRoundedPanel(context, rect.getLeft(), rect.getRight(), rect.getTop(), rect.getBottom(), 0, 3, 16);
    Window::paint(context, x, y, mode);
    // The title and the left pane stay current while the window covers the screen.
    paintPane(WID_MAIN_TITLE, context, x, y, mode);
    paintPane(WID_LEFT_SIDE, context, x, y, mode);
    Control::setDirty(false);
}

void CreateFeatureWindow::close(bool repaint)
{
    // Ends create mode on both ways out, finish and quit, before the base class closes the window.
    gMeasurement.endCreate();
    ModalWindow::close(repaint);
}

// Sends the restart event only while repeating; the returned 0 carries no information about the
// outcome.
int32_t CreateFeatureWindow::getResult()
{
    if (gMeasurement.repeat()) {
        ParamList none;
        EVT_SetEventName(evt::kRestartCreateFeature, none);
    }
    return 0;
}

UndoCreateFeature::UndoCreateFeature(const CountPtr<Feature>& feature, int32_t typeCode)
    : mFeature(feature), mTypeCode(typeCode)
{}

UndoCreateFeature::~UndoCreateFeature() = default;

void UndoCreateFeature::undo()
{
    if (mFeature.isValid() && gFeatureList.isValid()) {
        // Removal goes by id, so a feature that has already left the list is not mistaken for
        // another row; the id is released after that.
        gFeatureList->removeById(mFeature->getId());
        gFeatureList->releaseLastId();
    }
    ParamList none;
    EVT_SetEventName(evt::kShowDroEvent, none);
    // The derived class puts its own values back here. It has to happen before reopen, because the
    // new window loads them from the settings.
    restoreValues();
    if (gProgramManager.isRecording()) {
        // Only the step that recorded this very feature goes; another kind of step, or a created
        // feature of the same type made since, stays.
        CountPtr<ProgramStep> last;
        gProgramManager.lastStep(last);
        CountPtr<Feature> recorded;
        if (last.isValid() && last->getTypeName() == String(ProgramStepCreateFeature::kTypeName) &&
            last->getFeature(recorded) && recorded.isValid() && recorded->getTypeCode() == mTypeCode &&
            &*recorded == &*mFeature)
            gProgramManager.removeLastStepOfType(String(ProgramStepCreateFeature::kTypeName));
    }
    reopen();
}

void UndoCreateFeature::reopen()
{
    ParamList none;
    EVT_SetEventName(evt::kRestartCreateFeature, none);
}

// Gives the projection a created feature is built in. No projection becomes XY, and so does 3D for
// a planar feature; a non-planar one keeps 3D. A code outside the range k3D to kXY also falls back
// to XY, so callers get a known code.
int32_t createProjectionCode(bool planar)
{
    const int32_t code = gSystemProjection.getCode();
    if (code == Projection::kNone || (planar && code == Projection::k3D))
        return Projection::kXY;
    return code >= Projection::k3D && code <= Projection::kXY ? code : Projection::kXY;
}

// The unit axis at right angles to the plane: YZ gives (1, 0, 0), ZX (0, 1, 0), XY (0, 0, 1). For
// 3D all three are 0, which is no direction, so pass a planar code when a normal is needed.
void projectionNormal(int32_t code, double& x, double& y, double& z)
{
    x = code == Projection::kYZ ? 1.0 : 0.0;
    y = code == Projection::kZX ? 1.0 : 0.0;
    z = code == Projection::kXY ? 1.0 : 0.0;
}

void refuseCreateData()
{
    CountPtr<Control> box(new MessageBoxWindow(ScrRect(170, 125, 325, 220, ScrRect::kOriginSize),
                                               lookupText("IncorrectCreateData"), MessageBoxWindow::kOk,
                                               MessageBoxWindow::kKindBlue, 0, nullptr, 0.0, false));
    if (gDesktop.isValid())
        gDesktop->addChild(box);
    // Waits here until the operator answers, then the desktop is repainted where the message
    // stood.
    static_cast<MessageBoxWindow&>(*box).runModal();
    ModalWindow::repaintDesktop();
}

// Adds the feature and makes it the measured and last one. Both globals change only on success, so
// after a failure they still name the previous feature.
bool listCreatedFeature(const CountPtr<Feature>& feature)
{
    if (!gFeatureList.isValid())
        return false;
    try {
        gFeatureList->add(feature);
    } catch (const char*) {
        gOtLog << "Create feature: not listed" << '\n';
        return false;
    }
    // A full list shows its own message and drops the feature.
    CountPtr<Feature> listed;
    // Finding the id is not enough: the object itself is compared, so another feature under the
    // same id does not pass for this one.
    if (!gFeatureList->findById(feature->getId(), listed) || &*listed != &*feature)
        return false;
    gMeasuredFeature = feature;
    gLastFeature = gMeasuredFeature;
    return true;
}

namespace {

// Gives each window class a plain function of one signature, so that the table can hold them. The
// new window is unowned until runCreateWindow takes it.
template <class Window>
CreateFeatureWindow* makeCreateWindow()
{
    return new Window;
}

// The create window of each type the feature types' registration marks as created.
const struct {
    int32_t code;
    CreateFeatureWindow* (*make)();
} kCreateWindows[] = {
    {featureType::kCircle, makeCreateWindow<CreateCircleWindow>},
    {featureType::kCone, makeCreateWindow<CreateConeWindow>},
    {featureType::kCylinder, makeCreateWindow<CreateCylinderWindow>},
    {featureType::kLine, makeCreateWindow<CreateLineWindow>},
    {featureType::kPlane, makeCreateWindow<CreatePlaneWindow>},
    {featureType::kPoint, makeCreateWindow<CreatePointWindow>},
    {featureType::kSlot, makeCreateWindow<CreateSlotWindow>},
    {featureType::kSphere, makeCreateWindow<CreateSphereWindow>},
    {featureType::kArc, makeCreateWindow<CreateArcWindow>},
    {featureType::kRectangle, makeCreateWindow<CreateRectangleWindow>},
    {featureType::kSkewLineCode, makeCreateWindow<CreateSkewWindow>},
};

}  // namespace

// Looks at the table only. openCreateWindowForType also asks that the type's registration be
// marked as created, so true here does not promise that a window opens.
bool hasCreateWindow(int32_t typeCode)
{
    for (const auto& window : kCreateWindows)
        if (window.code == typeCode)
            return true;
    return false;
}

void openCreateWindowForType(int32_t typeCode)
{
    const FeatureTypeRegistration* registration = featureTypeRegistration(typeCode);
    if (registration == nullptr || !registration->created)
        return;
    for (const auto& window : kCreateWindows) {
        if (window.code == typeCode) {
            runCreateWindow(window.make());
            return;
        }
    }
    // Reached when a type is registered as created but has no row in kCreateWindows; a new created
    // type needs both.
    gOtLog.printf("Feature type %d has no create window", static_cast<int>(typeCode));
}

void openCreateWindow()
{
    if (!gMeasuredFeature.isValid())
        return;
    // A skew line's result is a line: its own code is tested first.
    if (gMeasuredFeature->getTypeCode() == featureType::kSkewLineCode) {
        openCreateWindowForType(featureType::kSkewLineCode);
        return;
    }
    // Otherwise the type of the result decides, not that of the feature, so a feature whose result
    // is a circle opens the circle window.
    CountPtr<MathFeat> result = gMeasuredFeature->getMathFeat();
    if (result.isValid())
        openCreateWindowForType(result->getType());
}

// ---- the round features' windows ----------------------------------------------------------

RoundValues RoundSettings::remembered(const SetupSettings& s) const
{
    // Each table entry is a pointer to a SetupSettings getter, so one routine serves circle and
    // arc, each with its own remembered values.
    RoundValues values;
    values.x = (s.*x)();
    values.y = (s.*y)();
    values.z = (s.*z)();
    values.radius = (s.*radius)();
    values.size = (s.*size)();
    return values;
}

void RoundSettings::remember(SetupSettings& s, const RoundValues& values) const
{
    (s.*setX)(values.x);
    (s.*setY)(values.y);
    (s.*setZ)(values.z);
    (s.*setRadius)(values.radius);
    (s.*setSize)(values.size);
}

CountPtr<Control> CreateRoundWindow::addCentreRow(int32_t top, const char* labelKey)
{
    addLabel(mLabelLeft, top, mLabelWidth, labelKey, mLabelContext);
    return addBox(mBoxLeft, top, EditBox::kLength, kLengthBoxLength);
}

// Finishes the rows below X and Y. The size stays on the fourth row even without the Z row, which
// is made in full 3D only. The caller must have made mXBox, as it gets the focus.
void CreateRoundWindow::addSizeRows(int32_t step)
{
    if (gSystemConfig.isFull3D())
        mZBox = addCentreRow(3 * step, "CreateZ");
    mRadiusButton = addRadiusButton(4 * step);
    mValueBox = addBox(mBoxLeft, 4 * step, EditBox::kUnsignedLength, kSizeBoxLength);
    mXBox->setFocus(true);
}

void CreateRoundWindow::showValues(const RoundValues& values)
{
    mXBox->setValueText(QuickString(values.x));
    mYBox->setValueText(QuickString(values.y));
    if (mZBox.isValid())
        mZBox->setValueText(QuickString(values.z));
    mRadiusButton->setValueText(QuickString(values.radius ? "1" : "0"));
    mValueBox->setValueText(QuickString(values.size));
}

// The reverse of showValues. Without a Z row z is 0, and the numbers are not checked here: call
// boxesUsable first.
RoundValues CreateRoundWindow::typedValues() const
{
    const auto valueOf = [](const CountPtr<Control>& box) { return box->getValueText().toDouble(); };
    RoundValues values;
    values.x = valueOf(mXBox);
    values.y = valueOf(mYBox);
    values.z = mZBox.isValid() ? valueOf(mZBox) : 0.0;
    values.radius = mRadiusButton->getValueText().toBool();
    values.size = valueOf(mValueBox);
    return values;
}

// Makes a feature of class F and fills in the centre, projection and normal of its Math part; the
// caller adds the radius and whatever else the type needs. The returned pointer belongs to the
// feature. Null means a size of 0, which shows the message, or a math part of another class, which
// shows none.
template <class F, class Math>
Math* newRoundFeature(const RoundValues& values, CountPtr<Feature>& feature, int32_t& code)
{
    if (values.size == 0.0) {
        refuseCreateData();
        return nullptr;
    }
    feature = new F;
    CountPtr<MathFeat> result = feature->getMathFeat();
    auto* math = dynamic_cast<Math*>(&*result);
    if (math == nullptr)
        return nullptr;
    math->setCenterPos(PosVec(values.x, values.y, values.z));
    // Asked for as planar, so 3D becomes XY and projectionNormal yields a real axis. The code also
    // goes back to the caller, which the arc uses to place its ends.
    code = createProjectionCode(true);
    math->setProjection(code);
    double nx, ny, nz;
    projectionNormal(code, nx, ny, nz);
    math->setProjectionVec(UnitVec(nx, ny, nz));
    return math;
}

// The template's body is in this file alone, so each pair used elsewhere must be instantiated
// here; a new round feature needs its own line or it will not link.
template MathCircle* newRoundFeature<CircleFeature, MathCircle>(const RoundValues&, CountPtr<Feature>&, int32_t&);
template MathArc* newRoundFeature<ArcFeature, MathArc>(const RoundValues&, CountPtr<Feature>&, int32_t&);
