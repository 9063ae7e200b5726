#include "ProbesFixture.h"

#include "graphicsapi/core/ScrContext.h"
#include "misc/DisplaySettings.h"
#include "probes/core/IndexableProbeHolders.h"
#include "probes/core/ProbeIcons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr double kDeg = 0.0174532925199433;

// The tag of a position as the holder forms it: the angles' texts each with the degree byte.
std::string tagOf(const char* a, const char* b) { return std::string("ProbeTipA") + a + "\xB0" + "B" + b + "\xB0"; }

std::string degrees(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

std::string currentTag(const ProbeHolder& holder)
{
    CountPtr<ProbeTip> tip;
    holder.getCurrentTip(tip);
    return plainText(tip->getTag());
}

// A qualified tip of a position with its offset from the A0/B0 tip.
CountPtr<ProbeTip> positionTip(double aDeg, double bDeg, const PosVec& offset)
{
    CountPtr<ProbeTip> tip(new ProbeTip);
    tip->setAngleA(aDeg * kDeg);
    tip->setAngleB(bDeg * kDeg);
    tip->setTag(String(tagOf(degrees(aDeg).c_str(), degrees(bDeg).c_str()).c_str()));
    tip->setOffset(offset);
    tip->setMajorRadius(1.0);
    tip->setQualified(true);
    return tip;
}

struct Position {
    double a, b;
};

// The reference offsets of a head with stack length 50 and stylus offset 5.7 pointing down,
// turned by the rotation given as the images of the head's X, Y and Z axes.
std::vector<CountPtr<ProbeTip>> referenceTips(const std::vector<Position>& positions, const Data3& x = Data3(1, 0, 0),
                                              const Data3& y = Data3(0, 1, 0), const Data3& z = Data3(0, 0, 1))
{
    std::vector<CountPtr<ProbeTip>> tips;
    for (const Position& p : positions) {
        Vec3 o;
        indexedTipOffset(p.a * kDeg, p.b * kDeg, 50.0, 5.7, o);
        const PosVec world(x.x() * o.x() + y.x() * o.y() + z.x() * o.z(), x.y() * o.x() + y.y() * o.y() + z.y() * o.z(),
                           x.z() * o.x() + y.z() * o.y() + z.z() * o.z());
        tips.push_back(positionTip(p.a, p.b, world));
    }
    return tips;
}

const std::vector<Position> kReferences = {{0, 0}, {90, 0}, {90, 90}, {90, 180}, {90, -90}};

void storeTips(const std::vector<CountPtr<ProbeTip>>& tips)
{
    ZeroProbeHolder store;
    store.removeAllTips();
    for (const CountPtr<ProbeTip>& tip : tips)
        store.addTip(tip);
    ASSERT_TRUE(store.saveTips(0));
}

}  // namespace

class IndexableProbeHolderTest : public ProbesTest {
protected:
    void SetUp() override
    {
        ProbesTest::SetUp();
        static const char* const kTexts[][2] = {
            {"StackLenNotSet", "Please set the stack length before using auto select."},
            {"ProbePosNotFound", "Position not found: no probe change"},
        };
        for (const auto& text : kTexts)
            gCurrentText->add(text[0], "", text[1]);
        gProbeSettings.setQualificationSphereDiameter(10.0);
        gProbeSettings.setProbeAutoSensingDistance(1.0);
        gProbeSettings.setStackLength(50.0);
    }

    // A touch with the tip of that position, whose centre stands on the top of the sphere, taken
    // while the A0/B0 tip of radius 1 is current: the point carries the stage position.
    static ProbedPt topTouch(const Vec3& worldOffset)
    {
        CountPtr<ProbeTip> touching(new ProbeTip);
        touching->setMajorRadius(1.0);
        const PosVec top(gProbeSettings.getQualSphereX(), gProbeSettings.getQualSphereY(),
                         gProbeSettings.getQualSphereZ() + 6.0);
        return ProbedPt(top - worldOffset, UnitVec(0, 0, -1), touching);
    }
};

