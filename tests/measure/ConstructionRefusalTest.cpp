// A construction refused by one of its rules says why, in the log and in the operator's box: the
// parents marked in the feature list, the construction's finish run as the FINISH key runs it,
// then the desktop's paint shows the box. A refusal without a rule keeps the general notice.
#include "MeasureFixture.h"

#include "../constructions/HandMadeParents.h"
#include "constructions/ConstructionManager.h"
#include "features/core/DistanceFeature.h"
#include "features/core/LineFeature.h"
#include "features/core/PlaneFeature.h"
#include "features/core/PointFeature.h"
#include "measure/Finish.h"
#include "misc/SystemConfig.h"
#include "support/TestSupport.h"
#include "text/EnglishText.h"
#include "text/TextList.h"
#include "ui/FailureNotices.h"
#include "ui/PaintEvents.h"
#include "ui/PaintScheduler.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace handMade;

// Each test runs with a freshly loaded English table, full 3D on and the constructions registered
// anew; TearDown puts back the saved texts and flag.
class ConstructionRefusal : public MeasureTest {
protected:
    void SetUp() override
    {
        MeasureTest::SetUp();
        // The unit's English texts, and the whole table, the solids' constructions among them.
        mEnglish = gEnglishText;
        mCurrent = gCurrentText;
        gEnglishText = new TextList;
        loadEnglishText();
        // english() looks its keys up in gCurrentText, so the list just loaded has to be the
        // current one too.
        gCurrentText = gEnglishText;
        mFull3D = gSystemConfig.isFull3D();
        gSystemConfig.setFull3D(true);
        // Rebuilt only after full 3D is set, because the solids' constructions are wanted in the
        // table, and emptied first so that registerAll starts from nothing.
        gConstructionManager.removeAll();
        gConstructionManager.registerAll();
    }
    void TearDown() override
    {
        gEnglishText = mEnglish;
        gCurrentText = mCurrent;
        gSystemConfig.setFull3D(mFull3D);
        // The flag is back before the table is rebuilt, so what is left behind matches the
        // restored setting.
        gConstructionManager.removeAll();
        gConstructionManager.registerAll();
        MeasureTest::TearDown();
    }

    // The parents listed and marked, the construction of the type finished; the box its failure
    // shows once the desktop paints.
    std::string refusedBox(int32_t type, const std::vector<CountPtr<Feature>>& parents)
    {
        measure(type, {});
        for (const CountPtr<Feature>& parent : parents) {
            gFeatureList->add(parent);
            parent->setMarked(true);
        }
        // Boxes shown before this point are discarded, so the one returned below comes from this
        // finish.
        takeBoxes();
        const FinishResult finish = finishConstructedMeasurement();
        // EXPECT and not ASSERT, since a fatal assertion can only stand in a function that returns
        // void.
        EXPECT_EQ(finish.outcome, FinishResult::Outcome::kFitFailed);
        // After the finish the failure is only pending; the paint requested below shows it, so the
        // boxes are read after the flush and the events.
        EXPECT_EQ(gDesktop->getPendingFailure(), 3);
        gScreenPainted = true;
        gPaintScheduler.requestPaint();
        gPaintScheduler.flush();
        runEvents();
        const std::vector<std::string> boxes = takeBoxes();
        // The last box counts if several came up. With none, the placeholder makes the caller's
        // comparison fail with a readable text.
        return boxes.empty() ? std::string("(no box)") : boxes.back();
    }

    static std::string english(const char* key) { return plainText(gCurrentText->getText(key)); }

    bool mFull3D = false;
    CountPtr<TextList> mEnglish;
    CountPtr<TextList> mCurrent;
};

std::string joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

// Wraps a ready-made result in a feature of kind F, so a parent needs no measuring. F appears only
// in the body, so the caller has to name it.
template <typename F>
CountPtr<Feature> feature(const CountPtr<MathFeat>& result)
{
    CountPtr<Feature> f(new F);
    f->setMathFeat(result);
    return f;
}

const UnitVec kZ(0, 0, 1);
const UnitVec kX(1, 0, 0);

