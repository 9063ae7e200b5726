#include "ProbesFixture.h"

#include "measure/PointEntry.h"
#include "probes/core/ProbeIcons.h"
#include "screens/core/MainTopLeftWindow.h"
#include "storage/SramManager.h"
#include "support/ScopedUnitState.h"
#include "ui/EditBox.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

CountPtr<ProbeTip> tipOf(const char* tag, double radius = 0.0)
{
    CountPtr<ProbeTip> tip(new ProbeTip);
    tip->setTag(String(tag));
    tip->setMajorRadius(radius);
    return tip;
}

std::vector<std::string> tagsOf(const ProbeHolder& holder)
{
    std::vector<std::string> tags;
    // The tips in list order, read back through a save.
    holder.saveTips(5);
    const int32_t count = sramRead(ProbeSettings::kSection, "PrbNumTips5", int32_t{0});
    for (int32_t i = 0; i < count; ++i) {
        String tag;
        sramRead(ProbeSettings::kSection, ("PiTag" + std::to_string(i)).c_str(), tag);
        tags.push_back(plainText(tag));
    }
    return tags;
}

void storeRaw(const std::string& key, double value)
{
    ASSERT_TRUE(sramWrite(ProbeSettings::kSection, key.c_str(), &value, sizeof(value)));
}

}  // namespace

using ProbeHolderTest = ProbesTest;

