/*
 * Answers for the tool bar's eight buttons: which face each one shows, what a press does and which
 * groups of buttons are hidden. The commands work this out afresh from global state, namely the
 * current tab, the measurement, the program manager and the archive. Paints go through
 * buttonFace() and presses through doTbActionCommand(), and both branch on the same tab, measured
 * kind and program state, so a button's face and its action have to be changed together.
 * startNewPartViaLevel() stands apart: it wipes the part's features and frames before a level
 * measurement.
 */
#include "screens/ToolBarCommands.h"
#include "screens/BusNames.h"

#include "containers/CountPtr.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/Datum.h"
#include "geometry/core/RefFrame.h"
#include "geometry/windows/RotateOffsetWindows.h"
#include "measure/CreateFeatureWindow.h"
#include "measure/Measurement.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStore.h"
#include "screens/ArchiveTabButtons.h"
#include "screens/MainState.h"
#include "screens/MainTabsWindow.h"
#include "screens/MainWindow.h"
#include "screens/MotionClient.h"
#include "screens/ToolBarIcons.h"
#include "services/Archive.h"
#include "services/Machine.h"
#include "services/PartPrograms.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/Window.h"

namespace {

constexpr int32_t kToolBarVideoView = 0;
constexpr int32_t kToolBarArchiveView = 6;
// Compared with the archive's own mode, whereas kToolBarArchiveView is compared with gViewMode.
// The two share the value 6 but belong to different scales and cannot be merged.
constexpr int32_t kFeatureDataMode = 6;

int32_t tabKind() { return currentMainTabKind(); }

bool is3dClass() { return gSystemConfig.isFull3D(); }
bool autoFocus() { return gSystemConfig.isAutoFocusAvailable(); }
bool zAxis() { return gSystemConfig.isZAxisEnabled(); }
bool cnc() { return gSystemConfig.isCncEnabled(); }

bool measuring() { return gMeasuring; }

// The kinds of a measured feature, in the order its type text is compared.
enum class Kind {
    Point,
    Line,
    Circle,
    Arc,
    Slot,
    Rectangle,
    Magic,
    Angle,
    Distance,
    Skew,
    Level,
    Plane,
    Sphere,
    Cone,
    Cylinder,
    None,
};

// Must stay in the order of Kind, because measuredKind() casts the index of the matching key
// straight to the enum: index 2, TypeCircle, becomes Kind::Circle. Kind::None has to remain last,
// as it also serves as the number of keys.
const char* const kKindKeys[] = {"TypePoint",     "TypeLine",  "TypeCircle", "TypeArc",      "TypeSlot",
                                 "TypeRectangle", "TypeMagic", "TypeAngle",  "TypeDistance", "TypeSkew",
                                 "TypeLevel",     "TypePlane", "TypeSphere", "TypeCone",     "TypeCylinder"};

// A key whose text is missing never decides, so a feature without a type text is no kind.
Kind measuredKind()
{
    if (!gMeasuredFeature.isValid())
        return Kind::None;
    const String text = gMeasuredFeature->getTypeText();
    if (text.isEmpty())
        return Kind::None;
    for (int i = 0; i < static_cast<int>(Kind::None); ++i) {
        const String keyText = currentText(kKindKeys[i]);
        // The comparison is between displayed texts, so it follows the current language. Should
        // two keys have the same text, the earlier kind wins.
        if (!keyText.isEmpty() && text.compare(keyText) == 0)
            return static_cast<Kind>(i);
    }
    return Kind::None;
}

// A measurement whose buttons change how it is taken.
bool measuringFeature() { return measuring() && gMeasuredFeature.isValid(); }

using Face = ToolBarFace;

// Faces of the measure tab while no feature is being measured. The positions match the code tables
// in measureIdleAction(), so an icon moved here needs its code moved there. The eighth button is
// for skew and is left blank in the 3D set and on 3D machines, where its press does nothing
// either.
ScrBitmap* measureIdleIcon(int16_t id)
{
    static ScrBitmap* const k2d[] = {&gTbPointBitmap, &gTbLineBitmap,  &gTbCircleDottedBitmap, &gTbSlotDottedBitmap,
                                     &gTbMagicBitmap, &gTbAngleBitmap, &gTbDistanceBitmap,     &gTbSkewBitmap};
    static ScrBitmap* const k3d[] = {&gTbSphereBitmap, &gTbPlaneBitmap, &gTbCylinderBitmap, &gTbConeBitmap,
                                     &gTbMagicBitmap,  &gTbAngleBitmap, &gTbDistanceBitmap, nullptr};
    if (gMeasureTab3D != 0)
        return k3d[id];
    return id == 7 && is3dClass() ? nullptr : k2d[id];
}

ScrBitmap* multipleIcon(Kind kind)
{
    switch (kind) {
    case Kind::Point:
        return &gTbMultiPointBitmap;
    case Kind::Line:
        return &gTbMultiLineBitmap;
    case Kind::Circle:
        return &gTbMultiCircleBitmap;
    case Kind::Arc:
        return &gTbMultiArcBitmap;
    case Kind::Slot:
        return &gTbMultiSlotBitmap;
    case Kind::Rectangle:
        return &gTbMultiRectangleBitmap;
    case Kind::Magic:
        return &gTbMultiMagicBitmap;
    case Kind::Angle:
        return &gTbMultiAngleBitmap;
    case Kind::Distance:
        return &gTbMultiDistanceBitmap;
    case Kind::Plane:
        return &gTbMultiPlaneBitmap;
    case Kind::Sphere:
        return &gTbMultiSphereBitmap;
    case Kind::Cone:
        return &gTbMultiConeBitmap;
    case Kind::Cylinder:
        return &gTbMultiCylinderBitmap;
    default:
        return nullptr;
    }
}

bool hasCreate(Kind kind)
{
    switch (kind) {
    case Kind::Magic:
    case Kind::Angle:
    case Kind::Distance:
    case Kind::Level:
    case Kind::None:
        return false;
    default:
        return true;
    }
}

// Faces while a feature is being measured; null leaves the button without a bitmap. Buttons 2 and
// 4 form a pair for related kinds: circle and arc both show the circle on 2 and the arc on 4, so
// the user can switch between them in either direction.
ScrBitmap* measuringIcon(Kind kind, int16_t id)
{
    const bool skewOrLevel = kind == Kind::Skew || kind == Kind::Level;
    switch (id) {
    case 0:
        return hasCreate(kind) ? &gTbCreateBitmap : nullptr;
    case 1:
        return skewOrLevel && zAxis() ? &gTbSkewBitmap : nullptr;
    case 2:
        switch (kind) {
        case Kind::Point:
            return autoFocus() ? &gTbPointBitmap : nullptr;
        case Kind::Line:
            return &gTbLineBitmap;
        case Kind::Circle:
        case Kind::Arc:
            return &gTbCircleBitmap;
        case Kind::Slot:
        case Kind::Rectangle:
            return &gTbSlotBitmap;
        case Kind::Skew:
        case Kind::Level:
            return zAxis() ? &gTbLevelBitmap : nullptr;
        case Kind::Plane:
            return &gTbPlaneBitmap;
        default:
            return nullptr;
        }
    case 3:
        return skewOrLevel && autoFocus() ? &gTbLevelFocusBitmap : nullptr;
    case 4:
        switch (kind) {
        case Kind::Point:
            if (!autoFocus())
                return nullptr;
            return gSystemConfig.isZCncEnabled(true) ? &gTbFocusWideBitmap : &gTbFocusNarrowBitmap;
        case Kind::Line:
            return is3dClass() ? &gTbOffsetLineBitmap : nullptr;
        case Kind::Circle:
        case Kind::Arc:
            return &gTbArcBitmap;
        case Kind::Slot:
        case Kind::Rectangle:
            return &gTbRectangleBitmap;
        case Kind::Plane:
            return &gTbOffsetPlaneBitmap;
        default:
            return nullptr;
        }
    case 7:
        return multipleIcon(kind);
    default:
        return nullptr;
    }
}

enum class ProgramState { Running, Recording, Editing, IdleWithPrograms, IdleEmpty };

// The order of the tests decides when several states hold at once: running comes before recording,
// and recording before editing. programFace() and programAction() both start from this answer,
// which keeps the meaning of a button number the same for painting and pressing.
ProgramState programState()
{
    if (gProgramManager.isRunning())
        return ProgramState::Running;
    if (gProgramManager.isRecording())
        return ProgramState::Recording;
    if (gProgramManager.isEditing())
        return ProgramState::Editing;
    return gProgramStore.getProgramCount() > 0 ? ProgramState::IdleWithPrograms : ProgramState::IdleEmpty;
}

Face programFace(int16_t id)
{
    Face face;
    switch (programState()) {
    case ProgramState::Running:
        face.bitmap = id == 0 ? &gTbStopBitmap : id == 1 ? &gTbProgramListBitmap : nullptr;
        break;
    case ProgramState::Recording: {
        // Has an entry for each of the eight ids, so the index needs no check here. Without CNC
        // the two target buttons stay in their places but have no face, and programAction()
        // ignores them.
        ScrBitmap* const icons[] = {&gTbRunBitmap,
                                    &gTbStopBitmap,
                                    &gTbProgramListBitmap,
                                    &gTbMessageBitmap,
                                    cnc() ? &gTbTargetRedBitmap : nullptr,
                                    cnc() ? &gTbTargetQuestionBitmap : nullptr,
                                    nullptr,
                                    nullptr};
        face.bitmap = icons[id];
        break;
    }
    case ProgramState::Editing:
        face.bitmap = id == 0 ? &gTbRunBitmap : id == 1 ? &gTbStopBitmap : id == 2 ? &gTbRecordBitmap : nullptr;
        break;
    case ProgramState::IdleWithPrograms: {
        ScrBitmap* const icons[] = {&gTbRunBitmap, &gTbRecordBitmap, &gTbProgramListBitmap, &gTbCopyBitmap};
        // The table covers only the first four ids, so this test is what keeps the rest from
        // reading past its end. Buttons 6 and 7 name a drawing command instead of a bitmap.
        if (id < 4)
            face.bitmap = icons[id];
        if (id == 6 || id == 7)
            face.draw = cmd::kProgDrawTabButton.text;
        break;
    }
    case ProgramState::IdleEmpty:
        if (id == 0)
            face.bitmap = &gTbRecordBitmap;
        if (id == 6)
            face.draw = cmd::kProgDrawTabButton.text;
        break;
    }
    return face;
}

Face lightFace(int16_t id)
{
    ScrBitmap* const icons[] = {
        &gTbDomeLightBitmap, &gTbBowlLightBitmap, &gTbRingLightBitmap, nullptr, nullptr, &gTbRampBitmap, nullptr,
        &gTbNumberBoxBitmap};
    Face face;
    face.bitmap = icons[id];
    return face;
}

Face buttonFace(int16_t id)
{
    Face face;
    switch (tabKind()) {
    case kTabMeasure:
        // When a measurement is running but has no measured feature yet, the idle faces remain,
        // although doTbActionCommand() ignores presses until the feature arrives.
        face.bitmap = measuringFeature() ? measuringIcon(measuredKind(), id) : measureIdleIcon(id);
        break;
    case kTabProgram:
        face = programFace(id);
        break;
    case kTabLight:
        face = lightFace(id);
        break;
    case kTabArchive:
        face = archiveTabButtons().face(id);
        break;
    default:
        break;
    }
    return face;
}

void repaintTitle() { markWindowDirty(WID_MAIN_TITLE); }

void measureIdleAction(int16_t id)
{
    // Type codes by button number, parallel to the first seven icons in measureIdleIcon(). Button
    // 3, for example, starts code 8 in the 2D set, where its icon is the slot, and code 2 in the
    // 3D set, where it is the cone.
    static const int32_t k2d[] = {7, 5, 1, 8, 15, 0, 4};
    static const int32_t k3d[] = {9, 6, 3, 2, 15, 0, 4};
    if (id < 7) {
        beginMeasurement(gMeasureTab3D != 0 ? k3d[id] : k2d[id], false);
        return;
    }
    if (gMeasureTab3D == 0 && !is3dClass())
        beginSkewOrLevelMeasurement(5);
}

void setHeight(bool height)
{
    if (gMeasuredFeature.isValid())
        gMeasuredFeature->flags().setHeightFeature(height);
}

// The height flag is set after the start because it goes to whatever gMeasuredFeature then holds.
// Set earlier, it would land on the previous feature, or be lost when startNewPartViaLevel() has
// just emptied the pointer.
void beginLevel(bool height)
{
    beginSkewOrLevelMeasurement(6);
    setHeight(height);
}

void measuringAction(int16_t id)
{
    // Needs a valid gMeasuredFeature, which doTbActionCommand() checks. The kind is read once up
    // front, since the feature may be dropped or replaced by the calls below.
    const Kind kind = measuredKind();
    const bool skewOrLevel = kind == Kind::Skew || kind == Kind::Level;
    switch (id) {
    case 0: {
        const int32_t code = gMeasuredFeature->getTypeCode();
        // Codes 0 and 4 are those started by the angle and distance buttons; like a level, they
        // have no create face in hasCreate().
        if (kind == Kind::Level || code == 0 || code == 4)
            return;
        if (gFeatureList.isValid())
            gFeatureList->unmarkAll();
        openCreateWindow();
        return;
    }
    case 1:
        if (zAxis() && kind == Kind::Level)
            beginSkewOrLevelMeasurement(5);
        return;
    case 2:
        if (skewOrLevel) {
            // With auto focus, a level begins a new part, so the user may still refuse and keep
            // the present measurement. Without it, the level starts at once and the features are
            // kept.
            if (autoFocus()) {
                if (startNewPartViaLevel())
                    beginLevel(false);
            } else if (zAxis()) {
                beginLevel(false);
            }
            return;
        }
        if (kind == Kind::Point) {
            setHeight(false);
            repaintTitle();
        } else if (kind == Kind::Arc) {
            // Button 2 leads back to the basic kind and button 4 to its variant. From a circle,
            // button 4 starts code 10, the arc; from the arc, button 2 starts code 1, the circle
            // again. Slot and rectangle do the same with 8 and 11, while line and plane simply
            // start over.
            beginMeasurement(1, false);
        } else if (kind == Kind::Rectangle) {
            beginMeasurement(8, false);
        } else if (kind == Kind::Line) {
            beginMeasurement(5, false);
        } else if (kind == Kind::Plane) {
            beginMeasurement(6, false);
        }
        return;
    case 3:
        if (skewOrLevel && autoFocus()) {
            if (startNewPartViaLevel())
                beginLevel(true);
            else if (zAxis())
                beginLevel(false);
        }
        return;
    case 4:
        if (kind == Kind::Point) {
            if (autoFocus()) {
                setHeight(true);
                repaintTitle();
            }
        } else if (kind == Kind::Circle) {
            beginMeasurement(10, false);
        } else if (kind == Kind::Slot) {
            beginMeasurement(11, false);
        } else if (kind == Kind::Line) {
            if (is3dClass())
                openOffsetLineWindow();
        } else if (kind == Kind::Plane) {
            openOffsetPlaneWindow();
        }
        return;
    case 7:
        // Skew and level cannot be repeated, which agrees with multipleIcon() having no face for
        // them.
        if (!skewOrLevel) {
            gMeasurement.repeatMeasurements();
            repaintTitle();
        }
        return;
    default:
        return;
    }
}

void programAction(int16_t id)
{
    ProgramManager& manager = gProgramManager;
    switch (programState()) {
    case ProgramState::Running:
        if (id == 0)
            partPrograms().stopProgram();
        else if (id == 1)
            partPrograms().editProgram();
        return;
    case ProgramState::Recording:
        switch (id) {
        case 0:
            partPrograms().runProgram();
            return;
        case 1:
            partPrograms().finishRecording(true);
            return;
        case 2:
            partPrograms().editProgram();
            return;
        case 3:
            manager.recordUserMessage();
            return;
        case 4:
            if (cnc())
                motionClient().gotoHere();
            return;
        case 5:
            if (cnc())
                motionClient().openGotoPosition();
            return;
        default:
            return;
        }
    case ProgramState::Editing:
        if (id == 0)
            partPrograms().runProgram();
        else if (id == 1)
            partPrograms().finishRecording(true);
        else if (id == 2)
            partPrograms().appendInsert();
        return;
    case ProgramState::IdleWithPrograms:
        switch (id) {
        case 0:
            partPrograms().runProgram();
            return;
        case 1:
            partPrograms().recordProgram();
            return;
        case 2:
            partPrograms().editProgram();
            return;
        case 3:
            partPrograms().copyProgram();
            return;
        case 6:
            // Flips between the USB store and the other one. The same button works in the empty
            // state too, so a store without programs does not trap the user in it.
            gProgramStore.setUsbStore(!gProgramStore.isUsbStore());
            return;
        case 7:
            gProgramStore.copyToOtherStore();
            return;
        default:
            return;
        }
    case ProgramState::IdleEmpty:
        if (id == 0)
            partPrograms().recordProgram();
        else if (id == 6)
            gProgramStore.setUsbStore(!gProgramStore.isUsbStore());
        return;
    }
}

// The button id of a press or a paint; anything but 0-7 is no button.
int16_t buttonId(ParamList& input)
{
    // The face tables are indexed with this id without further checks, so narrowing it to 0-7 here
    // is what keeps them in bounds. Callers test for a negative result and stop.
    const int16_t id = readShortOr(input, 0, -1);
    return id >= 0 && id < 8 ? id : -1;
}

int32_t answerHidden(ParamList& output, bool shown)
{
    // The answer is inverted: callers pass whether the buttons are shown, and slot 0 receives 1
    // for hidden.
    output.setLong(0, shown ? 0 : 1);
    return 1;
}

bool recordingOrIdleWithPrograms()
{
    const ProgramState state = programState();
    return state == ProgramState::Recording || state == ProgramState::IdleWithPrograms;
}

}  // namespace

