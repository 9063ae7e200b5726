#pragma once
// Shapes in space for the fit tests: a local frame about an axis and hits on planes, spheres,
// cylinders and cones, with probe directions that say from which side they were probed.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "FitTestPoints.h"

struct Axis3 {
    double o[3], u[3], e1[3], e2[3];

    Axis3(double ox, double oy, double oz, double ux, double uy, double uz)
    {
        double len = std::sqrt(ux * ux + uy * uy + uz * uz);
        double uu[3] = {ux / len, uy / len, uz / len};
        double t[3] = {std::fabs(uu[0]) < 0.9 ? 1.0 : 0.0, std::fabs(uu[0]) < 0.9 ? 0.0 : 1.0, 0.0};
        double c[3] = {uu[1] * t[2] - uu[2] * t[1], uu[2] * t[0] - uu[0] * t[2], uu[0] * t[1] - uu[1] * t[0]};
        double cl = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        for (int i = 0; i < 3; ++i) {
            o[i] = i == 0 ? ox : i == 1 ? oy : oz;
            u[i] = uu[i];
            e1[i] = c[i] / cl;
        }
        e2[0] = u[1] * e1[2] - u[2] * e1[1];
        e2[1] = u[2] * e1[0] - u[0] * e1[2];
        e2[2] = u[0] * e1[1] - u[1] * e1[0];
    }
    // o + h u + r (cos t e1 + sin t e2); radial gets the unit radial direction.
    void at(double h, double r, double t, double (&p)[3], double (&radial)[3]) const
    {
        for (int i = 0; i < 3; ++i) {
            radial[i] = std::cos(t) * e1[i] + std::sin(t) * e2[i];
            p[i] = o[i] + h * u[i] + r * radial[i];
        }
    }
};

// Hits on a cylinder in rings of n; outside true probes a shaft from outside (direction towards
// the axis); tip is the radius of every hit, the hit being the tip centre.
inline std::vector<TestHit> cylinderHits(const Axis3& a, double radius, const std::vector<double>& heights, int n,
                                         bool outside, double tip = 0.0)
{
    std::vector<TestHit> hits;
    for (double h : heights)
        for (int k = 0; k < n; ++k) {
            double p[3], d[3];
            double t = 0.3 + 2.0 * M_PI * k / n;
            a.at(h, radius + (outside ? tip : -tip), t, p, d);
            double s = outside ? -1.0 : 1.0;
            hits.push_back({p[0], p[1], p[2], s * d[0], s * d[1], s * d[2], tip});
        }
    return hits;
}

// Hits on a cone with its apex at the axis origin, at axial distances a, in rings of n.
inline std::vector<TestHit> coneHits(const Axis3& ax, double halfAngle, const std::vector<double>& heights, int n,
                                     bool outside, double tip = 0.0)
{
    std::vector<TestHit> hits;
    double c = std::cos(halfAngle), s = std::sin(halfAngle);
    for (double h : heights)
        for (int k = 0; k < n; ++k) {
            double p[3], radial[3];
            double t = 0.2 + 2.0 * M_PI * k / n;
            ax.at(h, h * std::tan(halfAngle), t, p, radial);
            double out[3];
            for (int i = 0; i < 3; ++i)
                out[i] = c * radial[i] - s * ax.u[i];
            double off = outside ? tip : -tip;
            double dir = outside ? -1.0 : 1.0;
            hits.push_back({p[0] + off * out[0], p[1] + off * out[1], p[2] + off * out[2], dir * out[0], dir * out[1],
                            dir * out[2], tip});
        }
    return hits;
}

// A dense scan: n points along a helix of the given turns from height 5 to 35, the radius
// radiusAt(h) plus uniform noise of +-noise, probed from outside.
template <class RadiusAt>
std::vector<TestHit> helixHits(const Axis3& a, RadiusAt radiusAt, int n, double turns, double noise, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-noise, noise);
    std::vector<TestHit> hits;
    for (int k = 0; k < n; ++k) {
        double p[3], d[3];
        double h = 5.0 + 30.0 * k / n;
        a.at(h, radiusAt(h) + u(rng), turns * 2.0 * M_PI * k / n, p, d);
        hits.push_back({p[0], p[1], p[2], -d[0], -d[1], -d[2]});
    }
    return hits;
}

inline double dot3(const Data3& a, const double (&b)[3]) { return a.x() * b[0] + a.y() * b[1] + a.z() * b[2]; }

inline void expectNearVec(const Data3& a, const Data3& b, double tolerance)
{
    EXPECT_NEAR(a.x(), b.x(), tolerance);
    EXPECT_NEAR(a.y(), b.y(), tolerance);
    EXPECT_NEAR(a.z(), b.z(), tolerance);
}
