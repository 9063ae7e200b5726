#pragma once
// What the results use of the construction geometry.

// The angle of the plane vector (h, v) in [0, 2pi); components below 1e-12 count as zero.
void vectorAngle(double h, double v, double& angle);