int32_t getTbBitmapCommand(ParamList& input, ParamList& output, ParamList&)
{
    // Both slots are filled before the id is checked, so a request with an invalid id still gets
    // an empty face.
    output.setLong(0, 0);
    output.setPointer(1, "");
    const int16_t id = buttonId(input);
    if (id < 0)
        return 1;
    const Face face = buttonFace(id);
    if (face.bitmap != nullptr)
        output.setPointer(0, face.bitmap);
    output.setPointer(1, face.draw);
    return 1;
}

int32_t doTbActionCommand(ParamList& input, ParamList&, ParamList&)
{
    const int32_t kind = tabKind();
    // Tested before the button id, so on the light tab any press brings up the message, even on a
    // button without a face.
    if (kind != kTabMeasure && kind != kTabProgram && kind != kTabArchive) {
        showMessageBox(currentText("NotImplemented"), 0, 0, 10, nullptr, true, 400, 170);
        return 1;
    }
    const int16_t id = buttonId(input);
    if (id < 0)
        return 1;
    if (kind == kTabMeasure) {
        // Measuring without a measured feature: the buttons wait for it.
        if (!measuring())
            measureIdleAction(id);
        else if (gMeasuredFeature.isValid())
            measuringAction(id);
    } else if (kind == kTabProgram) {
        programAction(id);
    } else {
        archiveTabButtons().press(id);
    }
    return 1;
}