TEST_F(ConstructionRefusal, eachRuleNamesItsReasonInTheBoxAndTheLog)
{
    struct Case {
        const char* rule;
        int32_t type;
        // A function, so that each case builds its parents when its turn comes, after the feature
        // list is cleared.
        std::function<std::vector<CountPtr<Feature>>()> parents;
        const char* reason;      // text key; null: the general notice
        const char* refusedKey;  // the construction whose log line carries the reason
    };
    // The type alone does not pick the construction, the parents do too: type 7 with two lines
    // ends in ConLLInt, with three planes in Con3PlnInt.
    const Case cases[] = {
        {"parallel lines have no crossing", 7,
         [] {
             return std::vector{feature<LineFeature>(line(PosVec(0, 0, 0), PosVec(10, 0, 0))),
                                feature<LineFeature>(line(PosVec(0, 5, 0), PosVec(10, 5, 0)))};
         },
         "CFNoIntersect", "ConLLInt"},
        {"three planes, two of them parallel", 7,
         [] {
             // The plane x = 0 crosses both others, but z = 0 and z = 5 share no point, so the
             // three have none in common.
             return std::vector{feature<PlaneFeature>(plane(PosVec(0, 0, 0), kZ)),
                                feature<PlaneFeature>(plane(PosVec(0, 0, 5), kZ)),
                                feature<PlaneFeature>(plane(PosVec(0, 0, 0), kX))};
         },
         "CFNoCommonPoint", "Con3PlnInt"},
        {"parallel planes have no common line", 5,
         [] {
             return std::vector{feature<PlaneFeature>(plane(PosVec(0, 0, 0), kZ)),
                                feature<PlaneFeature>(plane(PosVec(0, 0, 5), kZ))};
         },
         "CFNoIntersect", "ConPlnPlnInt"},
        {"a line square to the plane it is projected on", 5,
         [] {
             // The line runs from z = 3 to z = 9 along the plane's normal, so its projection
             // shrinks to the single point (1, 2, 0) and has no direction.
             return std::vector{feature<PlaneFeature>(plane(PosVec(0, 0, 0), kZ)),
                                feature<LineFeature>(line(PosVec(1, 2, 3), PosVec(1, 2, 9), k3D))};
         },
         "CFSquareToPlane", "ConProjLineOnPln"},
        {"a line square to the plane it makes an angle with", 0,
         [] {
             return std::vector{feature<PlaneFeature>(plane(PosVec(0, 0, 0), kZ)),
                                feature<LineFeature>(line(PosVec(1, 2, 3), PosVec(1, 2, 9), k3D))};
         },
         "CFSquareToPlane", "ConIntAng"},
        {"a line from a zero distance", 5,
         [] { return std::vector{feature<DistanceFeature>(distance(PosVec(2, 3, 0), PosVec(2, 3, 0)))}; },
         "CFZeroLength", "ConDistLine"},
        {"a line through two coincident points", 5,
         [] {
             return std::vector{feature<PointFeature>(point(PosVec(2, 3, 0))),
                                feature<PointFeature>(point(PosVec(2, 3, 0)))};
         },
         "CFZeroLength", "ConTwoPtLine"},
        {"a circle through points on one line", 1,
         [] {
             return std::vector{feature<PointFeature>(point(PosVec(0, 0, 0))),
                                feature<PointFeature>(point(PosVec(1, 1, 0))),
                                feature<PointFeature>(point(PosVec(2, 2, 0)))};
         },
         "CFColinear", "ConLSBFCircle"},
        {"a sphere through points in one plane", 9,
         [] {
             // All four lie at z = 1 on a circle of radius 5, and a sphere centred anywhere on the
             // Z axis can pass through them, so none is determined.
             return std::vector{feature<PointFeature>(point(PosVec(5, 0, 1), k3D)),
                                feature<PointFeature>(point(PosVec(0, 5, 1), k3D)),
                                feature<PointFeature>(point(PosVec(-5, 0, 1), k3D)),
                                feature<PointFeature>(point(PosVec(0, -5, 1), k3D))};
         },
         "CFCoplanar", "ConLSBFSphere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Parents of the case before are still marked in the list and would join this case's own.
        gFeatureList->clear();
        LogCapture log;
        const std::string box = refusedBox(c.type, c.parents());
        const std::string reason = english(c.reason);
        // Checked first, because with an empty text the comparisons below would prove nothing
        // about the reason.
        ASSERT_FALSE(reason.empty()) << c.reason << " has an English text";
        EXPECT_EQ(box, english("CFGeneric") + " " + reason);
        // The construction's name is a text as well, looked up by its key, so the first case
        // expects ConLLInt's text, then "failed" and CFNoIntersect's text in brackets.
        const std::string line = "construction: " + english(c.refusedKey) + " failed (" + reason + ")";
        const std::vector<std::string> lines = log.lines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << "no line \"" << line << "\" in:\n"
                                                                            << joined(lines);
    }
}

TEST_F(ConstructionRefusal, aRefusalWithoutARuleKeepsTheGeneralNotice)
{
    // A line of one parent that is not linear: no construction applies, none names a reason.
    const std::string box = refusedBox(5, {feature<PointFeature>(point(PosVec(2, 3, 0)))});
    // Written out in full, unlike the cases above, so this also pins the wording of the notice and
    // shows that nothing follows it.
    EXPECT_EQ(box, "The attempted construction has failed.  Please try again.");
    EXPECT_STREQ(gFailureNotices.reason(), "");
}

}  // namespace
