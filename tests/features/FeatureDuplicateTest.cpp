/*
 * Checks what a feature leaves behind when it is duplicated, and when one of its display rows is
 * zeroed or aligned on. The fixture registers one construction per feature type and builds
 * features with known coordinates in the current frame. Zeroing the last feature acts on it
 * directly, while an older one is first duplicated so that the change lands on a copy at the end
 * of the list. Frame, undo stack, group counter, step count and the two global feature pointers
 * are then compared before and after an undo. The closing test maps display rows to machine axes
 * without the fixture.
 */
#include "FeatureFixture.h"

#include "constructions/ConstructionCriteria.h"
#include "constructions/ConstructionManager.h"
#include "constructions/DuplicateConstructions.h"
#include "features/core/CircleFeature.h"
#include "features/core/ConeFeature.h"
#include "features/core/CylinderFeature.h"
#include "features/core/FeatureDuplication.h"
#include "features/core/LevelFeature.h"
#include "features/core/LineFeature.h"
#include "features/core/PlaneFeature.h"
#include "features/core/PointFeature.h"
#include "features/core/SphereFeature.h"
#include "features/core/UndoDuplicate.h"
#include "geometry/core/MathCone.h"
#include "geometry/core/MathCylinder.h"
#include "geometry/core/MathDistance.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/MathSphere.h"
#include "geometry/windows/DatumOperations.h"
#include "string/QuickString.h"
#include "support/fakes/RecordingMeasure.h"

#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// The constructed step the measurement module records for a duplicate.
class ConstructedStep : public ProgramStep {
public:
    // Undoing a duplicate takes off a step only when it is a constructed one, and this name is all
    // that the test step has to mark it as such.
    String getTypeName() override { return String("ProgramStepConstructed"); }
};

// The measurement's step recorder: the ids handed over, each with a step in the program.
struct RecordingSteps : RecordingMeasure {
    std::vector<int32_t> ids;
    void recordMeasureStep(const CountPtr<Feature>& feature) override
    {
        // The base class records first, then the id is kept and a step is added, so one duplicate
        // shows both as one entry in ids and as one more in stepCount().
        RecordingMeasure::recordMeasureStep(feature);
        ids.push_back(feature->getId());
        gProgramManager.addStep(new ConstructedStep);
    }
};

// The point and line duplicates belong to other constructions; these copy what the tests read.
bool copyPointForTest(ParentResults& parents, CountPtr<MathFeat>& result)
{
    ParentIterator walk(parents);
    walk.first();
    CountPtr<MathFeat> parent = takeNextParent(walk);
    PosVec position;
    // A missing parent, an empty result handle or a parent without a centre fails here, before the
    // result is touched.
    if (!parent.isValid() || !result.isValid() || !parent->getCenter(position))
        return false;
    // The unchecked cast relies on SetUp registering this algorithm for type 7 alone, the type of
    // a PointFeature.
    static_cast<MathPoint&>(*result).setPos(position);
    result->setProjection(parent->getProjectionCode());
    return true;
}

bool copyLineForTest(ParentResults& parents, CountPtr<MathFeat>& result)
{
    ParentIterator walk(parents);
    walk.first();
    CountPtr<MathFeat> parent = takeNextParent(walk);
    PosVec start, end;
    // Both ends are fetched into locals first, so a parent with a start but no end fails without
    // leaving a half-written line behind.
    if (!parent.isValid() || !result.isValid() || !parent->getStart(start) || !parent->getEnd(end))
        return false;
    static_cast<MathLine&>(*result).setStartPos(start);
    static_cast<MathLine&>(*result).setEndPos(end);
    result->setProjection(parent->getProjectionCode());
    return true;
}

void addDuplicate(const char* key, int32_t type, ConstructionAlgorithm algorithm)
{
    CountPtr<Construction> c(new Construction(String(key), String(key), 10, type, algorithm));
    // The two criteria limit the construction to a single parent of the given type, so a circle
    // can match only the entry registered for type 1.
    c->addCriterion(CountPtr<ConstructionCriteria>(new NumParents(1)));
    c->addCriterion(CountPtr<ConstructionCriteria>(new IsFeatureType(type, 1)));
    gConstructionManager.add(c);
}

