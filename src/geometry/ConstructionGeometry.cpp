/*
 * Extends atan, which covers only -pi/2 to pi/2, to the full turn by the signs of the components.
 */
#include "geometry/ConstructionGeometry.h"

#include <cmath>

void vectorAngle(double h, double v, double& angle)
{
    bool hZero = std::fabs(h) < 1e-12;
    if (hZero && std::fabs(v) < 1e-12) {
        angle = 0.0;
        return;
    }
    if (hZero) {
        angle = v < 0.0 ? 4.71238898038469 : 1.570796326794897;
        return;
    }
    angle = std::atan(v / h);
    // (-1, -1): pi/4 plus pi gives 5pi/4.
    if (h < 0.0)
        angle += 3.141592653589793;
    else if (v < 0.0)
        angle += 6.283185307179586;
}
