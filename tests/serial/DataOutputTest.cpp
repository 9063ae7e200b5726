// The data output as a peer on port 0's pseudo terminal receives it: positions, axis values of
// marked features, feature data and the fixed-format senders.
#include "serial/DataOutput.h"
#include "SerialTestSupport.h"
#include "axisbd/core/LatchedPoint.h"
#include "containers/CountPtr.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/Datum.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathSlot.h"
#include "geometry/core/ProbeTip.h"
#include "geometry/core/SettingsSandbox.h"
#include "graphicsapi/core/ScrContext.h"
#include "measure/GuidePositions.h"
#include "measure/MeasureState.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "posvec/PosVec.h"
#include "probes/core/ProbeHolderManager.h"
#include "screens/core/PadCommands.h"
#include "services/MainWindowIds.h"
#include "storage/File.h"
#include "storage/FileIoUsb.h"
#include "support/TestSupport.h"
#include "support/fakes/CoordinateSystemFake.h"
#include "support/fakes/VideoFake.h"
#include "ui/BusNames.h"
#include "ui/DesktopWindow.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The values a test sets.
struct Values {
    double x = 0, y = 0, z = 0, radius = 0, angle = 0, length = 0, width = 0;
};

// A result of the kind of another that shows the values the test sets.
struct ValuedResult : MathFeat {
    ValuedResult(const Values& values, int32_t type) : values(values) { setType(type); }
    double GetDisplayedX() const override { return values.x; }
    double GetDisplayedY() const override { return values.y; }
    double GetDisplayedZ() const override { return values.z; }
    double GetDisplayedRadius() const override { return values.radius; }
    double GetDisplayedAngle() const override { return values.angle; }
    double GetDisplayedL() const override { return values.length; }
    double GetDisplayedW() const override { return values.width; }
    const Values& values;
};

// A feature whose values the test sets; its type is the given result's.
class ValuedFeature : public Feature, public Values {
public:
    ValuedFeature(MathFeat* kind, const char* name) : label(name)
    {
        const CountPtr<MathFeat> held(kind);
        setMathFeat(CountPtr<MathFeat>(new ValuedResult(*this, held->getType())));
    }
    bool hasZ() override { return true; }
    bool hasRadius() override { return radius > 0.0; }
    bool hasAngle() override { return withAngle; }
    bool hasForm() override { return true; }
    String getLabel() override { return String(label); }

    bool withAngle = false;
    const char* label;
};

struct HeldVideo : VideoFake {
    HeldVideo()
    {
        hasHeld = true;
        held[0] = 12.345;
        held[1] = -3.1;
        held[2] = 2.0;
    }
};

class DataOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        gFeatureList = new FeatureList;
        gMarkedFeatureIds.removeAll();
        gDatum = new Datum;
        gSetupSettings->setIncludeLabels(1);
        gSetupSettings->setPrintUnits("1");
        gDisplaySettings->setInch(false);
        gDisplaySettings->setDms(false);
        gDisplaySettings->setDisplayMode(0);
    }
    void TearDown() override { gMarkedFeatureIds.removeAll(); }

    // What the peer received; nothing more may follow.
    std::string received(std::size_t bytes)
    {
        std::string got = mPort.exchange("", bytes, 1000);
        got += mPort.peer().read(1, 30);
        return got;
    }
    static std::string linear(double mm) { return defaultLinearText(mm); }
    static std::string text(const String& s)
    {
        char buffer[256] = {};
        s.getChars(buffer, sizeof buffer);
        return buffer;
    }
    CountPtr<Feature> listed(ValuedFeature* feature, bool marked)
    {
        CountPtr<Feature> f(feature);
        gFeatureList->add(f);
        if (marked)
            f->setMarked(true);
        return f;
    }

    SettingsSandbox mSettings;
    KeepGlobal<CountPtr<FeatureList>> mKeepList{gFeatureList};
    KeepGlobal<CountPtr<Datum>> mKeepDatum{gDatum};
    // The position the edge tool holds.
    HeldVideo mVideo;
    PtyPortFixture mPort;
};

