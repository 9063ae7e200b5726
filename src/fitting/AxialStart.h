#pragma once
// Starts of the cylinder and cone fits for points that were not probed in rings, where the
// circles through the first points tell nothing. Each of the three principal directions of the
// points is tried as the axis; about it an algebraic fit (linear in its unknowns) of
//   x^2 + y^2 = 2 x o1 + 2 y o2 + c0 + c1 a + c2 a^2
// (x, y across the axis, a along it, all about the centroid) gives the axis position and the
// radius at the centroid and its growth along the axis. The fit then decides which direction
// is the axis by the residual it converges to.

#include <cstdint>

// Fewer points leave a cylinder or a cone so much freedom that it passes near almost any set
// (a ball's, say), and the recognition of a feature's type relies on such fits failing.
constexpr int32_t kAxialStartMinPoints = 20;

struct AxialStart {
    double point[3];  // a point of the axis, level with the centroid
    double axis[3];   // unit
    double radius;    // at point
    double slope;     // radius change per unit length along axis
};

// xyz holds n points as x, y, z triples. Returns how many candidates were made (0 to 3).
int32_t AxialStartCandidates(const double* xyz, int32_t n, AxialStart (&out)[3]);

// The candidate whose axis lies across the normals of local planes (each sampled point with its
// nearest neighbours): on a cylinder every normal is square to the axis, on a slender cone
// nearly so. Needs no order of the points and no spread along the axis. False when the points
// give no such axis.
bool AxialNormalCandidate(const double* xyz, int32_t n, AxialStart& out);
