/*
 * Handles the pad's buttons through parameter lists. Commands that change something set a global
 * object, then raise an event or mark panes dirty and repaint; commands that answer a button write
 * a bitmap, label or numbers for the caller. The event handlers turn a changed setting into dirty
 * marks followed by one partial repaint. The projection and optical-edge probe commands are
 * toggles: the same command opens and closes the chooser, so a chooser can dismiss itself by
 * running its command again. A text filter for output stands apart from these.
 */
#include "screens/core/PadCommands.h"
#include "programs/core/BusNames.h"
#include "screens/core/ArchiveViewClient.h"
#include "screens/core/ScreenClients.h"

#include "devices/AxisMotion.h"
#include "devices/Sound.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/Datum.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/ScrRect.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStepSystemSettings.h"
#include "programs/core/UndoStack.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "screens/core/PadDropDowns.h"
#include "screens/core/PadIcons.h"
#include "services/Archive.h"
#include "services/CoordinateSystem.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"

#include <new>

namespace {

constexpr int32_t kPadVideoView = 0;
constexpr int32_t kPadLargeVideoView = 3;
constexpr int16_t kPadUndoAndUnitsId = 1002;
constexpr int16_t kEdgeButtonId = 1027;
constexpr int32_t kPadLengthChange = 2;
constexpr int32_t kProbeModeChange = 4;

// The answer of a face command: the face, and no paint command after it.
void answerFace(ParamList& output, PadIcon icon)
{
    output.setPointer(0, padIcon(icon));
    output.setPointer(1, "");
}

bool imageFeatureShown() { return archiveViewClient().isImageFeatureShown(); }

// The getter and setter are template arguments, so the circle, arc, sphere and cylinder commands
// each get an instance bound to one setting. Without settings nothing is toggled, but the sound
// and the repaint still happen.
template <bool (SetupSettings::*get)() const, void (SetupSettings::*set)(bool)>
int32_t toggleRadiusDiameter()
{
    playSound(1);
    if (gSetupSettings.isValid())
        ((*gSetupSettings).*set)(!((*gSetupSettings).*get)());
    markWindowDirty(WID_CENTRE_AREA);
    repaintPartial();
    return 0;
}

}  // namespace

int32_t notImplementedCommand(ParamList&, ParamList&, ParamList&)
{
    showMessageBox(currentText("NotImplemented"), 0, 0, 10, nullptr, true, 400, 170);
    return 1;
}

int32_t undoCommand(ParamList&, ParamList&, ParamList&)
{
    undoLast();
    return 1;
}

int32_t toggleInchMmCommand(ParamList&, ParamList&, ParamList&)
{
    // The unit is locked while a program runs; the button then shows one of the running faces from
    // getInchMmBitmapCommand().
    if (gProgramManager.isRunning() || !gDisplaySettings.isValid())
        return 1;
    // The setting is changed and recorded before the event is raised, so a handler that repaints
    // finds the new unit.
    gDisplaySettings->setInch(!gDisplaySettings->isInch());
    recordDisplaySettings();
    EVT_SetEventName(evt::kInchMmStateChanged);
    return 1;
}

int32_t getUndoBitmapCommand(ParamList&, ParamList& output, ParamList&)
{
    // The undo stack picks the face first, but a running program overrides it whether or not there
    // is anything to undo.
    PadIcon icon = gUndoStack.count() > 0 ? PadIcon::Undo : PadIcon::UndoEmpty;
    if (gProgramManager.isRunning())
        icon = PadIcon::ProgramRunning;
    answerFace(output, icon);
    return 1;
}

int32_t getInchMmBitmapCommand(ParamList&, ParamList& output, ParamList&)
{
    // Without display settings the face is the millimetre one.
    const bool inch = gDisplaySettings.isValid() && gDisplaySettings->isInch();
    const bool running = gProgramManager.isRunning();
    if (inch)
        answerFace(output, running ? PadIcon::InchRunning : PadIcon::Inch);
    else
        answerFace(output, running ? PadIcon::MillimetreRunning : PadIcon::Millimetre);
    return 1;
}

