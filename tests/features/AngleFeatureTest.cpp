/*
 * Checks the angle feature through its life: measured from hits on two legs, switched between its
 * four types, rebuilt from parent lines, written and read as a record, and drawn. A measured angle
 * splits its hits by the leg count and changes type by moving its own leg ends, while a
 * constructed one changes type by running another construction on its parents. The tests depend on
 * global state, namely the system projection, the construction manager, the feature list and the
 * draw queue. The fixture therefore sets the XY projection and registers the construction rows
 * before an angle is finished.
 */
#include "FeatureFixture.h"

#include "constructions/AngleConstructions.h"
#include "constructions/ConstructionManager.h"
#include "constructions/ConstructionTable.h"
#include "features/core/AngleFeature.h"
#include "features/core/FeaturePoints.h"
#include "features/core/LineFeature.h"
#include "features/view/FeatureView.h"
#include "geometry/core/MathAngle.h"
#include "geometry/core/ProbedPointList.h"
#include "graphicsapi/core/ScrBitmap.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/partview/FsDraw.h"
#include "graphicsapi/partview/PartView.h"
#include "misc/SystemProjection.h"
#include "module/ParamList.h"
#include "storage/TokenFile.h"
#include "support/TestSupport.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kDeg = M_PI / 180.0;

// The std::string is built before the temporary QuickString is destroyed, so the result does not
// point into it.
std::string angleStr(const String& s) { return QuickString(s).c_str(); }

// Gives the text that a key should show: the translation when a text list is loaded, otherwise the
// key itself. The expectations hold in either case.
std::string angleKey(const char* key)
{
    return angleStr(gCurrentText.isValid() ? gCurrentText->getText(key) : String(key));
}

// The cast is unchecked, so pass only features whose math feature is a MathAngle.
MathAngle& angleOf(const CountPtr<Feature>& f) { return static_cast<MathAngle&>(*f->getMathFeat()); }

PosVec startOf(const CountPtr<Feature>& f)
{
    PosVec p;
    f->getMathFeat()->getStart(p);
    return p;
}

PosVec endOf(const CountPtr<Feature>& f)
{
    PosVec p;
    f->getMathFeat()->getEnd(p);
    return p;
}

// Hits along the direction at `degrees` from the corner (2, 1), at the distances given.
void addLeg(ProbedPointList& list, double degrees, std::initializer_list<double> distances)
{
    // (c, s) points along the leg and (-s, c) is square to it, which serves as the hit's normal.
    // At 30 degrees and distance 2 the hit is at about (3.732, 2).
    const double c = std::cos(degrees * kDeg), s = std::sin(degrees * kDeg);
    for (double d : distances)
        list.addPoint(ProbedPt(PosVec(2 + d * c, 1 + d * s, 0), UnitVec(-s, c, 0), CountPtr<ProbeTip>()));
}

using AngleBytes = std::vector<uint8_t>;

AngleBytes writeAngleStream(const std::function<void(TokenFile&)>& body)
{
    TokenFile file;
    EXPECT_TRUE(file.open("angle", "wb", File::kHeap));
    body(file);
    file.close();
    // The bytes are copied out because the heap file ends with this function. Closing comes first,
    // so the copy has all that was written.
    return AngleBytes(file.getData(), file.getData() + file.getSize());
}

// False means either that the bytes could not be opened or that the body refused them; the tests
// that expect a refusal do not tell the two apart.
bool readAngleStream(const AngleBytes& bytes, const std::function<bool(TokenFile&)>& body)
{
    TokenFile file;
    if (!file.open("angle", "rb", File::kHeap, bytes.data(), uint32_t(bytes.size())))
        return false;
    const bool ok = body(file);
    file.close();
    return ok;
}

// Queued part-view shapes of a type and colour.
int queuedAngleShapes(uint8_t type, uint16_t color)
{
    int n = 0;
    for (auto* node = gDrawPrimitives.firstPos(); gDrawPrimitives.validPos(node);
         node = gDrawPrimitives.nextPos(node)) {
        DrawPrimitive p;
        gDrawPrimitives.getPos(node, p);
        // The comparison adds 1 for a match and 0 otherwise.
        n += p.type == type && p.color == color;
    }
    return n;
}

}  // namespace

