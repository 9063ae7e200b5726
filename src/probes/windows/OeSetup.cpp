/*
 * Connects the optical edge's setup procedures to commands, keys and the stored magnification
 * record. gOeMode decides where input goes: 1 is the teach, 2 the install, 3 the distance
 * calibration and 4 the cross calibration. Changes to the record all pass through changeCurMag(),
 * which reads, edits and stores it as one step. startOpticalEdge() has to succeed before the
 * procedures' commands exist.
 */
#include "probes/windows/OeSetup.h"
#include "probes/windows/BusNames.h"
#include "probes/windows/OeCrosshairEntry.h"

#include "misc/DisplaySettings.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "probes/core/OpticalEdge.h"
#include "probes/core/OpticalEdgeHardware.h"
#include "probes/core/OpticalEdgeSources.h"
#include "probes/core/OpticalEdgeState.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/MainWindow.h"
#include "screens/core/SetupPage.h"
#include "text/TextList.h"

namespace {

// Reads the current magnification's record, changes it and writes it back; logs name first and
// error when either fails, and then the stored record stays as it was.
template <typename Change>
bool changeCurMag(const char* name, const char* error, MagOeData& record, Change change)
{
    gOtLog << name << '\n';
    // The change is applied to the caller's copy, so nothing is stored until storeOeData() accepts
    // it. A failed read skips the change, and a failed store reaches the same error line.
    if (OeGetCurMagOeData(record)) {
        change(record);
        if (oeCamera().storeOeData(record))
            return true;
    }
    gOtLog << error << '\n';
    return false;
}

bool changeCrossCal(int32_t calibrated, double x, double y)
{
    MagOeData record;
    return changeCurMag("OeChangeCurMagCrossCal", "OeChangeCurMagCrossCal error", record, [&](MagOeData& r) {
        r.mCalibrated = calibrated;
        r.mXCcOffset = x;
        r.mYCcOffset = y;
    });
}

int32_t distanceCalButtonCommand(ParamList& input, ParamList&, ParamList&)
{
    // The button's number comes as the first parameter, a short; without it the command returns 0
    // and presses nothing.
    int16_t id = 0;
    if (!input.getShort(0, id))
        return 0;
    OeDistanceCalButton(id);
    return 1;
}

int32_t distanceCalRepeatCommand(ParamList&, ParamList&, ParamList&)
{
    OeDistanceCalRepeat();
    return 1;
}

int32_t crossCalMeasureEdgeCommand(ParamList&, ParamList&, ParamList&)
{
    OeCrossCalRepeat();
    return 1;
}

int32_t crossCalFinishCommand(ParamList&, ParamList&, ParamList&)
{
    OeCrossCalComplete();
    return 1;
}

}  // namespace

void registerOeSetupCommands()
{
    CMD_Register(cmd::kOeInstall, cmdOeInstall);
    CMD_Register(cmd::kOeTeach, cmdOeTeach);
    CMD_Register(cmd::kOeTeachNoSetup, cmdOeTeachNoSetup);
    CMD_Register(cmd::kOeDistanceCal, cmdOeDistanceCal);
    CMD_Register(cmd::kOeCrossCal, cmdOeCrossCal);
    CMD_Register(cmd::kOeDistanceCalButton, distanceCalButtonCommand);
    CMD_Register(cmd::kOeDistanceCalRepeat, distanceCalRepeatCommand);
    CMD_Register(cmd::kOeCrossCalMeasureEdge, crossCalMeasureEdgeCommand);
    CMD_Register(cmd::kOeCrossCalFinish, crossCalFinishCommand);
}

bool OeChangeCurMagOeData(const MagOeData& data)
{
    MagOeData record;
    const bool stored = changeCurMag("OeChangeCurMagOeData", "OeChangeCurMagOeData error", record, [&](MagOeData& r) {
        r.mScreenPot = data.mScreenPot;
        r.mReferencePot = data.mReferencePot;
        r.mScreenGain = data.mScreenGain;
        r.mReferenceGain = data.mReferenceGain;
        r.mScreenOffset = data.mScreenOffset;
    });
    // The record now holds the five new values together with the magnification's other fields, so
    // the sensor is programmed with the full record and only after it was stored.
    if (stored)
        OE_Initialize(record);
    return stored;
}

bool OeChangeCurMagCrossCal(double x, double y) { return changeCrossCal(1, x, y); }

bool OeClearCurMagCrossCal() { return changeCrossCal(0, 0.0, 0.0); }

void OeLeaveSetup()
{
    leaveSetupCentre();
    if (MainWindow* window = mainWindow())
        window->setViewMode(1, false);
}

void OePrompt(const char* key) { pushTitleMessage(currentText(key)); }

void OeIdleTick()
{
    // The install returns early so that the crosshair entry cannot act while its window is up.
    if (gOeMode == 2) {
        OeInstallLiveReadings();
        return;
    }
    // Automatic entry is on only for probe selection 2; without display settings the tick still
    // runs, with false.
    crosshairAutoEnterTick(gDisplaySettings.isValid() && gDisplaySettings->getOeProbe() == 2);
}

bool OeKeyPress(int32_t key)
{
    gOtLog << "OeKeyPress" << '\n';
    if (key == kOeEnterKey)
        return OeEnterKey();
    return key == kOeQuitKey && OeQuitKey();
}

bool OeEnterKey()
{
    gOtLog << "OeEnterKey" << '\n';
    if (gOeMode == 1)
        return OeTeachEnter();
    if (gOeMode == 3)
        return OeDistanceCalEnter();
    // Modes 1 and 3 have returned by now. Starting the circle does not claim the key: the result
    // is still false, so the caller may pass ENTER on.
    if (canStartAutoCircle())
        gOpticalEdgeState.startAutoCircle();
    return false;
}

bool OeQuitKey()
{
    gOtLog << "OeQuitKey" << '\n';
    if (gOeMode == 1)
        return OeTeachQuit();
    if (gOeMode == 3)
        return OeDistanceCalQuit();
    if (gOeMode == 4)
        return OeCrossCalQuit();
    // With no teach or calibration running, QUIT only clears the mode and passes on.
    gOeMode = 0;
    return false;
}

bool startOpticalEdge()
{
    // Without the optical edge no procedure command is registered.
    if (!initializeOpticalEdge())
        return false;
    registerOeSetupCommands();
    return true;
}
