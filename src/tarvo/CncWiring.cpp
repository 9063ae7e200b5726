// The CNC settings answer the geometry and the screens on part following; the homing machine and
// the CNC settings answer the reference-mark window; the serial ports carry the CNC dispatch's edge
// output; the shell's shut-down makes a CNC board safe.
#include "tarvo/Wiring.h"

#include "axisbd/windows/AxisWindowLinks.h"
#include "clientex/HostShell.h"
#include "cnc/AutoHome.h"
#include "cnc/CncEvents.h"
#include "cnc/CncSettings.h"
#include "cnc/CncStartup.h"
#include "geometry/PartFollowLinks.h"
#include "serial/Rs232PortTable.h"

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

ProductPartFollowLinks gPartFollow;
ProductCncSerialLinks gCncSerial;

}  // namespace

void installCncLinks()
{
    setPartFollowLinks(&gPartFollow);
    setHomingLinks(&cncHomingLinks());
    setCncSerialLinks(&gCncSerial);
    shellParts().shutdownCnc = shutdownCnc;
}

void restoreCncLinks()
{
    setHomingLinks(nullptr);
    shellParts().shutdownCnc = nullptr;
    setCncSerialLinks(nullptr);
    setPartFollowLinks(nullptr);
}