TEST_F(DataOutput, sendTwoSendsThePositionAsTheDisplayShowsIt)
{
    ParamList arguments, registered;
    EXPECT_EQ(sendTwoEvent(arguments, registered), 0);
    EXPECT_EQ(received(34), "X    12.3450 mm\r\nY    -3.1000 mm\r\n");

    struct Case {
        const char* name;
        int32_t mode;
        bool labels;
        bool units;
        bool dms;
        std::string line;
    } cases[] = {
        {"X", 0, false, false, false, linear(12.345) + "\r\n"},
        {"X", 1, true, true, false, "X " + linear(std::hypot(12.345, -3.1)) + " mm\r\n"},
        {"Z", 1, true, true, false, "Z " + linear(2.0) + " mm\r\n"},
        {"X", 2, false, false, false, "))))))))))\r\n"},
        {"Z", 2, false, false, false, "))))))))))\r\n"},
        {"W", 0, true, true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(c.mode));
        gDisplaySettings->setDisplayMode(c.mode);
        gSetupSettings->setIncludeLabels(c.labels ? 1 : 0);
        gSetupSettings->setPrintUnits(c.units ? "1" : "0");
        sendPositionLine(String(c.name));
        EXPECT_EQ(received(c.line.size()), c.line);
    }
    // The polar angle, 0..360 degrees, with the angle unit.
    gDisplaySettings->setDisplayMode(1);
    for (bool dms : {false, true}) {
        gDisplaySettings->setDms(dms);
        sendPositionLine(String("Y"));
        const std::string line = received(40);
        const std::string unit = dms ? " dms\r\n" : " dd\r\n";
        ASSERT_GT(line.size(), unit.size());
        EXPECT_EQ(line.substr(line.size() - unit.size()), unit) << line;
        if (!dms) {
            EXPECT_NEAR(std::atof(line.c_str() + 2), 360.0 + std::atan2(-3.1, 12.345) * 180.0 / kPi, 1e-3) << line;
        }
    }
}

// A followed guide target is subtracted: the display shows the distance to go.
TEST_F(DataOutput, theGuideTargetIsSubtracted)
{
    File file;
    ASSERT_TRUE(file.open(GuidePositions::kFileName, "w", File::kUsb));
    const char line[] = "X\t10 \tY\t1 \tZ\t0 \n";
    file.write(line, 1, sizeof line - 1);
    ASSERT_TRUE(file.finish());
    gGuidePositions.load();
    ASSERT_TRUE(gGuidePositions.isActive());
    double x = 0, y = 0, z = 0;
    getDisplayedPosition(x, y, z);
    gGuidePositions.clear();
    // The guidance began a point measurement of its own.
    gMeasurement.abandon();
    gMeasuredFeature = CountPtr<Feature>();
    char path[512];
    if (FileIoUsb::completeName(GuidePositions::kFileName, path, sizeof path))
        fileRemove(path);
    EXPECT_NEAR(x, 2.345, 1e-12);
    EXPECT_NEAR(y, -4.1, 1e-12);
    EXPECT_NEAR(z, 2.0, 1e-12);
    getDisplayedPosition(x, y, z);
    EXPECT_NEAR(x, 12.345, 1e-12) << "plain again once the guidance ends";
}

// Marked features send their values in list order, each name on its line.
TEST_F(DataOutput, markedFeaturesSendTheirValues)
{
    auto* first = new ValuedFeature(new MathCircle, "C1");
    first->x = 1.0;
    first->y = 2.0;
    auto* second = new ValuedFeature(new MathCircle, "C2");
    second->x = 3.0;
    second->y = 4.0;
    listed(first, true);
    listed(new ValuedFeature(new MathCircle, "unmarked"), false);
    listed(second, true);
    ParamList arguments, registered;
    sendTwoEvent(arguments, registered);
    const std::string expected =
        "X " + linear(1) + " mm\r\nY " + linear(2) + " mm\r\nX " + linear(3) + " mm\r\nY " + linear(4) + " mm\r\n";
    EXPECT_EQ(received(expected.size()), expected);
}

// The fixed-format senders: "SendThreePlus" always with units, "SendFourPlus" only as set.
TEST_F(DataOutput, theFixedFormatSendersDifferInUnits)
{
    gSetupSettings->setPrintUnits("0");
    gSetupSettings->setIncludeLabels(0);
    ParamList arguments, registered;
    // The degree mark goes out as the output text has it.
    std::string q = "     0.000\xB0";  // Q at 0, in decimal degrees
    prepareOutputText(q.data());
    sendThreePlusEvent(arguments, registered);
    std::string expected = linear(12.345) + " mm\r\n" + linear(-3.1) + " mm\r\n" + q + " dd\r\n";
    EXPECT_EQ(received(expected.size()), expected);
    sendFourPlusEvent(arguments, registered);
    expected = linear(12.345) + "\r\n" + linear(-3.1) + "\r\n" + linear(2.0) + "\r\n" + q + "\r\n";
    EXPECT_EQ(received(expected.size()), expected);
    gSetupSettings->setIncludeLabels(1);
    sendThreePlusEvent(arguments, registered);
    expected = "X " + linear(12.345) + " mm\r\nY " + linear(-3.1) + " mm\r\nQ " + q + " dd\r\n";
    EXPECT_EQ(received(expected.size()), expected);
}

