/*
 * Forwards the circle's speed questions to gCncSettings on each call; the single stateless object
 * keeps no copies, so changed settings apply at once.
 */
#include "cnc/OeCircleSpeeds.h"

#include "cnc/CncSettings.h"
#include "services/Machine.h"

namespace {

class OeCircleSpeeds final : public Machine {
public:
    double axisVelocity(int32_t axis) override { return gCncSettings.getVelocity(axis); }
    int32_t probingSpeed() override { return gCncSettings.getProbingSpeed(); }
    int32_t nonProbingSpeed() override { return gCncSettings.getNonProbingSpeed(); }
};

OeCircleSpeeds gOeCircleSpeeds;

}  // namespace

Machine& cncOeCircleSpeeds() { return gOeCircleSpeeds; }
