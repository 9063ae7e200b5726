#include "ProbesFixture.h"

#include "features/core/Feature.h"
#include "measure/Finish.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "probes/windows/ProbeCommands.h"
#include "screens/shell/MainCommands.h"
#include "support/ScopedUnitState.h"

#include <gtest/gtest.h>

namespace {

std::string typeOf(const CountPtr<ProbeHolder>& holder)
{
    String type;
    if (holder.isValid())
        holder->getTypeName(type);
    return plainText(type);
}

CountPtr<ProbeTip> currentTip()
{
    CountPtr<ProbeTip> tip;
    gProbeHolderManager->getCurrentTip(tip);
    return tip;
}

// Four tip centres on a sphere of that radius about the centre.
std::vector<PosVec> sphereTouches(const PosVec& c, double r)
{
    return {PosVec(c.x() + r, c.y(), c.z()), PosVec(c.x() - r, c.y(), c.z()), PosVec(c.x(), c.y() + r, c.z()),
            PosVec(c.x(), c.y(), c.z() + r)};
}

}  // namespace

class ProbeHolderManagerTest : public ProbesTest {
protected:
    void SetUp() override
    {
        ProbesTest::SetUp();
        gProbeSettings.setQualificationSphereDiameter(10.0);
        gSetupSettings->setFwdSphere(4);
        setAutoFinish(true);
    }
    // A qualification by board touches at those tip centres.
    void qualifyBy(const std::vector<PosVec>& touches)
    {
        gProbeHolderManager->setCalibrating(true);
        for (const PosVec& at : touches)
            touchAt(at);
    }
    // "Locate Now" and a sphere's touches, with the holder qualifying after locating or not.
    void locateTheSphere(bool qualify);
};

TEST_F(ProbeHolderManagerTest, theMachineClassGivesTheDefaultHolder)
{
    struct Case {
        bool full3D;
        const char* stored;
        const char* holder;
    };
    for (const Case& c :
         {Case{true, nullptr, "SingleProbeHolder"}, Case{false, nullptr, "ZeroProbeHolder"},
          Case{false, "StarProbeHolder", "ZeroProbeHolder"}, Case{true, "NoSuchHolder", "SingleProbeHolder"},
          Case{true, "StarProbeHolder", "StarProbeHolder"}}) {
        gSystemConfig.setFull3D(c.full3D);
        sramRemove(ProbeSettings::kSection, "ProbeSectionValid");
        if (c.stored != nullptr) {
            ASSERT_TRUE(sramWrite(ProbeSettings::kSection, "ProbeSectionValid", true));
            ASSERT_TRUE(sramWrite(ProbeSettings::kSection, "ProbeHolderTag", String(c.stored)));
        }
        ProbeHolderManager manager;
        CountPtr<ProbeHolder> first;
        ASSERT_TRUE(manager.getFirstHolder(first));
        EXPECT_EQ(typeOf(first), c.holder) << c.full3D << " " << (c.stored ? c.stored : "-");
    }
}

TEST_F(ProbeHolderManagerTest, createdHoldersAreStoredAndComeBackAfterARestart)
{
    startProbeHolderManager();
    String name;
    gProbeHolderManager->getCurrentTipName(name);
    EXPECT_EQ(plainText(name), "Single");
    gProbeHolderManager->createHolder(6);
    EXPECT_TRUE(gProbeSettings.getHardProbe());
    EXPECT_TRUE(currentTip()->isQualified()) << "the crosshair never asks for teaching";
    gProbeHolderManager->createHolder(2);
    currentTip()->setName(String("kept"));
    ASSERT_TRUE(gProbeHolderManager->save());
    gProbeHolderManager->createHolder(1);
    currentTip()->setMajorRadius(2.5);
    ASSERT_TRUE(gProbeHolderManager->save());
    restartImage();
    gProbeHolderManager = new ProbeHolderManager;
    EXPECT_EQ(typeOf(holder()), "StarProbeHolder");
    EXPECT_EQ(currentTip()->getMajorRadius(), 2.5);
    // An index no holder has takes the machine's default.
    gProbeHolderManager->createHolder(99);
    EXPECT_EQ(typeOf(holder()), "SingleProbeHolder");
}

// A stored tip that does not load costs that tip only: the holder stays, and so does its record.
TEST_F(ProbeHolderManagerTest, aBadStoredTipKeepsTheStoredHolder)
{
    startProbeHolderManager();
    gProbeHolderManager->createHolder(1);
    const double nan = std::nan("");
    ASSERT_TRUE(sramWrite(ProbeSettings::kSection, "PiMajorRad2", &nan, sizeof(nan)));
    restartImage();
    gProbeHolderManager = new ProbeHolderManager;
    EXPECT_EQ(typeOf(holder()), "StarProbeHolder");
    EXPECT_EQ(holder()->tipCount(), 4);
    ASSERT_TRUE(gProbeHolderManager->save());
    String stored;
    sramRead(ProbeSettings::kSection, "ProbeHolderTag", stored);
    EXPECT_EQ(plainText(stored), "StarProbeHolder");
}

