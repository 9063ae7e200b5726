#include "fitting/MinimumZone.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace {

double cross2(const double* o, const double* a, const double* b)
{
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

// Andrew's monotone chain; hull receives point indexes counter-clockwise.
int32_t convexHull(const double* p, int32_t n, int32_t* order, int32_t* hull)
{
    for (int32_t i = 0; i < n; ++i)
        order[i] = i;
    std::sort(order, order + n, [p](int32_t a, int32_t b) {
        return p[2 * a] < p[2 * b] || (p[2 * a] == p[2 * b] && p[2 * a + 1] < p[2 * b + 1]);
    });
    int32_t k = 0;
    for (int32_t i = 0; i < n; ++i) {
        while (k >= 2 && cross2(p + 2 * hull[k - 2], p + 2 * hull[k - 1], p + 2 * order[i]) <= 0.0)
            --k;
        hull[k++] = order[i];
    }
    for (int32_t i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && cross2(p + 2 * hull[k - 2], p + 2 * hull[k - 1], p + 2 * order[i]) <= 0.0)
            --k;
        hull[k++] = order[i];
    }
    return k - 1;
}

}  // namespace

bool minimumWidthBand(const double* points, int32_t n, double (&normal)[2], double& width)
{
    if (n < 2)
        return false;
    int32_t* order = new (std::nothrow) int32_t[3 * n + 2];
    if (order == nullptr)
        return false;
    int32_t* hull = order + n;
    int32_t h = convexHull(points, n, order, hull);
    bool found = false;
    if (h < 2) {
        delete[] order;
        return false;
    }
    // The band's optimum has a hull edge on one side; rotating calipers find each edge's
    // farthest vertex in amortised constant time.
    int32_t far = 1;
    for (int32_t i = 0; i < h; ++i) {
        const double* a = points + 2 * hull[i];
        const double* b = points + 2 * hull[(i + 1) % h];
        double eh = b[0] - a[0], ev = b[1] - a[1];
        double len = std::sqrt(eh * eh + ev * ev);
        if (len <= 0.0)
            continue;
        auto reach = [&](int32_t k) { return std::fabs(cross2(a, b, points + 2 * hull[k % h])) / len; };
        int32_t guard = 0;
        while (reach(far + 1) >= reach(far) && guard++ < h)
            ++far;
        double w = reach(far);
        if (!found || w < width) {
            width = w;
            normal[0] = -ev / len;
            normal[1] = eh / len;
            found = true;
        }
    }
    delete[] order;
    return found;
}

namespace {

struct Slab {
    const double* p;
    double best;

    // Width along the unit normal over the chosen points, abandoned once over the limit.
    double widthOver(const int32_t* set, int32_t k, const double (&m)[3], double limit) const
    {
        double low = 0.0, high = 0.0;
        for (int32_t i = 0; i < k; ++i) {
            const double* q = p + 3 * set[i];
            double t = m[0] * q[0] + m[1] * q[1] + m[2] * q[2];
            if (i == 0) {
                low = high = t;
            } else if (t < low) {
                low = t;
            } else if (t > high) {
                high = t;
            }
            if (high - low > limit)
                return high - low;
        }
        return high - low;
    }
};

void heights(const double* p, int32_t n, const double (&m)[3], int32_t& low, int32_t& high, double& width)
{
    double lo = 0.0, hi = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        double t = m[0] * p[3 * i] + m[1] * p[3 * i + 1] + m[2] * p[3 * i + 2];
        if (i == 0 || t < lo) {
            lo = t;
            low = i;
        }
        if (i == 0 || t > hi) {
            hi = t;
            high = i;
        }
    }
    width = hi - lo;
}

