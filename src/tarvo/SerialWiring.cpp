// The serial module's answers to the modules below it (the printer cable, the sends, the gauge);
// what the data output asks of the probes, the board and the video.
#include "tarvo/Wiring.h"

#include "geometry/ProbeHitLinks.h"

#include "axisbd/EmbeddedManBd.h"
#include "axisbd/LatchedPoint.h"
#include "devices/AxisMotion.h"
#include "probes/OpticalEdge.h"
#include "probes/ProbeHolderManager.h"
#include "probes/ProbeSettings.h"
#include "serial/DataOutput.h"
#include "serial/SerialService.h"
#include "video/EdgeFrame.h"
#include "video/LiveVideo.h"

namespace {

// Whether the optical edge takes edges while the embedded manual board polls.
class GaugeBoardLinks final : public EmbeddedBoardLinks {
public:
    bool isOpticalEdgeActive() override { return ::isOpticalEdgeActive(); }
};

class ProbeOutput final : public DataOutputLinks {
public:
    // A holder with a tip: the unit measures by touch.
    bool isProbeActive() override
    {
        CountPtr<ProbeTip> tip;
        if (gProbeHolderManager.isValid())
            gProbeHolderManager->getCurrentTip(tip);
        return tip.isValid();
    }
    bool isHardProbe() override { return gProbeSettings.getHardProbe(); }
    // The point the board event handlers latched last (zeros before the first).
    bool getLastProbeHit(int32_t raw[3], int32_t approach[3]) override
    {
        for (int32_t axis = 0; axis < 3; ++axis) {
            raw[axis] = gLatchedCounts[axis];
            approach[axis] = gLatchedDirection[axis];
        }
        return true;
    }
    bool getVideoHeldPosition(double out[3]) override
    {
        double held[3];
        if (!vedGetLastEdgePoint(held))
            return false;
        for (int32_t i = 0; i < 3; ++i)
            out[i] = held[i];
        return true;
    }
};

// The datum's zero takes the last probe hit, compensated as the data output sends it.
class ProbeHitPosition final : public ProbeHitLinks {
public:
    bool compensatedProbePosition(PosVec& out) override
    {
        getProbeHitPosition(out);
        return true;
    }
};

GaugeBoardLinks gGaugeBoardLinks;
ProbeHitPosition gProbeHitPosition;
ProbeOutput gProbeOutput;

}  // namespace

void installSerialLinks()
{
    setSerial(&serialService());
    setEmbeddedBoardLinks(&gGaugeBoardLinks);
    setDataOutputLinks(&gProbeOutput);
    setProbeHitLinks(&gProbeHitPosition);
}

void restoreSerialLinks()
{
    setProbeHitLinks(nullptr);
    setDataOutputLinks(nullptr);
    setEmbeddedBoardLinks(nullptr);
    setSerial(nullptr);
}