namespace {

// The main screens' feature list as far as the send sees it: a window of the list's id that counts
// its paints.
class ListWindow : public Window {
public:
    ListWindow() : Window(ScrRect(10, 95, 125, 508), WID_MAIN_CENTER) {}
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override
    {
        ++paints;
        Window::paint(context, x, y, mode);
    }
    int32_t paints = 0;
};

int32_t gPaintsAsked = 0;

// The bus delivers events while the module runs; put back as it was.
struct BusRunning {
    BusRunning() : was(G_moduleState.load()) { G_moduleState = true; }
    ~BusRunning() { G_moduleState = was; }
    bool was;
};

int32_t countPaintAsked(ParamList&, ParamList&)
{
    ++gPaintsAsked;
    return 0;
}

}  // namespace

// A send by hand ticks the current feature, and its row is drawn with the tick at once: the send
// marks the list and asks for a paint of what is marked, which paints the list; a second send
// finds the feature ticked and sends it again.
TEST_F(DataOutput, aSendTicksTheCurrentFeatureAndRepaintsTheListAtOnce)
{
    BusRegistrationScope bus;
    BusRunning running;
    ASSERT_NE(EVT_Register(evt::kPaintIfNecessary, 192, false, countPaintAsked), 0u);
    EVT_ProcessEvents();
    gPaintsAsked = 0;
    KeepGlobal<CountPtr<DesktopWindow>> keepDesktop{gDesktop};
    KeepGlobal<CountPtr<Feature>> keepLast{gLastFeature};
    gDesktop = new DesktopWindow;
    auto* list = new ListWindow;
    gDesktop->addChild(CountPtr<Control>(list));
    gDesktop->setDirty(false);
    auto* circle = new ValuedFeature(new MathCircle, "C1");
    circle->x = 1.5;
    gLastFeature = listed(circle, false);
    Array<String> names;
    names.append(String("X"));
    sendAndRecordValues(names);
    const std::string line = "X " + linear(1.5) + " mm\r\n";
    EXPECT_EQ(received(line.size()), line);
    EXPECT_TRUE(circle->isMarked());
    EXPECT_TRUE(list->isDirty()) << "the list is marked for its tick";
    EVT_ProcessEvents();
    EXPECT_EQ(gPaintsAsked, 1) << "a paint of what is marked is asked for";
    ScrContext context;
    gDesktop->paintIfNecessary(context, 0, 0, 0);
    EXPECT_EQ(list->paints, 1);

    sendAndRecordValues(names);
    EXPECT_EQ(received(line.size()), line) << "the ticked feature sends again";
    EXPECT_TRUE(circle->isMarked());
}

// "SendAll": a circle's lines, a slot's length and width, a line's angle folded into 0..180.
TEST_F(DataOutput, sendAllSendsTheFeatureData)
{
    gSystemConfig.setZAxisEnabled(true);
    auto* circle = new ValuedFeature(new MathCircle, "C1");
    circle->x = 1;
    circle->y = 2;
    circle->z = 3;
    circle->radius = 2.5;
    CountPtr<Feature> c = listed(circle, true);
    sendMarkedFeatures();
    std::string expected = "Name C1\r\nX " + linear(1) + "\r\nY " + linear(2) + "\r\nZ " + linear(3) + "\r\nD " +
                           linear(5) + "\r\nF " + linear(0.0) + "\r\n\r\n";  // no points, no form
    EXPECT_EQ(received(expected.size()), expected);
    c->setMarked(false);

    auto* slot = new ValuedFeature(new MathSlot, "S1");
    slot->length = 7;
    slot->width = 2;
    listed(slot, true);
    sendMarkedFeatures();
    const std::string slotText = received(200);
    EXPECT_NE(slotText.find("\r\nL " + linear(7) + "\r\nW " + linear(2) + "\r\n"), std::string::npos) << slotText;
    gMarkedFeatureIds.removeAll();
    slot->setMarked(false);

    // Nothing marked: the current feature, else the one whose id is the count.
    auto* line = new ValuedFeature(new MathLine, "L1");
    line->angle = 200.0 * kPi / 180.0;
    line->withAngle = true;
    listed(line, false);
    gFeatureList->selectLast();
    sendMarkedFeatures();
    const std::string lineText = received(200);
    const std::size_t at = lineText.find("\r\nA ");
    ASSERT_NE(at, std::string::npos) << lineText;
    const double degrees = std::atof(lineText.c_str() + at + 4);
    EXPECT_GE(degrees, 0.0);
    EXPECT_LE(degrees, 180.0);
    EXPECT_NEAR(degrees, 20.0, 1e-3);
}