int32_t getTbStateCommand(ParamList&, ParamList& output, ParamList&)
{
    return answerHidden(output, tabKind() == kTabMeasure && !measuring());
}

int32_t getTbState2Command(ParamList&, ParamList& output, ParamList&)
{
    // The same conditions under which measureIdleAction() accepts button 7.
    return answerHidden(output, !is3dClass() && tabKind() == kTabMeasure && gMeasureTab3D == 0 && !measuring());
}

int32_t getProgTbStateCommand(ParamList&, ParamList& output, ParamList&)
{
    return answerHidden(output, tabKind() == kTabProgram && recordingOrIdleWithPrograms());
}

int32_t getProgTbState2Command(ParamList&, ParamList& output, ParamList&)
{
    // Unlike getProgTbStateCommand(), this does not ask whether the store has programs, so the
    // store button stays reachable when it is empty.
    return answerHidden(output, tabKind() == kTabProgram && gProgramManager.isIdle());
}

int32_t getArchiveTbStateCommand(ParamList&, ParamList& output, ParamList&)
{
    const bool shown = tabKind() == kTabArchive && !gModalActive && archive().isImageFeatureShown() &&
                       archive().getMode() != kFeatureDataMode && gViewMode == kToolBarVideoView;
    return answerHidden(output, shown);
}