TEST_F(ProbeHolderManagerTest, whileQualifyingPointsCarryTheZeroTip)
{
    startProbeHolderManager();
    currentTip()->setMajorRadius(1.5);
    gProbeHolderManager->setCalibrating(true);
    EXPECT_EQ(currentTip()->getMajorRadius(), 0.0);
    EXPECT_EQ(typeOf(holder()), "ZeroProbeHolder");
    gProbeHolderManager->cancelCalibration();
    EXPECT_EQ(currentTip()->getMajorRadius(), 1.5);
}

// Four touches on the sphere D 10 at (2, 1, -4) with fixed point counts qualify by themselves: the
// first tip after a reset becomes the reference, the next one gets its offset from it.
TEST_F(ProbeHolderManagerTest, boardTouchesOnTheSphereQualifyTheTip)
{
    startProbeHolderManager();
    gProbeHolderManager->createHolder(1);
    qualifyBy({PosVec(8, 1, -4), PosVec(-4, 1, -4), PosVec(2, 7, -4)});
    EXPECT_TRUE(gProbeHolderManager->isCalibrating());
    EXPECT_EQ(gProbeHolderManager->getQualificationPointCount(), 3U);
    touchAt(PosVec(2, 1, 2));
    EXPECT_FALSE(gProbeHolderManager->isCalibrating());
    CountPtr<ProbeTip> bottom = currentTip();
    EXPECT_NEAR(bottom->getMajorRadius(), 1.0, 1e-6);
    EXPECT_TRUE(bottom->isQualified());
    EXPECT_NEAR(bottom->getForm(), 0.0, 1e-6);
    EXPECT_NEAR(bottom->getOffset().x(), 0.0, 1e-6);
    EXPECT_NEAR(bottom->getOffset().z(), 0.0, 1e-6);
    EXPECT_NEAR(gProbeSettings.getQualSphereX(), 2.0, 1e-6);
    EXPECT_NEAR(gProbeSettings.getQualSphereY(), 1.0, 1e-6);
    EXPECT_NEAR(gProbeSettings.getQualSphereZ(), -4.0, 1e-6);
    EXPECT_EQ(gPointsEntered, 0) << "qualification touches are not measured with";
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{});
    // The next tip sees the sphere 5 mm further along -X.
    holder()->selectTip(holder()->findTip(String("ProbeTipLeft")));
    qualifyBy(sphereTouches(PosVec(-3, 1, -4), 6.5));
    EXPECT_NEAR(currentTip()->getMajorRadius(), 1.5, 1e-6);
    EXPECT_NEAR(currentTip()->getOffset().x(), 5.0, 1e-6);
    EXPECT_NEAR(currentTip()->getOffset().y(), 0.0, 1e-6);
    EXPECT_NEAR(gProbeSettings.getQualSphereX(), 2.0, 1e-6) << "the reference stays";
    // After a restart both tips are back, qualified.
    restartImage();
    gProbeSettings = ProbeSettings();
    gProbeSettings.load();
    // As "Start Tarvo Event" makes it: the holder made while the unit starts keeps the sphere.
    testUnit().setMainStartupPending(true);
    gProbeHolderManager = new ProbeHolderManager;
    EXPECT_TRUE(currentTip()->isQualified());
    EXPECT_NEAR(currentTip()->getOffset().x(), 5.0, 1e-6);
    EXPECT_TRUE(holder()->findTip(String("ProbeTipBottom"))->isQualified());
    EXPECT_NEAR(gProbeSettings.getQualSphereZ(), -4.0, 1e-6);
}

// A stored centre with only Z set counts as set: it stays, and the offset is taken from it.
TEST_F(ProbeHolderManagerTest, aStoredCentreIsTheReference)
{
    startProbeHolderManager();
    gProbeSettings.setQualSphereZ(-3.0);
    qualifyBy(sphereTouches(PosVec(0, 0, -4), 6.0));
    EXPECT_NEAR(currentTip()->getOffset().z(), 1.0, 1e-6);
    EXPECT_EQ(gProbeSettings.getQualSphereZ(), -3.0);
}

TEST_F(ProbeHolderManagerTest, theSphereRadiusMustFitTheReferenceSphere)
{
    struct Case {
        double radius;
        bool qualified;
        double tipRadius;
    };
    for (const Case& c :
         {Case{5.0, true, 0.0}, Case{15.0, true, 10.0}, Case{4.9, false, 0.0}, Case{15.1, false, 0.0}}) {
        gProbeHolderManager = new ProbeHolderManager;
        qualifyBy(sphereTouches(PosVec(0, 0, 0), c.radius));
        EXPECT_EQ(currentTip()->isQualified(), c.qualified) << c.radius;
        EXPECT_EQ(gProbeHolderManager->isCalibrating(), !c.qualified) << c.radius;
        if (c.qualified) {
            EXPECT_NEAR(currentTip()->getMajorRadius(), c.tipRadius, 1e-6) << c.radius;
        }
        EXPECT_EQ(takeBoxes(), c.qualified
                                   ? std::vector<std::string>{}
                                   : std::vector<std::string>{"The measured sphere differs from the reference sphere."})
            << c.radius;
    }
}

