/*
 * Turns a feature and a formula name into plain values that a test can compare. A factory builds
 * the feature, eval passes it with the name to evaluateReportFormula and copies the results out,
 * and check compares the cells that have an expectation; run does this for a table of cases. SetUp
 * has to come before the first evaluation, because it starts the bus and registers the formulas. A
 * derived fixture that overrides SetUp or TearDown must call the one here too, or the global state
 * is not prepared or not put back.
 */
#pragma once
// The report formulas on real features and tolerance classes: fresh settings objects with the
// English texts, the start-up frames, a running bus whose registrations (the formulas'
// included) are put back after each test, and a reference feature the orientation tolerances
// can name.

#include "SettingsSandbox.h"

#include "features/core/CircleFeature.h"
#include "features/core/DistanceFeature.h"
#include "features/core/Feature.h"
#include "features/core/LineFeature.h"
#include "features/core/PlaneFeature.h"
#include "features/core/SlotFeature.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathDistance.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/MathSlot.h"
#include "geometry/core/RefFrame.h"
#include "module/CommandBus.h"
#include "reports/ReportFormula.h"
#include "string/QuickString.h"
#include "support/fakes/PartModelFake.h"
#include "text/LanguageStartup.h"
#include "tolerances/core/BiDir2Tol.h"
#include "tolerances/core/TolFeatureView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>

// One evaluation as plain values; the kind starts at 17, which no handler writes.
struct Evaluated {
    bool valid = false;
    double value = 0.0;
    std::string text;
    int32_t kind = 17;
    std::string label;
};

// A std::string must not be built from a null pointer, so a null text becomes an empty one. Tests
// therefore cannot tell the two apart.
inline std::string plain(const String& s)
{
    QuickString q(s);
    return q.c_str() != nullptr ? q.c_str() : "";
}

// The reference features an orientation tolerance may name, by id.
struct ReferenceFeatures : PartModelFake {
    ReferenceFeatures()
    {
        // The index and the id inside the entry are kept equal, so a reference to 2 means "Pln 2"
        // by either of them.
        views[2].id = 2;
        views[2].label = String("Pln 2");
        views[3].id = 3;
        views[3].label = String("Lin 3");
    }
};

// NaN is unequal even to itself, so this has to be recognised with std::isnan; a comparison with
// == would never match.
constexpr double kAny = std::numeric_limits<double>::quiet_NaN();

// One evaluation with what it must give; kAny, an empty optional or 0 leave a cell unchecked.
struct Expect {
    const char* what;
    // A function and not a feature, so each case gets a fresh one when run reaches it.
    std::function<CountPtr<Feature>()> feature;
    const char* name;
    bool valid;
    double value = kAny;
    // Optional, so that an expected empty text can be told from a text that is not checked.
    std::optional<std::string> text = {};
    // As 0 means unchecked, an expected kind of 0 cannot be tested through this table.
    int32_t kind = 0;
    std::optional<std::string> label = {};
};

// Uses EXPECT throughout, so one wrong cell does not hide the others and run goes on to the next
// case.
inline void check(const Expect& c, const Evaluated& e)
{
    SCOPED_TRACE(std::string(c.what) + ": " + c.name);
    EXPECT_EQ(e.valid, c.valid);
    if (!std::isnan(c.value)) {
        EXPECT_NEAR(e.value, c.value, 1e-9);
    }
    if (c.text) {
        EXPECT_EQ(e.text, *c.text);
    }
    if (c.kind != 0) {
        EXPECT_EQ(e.kind, c.kind);
    }
    if (c.label) {
        EXPECT_EQ(e.label, *c.label);
    }
}

class ReportFormulaTest : public testing::Test {
protected:
    void SetUp() override
    {
        mSettings = std::make_unique<SettingsSandbox>();
        initializeLanguages(0);
        // Read before the start-up frames are installed, so that TearDown puts back the index from
        // before the test.
        mFrame = gCurrentRefFrame;
        installStartupRefFrames();
        mRunning = G_moduleState.load();
        G_moduleState = true;
        // Has to stand before the formulas are registered; otherwise their registrations would
        // fall outside the scope and outlive the test.
        mRegistrations = std::make_unique<BusRegistrationScope>();
        registerReportFormulas();
    }
    void TearDown() override
    {
        mRegistrations.reset();
        G_moduleState = mRunning;
        gRefFrames.removeAll();
        gCurrentRefFrame = mFrame;
        mSettings.reset();
    }

    static void run(std::initializer_list<Expect> cases)
    {
        for (const Expect& c : cases)
            check(c, eval(c.feature(), c.name));
    }
    static Evaluated eval(CountPtr<Feature> feature, const char* name)
    {
        Evaluated e;
        String text, label;
        // The value and kind are passed in with their start values from Evaluated, so a test can
        // see whether the evaluation wrote them.
        e.valid = evaluateReportFormula(feature, name, e.value, text, e.kind, label);
        e.text = plain(text);
        e.label = plain(label);
        return e;
    }

    // Hands the bare result over to a CountPtr, so the caller must not delete it or wrap it again.
    // The id is always 1; a test with several features has to set its own.
    template <class F>
    static CountPtr<Feature> named(MathFeat* result, int32_t projection, const char* name = "1")
    {
        result->setProjection(projection);
        CountPtr<Feature> f(new F);
        f->setId(1);
        f->setName(String(name));
        f->setMathFeat(CountPtr<MathFeat>(result));
        return f;
    }
    static CountPtr<Feature> circle(const PosVec& centre, double radius, int32_t projection = Projection::kXY)
    {
        MathCircle* c = new MathCircle;
        c->setCenterPos(centre);
        c->setRadius(radius);
        return named<CircleFeature>(c, projection);
    }
    static CountPtr<Feature> line(const PosVec& start, const PosVec& end)
    {
        MathLine* l = new MathLine;
        l->setStartPos(start);
        l->setEndPos(end);
        return named<LineFeature>(l, Projection::kXY);
    }
    static CountPtr<Feature> plane(const UnitVec& normal)
    {
        MathPlane* p = new MathPlane;
        p->setCenterPos(PosVec(1.0, 2.0, 3.0));
        p->setNormal(normal);
        return named<PlaneFeature>(p, Projection::k3D);
    }
    static CountPtr<Feature> distance(const PosVec& start, const PosVec& end)
    {
        MathDistance* d = new MathDistance;
        d->setStartPos(start);
        d->setEndPos(end);
        return named<DistanceFeature>(d, Projection::kXY);
    }

    // A plus-minus part by zones; a missing nominal leaves it blank.
    static BiDirTol part(int16_t axis, double actual, double nominal, double lower = 0.1, double upper = 0.1)
    {
        return BiDirTol(1, 1, axis, actual, nominal, lower, upper, 0);
    }
    static BiDirTol blankPart(int16_t axis) { return part(axis, 0.0, kReportMissing); }
    static CountPtr<Tol> share(Tol* tol) { return CountPtr<Tol>(tol); }

    std::unique_ptr<SettingsSandbox> mSettings;
    std::unique_ptr<BusRegistrationScope> mRegistrations;
    // As a member it exists before SetUp runs and is still there until TearDown has finished.
    ReferenceFeatures mReferences;
    int32_t mFrame = 0;
    bool mRunning = false;
};
