/*
 * Answers a request for the compensated probe position from getProbeHitPosition, reporting success
 * even when no tip radius was applied.
 */
#include "serial/ProbeHitService.h"

#include "posvec/PosVec.h"
#include "serial/DataOutput.h"
#include "services/Serial.h"

namespace {

class ProbeHitService final : public Serial {
public:
    bool compensatedProbePosition(PosVec& out) override
    {
        getProbeHitPosition(out);
        return true;
    }
};

ProbeHitService gProbeHitService;

}  // namespace

Serial& serialProbeHit() { return gProbeHitService; }
