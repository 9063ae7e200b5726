#pragma once
// What the touch probe of a simulated stage can touch: a qualification sphere, a ball and a block
// fixed on the stage, and the ball of the stylus as mounted. All in stage counts of X, Y and Z (0.5 um
// each on the default scales), the tip's centre standing at the stage's counts, so the sphere's
// centre is where the tip's centre would be at the sphere's centre.
//
// The probe input is active while the ball overlaps solid material; a move that brings it into
// contact triggers at the first point of its path where the ball meets the surface, which is
// where the board latches the counts.

#include <string>
#include <vector>

namespace platform::boarddrv {

struct ProbeSphere {
    double centre[3] = {0.0, 0.0, 0.0};
    double diameter = 0.0;
};

struct ProbeScene {
    bool mounted = false;  // a touch probe is on the stage's quill
    double tipDiameter = 0.0;
    ProbeSphere sphere;                    // the qualification sphere
    ProbeSphere ball;                      // a ball of the part, to measure
    double blockLow[3] = {0.0, 0.0, 0.0};  // the block's corners, low below high on each axis
    double blockHigh[3] = {0.0, 0.0, 0.0};

    // True while the ball with its centre at the point overlaps the sphere or the block.
    bool touches(const double at[3]) const;
    // Where along the straight path from..to the ball first meets material: the share of the
    // path, 0..1; -1 when it meets none, or when it overlaps material already at from.
    double firstContact(const double from[3], const double to[3]) const;
};

// The probe scene of a unit without a "SimulatedProbe" section: no probe mounted, a 20 mm sphere,
// a 25 mm ball and a block beside them, a 2 mm ball on the stylus.
ProbeScene defaultProbeScene();
// The section "SimulatedProbe" of the unit's "tarvo.ini" over the defaults: "Mounted" (0 or 1),
// "TipDiameter", "SphereCentre" (X, Y, Z separated by commas), "SphereDiameter", "BallCentre",
// "BallDiameter", "BlockLow" and "BlockHigh" (X, Y, Z). Each unusable value (not a number, not finite, out of bounds, a corner
// not below the other, a solid the ball would overlap at the stage's power-on place)
// keeps the default and is named in problems.
ProbeScene readProbeScene(const double powerOn[3], std::vector<std::string>& problems);

}  // namespace platform::boarddrv