TEST_F(IndexableProbeHolderTest, thePredictedOffsetFollowsTheHeadGeometry)
{
    struct Case {
        double a, b;
        Vec3 offset;
    };
    for (const Case& c : {Case{0, 0, Vec3(0, 0, 0)}, Case{90, 0, Vec3(0, -55.7, 44.3)},
                          Case{90, 90, Vec3(50, -5.7, 44.3)}, Case{45, -30, Vec3(-15.6624, -32.8281, 10.6142)}}) {
        Vec3 o;
        indexedTipOffset(c.a * kDeg, c.b * kDeg, 50.0, 5.7, o);
        EXPECT_NEAR(o.x(), c.offset.x(), 5e-5) << c.a << " " << c.b;
        EXPECT_NEAR(o.y(), c.offset.y(), 5e-5) << c.a << " " << c.b;
        EXPECT_NEAR(o.z(), c.offset.z(), 5e-5) << c.a << " " << c.b;
    }
}

TEST_F(IndexableProbeHolderTest, eachModelStartsWithItsReferenceTip)
{
    MH8ProbeHolder mh8;
    MH20IProbeHolder mh20i;
    MIHProbeHolder mih;
    struct Case {
        MH8ProbeHolder* holder;
        const char* type;
        int32_t model;
    };
    for (const Case& c :
         {Case{&mh8, "MH8ProbeHolder", 0}, Case{&mh20i, "MH20IProbeHolder", 1}, Case{&mih, "MIHProbeHolder", 2}}) {
        String type;
        c.holder->getTypeName(type);
        EXPECT_EQ(plainText(type), c.type);
        EXPECT_EQ(c.holder->getHeadModel(), c.model);
        EXPECT_EQ(c.holder->tipCount(), 1);
        EXPECT_EQ(c.holder->getStylusOffset(), 5.7);
        EXPECT_FALSE(c.holder->isHeadFrameEstablished());
        CountPtr<ProbeHolder> made = makeProbeHolder(String(c.type));
        ASSERT_TRUE(made.isValid()) << c.type;
    }
    EXPECT_EQ(currentTag(mh8), tagOf("0", "0"));
    EXPECT_EQ(currentTag(mih), tagOf("0", "0"));
    EXPECT_EQ(plainText(mh8.formTag(0.0, 0.0)), tagOf("0", "0"));
    // The MIH never takes a touch on the sphere, whatever it is.
    gProbeSettings.setProbeAutoSensing(true);
    EXPECT_FALSE(mih.handleProbePoint(topTouch(Vec3())));
}

// Five qualified reference positions give the head frame once; the stack length and stylus
// offset come out of it. A head pointing up or lying on its side has its Z from the tips to the
// head, not the plane fit's own orientation.
TEST_F(IndexableProbeHolderTest, fiveReferencePositionsEstablishTheHeadFrame)
{
    struct Case {
        const char* head;
        Data3 x, y, z;
    };
    for (const Case& c : {Case{"down", Data3(1, 0, 0), Data3(0, 1, 0), Data3(0, 0, 1)},
                          Case{"up", Data3(1, 0, 0), Data3(0, -1, 0), Data3(0, 0, -1)},
                          Case{"horizontal", Data3(1, 0, 0), Data3(0, 0, 1), Data3(0, -1, 0)}}) {
        storeTips(referenceTips(kReferences, c.x, c.y, c.z));
        gProbeSettings.setStackLength(0.0);
        MH8ProbeHolder holder;
        LogCapture log;
        EXPECT_TRUE(holder.loadTips(0)) << c.head;
        ASSERT_TRUE(holder.isHeadFrameEstablished()) << c.head;
        const UnitVec& z = holder.headFrame().getPrimary();
        EXPECT_NEAR(z.x(), c.z.x(), 1e-9) << c.head;
        EXPECT_NEAR(z.y(), c.z.y(), 1e-9) << c.head;
        EXPECT_NEAR(z.z(), c.z.z(), 1e-9) << c.head;
        EXPECT_NEAR(gProbeSettings.getStackLength(), 50.0, 1e-9) << c.head;
        EXPECT_NEAR(holder.getStylusOffset(), 5.7, 1e-9) << c.head;
        EXPECT_TRUE(holder.headFrame().getOrigin().isZero()) << c.head;
        if (std::string(c.head) == "down") {
            EXPECT_TRUE(log.contains("Stack length set: 50"));
            EXPECT_TRUE(log.contains("stylus Offset: 5.7"));
        }
        // The touch of the A90/B90 tip is recognised through the frame.
        gProbeSettings.setQualSphere(10.0, 20.0, -30.0);
        CountPtr<ProbeTip> a90b90 = holder.findTip(String(tagOf("90", "90").c_str()));
        ASSERT_TRUE(a90b90.isValid());
        holder.selectTipFromPoint(topTouch(Vec3(a90b90->getOffset())));
        EXPECT_EQ(currentTag(holder), tagOf("90", "90")) << c.head;
    }
}

