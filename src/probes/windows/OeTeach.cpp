/*
 * Steps the operator through teaching the optical edge in alternating dark and light readings.
 * Each ENTER takes the reading for gOeTeachStep, then moves the step and prompt on; readings
 * gather in gOeTeachData. OeTeachFinish() stores them, while OeTeachQuit() ends without storing.
 */
#include "misc/DisplaySettings.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "probes/core/BusNames.h"
#include "probes/core/OpticalEdge.h"
#include "probes/core/OpticalEdgeHardware.h"
#include "probes/core/OpticalEdgeState.h"
#include "probes/windows/OeSetup.h"
#include "screens/core/MainTopLeftWindow.h"
#include "text/TextList.h"
#include "ui/SetupFrameClient.h"

int32_t gOeTeachStep = 0;
bool gOeTeachFromSetup = false;

void OeTeachStart(bool fromSetup)
{
    gOtLog << "cmdOeTeach" << '\n';
    gOeTeachFromSetup = fromSetup;
    if (fromSetup)
        OeLeaveSetup();
    OePrompt("OeTeachDark");
    gOeMode = 1;
    gOeTeachStep = 1;
    // A fresh record keeps values of an earlier teach or install out of this one, and the sensor
    // starts from it.
    gOeTeachData = MagOeData();
    OE_Initialize(gOeTeachData);
}

namespace {

void backToSetup()
{
    if (gOeTeachFromSetup)
        setupFrameClient().toggleSetup();
}

}  // namespace

int32_t cmdOeTeach(ParamList&, ParamList&, ParamList&)
{
    OeTeachStart(true);
    return 1;
}

int32_t cmdOeTeachNoSetup(ParamList&, ParamList&, ParamList&)
{
    OeTeachStart(false);
    return 1;
}

bool OeTeachEnter()
{
    gOtLog << "OeTeachEnter" << '\n';
    switch (gOeTeachStep) {
    case 1:
        gOtLog << "OeTeachDark1" << '\n';
        TeachInsideDark(gOeTeachData);
        gOeTeachStep = 2;
        OePrompt("OeTeachLight");
        break;
    case 2: {
        gOtLog << "OeTeachLight1" << '\n';
        // The stored record, not the one being taught, says whether two stages are wanted: method
        // 1 goes on to steps 3 and 4, any other finishes here.
        MagOeData current;
        OeGetCurMagOeData(current);
        bool twoStage = current.mTeachMethod == 1;
        TeachInsideLight1(gOeTeachData, twoStage);
        gOtLog << "forceTwoStage: " << (twoStage ? 1 : 0) << '\n';
        if (!twoStage) {
            OeTeachFinish();
            break;
        }
        gOeTeachStep = 3;
        OePrompt("OeTeachDark");
        break;
    }
    case 3:
        gOtLog << "OeTeachDark2" << '\n';
        TeachInsideDark(gOeTeachData);
        gOeTeachStep = 4;
        OePrompt("OeTeachLight");
        break;
    case 4:
        gOtLog << "OeTeachLight2" << '\n';
        TeachInsideLight2(gOeTeachData);
        OeTeachFinish();
        break;
    // Step 0 means no teach is running, so ENTER does nothing.
    default:
        break;
    }
    return false;
}

void OeTeachFinish()
{
    gOtLog << "OeTeachFinish" << '\n';
    gOeTeachStep = 0;
    clearTitleMessages();
    OeChangeCurMagOeData(gOeTeachData);
    const int32_t probe = gDisplaySettings.isValid() ? gDisplaySettings->getOeProbe() : 0;
    // Selections 0 and 1 are kept; any other, such as 2, goes back to 0.
    if (probe != 0 && probe != 1)
        OeSetProbeSelection(0);
    backToSetup();
    EVT_SetEventName(evt::kResetOeMode);
}

bool OeTeachQuit()
{
    gOtLog << "OeTeachQuit" << '\n';
    gOeMode = 0;
    gOeTeachStep = 0;
    clearTitleMessages();
    // Returns to the setup centre only if the teach left it at the start.
    backToSetup();
    return false;
}
