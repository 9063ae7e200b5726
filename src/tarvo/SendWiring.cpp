// The send prompt's window, which the extra menu of the main screens opens, the CNC switches it
// toggles, the optical edge's teach it starts, the laser pointer it switches, the values it sends
// and the report header's window it opens.
#include "tarvo/Wiring.h"

#include "cnc/CncSwitches.h"
#include "probes/windows/OeSetup.h"
#include "programs/send/SendPromptService.h"
#include "screens/core/ExtraMenuClient.h"
#include "serial/SerialService.h"
#include "services/SendPrompt.h"
#include "services/Serial.h"
#include "services/Setup.h"
#include "services/Video.h"
#include "setup/SetupWindow.h"
#include "video/windows/VideoService.h"

namespace {

class UnitExtraMenuClient final : public ExtraMenuClient {
public:
    void openSendPrompt() override { sendPromptService().runSendPromptWindow(); }
    bool isCncSwitchOn(CncSwitch which) override { return ::isCncSwitchOn(which); }
    void toggleCncSwitch(CncSwitch which) override { ::toggleCncSwitch(which); }
    void teachOpticalEdge() override { OeTeachStart(false); }
    bool isLaserPointerOn() override { return videoService().isLaserPointerOn(); }
    void toggleLaserPointer() override
    {
        Video& video = videoService();
        video.setLaserPointer(!video.isLaserPointerOn());
    }
    void sendValue(char letter) override { serialService().sendValue(letter); }
    void openReportHeader() override { setupService().runReportHeaderWindow(); }
};

UnitExtraMenuClient gExtraMenuClient;

}  // namespace

void installSendLinks()
{
    setSendPrompt(&sendPromptService());
    setExtraMenuClient(&gExtraMenuClient);
}

void restoreSendLinks()
{
    setExtraMenuClient(nullptr);
    setSendPrompt(nullptr);
}