// The probe hit, the point the board latched: a tip of radius 0 keeps the converted raw position;
// along -X the radius comes off X.
TEST_F(DataOutput, theProbeHitIsCompensatedByTheTipRadius)
{
    // The holder manager's current tip, its default holder's.
    KeepGlobal<CountPtr<ProbeHolderManager>> keepManager{gProbeHolderManager};
    gProbeHolderManager = new ProbeHolderManager;
    CountPtr<ProbeTip> tip;
    gProbeHolderManager->getCurrentTip(tip);
    ASSERT_TRUE(tip.isValid());
    tip->setMajorRadius(0.0);
    int32_t keptCounts[4];
    int32_t keptDirection[4];
    std::copy(std::begin(gLatchedCounts), std::end(gLatchedCounts), keptCounts);
    std::copy(std::begin(gLatchedDirection), std::end(gLatchedDirection), keptDirection);
    gLatchedCounts[0] = 20000;
    gLatchedCounts[1] = 4000;
    gLatchedCounts[2] = 0;
    gLatchedDirection[0] = -1000;
    gLatchedDirection[1] = 100;
    gLatchedDirection[2] = 0;
    PosVec raw;
    getProbeHitPosition(raw);
    PosVec same;
    getProbeHitPosition(same);
    EXPECT_EQ(same, raw);
    tip->setMajorRadius(0.5);
    PosVec compensated;
    getProbeHitPosition(compensated);
    EXPECT_NEAR(compensated.x(), raw.x() - 0.5, 1e-12);
    EXPECT_NEAR(compensated.y(), raw.y(), 1e-12);
    std::copy(std::begin(keptCounts), std::end(keptCounts), gLatchedCounts);
    std::copy(std::begin(keptDirection), std::end(keptDirection), gLatchedDirection);
}

// "ZeroTwo": without a current feature the DRO zeroes X and Y; with one the datum zeroes on it.
TEST_F(DataOutput, zeroTwoZeroesOnTheCurrentFeatureOrTheDro)
{
    CoordinateSystemFake zeroes;
    ParamList arguments, registered;
    EXPECT_EQ(zeroTwoEvent(arguments, registered), 0);
    EXPECT_EQ(zeroes.zeroCodes, std::vector<int32_t>{3});
    EXPECT_TRUE(zeroes.featureZeroes.empty());
    CountPtr<Feature> circle = listed(new ValuedFeature(new MathCircle, "C1"), false);
    gFeatureList->selectLast();
    EXPECT_EQ(zeroTwoEvent(arguments, registered), 0);
    EXPECT_EQ(zeroes.zeroCodes, std::vector<int32_t>{3});
    ASSERT_EQ(zeroes.featureZeroes.size(), 1u);
    EXPECT_EQ(zeroes.featureZeroes[0].id, circle->getId());
    EXPECT_EQ(zeroes.featureZeroes[0].code, 3);
    EXPECT_NE(zeroes.featureZeroes[0].result, nullptr);
}

// A current feature that a feature of another coordinate system follows cannot serve for the
// datum: the datum zeroes on its duplicate, which is measured now; without a duplicate, on nothing.
TEST_F(DataOutput, zeroTwoZeroesOnTheDuplicateOfAFeatureThatCannotServe)
{
    CoordinateSystemFake zeroes;
    struct Duplicating : ValuedFeature {
        explicit Duplicating(bool builds) : ValuedFeature(new MathCircle, "C1"), builds(builds) {}
        void duplicate() override
        {
            if (!builds)
                return;
            CountPtr<Feature> copy(new ValuedFeature(new MathCircle, "C1 copy"));
            gFeatureList->add(copy);
            gMeasuredFeature = copy;
        }
        bool builds;
    };
    KeepGlobal<CountPtr<Feature>> keepMeasured{gMeasuredFeature};
    ParamList arguments, registered;
    for (bool builds : {true, false}) {
        gFeatureList->clear();
        gMeasuredFeature = CountPtr<Feature>();
        CountPtr<Feature> first = listed(new Duplicating(builds), false);
        listed(new ValuedFeature(new MathCircle, "C2"), false);
        CountPtr<Feature> current;
        ASSERT_TRUE(gFeatureList->setCur(0, current));
        zeroes.clear();
        EXPECT_EQ(zeroTwoEvent(arguments, registered), 0);
        if (builds) {
            ASSERT_TRUE(gMeasuredFeature.isValid());
            ASSERT_EQ(zeroes.featureZeroes.size(), 1u);
            EXPECT_EQ(zeroes.featureZeroes[0].id, gMeasuredFeature->getId()) << "the duplicate";
        } else {
            EXPECT_TRUE(zeroes.featureZeroes.empty()) << "not the feature that cannot serve";
        }
    }
}

}  // namespace