TEST_F(ProbeHolderTest, tipsAreKeptByTagAndTheCurrentOneIsFirst)
{
    ProbeHolder holder;
    CountPtr<ProbeTip> empty;
    holder.getCurrentTip(empty);
    ASSERT_TRUE(empty.isValid()) << "an empty holder hands out a default tip";
    EXPECT_EQ(holder.tipCount(), 0);
    holder.addTip(tipOf("A"));
    holder.addTip(tipOf("B"));
    holder.addTip(tipOf("A", 3.0));
    EXPECT_EQ(tagsOf(holder), (std::vector<std::string>{"A", "B"}));
    // Selecting a listed tag moves the listed object, not the argument, to the front.
    const CountPtr<ProbeTip> listedB = holder.findTip(String("B"));
    holder.selectTip(tipOf("B", 9.0));
    CountPtr<ProbeTip> current;
    holder.getCurrentTip(current);
    EXPECT_EQ(&*current, &*listedB);
    EXPECT_EQ(tagsOf(holder), (std::vector<std::string>{"B", "A"}));
    holder.selectTip(tipOf("C"));
    EXPECT_EQ(tagsOf(holder), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_TRUE(holder.removeTip(String("B")));
    EXPECT_FALSE(holder.removeTip(String("B")));
    EXPECT_EQ(tagsOf(holder), (std::vector<std::string>{"C", "A"}));
}

// The tips survive a restart in their order with every field; the current one is current again.
TEST_F(ProbeHolderTest, savedTipsLoadBackAfterARestart)
{
    StarProbeHolder saved;
    CountPtr<ProbeTip> left = saved.findTip(String("ProbeTipLeft"));
    left->setMajorRadius(1.5);
    left->setMinorRadius(0.5);
    left->setAngleA(0.25);
    left->setAngleB(-0.5);
    left->setOffset(PosVec(1, -2, 3));
    left->setName(String("Left arm"));
    left->setForm(0.002);
    left->setQualified(true);
    saved.selectTip(left);
    ASSERT_TRUE(saved.saveTips(0));
    restartImage();
    ZeroProbeHolder loaded;
    ASSERT_TRUE(loaded.loadTips(0));
    EXPECT_EQ(tagsOf(loaded), (std::vector<std::string>{"ProbeTipLeft", "ProbeTipBottom", "ProbeTipRight",
                                                        "ProbeTipFront", "ProbeTipBack"}));
    CountPtr<ProbeTip> tip;
    loaded.getCurrentTip(tip);
    EXPECT_EQ(tip->getMajorRadius(), 1.5);
    EXPECT_EQ(tip->getMinorRadius(), 0.5);
    EXPECT_EQ(tip->getAngleA(), 0.25);
    EXPECT_EQ(tip->getAngleB(), -0.5);
    EXPECT_EQ(tip->getOffset(), PosVec(1, -2, 3));
    EXPECT_EQ(plainText(tip->getName()), "Left arm");
    EXPECT_EQ(tip->getForm(), 0.002);
    EXPECT_TRUE(tip->isQualified());
}

TEST_F(ProbeHolderTest, noStoredCountKeepsTheDefaultTips)
{
    for (int32_t count : {-1, 0}) {
        if (count < 0)
            sramRemove(ProbeSettings::kSection, "PrbNumTips0");
        else
            ASSERT_TRUE(sramWrite(ProbeSettings::kSection, "PrbNumTips0", count));
        SingleProbeHolder holder;
        EXPECT_TRUE(holder.loadTips(0)) << count;
        EXPECT_EQ(tagsOf(holder), std::vector<std::string>{"ProbeTipSingle"}) << count;
    }
}

// The stored image is outside input: a tip that cannot be right is dropped, the others stay.
TEST_F(ProbeHolderTest, aTipThatCannotBeRightIsNotLoaded)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* key;
        double value;
    };
    for (const Case& c : {Case{"PiMajorRad1", nan}, Case{"PiMajorRad1", -1.0}, Case{"PiAngleA1", INFINITY},
                          Case{"PiXOffset1", nan}, Case{"PiMinorRad1", -0.5}}) {
        StarProbeHolder star;
        star.saveTips(0);
        if (std::string(c.key).rfind("PiXOffset", 0) == 0)
            ASSERT_TRUE(sramWrite(ProbeSettings::kSection, c.key, c.value));
        else
            storeRaw(c.key, c.value);
        ZeroProbeHolder loaded;
        LogCapture log;
        EXPECT_FALSE(loaded.loadTips(0)) << c.key << " " << c.value;
        EXPECT_EQ(tagsOf(loaded),
                  (std::vector<std::string>{"ProbeTipBottom", "ProbeTipRight", "ProbeTipFront", "ProbeTipBack"}))
            << c.key;
        EXPECT_TRUE(log.contains("probe tip 1 not loaded")) << c.key;
    }
    // A missing radius key, and two stored tips of one tag: the first stays.
    StarProbeHolder star;
    star.saveTips(0);
    sramRemove(ProbeSettings::kSection, "PiAngleB2");
    ASSERT_TRUE(sramWrite(ProbeSettings::kSection, "PiTag3", String("ProbeTipBottom")));
    ZeroProbeHolder loaded;
    EXPECT_FALSE(loaded.loadTips(0));
    EXPECT_EQ(tagsOf(loaded), (std::vector<std::string>{"ProbeTipBottom", "ProbeTipLeft", "ProbeTipBack"}));
    // A count no head has is refused whole; the list stays as it was.
    ASSERT_TRUE(sramWrite(ProbeSettings::kSection, "PrbNumTips0", int32_t{1025}));
    SingleProbeHolder single;
    EXPECT_FALSE(single.loadTips(0));
    EXPECT_EQ(tagsOf(single), std::vector<std::string>{"ProbeTipSingle"});
}

TEST_F(ProbeHolderTest, theDisplayNameIsTheNameOrTheTagsText)
{
    ProbeTip tip;
    tip.setTag(String("ProbeTipSingle"));
    String name;
    tip.getDisplayName(name);
    EXPECT_EQ(plainText(name), "Single");
    tip.setName(String("Tenletters"));
    tip.getDisplayName(name);
    EXPECT_EQ(plainText(name), "Tenletters");
    tip.setName(String());
    tip.setTag(String("NoSuchTextKey"));
    tip.getDisplayName(name);
    EXPECT_EQ(plainText(name), "");
}

// D 10 centred at (2, 1, -4), a tip of radius 1: the tip centre lies 6 from the centre on contact.
TEST_F(ProbeHolderTest, aPointIsNearTheSphereWithinTheSensingDistance)
{
    gProbeSettings.setQualificationSphereDiameter(10.0);
    gProbeSettings.setQualSphereX(2.0);
    gProbeSettings.setQualSphereY(1.0);
    gProbeSettings.setQualSphereZ(-4.0);
    gProbeSettings.setProbeAutoSensingDistance(1.0);
    ProbeHolder holder;
    struct Case {
        double fromCentre;
        bool near;
    };
    for (const Case& c : {Case{6.9, true}, Case{7.0, false}, Case{5.0, false}, Case{5.5, true}, Case{6.0, true}}) {
        const ProbedPt point(PosVec(2.0, 1.0, -4.0 + c.fromCentre), UnitVec(0, 0, -1), tipOf("T", 1.0));
        double distance = -1.0;
        EXPECT_EQ(holder.isNearQualificationSphere(point, distance), c.near) << c.fromCentre;
        EXPECT_NEAR(distance, std::fabs(c.fromCentre - 6.0), 1e-12);
    }
}

