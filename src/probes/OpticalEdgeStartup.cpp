/*
 * Decides at start-up whether the optical edge counts as present, programs the sensor from the
 * current magnification's record and registers the handlers through which other modules reach it.
 * The same programming step runs again when the magnification event arrives.
 */
#include "probes/OpticalEdgeStartup.h"

#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "probes/OpticalEdgeHardware.h"

int32_t gOeMode = 0;

namespace {

constexpr uint8_t kOeEventPriority = 128;

int32_t oeDisable(ParamList&, ParamList&, ParamList&) { return 0; }

int32_t oeTeachEnable(ParamList&, ParamList& output, ParamList&)
{
    output.setLong(0, 1);
    return 1;
}

int32_t magChangeEvent(ParamList&, ParamList&) { return OeMagChange() ? 1 : 0; }

int32_t resetOeMode(ParamList&, ParamList&)
{
    gOeMode = 0;
    return 1;
}

}  // namespace

bool OeGetCurMagOeData(MagOeData& out)
{
    gOtLog << "OeGetCurMagOeData" << '\n';
    ParamList input;
    ParamList output;
    input.setPointer(0, &out);
    // The command fills the caller's record through the pointer in slot 0; a result of zero counts
    // as failure.
    if (CMD_Execute("GetCurMagOeData", input, output) != 0)
        return true;
    gOtLog << "OeGetCurMagOeData error" << '\n';
    return false;
}

bool OeMagChange()
{
    gOtLog << "OeMagChange" << '\n';
    MagOeData data;
    if (!OeGetCurMagOeData(data)) {
        gOtLog << "OeMagChange error" << '\n';
        return false;
    }
    OE_Initialize(data);
    return true;
}

bool initializeOpticalEdge()
{
    bool present = true;
    // The detection stands left of &&, so all three run even after one has failed; a single
    // failure means absent.
    for (int i = 0; i < 3; ++i)
        present = OeDetectBoard() && present;
    gSystemConfig.setOePresent(present);
    if (!present) {
        gOtLog << "initializeOpticalEdge: OE not detected" << '\n';
        return false;
    }
    gOtLog << "initializeOpticalEdge: OE detected" << '\n';
    // The result is not used: if the record cannot be had, the edge still counts as present and
    // the handlers are registered.
    OeMagChange();
    CMD_Register("OeDisable", oeDisable);
    CMD_Register("OeTeachEnable", oeTeachEnable);
    EVT_Register("MagChangeEvent", kOeEventPriority, true, magChangeEvent);
    EVT_Register("ResetOeMode", kOeEventPriority, true, resetOeMode);
    return true;
}
