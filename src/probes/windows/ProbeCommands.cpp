/*
 * Starts the two touch-probe procedures, locating the qualification sphere and teaching the
 * current tip. Both refuse to run without a sphere diameter, and both use the prompt flag to tell
 * a button press (0) from a chained call. Locating can lead into teaching, and teaching needs the
 * probe window open first.
 */
#include "probes/windows/ProbeCommands.h"

#include "containers/CountPtr.h"
#include "features/core/FeatureList.h"
#include "features/core/SphereFeature.h"
#include "measure/BusNames.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "probes/core/ProbeSettings.h"
#include "probes/core/ProbeUse.h"
#include "probes/windows/BusNames.h"
#include "probes/windows/ProbeTeachWindow.h"
#include "screens/core/BusNames.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"

#include <new>

namespace {

constexpr int32_t kNewPartEditTypeLinear = 10;

int32_t ask(const char* key, int32_t buttonSet, int32_t kind)
{
    return showMessageBox(lookupText(key), buttonSet, kind, kNewPartEditTypeLinear, nullptr, true, 400, 170);
}

// The prompt flag: a short, or a long from callers that post one.
int16_t promptFlag(ParamList& input)
{
    int16_t flag = 0;
    if (input.getShort(0, flag))
        return flag;
    int32_t value = 0;
    // The value is reduced to 0 or 1 before narrowing; a plain cast would turn 65536 into 0.
    if (input.getLong(0, value) || input.getInt(0, value))
        return static_cast<int16_t>(value != 0);
    return 0;
}

// Without the sphere's diameter neither location nor teaching can run; a button press says so.
bool hasSphereDiameter(int16_t prompt)
{
    if (gProbeSettings.getQualificationSphereDiameter() != 0.0)
        return true;
    if (prompt == 0)
        ask("QualDiamNotSet", MessageBoxWindow::kOk, MessageBoxWindow::kKindGrey);
    return false;
}

}  // namespace

int32_t teachProbeCommand(ParamList& input, ParamList& output, ParamList&)
{
    const int16_t prompt = promptFlag(input);
    if (!hasSphereDiameter(prompt))
        return 0;
    // Teaching takes two passes. The first finds no window, posts the same command again and opens
    // one; the second lands here, switches from locating to calibrating and clears the
    // teach-after-locate request.
    if (gProbeWindow != nullptr) {
        if (prompt != 0)
            ask("TeachProbePrompt", MessageBoxWindow::kOk, MessageBoxWindow::kKindBlue);
        setLocatingSphere(false);
        setProbeCalibrating(true);
        setTeachAfterLocate(false);
        return 1;
    }
    // The posted command runs inside the window's modal loop and finds it open.
    CMD_Post(cmd::kTeachProbe, input, output);
    // This blocks until the window closes, so the command has to be posted before it.
    runProbeWindow();
    return 1;
}

int32_t locateNowCommand(ParamList& input, ParamList&, ParamList& registered)
{
    const int16_t prompt = promptFlag(input);
    if (!hasSphereDiameter(prompt))
        return 0;
    // An open probe window is closed first, since its modal loop would hold the input that
    // measuring the sphere needs.
    if (gProbeWindow != nullptr)
        gProbeWindow->close(true);
    // A button press always locates. A prompted call does so only if the startup setting asks for
    // it, and otherwise goes straight to teaching when that was requested.
    if (gProbeSettings.getFindQualSphereAtStartup() || prompt == 0) {
        if (prompt != 0)
            ask("LocateSpherePrompt", MessageBoxWindow::kOk, MessageBoxWindow::kKindBlue);
        setLocatingSphere(true);
        setProbeCalibrating(false);
        gMeasuredFeature = new (std::nothrow) SphereFeature;
        ParamList keep;
        keep.setLong(0, 0);
        EVT_SetEventName(evt::kBeginMeasurementEvent, keep);
        EVT_SetEventName(evt::kProbeStateChanged);
    } else if (isTeachAfterLocate()) {
        ParamList teach;
        // Flag 1 makes the teach show its prompt.
        teach.setShort(0, 1);
        ParamList output;
        teachProbeCommand(teach, output, registered);
    }
    return 1;
}