// The projection is global, so the old code is kept and put back. The construction rows are
// cleared before they are registered, so that rows left from elsewhere do not add candidates to
// the counts.
class AngleFeatureTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        mProjection = gSystemProjection.getCode();
        gSystemProjection.setCode(Projection::kXY);
        gConstructionManager.removeAll();
        registerConstructionRows(gConstructionManager, false, 0);
    }
    void TearDown() override
    {
        gConstructionManager.removeAll();
        gSystemProjection.setCode(mProjection);
        FeatureTest::TearDown();
    }
    // Four hits along 0 degrees, then five along 30 degrees.
    static CountPtr<Feature> measuredAngle(int32_t legCount)
    {
        auto* angle = new AngleFeature;
        // The CountPtr owns the feature from here on. The raw pointer is kept only to reach
        // setLegCount and stays valid while f lives.
        CountPtr<Feature> f(angle);
        CountPtr<ProbedPointList> hits(new ProbedPointList);
        addLeg(*hits, 0.0, {1, 2, 3, 4});
        addLeg(*hits, 30.0, {1, 2, 3, 4, 5});
        featurePoints::setProbedPointList(*f, hits);
        f->counts().setPointCount(hits->count());
        // The leg count is the number of hits in the first leg; the rest belong to the second.
        // With 4 the nine hits split into the two directions they were made from.
        angle->setLegCount(legCount);
        return f;
    }
    int32_t mProjection = 0;
};

TEST_F(AngleFeatureTest, twoLegsSplitByTheLegCountGiveTheIntersectionAngle)
{
    CountPtr<Feature> f = measuredAngle(4);
    // The measurement finishes in place: the result is the same feature object, not a new one.
    ASSERT_EQ(&*f->finishMeasurement(f).feature, &*f);
    EXPECT_EQ(f->getTypeCode(), 0);
    EXPECT_NEAR(f->values().getAngle() / kDeg, 30.0, 1e-9) << "a hit in the wrong leg bends its line";
    EXPECT_TRUE(angleOf(f).getCenterPos() == PosVec(2, 1, 0));
    // The absolute value accepts a segment pointing either way along the leg.
    EXPECT_NEAR(std::fabs(angleOf(f).getFirstSegment().x()), 1.0, 1e-9) << "along the first leg";
    CountPtr<ConstructionList> list = f->binding().getConstructionList();
    ASSERT_TRUE(list.isValid());
    EXPECT_EQ(list->count(), 4u) << "two lines of one plane: the four kinds";
    EXPECT_EQ(f->getLegCount(), 4);

    // With 0 the first leg is empty, and with 8 the second has just one of the nine hits. A line
    // needs two points, so neither gives an angle.
    for (int32_t legs : {0, 8}) {
        SCOPED_TRACE(legs);
        CountPtr<Feature> bad = measuredAngle(legs);
        EXPECT_FALSE(bad->finishMeasurement(bad).feature.isValid()) << "a leg without two points";
    }
    LogCapture log;
    CountPtr<Feature> none(new AngleFeature);
    EXPECT_FALSE(none->finishMeasurement(none).feature.isValid());
    EXPECT_TRUE(log.contains("ProbedPtList is empty!"));
}

