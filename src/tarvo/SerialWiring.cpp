// What the lower modules ask of the serial devices and the data output: the embedded board its
// gauge readings, the quick actions the sending of features.
#include "tarvo/Wiring.h"

#include "axisbd/EmbeddedManBd.h"
#include "screens/QuickActionLinks.h"
#include "serial/DataOutput.h"
#include "serial/GaugeInput.h"

namespace {

class GaugeBoardLinks final : public EmbeddedBoardLinks {
public:
    bool readGauge(int32_t axis, double& value, bool& error) override { return readGaugeAxis(axis, value, error); }
};

class SendActions final : public QuickActionLinks {
public:
    void sendAllFeatures() override { sendMarkedFeatures(); }
};

GaugeBoardLinks gGaugeBoardLinks;
SendActions gSendActions;

}  // namespace

void installSerialLinks()
{
    setEmbeddedBoardLinks(&gGaugeBoardLinks);
    setQuickActionLinks(&gSendActions);
}

void restoreSerialLinks()
{
    setQuickActionLinks(nullptr);
    setEmbeddedBoardLinks(nullptr);
}
