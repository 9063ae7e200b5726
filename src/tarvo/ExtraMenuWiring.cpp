// What the extra menu asks of the modules above the main screens. The setup centre answers the
// configurator's way out of setup and the CNC settings its CNC switches (the speed toggle is the
// fine speed, the motors are CNC on), the light controller the laser pointer; the data output and
// the modal windows join with their modules.
#include "tarvo/Wiring.h"

#include "cnc/CncSettings.h"
#include "programs/send/SendPromptSelectionWindow.h"
#include "screens/SetupPage.h"
#include "screens/ToolBarLinks.h"
#include "setup/HeaderPage.h"
#include "video/LightController.h"

namespace {

class ProductExtraMenuLinks final : public ExtraMenuLinks {
public:
    void leaveSetupForConfigurator() override { leaveSetupCentre(); }
    bool isLaserPointerOn() override { return gLightController.isLaserPointerOn(); }
    void setLaserPointer(bool on) override { gLightController.setLaserPointer(on); }
    void runSendPromptWindow() override { ::runSendPromptWindow(); }
    void runReportHeaderWindow() override { ::runReportHeaderWindow(); }
    bool isSpeedToggle() override { return gCncSettings.isFineSpeedMode(); }
    void setSpeedToggle(bool on) override { gCncSettings.setFineSpeedMode(on); }
    bool isAxisLock() override { return gCncSettings.isAxisLockMode(); }
    void setAxisLock(bool on) override { gCncSettings.setAxisLockMode(on); }
    bool isMotorsOn() override { return gCncSettings.isCncEnabled(); }
    void setMotorsOn(bool on) override { gCncSettings.enableCnc(on); }
};

ProductExtraMenuLinks gExtraMenuLinks;

}  // namespace

void installExtraMenuLinks() { setExtraMenuLinks(&gExtraMenuLinks); }

void restoreExtraMenuLinks() { setExtraMenuLinks(nullptr); }