TEST_F(AngleFeatureTest, theTypeCyclesAndMovesTheLegEndsOfAMeasuredAngle)
{
    CountPtr<Feature> f(new AngleFeature);
    // The feature has a point count and no construction, so a type change must work on the
    // positions set below.
    f->counts().setPointCount(8);
    MathAngle& angle = angleOf(f);
    angle.setCenterPos(PosVec(0, 0, 0));
    angle.setStartPos(PosVec(1, 0, 0));
    angle.setEndPos(PosVec(0, 1, 0));
    angle.setLineSegments(PosVec(0.5, 0, 0), PosVec(2, 0, 0), PosVec(0, 0.5, 0), PosVec(0, 2, 0));
    struct Step {
        int32_t type;
        PosVec start, end;
        double shown;
    };
    // The shown angle is the counterclockwise sweep from start to end: for type 2 from (1, 0)
    // round to (0, -1) is 270. At 90 degrees types 2 and 3 show the same value, as do 0 and 1, so
    // only the positions tell them apart. The types are taken out of order, so each change starts
    // from the type of the step before.
    const Step steps[] = {
        {2, PosVec(1, 0, 0), PosVec(0, -1, 0), 270},
        {3, PosVec(0, 1, 0), PosVec(1, 0, 0), 270},
        {1, PosVec(0, 1, 0), PosVec(-1, 0, 0), 90},
        {0, PosVec(1, 0, 0), PosVec(0, 1, 0), 90},
    };
    auto* feature = static_cast<AngleFeature*>(&*f);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.type);
        ASSERT_TRUE(f->zeroOnFeature(s.type));
        EXPECT_EQ(feature->getAngleType(), s.type);
        EXPECT_TRUE(startOf(f) == s.start);
        EXPECT_TRUE(endOf(f) == s.end);
        EXPECT_NEAR(f->values().getAngle() / kDeg, s.shown, 1e-9);
    }
    String label, second, value;
    QuickString valueAction;
    LabelToggle labelToggle = LabelToggle::kNone;
    int32_t kind = 0;
    f->zeroOnFeature(3);
    ASSERT_TRUE(f->getResultRow(0, label, second, value, valueAction, kind, labelToggle));
    // The row shows the type counted from 1, so type 3 reads "4".
    EXPECT_EQ(angleStr(second), "4");
    EXPECT_EQ(angleStr(label), angleKey("ThetaAxisLabel"));
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(labelToggle, LabelToggle::kAngleType);
    EXPECT_EQ(valueAction.length(), 0u);
    // There is no second row, yet the call still sets the toggle to kPositionDisplay; callers get
    // a changed value along with the false.
    EXPECT_FALSE(f->getResultRow(1, label, second, value, valueAction, kind, labelToggle));
    EXPECT_EQ(labelToggle, LabelToggle::kPositionDisplay);
    EXPECT_FALSE(f->getInfoRow(0, label, second, value, kind));

    // Four steps of the cycle come back to the start, and so do the positions.
    const PosVec start = startOf(f), end = endOf(f);
    std::vector<int32_t> seen;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(f->zeroOnFeature(AngleFeature::kNextType));
        seen.push_back(feature->getAngleType());
    }
    // The cycle starts at type 3, so the first step wraps to 0.
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(startOf(f) == start);
    EXPECT_TRUE(endOf(f) == end);

    // refit sets the type the same way; neither moves parallel legs nor takes a type outside 0..3.
    ASSERT_TRUE(f->refit(0));
    EXPECT_TRUE(startOf(f) == PosVec(1, 0, 0));
    EXPECT_EQ(f->getFitType(), 0);
    EXPECT_FALSE(f->refit(4));
    EXPECT_FALSE(f->zeroOnFeature(7));
    angle.setParallel(true);
    EXPECT_FALSE(f->refit(2));
    // The result is not checked here; what matters is that the type stays 0 while the legs are
    // parallel.
    f->zeroOnFeature(2);
    EXPECT_EQ(feature->getAngleType(), 0);
    // A type outside 0..3 gets the name of type 0.
    EXPECT_EQ(angleStr(AngleFeature::getAngleTypeName(9)), angleKey("ConIntAng"));
    EXPECT_EQ(angleStr(AngleFeature::getAngleTypeName(2)), angleKey("Con180plusAng"));
}