namespace {

std::vector<uint16_t> labelPixels(const char* name)
{
    ScrContext clear;
    clear.clearScreen(0xFFFF);
    ProbeHolder holder;
    CountPtr<ProbeTip> tip = tipOf("T");
    tip->setName(String(name));
    holder.addTip(tip);
    ScrContext context;
    holder.drawTipLabel(context, 100, 100);
    std::vector<uint16_t> pixels;
    for (int y = 90; y < 140; ++y)
        for (int x = 80; x < 200; ++x)
            pixels.push_back(UiTest::framePixel(x, y));
    return pixels;
}

}  // namespace

TEST_F(ProbeHolderTest, theTipLabelDrawsTheFirstEightCharacters)
{
    const std::vector<uint16_t> ten = labelPixels("Tenletters");
    EXPECT_EQ(ten, labelPixels("Tenlette"));
    EXPECT_NE(ten, labelPixels("Tenlett"));
    EXPECT_NE(ten, labelPixels(""));
}

// The star tells its tips apart by where the tip centre stood beside the top of the sphere.
TEST_F(ProbeHolderTest, theStarSelectsTheTipFromTheTouchOnTheSphere)
{
    gProbeSettings.setQualificationSphereDiameter(10.0);
    struct Case {
        PosVec dif;
        const char* selected;
    };
    for (const Case& c : {Case{PosVec(0, 0, 5.9), "ProbeTipBottom"}, Case{PosVec(7, 0, 10), "ProbeTipLeft"},
                          Case{PosVec(7, 7, 10), "ProbeTipLeft"}, Case{PosVec(-7, 0, 10), "ProbeTipRight"},
                          Case{PosVec(0, 6.5, 10), "ProbeTipFront"}, Case{PosVec(0, -6.5, -10), "ProbeTipBack"},
                          Case{PosVec(6, 0, 10), nullptr}}) {
        StarProbeHolder star;
        star.selectTip(star.findTip(String("ProbeTipRight")));
        star.findTip(String("ProbeTipFront"))->setQualified(true);
        takeTones();
        LogCapture log;
        star.selectTipFromPoint(ProbedPt(PosVec(c.dif.x(), c.dif.y(), 5.0 + c.dif.z()), UnitVec(0, 0, -1), tipOf("")));
        CountPtr<ProbeTip> current;
        star.getCurrentTip(current);
        const std::string tag = plainText(current->getTag());
        const std::string label = std::to_string(c.dif.x()) + " " + std::to_string(c.dif.y());
        if (c.selected == nullptr) {
            EXPECT_EQ(tag, "ProbeTipRight") << label;
            EXPECT_TRUE(log.contains("Unknown tip selected...  no probe change"));
            EXPECT_EQ(takeCommands(), std::vector<std::string>{});
            continue;
        }
        EXPECT_EQ(tag, c.selected) << label;
        EXPECT_EQ(star.tipCount(), 5);
        // A tip not yet qualified is taught at once.
        const bool teach = tag != "ProbeTipFront";
        EXPECT_EQ(takeCommands(), teach ? std::vector<std::string>{"Teach Probe 0"} : std::vector<std::string>{})
            << label;
        EXPECT_EQ(takeTones(), teach ? tonesOf(5) : std::vector<uint32_t>{}) << label;
    }
}