int32_t getQuestionMarkBitmapCommand(ParamList&, ParamList& output, ParamList&)
{
    answerFace(output, PadIcon::Help);
    return 1;
}

int32_t getEdgeXhairBitmapCommand(ParamList& input, ParamList&, ParamList&)
{
    // The button's rectangle comes at input index 1; without it there is nowhere to draw and the
    // command does nothing.
    const ScrRect* rect = pointerAt<ScrRect>(input, 1);
    if (rect == nullptr)
        return 1;
    // The icon goes near the button's centre, 2 right and 4 up. A rectangle from 100 to 160 across
    // and 20 to 80 down gives x = 132 and y = 46; an inverted display moves x to 137.
    int32_t x = (rect->getLeft() + rect->getRight()) / 2 + 2;
    const int32_t y = (rect->getTop() + rect->getBottom()) / 2 - 4;
    if (gSystemConfig.isInvertedDisplay())
        x += 5;
    ScrContext context;
    context.setColor(0);
    // Missing settings count as type 3, which ends in the ProbeOther icon below.
    const int32_t probe = gDisplaySettings.isValid() ? gDisplaySettings->getOeProbe() : 3;
    // Type 2 has its icon drawn by the probe pane's client, so the bitmap choice below is skipped.
    if (probe == 2) {
        probePaneClient().drawEdgeIcon(context, x, y);
        return 1;
    }
    PadIcon icon = PadIcon::ProbeOther;
    if (probe == 0)
        icon = PadIcon::ProbeVideoEdge;
    else if (probe == 1)
        icon = PadIcon::ProbeCrosshair;
    drawBitmap(context, padIcon(icon), static_cast<uint32_t>(x), static_cast<uint32_t>(y), true, true, 0, false);
    return 1;
}

int32_t viewModeCommand(ParamList& input, ParamList&, ParamList&)
{
    // A missing mode reads as -1 and is refused with the other negative values.
    const int32_t mode = readShortOr(input, 0, -1);
    MainWindow* window = mainWindow();
    if (window == nullptr || mode < 0)
        return 1;
    // Asking for the current view does nothing except for view 0, which switches to the large
    // video view. With gViewMode at 0, mode 0 sets 3; with gViewMode at 3, mode 0 differs and sets
    // 0, so the same button goes back and forth.
    if (mode != gViewMode)
        window->setViewMode(mode, 0);
    else if (mode == kPadVideoView)
        window->setViewMode(kPadLargeVideoView, 0);
    return 1;
}

int32_t updateViewModeButtonsCommand(ParamList& input, ParamList& output, ParamList&)
{
    const int32_t mode = readShortOr(input, 0, -1);
    // The label is optional: without a string at index 1 only the face is answered. A mode with no
    // case below leaves the caller's string as it was.
    if (String* label = pointerAt<String>(input, 1)) {
        const bool image = imageFeatureShown();
        const char* key = nullptr;
        switch (mode) {
        case 0:
            // A program being edited keeps the VIDEO label even when an image feature is shown.
            key = image && !gProgramManager.isEditing() ? "IMAGE" : "VIDEO";
            break;
        case 1:
            key = image ? "DATA" : "DRO";
            break;
        case 2:
            key = "VIEW";
            break;
        case 4:
            key = image ? "METADATA" : "TOL";
            break;
        default:
            break;
        }
        if (key != nullptr)
            *label = currentText(key);
    }
    output.setPointer(0, padIcon(mode == gViewMode ? PadIcon::ViewButtonSelected : PadIcon::ViewButton));
    return 1;
}

