// The CNC settings answer the geometry and the screens on part following, and the auto focus on
// the velocity of Z.
#include "tarvo/Wiring.h"

#include "cnc/CncSettings.h"
#include "geometry/PartFollowLinks.h"
#include "video/VideoCncLinks.h"

namespace {

class ProductPartFollowLinks final : public PartFollowLinks {
public:
    bool isPartFollow() override { return gCncSettings.isPartFollow(); }
    void setPartFollow(bool on) override { gCncSettings.setPartFollow(on); }
};

// The zoom's motion joins with the zoom.
class ProductVideoCncLinks final : public VideoCncLinks {
public:
    double zVelocity() override { return gCncSettings.getVelocity(2); }
};

ProductPartFollowLinks gPartFollow;
ProductVideoCncLinks gVideoCnc;

}  // namespace

void installCncLinks()
{
    setPartFollowLinks(&gPartFollow);
    setVideoCncLinks(&gVideoCnc);
}

void restoreCncLinks()
{
    setVideoCncLinks(nullptr);
    setPartFollowLinks(nullptr);
}
