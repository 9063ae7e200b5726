/*
 * Gives the shape tests a common path: build a feature, draw it, and read back what was drawn.
 * measured() prepares a feature for the fit, while shapes with coordinates set by hand go through
 * inCurrentFrame(), which depends on the frame found by SetUp(). After a drawing, queued() copies
 * primitives out of the global queue, isLine() and atViewPoint() compare them with part
 * coordinates through the current view, and countPixels() looks at the screen itself. The settings
 * involved are global, so SetUp() saves them and TearDown() puts them back.
 */
#pragma once
// The feature classes of the plane shapes (arc, slot, rectangle) on the feature fixture: the
// system projection and the shapes' settings restored after each test, the view frames counted,
// texts and rows as plain strings, the queued view primitives, and the screen as a PNG.

#include "FeatureClassFixture.h"
#include "FeatureFixture.h"
#include "support/TestSupport.h"

#include "features/core/FeaturePoints.h"
#include "geometry/core/Datum.h"
#include "geometry/core/ProbedPointList.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/ScrRect.h"
#include "graphicsapi/partview/FsDraw.h"
#include "graphicsapi/partview/PartView.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemProjection.h"
#include "platform/host/PngDump.h"
#include "support/fakes/RecordingFeatureViewClient.h"
#include "text/TextList.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// A derived class that overrides SetUp() or TearDown() has to call these. Without SetUp() the
// frame stays empty and TearDown() writes the members' default values into the global settings.
class ShapeFeatureTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        mProjection = gSystemProjection.getCode();
        mArcRadius = gSetupSettings->getArcRadDiam();
        CountPtr<RefFrame> current;
        findCurrentRefFrame(current);
        mFrame = current;
    }
    void TearDown() override
    {
        gSystemProjection.setCode(mProjection);
        gSetupSettings->setArcRadDiam(mArcRadius);
        // Undoes makeDatumFeature(), whose feature id would otherwise stay registered for later
        // tests.
        gDatum->setDatumFeatureIds(0, 0, 0, 0, 0);
        gDrawPrimitives.removeAll();
        gFsDraw.eraseAll();
        // The base goes last, in reverse order of SetUp().
        FeatureTest::TearDown();
    }

    static std::string str(const String& s) { return plainStr(s); }
    static std::string qstr(const QuickString& q) { return plainQs(q); }
    static std::string textOf(const char* key) { return keyText(key); }
    static std::string linear(double v) { return defaultLinearText(v); }

    // Rows as "label|second|value|valueAction|kind|label toggle", up to the first refusal.
    static std::vector<std::string> resultRows(Feature& f)
    {
        std::vector<std::string> rows;
        String label, second, value;
        QuickString valueAction;
        LabelToggle labelToggle = LabelToggle::kNone;
        int32_t kind = 0;
        // The limit of 10 ends the loop even if a feature never refuses a row. An empty field
        // leaves two bars side by side, as in "label||value||0|PositionDisplay", where second and
        // valueAction are empty. The variables live outside the loop, so a field that a call does
        // not write would repeat the row before.
        for (int32_t row = 0; row < 10 && f.getResultRow(row, label, second, value, valueAction, kind, labelToggle);
             ++row)
            rows.push_back(str(label) + "|" + str(second) + "|" + str(value) + "|" + qstr(valueAction) + "|" +
                           std::to_string(kind) + "|" + toggleName(labelToggle));
        return rows;
    }
    // Info rows as "label|second|value|kind".
    static std::vector<std::string> infoRows(Feature& f)
    {
        std::vector<std::string> rows;
        String label, second, value;
        int32_t kind = 0;
        // Same limit of 10 as for the result rows; these rows have no value action and no label
        // toggle.
        for (int32_t row = 0; row < 10 && f.getInfoRow(row, label, second, value, kind); ++row)
            rows.push_back(str(label) + "|" + str(second) + "|" + str(value) + "|" + std::to_string(kind));
        return rows;
    }
    static std::string axisLabel(Feature& f, int16_t axis)
    {
        String second;
        int32_t kind = 0;
        return str(f.getAxisLabel(axis, second, kind));
    }
    static std::vector<std::string> names(const TextArray& list) { return plainNames(list); }
    static std::vector<int32_t> poppedGroups(Feature& f) { return poppedToleranceGroups(f, kTolGroupAngle); }

    // A feature measured from the points in the given system projection.
    template <class F>
    static CountPtr<Feature> measured(const CountPtr<ProbedPointList>& hits, int32_t projection = Projection::kXY)
    {
        // Changes the global projection, not one of the feature's own; TearDown() restores it.
        gSystemProjection.setCode(projection);
        CountPtr<Feature> f(new F);
        featurePoints::setProbedPointList(*f, hits);
        // An invalid pointer is allowed and stands for a feature without a hit list. The point
        // count is then left as the constructor set it, since there is no list to ask.
        if (hits.isValid())
            f->counts().setPointCount(hits->count());
        return f;
    }
    static CountPtr<ProbedPointList> hitsAt(const std::vector<PosVec>& points)
    {
        CountPtr<ProbedPointList> list(new ProbedPointList);
        for (const PosVec& p : points)
            list->addPoint(ProbedPt(p, UnitVec(0, 0, 1), CountPtr<ProbeTip>()));
        return list;
    }
    // The result measured and shown in the current frame.
    void inCurrentFrame(Feature& f)
    {
        f.getMathFeat()->setRefFrame(mFrame);
        f.getMathFeat()->setMeasureFrame(mFrame);
    }
    // Makes the feature (id 5) one of the current coordinate system's.
    static void makeDatumFeature(const CountPtr<Feature>& f)
    {
        // The same 5 is passed to setDatumFeatureIds() below, and the two must stay equal. A test
        // that uses this for several features has to clear the list in between, or two of them
        // would carry id 5.
        f->setId(5);
        f->setName(String("5"));
        f->flags().setDrel();
        list().add(f);
        gDatum->setDatumFeatureIds(0, 0, 5, 0, 0);
    }

    // Returns copies in queue order. The tests index into the result, so the order in which a
    // shape queues its lines is part of what they check.
    static std::vector<DrawPrimitive> queued(uint8_t type)
    {
        std::vector<DrawPrimitive> out;
        for (auto* node = gDrawPrimitives.firstPos(); gDrawPrimitives.validPos(node);
             node = gDrawPrimitives.nextPos(node)) {
            DrawPrimitive p;
            gDrawPrimitives.getPos(node, p);
            if (p.type == type)
                out.push_back(p);
        }
        return out;
    }
    // Whether the view-plane point at data[i], data[i + 1] is where the view puts the point.
    static ::testing::AssertionResult atViewPoint(const DrawPrimitive& p, int i, const Data3& point)
    {
        // Uses the view as it stands in gFsDraw at this moment, so compare before another drawing
        // changes the view.
        double at[2];
        projectToView(point, gFsDraw, at, true);
        if (std::fabs(p.data[i] - at[0]) < 1e-6 && std::fabs(p.data[i + 1] - at[1]) < 1e-6)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "(" << p.data[i] << ", " << p.data[i + 1] << ") is not (" << at[0] << ", " << at[1] << ") of ("
               << point.x() << ", " << point.y() << ", " << point.z() << ")";
    }
    // The direction counts: a line queued from its far end to its near end fails. The start sits
    // at data[0] and data[1], the end at data[2] and data[3], and a failure reports the first end
    // that does not match.
    static ::testing::AssertionResult isLine(const DrawPrimitive& p, const Data3& from, const Data3& to)
    {
        ::testing::AssertionResult start = atViewPoint(p, 0, from);
        return start ? atViewPoint(p, 2, to) : start;
    }
    // Pixels of the colour inside and outside the pane.
    static void countPixels(uint16_t color, const ScrRect& pane, int& inside, int& outside)
    {
        inside = outside = 0;
        // Covers a screen of 800 by 600 pixels.
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                if (pixel(x, y) != color)
                    continue;
                // The pane's edges belong to it: a pane of (100, 100, 499, 399) holds 400 by 300
                // pixels.
                const bool in =
                    x >= pane.getLeft() && x <= pane.getRight() && y >= pane.getTop() && y <= pane.getBottom();
                (in ? inside : outside) += 1;
            }
        }
    }
    // The screen as build/<tree>/features/<name>.png, for the eye.
    static bool writeScreenPng(const char* name) { return writeFeatureScreenPng(name); }

    // Counts the view frames. It is not reset between drawings, so a test that draws again sets
    // frames to 0 first.
    RecordingFeatureViewClient mView;
    CountPtr<RefFrame> mFrame;
    int32_t mProjection = 0;
    bool mArcRadius = true;
};
