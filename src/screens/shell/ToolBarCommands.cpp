/*
 * Works out, for button ids 0 to 7, what the tool bar shows and what a press does. A paint passes
 * the id check and then takes its face from the measure, program, light or archive tab; a press
 * passes the same check and goes to that tab's action. Faces and actions are separate switches
 * over the same feature kind or program state, so a button changed in one must be changed in the
 * other too. The separator commands answer a hidden flag from the same globals. Starting a level
 * may first clear the current part through startNewPartViaLevel.
 */
#include "screens/shell/ToolBarCommands.h"
#include "screens/core/BusNames.h"

#include "archive/VideoArchive.h"
#include "cnc/CncSettings.h"
#include "containers/CountPtr.h"
#include "features/core/Feature.h"
#include "features/core/FeatureFactory.h"
#include "features/core/FeatureList.h"
#include "geometry/core/Datum.h"
#include "geometry/core/RefFrame.h"
#include "geometry/windows/RotateOffsetWindows.h"
#include "measure/CreateFeatureWindow.h"
#include "measure/Measurement.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "partprograms/ProgramControl.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStore.h"
#include "screens/core/ArchiveTabButtons.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTabsWindow.h"
#include "screens/core/MainWindow.h"
#include "screens/core/MotionClient.h"
#include "screens/core/ToolBarIcons.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/Window.h"

