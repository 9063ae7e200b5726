#pragma once
// What the optical edge's automatic circle asks of the modules above the probes: the CNC layer's
// axis velocities and its probing and non-probing speeds (percent). Until it is installed, the
// defaults answer no speed and log once that they are not connected.

#include <cstdint>

class OeCircleLinks {
public:
    virtual ~OeCircleLinks() = default;

    // "mVelocity%d" of axis 0 (X) or 1 (Y).
    virtual double axisVelocity(int32_t axis);
    virtual int32_t probingSpeed();
    virtual int32_t nonProbingSpeed();
};

// The links in use; never null. The object is not owned; null puts the default back.
OeCircleLinks& oeCircleLinks();
void setOeCircleLinks(OeCircleLinks* links);