TEST_F(IndexableProbeHolderTest, noHeadFrameWithoutAllFiveQualifiedReferences)
{
    // Four stored tips, all references: too few.
    storeTips(referenceTips({{0, 0}, {90, 0}, {90, 90}, {90, 180}}));
    MH8ProbeHolder four;
    EXPECT_TRUE(four.loadTips(0));
    EXPECT_FALSE(four.isHeadFrameEstablished());
    EXPECT_EQ(four.tipCount(), 4);
    // One reference not qualified.
    std::vector<CountPtr<ProbeTip>> tips = referenceTips(kReferences);
    tips[3]->setQualified(false);
    storeTips(tips);
    MH8ProbeHolder unqualified;
    EXPECT_TRUE(unqualified.loadTips(0));
    EXPECT_FALSE(unqualified.isHeadFrameEstablished());
    EXPECT_EQ(gProbeSettings.getStackLength(), 50.0);
    EXPECT_EQ(unqualified.getStylusOffset(), 5.7);
}

// Two stored tips for one reference slot (A90/B0 and A90/B0.5) before the last reference: the
// frame waits for all five slots instead of fitting the empty one.
TEST_F(IndexableProbeHolderTest, theHeadFrameWaitsForEveryReferenceSlot)
{
    std::vector<CountPtr<ProbeTip>> tips = referenceTips(kReferences);
    const std::vector<CountPtr<ProbeTip>> second = referenceTips({{90, 0.5}});
    tips.insert(tips.begin() + 2, second.front());
    storeTips(tips);
    MH8ProbeHolder holder;
    EXPECT_TRUE(holder.loadTips(0));
    ASSERT_TRUE(holder.isHeadFrameEstablished());
    EXPECT_NEAR(gProbeSettings.getStackLength(), 50.0, 1e-6);
    EXPECT_NEAR(holder.getStylusOffset(), 5.7, 1e-6);
}

// A tip at A 0.5 B -90 sits the stylus offset times root two from the reference position: stored
// after the reference, it must not take its place.
TEST_F(IndexableProbeHolderTest, aTipTurnedAwayFromTheReferenceIsNotTheReference)
{
    std::vector<CountPtr<ProbeTip>> tips = referenceTips(kReferences);
    const std::vector<CountPtr<ProbeTip>> turned = referenceTips({{0.5, -90}});
    tips.insert(tips.begin() + 1, turned.front());
    storeTips(tips);
    MH8ProbeHolder holder;
    EXPECT_TRUE(holder.loadTips(0));
    ASSERT_TRUE(holder.isHeadFrameEstablished());
    EXPECT_NEAR(gProbeSettings.getStackLength(), 50.0, 1e-9);
    EXPECT_NEAR(holder.getStylusOffset(), 5.7, 1e-9);
}

