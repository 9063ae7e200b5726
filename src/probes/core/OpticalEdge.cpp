/*
 * Decides when the optical edge takes part in measuring and keeps the sensor programmed for the
 * current magnification. The start-up detects the sensor, programs it if a magnification is
 * already known and registers the handlers. Later changes of magnification arrive as events and go
 * through OeMagChange, which reads the camera's record and hands it to OE_Initialize. The shared
 * mode and calibration steps are read on each query, so a change takes effect at once.
 */
#include "probes/core/OpticalEdge.h"
#include "probes/core/BusNames.h"

#include "axisbd/core/LatchedPoint.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "probes/core/OpticalEdgeHardware.h"
#include "probes/core/OpticalEdgeSources.h"
#include "probes/core/OpticalEdgeState.h"
#include "services/Video.h"

int32_t gOeMode = 0;
int32_t gOeDistanceCalStep = 0;
int32_t gOeCrossCalStep = 0;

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

// The selection changed: a point the board latched under the old selection is not taken.
int32_t oeProbeChange(ParamList&, ParamList&)
{
    gLatchedPointSeen = false;
    return 0;
}

// Edges enter or are latched only with the optical edge as the probe.
bool isEdgeProbe()
{
    // Without display settings the value is 3, which is neither of the edge probes, so no edges
    // are taken.
    const int32_t probe = gDisplaySettings.isValid() ? gDisplaySettings->getOeProbe() : 3;
    return probe == 0 || probe == 1;
}

bool distanceCalTakesEdges() { return gOeDistanceCalStep == 7 || gOeDistanceCalStep == 8; }

}  // namespace

bool isOeDistanceCalMode() { return gOeMode == 3; }

bool isOeCrossCalMode() { return gOeMode == 4; }

bool isOpticalEdgeActive()
{
    // Modes 1 and 2 match none of the alternatives, so the edge is inactive while teaching or
    // installing.
    return gSystemConfig.isOeEnabled() && isEdgeProbe() &&
           (gOeMode == 0 || (isOeDistanceCalMode() && distanceCalTakesEdges()) || isOeCrossCalMode());
}

bool isOpticalEdgeEventAccepted()
{
    return gSystemConfig.isOeEnabled() && isEdgeProbe() &&
           (gOeMode == 0 || (isOeDistanceCalMode() && distanceCalTakesEdges()) ||
            (isOeCrossCalMode() && (gOeCrossCalStep == 1 || gOeCrossCalStep == 2)));
}

bool OeGetCurMagOeData(MagOeData& out)
{
    gOtLog << "OeGetCurMagOeData" << '\n';
    if (oeCamera().currentOeData(out))
        return true;
    gOtLog << "OeGetCurMagOeData error" << '\n';
    return false;
}

// Without a record from the camera the sensor is not reprogrammed, and the event handler returns
// 0.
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
    // The detection stands to the left of &&, so it runs all three times even after a failure, and
    // one failure is enough to make the result false.
    for (int i = 0; i < 3; ++i)
        present = OeDetectBoard() && present;
    gSystemConfig.setOePresent(present);
    if (!present) {
        gOtLog << "initializeOpticalEdge: OE not detected" << '\n';
        return false;
    }
    gOtLog << "initializeOpticalEdge: OE detected" << '\n';
    // Start-up loads the magnifications after this step; their load announces the current one
    // with "MagChangeEvent", which programs the sensor then.
    if (oeCamera().hasMagnification())
        OeMagChange();
    CMD_Register(cmd::kOeDisable, oeDisable);
    CMD_Register(cmd::kOeTeachEnable, oeTeachEnable);
    EVT_Register(evt::kMagChangeEvent, kOeEventPriority, true, magChangeEvent);
    EVT_Register(evt::kOeProbeChange, kOeEventPriority, true, oeProbeChange);
    EVT_Register(evt::kResetOeMode, kOeEventPriority, true, resetOeMode);
    return true;
}
