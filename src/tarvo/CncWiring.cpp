// The CNC settings answer the geometry and the screens on part following.
#include "tarvo/Wiring.h"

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

void installCncLinks() { setPartFollowLinks(&gPartFollow); }

void restoreCncLinks() { setPartFollowLinks(nullptr); }
