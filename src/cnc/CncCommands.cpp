/*
 * Runs the functions behind the programmable buttons, the Z focus commands and the Z jog. A button
 * press is turned from its stored list position into a function code and then run through a key
 * press, a settings toggle, a command or an event. The jog has two halves: start() records the
 * direction and the tick, and the idle callback drives the velocity until the touch ends. All jog
 * state sits in the global gCncJog, so one jog runs at a time.
 */
#include "cnc/CncCommands.h"
#include "cnc/BusNames.h"
#include "devices/BusNames.h"
#include "ui/SetupFrameClient.h"

#include "axisbd/core/CncBd.h"
#include "cnc/CncSettings.h"
#include "devices/DeviceHost.h"
#include "devices/InputEvents.h"
#include "devices/Sound.h"
#include "devices/TouchScreen.h"
#include "geometry/core/CoordinateConverter.h"
#include "measure/MainKeys.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "posvec/PosVec.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStepAutoFocus.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/MainWindow.h"
#include "screens/core/SetupPage.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"
#include "video/core/AutoFocus.h"
#include "video/core/LiveVideo.h"
#include "video/core/VideoGeometry.h"

#include <algorithm>

CncJog gCncJog;

namespace {

constexpr int32_t kScanLimit = 5000;
constexpr int32_t kTeachLimitMs = 20000;
constexpr int32_t kFocusAreaHalfSize = 20;
constexpr int32_t kZAxis = 2;
// The list positions up to this one are the function codes themselves.
constexpr int32_t kLastFixedPosition = 10;

// Codes 0 to 10 equal the list positions on the buttons page; from 11 on the position can be lower
// than the code, depending on the machine.
enum FunctionCode : int32_t {
    kNoFunction = 0,
    kEnter = 1,
    kFinish = 2,
    kCancel = 3,
    kQuit = 4,
    kAxisLock = 5,
    kFineSpeed = 6,
    kGotoHere = 7,
    kPartFollow = 8,
    kCncOnOff = 9,
    kSendThreePlus = 10,
    kAutoFocus = 11,
    kSwapZJoystick = 12,
    kSwapZPositioner = 13,
    kSwapQJoystick = 14,
};

void warn(const char* key)
{
    showMessageBox(lookupText(key), MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindYellow, 10, nullptr, true, 400,
                   170);
}

void keyToDesktop(int32_t key)
{
    if (gDesktop.isValid())
        gDesktop->keyPress(key);
}

}  // namespace

void CncJog::start(bool up)
{
    // A repeated call in the same direction must not restart the ramp, or the velocity would drop
    // back to zero. A call in the other direction does restart it from zero.
    if (mActive && mUp == up)
        return;
    mActive = true;
    mUp = up;
    mStartTick = deviceTickCount();
    if (gCncBd == nullptr)
        return;
    // The velocity is cleared before jog mode goes on, so that the axis does not set off with a
    // value left from an earlier jog.
    gCncBd->motion().setJogVelocity(0.0);
    gCncBd->motion().enableJogMode(true);
}

void CncJog::tick()
{
    if (!mActive)
        return;
    // The release is noticed only here, so the jog goes on until the next idle tick after the
    // finger lifts. The velocity is zeroed before jog mode is left.
    if (!isTouchDown()) {
        mActive = false;
        if (gCncBd != nullptr) {
            gCncBd->motion().setJogVelocity(0.0);
            gCncBd->motion().enableJogMode(false);
        }
        return;
    }
    // From the tick count, not accumulated: an irregular idle tick keeps the profile.
    const double t = static_cast<double>(deviceTickCount() - mStartTick) / 1000.0;
    // The ramp is t * t / 4 held to 1: 0.25 after one second, 1.0 after two and from then on. A Z
    // velocity setting of zero keeps it at 0. Downward jogs use the same value negated.
    double s = 0.0;
    if (gCncSettings.getVelocity(kZAxis) != 0.0)
        s = std::min(std::max(t * t / 4.0, 0.0), 1.0);
    if (gCncBd != nullptr)
        gCncBd->motion().setJogVelocity(mUp ? s : -s);
}

// The user data is ignored because the callback works on the one global jog.
void cncJogIdleCallback(void*) { gCncJog.tick(); }

int32_t programmableFunctionCode(int32_t position)
{
    // Undoes the gaps the buttons page leaves in its list. Without Z three entries are left out,
    // so position 11 becomes 11 + 3 = 14, kSwapQJoystick. With Z but no auto focus one is left
    // out, so position 11 becomes 12, kSwapZJoystick. With both, position and code agree.
    if (position <= kLastFixedPosition)
        return position;
    if (!gSystemConfig.isZCncEnabled(true))
        return position + 3;
    if (!gSystemConfig.isAutoFocusAvailable())
        return position + 1;
    return position;
}

