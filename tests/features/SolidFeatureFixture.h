#pragma once
// The plane, cone, cylinder and sphere tests: texts by key, the rows a class shows, the queued
// part-view primitives, a recording datum link and the view written as a PNG; settings, the
// system projection and the part view are put back after each test.

#include "FeatureClassFixture.h"
#include "FeatureFixture.h"

#include "features/core/FeaturePoints.h"
#include "features/view/FeatureView.h"
#include "geometry/core/ProbedPointList.h"
#include "graphicsapi/core/ScrBitmap.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/ScrRect.h"
#include "graphicsapi/partview/FsDraw.h"
#include "graphicsapi/partview/PartView.h"
#include "misc/SetupSettings.h"
#include "misc/SystemProjection.h"
#include "platform/host/PngDump.h"
#include "programs/core/UndoStack.h"
#include "support/TestSupport.h"
#include "support/fakes/CoordinateSystemFake.h"
#include "text/TextList.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

struct SolidRow {
    std::string label, second, value, valueAction, labelToggle;
    int32_t kind = -1;
};

inline std::vector<SolidRow> solidResultRows(Feature& f)
{
    std::vector<SolidRow> rows;
    String label, second, value;
    QuickString valueAction;
    LabelToggle labelToggle = LabelToggle::kNone;
    int32_t kind = 0;
    // Refused rows stop the walk as the screens stop; a higher row must be refused as well.
    for (int32_t row = 0; f.getResultRow(row, label, second, value, valueAction, kind, labelToggle); ++row)
        rows.push_back(
            {plainStr(label), plainStr(second), plainStr(value), plainQs(valueAction), toggleName(labelToggle), kind});
    if (f.getResultRow(int32_t(rows.size()) + 1, label, second, value, valueAction, kind, labelToggle))
        rows.push_back({"<a row after the refused one>", "", "", "", "", -1});
    return rows;
}

inline std::vector<SolidRow> solidInfoRows(Feature& f)
{
    std::vector<SolidRow> rows;
    String label, second, value;
    int32_t kind = 0;
    for (int32_t row = 0; f.getInfoRow(row, label, second, value, kind); ++row)
        rows.push_back({plainStr(label), plainStr(second), plainStr(value), "", "", kind});
    if (f.getInfoRow(int32_t(rows.size()) + 1, label, second, value, kind))
        rows.push_back({"<a row after the refused one>", "", "", "", "", -1});
    return rows;
}

inline std::vector<DrawPrimitive> solidQueued()
{
    std::vector<DrawPrimitive> out;
    for (auto* node = gDrawPrimitives.firstPos(); gDrawPrimitives.validPos(node);
         node = gDrawPrimitives.nextPos(node)) {
        DrawPrimitive p;
        gDrawPrimitives.getPos(node, p);
        out.push_back(p);
    }
    return out;
}

inline int solidCount(uint8_t type, uint16_t color)
{
    int n = 0;
    for (const DrawPrimitive& p : solidQueued())
        n += p.type == type && p.color == color;
    return n;
}

inline ProbedPt solidHit(double x, double y, double z, double dx, double dy, double dz, double radius = 0.0)
{
    CountPtr<ProbeTip> tip;
    if (radius != 0.0) {
        tip = CountPtr<ProbeTip>(new ProbeTip);
        tip->setMajorRadius(radius);
    }
    return ProbedPt(PosVec(x, y, z), UnitVec(dx, dy, dz), tip);
}

// Rings of hits on a surface of revolution about the z axis, tilted about y by tilt radians and
// moved by (dx, dy, dz): radius r0 + h tan(taper) at the height h, probed towards the axis.
inline CountPtr<ProbedPointList> solidRingHits(double r0, double taper, std::initializer_list<double> heights,
                                               int perRing, double tilt = 0.0, double dx = 0.0, double dy = 0.0,
                                               double dz = 0.0)
{
    CountPtr<ProbedPointList> list(new ProbedPointList);
    const double ct = std::cos(tilt), st = std::sin(tilt);
    auto turn = [&](double x, double y, double z, double(&out)[3]) {
        out[0] = ct * x + st * z;
        out[1] = y;
        out[2] = -st * x + ct * z;
    };
    int ring = 0;
    for (double h : heights) {
        const double r = r0 + h * std::tan(taper);
        for (int i = 0; i < perRing; ++i) {
            // Each ring turned a little, so that no two rings line up.
            const double a = 2.0 * M_PI * i / perRing + 0.3 * ring;
            double p[3], n[3];
            turn(r * std::cos(a), r * std::sin(a), h, p);
            turn(std::cos(a) * std::cos(taper), std::sin(a) * std::cos(taper), -std::sin(taper), n);
            list->addPoint(solidHit(p[0] + dx, p[1] + dy, p[2] + dz, -n[0], -n[1], -n[2]));
        }
        ++ring;
    }
    return list;
}

class SolidFeatureTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        mProjection = gSystemProjection.getCode();
        mCylRadDiam = gSetupSettings->getCylRadDiam();
        mSphereRadDiam = gSetupSettings->getSphereRadDiam();
        // The real levelling closes its undo group when it succeeds.
        mCoordinates.onSuccess = endGroupUndo;
    }
    void TearDown() override
    {
        gSystemProjection.setCode(mProjection);
        gSetupSettings->setCylRadDiam(mCylRadDiam);
        gSetupSettings->setSphereRadDiam(mSphereRadDiam);
        gDrawPrimitives.removeAll();
        gFsDraw.eraseAll();
        FeatureTest::TearDown();
    }
    // A measured feature of the class with the hits, in the current frame.
    static CountPtr<Feature> measuredSolid(Feature* f, const CountPtr<ProbedPointList>& hits)
    {
        CountPtr<Feature> held(f);
        CountPtr<RefFrame> current;
        if (findCurrentRefFrame(current)) {
            held->getMathFeat()->setRefFrame(current);
            held->getMathFeat()->setMeasureFrame(current);
        }
        featurePoints::setProbedPointList(*held, hits);
        held->counts().setPointCount(hits.isValid() ? hits->count() : 0);
        return held;
    }
    // Draws the feature's view on a cleared screen and writes it as build/.../features/<name>.png;
    // answers the pixels of the outline's colour inside the pane.
    static int drawSolidView(Feature& f, const char* name)
    {
        fillScreen(kViewBackground);
        ScrContext dc;
        const ScrRect pane(100, 100, 499, 399);
        drawFeatureView(f, dc, pane, nullptr, false);
        int outline = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                outline += pixel(x, y) == kViewBlue && x > 110 && x < 489 && y > 110 && y < 389;
        EXPECT_TRUE(writeFeatureScreenPng(std::string(name) + ".png"));
        return outline;
    }

    CoordinateSystemFake mCoordinates;
    int32_t mProjection = 0;
    bool mCylRadDiam = false;
    bool mSphereRadDiam = false;
};