// Through the board: a touch on the sphere announces the change; touching the sphere again with
// the same tip teaches it. Neither touch is measured with.
TEST_F(ProbeHolderTest, twoTouchesOnTheSphereTeachTheSameTipAgain)
{
    gProbeSettings.setQualificationSphereDiameter(10.0);
    gProbeSettings.setProbeAutoSensing(true);
    gProbeSettings.setQualSphereX(2.0);
    gProbeSettings.setQualSphereY(1.0);
    gProbeSettings.setQualSphereZ(-4.0);
    testUnit().setMainStartupPending(true);
    startProbeHolderManager();
    gProbeHolderManager->createHolder(1);
    testUnit().setMainStartupPending(false);
    setAutoFinish(false);
    measure(5, {});
    touchAt(PosVec(2.0, 1.0, 1.2));
    String title;
    ASSERT_TRUE(topTitleMessage(title));
    EXPECT_EQ(plainText(title), "Probe change: touch new tip to ball");
    EXPECT_TRUE(holder()->isTeaching());
    EXPECT_TRUE(gProbeHolderManager->isTeachingTip());
    EXPECT_EQ(takeCommands(), std::vector<std::string>{"changeProbe"});
    touchAt(PosVec(2.6, 1.0, 1.0));
    EXPECT_EQ(takeCommands(), std::vector<std::string>{"Teach Probe 0"});
    EXPECT_FALSE(holder()->isTeaching());
    EXPECT_EQ(titleMessageCount(), 0);
    EXPECT_EQ(gPointsEntered, 0);
    // Away from the sphere the point is measured with.
    touchAt(PosVec(30.0, 1.0, 1.0));
    EXPECT_EQ(gPointsEntered, 1);
    // Without the automatic sensing, or while the sphere is located, the sphere is a part like any.
    for (int road = 0; road < 2; ++road) {
        gProbeSettings.setProbeAutoSensing(road != 0);
        gProbeHolderManager->setLocatingSphere(road != 0);
        touchAt(PosVec(2.0, 1.0, 1.0));
        EXPECT_EQ(gPointsEntered, 2 + road) << road;
        EXPECT_FALSE(holder()->isTeaching());
    }
    // The measurement's entry tells who took the touch: the holder took the one on the sphere.
    gProbeHolderManager->setLocatingSphere(false);
    gProbeSettings.setProbeAutoSensing(true);
    const double onSphere[3] = {2000.0, 1000.0, 1200.0};  // (2, 1, 1.2) mm at 0.001 mm a count
    const double down[3] = {0.0, 0.0, -1.0};
    EXPECT_EQ(enterProbePoint(onSphere, down, false).outcome, PointResult::Outcome::kHolder);
    EXPECT_EQ(gPointsEntered, 3);
    EXPECT_TRUE(holder()->isTeaching());
    touchAt(PosVec(2.6, 1.0, 1.0));
    EXPECT_EQ(takeCommands(), (std::vector<std::string>{"changeProbe", "Teach Probe 0"}));
    EXPECT_FALSE(holder()->isTeaching());
}

// After the announcement a touch elsewhere selects that tip, saves the holder and ends teaching.
TEST_F(ProbeHolderTest, aTouchWithAnotherStarTipSelectsIt)
{
    gProbeSettings.setQualificationSphereDiameter(10.0);
    gProbeSettings.setProbeAutoSensing(true);
    startProbeHolderManager();
    gProbeHolderManager->createHolder(1);
    setAutoFinish(false);
    measure(5, {});
    touchAt(PosVec(0.0, 0.0, 5.5));
    takeCommands();
    touchAt(PosVec(7.5, 0.0, 15.0));
    String name;
    gProbeHolderManager->getCurrentTipName(name);
    EXPECT_EQ(plainText(name), "Left");
    EXPECT_EQ(takeCommands(), std::vector<std::string>{"Teach Probe 0"});
    String tag;
    sramRead(ProbeSettings::kSection, "PiTag0", tag);
    EXPECT_EQ(plainText(tag), "ProbeTipLeft");
    EXPECT_FALSE(holder()->isTeaching());
    EXPECT_EQ(gPointsEntered, 0);
}

