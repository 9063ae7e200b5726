/*
 * Checks what a feature shows to the operator: axis rows, count and coordinate system texts, the
 * tolerance verdict, datum roles and marked parents. Rows come from getResultRow, whose labels and
 * values depend on the result's projection and on the display mode in gDisplaySettings, which is
 * set to 0 before each test. Expected labels are text keys, as no language table is loaded; one
 * test installs its own TextList to prove that the words are looked up. Datum roles need the
 * feature in the list and its drel flag set.
 */
#include "FeatureFixture.h"

#include "features/core/FeatureConstruction.h"
#include "features/core/FeatureNeighbours.h"
#include "features/core/FeatureRows.h"
#include "features/core/ToleranceBinding.h"
#include "geometry/core/Datum.h"
#include "geometry/core/MathCylinder.h"
#include "misc/DisplaySettings.h"
#include "support/TestSupport.h"
#include "text/TextList.h"
#include "tolerances/core/BiDir2Tol.h"
#include "tolerances/core/ToleranceKinds.h"

#include <cmath>
#include <string>

namespace {

// The temporary QuickString lives until the end of the statement, long enough for its characters
// to be copied.
std::string str(const String& s) { return std::string(QuickString(s).c_str()); }

// Texts are their keys here (no language tables).
class DisplayTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        gDisplaySettings->setDisplayMode(0);
    }

    static CountPtr<Feature> circleAt(double x, double y, double z, int32_t projection)
    {
        MathCircle* circle = new MathCircle;
        circle->setCenterPos(PosVec(x, y, z));
        circle->setRadius(10.0);
        circle->setProjection(projection);
        return feature(1, "1", circle);
    }

    // Gathers the output arguments of getResultRow; kind starts at -1, so a value that was never
    // written is recognisable.
    struct Row {
        bool exists = false;
        String label, second, value;
        QuickString valueAction;
        LabelToggle labelToggle = LabelToggle::kNone;
        int32_t kind = -1;
    };
    static Row row(Feature& f, int32_t n)
    {
        Row r;
        r.exists = f.getResultRow(n, r.label, r.second, r.value, r.valueAction, r.kind, r.labelToggle);
        return r;
    }
};

TEST_F(DisplayTest, aYzCircleShowsYAndZWithoutAZRow)
{
    // Three different coordinates, so a mixed-up axis shows in the value: Y is 2, Z is 3, and X =
    // 1 lies along the normal.
    CountPtr<Feature> f = circleAt(1.0, 2.0, 3.0, Projection::kYZ);
    Row r0 = row(*f, 0), r1 = row(*f, 1);
    ASSERT_TRUE(r0.exists && r1.exists);
    EXPECT_EQ(str(r0.label), "YAxisLabel");
    EXPECT_EQ(str(r0.value), defaultLinearText(2.0));
    EXPECT_EQ(str(r1.label), "ZAxisLabel");
    EXPECT_EQ(str(r1.value), defaultLinearText(3.0));
    EXPECT_EQ(std::string(r0.valueAction.c_str()), "zero");
    EXPECT_EQ(r0.kind, 0);
    EXPECT_TRUE(r0.second.isEmpty());
    EXPECT_FALSE(row(*f, 2).exists);
    EXPECT_FALSE(row(*f, 3).exists);
    // Axis 2 still answers, along the plane's normal.
    String second;
    int32_t kind = -1;
    EXPECT_EQ(str(f->getAxisLabel(2, second, kind)), "XAxisLabel");
    // Axis 2 has no row in this plane, yet its value can be read; axis 3 answers 0.
    EXPECT_EQ(f->values().getAxisValue(2, true), 1.0);
    EXPECT_EQ(f->values().getAxisValue(3, true), 0.0);
    EXPECT_EQ(str(f->values().formatAxisValue(3)), "7654.3210");
}