// The std::string is built before the temporary QuickString is destroyed, so the pointer from
// c_str() is still valid while it is copied. A feature without a construction gives an empty key.
std::string keyOf(const CountPtr<Construction>& c) { return c.isValid() ? QuickString(c->getKey()).c_str() : ""; }

}  // namespace

class FeatureDuplicateTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        installDatumOperations();
        // Clearing first leaves the seven constructions below as the only candidates, so the key
        // read from a copy tells which algorithm was chosen.
        gConstructionManager.removeAll();
        addDuplicate("ConDupPt", 7, copyPointForTest);
        addDuplicate("ConDupLine", 5, copyLineForTest);
        addDuplicate("ConDupCircle", 1, constructDupCircle);
        addDuplicate("ConDupPlane", 6, constructDupPlane);
        addDuplicate("ConDupCylinder", 3, constructDupCylinder);
        addDuplicate("ConDupCone", 2, constructDupCone);
        addDuplicate("ConDupSphere", 9, constructDupSphere);
        findCurrentRefFrame(mFrame);
    }
    void TearDown() override
    {
        gConstructionManager.removeAll();
        restoreDatumOperations();
        // The handle is dropped before the base TearDown, so the fixture holds no reference to the
        // frame while that runs.
        mFrame = nullptr;
        FeatureTest::TearDown();
    }
    // Measured in the current frame and listed.
    CountPtr<Feature> listed(Feature* feature, int32_t projection = Projection::kXY)
    {
        // The CountPtr takes over the raw pointer, so callers pass a freshly made object and share
        // ownership through the returned handle.
        CountPtr<Feature> f(feature);
        f->getMathFeat()->setMeasureFrame(mFrame);
        f->getMathFeat()->setProjection(projection);
        list().add(f);
        return f;
    }
    CountPtr<Feature> point(double x, double y, double z)
    {
        PointFeature* p = new PointFeature;
        static_cast<MathPoint&>(*p->getMathFeat()).setPos(PosVec(x, y, z));
        return listed(p);
    }
    CountPtr<Feature> circle(double x, double y, double radius)
    {
        CircleFeature* c = new CircleFeature;
        MathCircle& result = static_cast<MathCircle&>(*c->getMathFeat());
        result.setCenterPos(PosVec(x, y, 0));
        result.setRadius(radius);
        return listed(c);
    }
    CountPtr<Feature> line(const PosVec& start, const PosVec& end)
    {
        LineFeature* l = new LineFeature;
        MathLine& result = static_cast<MathLine&>(*l->getMathFeat());
        result.setStartPos(start);
        result.setEndPos(end);
        return listed(l);
    }
    static CountPtr<Feature> last()
    {
        CountPtr<Feature> f;
        // An empty list would be asked for index -1, so the tests assert the count before they
        // call this.
        list().getAt(list().getCount() - 1, f);
        return f;
    }

    RecordingSteps mSteps;
    CountPtr<RefFrame> mFrame;
};