bool unitCross(const double* a0, const double* a1, const double* b0, const double* b1, double (&m)[3])
{
    double u[3] = {a1[0] - a0[0], a1[1] - a0[1], a1[2] - a0[2]};
    double v[3] = {b1[0] - b0[0], b1[1] - b0[1], b1[2] - b0[2]};
    m[0] = u[1] * v[2] - u[2] * v[1];
    m[1] = u[2] * v[0] - u[0] * v[2];
    m[2] = u[0] * v[1] - u[1] * v[0];
    double len = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    double scale = std::sqrt((u[0] * u[0] + u[1] * u[1] + u[2] * u[2]) * (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
    if (len <= 1e-12 * scale || len == 0.0)
        return false;
    m[0] /= len;
    m[1] /= len;
    m[2] /= len;
    return true;
}

}  // namespace

bool minimumWidthSlab(const double* points, int32_t n, double (&normal)[3], double& width)
{
    if (n < 4) {
        int32_t lo = 0, hi = 0;
        heights(points, n, normal, lo, hi, width);
        return n > 0;
    }
    constexpr int32_t kMaxSet = 48;
    int32_t set[kMaxSet];
    int32_t k = 0;
    auto addPoint = [&](int32_t i) {
        for (int32_t j = 0; j < k; ++j)
            if (set[j] == i)
                return false;
        if (k == kMaxSet)
            return false;
        set[k++] = i;
        return true;
    };
    // Seed with the highest and lowest few points along the start normal.
    {
        int32_t lo = 0, hi = 0;
        heights(points, n, normal, lo, hi, width);
        double* t = new (std::nothrow) double[n];
        int32_t* idx = new (std::nothrow) int32_t[n];
        if (t == nullptr || idx == nullptr) {
            delete[] t;
            delete[] idx;
            return true;
        }
        for (int32_t i = 0; i < n; ++i) {
            t[i] = normal[0] * points[3 * i] + normal[1] * points[3 * i + 1] + normal[2] * points[3 * i + 2];
            idx[i] = i;
        }
        int32_t seed = n < 16 ? n : 8;
        std::partial_sort(idx, idx + (seed < n ? seed : n), idx + n, [t](int32_t a, int32_t b) { return t[a] < t[b]; });
        for (int32_t i = 0; i < seed && i < n; ++i)
            addPoint(idx[i]);
        std::partial_sort(idx, idx + (seed < n ? seed : n), idx + n, [t](int32_t a, int32_t b) { return t[a] > t[b]; });
        for (int32_t i = 0; i < seed && i < n; ++i)
            addPoint(idx[i]);
        delete[] t;
        delete[] idx;
    }
    Slab slab{points, 0.0};
    double bestNormal[3] = {normal[0], normal[1], normal[2]};
    double bestWidth = width;
    for (int32_t round = 0; round < 40; ++round) {
        // The thinnest slab of the candidates lies on a face-vertex or an edge-edge contact.
        double m[3], subNormal[3] = {normal[0], normal[1], normal[2]};
        double subWidth = slab.widthOver(set, k, subNormal, 1e300);
        auto consider = [&](double(&c)[3]) {
            double w = slab.widthOver(set, k, c, subWidth);
            if (w < subWidth) {
                subWidth = w;
                double s = c[0] * normal[0] + c[1] * normal[1] + c[2] * normal[2] < 0.0 ? -1.0 : 1.0;
                for (int i = 0; i < 3; ++i)
                    subNormal[i] = s * c[i];
            }
        };
        for (int32_t a = 0; a < k; ++a)
            for (int32_t b = a + 1; b < k; ++b) {
                const double* pa = points + 3 * set[a];
                const double* pb = points + 3 * set[b];
                for (int32_t c = b + 1; c < k; ++c)
                    if (unitCross(pa, pb, pa, points + 3 * set[c], m))
                        consider(m);
                for (int32_t c = a + 1; c < k; ++c)
                    for (int32_t d = c + 1; d < k; ++d) {
                        if (c == b || d == b)
                            continue;
                        if (unitCross(pa, pb, points + 3 * set[c], points + 3 * set[d], m))
                            consider(m);
                    }
            }
        int32_t lo = 0, hi = 0;
        double full;
        heights(points, n, subNormal, lo, hi, full);
        if (full < bestWidth) {
            bestWidth = full;
            for (int i = 0; i < 3; ++i)
                bestNormal[i] = subNormal[i];
        }
        if (full <= subWidth + 1e-12)
            break;
        bool grew = addPoint(lo);
        grew = addPoint(hi) || grew;
        if (!grew)
            break;
    }
    for (int i = 0; i < 3; ++i)
        normal[i] = bestNormal[i];
    width = bestWidth;
    return true;
}

namespace {

struct Circle {
    double c[2];
    double r;
    bool holds(const double* q) const
    {
        double dh = q[0] - c[0], dv = q[1] - c[1];
        return std::sqrt(dh * dh + dv * dv) <= r * (1.0 + 1e-14) + 1e-12;
    }
};

Circle circleOf2(const double* a, const double* b)
{
    Circle k{{(a[0] + b[0]) / 2, (a[1] + b[1]) / 2}, 0.0};
    k.r = std::sqrt((a[0] - k.c[0]) * (a[0] - k.c[0]) + (a[1] - k.c[1]) * (a[1] - k.c[1]));
    return k;
}

Circle circleOf3(const double* a, const double* b, const double* c)
{
    double bh = b[0] - a[0], bv = b[1] - a[1], ch = c[0] - a[0], cv = c[1] - a[1];
    double d = 2.0 * (bh * cv - bv * ch);
    if (std::fabs(d) < 1e-300) {
        // Collinear: the farthest pair spans the circle.
        Circle x = circleOf2(a, b), y = circleOf2(a, c), z = circleOf2(b, c);
        return x.r >= y.r && x.r >= z.r ? x : y.r >= z.r ? y : z;
    }
    double b2 = bh * bh + bv * bv, c2 = ch * ch + cv * cv;
    double uh = (cv * b2 - bv * c2) / d, uv = (bh * c2 - ch * b2) / d;
    return Circle{{a[0] + uh, a[1] + uv}, std::sqrt(uh * uh + uv * uv)};
}

}  // namespace

bool minimumEnclosingCircle(const double* points, int32_t n, double (&center)[2], double& radius)
{
    if (n < 1)
        return false;
    int32_t* order = new (std::nothrow) int32_t[n];
    if (order == nullptr)
        return false;
    for (int32_t i = 0; i < n; ++i)
        order[i] = i;
    // A fixed shuffle keeps the expected linear time on points given in angular order.
    uint32_t state = 2463534242u;
    for (int32_t i = n - 1; i > 0; --i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        int32_t j = static_cast<int32_t>(state % static_cast<uint32_t>(i + 1));
        int32_t t = order[i];
        order[i] = order[j];
        order[j] = t;
    }
    auto at = [&](int32_t i) { return points + 2 * order[i]; };
    Circle k{{at(0)[0], at(0)[1]}, 0.0};
    for (int32_t i = 1; i < n; ++i) {
        if (k.holds(at(i)))
            continue;
        k = Circle{{at(i)[0], at(i)[1]}, 0.0};
        for (int32_t j = 0; j < i; ++j) {
            if (k.holds(at(j)))
                continue;
            k = circleOf2(at(i), at(j));
            for (int32_t m = 0; m < j; ++m)
                if (!k.holds(at(m)))
                    k = circleOf3(at(i), at(j), at(m));
        }
    }
    delete[] order;
    center[0] = k.c[0];
    center[1] = k.c[1];
    radius = k.r;
    return true;
}

bool largestEmptyCircleFrom(const double* points, int32_t n, double (&center)[2], double& radius)
{
    if (n < 3)
        return false;
    auto pt = [points](int32_t i) { return points + 2 * i; };
    auto dist2 = [&](const double* c, int32_t i) {
        double dh = pt(i)[0] - c[0], dv = pt(i)[1] - c[1];
        return dh * dh + dv * dv;
    };
    double c[2] = {center[0], center[1]};
    int32_t a = 0;
    for (int32_t i = 1; i < n; ++i)
        if (dist2(c, i) < dist2(c, a))
            a = i;
    int32_t contacts[3] = {a, -1, -1};
    int32_t count = 1;
    double u[2] = {c[0] - pt(a)[0], c[1] - pt(a)[1]};
    double len = std::sqrt(u[0] * u[0] + u[1] * u[1]);
    if (len <= 0.0)
        return false;
    u[0] /= len;
    u[1] /= len;
    for (int32_t step = 0; step < 4 * n + 16; ++step) {
        // Along u the circle through the contacts grows; the first point it reaches stops it.
        int32_t hit = -1;
        double tMin = 0.0;
        double ra = dist2(c, a);
        for (int32_t j = 0; j < n; ++j) {
            if (j == contacts[0] || j == contacts[1] || j == contacts[2])
                continue;
            double denom = u[0] * (pt(j)[0] - pt(a)[0]) + u[1] * (pt(j)[1] - pt(a)[1]);
            if (denom <= 1e-15)
                continue;
            double excess = dist2(c, j) - ra;
            double t = (excess > 0.0 ? excess : 0.0) / (2.0 * denom);
            if (hit < 0 || t < tMin) {
                hit = j;
                tMin = t;
            }
        }
        if (hit < 0)
            return false;
        c[0] += tMin * u[0];
        c[1] += tMin * u[1];
        contacts[count++] = hit;
        if (count == 2) {
            const double* p = pt(contacts[0]);
            const double* q = pt(contacts[1]);
            double w[2] = {-(q[1] - p[1]), q[0] - p[0]};
            double wl = std::sqrt(w[0] * w[0] + w[1] * w[1]);
            w[0] /= wl;
            w[1] /= wl;
            double mid[2] = {(p[0] + q[0]) / 2, (p[1] + q[1]) / 2};
            double side = w[0] * (c[0] - mid[0]) + w[1] * (c[1] - mid[1]);
            if (side < 0.0 || (side == 0.0 && w[0] * u[0] + w[1] * u[1] < 0.0)) {
                w[0] = -w[0];
                w[1] = -w[1];
            }
            u[0] = w[0];
            u[1] = w[1];
            continue;
        }
        // Three contacts: done when they enclose the centre, else the one across the separating
        // side drops out and the walk goes on along that side's bisector.
        int32_t drop = -1;
        for (int32_t k = 0; k < 3 && drop < 0; ++k) {
            const double* x = pt(contacts[(k + 1) % 3]);
            const double* y = pt(contacts[(k + 2) % 3]);
            double sv = cross2(x, y, pt(contacts[k]));
            double sc = cross2(x, y, c);
            if (sv * sc <= 0.0)
                drop = k;
        }
        if (drop < 0)
            break;
        const double* opposite = pt(contacts[drop]);
        int32_t keep0 = contacts[(drop + 1) % 3], keep1 = contacts[(drop + 2) % 3];
        const double* x = pt(keep0);
        const double* y = pt(keep1);
        double w[2] = {-(y[1] - x[1]), y[0] - x[0]};
        double wl = std::sqrt(w[0] * w[0] + w[1] * w[1]);
        w[0] /= wl;
        w[1] /= wl;
        if (w[0] * (opposite[0] - x[0]) + w[1] * (opposite[1] - x[1]) > 0.0) {
            w[0] = -w[0];
            w[1] = -w[1];
        }
        u[0] = w[0];
        u[1] = w[1];
        contacts[0] = keep0;
        contacts[1] = keep1;
        contacts[2] = -1;
        count = 2;
        a = keep0;
        if (step == 4 * n + 15)
            return false;
    }
    if (count < 3)
        return false;
    center[0] = c[0];
    center[1] = c[1];
    radius = std::sqrt(dist2(c, contacts[0]));
    return true;
}

namespace {

constexpr double kTurn = 6.283185307179586;

// The point equidistant from a1 and a2 and from b1 and b2: the crossing of the two bisectors.
// The differences of squared distances are formed as (a2 - a1) . (a2 + a1), without cancellation.
bool bisectorCrossing(const double* a1, const double* a2, const double* b1, const double* b2, double (&out)[2])
{
    double p[2] = {a2[0] - a1[0], a2[1] - a1[1]};
    double q[2] = {b2[0] - b1[0], b2[1] - b1[1]};
    double rp = (p[0] * (a2[0] + a1[0]) + p[1] * (a2[1] + a1[1])) / 2.0;
    double rq = (q[0] * (b2[0] + b1[0]) + q[1] * (b2[1] + b1[1])) / 2.0;
    double det = p[0] * q[1] - p[1] * q[0];
    double scale = (p[0] * p[0] + p[1] * p[1]) * (q[0] * q[0] + q[1] * q[1]);
    if (!(det * det > 1e-24 * scale))
        return false;
    out[0] = (rp * q[1] - rq * p[1]) / det;
    out[1] = (p[0] * rq - q[0] * rp) / det;
    return true;
}

double distanceSquared(const double* p, const double (&c)[2])
{
    return (p[0] - c[0]) * (p[0] - c[0]) + (p[1] - c[1]) * (p[1] - c[1]);
}

double angleAbout(const double* p, const double (&c)[2]) { return std::atan2(p[1] - c[1], p[0] - c[0]); }

// The angle from `from` to `to` counter-clockwise, in [0, 2 pi).
double turnFrom(double from, double to)
{
    double a = std::fmod(to - from, kTurn);
    return a < 0.0 ? a + kTurn : a;
}

// Four contacts in counter-clockwise order about the centre, the even ones on the outer circle
// and the odd ones on the inner: the reference of the exchange.
struct ZoneReference {
    int32_t at[4];

    // Back into counter-clockwise order about c; false when the roles no longer alternate.
    bool order(const double* q, const double (&c)[2])
    {
        double base = angleAbout(q + 2 * at[0], c);
        double turn[4] = {0.0, 0.0, 0.0, 0.0};
        int32_t role[4] = {0, 1, 0, 1};
        for (int k = 1; k < 4; ++k)
            turn[k] = turnFrom(base, angleAbout(q + 2 * at[k], c));
        for (int k = 1; k < 4; ++k)
            for (int j = k; j > 1 && turn[j] < turn[j - 1]; --j) {
                std::swap(turn[j], turn[j - 1]);
                std::swap(at[j], at[j - 1]);
                std::swap(role[j], role[j - 1]);
            }
        return role[1] == 1 && role[2] == 0 && role[3] == 1 && turn[1] > 0.0;
    }

    // The point enters in the place of the contact of its role at either end of the arc it lies
    // on, so that the roles keep alternating.
    void exchange(const double* q, const double (&c)[2], int32_t point, int32_t role)
    {
        double base = angleAbout(q + 2 * at[0], c);
        double t = turnFrom(base, angleAbout(q + 2 * point, c));
        int32_t arc = 3;
        for (int32_t k = 1; k < 4; ++k)
            if (t < turnFrom(base, angleAbout(q + 2 * at[k], c))) {
                arc = k - 1;
                break;
            }
        at[arc % 2 == role ? arc : (arc + 1) % 4] = point;
    }
};

}  // namespace

// The exchange of Chebyshev approximation, with exact geometry: the centre equidistant from the
// two outer and from the two inner contacts of the reference levels their deviations; the point
// farthest outside that zone enters the reference, and the levelled zone grows with every
// exchange until no point lies outside it. Four contacts alternating between the circles with
// all points between them is the condition of the minimum zone, checked on every set alike.
bool minimumZoneCircleFrom(const double* points, int32_t n, double (&center)[2], double& zone, double& midRadius)
{
    if (n < 4)
        return false;
    // Work about the start centre, so that the coordinates are of the size of the circle.
    const double origin[2] = {center[0], center[1]};
    double* q = new (std::nothrow) double[3 * static_cast<size_t>(n)];
    int32_t* rest = new (std::nothrow) int32_t[n];
    if (q == nullptr || rest == nullptr) {
        delete[] q;
        delete[] rest;
        return false;
    }
    double* turn = q + 2 * static_cast<size_t>(n);
    double c[2] = {0.0, 0.0};
    int32_t far = 0;
    for (int32_t i = 0; i < n; ++i) {
        q[2 * i] = points[2 * i] - origin[0];
        q[2 * i + 1] = points[2 * i + 1] - origin[1];
        if (distanceSquared(q + 2 * i, c) > distanceSquared(q + 2 * far, c))
            far = i;
    }
    // The first reference: the farthest point, then the others in angular order from it cut in
    // three runs of equal count, taking the nearest, the farthest and the nearest of each.
    double base = angleAbout(q + 2 * far, c);
    int32_t m = 0;
    for (int32_t i = 0; i < n; ++i)
        if (i != far) {
            turn[i] = turnFrom(base, angleAbout(q + 2 * i, c));
            rest[m++] = i;
        }
    auto byTurn = [turn](int32_t a, int32_t b) { return turn[a] < turn[b]; };
    std::nth_element(rest, rest + m / 3, rest + m, byTurn);
    std::nth_element(rest + m / 3, rest + 2 * m / 3, rest + m, byTurn);
    auto extreme = [&](int32_t from, int32_t to, bool farthest) {
        int32_t best = rest[from];
        for (int32_t k = from + 1; k < to; ++k) {
            double d = distanceSquared(q + 2 * rest[k], c), e = distanceSquared(q + 2 * best, c);
            if (farthest ? d > e : d < e)
                best = rest[k];
        }
        return best;
    };
    ZoneReference ref{{far, extreme(0, m / 3, false), extreme(m / 3, 2 * m / 3, true), extreme(2 * m / 3, m, false)}};
    delete[] rest;
    // Each exchange raises the levelled zone, so a reference never returns; the bound only ends a
    // walk that rounding has stalled.
    constexpr int32_t kMaxExchanges = 500;
    bool settled = false;
    double high = 0.0, low = 0.0;
    for (int32_t round = 0; round < kMaxExchanges && !settled; ++round) {
        double x[2];
        if (!bisectorCrossing(q + 2 * ref.at[0], q + 2 * ref.at[2], q + 2 * ref.at[1], q + 2 * ref.at[3], x))
            break;
        c[0] = x[0];
        c[1] = x[1];
        double outer = std::sqrt(distanceSquared(q + 2 * ref.at[0], c));
        double inner = std::sqrt(distanceSquared(q + 2 * ref.at[1], c));
        if (outer < inner) {
            // The levelled deviation came out negative: the pairs change roles.
            ref = ZoneReference{{ref.at[1], ref.at[2], ref.at[3], ref.at[0]}};
            std::swap(outer, inner);
        }
        if (!ref.order(q, c))
            break;
        int32_t farthest = 0, nearest = 0;
        double farD2 = distanceSquared(q, c), nearD2 = farD2;
        for (int32_t i = 1; i < n; ++i) {
            double d2 = distanceSquared(q + 2 * i, c);
            if (d2 > farD2) {
                farD2 = d2;
                farthest = i;
            }
            if (d2 < nearD2) {
                nearD2 = d2;
                nearest = i;
            }
        }
        high = std::sqrt(farD2);
        low = std::sqrt(nearD2);
        // Distances of the size of the circle agree to their rounding.
        double tolerance = 1e-13 * (outer + 1.0);
        double outside = high - outer, inside = inner - low;
        if (outside <= tolerance && inside <= tolerance) {
            settled = true;
            break;
        }
        if (outside >= inside)
            ref.exchange(q, c, farthest, 0);
        else
            ref.exchange(q, c, nearest, 1);
    }
    delete[] q;
    if (!settled)
        return false;
    center[0] = origin[0] + c[0];
    center[1] = origin[1] + c[1];
    zone = high - low;
    midRadius = (high + low) / 2.0;
    return true;
}
