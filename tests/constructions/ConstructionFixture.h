/*
 * Runs tests against a known global state and puts the previous state back afterwards. SetUp saves
 * the machine class, the system projection and the current text list before replacing them, and
 * TearDown restores them, so a test may change these globals freely in between. The static makers
 * wrap new features in counted pointers. A test gathers these with parents(), hands them to an
 * algorithm together with an empty result, and reads the outcome back through startOf and endOf.
 * Positions are then compared with near, which reports both points when they differ.
 */
#pragma once
// The construction algorithms on the part programs' fixture: the English texts their boxes
// show, the message boxes with their entry field, no system projection and the two-dimensional
// machine class unless a test says otherwise, and small makers of parent results.

#include "ProgramFixture.h"

#include "constructions/Construction.h"
#include "geometry/core/ConstructionGeometry.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/ProbeTip.h"
#include "misc/SystemConfig.h"
#include "misc/SystemProjection.h"
#include "string/QuickString.h"
#include "text/TextList.h"
#include "ui/MessageBoxEntryField.h"
#include "ui/MessageBoxWindow.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

// Radians in one degree, so 90 * kOneDegree is about 1.5708.
inline constexpr double kOneDegree = 3.14159265358979323846 / 180.0;

class ConstructionTest : public ProgramTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so whatever it provides is there
        // while the globals below are swapped.
        ProgramTest::SetUp();
        mFull3D = gSystemConfig.isFull3D();
        // The qualified name picks Projection's own getCode, even if the class of
        // gSystemProjection has one of its own.
        mSystemCode = gSystemProjection.Projection::getCode();
        gSystemConfig.setFull3D(false);
        gSystemProjection.setCode(Projection::kNone);
        // Holds a reference to the previous list while the test's own list stands in its place.
        mOldText = gCurrentText;
        gCurrentText = new TextList();
        gCurrentText->init();
        gCurrentText->insert("MinPointsNeeded", "# more points are required to complete this measurement.");
        gCurrentText->insert("EnterGageLine", "Please enter the length of the gage line");
        gCurrentText->insert("EnterTanCircle", "Please enter the diameter of the circle");
        gCurrentText->insert("Ok", "Ok");
        gCurrentText->insert("Cancel", "Cancel");
        registerMessageBoxEntryField();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: the field factory first, then the text list, the
        // projection, the machine class and last the base fixture.
        setMessageBoxFieldFactory(nullptr);
        gCurrentText = mOldText;
        gSystemProjection.setCode(mSystemCode);
        gSystemConfig.setFull3D(mFull3D);
        ProgramTest::TearDown();
    }

    // Keys on the panel's keyboard for a box that will open: digits, '.', '-', E(nter), F(inish: Ok),
    // Q(uit).
    void type(const char* keys)
    {
        // A longer pause comes before the first key, and a shorter one follows each key, so the
        // keys are not sent in one burst.
        mHost.pause(100);
        for (const char* p = keys; *p != '\0'; ++p) {
            // The values are Windows virtual key codes. A character not named here is taken as a
            // digit by its distance from '0', so '7' becomes 0x37. Pass no other letters, as
            // nothing rejects them.
            int vk = *p == '.'   ? 0xBE
                     : *p == '-' ? 0xBD
                     : *p == 'E' ? 0x0D
                     : *p == 'Q' ? 0x1B
                     : *p == 'F' ? 0x46
                                 : 0x30 + (*p - '0');
            mHost.keyDown(vk);
            mHost.pause(60);
        }
    }