TEST_F(FeatureDuplicateTest, aDuplicateIsAConstructedCopyAtTheEndOfTheList)
{
    CountPtr<Feature> source = circle(5, 6, 2);
    // The marked point has nothing to do with the source. It shows that duplicating clears every
    // mark, and that the copy goes behind the last feature (index 2) and not behind its source at
    // index 0.
    point(1, 1, 0)->setMarked(true);
    gProgramManager.beginRecording();
    const int32_t steps = stepCount();

    source->duplicate();
    ASSERT_EQ(list().getCount(), 3);
    CountPtr<Feature> copy = last();
    ASSERT_NE(dynamic_cast<CircleFeature*>(&*copy), nullptr);
    EXPECT_NE(&*copy, &*source);
    EXPECT_NE(&*copy->getMathFeat(), &*source->getMathFeat()) << "a result of its own";
    // The copy is built from one parent feature and no probed points, so its counts are 1 and 0
    // whatever the source was measured from.
    EXPECT_EQ(copy->counts().getFeatureCount(), 1);
    EXPECT_EQ(copy->counts().getPointCount(), 0);
    EXPECT_EQ(keyOf(copy->binding().getConstruction()), "ConDupCircle");
    ASSERT_TRUE(copy->binding().getConstructionList().isValid());
    EXPECT_EQ(copy->binding().getConstructionList()->count(), 1u);
    CountPtr<ParentNameList> parents = copy->getParentNames();
    ASSERT_TRUE(parents.isValid());
    ASSERT_EQ(parents->count(), 1);
    CountPtr<String> parent;
    parents->getPos(parents->firstPos(), parent);
    // The parent is remembered by name, not by id or pointer.
    EXPECT_TRUE(*parent == source->getName());
    EXPECT_NEAR(copy->values().getX(), 5.0, 1e-9);
    EXPECT_NEAR(copy->values().getRadius(), source->values().getRadius(), 1e-12);
    EXPECT_EQ(copy->values().getProjectionCode(), Projection::kXY);
    EXPECT_EQ(&*gMeasuredFeature, &*copy);
    EXPECT_EQ(&*gLastFeature, &*copy);
    EXPECT_EQ(list().getCur(), 2);
    EXPECT_EQ(getMarkedFeatureCount(), 0);
    EXPECT_EQ(mSteps.ids, (std::vector<int32_t>{copy->getId()}));
    EXPECT_EQ(stepCount(), steps + 1);

    // The undo record is built by hand from the two ids. The copy handle keeps the removed feature
    // alive, so its id can still be read for the second undo below.
    UndoDuplicate(copy->getId(), source->getId()).undo();
    EXPECT_EQ(list().getCount(), 2);
    EXPECT_EQ(&*gLastFeature, &*source);
    EXPECT_EQ(&*gMeasuredFeature, &*source);
    EXPECT_EQ(stepCount(), steps) << "the constructed step went with the copy";
    // Undone again after the copy went by other means: the source is still made current.
    gLastFeature = nullptr;
    UndoDuplicate(copy->getId(), source->getId()).undo();
    EXPECT_EQ(&*gLastFeature, &*source);
    EXPECT_EQ(stepCount(), steps) << "only a constructed step is taken off";

    // Without a construction for its type nothing is added, made current or recorded.
    gConstructionManager.removeAll();
    source->duplicate();
    EXPECT_EQ(list().getCount(), 2);
    EXPECT_EQ(&*gMeasuredFeature, &*source);
    EXPECT_EQ(mSteps.ids.size(), 1u);
}

TEST_F(FeatureDuplicateTest, zeroingTheLastFeatureZeroesTheAxisOfTheRowDirectly)
{
    // The point is the only feature, hence the last, so row 0 is zeroed on itself: X goes from 3
    // to 0, Y stays 4, and no group is needed for a single undo record.
    CountPtr<Feature> p = point(3, 4, 0);
    const int32_t frame = gCurrentRefFrame;
    ASSERT_TRUE(p->zeroOnFeature(0));
    EXPECT_EQ(list().getCount(), 1) << "no duplicate";
    EXPECT_NEAR(p->values().getX(), 0.0, 1e-9);
    EXPECT_NEAR(p->values().getY(), 4.0, 1e-9);
    EXPECT_EQ(gInGroupUndo, 0);
    EXPECT_EQ(gUndoStack.count(), 1) << "the datum's own record";
    undoLast();
    EXPECT_EQ(gCurrentRefFrame, frame);
    EXPECT_NEAR(p->values().getX(), 3.0, 1e-9);

    // Row 2 of a circle in XY has no Z row: nothing is zeroed and no group stays open.
    CountPtr<Feature> c = circle(7, 8, 1);
    EXPECT_FALSE(c->zeroOnFeature(2));
    EXPECT_EQ(gCurrentRefFrame, frame);
    EXPECT_EQ(gInGroupUndo, 0);

    // A distance and a feature without result are not zeroed on.
    CountPtr<Feature> distance = feature(0, "", new MathDistance);
    list().add(distance);
    EXPECT_FALSE(distance->zeroOnFeature(0));
    // The fixture's feature() without arguments sets no result, which gives the second kind of
    // feature that is refused.
    CountPtr<Feature> empty = feature();
    list().add(empty);
    EXPECT_FALSE(empty->zeroOnFeature(0));
    EXPECT_EQ(gCurrentRefFrame, frame);
    EXPECT_EQ(gInGroupUndo, 0);
    // The one record was used up by undoLast() above, so a zero here means that none of the
    // refused calls pushed anything.
    EXPECT_EQ(gUndoStack.count(), 0);
}

