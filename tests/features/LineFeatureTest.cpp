/*
 * Checks the line feature from probed hits to shown rows, refits, tolerances and the angle
 * alignment. Most tests build hits on a known line, hand them over with measuredLine and call
 * finishMeasurement, which has to succeed before rows, fits or end points can be read. The fit
 * takes its projection from the global gSystemProjection, so the fixture saves and restores that
 * code around each test. The last test records a program and measures while steps are being
 * inserted.
 */
#include "FeatureFixture.h"

#include "features/core/FeaturePoints.h"
#include "features/core/LineFeature.h"
#include "geometry/core/ProbedPointList.h"
#include "graphicsapi/core/ScrBitmap.h"
#include "misc/SystemProjection.h"
#include "partprograms/ProgramControl.h"
#include "programs/core/ProgramManager.h"
#include "support/TestSupport.h"
#include "text/TextList.h"
#include "tolerances/core/ToleranceKinds.h"

#include <cmath>
#include <string>

namespace {

// A std::string must not be built from a null pointer, so a null text becomes an empty one.
std::string lineQs(const QuickString& q) { return q.c_str() != nullptr ? q.c_str() : ""; }

std::string lineStr(const String& s) { return lineQs(QuickString(s)); }

// With no text list loaded the key stands for its own text.
std::string lineText(const char* key)
{
    return lineStr(gCurrentText.isValid() ? gCurrentText->getText(key) : String(key));
}

// Hits on y = 0.5 x + 1 in XY, probed along -y; wobble moves every other hit off the line.
CountPtr<ProbedPointList> lineHits(int count, double wobble = 0.0)
{
    CountPtr<ProbedPointList> list(new ProbedPointList);
    for (int i = 0; i < count; ++i) {
        // Even hits move up by wobble and odd ones down. With a wobble of 0.01, hit 1 has x = 2
        // and y = 0.5 * 2 + 1 - 0.01 = 1.99.
        const double x = 2.0 * i, off = i % 2 == 0 ? wobble : -wobble;
        list->addPoint(ProbedPt(PosVec(x, 0.5 * x + 1.0 + off, 0), UnitVec(0, -1, 0), CountPtr<ProbeTip>()));
    }
    return list;
}

// The line is 0.5 x - y + 1 = 0, whose normal (0.5, -1) has length sqrt(1.25); dividing by that
// turns the residue into a perpendicular distance.
double distanceToTrueLine(const PosVec& p) { return std::fabs(0.5 * p.x() - p.y() + 1.0) / std::sqrt(1.25); }

}  // namespace

class LineFeatureTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        // Read after the base set-up and written back before the base tear-down, so the saved code
        // is the one the base class left in place.
        mProjection = gSystemProjection.getCode();
    }
    void TearDown() override
    {
        gSystemProjection.setCode(mProjection);
        FeatureTest::TearDown();
    }
    // Returns a feature that holds its hits but has no fitted result yet; the caller still has to
    // finish it. The call also changes the global projection. The point count is set by hand
    // because the hits bypass normal probing.
    static CountPtr<Feature> measuredLine(int count, int32_t projection = Projection::kXY, double wobble = 0.0)
    {
        gSystemProjection.setCode(projection);
        CountPtr<Feature> f(new LineFeature);
        featurePoints::setProbedPointList(*f, lineHits(count, wobble));
        f->counts().setPointCount(count);
        return f;
    }
    int32_t mProjection = 0;
};

TEST_F(LineFeatureTest, finishingFitsTheHitsInTheSystemProjection)
{
    LogCapture log;
    CountPtr<Feature> f = measuredLine(4);
    ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
    EXPECT_EQ(f->getTypeCode(), 5);
    EXPECT_EQ(f->values().getProjectionCode(), Projection::kXY);
    PosVec start, end;
    ASSERT_TRUE(f->getMathFeat()->getStart(start));
    ASSERT_TRUE(f->getMathFeat()->getEnd(end));
    EXPECT_NEAR(distanceToTrueLine(start), 0.0, 1e-9);
    EXPECT_NEAR(distanceToTrueLine(end), 0.0, 1e-9);
    // Two equal end points could both lie on the true line, so the distance checks alone would
    // accept a line without length.
    EXPECT_GT(std::hypot(end.x() - start.x(), end.y() - start.y()), 1.0);
    EXPECT_TRUE(log.contains("The projection is: XY"));
    EXPECT_TRUE(log.contains("Line Result = 0"));

    // Cleared so that the message looked for below can only come from the empty measurement.
    log.clear();
    CountPtr<Feature> empty = measuredLine(0);
    EXPECT_FALSE(empty->finishMeasurement(empty).feature.isValid());
    EXPECT_TRUE(log.contains("ProbedPtList is empty!"));
}