TEST_F(DisplayTest, polarModeShowsTheAngleCountedFromTheFirstAxis)
{
    gDisplaySettings->setDisplayMode(1);
    CountPtr<Feature> f = circleAt(0.0, -5.0, 0.0, Projection::kXY);
    // From the X axis to (0, -5) counts as 270 degrees, not -90, so the value is 3/2 pi. The
    // distance from the origin is 5.
    EXPECT_NEAR(f->values().getAxisValue(1, true), 3.0 * M_PI / 2.0, 1e-12);
    EXPECT_NEAR(f->values().getAxisValue(0, true), 5.0, 1e-12);
    EXPECT_NEAR(f->values().getAxisValue(1, false), -5.0, 1e-12) << "without the mode: Cartesian";
    Row r1 = row(*f, 1);
    ASSERT_TRUE(r1.exists);
    EXPECT_EQ(str(r1.label), "ThetaAxisLabel");
    EXPECT_EQ(str(r1.second), "XAxisLabel");
    EXPECT_EQ(r1.kind, 2);
    // The literal is split after \xB0 because a hex escape takes in all hex digits that follow,
    // and the zeros would become part of it.
    EXPECT_EQ(str(r1.value), " 270\xB0"
                             "00'00\"")
        << "(0, -5) from the X axis";
    EXPECT_EQ(str(row(*f, 0).label), "RAxisLabel");

    gDisplaySettings->setDisplayMode(2);
    // The origin has no direction, so each axis must still give 0 here rather than a leftover
    // angle.
    CountPtr<Feature> origin = circleAt(0.0, 0.0, 0.0, Projection::kXY);
    for (int16_t axis = 0; axis < 3; ++axis)
        EXPECT_EQ(origin->values().getAxisValue(axis, true), 0.0) << axis;
}

TEST_F(DisplayTest, aSpaceCylinderIsShownInThePlaneAcrossItsAxis)
{
    MathCylinder* cylinder = new MathCylinder;
    cylinder->setStartPos(PosVec(0.0, 0.0, 0.0));
    // The axis (10, 1, 2) runs mostly along X, so Y and Z become the first two axes and X the
    // third.
    cylinder->setEndPos(PosVec(10.0, 1.0, 2.0));
    cylinder->setProjection(Projection::k3D);
    CountPtr<Feature> f = feature(1, "1", cylinder);
    EXPECT_EQ(f->values().getAxisValue(0, false), f->values().getY());
    EXPECT_EQ(f->values().getAxisValue(1, false), f->values().getZ());
    EXPECT_EQ(f->values().getAxisValue(2, false), f->values().getX());
}

TEST_F(DisplayTest, countsUcsAndThePromptOfAFeatureWithoutResult)
{
    // The count's "of" and the missing result's word are the unit's language's.
    KeepGlobal<CountPtr<TextList>> kept(gCurrentText);
    gCurrentText = new TextList;
    gCurrentText->init();
    gCurrentText->insert("OfNeeded", String("von #"));
    gCurrentText->insert("Error", String("Fehler"));
    CountPtr<Feature> bare = feature(1, "1");
    // A point count alone is not enough: without a result the count text stays empty.
    bare->counts().setPointCount(9);
    // Axis values answer 1000000.0 when there is no result, unlike getX() and its kin, which
    // answer 0.0.
    EXPECT_EQ(bare->values().getAxisValue(0, true), 1000000.0);
    EXPECT_EQ(bare->values().getNominalAxisValue(1, true), 1000000.0);
    // Both outputs are seeded: the second label must be cleared, while kind keeps its 7.
    String second("x");
    int32_t kind = 7;
    EXPECT_TRUE(bare->getAxisLabel(0, second, kind).isEmpty());
    EXPECT_TRUE(second.isEmpty());
    EXPECT_EQ(kind, 7);
    EXPECT_TRUE(featureRows::getCountText(*bare).isEmpty());
    EXPECT_EQ(str(bare->values().getUcsText()), "Fehler");
    EXPECT_EQ(std::string(featureRows::getProbeAllPrompt(*bare).c_str()), "ProbeMagics");

    CountPtr<Feature> f = circleAt(0, 0, 0, Projection::kXY);
    CountPtr<ProbedPointList> points(new ProbedPointList);
    // Seven points in the list against a count of 9 on the feature. The text shows both, with the
    // 9 put in place of the # of "OfNeeded".
    for (int i = 0; i < 7; ++i)
        points->addPoint(ProbedPt());
    f->getMathFeat()->setProbedPoints(points);
    f->counts().setPointCount(9);
    EXPECT_EQ(str(featureRows::getCountText(*f)), "7 von 9");
    // The same feature gives another text at once, so the pattern is looked up on each call and
    // not kept.
    gCurrentText = new TextList;
    gCurrentText->init();
    gCurrentText->insert("OfNeeded", String("/ #"));
    EXPECT_EQ(str(featureRows::getCountText(*f)), "7 / 9");
    gCurrentText = nullptr;  // the labels below are their keys
    EXPECT_EQ(str(featureRows::getCountLabel(*f)), "NumPts");
    // When both numbers agree, the "of" part is dropped.
    f->counts().setPointCount(7);
    EXPECT_EQ(str(featureRows::getCountText(*f)), "7");
    // The list still holds seven points, but a count of 0 decides: the feature reads as created
    // and has no count text.
    f->counts().setPointCount(0);
    EXPECT_EQ(str(featureRows::getCountLabel(*f)), "Created");
    EXPECT_TRUE(featureRows::getCountText(*f).isEmpty());
    // With no points but two source features, label and number switch to the features.
    f->counts().setFeatureCount(2);
    EXPECT_EQ(str(featureRows::getCountLabel(*f)), "NumFeatures");
    EXPECT_EQ(str(featureRows::getCountText(*f)), "2");

    EXPECT_EQ(str(f->values().getUcsText()), "  T");
    // Without an index the text ends in T; with one, the number takes that place.
    f->getMathFeat()->traits().setUcsIndex(3);
    EXPECT_EQ(str(f->values().getUcsText()), "  3");
}