TEST_F(FeatureDuplicateTest, zeroingAnOlderFeatureZeroesItsDuplicateAndOneUndoRevertsBoth)
{
    gProgramManager.beginRecording();
    const int32_t steps = stepCount();
    CountPtr<Feature> c = circle(5, 6, 2);
    // The line added behind the circle makes the circle an older feature, which forces the
    // duplicate before the zero.
    line(PosVec(0, 10, 0), PosVec(10, 10, 0));
    const int32_t frame = gCurrentRefFrame;

    ASSERT_TRUE(c->zeroOnFeature(1));
    ASSERT_EQ(list().getCount(), 3);
    CountPtr<Feature> copy = last();
    EXPECT_EQ(copy->getTypeCode(), 1);
    EXPECT_NEAR(copy->values().getY(), 0.0, 1e-9);
    EXPECT_NEAR(copy->values().getX(), 5.0, 1e-9) << "only Y was zeroed";
    // The zero makes a new current frame instead of altering the old one, so undo can return to
    // the earlier frame id.
    EXPECT_NE(gCurrentRefFrame, frame);
    EXPECT_EQ(gInGroupUndo, 0);
    EXPECT_EQ(stepCount(), steps + 2) << "the constructed step and the zero";

    undoLast();
    EXPECT_EQ(list().getCount(), 2);
    EXPECT_EQ(gCurrentRefFrame, frame);
    EXPECT_NEAR(c->values().getY(), 6.0, 1e-9);
    // After the undo the circle is current, not the line that was listed last, because undoing a
    // duplicate selects its source.
    EXPECT_EQ(&*gLastFeature, &*c);
    EXPECT_EQ(&*gMeasuredFeature, &*c);
    EXPECT_EQ(stepCount(), steps);
}

TEST_F(FeatureDuplicateTest, aDuplicateThatFailsZeroesNothingElse)
{
    CountPtr<Feature> c = circle(5, 6, 2);
    CountPtr<Feature> l = line(PosVec(0, 10, 0), PosVec(10, 10, 0));
    // Both globals point at the line, so a zero that went on after the failed duplicate with
    // whatever was measured last would move Y by the line's 10 and change the frame.
    gMeasuredFeature = l;
    gLastFeature = l;
    gConstructionManager.removeAll();
    const int32_t frame = gCurrentRefFrame;

    EXPECT_FALSE(c->zeroOnFeature(1));
    EXPECT_EQ(list().getCount(), 2);
    EXPECT_EQ(gCurrentRefFrame, frame) << "the measured line must not be zeroed in the circle's place";
    EXPECT_EQ(gInGroupUndo, 0);
    EXPECT_EQ(gUndoStack.count(), 0);
}

TEST_F(FeatureDuplicateTest, theAngleRowOfAnOlderLineAlignsOnItsDuplicate)
{
    // The line runs at 45 degrees. Row 2 of a line is its angle, so the call turns the frame
    // instead of shifting its zero, and the copy then reads 0.
    CountPtr<Feature> l = line(PosVec(0, 0, 0), PosVec(10, 10, 0));
    point(20, 0, 0);
    const int32_t frame = gCurrentRefFrame;

    ASSERT_TRUE(l->zeroOnFeature(2));
    ASSERT_EQ(list().getCount(), 3);
    CountPtr<Feature> copy = last();
    EXPECT_EQ(copy->getTypeCode(), 5);
    EXPECT_NE(gCurrentRefFrame, frame);
    EXPECT_NEAR(copy->values().getAngle(), 0.0, 1e-9) << "the copy now runs along the skewed X axis";
    EXPECT_EQ(gInGroupUndo, 0);

    undoLast();
    EXPECT_EQ(list().getCount(), 2);
    EXPECT_EQ(gCurrentRefFrame, frame);
    EXPECT_EQ(&*gLastFeature, &*l);
}