TEST_F(ProbeHolderManagerTest, finishingNeedsTheSpherePointsAndWarnsOfAPoorForm)
{
    setAutoFinish(false);
    startProbeHolderManager();
    qualifyBy({PosVec(6, 0, 0), PosVec(-6, 0, 0), PosVec(0, 6, 0)});
    gProbeHolderManager->qualify();
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"You need to enter more points before finishing the measurement."});
    EXPECT_TRUE(gProbeHolderManager->isCalibrating());
    gProbeHolderManager->removeLastQualificationPoint();
    EXPECT_EQ(gProbeHolderManager->getQualificationPointCount(), 2U);
    touchAt(PosVec(0, 6, 0));
    touchAt(PosVec(0, 0, 6));
    // A form error that reaches the limit is reported, and the tip is still qualified and saved.
    gProbeSettings.setMaxFormError(0.0);
    gProbeHolderManager->qualify();
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"The form error of the qualification is too large."});
    EXPECT_TRUE(currentTip()->isQualified());
    EXPECT_TRUE(sramRead(ProbeSettings::kSection, "PiQualReq0", false));
}

TEST_F(ProbeHolderManagerTest, anUnqualifiedTipIsReportedOnceUntilTheTipsAreReset)
{
    startProbeHolderManager();
    for (int i = 0; i < 2; ++i)
        gProbeHolderManager->warnIfTipNotQualified();
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"The probe tip is not qualified."});
    gProbeHolderManager->resetCurrentHolderTips();
    gProbeHolderManager->warnIfTipNotQualified();
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"The probe tip is not qualified."});
    // Not on a two-dimensional machine.
    gProbeHolderManager->resetCurrentHolderTips();
    gSystemConfig.setFull3D(false);
    gProbeHolderManager->warnIfTipNotQualified();
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{});
}

// "Locate Now" measures a sphere; when it finishes, its centre is the located sphere, and the
// probe change is asked for, then, when the holder qualifies after locating, the Teach Probe
// window at its second page.
TEST_F(ProbeHolderManagerTest, locatingTheSphereStoresItsCentre)
{
    for (bool qualify : {false, true}) {
        SCOPED_TRACE(qualify);
        locateTheSphere(qualify);
    }
}

void ProbeHolderManagerTest::locateTheSphere(bool qualify)
{
    setAutoFinish(false);
    startProbeHolderManager();
    gProbeHolderManager->setQualifyAfterLocate(qualify);
    ParamList input;
    input.setShort(0, 0);
    ParamList output;
    ParamList registered;
    ASSERT_EQ(locateNowCommand(input, output, registered), 1);
    takeBoxes();
    runEvents();
    ASSERT_TRUE(gMeasuredFeature.isValid());
    EXPECT_TRUE(gMeasuring);
    EXPECT_TRUE(gProbeHolderManager->isLocatingSphere());
    for (const PosVec& at : sphereTouches(PosVec(3, 2, -1), 5.0))
        touchAt(at);
    EXPECT_EQ(gPointsEntered, 4);
    finishMeasurement(true);
    EXPECT_FALSE(gProbeHolderManager->isLocatingSphere());
    EXPECT_NEAR(gProbeSettings.getQualSphereX(), 3.0, 1e-6);
    EXPECT_NEAR(gProbeSettings.getQualSphereY(), 2.0, 1e-6);
    EXPECT_NEAR(gProbeSettings.getQualSphereZ(), -1.0, 1e-6);
    EXPECT_TRUE(sramRead(ProbeSettings::kSection, "ProbeSectionValid", false));
    EXPECT_EQ(takeCommands(), qualify ? (std::vector<std::string>{"Change Probe Button -1", "Teach Probe 1"})
                                      : std::vector<std::string>{"Change Probe Button -1"});
}

// A typed test radius files its tip once in the current holder and makes it current.
TEST_F(ProbeHolderManagerTest, aTestDataTipIsFiledOnce)
{
    startProbeHolderManager();
    CountPtr<ProbeTip> first(new ProbeTip);
    first->setTag(String("Nist_0.5"));
    keepHolderTip(String("Nist_0.5"), first);
    EXPECT_EQ(&*currentTip(), &*first);
    CountPtr<ProbeTip> again(new ProbeTip);
    again->setTag(String("Nist_0.5"));
    keepHolderTip(String("Nist_0.5"), again);
    EXPECT_EQ(&*again, &*first) << "the listed tip is handed back";
    EXPECT_EQ(holder()->tipCount(), 2);
}
