#pragma once
// Features made by hand for the evaluations that look features up: a table of features by id
// behind the tolerances' links, the same ids behind the datum's, a fresh datum per test and
// results built from plain positions. Lengths are judged in steps of 0.0001 mm.

#include "ToleranceFixture.h"
#include "geometry/Datum.h"
#include "geometry/DatumFeatureLinks.h"
#include "geometry/MathCircle.h"
#include "geometry/MathCylinder.h"
#include "geometry/MathLine.h"
#include "geometry/MathPlane.h"
#include "geometry/MathPoint.h"
#include "geometry/ProbedPointList.h"
#include "tolerances/ToleranceLinks.h"

#include <map>
#include <string>
#include <vector>

namespace toltest {

class TableFeatures : public ToleranceLinks {
public:
    bool findFeature(int32_t id, TolFeatureView& out) override
    {
        auto it = mFeatures.find(id);
        if (it == mFeatures.end())
            return false;
        out = it->second;
        return true;
    }
    std::map<int32_t, TolFeatureView> mFeatures;
};

class TableDatumFeatures : public DatumFeatureLinks {
public:
    explicit TableDatumFeatures(TableFeatures& table) : mTable(table) {}
    bool hasFeature(int32_t id) override { return mTable.mFeatures.count(id) == 1; }

private:
    TableFeatures& mTable;
};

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
        setToleranceLinks(&mTable);
        setDatumFeatureLinks(&mDatumLinks);
        mKeptDatum = gDatum;
        gDatum = new Datum;
    }
    void TearDown() override
    {
        gDatum = mKeptDatum;
        setDatumFeatureLinks(nullptr);
        setToleranceLinks(nullptr);
        ToleranceTest::TearDown();
    }

    // The feature of that id; pointCount is its stored point count, touches its point list.
    TolFeatureView& add(int32_t id, int32_t type, int32_t code, MathFeat* result, int32_t pointCount = 0,
                        const std::vector<Touch>& touches = {})
    {
        TolFeatureView& view = mTable.mFeatures[id];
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
    void remove(int32_t id) { mTable.mFeatures.erase(id); }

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

    TableFeatures mTable;
    TableDatumFeatures mDatumLinks{mTable};
    CountPtr<Datum> mKeptDatum;
};

}  // namespace toltest
