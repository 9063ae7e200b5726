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

class TransferRestart final : public TransferLinks {
public:
    void requestRestart() override
    {
        ::requestRestart();
        closeMainWindow();
    }
};

GaugeBoardLinks gGaugeBoardLinks;
TransferRestart gTransferRestart;
SendActions gSendActions;

}  // namespace

void installSerialLinks()
{
    setEmbeddedBoardLinks(&gGaugeBoardLinks);
    setQuickActionLinks(&gSendActions);
    setTransferLinks(&gTransferRestart);
    setSerial(&serialService());
}

void restoreSerialLinks()
{
    setSerial(nullptr);
    setTransferLinks(nullptr);
    setQuickActionLinks(nullptr);
    setEmbeddedBoardLinks(nullptr);
}