int32_t getMeasureButtonInfoCommand(ParamList& input, ParamList& output, ParamList&)
{
    struct Kind {
        uint16_t first;
        uint16_t second;
        const char* label;
    };
    static const Kind kKinds[] = {{6342, 3171, "Large"}, {61951, 198, "Small"}, {22933, 6, nullptr}};
    const int32_t kind = readShortOr(input, 0, -1);
    String* label = pointerAt<String>(input, 1);
    uint16_t first = 0;
    uint16_t second = 0;
    // The bound must match the number of rows in kKinds. Kind 2 has a null label, which clears the
    // caller's string instead of looking up a text.
    if (kind >= 0 && kind < 3) {
        const Kind& k = kKinds[kind];
        first = k.first;
        second = k.second;
        if (label != nullptr)
            *label = k.label != nullptr ? currentText(k.label) : String("");
    } else {
        // An unknown kind leaves the caller's values as they were.
        try {
            // Both values are read before the writes below put them back. With fewer than two
            // outputs nothing is read and zeros are written.
            if (output.count() > 1) {
                output.getShort(0, first);
                output.getShort(1, second);
            }
        } catch (const ParamError&) {
        }
    }
    output.setShort(0, first);
    output.setShort(1, second);
    output.setLong(2, 1);
    output.setLong(3, 1);
    return 1;
}

int32_t zeroAxisCommand(ParamList& input, ParamList&, ParamList&)
{
    // Zeroing is refused during a measurement taken by hand, but a running program may zero even
    // while it measures.
    if (gMeasuring && !gProgramManager.isRunning())
        return 1;
    // Maps the button index to the code zeroAxes() takes: buttons 0 to 2 pass their own index and
    // button 3 passes 8. The error flags below go by the button index, not by this code.
    static const int32_t kCodes[] = {0, 1, 2, 8};
    const int32_t button = readShortOr(input, 0, -1);
    if (button < 0 || button > 3 || !gDatum.isValid())
        return 1;
    coordinateSystem().zeroAxes(kCodes[button]);
    if (isAxisErrorFlagged(button))
        clearAxisErrorFlag(button);
    return 1;
}

int32_t toggleCircleRadDiaCommand(ParamList&, ParamList&, ParamList&)
{
    return toggleRadiusDiameter<&SetupSettings::getCircleRadDiam, &SetupSettings::setCircleRadDiam>();
}

int32_t toggleArcRadDiaCommand(ParamList&, ParamList&, ParamList&)
{
    return toggleRadiusDiameter<&SetupSettings::getArcRadDiam, &SetupSettings::setArcRadDiam>();
}

int32_t toggleSphereRadDiaCommand(ParamList&, ParamList&, ParamList&)
{
    return toggleRadiusDiameter<&SetupSettings::getSphereRadDiam, &SetupSettings::setSphereRadDiam>();
}

int32_t toggleCylinderRadDiaCommand(ParamList&, ParamList&, ParamList&)
{
    return toggleRadiusDiameter<&SetupSettings::getCylRadDiam, &SetupSettings::setCylRadDiam>();
}

// The angle's row label: the current angle takes its next kind (a constructed one is rebuilt by the
// construction of that kind), and every verdict is taken again since the angle's value changed.
int32_t toggleAngleTypeCommand(ParamList&, ParamList&, ParamList&)
{
    if (!gLastFeature.isValid() || gLastFeature->getTypeCode() != 0)
        return 0;
    // A counted reference of its own keeps the angle valid through the call, whatever happens to
    // gLastFeature meanwhile.
    const CountPtr<Feature> angle = gLastFeature;
    angle->zeroOnFeature(-1);
    // Must follow the change of kind, because the verdicts are taken from the angle's new value.
    if (gFeatureList.isValid())
        gFeatureList->reapplyTolerances();
    markWindowDirty(WID_CENTRE_AREA);
    repaintPartial();
    return 0;
}

