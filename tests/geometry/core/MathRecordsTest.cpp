/*
 * Stores points, circles and lines through a token file and checks what comes back, then feeds the
 * loaders records with a part missing or wrong. Both tests pass a writing and a reading Step to
 * roundTrip, which joins their results into one bool. Good records come from the classes' own save
 * methods. Damaged ones are put together key by key from small lambdas, so that each differs from
 * a proper record in one respect.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GeometryFixture.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPoint.h"
#include "storage/File.h"
#include "storage/TokenFile.h"
#include "support/TestSupport.h"

namespace {

using Step = std::function<bool(TokenFile&)>;

class MathRecordsTest : public GeometryFixture {
protected:
    // The writer is closed and destroyed before the reader opens the same name. The two Steps are
    // std::function objects so that a table of cases can hold them as plain members.
    bool roundTrip(const Step& write, const Step& read)
    {
        const char* name = "math_records.tok";
        {
            TokenFile out;
            if (!out.open(name, "wb", File::kUsb))
                return false;
            // The write result is kept until after the close, so a failed write does not leave the
            // file open. It makes roundTrip return false just as a failed read does.
            bool ok = write(out);
            out.close();
            if (!ok)
                return false;
        }
        TokenFile in;
        if (!in.open(name, "rb", File::kUsb))
            return false;
        bool ok = read(in);
        in.close();
        return ok;
    }
};

}  // namespace

TEST_F(MathRecordsTest, pointCircleAndLineKeepTheirGeometryAndBase)
{
    MathPoint point;
    point.setPos(PosVec(1.5, -2.25, 3.125));
    point.setGuidePos(PosVec(9, 9, 9));
    point.setForm(0.25);
    MathPoint pointBack;
    ASSERT_TRUE(
        roundTrip([&](TokenFile& f) { return point.save(f); }, [&](TokenFile& f) { return pointBack.load(f); }));
    // A tolerance of 0.0 asks for the stored doubles unchanged.
    expectNear(pointBack.getPos(), PosVec(1.5, -2.25, 3.125), 0.0);
    EXPECT_EQ(pointBack.getForm(), 0.25);
    PosVec guide;
    EXPECT_FALSE(pointBack.getDisplayedGuidePos(guide));  // never stored

    MathCircle circle;
    circle.setCenterPos(PosVec(4, 5, 6));
    circle.setProjectionVec(UnitVec(0, 0.6, 0.8));
    circle.setRadius(7.75);
    circle.traits().setMaterial(2);
    MathCircle circleBack;
    ASSERT_TRUE(
        roundTrip([&](TokenFile& f) { return circle.save(f); }, [&](TokenFile& f) { return circleBack.load(f); }));
    expectNear(circleBack.getCenterPos(), PosVec(4, 5, 6), 0.0);
    // The normal gets a small tolerance because making (0, 0.6, 0.8) a unit vector may move the
    // last bit.
    expectNear(circleBack.getProjectionVec(), UnitVec(0, 0.6, 0.8), 1e-15);
    double r;
    circleBack.getRadius(r);
    EXPECT_EQ(r, 7.75);
    EXPECT_EQ(circleBack.traits().getMaterial(), 2);

    MathLine line;
    line.setStartPos(PosVec(-1, 0, 2));
    line.setEndPos(PosVec(8, 3, 2));
    line.setSurfaceVec(UnitVec(1, 0, 0));
    line.setProjection(1);
    MathLine lineBack;
    ASSERT_TRUE(roundTrip([&](TokenFile& f) { return line.save(f); }, [&](TokenFile& f) { return lineBack.load(f); }));
    PosVec s, e;
    ASSERT_TRUE(lineBack.getStart(s));
    ASSERT_TRUE(lineBack.getEnd(e));
    expectNear(s, PosVec(-1, 0, 2), 0.0);
    expectNear(e, PosVec(8, 3, 2), 0.0);
    UnitVec surface;
    lineBack.getSurfaceVec(surface);
    expectNear(surface, UnitVec(1, 0, 0), 0.0);
    // The projection belongs to the base part of the record, so this also shows that the base was
    // saved and read with the line.
    EXPECT_EQ(lineBack.getProjection().getCode(), 1);
}

// Records as an older or damaged file may hold them; each must fail the read as a whole.
TEST_F(MathRecordsTest, damagedRecordsAreRefused)
{
    MathFeat base;
    // Builds a Step that opens the named list, writes the given keys and then, if asked, the base
    // record. The Step runs after this call has returned, so the arguments are captured by value;
    // base is taken by reference and outlives the table.
    auto record = [&](const char* list, std::function<bool(TokenFile&)> keys, bool withBase) -> Step {
        return [&, list, keys, withBase](TokenFile& f) {
            TokenScope scope(f, list);
            return scope.entered() && keys(f) && (!withBase || base.save(f));
        };
    };
    // The flag leaves out the radius, the last of the circle's own keys, while the center and the
    // normal are always written.
    auto circleKeys = [](bool radius, const UnitVec& normal) {
        return [radius, normal](TokenFile& f) {
            return f.writePosVec("m_centerPos", PosVec(1, 2, 3)) && f.writeUnitVec("m_projectionVec", normal) &&
                   (!radius || f.writeInt("m_radius", 2.0));
        };
    };
    // The zero normal is written as raw bytes under the usual key instead of through writeUnitVec.
    // All the other circle keys are present, so the refusal can come only from the direction.
    auto zeroDirection = [](TokenFile& f) {
        const uint8_t zero[24] = {};
        return f.writePosVec("m_centerPos", PosVec(1, 2, 3)) && f.write("m_projectionVec", zero, 24) &&
               f.writeInt("m_radius", 2.0);
    };
    // Both end points are there but no surface vector, so this record is incomplete even with its
    // base.
    auto lineKeys = [](TokenFile& f) {
        return f.writePosVec("m_startPos", PosVec(0, 0, 0)) && f.writePosVec("m_endPos", PosVec(1, 0, 0));
    };
    // A complete point record, used to show that a circle does not accept a list with another
    // name.
    auto pointKeys = [](TokenFile& f) { return f.writePosVec("pos", PosVec(1, 1, 1)); };
    auto noKeys = [](TokenFile&) { return true; };

    MathPoint point;
    MathCircle circle;
    MathLine line;
    // The targets of the reads are shared between cases. That does no harm here because only the
    // result of a load is checked, never the values it leaves in the object.
    struct Case {
        const char* name;
        Step write;
        Step read;
    } cases[] = {
        {"circle without its radius", record("MathCircle", circleKeys(false, UnitVec(0, 0, 1)), true),
         [&](TokenFile& f) { return circle.load(f); }},
        {"circle with a zero normal", record("MathCircle", zeroDirection, true),
         [&](TokenFile& f) { return circle.load(f); }},
        {"circle without its base record", record("MathCircle", circleKeys(true, UnitVec(0, 0, 1)), false),
         [&](TokenFile& f) { return circle.load(f); }},
        {"line without its surface vector", record("MathLine", lineKeys, true),
         [&](TokenFile& f) { return line.load(f); }},
        {"point without its position", record("MathPoint", noKeys, true), [&](TokenFile& f) { return point.load(f); }},
        {"point record read as a circle", record("MathPoint", pointKeys, true),
         [&](TokenFile& f) { return circle.load(f); }},
        {"bare base record read as a point", [&](TokenFile& f) { return base.save(f); },
         [&](TokenFile& f) { return point.load(f); }},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(roundTrip(c.write, c.read)) << c.name;
    }
}
