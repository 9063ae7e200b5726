// Result records from outside: values no unit can produce are refused at load, so that nothing
// overflows later in a fit or on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "GeometryFixture.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathPoint.h"
#include "storage/File.h"
#include "storage/TokenFile.h"
#include "support/TestSupport.h"

namespace {

class ResultRecordBounds : public GeometryFixture {
protected:
    // Saves through the callback and loads into back. The writing file is closed and gone before
    // the same name is opened for reading. False means that a file could not be opened or that
    // load refused the record.
    bool roundTrip(const std::function<bool(TokenFile&)>& write, MathFeat& back)
    {
        const char* name = "bounds.tok";
        {
            TokenFile out;
            if (!out.open(name, "wb", File::kUsb))
                return false;
            write(out);
            out.close();
        }
        TokenFile in;
        if (!in.open(name, "rb", File::kUsb))
            return false;
        bool ok = back.load(in);
        in.close();
        return ok;
    }
};

// Makes a list of the given length in which every entry is a separate String; only the count
// matters to the test.
CountPtr<ParentNameList> parents(int count)
{
    CountPtr<ParentNameList> names(new ParentNameList);
    for (int i = 0; i < count; ++i)
        names->append(CountPtr<String>(new String("P")));
    return names;
}

}  // namespace

TEST_F(ResultRecordBounds, valuesNoUnitProducesAreRefused)
{
    struct Case {
        const char* name;
        std::function<void(MathArc&)> change;
        bool loads;
    };
    // 1e193 is itself a finite double, but its square, 1e386, is beyond the largest one, about
    // 1.8e308. The last two cases sit on either side of the limit of 9999 parents.
    const Case cases[] = {
        {"as measured", [](MathArc&) {}, true},
        {"end point near 1e193", [](MathArc& a) { a.setEndPos(PosVec(1e193, 0, 0)); }, false},
        {"centre not a number", [](MathArc& a) { a.setCenterPos(PosVec(0, std::nan(""), 0)); }, false},
        {"form infinite", [](MathArc& a) { a.setForm(HUGE_VAL); }, false},
        {"as many parents as the feature list holds", [](MathArc& a) { a.setParentNames(parents(9999)); }, true},
        {"more parents than features", [](MathArc& a) { a.setParentNames(parents(10000)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MathArc arc;
        // A quarter arc of radius 5 around (10, 10), which loads as it stands, so a refusal comes
        // from the one change made by the case.
        arc.setCenterPos(PosVec(10, 10, 0));
        arc.setStartPos(PosVec(15, 10, 0));
        arc.setEndPos(PosVec(10, 15, 0));
        c.change(arc);
        MathArc back;
        LogCapture log;
        EXPECT_EQ(roundTrip([&](TokenFile& f) { return arc.save(f); }, back), c.loads);
        if (c.loads) {
            EXPECT_TRUE(std::isfinite(back.GetDisplayedRadius()));
        }
    }
}