TEST_F(AngleFeatureTest, aConstructedAngleIsRebuiltByTheConstructionOfItsNewType)
{
    // The desktop holds the failure notice for its next paint.
    KeepGlobal<CountPtr<DesktopWindow>> keepDesktop(gDesktop);
    gDesktop = new DesktopWindow();
    CountPtr<Feature> first(new LineFeature), second(new LineFeature);
    auto line = [](const CountPtr<Feature>& f, const PosVec& s, const PosVec& e) {
        MathLine& l = static_cast<MathLine&>(*f->getMathFeat());
        l.setStartPos(s);
        l.setEndPos(e);
        l.setProjection(Projection::kXY);
    };
    // The two lines lie on the X and Y axes and do not touch; extended, they meet at the origin at
    // 90 degrees.
    line(first, PosVec(1, 0, 0), PosVec(3, 0, 0));
    line(second, PosVec(0, 1, 0), PosVec(0, 3, 0));
    list().add(first);
    list().add(second);

    CountPtr<Feature> f(new AngleFeature);
    // A later rebuild finds the parents in the feature list through these names, so both lines
    // must be in the list and stay there.
    CountPtr<ParentNameList> names(new ParentNameList);
    names->append(CountPtr<String>(new String(first->getName())));
    names->append(CountPtr<String>(new String(second->getName())));
    f->getMathFeat()->setParentNames(names);
    f->counts().setFeatureCount(2);
    ParentResults parents;
    parents.append(first->getMathFeat());
    parents.append(second->getMathFeat());
    CountPtr<ConstructionList> candidates(new ConstructionList);
    CountPtr<Construction> chosen;
    // The result starts as the feature's own math feature, so the construction fills f directly
    // and its angle can be read without setting it again.
    CountPtr<MathFeat> result = f->getMathFeat();
    ASSERT_TRUE(gConstructionManager.construct(0, parents, *candidates, chosen, result));
    // A type change picks its construction from these candidates; the chosen one must match type
    // 0, which the feature starts with.
    f->binding().setConstruction(chosen);
    f->binding().setConstructionList(candidates);
    list().add(f);
    gLastFeature = f;
    EXPECT_NEAR(f->values().getAngle() / kDeg, 90.0, 1e-9);

    ASSERT_TRUE(f->zeroOnFeature(AngleFeature::kNextType));
    EXPECT_EQ(angleStr(f->binding().getConstruction()->getKey()), "ConCompAng");
    EXPECT_EQ(static_cast<AngleFeature&>(*f).getAngleType(), 1);
    ASSERT_TRUE(f->zeroOnFeature(2));
    EXPECT_EQ(angleStr(f->binding().getConstruction()->getKey()), "Con180plusAng");
    // Type 2 adds 180 to the 90 between the lines.
    EXPECT_NEAR(f->values().getAngle() / kDeg, 270.0, 1e-9);
    EXPECT_EQ(gDesktop->getPendingFailure(), 0);

    // A parent gone from the list: the rebuild fails and says so; the type is stored anyway.
    list().removeById(second->getId());
    ASSERT_TRUE(f->zeroOnFeature(3));
    EXPECT_EQ(gDesktop->getPendingFailure(), 3) << "the construction's notice";
    // After the failed rebuild the two differ: the bound construction is still that of type 2,
    // while the stored type is 3. Code that needs the geometry's real kind cannot go by the type
    // alone.
    EXPECT_EQ(angleStr(f->binding().getConstruction()->getKey()), "Con180plusAng");
    EXPECT_EQ(static_cast<AngleFeature&>(*f).getAngleType(), 3);
}

