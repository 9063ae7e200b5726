/*
 * Proposes starting axes for cylinders and cones from the points alone, without regard to their
 * order. One way tries the three principal directions of the whole cloud, the other takes the
 * direction most nearly across the normals of small local planes. Both hand their direction and
 * the centroid to the same linear fit, which finds where the axis passes, the radius there and how
 * the radius changes along the axis.
 */
#include "fitting/AxialStart.h"

#include <cmath>

#include "fitting/FitMath.h"
#include "fitting/Vec3Math.h"

namespace {

// Two unit vectors that complete u to a right-handed orthonormal frame.
void completeFrame(const double (&u)[3], double (&e1)[3], double (&e2)[3])
{
    double helper[3] = {0.0, 0.0, 0.0};
    // Crossing with the coordinate axis least aligned with u keeps e1 well away from zero length:
    // that component of a unit vector is at most 0.577, so the length is at least 0.816.
    helper[SmallestAbsComponentIndex(u)] = 1.0;
    v3::cross(e1, u, helper);
    double len = v3::length(e1);
    for (double& c : e1)
        c /= len;
    v3::cross(e2, u, e1);
}

// Solves for a circle about u whose squared radius is a quadratic in the axial coordinate a, which
// makes the problem linear in five unknowns. u must be a unit vector. On false, out may be partly
// written.
bool fitAbout(const double* xyz, int32_t n, const double (&centroid)[3], const double (&u)[3], AxialStart& out)
{
    double e1[3], e2[3];
    completeFrame(u, e1, e2);
    double m[5][5] = {};
    double r[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    for (int32_t k = 0; k < n; ++k) {
        double d[3] = {xyz[3 * k] - centroid[0], xyz[3 * k + 1] - centroid[1], xyz[3 * k + 2] - centroid[2]};
        double x = v3::dot(d, e1), y = v3::dot(d, e2), a = v3::dot(d, u);
        // From (x - o1)² + (y - o2)² = (R + s a)²: the unknowns are o1, o2, the constant R² - o1²
        // - o2², then 2 R s and s².
        double row[5] = {2.0 * x, 2.0 * y, 1.0, a, a * a};
        double rhs = x * x + y * y;
        for (int i = 0; i < 5; ++i) {
            r[i] += row[i] * rhs;
            for (int j = 0; j < 5; ++j)
                m[i][j] += row[i] * row[j];
        }
    }
    if (!SolveLinear(m, r))
        return false;
    double o1 = r[0], o2 = r[1];
    double squared = r[2] + o1 * o1 + o2 * o2;
    // Written so that a NaN is refused as well as a negative square.
    if (!(squared > 0.0))
        return false;
    out.radius = std::sqrt(squared);
    // The coefficient of a is 2 R s, so with R = 5 and a coefficient of 1 the slope is 0.1. The a²
    // term is solved for but not used here.
    out.slope = r[3] / (2.0 * out.radius);
    for (int i = 0; i < 3; ++i) {
        out.point[i] = centroid[i] + o1 * e1[i] + o2 * e2[i];
        out.axis[i] = u[i];
    }
    return std::isfinite(out.radius) && std::isfinite(out.slope);
}

// The smallest principal direction of the scatter of the points about their mean.
bool planeNormal(const double (*q)[3], int32_t n, double (&normal)[3])
{
    double mean[3] = {0.0, 0.0, 0.0};
    for (int32_t k = 0; k < n; ++k)
        for (int i = 0; i < 3; ++i)
            mean[i] += q[k][i] / n;
    double s[3][3] = {};
    for (int32_t k = 0; k < n; ++k)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                s[i][j] += (q[k][i] - mean[i]) * (q[k][j] - mean[j]);
    double values[3], vectors[3][3];
    // A second value of zero means the points lie on one line or coincide, and then no single
    // plane is defined.
    if (!SolveEigen(s, values, vectors) || !(values[1] > 0.0))
        return false;
    for (int i = 0; i < 3; ++i)
        normal[i] = vectors[i][2];
    return true;
}

}  // namespace

bool AxialNormalCandidate(const double* xyz, int32_t n, AxialStart& out)
{
    constexpr int32_t kSamples = 24;
    constexpr int32_t kNear = 8;  // the point and its seven nearest neighbours
    if (n < 2 * kNear)
        return false;
    double across[3][3] = {};
    int32_t planes = 0;
    int32_t samples = n < kSamples ? n : kSamples;
    for (int32_t k = 0; k < samples; ++k) {
        // Spreads the samples evenly over the list: with n = 100 the 24 samples start at indices
        // 0, 4, 8 and end at 95. The product is formed in 64 bits so that it cannot overflow.
        const double* c = xyz + 3 * (static_cast<int64_t>(k) * n / samples);
        // Insertion into a short list sorted by distance.
        double nearDist[kNear];
        int32_t nearIndex[kNear];
        int32_t held = 0;
        for (int32_t m = 0; m < n; ++m) {
            const double* p = xyz + 3 * m;
            double d = (p[0] - c[0]) * (p[0] - c[0]) + (p[1] - c[1]) * (p[1] - c[1]) + (p[2] - c[2]) * (p[2] - c[2]);
            // Once the list is full, only a point nearer than its last entry gets in, and that
            // entry is dropped; on a tie the earlier point stays.
            if (held == kNear && !(d < nearDist[kNear - 1]))
                continue;
            int32_t at = held < kNear ? held++ : kNear - 1;
            while (at > 0 && nearDist[at - 1] > d) {
                nearDist[at] = nearDist[at - 1];
                nearIndex[at] = nearIndex[at - 1];
                --at;
            }
            nearDist[at] = d;
            nearIndex[at] = m;
        }
        double q[kNear][3];
        for (int32_t m = 0; m < held; ++m)
            for (int i = 0; i < 3; ++i)
                q[m][i] = xyz[3 * nearIndex[m] + i];
        double normal[3];
        if (!planeNormal(q, held, normal))
            continue;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                across[i][j] += normal[i] * normal[j];
        ++planes;
    }
    // One or two planes are too few to settle a direction across their normals.
    if (planes < 3)
        return false;
    double values[3], vectors[3][3];
    if (!SolveEigen(across, values, vectors))
        return false;
    // The direction of the smallest value is the one along which the normals have the least
    // component; on a cylinder they have none along its axis.
    double u[3] = {vectors[0][2], vectors[1][2], vectors[2][2]};
    double len = v3::length(u);
    if (len < 1e-12)
        return false;
    for (double& x : u)
        x /= len;
    double centroid[3] = {0.0, 0.0, 0.0};
    for (int32_t k = 0; k < n; ++k)
        for (int i = 0; i < 3; ++i)
            centroid[i] += xyz[3 * k + i];
    for (double& c : centroid)
        c /= n;
    return fitAbout(xyz, n, centroid, u, out);
}

int32_t AxialStartCandidates(const double* xyz, int32_t n, AxialStart (&out)[3])
{
    // The fit has five unknowns, so six points are the fewest that overdetermine it.
    if (n < 6)
        return 0;
    double centroid[3] = {0.0, 0.0, 0.0};
    for (int32_t k = 0; k < n; ++k)
        for (int i = 0; i < 3; ++i)
            centroid[i] += xyz[3 * k + i];
    for (double& c : centroid)
        c /= n;
    double scatter[3][3] = {};
    for (int32_t k = 0; k < n; ++k) {
        double d[3] = {xyz[3 * k] - centroid[0], xyz[3 * k + 1] - centroid[1], xyz[3 * k + 2] - centroid[2]};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                scatter[i][j] += d[i] * d[j];
    }
    double values[3], vectors[3][3];
    if (!SolveEigen(scatter, values, vectors))
        return 0;
    int32_t made = 0;
    // Any of the three directions may be the axis: a long cylinder spreads most along it, a short
    // wide one least.
    for (int c = 0; c < 3; ++c) {
        double u[3] = {vectors[0][c], vectors[1][c], vectors[2][c]};
        double len = v3::length(u);
        if (len < 1e-12)
            continue;
        for (double& x : u)
            x /= len;
        // A failed fit leaves made unchanged, so its slot is overwritten by the next and the
        // results stay packed from the front.
        if (fitAbout(xyz, n, centroid, u, out[made]))
            ++made;
    }
    return made;
}