TEST_F(IndexableProbeHolderTest, aTouchOnTheSphereTopSelectsThePosition)
{
    gProbeSettings.setQualSphere(0.0, 0.0, 0.0);
    storeTips(referenceTips(kReferences));
    MH8ProbeHolder holder;
    ASSERT_TRUE(holder.loadTips(0));
    holder.selectTip(holder.findTip(String(tagOf("0", "0").c_str())));
    // The qualified position: selected, nothing to teach.
    takeTones();
    LogCapture log;
    holder.selectTipFromPoint(topTouch(Vec3(50, -5.7, 44.3)));
    EXPECT_EQ(currentTag(holder), tagOf("90", "90"));
    EXPECT_TRUE(log.contains("found tip: "));
    EXPECT_TRUE(log.contains("nom vs actual: "));
    EXPECT_EQ(takeCommands(), std::vector<std::string>{});
    // A position not stored: made, current and taught at once.
    holder.selectTip(holder.findTip(String(tagOf("0", "0").c_str())));
    Vec3 o;
    indexedTipOffset(45 * kDeg, -30 * kDeg, 50.0, 5.7, o);
    holder.selectTipFromPoint(topTouch(o));
    EXPECT_EQ(currentTag(holder), tagOf("45", "-30"));
    EXPECT_EQ(takeTones(), tonesOf(5));
    EXPECT_EQ(takeCommands(), std::vector<std::string>{"Teach Probe 0"});
    // The reference position itself: the touch is on the sphere without any offset.
    holder.selectTipFromPoint(topTouch(Vec3()));
    EXPECT_EQ(currentTag(holder), tagOf("0", "0"));
}

TEST_F(IndexableProbeHolderTest, theSearchStopsWithoutStackLengthOrPosition)
{
    MH8ProbeHolder holder;
    gProbeSettings.setStackLength(0.0);
    holder.selectTipFromPoint(topTouch(Vec3(50, -5.7, 44.3)));
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Please set the stack length before using auto select."});
    EXPECT_EQ(holder.tipCount(), 1);
    EXPECT_EQ(currentTag(holder), tagOf("0", "0"));
    gProbeSettings.setStackLength(50.0);
    takeTones();
    holder.selectTipFromPoint(topTouch(Vec3(3, 200, 7)));
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Position not found: no probe change"});
    EXPECT_EQ(takeTones(), tonesOf(5));
    EXPECT_EQ(currentTag(holder), tagOf("0", "0"));
    EXPECT_EQ(takeCommands(), std::vector<std::string>{});
}

// The A90/B90 and A90/B-90 tips stand at exactly the same distance from the surface: the lower B,
// reached first, wins.
TEST_F(IndexableProbeHolderTest, ofTwoEquallyNearPositionsTheFirstSearchedWins)
{
    gProbeSettings.setQualSphere(0.0, 0.0, 0.0);
    const double k = 10.0;
    gProbeSettings.setQualificationSphereDiameter(2.0 * (std::sqrt(2500.0 + k * k) - 1.0));
    MH8ProbeHolder holder;
    CountPtr<ProbeTip> touching(new ProbeTip);
    touching->setMajorRadius(1.0);
    // The reference tip stands where the two turned tips lie either side of the centre.
    const PosVec p0(0.0, 5.7 - k, -44.3);
    holder.selectTipFromPoint(ProbedPt(p0, UnitVec(0, 0, -1), touching));
    EXPECT_EQ(currentTag(holder), tagOf("90", "-90"));
}

