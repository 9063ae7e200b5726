// The CNC settings answer the geometry and the screens on part following; the homing machine and
// the CNC settings answer the reference-mark window.
#include "tarvo/Wiring.h"

#include "axisbd/windows/AxisWindowLinks.h"
#include "cnc/AutoHome.h"
#include "cnc/CncSettings.h"
#include "geometry/PartFollowLinks.h"

namespace {

class ProductPartFollowLinks final : public PartFollowLinks {
public:
    bool isPartFollow() override { return gCncSettings.isPartFollow(); }
    void setPartFollow(bool on) override { gCncSettings.setPartFollow(on); }
};

ProductPartFollowLinks gPartFollow;

}  // namespace

void installCncLinks()
{
    setPartFollowLinks(&gPartFollow);
    setHomingLinks(&cncHomingLinks());
}

void restoreCncLinks()
{
    setHomingLinks(nullptr);
    setPartFollowLinks(nullptr);
}