TEST_F(FeatureDuplicateTest, theSolidsDuplicateAsTheirClassAndAlignOnTheCopyWhenOthersFollow)
{
    // The base fixture saved the machine class in its SetUp and puts it back in TearDown, so the
    // change does not leak into other tests.
    gSystemConfig.setFull3D(true);
    // Each solid leans its axis or normal towards X; aligning turns the system until it runs
    // along Z, zeroing the sphere's row 0 moves the zero of X to its centre.
    auto plane = [](Feature* f) {
        MathPlane& result = static_cast<MathPlane&>(*f->getMathFeat());
        result.setNormal(UnitVec(0.6, 0, 0.8));
        result.setCenterPos(PosVec(1, 2, 3));
        return f;
    };
    // From (1, 2, 3) to (4, 2, 7) is (3, 0, 4) with length 5, so the direction is (0.6, 0, 0.8),
    // the same lean as the plane's normal.
    auto segment = [](Feature* f) {
        AxisSegmentFeat& result = static_cast<AxisSegmentFeat&>(*f->getMathFeat());
        result.setStartPos(PosVec(1, 2, 3));
        result.setEndPos(PosVec(4, 2, 7));
        return f;
    };
    CylinderFeature* cylinder = new CylinderFeature;
    static_cast<MathCylinder&>(*cylinder->getMathFeat()).setRadius(5);
    ConeFeature* cone = new ConeFeature;
    static_cast<MathCone&>(*cone->getMathFeat()).setTaper(0.2);
    // The apex lies on the same axis, one segment length before the start: (1, 2, 3) minus (3, 0,
    // 4) is (-2, 2, -1).
    static_cast<MathCone&>(*cone->getMathFeat()).setApex(PosVec(-2, 2, -1));
    SphereFeature* sphere = new SphereFeature;
    static_cast<MathSphere&>(*sphere->getMathFeat()).setCenterPos(PosVec(4, 5, 6));
    static_cast<MathSphere&>(*sphere->getMathFeat()).setRadius(2);
    struct Case {
        const char* name;
        Feature* source;
        int32_t row;
        const char* key;
        const std::type_info& copyClass;
    };
    // The row differs by kind: 1 aligns the planes, 3 the cylinder and the cone, and 0 zeroes the
    // sphere's X. A level plane is expected to come out as a plain PlaneFeature.
    const Case cases[] = {
        {"plane", plane(new PlaneFeature), 1, "ConDupPlane", typeid(PlaneFeature)},
        {"level plane", plane(new LevelFeature), 1, "ConDupPlane", typeid(PlaneFeature)},
        {"cylinder", segment(cylinder), 3, "ConDupCylinder", typeid(CylinderFeature)},
        {"cone", segment(cone), 3, "ConDupCone", typeid(ConeFeature)},
        {"sphere", sphere, 0, "ConDupSphere", typeid(SphereFeature)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list().clear();
        CountPtr<Feature> source = listed(c.source, Projection::k3D);
        source->getMathFeat()->setRefFrame(mFrame);
        source->duplicate();
        ASSERT_EQ(list().getCount(), 2);
        CountPtr<Feature> copy = last();
        const Feature* made = &*copy;
        // typeid compares the exact run-time class, where a dynamic_cast would also accept a class
        // derived from the expected one.
        EXPECT_TRUE(typeid(*made) == c.copyClass);
        EXPECT_EQ(keyOf(copy->binding().getConstruction()), c.key);
        EXPECT_EQ(&*gMeasuredFeature, &*copy);
        EXPECT_NEAR(copy->values().getRadius(), source->values().getRadius(), 1e-12);
        EXPECT_NEAR(copy->values().getAxisAngle(), source->values().getAxisAngle(), 1e-12);
        // The first copy is taken out again, so the count of 3 below means the source, the point
        // and one new copy.
        list().removeById(copy->getId());

        point(20, 0, 0);
        const int32_t frame = gCurrentRefFrame;
        ASSERT_TRUE(source->zeroOnFeature(c.row));
        ASSERT_EQ(list().getCount(), 3) << "a copy after the point";
        copy = last();
        made = &*copy;
        EXPECT_TRUE(typeid(*made) == c.copyClass);
        EXPECT_NE(gCurrentRefFrame, frame);
        EXPECT_EQ(gInGroupUndo, 0);
        if (c.row == 0) {
            EXPECT_NEAR(copy->values().getX(), 0.0, 1e-9);
        } else {
            UnitVec axis;
            ASSERT_TRUE(copy->getAxisVector(true, axis));
            // The axis may run either way along Z, so only its size is compared.
            EXPECT_NEAR(std::fabs(axis.z()), 1.0, 1e-9);
        }

        undoLast();
        EXPECT_EQ(list().getCount(), 2) << "one undo takes the copy and the new system back";
        EXPECT_EQ(gCurrentRefFrame, frame);
        EXPECT_EQ(&*gLastFeature, &*source);
    }
}

TEST_F(FeatureDuplicateTest, aZeroOrAlignmentTheDatumRefusesLeavesNoGroupOpen)
{
    CountPtr<Feature> l = line(PosVec(0, 0, 0), PosVec(10, 10, 0));
    CountPtr<Feature> p = point(3, 4, 0);
    gRefFrames.removeAll();  // no current frame to change
    EXPECT_FALSE(p->zeroOnFeature(0));
    EXPECT_EQ(gInGroupUndo, 0);
    // With the point gone the line is the last feature, so its alignment is refused on the direct
    // path, without a duplicate in between.
    list().removeById(p->getId());
    EXPECT_FALSE(l->zeroOnFeature(2));
    EXPECT_EQ(gInGroupUndo, 0);
    EXPECT_EQ(gUndoStack.count(), 0);
}

TEST(FeatureMachineAxis, aDisplayRowStandsForTheAxisOfItsProjection)
{
    // A plain TEST has no fixture to restore the settings, so they are saved here and put back at
    // the end.
    const bool full3d = gSystemConfig.isFull3D(), zAxis = gSystemConfig.isZAxisEnabled();
    gSystemConfig.setZAxisEnabled(true);
    MathPlane* tilted = new MathPlane;
    tilted->setNormal(UnitVec(0.2, 0.1, 0.97));
    struct Case {
        const char* name;
        CountPtr<MathFeat> result;
        int32_t projection;
        bool full3d;
        int32_t axes[3];
    };
    // Each row lists the axes for display rows 0 to 2, with 7 where a row stands for none. A ZX
    // circle shows Z then X, giving 2, 0, 7. The plane's normal is largest in Z, so its row 0
    // stands for axis 2. The two XY points differ only in the machine class, which decides whether
    // the third row is Z.
    const Case cases[] = {
        {"XY circle", CountPtr<MathFeat>(new MathCircle), Projection::kXY, true, {0, 1, 7}},
        {"YZ circle", CountPtr<MathFeat>(new MathCircle), Projection::kYZ, true, {1, 2, 7}},
        {"ZX circle", CountPtr<MathFeat>(new MathCircle), Projection::kZX, true, {2, 0, 7}},
        {"unprojected circle", CountPtr<MathFeat>(new MathCircle), Projection::kNone, true, {7, 7, 7}},
        {"3D circle", CountPtr<MathFeat>(new MathCircle), Projection::k3D, true, {0, 1, 2}},
        {"3D plane leaning on Z", CountPtr<MathFeat>(tilted), Projection::k3D, true, {2, 0, 0}},
        {"XY point, 3D class", CountPtr<MathFeat>(new MathPoint), Projection::kXY, true, {0, 1, 7}},
        {"XY point, 2D class with Z", CountPtr<MathFeat>(new MathPoint), Projection::kXY, false, {0, 1, 2}},
    };
    installStartupRefFrames();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSystemConfig.setFull3D(c.full3d);
        c.result->setProjection(c.projection);
        for (int32_t axis = 0; axis < 3; ++axis)
            EXPECT_EQ(featureDuplication::machineAxisForDisplayAxis(c.result, axis), c.axes[axis]) << "axis " << axis;
    }
    EXPECT_EQ(featureDuplication::machineAxisForDisplayAxis(CountPtr<MathFeat>(), 0), 7);
    // The checks above are EXPECTs, which do not leave the function, so the clean-up also runs
    // after a failed case.
    gRefFrames.removeAll();
    gSystemConfig.setFull3D(full3d);
    gSystemConfig.setZAxisEnabled(zAxis);
}