// The Teach Probe window's pages: the star shows its selector (which adds no controls) or the
// properties; the single and friction holders always their properties; the crosshair nothing.
TEST_F(ProbeHolderTest, eachHolderBuildsItsPages)
{
    constexpr int kProperties = 15;
    StarProbeHolder star;
    SingleProbeHolder single;
    FrictionProbeHolder friction;
    CrosshairProbeHolder crosshair;
    struct Case {
        ProbeHolder* holder;
        int page;
        int controls;
    };
    for (const Case& c : {Case{&star, 0, 0}, Case{&star, 1, kProperties}, Case{&single, 0, kProperties},
                          Case{&friction, 0, kProperties}, Case{&crosshair, 1, 0}}) {
        String type;
        c.holder->getTypeName(type);
        Window window(ScrRect(100, 100, 400, 300, ScrRect::kOriginSize), 0);
        window.addChild(CountPtr<Control>(new Window));
        takeTones();
        c.holder->showPage(window, c.page);
        EXPECT_EQ(window.childCount(), c.controls) << plainText(type) << " " << c.page;
        EXPECT_EQ(takeTones(), tonesOf(1)) << plainText(type);
    }
    EXPECT_TRUE(star.hasTipSelector());
    EXPECT_FALSE(single.hasTipSelector());
}

// The properties page shows the current tip and writes the edited values back into it.
TEST_F(ProbeHolderTest, thePropertiesPageEditsTheCurrentTip)
{
    StarProbeHolder star;
    CountPtr<ProbeTip> tip;
    star.getCurrentTip(tip);
    tip->setOffset(PosVec(1.5, -2, 3));
    tip->setMajorRadius(0.75);
    Window window(ScrRect(100, 100, 400, 300, ScrRect::kOriginSize), 0);
    star.buildPropertiesPage(window);
    std::vector<double> shown;
    ControlList* children = window.getChildren();
    ASSERT_NE(children, nullptr);
    CountPtr<Control> child;
    std::vector<CountPtr<Control>> boxes;
    for (auto* at = children->firstPos(); children->validPos(at); at = children->nextPos(at))
        if (children->getPos(at, child) && dynamic_cast<EditBox*>(&*child) != nullptr)
            boxes.push_back(child);
    ASSERT_EQ(boxes.size(), 5U);
    for (const auto& box : boxes)
        shown.push_back(box->getValue());
    EXPECT_EQ(shown, (std::vector<double>{1.5, -2, 3, 1.5, 0}));
    boxes[0]->setValue(4.0);
    boxes[3]->setValue(3.0);
    star.applyProperties();
    EXPECT_EQ(tip->getOffset(), PosVec(4, -2, 3));
    EXPECT_EQ(tip->getMajorRadius(), 1.5);
    EXPECT_EQ(tip->getMinorRadius(), 0.0);
}

// The star's selector marks the current tip; touching a tip's ball makes that tip current.
TEST_F(ProbeHolderTest, theStarSelectorShowsAndTakesTheTip)
{
    StarProbeHolder star;
    star.selectTip(star.findTip(String("ProbeTipRight")));
    {
        ScrContext clear;
        clear.clearScreen(0xFFFF);
        ScrContext context;
        star.drawSelector(context, 100, 120, 0, 0);
    }
    // The marker sits on the current tip's ball, over the star picture.
    EXPECT_TRUE(pictureAt(&gTipMarkerBitmap, 100 + 211, 120 + 86));
    EXPECT_NE(UiTest::framePixel(150 + 90, 150 + 112), 0xFFFF) << "the star's hub";
    struct Case {
        ScrPoint touch;
        int page;
        bool taken;
        const char* current;
    };
    for (const Case& c :
         {Case{ScrPoint(130, 210), 1, false, "ProbeTipRight"}, Case{ScrPoint(130, 210), 0, true, "ProbeTipBottom"},
          Case{ScrPoint(50, 130), 0, true, "ProbeTipLeft"}, Case{ScrPoint(180, 150), 0, true, "ProbeTipFront"},
          Case{ScrPoint(75, 65), 0, true, "ProbeTipBack"}, Case{ScrPoint(10, 10), 0, false, "ProbeTipBack"}}) {
        EXPECT_EQ(star.touchSelector(c.touch, 0, c.page), c.taken) << c.touch.getX() << "," << c.touch.getY();
        CountPtr<ProbeTip> current;
        star.getCurrentTip(current);
        EXPECT_EQ(plainText(current->getTag()), c.current);
        EXPECT_EQ(star.tipCount(), 5);
    }
    // A tip the stored tips do not have leaves the touch to the window.
    star.removeTip(String("ProbeTipLeft"));
    EXPECT_FALSE(star.touchSelector(ScrPoint(50, 130), 0, 0));
}
