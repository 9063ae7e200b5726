/*
 * Turns a vector within a plane by way of polar form, and copies raw triples.
 */
#include "posvec/Data3.h"

Data3& Data3::rotate(int32_t plane, double angle)
{
    // With h = 1, v = 0, a quarter turn gives about (0, 1).
    double h, v, d;
    getComponents(plane, h, v, d);
    double a = std::atan2(v, h) + angle;
    double r = std::sqrt(h * h + v * v);
    return setComponents(r * std::cos(a), r * std::sin(a), d, plane);
}

void copy3(const double* source, double* destination)
{
    destination[0] = source[0];
    destination[1] = source[1];
    destination[2] = source[2];
}
