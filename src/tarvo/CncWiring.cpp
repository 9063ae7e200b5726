// The CNC settings answer the geometry and the screens on part following; the homing machine and
// the CNC settings answer the reference-mark window; the serial ports carry the CNC dispatch's edge
// output; the shell's shut-down makes a CNC board safe; the auto focus asks the velocity of Z.
// The CNC setup pages join the setup item list; the CNC settings answer the part programs' motion
// settings.
#include "tarvo/Wiring.h"

#include "axisbd/windows/AxisWindowLinks.h"
#include "clientex/HostShell.h"
#include "cnc/AutoHome.h"
#include "cnc/CncEvents.h"
#include "cnc/CncPages.h"
#include "cnc/CncSettings.h"
#include "cnc/CncStartup.h"
#include "cnc/MachineService.h"
#include "cnc/Zoom.h"
#include "geometry/PartFollowLinks.h"
#include "screens/SetupPage.h"
#include "serial/Rs232PortTable.h"
#include "video/VideoCncLinks.h"

namespace {

class ProductPartFollowLinks final : public PartFollowLinks {
public:
    bool isPartFollow() override { return gCncSettings.isPartFollow(); }
    void setPartFollow(bool on) override { gCncSettings.setPartFollow(on); }
};

class ProductCncSerialLinks final : public CncSerialLinks {
public:
    bool sendString(const char* text, int32_t port) override { return gRs232PortTable.sendString(text, port); }
};

class ProductVideoCncLinks final : public VideoCncLinks {
public:
    bool isZoomMoving() override { return gZoom.isMoving(); }
    double zVelocity() override { return gCncSettings.getVelocity(2); }
};

ProductPartFollowLinks gPartFollow;
ProductCncSerialLinks gCncSerial;
ProductVideoCncLinks gVideoCnc;

}  // namespace

void installCncLinks()
{
    setPartFollowLinks(&gPartFollow);
    setHomingLinks(&cncHomingLinks());
    setCncSerialLinks(&gCncSerial);
    shellParts().shutdownCnc = shutdownCnc;
    setVideoCncLinks(&gVideoCnc);
    registerCncSetupPages(true);
    setMachine(&machineService());
}

void restoreCncLinks()
{
    setMachine(nullptr);
    registerCncSetupPages(false);
    setHomingLinks(nullptr);
    shellParts().shutdownCnc = nullptr;
    setCncSerialLinks(nullptr);
    setVideoCncLinks(nullptr);
    setPartFollowLinks(nullptr);
}