int32_t getArchiveTbState2Command(ParamList&, ParamList& output, ParamList&)
{
    return answerHidden(output, gViewMode == kToolBarArchiveView);
}

bool startNewPartViaLevel()
{
    // The question is put only when there are features to lose; with an empty list the reset goes
    // ahead unasked. Any answer other than yes returns before anything has been changed.
    if (gFeatureList.isValid() && gFeatureList->getCount() > 0 &&
        showMessageBox(currentText("NewPartViaLevelOK"), MessageBoxWindow::kYesNo, MessageBoxWindow::kKindBlue, 10,
                       nullptr, true, 400, 170) != MessageBoxWindow::kAnswerYes)
        return false;
    // The running measurement is ended first, while its feature and the list still exist. The
    // features are then taken off the display before the list is cleared.
    gMeasurement.abandon();
    if (gFeatureList.isValid())
        gFeatureList->setDisp(false);
    ScreenState::showView(restingViewMode(), false);
    if (gFeatureList.isValid())
        gFeatureList->clear();
    // These two pointers hold features independently of the list, so clearing the list alone would
    // leave them referring to features of the old part.
    gMeasuredFeature = CountPtr<Feature>();
    gLastFeature = CountPtr<Feature>();
    gRefFrames.removeAll();
    gPalletRefFrames.removeAll();
    if (gDatum.isValid())
        gDatum->setQOffset(0.0);
    // The start-up frames go in only after both frame lists have been emptied, or they would be
    // removed along with the old ones.
    installStartupRefFrames();
    if (gDatum.isValid())
        gDatum->setDatumFeatureIds(0, 0, 0, 0, 0);
    machine().setPartFollow(machine().isPartFollow());
    showMainScreen();
    gPaintScheduler.requestPaint();
    // Paints at once instead of waiting for the next cycle, so the cleared screen is visible
    // before the caller starts the level measurement.
    gPaintScheduler.flush();
    return true;
}