// A class that lists the groups of a circle.
class GroupedFeature : public Feature {
public:
    void getToleranceGroups(Stack<ToleranceGroup>& groups) override
    {
        // The caller's stack may already hold entries, so it is emptied first.
        groups.removeAll();
        groups.push(kTolGroupPosition);
        groups.push(kTolGroupCircularity);
    }
};

TEST_F(DisplayTest, theVerdictFailsOnAnyFailurePassesOnAPassAndIsOpenOtherwise)
{
    struct Case {
        // -1 means that no such tolerance is added. A result of 1 is a failure and outweighs a 2
        // in either position; 2 is a pass; 0 leaves the verdict open.
        int32_t position, circularity, verdict;
    } cases[] = {{2, 1, 1}, {2, -1, 2}, {1, 2, 1}, {0, 0, 0}, {-1, -1, 0}, {-1, 2, 2}};
    for (const Case& c : cases) {
        GroupedFeature f;
        if (c.position >= 0) {
            CountPtr<Tol> t(new BiDir2Tol(1, 1));
            t->setResult(c.position);
            f.tolerances().add(t);
        }
        if (c.circularity >= 0) {
            CountPtr<Tol> t = createToleranceOfType(kTolTypeCircularity, 1, 1);
            t->setResult(c.circularity);
            f.tolerances().add(t);
        }
        EXPECT_EQ(toleranceBinding::getOverallResult(f), c.verdict) << c.position << " " << c.circularity;
    }
}

TEST_F(DisplayTest, datumRowsFollowTheRoleAndThePlane)
{
    CountPtr<Feature> circle = circleAt(1, 2, 3, Projection::kXY);
    // The id is set before the feature joins the list, because the datum refers to it by id.
    circle->setId(5);
    circle->flags().setDrel();
    list().add(circle);  // the datum clears ids no longer in the list
    // For an XY circle the third slot makes row 0 a datum element, and the fourth slot does the
    // same for row 1.
    gDatum->setDatumFeatureIds(0, 0, 5, 0, 0);
    EXPECT_TRUE(featureConstruction::isDatumElement(*circle, 0));
    EXPECT_FALSE(featureConstruction::isDatumElement(*circle, 1));
    gDatum->setDatumFeatureIds(0, 0, 0, 5, 0);
    EXPECT_FALSE(featureConstruction::isDatumElement(*circle, 0));
    EXPECT_TRUE(featureConstruction::isDatumElement(*circle, 1));

    // The fifth slot belongs to row 2, which exists just with the Z axis on.
    gSystemConfig.setZAxisEnabled(true);
    MathPoint* point = new MathPoint;
    point->setProjection(Projection::k3D);
    CountPtr<Feature> p = feature(6, "6", point);
    p->flags().setDrel();
    list().add(p);
    gDatum->setDatumFeatureIds(0, 0, 0, 0, 6);
    ASSERT_TRUE(p->values().hasZRow());
    EXPECT_TRUE(featureConstruction::isDatumElement(*p, 2));
    // Copying does not carry the drel flag over, so the copy has the same id and result but no
    // role.
    Feature notRelated(*p);
    EXPECT_FALSE(featureConstruction::isDatumElement(notRelated, 2)) << "drel clear";
}

TEST_F(DisplayTest, markingTheParentsCountsOnlyThoseInTheList)
{
    list().add(feature(1, "A", new MathPoint));
    list().add(feature(2, "B", new MathPoint));
    CountPtr<Feature> f = constructed(3, "C", {"B", "gone", "A"});
    // Zeroed first, so the count comes from this call alone.
    gParentCount = 0;
    featureConstruction::markParents(*f);
    EXPECT_EQ(gParentCount, 2);
    // B is marked first and A after it, and the latest mark leads, hence 1 before 2. The name
    // "gone" is passed over.
    EXPECT_EQ(markedIds(), (std::vector<long>{1, 2}));
    gParentCount = 0;
}

}  // namespace
