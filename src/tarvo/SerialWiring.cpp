// What the lower modules ask of the serial devices and the data output: the embedded board its
// gauge readings, the quick actions the sending of features; and what the data output and the
// transfer protocol ask of the probes and the restart.
#include "tarvo/Wiring.h"

#include "geometry/ProbeHitLinks.h"

#include "axisbd/EmbeddedManBd.h"
#include "axisbd/LatchedPoint.h"
#include "devices/AxisMotion.h"
#include "probes/OpticalEdge.h"
#include "probes/ProbeHolderManager.h"
#include "probes/ProbeSettings.h"
#include "screens/QuickActionLinks.h"
#include "serial/DataOutput.h"
#include "serial/GaugeInput.h"
#include "serial/Rs232ProgrammingDevice.h"

namespace {

// The embedded manual board's gauge readings and whether the optical edge takes edges while it polls.
class GaugeBoardLinks final : public EmbeddedBoardLinks {
public:
    bool isOpticalEdgeActive() override { return ::isOpticalEdgeActive(); }
    bool readGauge(int32_t axis, double& value, bool& error) override { return readGaugeAxis(axis, value, error); }
};

class SendActions final : public QuickActionLinks {
public:
    void sendAllFeatures() override { sendMarkedFeatures(); }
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
};

class TransferRestart final : public TransferLinks {
public:
    void requestRestart() override
    {
        ::requestRestart();
        closeMainWindow();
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
TransferRestart gTransferRestart;
SendActions gSendActions;

}  // namespace

void installSerialLinks()
{
    setEmbeddedBoardLinks(&gGaugeBoardLinks);
    setQuickActionLinks(&gSendActions);
    setDataOutputLinks(&gProbeOutput);
    setTransferLinks(&gTransferRestart);
    setProbeHitLinks(&gProbeHitPosition);
}

void restoreSerialLinks()
{
    setProbeHitLinks(nullptr);
    setTransferLinks(nullptr);
    setDataOutputLinks(nullptr);
    setQuickActionLinks(nullptr);
    setEmbeddedBoardLinks(nullptr);
}
