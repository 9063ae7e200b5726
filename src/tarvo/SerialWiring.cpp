// What the lower modules ask of the serial devices and the data output: the embedded board its
// gauge readings, the quick actions the sending of features; and what the data output and the
// transfer protocol ask of the probes and the restart.
#include "tarvo/Wiring.h"

#include "axisbd/EmbeddedManBd.h"
#include "devices/AxisMotion.h"
#include "screens/QuickActionLinks.h"
#include "serial/DataOutput.h"
#include "serial/GaugeInput.h"
#include "serial/Rs232ProgrammingDevice.h"
#include "serial/SerialService.h"
#include "services/Serial.h"
#include "video/EdgeFrame.h"
#include "video/LiveVideo.h"

namespace {

// The embedded manual board's gauge readings.
class GaugeBoardLinks final : public EmbeddedBoardLinks {
public:
    bool readGauge(int32_t axis, double& value, bool& error) override { return readGaugeAxis(axis, value, error); }
};

class SendActions final : public QuickActionLinks {
public:
    void sendAllFeatures() override { sendMarkedFeatures(); }
};

class ProbeOutput final : public DataOutputLinks {
public:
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

class TransferRestart final : public TransferLinks {
public:
    void requestRestart() override
    {
        ::requestRestart();
        closeMainWindow();
    }
    // The camera picture as the edge finder reads it.
    bool cameraFrameSize(int32_t& width, int32_t& height) override
    {
        const EdgeFrame frame = currentEdgeFrame();
        if (!frame.valid())
            return false;
        width = frame.width;
        height = frame.height;
        return true;
    }
    uint8_t cameraGreyPixel(int32_t x, int32_t y) override { return static_cast<uint8_t>(pixelIntensity(x, y)); }
};

GaugeBoardLinks gGaugeBoardLinks;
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
    setSerial(&serialService());
}

void restoreSerialLinks()
{
    setSerial(nullptr);
    setTransferLinks(nullptr);
    setDataOutputLinks(nullptr);
    setQuickActionLinks(nullptr);
    setEmbeddedBoardLinks(nullptr);
}
