/*
 * Supplies hits for the fit tests, written as literals or read from a stored set. A TestHit is a
 * plain aggregate, makeList turns a vector of them into the ProbedPointList the fits take, and
 * loadFixture reads hits together with their expected results.
 */
#pragma once
// Point lists for the fit tests.

#include <fstream>
#include <string>
#include <vector>

#include "containers/CountPtr.h"
#include "geometry/core/ProbeTip.h"
#include "geometry/core/ProbedPointList.h"

// The order of the members matters, since tests fill them by position. {x, y, z} alone means an
// approach along +x and a tip of radius 0.
struct TestHit {
    double x, y, z;
    double i = 1.0, j = 0.0, k = 0.0;  // probe direction
    double radius = 0.0;
};

// Points with equal radius share one tip, as a real measurement does.
inline CountPtr<ProbedPointList> makeList(const std::vector<TestHit>& hits)
{
    CountPtr<ProbedPointList> list(new ProbedPointList);
    std::vector<std::pair<double, CountPtr<ProbeTip>>> tips;
    // Each radius is looked up among the tips made so far by exact comparison, and a new tip is
    // created only when none matches. Radii 1, 1, 2 therefore produce two tips.
    for (const TestHit& h : hits) {
        CountPtr<ProbeTip> tip;
        for (auto& t : tips)
            if (t.first == h.radius)
                tip = t.second;
        if (!tip.isValid()) {
            tip = new ProbeTip;
            tip->setMajorRadius(h.radius);
            tips.emplace_back(h.radius, tip);
        }
        list->addPoint(ProbedPt(PosVec(h.x, h.y, h.z), UnitVec(h.i, h.j, h.k), tip));
    }
    return list;
}

// ref holds the expected numbers in file order; their meaning depends on the set, so each test
// indexes them itself.
struct Fixture {
    std::vector<TestHit> hits;
    std::vector<double> ref;
};

inline Fixture loadFixture(const std::string& name)
{
    Fixture f;
    std::ifstream in(std::string(TARVO_TEST_SOURCE_DIR) + "/tests/fitting/fixtures/" + name);
    std::string word;
    int n = 0;
    in >> word >> n;
    for (int i = 0; i < n; ++i) {
        TestHit h{};
        h.i = 1.0;
        in >> h.x >> h.y >> h.z;
        f.hits.push_back(h);
    }
    in >> word;
    double v;
    while (in >> v)
        f.ref.push_back(v);
    return f;
}