int32_t projectionChangeButtonCommand(ParamList&, ParamList&, ParamList&)
{
    if (gProgramManager.isRunning())
        return 1;
    // An open chooser makes this press a close. This is also the path taken when the chooser runs
    // the command from its own touch or key handler, while the runModal() call below is still
    // active.
    if (auto* open = gProjectionDropDown.isValid() ? dynamic_cast<ModalWindow*>(&*gProjectionDropDown) : nullptr) {
        open->close(true);
        return 1;
    }
    auto* window = new (std::nothrow) ProjectionDropDownWindow;
    if (window == nullptr || !gDesktop.isValid())
        return 1;
    // The global must be set before runModal(), since the nested call finds the open window
    // through it. Clearing it afterwards lets the next press build a new chooser.
    gProjectionDropDown = window;
    gDesktop->addChild(gProjectionDropDown);
    window->setDirty(true);
    window->runModal();
    gProjectionDropDown = nullptr;
    return 1;
}

int32_t oeProbeChangeButtonCommand(ParamList&, ParamList&, ParamList&)
{
    if (!gSystemConfig.isOeEnabled() || !gDesktop.isValid())
        return 1;
    // This chooser is built once and kept between openings. Whether it is open is told by its
    // being a child of the desktop, not by the handle being valid.
    if (!gOeProbeDropDown.isValid())
        gOeProbeDropDown = new (std::nothrow) OeProbeDropDownWindow;
    if (!gOeProbeDropDown.isValid())
        return 1;
    auto* chooser = static_cast<OeProbeDropDownWindow*>(&*gOeProbeDropDown);
    if (gDesktop->hasChild(gOeProbeDropDown)) {
        // Closing undoes each step of opening: the modal rectangle goes, the child leaves the
        // desktop, and leaveModal() pairs with the enterModal() of the other branch. The desktop
        // is repainted to cover the area the chooser leaves.
        chooser->withdraw();
        gDesktop->removeChild(&*gOeProbeDropDown);
        gDesktop->setDirty(true);
        gPaintScheduler.requestPaint();
        gPaintScheduler.flush();
        leaveModal();
    } else {
        // place() sets the rectangle before the chooser joins the desktop, so the first paint
        // already uses its final position.
        chooser->place();
        gDesktop->addChild(gOeProbeDropDown);
        gOeProbeDropDown->setDirty(true);
        gPaintScheduler.requestPaintIfNecessary();
        gPaintScheduler.flush();
        enterModal();
    }
    return 1;
}

int32_t inchMmStateChangedEvent(ParamList&, ParamList&)
{
    if (gDesktop.isValid())
        gDesktop->updateAndInvalidate(kPadLengthChange);
    markWindowDirty(kPadUndoAndUnitsId);
    // The Undo button carries the same id and is found first; the pad holds the inch/mm face.
    markWindowDirty(WID_TOP_RIGHT_PAD);
    repaintPartial();
    return 0;
}

int32_t edgeXhairStateChangedEvent(ParamList&, ParamList&)
{
    if (gDesktop.isValid())
        gDesktop->updateAndInvalidate(kProbeModeChange);
    markWindowDirty(kEdgeButtonId);
    markWindowDirty(WID_TOP_RIGHT_PAD);
    repaintPartial();
    return 0;
}

int32_t tolerancesChangedEvent(ParamList&, ParamList&)
{
    markWindowDirty(WID_CENTRE_AREA);
    markWindowDirty(WID_MAIN_CENTER);
    repaintPartial();
    return 0;
}

void prepareOutputText(char* text)
{
    if (text == nullptr)
        return;
    // Both settings are read once, so the whole text is converted by one rule. With DMS angles and
    // a point as separator, 12, byte 0xB0, 30, an apostrophe, 15 and a double quote come out as
    // 12.30.15.
    const bool dms = gDisplaySettings.isValid() && gDisplaySettings->isDms();
    const char separator = gDisplaySettings.isValid() && gDisplaySettings->isEuroRadix() ? ',' : '.';
    for (char* c = text; *c != '\0'; ++c) {
        const auto code = static_cast<unsigned char>(*c);
        // The mask ignores bit 0x40 and the low four bits, so 0xB0 and 0xF8 both match.
        if ((code & 0xB0) == 0xB0)
            *c = dms ? separator : ' ';
        else if (code == 0x40 || code == 0x27)
            *c = separator;
        else if (code == 0x22) {
            *c = '\0';
            return;
        }
    }
}