void handleProgrammableKey(int32_t button)
{
    const int32_t code = programmableFunctionCode(gCncSettings.getButtonFunction(button));
    // An unassigned button stays silent. The click comes before the function runs, so it is not
    // held up by a long one such as the auto focus.
    if (code != kNoFunction)
        playSound(kKeyClick);
    switch (code) {
    case kEnter:
        keyToDesktop(kKeyEnter);
        break;
    case kFinish:
        keyToDesktop(kKeyFinish);
        break;
    case kCancel:
        keyToDesktop(kKeyCancel);
        break;
    case kQuit:
        keyToDesktop(kKeyQuit);
        break;
    case kAxisLock:
        gCncSettings.setAxisLockMode(!gCncSettings.isAxisLockMode());
        break;
    case kFineSpeed:
        gCncSettings.setFineSpeedMode(!gCncSettings.isFineSpeedMode());
        break;
    case kGotoHere:
        CMD_Execute(cmd::kGotoHere);
        break;
    case kPartFollow:
        gCncSettings.setPartFollow(!gCncSettings.isPartFollow());
        break;
    case kCncOnOff:
        gCncSettings.enableCnc(!gCncSettings.isCncEnabled());
        break;
    case kSendThreePlus:
        EVT_SetEventName(evt::kSendThreePlus);
        break;
    case kAutoFocus:
        CMD_Execute(cmd::kAutoFocus);
        break;
    case kSwapZJoystick:
        gCncSettings.swapZJoystick();
        break;
    case kSwapZPositioner:
        gCncSettings.swapZDigitalPositioner();
        break;
    case kSwapQJoystick:
        gCncSettings.swapQJoystick();
        break;
    default:
        break;
    }
}

void autoFocus()
{
    // Cleared before the scan, since an abort left from earlier would suppress the failure warning
    // below.
    gAbortRequest = false;
    gAutoFocus.initialize();
    if (!gAutoFocus.isAvailable() || !gAutoFocus.isZCnc())
        return;
    PosVec focus;
    // Only a result of 1 counts as focused. The step is added when no program is running, so a
    // program's own run does not add steps to it. It keeps the current Q along with the focus
    // position.
    if (gAutoFocus.scan(focus, kScanLimit) == 1) {
        if (!gProgramManager.isRunning())
            gProgramManager.addStep(new ProgramStepAutoFocus(focus, gCoordinateConverter.getCurrentQ()));
        return;
    }
    // An operator who aborted the scan knows why it ended, so only other failures bring up the
    // warning.
    if (!gAbortRequest)
        warn("HeightFailedWarn");
}

int32_t autoFocusCommand(ParamList&, ParamList&, ParamList&)
{
    autoFocus();
    return 0;
}

int32_t autoFocusTeachCommand(ParamList&, ParamList&, ParamList&)
{
    // Setup is left and the main view selected before the focus tool and its pattern are set up
    // around the video centre.
    gAutoFocus.initialize();
    leaveSetupCentre();
    if (MainWindow* window = mainWindow())
        window->setViewMode(0, false);
    gVideoProbe.setToolMode(videoTool::kFocusTeach, true);
    setFocusPattern(static_cast<int32_t>(gVideoGeometry.centreX), static_cast<int32_t>(gVideoGeometry.centreY),
                    kFocusAreaHalfSize);
    // Only -1 brings up the warning. The title messages are cleared and setup is toggled after
    // success and failure alike.
    if (gAutoFocus.teachHeight(kTeachLimitMs) == -1)
        warn("TeachHeightFailed");
    clearTitleMessages();
    setupFrameClient().toggleSetup();
    return 0;
}

void jogUp() { gCncJog.start(true); }

void jogDown() { gCncJog.start(false); }

int32_t jogUpCommand(ParamList&, ParamList&, ParamList&)
{
    jogUp();
    return 0;
}

int32_t jogDownCommand(ParamList&, ParamList&, ParamList&)
{
    jogDown();
    return 0;
}

int32_t cncProgrammableKeyCommand(ParamList& input, ParamList&, ParamList&)
{
    // Stays -1 when cell 0 holds no integer, and then no key is handled. The command returns 0 in
    // either case.
    int32_t button = -1;
    if (input.getInt(0, button))
        handleProgrammableKey(button);
    return 0;
}