TEST_F(IndexableProbeHolderTest, theArrowsStepTheAnglesWithinTheModelsRange)
{
    // Window pixels inside each arrow's touch area.
    const ScrPoint aUp(205, 130), aDown(205, 190), bUp(160, 80), bDown(50, 80), elsewhere(5, 5);
    MH8ProbeHolder mh8;
    EXPECT_TRUE(mh8.touchSelector(aUp, 0, 0));
    EXPECT_EQ(currentTag(mh8), tagOf("15", "0"));
    CountPtr<ProbeTip> tip;
    mh8.getCurrentTip(tip);
    EXPECT_EQ(tip->getAngleB(), 1e-6);
    // The unqualified reference was dropped when stepped away from.
    EXPECT_EQ(mh8.tipCount(), 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(mh8.touchSelector(aUp, 0, 0));
    EXPECT_EQ(currentTag(mh8), tagOf("90", "0"));
    mh8.getCurrentTip(tip);
    tip->setQualified(true);
    EXPECT_TRUE(mh8.touchSelector(aDown, 0, 0));
    EXPECT_EQ(currentTag(mh8), tagOf("75", "0"));
    EXPECT_EQ(mh8.tipCount(), 2) << "the qualified position stays";
    for (int i = 0; i < 13; ++i)
        mh8.touchSelector(bDown, 0, 0);
    EXPECT_EQ(currentTag(mh8), tagOf("75", "-180"));
    EXPECT_TRUE(mh8.touchSelector(bUp, 0, 0));
    EXPECT_EQ(currentTag(mh8), tagOf("75", "-165"));
    EXPECT_TRUE(mh8.touchSelector(elsewhere, 0, 0));
    EXPECT_EQ(currentTag(mh8), tagOf("75", "-165"));
    EXPECT_FALSE(mh8.touchSelector(aUp, 0, 1));
    EXPECT_EQ(currentTag(mh8), tagOf("75", "-165"));

    MIHProbeHolder mih;
    EXPECT_TRUE(mih.touchSelector(aUp, 0, 0));
    EXPECT_EQ(currentTag(mih), tagOf("7.5", "0.0"));
    for (int i = 0; i < 12; ++i)
        mih.touchSelector(aUp, 0, 0);
    EXPECT_EQ(currentTag(mih), tagOf("97.5", "0.0"));
    mih.touchSelector(aUp, 0, 0);
    EXPECT_EQ(currentTag(mih), tagOf("105.0", "0.0"));
    mih.touchSelector(aUp, 0, 0);
    EXPECT_EQ(currentTag(mih), tagOf("105.0", "0.0"));
    // The display's own format, with the decimal comma.
    KeepGlobal<CountPtr<DisplaySettings>> keepDisplay{gDisplaySettings};
    gDisplaySettings = new DisplaySettings();
    MIHProbeHolder point;
    point.touchSelector(aUp, 0, 0);
    EXPECT_EQ(currentTag(point), tagOf("7.5", "0.0"));
    gDisplaySettings->setEuroRadix(true);
    MIHProbeHolder comma;
    comma.touchSelector(aUp, 0, 0);
    EXPECT_EQ(currentTag(comma), tagOf("7,5", "0,0"));
    gDisplaySettings->setEuroRadix(false);
}

// A stored position beyond the model's range stays listed; stepping from it comes back inside.
TEST_F(IndexableProbeHolderTest, aStoredPositionOutsideTheRangeIsKeptButNotReached)
{
    std::vector<CountPtr<ProbeTip>> tips = referenceTips({{120, 0}});
    storeTips(tips);
    MH8ProbeHolder holder;
    ASSERT_TRUE(holder.loadTips(0));
    ASSERT_EQ(holder.tipCount(), 1);
    holder.touchSelector(ScrPoint(205, 130), 0, 0);
    EXPECT_EQ(currentTag(holder), tagOf("90", "0"));
    EXPECT_EQ(holder.tipCount(), 2);
}

// The selector shows the arrows and the head around the current angles, on page 0 only.
TEST_F(IndexableProbeHolderTest, theSelectorShowsTheArrowsAndTheHead)
{
    MH8ProbeHolder holder;
    const auto drawn = [&](int32_t page) {
        ScrContext clear;
        clear.clearScreen(0xFFFF);
        ScrContext context;
        holder.drawSelector(context, 100, 120, 0, page);
    };
    drawn(1);
    EXPECT_EQ(UiTest::framePixel(100 + 75 + 50, 120 + 105 + 55), 0xFFFF) << "nothing on the properties page";
    drawn(0);
    struct Case {
        ScrBitmap* picture;
        int x, y;
    };
    for (const Case& c : {Case{&gHeadArrowLeftBitmap, 40, 50}, Case{&gHeadArrowRightBitmap, 160, 48},
                          Case{&gHeadArrowUpBitmap, 195, 100}, Case{&gProbeHeadBitmap, 75, 105}})
        EXPECT_TRUE(pictureAt(c.picture, 100 + c.x, 120 + c.y)) << c.x << "," << c.y;
    // The A box's lower edge runs over the top row of the A-decrease arrow.
    EXPECT_NE(UiTest::framePixel(100 + 195 + 12, 120 + 160 + 4), 0xFFFF);
    // The angle boxes are framed.
    EXPECT_NE(UiTest::framePixel(100 + 67, 120 + 53 + 10), 0xFFFF);
    EXPECT_NE(UiTest::framePixel(100 + 180, 120 + 125 + 10), 0xFFFF);
}
