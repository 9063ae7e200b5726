#pragma once
// Features made by hand for the evaluations that look features up: a table of features by id
// behind the part model, for the tolerances and the datum alike, a fresh datum per test and
// results built from plain positions. Lengths are judged in steps of 0.0001 mm.

#include "ToleranceFixture.h"
#include "geometry/core/Datum.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathCylinder.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/ProbedPointList.h"
#include "support/fakes/PartModelFake.h"
#include "tolerances/core/TolFeatureView.h"

#include <map>
#include <string>
#include <vector>

namespace toltest {

// One probed point: where, which way the probe travelled, and its tip radius (0: no tip).
struct Touch {
    PosVec position;
    UnitVec direction;
    double tip = 0.0;
};

enum ResultType : int32_t { kCone = 2, kCylinder = 3, kLine = 5, kPlane = 6, kPoint = 7, kSlot = 8, kCircle = 1 };

class ReferenceTest : public ToleranceTest {
protected:
    void SetUp() override
    {
        ToleranceTest::SetUp();
        display().setMmDisplayRes(0.0001);
        mKeptDatum = gDatum;
        gDatum = new Datum;
    }
    void TearDown() override
    {
        gDatum = mKeptDatum;
        ToleranceTest::TearDown();
    }

    // The feature of that id; pointCount is its stored point count, touches its point list.
    TolFeatureView& add(int32_t id, int32_t type, int32_t code, MathFeat* result, int32_t pointCount = 0,
                        const std::vector<Touch>& touches = {})
    {
        TolFeatureView& view = mFeatures.views[id];
        view = TolFeatureView();
        view.id = id;
        view.type = type;
        view.projectionCode = code;
        view.pointCount = pointCount;
        view.label = String(("Feature " + std::to_string(id)).c_str());
        if (result != nullptr) {
            result->setProjection(code);
            view.result = CountPtr<MathFeat>(result);
        }
        if (!touches.empty() || pointCount > 0) {
            view.points = new ProbedPointList;
            for (const Touch& t : touches) {
                CountPtr<ProbeTip> tip;
                if (t.tip > 0.0) {
                    tip = new ProbeTip;
                    tip->setMajorRadius(t.tip);
                }
                view.points->addPoint(ProbedPt(t.position, t.direction, tip));
            }
        }
        return view;
    }
    void remove(int32_t id) { mFeatures.views.erase(id); }

    static MathLine* line(const PosVec& s, const PosVec& e)
    {
        MathLine* l = new MathLine;
        l->setStartPos(s);
        l->setEndPos(e);
        return l;
    }
    static MathCylinder* cylinder(const PosVec& s, const PosVec& e)
    {
        MathCylinder* c = new MathCylinder;
        c->setStartPos(s);
        c->setEndPos(e);
        return c;
    }
    static MathPlane* plane(const PosVec& centre, const UnitVec& normal)
    {
        MathPlane* p = new MathPlane;
        p->setCenterPos(centre);
        p->setNormal(normal);
        return p;
    }
    static MathCircle* circle(const PosVec& centre)
    {
        MathCircle* c = new MathCircle;
        c->setCenterPos(centre);
        return c;
    }
    static MathPoint* point(const PosVec& at)
    {
        MathPoint* p = new MathPoint;
        p->setPos(at);
        return p;
    }

    static void setDatum(int32_t prim, int32_t sec) { gDatum->setDatumFeatureIds(prim, sec, 0, 0, 0); }

    PartModelFake mFeatures;
    CountPtr<Datum> mKeptDatum;
};

}  // namespace toltest
