#include "fitting/AxialFitSource.h"

#include <cstddef>
#include <new>

#include "containers/Array.h"
#include "fitting/Vec3Math.h"

bool AxialFitSource::nextPosition(double (&p)[3], int32_t& index)
{
    FitSample s;
    if (!nextSample(s, index))
        return false;
    v3::copy(p, s.p);
    return true;
}

bool AxialFitSource::nextExtentPoint(double (&p)[3])
{
    int32_t index;
    return nextPosition(p, index);
}

void AxialFitSource::nextDirectionalStart(const FitSample& s, double (&p)[3]) const
{
    double len = v3::length(s.u);
    if (len > 1e-12)
        v3::addScaled(p, s.p, s.radius / len, s.u);
    else
        v3::copy(p, s.p);
}

int32_t AxialFitSource::startRings(RingCircle& first, RingCircle& second)
{
    if (count() < 6)
        return kFitTooFew;
    double p[6][3];
    reset();
    for (int k = 0; k < 6; ++k) {
        if (k == 3 && mUseLastTriple) {
            reset();
            skip(count() - 3);
        }
        if (!nextStartPoint(p[k]))
            return kFitTooFew;
    }
    if (!v3::circleThroughThreePoints(p[0], p[1], p[2], first.center, first.radius, first.normal) ||
        !v3::circleThroughThreePoints(p[3], p[4], p[5], second.center, second.radius, second.normal))
        return kFitNoEstimate;
    return kFitOk;
}

int32_t AxialFitSource::principalCandidates(AxialStart (&starts)[4])
{
    Array<double> xyz;
    xyz.reserve(static_cast<uint32_t>(3 * count()));
    double p[3];
    reset();
    while (nextStartPoint(p))
        xyz.appendFrom(p, 3);
    AxialStart three[3];
    int32_t made = AxialStartCandidates(xyz.firstPos(), static_cast<int32_t>(xyz.count() / 3), three);
    for (int32_t k = 0; k < made; ++k)
        starts[k] = three[k];
    return made;
}

bool AxialFitSource::normalCandidate(AxialStart& start)
{
    int32_t n = count();
    if (n <= 0)
        return false;
    double* xyz = new (std::nothrow) double[3 * static_cast<size_t>(n)];
    if (xyz == nullptr)
        return false;
    double p[3];
    int32_t k = 0;
    reset();
    while (k < n && nextStartPoint(p)) {
        for (int i = 0; i < 3; ++i)
            xyz[3 * k + i] = p[i];
        ++k;
    }
    bool made = AxialNormalCandidate(xyz, k, start);
    delete[] xyz;
    return made;
}

AxialExtent::AxialExtent(const double (&axisPoint)[3], const double (&axisIn)[3]) : axis(axisIn)
{
    v3::addScaled(f0, axisPoint, -v3::dot(axisPoint, axis), axis);
}

void AxialExtent::foot(const double (&p)[3], double (&out)[3]) const { v3::addScaled(out, f0, v3::dot(p, axis), axis); }

void AxialExtent::add(const double (&p)[3], double (&foot)[3], double (&start)[3], double (&end)[3])
{
    double t = v3::dot(p, axis);
    v3::addScaled(foot, f0, t, axis);
    if (!seeded) {
        seeded = true;
        low = high = t;
        v3::copy(start, foot);
        v3::copy(end, foot);
    } else if (t < low) {
        low = t;
        v3::copy(start, foot);
    } else if (t > high) {
        high = t;
        v3::copy(end, foot);
    }
}
