// What the main screens ask of the machine's modules: the magnifications answer from the video
// module, the main loop's serial service and the DRO's displayed position from the serial ports.
#include "tarvo/Wiring.h"

#include "misc/DisplaySettings.h"
#include "screens/MainScreenLinks.h"
#include "serial/DataOutput.h"
#include "serial/SerialPorts.h"
#include "string/String.h"
#include "video/Magnification.h"

namespace {

class ProductMainMachineLinks final : public MainMachineLinks {
public:
    void serviceSerialPorts() override { ::serviceSerialPorts(); }
    void displayedPosition(double& x, double& y, double& z) override { getDisplayedPosition(x, y, z); }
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