namespace {

constexpr int32_t kToolBarVideoView = 0;
// This 6 is compared with gViewMode, while the 6 of kFeatureDataMode is compared with the
// archive's own mode; the two are not interchangeable.
constexpr int32_t kToolBarArchiveView = 6;
constexpr int32_t kFeatureDataMode = 6;

int32_t tabKind() { return currentMainTabKind(); }

bool is3dClass() { return gSystemConfig.isFull3D(); }
bool autoFocus() { return gSystemConfig.isAutoFocusAvailable(); }
bool zAxis() { return gSystemConfig.isZAxisEnabled(); }
bool cnc() { return gSystemConfig.isCncEnabled(); }

bool measuring() { return gMeasuring; }

// The measured feature's face, from its class's registration: no type text decides, so a
// language that names two types alike, or a missing text, shows each type's own buttons.
using Kind = MeasuringFace;

// Without a measured feature the answer is kNone, so callers can switch on the kind without
// testing the pointer first.
Kind measuredKind() { return gMeasuredFeature.isValid() ? measuringFaceOf(*gMeasuredFeature) : Kind::kNone; }

// A measurement whose buttons change how it is taken.
bool measuringFeature() { return measuring() && gMeasuredFeature.isValid(); }

using Face = ToolBarFace;

// The tables are indexed by id without a check, so id must be 0 to 7. Each position must match the
// code at the same position in measureIdleAction.
ScrBitmap* measureIdleIcon(int16_t id)
{
    static ScrBitmap* const k2d[] = {&gTbPointBitmap, &gTbLineBitmap,  &gTbCircleDottedBitmap, &gTbSlotDottedBitmap,
                                     &gTbMagicBitmap, &gTbAngleBitmap, &gTbDistanceBitmap,     &gTbSkewBitmap};
    static ScrBitmap* const k3d[] = {&gTbSphereBitmap, &gTbPlaneBitmap, &gTbCylinderBitmap, &gTbConeBitmap,
                                     &gTbMagicBitmap,  &gTbAngleBitmap, &gTbDistanceBitmap, nullptr};
    if (gMeasureTab3D != 0)
        return k3d[id];
    // The skew button is blank on a full 3D system; measureIdleAction ignores the press under the
    // same condition.
    return id == 7 && is3dClass() ? nullptr : k2d[id];
}

// Null leaves button 7 blank. Skew and level end there, and measuringAction refuses to repeat them
// as well.
ScrBitmap* multipleIcon(Kind kind)
{
    switch (kind) {
    case Kind::kPoint:
        return &gTbMultiPointBitmap;
    case Kind::kLine:
        return &gTbMultiLineBitmap;
    case Kind::kCircle:
        return &gTbMultiCircleBitmap;
    case Kind::kArc:
        return &gTbMultiArcBitmap;
    case Kind::kSlot:
        return &gTbMultiSlotBitmap;
    case Kind::kRectangle:
        return &gTbMultiRectangleBitmap;
    case Kind::kMagic:
        return &gTbMultiMagicBitmap;
    case Kind::kAngle:
        return &gTbMultiAngleBitmap;
    case Kind::kDistance:
        return &gTbMultiDistanceBitmap;
    case Kind::kPlane:
        return &gTbMultiPlaneBitmap;
    case Kind::kSphere:
        return &gTbMultiSphereBitmap;
    case Kind::kCone:
        return &gTbMultiConeBitmap;
    case Kind::kCylinder:
        return &gTbMultiCylinderBitmap;
    default:
        return nullptr;
    }
}

// A kind not listed here gets the create button by default, so a new kind that must not have one
// has to be added to the list.
bool hasCreate(Kind kind)
{
    switch (kind) {
    case Kind::kMagic:
    case Kind::kAngle:
    case Kind::kDistance:
    case Kind::kLevel:
    case Kind::kNone:
        return false;
    default:
        return true;
    }
}

// Buttons 2 and 4 offer the two forms of a related pair, such as circle and arc or slot and
// rectangle. Both members of a pair show the same two icons, whichever is being measured.
ScrBitmap* measuringIcon(Kind kind, int16_t id)
{
    const bool skewOrLevel = kind == Kind::kSkew || kind == Kind::kLevel;
    switch (id) {
    case 0:
        return hasCreate(kind) ? &gTbCreateBitmap : nullptr;
    case 1:
        // Skew and level share this icon, but a press acts only during a level, since a skew is
        // already what the button would start.
        return skewOrLevel && zAxis() ? &gTbSkewBitmap : nullptr;
    case 2:
        switch (kind) {
        case Kind::kPoint:
            return autoFocus() ? &gTbPointBitmap : nullptr;
        case Kind::kLine:
            return &gTbLineBitmap;
        case Kind::kCircle:
        case Kind::kArc:
            return &gTbCircleBitmap;
        case Kind::kSlot:
        case Kind::kRectangle:
            return &gTbSlotBitmap;
        case Kind::kSkew:
        case Kind::kLevel:
            return zAxis() ? &gTbLevelBitmap : nullptr;
        case Kind::kPlane:
            return &gTbPlaneBitmap;
        default:
            return nullptr;
        }
    case 3:
        return skewOrLevel && autoFocus() ? &gTbLevelFocusBitmap : nullptr;
    case 4:
        switch (kind) {
        case Kind::kPoint:
            if (!autoFocus())
                return nullptr;
            // Both icons stand for the same action, marking the point as a height; only the
            // picture depends on the Z drive setting.
            return gSystemConfig.isZCncEnabled(true) ? &gTbFocusWideBitmap : &gTbFocusNarrowBitmap;
        case Kind::kLine:
            return is3dClass() ? &gTbOffsetLineBitmap : nullptr;
        case Kind::kCircle:
        case Kind::kArc:
            return &gTbArcBitmap;
        case Kind::kSlot:
        case Kind::kRectangle:
            return &gTbRectangleBitmap;
        case Kind::kPlane:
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

// The order of the tests decides when more than one holds: running goes before recording, and
// recording before editing. The program count matters only when none of the three is true, so an
// empty store does not hide the buttons of a running program.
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

// A face carries either a bitmap or the name of a draw command. An id that a state does not use
// keeps the default face.
Face programFace(int16_t id)
{
    Face face;
    switch (programState()) {
    case ProgramState::Running:
        face.bitmap = id == 0 ? &gTbStopBitmap : id == 1 ? &gTbProgramListBitmap : nullptr;
        break;
    case ProgramState::Recording: {
        // This table has an entry for each of the eight ids, with null for a blank button, so it
        // needs no range test. Without CNC, ids 4 and 5 are blank too, and programAction guards
        // them with the same test.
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
        // The table has only four entries, so the test keeps ids 4 to 7 from reading past its end.
        if (id < 4)
            face.bitmap = icons[id];
        // These two faces change with the drive and the chosen store, so they are drawn by a
        // command instead of a fixed bitmap.
        if (id == 6 || id == 7)
            face.draw = cmd::kProgDrawTabButton.text;
        break;
    }
    case ProgramState::IdleEmpty:
        if (id == 0)
            face.bitmap = &gTbRecordBitmap;
        // The store button stays when there are no programs, so the operator can still switch
        // stores; copying is not offered.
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

// The id must already have passed buttonId, because the faces below index eight-entry tables with
// it.
Face buttonFace(int16_t id)
{
    Face face;
    switch (tabKind()) {
    case kTabMeasure:
        // While a measurement runs but no feature exists yet, the idle icons stay on show,
        // although doTbActionCommand ignores presses until the feature is there.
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
    // Codes for beginMeasurement, in the order of the icons in measureIdleIcon. For example id 2
    // shows the dotted circle on the 2D tab and starts code 1, while on the 3D tab it shows the
    // cylinder and starts code 3.
    static const int32_t k2d[] = {7, 5, 1, 8, 15, 0, 4};
    static const int32_t k3d[] = {9, 6, 3, 2, 15, 0, 4};
    if (id < 7) {
        beginMeasurement(gMeasureTab3D != 0 ? k3d[id] : k2d[id], false);
        return;
    }
    // Button 7 has no table entry because skew starts through a different function. Its 5 is not
    // the 5 of the table above, which starts a line.
    if (gMeasureTab3D == 0 && !is3dClass())
        beginSkewOrLevelMeasurement(5);
}

void setHeight(bool height)
{
    if (gMeasuredFeature.isValid())
        gMeasuredFeature->flags().setHeightFeature(height);
}

// The measurement is started first because the height flag is written to whatever gMeasuredFeature
// holds at that moment; set earlier, it would go to the previous feature.
void beginLevel(bool height)
{
    beginSkewOrLevelMeasurement(6);
    setHeight(height);
}

// gMeasuredFeature must be valid, since button 0 dereferences it untested; doTbActionCommand
// checks this before calling.
void measuringAction(int16_t id)
{
    const Kind kind = measuredKind();
    const bool skewOrLevel = kind == Kind::kSkew || kind == Kind::kLevel;
    switch (id) {
    case 0: {
        const int32_t code = gMeasuredFeature->getTypeCode();
        if (kind == Kind::kLevel || code == 0 || code == 4)
            return;
        // Marks left in the list are removed before the create window opens, so earlier ones do
        // not carry over into it.
        if (gFeatureList.isValid())
            gFeatureList->unmarkAll();
        openCreateWindow();
        return;
    }
    case 1:
        if (zAxis() && kind == Kind::kLevel)
            beginSkewOrLevelMeasurement(5);
        return;
    case 2:
        if (skewOrLevel) {
            // With auto focus, a level begins a new part, and a No from the operator leaves
            // everything as it was. With only a Z axis, the level starts at once and the part is
            // kept.
            if (autoFocus()) {
                if (startNewPartViaLevel())
                    beginLevel(false);
            } else if (zAxis()) {
                beginLevel(false);
            }
            return;
        }
        // A point is not restarted: only its height flag changes, so the title has to be repainted
        // by hand. The other kinds start the sibling measurement, for example a running arc
        // becomes a circle with code 1. A circle itself has no branch, as it is already the form
        // this button stands for.
        if (kind == Kind::kPoint) {
            setHeight(false);
            repaintTitle();
        } else if (kind == Kind::kArc) {
            beginMeasurement(1, false);
        } else if (kind == Kind::kRectangle) {
            beginMeasurement(8, false);
        } else if (kind == Kind::kLine) {
            beginMeasurement(5, false);
        } else if (kind == Kind::kPlane) {
            beginMeasurement(6, false);
        }
        return;
    case 3:
        if (skewOrLevel && autoFocus()) {
            // Yes clears the part and starts a level marked as height. No keeps the part, and with
            // a Z axis a plain level still starts; without one nothing happens.
            if (startNewPartViaLevel())
                beginLevel(true);
            else if (zAxis())
                beginLevel(false);
        }
        return;
    case 4:
        // The counterpart of button 2: circle goes to arc with code 10 and slot to rectangle with
        // code 11, while a point gets its height flag set.
        if (kind == Kind::kPoint) {
            if (autoFocus()) {
                setHeight(true);
                repaintTitle();
            }
        } else if (kind == Kind::kCircle) {
            beginMeasurement(10, false);
        } else if (kind == Kind::kSlot) {
            beginMeasurement(11, false);
        } else if (kind == Kind::kLine) {
            if (is3dClass())
                openOffsetLineWindow();
        } else if (kind == Kind::kPlane) {
            openOffsetPlaneWindow();
        }
        return;
    case 7:
        if (!skewOrLevel) {
            gMeasurement.repeatMeasurements();
            repaintTitle();
        }
        return;
    default:
        return;
    }
}

// Follows the states and ids of programFace. The state is worked out again at the press, so a
// program that ended since the last paint is handled by its new state, not by the icon still on
// screen.
void programAction(int16_t id)
{
    ProgramManager& manager = gProgramManager;
    switch (programState()) {
    case ProgramState::Running:
        if (id == 0)
            gProgramControl.stop();
        else if (id == 1)
            gProgramControl.edit();
        return;
    case ProgramState::Recording:
        switch (id) {
        case 0:
            gProgramControl.runButton();
            return;
        case 1:
            gProgramControl.finishRecording(true);
            return;
        case 2:
            gProgramControl.edit();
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
            gProgramControl.runButton();
        else if (id == 1)
            gProgramControl.finishRecording(true);
        else if (id == 2)
            gProgramControl.appendInsert();
        return;
    case ProgramState::IdleWithPrograms:
        switch (id) {
        case 0:
            gProgramControl.runButton();
            return;
        case 1:
            gProgramControl.record();
            return;
        case 2:
            gProgramControl.edit();
            return;
        case 3:
            gProgramControl.copy();
            return;
        case 6:
            // Switches to whichever store is not selected now; button 7 copies to that same other
            // store without switching.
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
            gProgramControl.record();
        else if (id == 6)
            gProgramStore.setUsbStore(!gProgramStore.isUsbStore());
        return;
    }
}

// The button id of a press or a paint; anything but 0-7 is no button.
int16_t buttonId(ParamList& input)
{
    // A missing id and one out of range, such as 8, both become -1, which keeps the callers away
    // from the icon tables.
    const int16_t id = readShortOr(input, 0, -1);
    return id >= 0 && id < 8 ? id : -1;
}

// The answer is inverted: 0 means shown and 1 means hidden.
int32_t answerHidden(ParamList& output, bool shown)
{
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
    // Both outputs get their blank values first, so a bad id or a face without a bitmap still
    // leaves the caller with defined cells.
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
    // Full 3D systems and the 3D tab hide this separator; under the same conditions button 7 of
    // the idle measure tab is blank.
    return answerHidden(output, !is3dClass() && tabKind() == kTabMeasure && gMeasureTab3D == 0 && !measuring());
}

int32_t getProgTbStateCommand(ParamList&, ParamList& output, ParamList&)
{
    return answerHidden(output, tabKind() == kTabProgram && recordingOrIdleWithPrograms());
}

int32_t getProgTbState2Command(ParamList&, ParamList& output, ParamList&)
{
    // The manager is asked directly, so the number of programs plays no part here, unlike in the
    // separator above.
    return answerHidden(output, tabKind() == kTabProgram && gProgramManager.isIdle());
}

int32_t getArchiveTbStateCommand(ParamList&, ParamList& output, ParamList&)
{
    // All conditions must hold: the archive tab with no modal window, an image feature on show,
    // the archive outside its data mode, and the video view.
    const bool shown = tabKind() == kTabArchive && !gModalActive && gVideoArchive.isShowingImageFeature() &&
                       gVideoArchive.getMode() != kFeatureDataMode && gViewMode == kToolBarVideoView;
    return answerHidden(output, shown);
}

int32_t getArchiveTbState2Command(ParamList&, ParamList& output, ParamList&)
{
    return answerHidden(output, gViewMode == kToolBarArchiveView);
}

bool startNewPartViaLevel()
{
    // The question is asked only when the list holds features; with an empty or absent list the
    // reset goes ahead unasked.
    if (gFeatureList.isValid() && gFeatureList->getCount() > 0 &&
        showMessageBox(currentText("NewPartViaLevelOK"), MessageBoxWindow::kYesNo, MessageBoxWindow::kKindBlue, 10,
                       nullptr, true, 400, 170) != MessageBoxWindow::kAnswerYes)
        return false;
    // The running measurement is abandoned before the list and the frames it may refer to are
    // emptied. The features are taken off the display and the view is changed while the list is
    // still filled, and only then is it cleared.
    gMeasurement.abandon();
    if (gFeatureList.isValid())
        gFeatureList->setDisp(false);
    ScreenState::showView(restingViewMode(), false);
    if (gFeatureList.isValid())
        gFeatureList->clear();
    // Empty pointers release these two references, so no feature of the old part stays reachable
    // as the measured or last one.
    gMeasuredFeature = CountPtr<Feature>();
    gLastFeature = CountPtr<Feature>();
    gRefFrames.removeAll();
    gPalletRefFrames.removeAll();
    if (gDatum.isValid())
        gDatum->setQOffset(0.0);
    // The startup frames go in only after both frame collections were emptied; the other way round
    // they would be removed again.
    installStartupRefFrames();
    if (gDatum.isValid())
        gDatum->setDatumFeatureIds(0, 0, 0, 0, 0);
    // The value is written back unchanged, so the call matters only for what the setter does with
    // it, now that the frames are new.
    gCncSettings.setPartFollow(gCncSettings.isPartFollow());
    showMainScreen();
    gPaintScheduler.requestPaint();
    // The flush follows the request so that the paint is not left pending when the caller goes on
    // to start the level.
    gPaintScheduler.flush();
    return true;
}
