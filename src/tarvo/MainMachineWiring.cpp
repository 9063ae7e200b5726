// What the main screens ask of the machine's modules: the magnifications answer from the video
// module, the main loop's serial service and the DRO's displayed position from the serial ports; the optical edge its keys,
// rule, idle service (the crosshair entry at rest) and the probe button's dial; the CNC layer keeps the defaults until it exists.
#include "tarvo/Wiring.h"

#include "cnc/CncStartup.h"
#include "misc/DisplaySettings.h"
#include "probes/OeCrosshairEntry.h"
#include "probes/OeSetup.h"
#include "probes/OpticalEdge.h"
#include "probes/OpticalEdgeState.h"
#include "screens/MainScreenLinks.h"
#include "screens/PadIcons.h"
#include "serial/DataOutput.h"
#include "string/String.h"
#include "video/Magnification.h"

namespace {

class ProductMainMachineLinks final : public MainMachineLinks {
public:
    void initializeCnc() override { ::initializeCnc(); }
    void displayedPosition(double& x, double& y, double& z) override { getDisplayedPosition(x, y, z); }
    bool opticalEdgeKeyPress(int32_t key) override { return OeKeyPress(key); }
    bool isOpticalEdgeActive() override { return ::isOpticalEdgeActive(); }
    bool serviceOpticalEdge() override
    {
        OeIdleTick();
        return false;
    }
    void drawEdgeIcon(DeviceContext& context, int32_t x, int32_t y) override
    {
        paintCrosshairAutoEnterIcon(context, padIcon(PadIcon::OeProbeTwo), x, y);
    }
    int32_t magnificationCount() override { return static_cast<int32_t>(gMagnificationList.getCount()); }
    bool currentMagnification(String& label, int32_t& halvaneType) override
    {
        CountPtr<Magnification> mag;
        if (!gMagnificationList.getCurrentMag(mag))
            return false;
        label = String(mag->mLabel);
        halvaneType = getCurMagHalvaneType();
        return true;
    }
    void reselectMagnification() override { gMagnificationList.setCurrentMag(gMagnificationList.getCurrentIndex()); }
    int32_t currentMagnificationIndex() override
    {
        CountPtr<Magnification> mag;
        return gMagnificationList.getCurrentMag(mag) ? static_cast<int32_t>(gMagnificationList.getCurrentIndex()) : -1;
    }
    bool magnificationLabel(int32_t index, String& label) override
    {
        CountPtr<Magnification> mag;
        if (index < 0 || !gMagnificationList.getMag(static_cast<uint32_t>(index), mag))
            return false;
        label = String(mag->mLabel);
        return true;
    }
    void selectMagnification(int32_t index) override
    {
        if (index >= 0)
            gMagnificationList.setCurrentMag(static_cast<uint32_t>(index));
    }
};

ProductMainMachineLinks gMainMachine;

}  // namespace

void installMainMachineLinks() { setMainMachineLinks(&gMainMachine); }

void restoreMainMachineLinks() { setMainMachineLinks(nullptr); }