TEST_F(LineFeatureTest, anOffsetLineRunsThroughItsCompensatedPointsAlongTheChosenAxis)
{
    // Two hits along x probed towards +y by a tip of radius 0.5, and a third the line ignores.
    CountPtr<ProbeTip> tip(new ProbeTip);
    tip->setMajorRadius(0.5);
    CountPtr<ProbedPointList> hits(new ProbedPointList);
    // The third hit lies far off the line through the first two, so including it in the fit would
    // shift the ends checked below.
    for (const PosVec& p : {PosVec(0, 0, 0), PosVec(10, 1, 0), PosVec(20, 9, 0)})
        hits->addPoint(ProbedPt(p, UnitVec(0, 1, 0), tip));
    struct Case {
        const char* name;
        int32_t axis;
        bool built;
    };
    // From the first hit to the second, x grows by 10 and y by only 1. The line can therefore be
    // built along X but is refused along Y, and 3 names no axis.
    const Case cases[] = {{"along X", 0, true}, {"along Y", 1, false}, {"no axis", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSystemProjection.setCode(Projection::kXY);
        CountPtr<Feature> f(new LineFeature);
        featurePoints::setProbedPointList(*f, hits);
        f->counts().setPointCount(3);
        // The first offset belongs to the first hit and the second to the second, which gives the
        // depths expected below: 0.5 + 1.0 = 1.5 and 0.5 + 2.0 = 2.5.
        f->offset().setOffset(1.0, 2.0, 0.0, c.axis);
        EXPECT_EQ(f->finishMeasurement(f).feature.isValid(), c.built);
        if (!c.built)
            continue;
        // Each end lies its tip radius plus its offset into the material from its hit.
        PosVec start, end;
        f->getMathFeat()->getStart(start);
        f->getMathFeat()->getEnd(end);
        UnitVec surface;
        static_cast<MathLine&>(*f->getMathFeat()).getSurfaceVec(surface);
        // The hits were probed towards +y, so the surface has to face back towards -y.
        EXPECT_LT(surface.y(), 0.0);
        const struct {
            PosVec end, hit;
            double depth;
        } ends[] = {{start, PosVec(0, 0, 0), 1.5}, {end, PosVec(10, 1, 0), 2.5}};
        for (const auto& e : ends) {
            // The surface vector points out of the material, so the minus sign moves the end from
            // the hit further along the probing direction. Both components are compared because
            // the line is slightly tilted.
            EXPECT_NEAR(e.end.x() - e.hit.x(), -e.depth * surface.x(), 1e-9);
            EXPECT_NEAR(e.end.y() - e.hit.y(), -e.depth * surface.y(), 1e-9);
        }
        EXPECT_EQ(f->values().getProjectionCode(), Projection::kXY);
    }
    // The three cases share one tip and one hit list. An offset added to the shared tip would also
    // carry over into the next case.
    EXPECT_EQ(tip->getMajorRadius(), 0.5) << "the offsets go to tips of the line's own";

    // One point is too few, whatever the axis.
    CountPtr<Feature> one(new LineFeature);
    CountPtr<ProbedPointList> single(new ProbedPointList);
    single->addPoint(ProbedPt(PosVec(0, 0, 0), UnitVec(0, 1, 0), tip));
    featurePoints::setProbedPointList(*one, single);
    one->counts().setPointCount(1);
    one->offset().setOffset(1.0, 1.0, 0.0, 0);
    EXPECT_FALSE(one->finishMeasurement(one).feature.isValid());

    EXPECT_EQ(lineStr(one->getTypeText()), lineText("TypeOffsetLine"));
    EXPECT_EQ(lineQs(one->getProbePrompt()), "ProbeOffsetLine");
    ScrBitmap* icon = one->getIcon();
    ASSERT_NE(icon, nullptr);
    // The size is what identifies the picture here.
    EXPECT_EQ(icon->width, 23u);
    EXPECT_EQ(icon->height, 31u);
}

TEST_F(LineFeatureTest, rowsShowPositionAngleAndForm)
{
    gSystemConfig.setZAxisEnabled(true);
    CountPtr<Feature> f = measuredLine(3);
    ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
    String label, second, value;
    QuickString valueAction;
    LabelToggle labelToggle = LabelToggle::kNone;
    int32_t kind = 0;
    // In the XY projection row 2 is the angle and the last row, so asking for row 3 must fail.
    ASSERT_TRUE(f->getResultRow(2, label, second, value, valueAction, kind, labelToggle));
    EXPECT_EQ(lineStr(label), lineText("ThetaAxisLabel"));
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(lineQs(valueAction), "align");
    EXPECT_EQ(labelToggle, LabelToggle::kNone);
    String axisSecond;
    int32_t axisKind = 0;
    // The angle is counted from a display axis, so the second label of its row has to match the
    // label of axis 0.
    EXPECT_EQ(lineStr(second), lineStr(f->getAxisLabel(0, axisSecond, axisKind)));
    EXPECT_FALSE(f->getResultRow(3, label, second, value, valueAction, kind, labelToggle));
    ASSERT_TRUE(f->getResultRow(0, label, second, value, valueAction, kind, labelToggle));
    EXPECT_EQ(lineQs(valueAction), "zero");
    EXPECT_EQ(labelToggle, LabelToggle::kPositionDisplay);

    // Information rows: XY with Z: the Z value and the form; without Z the form alone; 3D adds theta.
    struct Case {
        int32_t projection;
        bool zAxis;
        std::vector<std::string> labels;  // "" stands for the label of display axis 2
    };
    const Case cases[] = {
        {Projection::kXY, true, {"", "FAxisLabel"}},
        {Projection::kXY, false, {"FAxisLabel"}},
        {Projection::k3D, true, {"", "ThetaAxisLabel", "FAxisLabel"}},
    };
    for (const Case& c : cases) {
        // Traces as 12, 1 and 13, which tells the three cases apart.
        SCOPED_TRACE(c.labels.size() + 10 * c.zAxis);
        gSystemConfig.setZAxisEnabled(c.zAxis);
        // Only the projection of the existing result changes; nothing is fitted again, so one
        // feature can serve the three cases.
        f->getMathFeat()->setProjection(c.projection);
        size_t row = 0;
        for (; f->getInfoRow(int32_t(row), label, second, value, kind); ++row) {
            // Stops before labels is read past its end if there is a row too many. The comparison
            // after the loop catches a row too few.
            ASSERT_LT(row, c.labels.size());
            const std::string want = c.labels[row].empty() ? lineStr(f->getAxisLabel(2, axisSecond, axisKind))
                                                           : lineText(c.labels[row].c_str());
            EXPECT_EQ(lineStr(label), want);
            // For labels other than theta the kind is compared with itself, so this line checks
            // the kind of the theta row alone.
            EXPECT_EQ(kind, c.labels[row] == "ThetaAxisLabel" ? 2 : kind);
        }
        EXPECT_EQ(row, c.labels.size());
    }
    f->getMathFeat()->setProjection(Projection::k3D);
    ASSERT_TRUE(f->getResultRow(2, label, second, value, valueAction, kind, labelToggle));
    EXPECT_EQ(lineStr(label), lineText("PhiAxisLabel"));
    EXPECT_EQ(kind, 2);
}

TEST_F(LineFeatureTest, refittingNeedsThreeMeasuredPointsAndKeepsTheResultOnFailure)
{
    // Five hits are enough to refit, and the wobble keeps them from lying exactly on one line.
    CountPtr<Feature> f = measuredLine(5, Projection::kXY, 0.01);
    ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
    TextArray names;
    f->getFitNames(names);
    EXPECT_EQ(names.count(), 2u);
    EXPECT_EQ(lineStr(f->getFitName()), lineText("ConLSBFLine"));
    const FitChange bestForm = f->refit(LineFeature::kBestForm);
    ASSERT_TRUE(bestForm);
    EXPECT_EQ(bestForm.fitStatus, 0);
    EXPECT_EQ(f->getFitType(), 1);
    EXPECT_EQ(lineStr(f->getFitName()), lineText("BestFormLine"));
    // Code 2 is accepted as a fit although it has no name to show, while code 4 is refused.
    ASSERT_TRUE(f->refit(2));
    EXPECT_EQ(lineStr(f->getFitName()), "");
    EXPECT_FALSE(f->refit(4));

    // Two points list both fit names but refuse to refit, running no fit.
    CountPtr<Feature> two = measuredLine(2);
    ASSERT_TRUE(two->finishMeasurement(two).feature.isValid());
    two->getFitNames(names);
    EXPECT_EQ(names.count(), 2u);
    const FitChange refused = two->refit(0);
    EXPECT_FALSE(refused);
    // A false result with status 0 means that no fit was started; a fit that ran and failed leaves
    // another status, as the next case shows.
    EXPECT_EQ(refused.fitStatus, 0);

    // A refit that fails on its points leaves the shown line as it was.
    CountPtr<ProbedPointList> same(new ProbedPointList);
    // Three equal points give no direction, so there are enough of them to start a fit but no line
    // to be found.
    for (int i = 0; i < 3; ++i)
        same->addPoint(ProbedPt(PosVec(1, 1, 0), UnitVec(0, -1, 0), CountPtr<ProbeTip>()));
    PosVec before, after;
    ASSERT_TRUE(f->getMathFeat()->getStart(before));
    // The points are replaced in the result, which is where refit takes them from, and not through
    // featurePoints.
    f->getMathFeat()->setProbedPoints(same);
    const FitChange failed = f->refit(0);
    EXPECT_FALSE(failed);
    EXPECT_NE(failed.fitStatus, 0);
    ASSERT_TRUE(f->getMathFeat()->getStart(after));
    // Compared exactly, since the old line has to be kept and not calculated anew.
    EXPECT_EQ(after.x(), before.x());
    EXPECT_EQ(after.y(), before.y());
}

TEST_F(LineFeatureTest, tolerancesFollowTheCurrentGroup)
{
    LineFeature line;
    Stack<ToleranceGroup> groups;
    line.getToleranceGroups(groups);
    std::vector<int32_t> popped;
    // The start value is only a place for pop to write to; it does not choose a group. The
    // expected list is in popping order, last pushed first.
    ToleranceGroup group = kTolGroupPosition;
    while (groups.pop(group))
        popped.push_back(group);
    EXPECT_EQ(popped, (std::vector<int32_t>{0, 4, 5, 7, 9}));

    TextArray names;
    line.getToleranceNames(names);
    EXPECT_EQ(names.count(), 0u);
    // No names are offered until a tolerance has been added, and its group decides which ones
    // appear. With this one there are two, and index 1 is the angle.
    line.tolerances().add(createToleranceOfType(19, 1, 5));  // a line angle: group 9
    line.getToleranceNames(names);
    ASSERT_EQ(names.count(), 2u);
    CountPtr<String> name;
    ASSERT_TRUE(names.get(1, name));
    EXPECT_EQ(lineStr(*name), lineText("TolAngle"));
}

TEST_F(LineFeatureTest, theAngleRowIsRefusedWhileAProgramIsRecorded)
{
    CountPtr<Feature> f = measuredLine(3);
    ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
    std::vector<ProgramStep*> steps = {new TestStep(TestStep::kNext, 11), new TestStep(TestStep::kNext, 12),
                                       new TestStep(TestStep::kNext, 13)};
    recordProgram("Lines", steps);
    gProgramControl.edit();
    ASSERT_TRUE(gProgramCursor.selectRow(1));
    list().raiseNext(20);
    // The answer is queued before appendInsert, which raises the question and would otherwise find
    // no reply waiting.
    answerEnter();  // "ProgramInsert": Yes
    gProgramControl.appendInsert();
    ASSERT_TRUE(gProgramManager.isRecordingFirstPass());
    // Measured while inserting: the edit read the program and its part from the file.
    list().add(f);
    PosVec before, after;
    ASSERT_TRUE(f->getMathFeat()->getStart(before));
    // Queued ahead for the refusal message that zeroOnFeature shows.
    answerEnter();
    EXPECT_FALSE(f->zeroOnFeature(2));
    EXPECT_EQ(countMessages("PrgOpNotAllowed"), 1);
    ASSERT_TRUE(f->getMathFeat()->getStart(after));
    // The start point would have moved if the system had been turned, so an unchanged x shows that
    // the refusal came before the alignment took effect.
    EXPECT_EQ(after.x(), before.x());
}
