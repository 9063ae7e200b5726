/*
 * Turns the probed samples into what a fit about an axis begins and ends with: circles and
 * candidate axes for the iteration, and afterwards the extent along the axis. The samples are a
 * single stream, so a pass that reads point by point calls reset first and must not be interleaved
 * with another. The circles and the extent read the stored positions instead where these are
 * available.
 */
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

bool AxialFitSource::nextDirectionalStart(double (&p)[3])
{
    FitSample s;
    if (!nextSample(s))
        return false;
    // Dividing by the length lets the approach have any length; a zero approach gives no
    // direction, so the tip centre itself is used.
    double len = v3::length(s.u);
    if (len > 1e-12)
        v3::addScaled(p, s.p, s.radius / len, s.u);
    else
        v3::copy(p, s.p);
    return true;
}

// toAxis is scaled to unit length in place, so the caller's vector changes too. A tip already on
// the axis has no direction and its point stays practically at the centre.
void AxialFitSource::contactPoint(const FitSample& s, double (&toAxis)[3], int32_t side, double (&p)[3])
{
    double len = v3::length(toAxis);
    if (len > 1e-12)
        for (double& c : toAxis)
            c /= len;
    v3::addScaled(p, s.p, side == 1 ? s.radius : -s.radius, toAxis);
}

// Without any points start and end are left unwritten.
void AxialFitSource::extentOfPositions(AxialExtent& extent, double (&start)[3], double (&end)[3])
{
    double p[3], foot[3];
    int32_t n;
    if (const double* xyz = positions(n)) {
        for (int32_t k = 0; k < n; ++k) {
            for (int i = 0; i < 3; ++i)
                p[i] = xyz[3 * k + i];
            extent.add(p, foot, start, end);
        }
    } else {
        reset();
        while (nextExtentPoint(p))
            extent.add(p, foot, start, end);
    }
}

int32_t AxialFitSource::startRings(RingCircle& first, RingCircle& second)
{
    int32_t n = count();
    if (n < 6)
        return kFitTooFew;
    // The start points are the stored positions where the passes read those; else read once.
    int32_t read = 0;
    // Stays null when the stored positions are used, so the delete[] on each later path frees only
    // memory allocated here.
    double(*copy)[3] = nullptr;
    const double(*p)[3] = nullptr;
    if (const double* xyz = positions(read)) {
        p = reinterpret_cast<const double(*)[3]>(xyz);
    } else {
        copy = new (std::nothrow) double[n][3];
        if (copy == nullptr)
            return kFitNoEstimate;
        reset();
        // The bound is tested before the read, so the stream can never write past the n points
        // allocated.
        while (read < n && nextStartPoint(copy[read]))
            ++read;
        p = copy;
    }
    if (read < 6) {
        delete[] copy;
        return kFitTooFew;
    }
    double low[3] = {p[0][0], p[0][1], p[0][2]}, high[3] = {p[0][0], p[0][1], p[0][2]};
    for (int32_t k = 1; k < read; ++k)
        for (int i = 0; i < 3; ++i) {
            low[i] = p[k][i] < low[i] ? p[k][i] : low[i];
            high[i] = p[k][i] > high[i] ? p[k][i] : high[i];
        }
    // A point enters a triple only this far from the one before it: the neighbours of a dense
    // scan would make circles of their noise, and the steps from them grow with the density.
    // Points probed apart, as in rings, lie farther apart than this and are taken in turn.
    double d[3] = {high[0] - low[0], high[1] - low[1], high[2] - low[2]};
    // 1/128 of the diagonal of the bounding box: a diagonal of 64 gives a gap of 0.5.
    double gap = v3::length(d) / 128.0;
    auto apart = [&](int32_t a, int32_t b) {
        double e[3];
        v3::sub(e, p[a], p[b]);
        return v3::length(e) >= gap;
    };
    // Indices of the chosen points, the first circle in 0 to 2 and the second in 3 to 5; at[0] is
    // always the first point.
    int32_t at[6] = {0, 0, 0, 0, 0, 0};
    int32_t k = 1;
    const int32_t forward = mUseLastTriple ? 3 : 6;
    for (int32_t i = 1; i < read && k < forward; ++i)
        if (apart(i, at[k - 1]))
            at[k++] = i;
    bool enough = k == forward;
    if (enough && mUseLastTriple) {
        // The last point and the ones before it, in their order.
        at[5] = read - 1;
        k = 5;
        // Filled backwards from the last point, stopping above at[2] so that the two triples share
        // no point. With 10 points all far enough apart, the indices become 0, 1, 2 and 7, 8, 9.
        for (int32_t i = read - 2; i > at[2] && k > 3; --i)
            if (apart(i, at[k]))
                at[--k] = i;
        enough = k == 3;
    }
    bool made = enough &&
                v3::circleThroughThreePoints(p[at[0]], p[at[1]], p[at[2]], first.center, first.radius, first.normal) &&
                v3::circleThroughThreePoints(p[at[3]], p[at[4]], p[at[5]], second.center, second.radius, second.normal);
    // Freed only after both circles are computed, since p may point into it.
    delete[] copy;
    return made ? kFitOk : kFitNoEstimate;
}

int32_t AxialFitSource::principalCandidates(AxialStart (&starts)[4])
{
    Array<double> xyz;
    xyz.reserve(static_cast<uint32_t>(3 * count()));
    double p[3];
    reset();
    while (nextStartPoint(p))
        xyz.appendFrom(p, 3);
    // The callee takes an array of exactly three, while the caller's four leave a slot free for
    // the candidate from the normals.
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
    // Passes k, the points really read, as the stream may end before count() of them.
    bool made = AxialNormalCandidate(xyz, k, start);
    delete[] xyz;
    return made;
}

AxialExtent::AxialExtent(const double (&axisPoint)[3], const double (&axisIn)[3]) : axis(axisIn)
{
    // Slides the axis point to the foot of the origin, so that the foot of any p is simply f0 plus
    // dot(p, axis) times the axis; this needs a unit axis. With the axis along z through (1, 2,
    // 7), f0 is (1, 2, 0) and the point (4, 2, 3) has its foot at (1, 2, 3).
    v3::addScaled(f0, axisPoint, -v3::dot(axisPoint, axis), axis);
}

void AxialExtent::foot(const double (&p)[3], double (&out)[3]) const { v3::addScaled(out, f0, v3::dot(p, axis), axis); }

void AxialExtent::add(const double (&p)[3], double (&foot)[3], double (&start)[3], double (&end)[3])
{
    double t = v3::dot(p, axis);
    v3::addScaled(foot, f0, t, axis);
    // The first point sets both ends, so a later one can pass at most one of them and the else
    // chain misses nothing.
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