public:
    static CountPtr<MathFeat> point(double x, double y, double z, int32_t code = Projection::kXY)
    {
        MathPoint* p = new MathPoint;
        p->setPos(PosVec(x, y, z));
        p->setProjection(code);
        return CountPtr<MathFeat>(p);
    }
    // A point feature measured by probing: its own points, a tip of radius 0.5, no parents.
    static CountPtr<MathFeat> measuredPoint(std::initializer_list<PosVec> probed, int32_t code = Projection::kXY)
    {
        // The feature is made at the origin whatever was probed; the positions given go into the
        // probed points.
        CountPtr<MathFeat> p = point(0.0, 0.0, 0.0, code);
        CountPtr<ProbedPointList> points(new ProbedPointList);
        CountPtr<ProbeTip> tip(new ProbeTip);
        tip->setMajorRadius(0.5);
        // All points share the one tip and the same direction, +X.
        for (const PosVec& at : probed)
            points->addPoint(ProbedPt(at, UnitVec(1.0, 0.0, 0.0), tip));
        p->setProbedPoints(points);
        return p;
    }
    // A point built from others: it names its parents.
    static CountPtr<MathFeat> constructedPoint(double x, double y, double z, int32_t code = Projection::kXY)
    {
        CountPtr<MathFeat> p = point(x, y, z, code);
        CountPtr<ParentNameList> names(new ParentNameList);
        // A single name, "1", whichever parents a test has in mind.
        names->append(CountPtr<String>(new String("1")));
        p->setParentNames(names);
        return p;
    }
    static CountPtr<MathFeat> line(const PosVec& start, const PosVec& end, int32_t code = Projection::kXY)
    {
        MathLine* l = new MathLine;
        l->setStartPos(start);
        l->setEndPos(end);
        l->setProjection(code);
        return CountPtr<MathFeat>(l);
    }
    // The default normal is +Z whatever code is passed, so a circle meant to face another way
    // needs its normal given as well.
    static CountPtr<MathFeat> circle(const PosVec& center, double radius, int32_t code = Projection::kXY,
                                     const UnitVec& normal = UnitVec(0.0, 0.0, 1.0))
    {
        MathCircle* c = new MathCircle;
        c->setCenterPos(center);
        c->setRadius(radius);
        c->setProjectionVec(normal);
        c->setProjection(code);
        return CountPtr<MathFeat>(c);
    }
    // A square plane of the half side about its centre, its corners in the plane.
    static CountPtr<MathFeat> plane(const PosVec& center, const UnitVec& normal, double half = 10.0)
    {
        MathPlane* p = new MathPlane;
        p->setCenterPos(center);
        p->setNormal(normal);
        UnitVec u;
        // u is a unit vector perpendicular to the normal. The first form, (0, -z, y), shrinks to
        // nothing as the normal nears the X axis, so from |x| = 0.9 on the second form is used. A
        // normal of +Z gives (0, -1, 0).
        unitOf(std::fabs(normal.x()) < 0.9 ? Vec3(0.0, -normal.z(), normal.y()) : Vec3(-normal.y(), normal.x(), 0.0),
               u);
        Vec3 v;
        // Perpendicular to both the normal and u, so u and v span the plane.
        v.cross(normal, u);
        PosVec* corners[4] = {&p->m_ll, &p->m_lr, &p->m_ul, &p->m_ur};
        // Each row gives the steps along u and v for the corner at the same index above, so the
        // two arrays must keep the same order.
        const double signs[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (int i = 0; i < 4; ++i) {
            *corners[i] = center;
            // Each step reads the corner and writes it back, so the second starts where the first
            // ended. A half side of 10 gives sides of 20.
            pointAlong(*corners[i], u, signs[i][0] * half, *corners[i]);
            pointAlong(*corners[i], v, signs[i][1] * half, *corners[i]);
        }
        p->setProjection(Projection::k3D);
        return CountPtr<MathFeat>(p);
    }
    static ParentResults parents(std::initializer_list<CountPtr<MathFeat>> results)
    {
        ParentResults list;
        for (const CountPtr<MathFeat>& r : results)
            list.append(r);
        return list;
    }
    template <class T>
    static CountPtr<MathFeat> empty()
    {
        // A default-made feature of the wanted type, for use as the result an algorithm fills or
        // as a parent without values.
        return CountPtr<MathFeat>(new T);
    }
    static PosVec startOf(const CountPtr<MathFeat>& r)
    {
        // If the feature leaves p unwritten, the caller gets a default PosVec and no sign of
        // failure.
        PosVec p;
        r->getStart(p);
        return p;
    }
    static PosVec endOf(const CountPtr<MathFeat>& r)
    {
        PosVec p;
        r->getEnd(p);
        return p;
    }

protected:
    // What SetUp found in the globals, held until TearDown puts it back.
    bool mFull3D = false;
    int32_t mSystemCode = Projection::kNone;
    CountPtr<TextList> mOldText;
};

// Positions compare within 1e-6 per component (or the tolerance given).
inline ::testing::AssertionResult near(const Data3& actual, const Data3& expected, double tolerance = 1e-6)
{
    // The bound is inclusive. A component that is not a number fails every comparison and so
    // counts as different.
    if (std::fabs(actual.x() - expected.x()) <= tolerance && std::fabs(actual.y() - expected.y()) <= tolerance &&
        std::fabs(actual.z() - expected.z()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x() << ", " << actual.y() << ", " << actual.z()
                                         << ") is not (" << expected.x() << ", " << expected.y() << ", " << expected.z()
                                         << ")";
}