TEST_F(AngleFeatureTest, theRecordKeepsTheLegCountAndRefusesABadOne)
{
    CountPtr<Feature> f = measuredAngle(4);
    ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
    f->setId(3);
    f->setName(String("3"));
    const AngleBytes bytes = writeAngleStream([&](TokenFile& file) { EXPECT_TRUE(f->write(file)); });
    CountPtr<Feature> back(new AngleFeature);
    ASSERT_TRUE(readAngleStream(bytes, [&](TokenFile& file) { return back->read(file); }));
    EXPECT_EQ(back->getLegCount(), 4);
    EXPECT_EQ(back->getId(), 3);
    EXPECT_NEAR(back->values().getAngle(), f->values().getAngle(), 1e-12);

    // Records written by hand around an ordinary feature record.
    CountPtr<Feature> plain(new Feature);
    // The ordinary record has the id 5, unlike the 3 that back already holds. If a refused record
    // were partly taken over, the id would show it.
    plain->setMathFeat(CountPtr<MathFeat>(new MathAngle));
    plain->setId(5);
    struct Case {
        const char* name;
        bool withLegs;
        int32_t legs;
    };
    const Case cases[] = {
        {"no LegCount", false, 0}, {"LegCount below 0", true, -1}, {"LegCount too large", true, 5000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AngleBytes made = writeAngleStream([&](TokenFile& file) {
            // The scope object ends with this lambda, before writeAngleStream closes the file.
            TokenScope scope(file, "AngleFeature");
            if (c.withLegs)
                file.writeInt("LegCount", c.legs);
            plain->write(file);
        });
        EXPECT_FALSE(readAngleStream(made, [&](TokenFile& file) { return back->read(file); }));
        // The leg count of 4 comes from the good record read above, so back must not be replaced
        // inside the loop.
        EXPECT_EQ(back->getLegCount(), 4) << "nothing changed";
        EXPECT_EQ(back->getId(), 3);
    }
}

TEST_F(AngleFeatureTest, textsPromptsIconAndTolerances)
{
    AngleFeature angle;
    EXPECT_EQ(angleStr(angle.getTypeText()), angleKey("TypeAngle"));
    EXPECT_EQ(angleStr(angle.getPrintedTypeText()), angleKey("PrintedTypeAngle"));
    EXPECT_EQ(std::string(angle.getProbePrompt().c_str()), "ProbeAngle1");
    EXPECT_EQ(std::string(angle.getConstructPrompt().c_str()), "ConstructAngle");
    EXPECT_EQ(angle.getMinPoints(), 2);
    EXPECT_EQ(angle.getMaxPoints(), 99);
    // This is a fresh angle, with neither hits nor a leg count set.
    EXPECT_TRUE(angle.hasNoLegs());
    EXPECT_TRUE(angle.hasAngle());
    EXPECT_FALSE(angle.hasPosition());
    ScrBitmap* icon = angle.getIcon();
    // A null icon has to stop the test here, since the next lines read through the pointer.
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 25u);
    EXPECT_EQ(icon->height, 20u);
    Stack<ToleranceGroup> groups;
    angle.getToleranceGroups(groups);
    // The start value differs from the expected one, so the group compared below must have come
    // from pop. The second pop fails because an angle has just that one group.
    ToleranceGroup group = kTolGroupPosition;
    ASSERT_TRUE(groups.pop(group));
    EXPECT_EQ(group, kTolGroupAngle);
    EXPECT_FALSE(groups.pop(group));
    TextArray names;
    angle.getToleranceNames(names);
    EXPECT_EQ(names.count(), 0u);
}

TEST_F(AngleFeatureTest, theViewShowsTheLegsAndTheArcButNoStamps)
{
    CountPtr<Feature> f = measuredAngle(4);
    ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
    ScrContext dc;
    const ScrRect pane(100, 100, 499, 399);
    constexpr uint16_t kLegs = 54172, kArc = 7936;
    // The queue is global and drawing adds to it, so it is emptied before each draw to count the
    // shapes of that draw alone.
    gDrawPrimitives.removeAll();
    drawFeatureView(*f, dc, pane, nullptr, false);
    // The sum is 0 only if none of the three colours has a stamp.
    EXPECT_EQ(queuedAngleShapes(kViewStamp, kArc) + queuedAngleShapes(kViewStamp, 3171) +
                  queuedAngleShapes(kViewStamp, 248),
              0);
    EXPECT_EQ(queuedAngleShapes(kViewLine, kLegs), 2);
    EXPECT_GE(queuedAngleShapes(kViewLine, kArc), 4) << "the arc in chords";

    angleOf(f).setParallel(true);
    gDrawPrimitives.removeAll();
    drawFeatureView(*f, dc, pane, nullptr, false);
    EXPECT_EQ(queuedAngleShapes(kViewLine, kLegs), 2);
    // Parallel legs have no corner to draw an arc around, so a single line in the arc's colour
    // joins them.
    EXPECT_EQ(queuedAngleShapes(kViewLine, kArc), 1) << "parallel legs: start to end";
    // Both drawing stores outlive the test, so they are emptied for the tests that follow.
    gDrawPrimitives.removeAll();
    gFsDraw.eraseAll();
}
