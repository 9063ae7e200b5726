// The encoders page on the setup frame with the real settings and datum: the axis choice, the
// resolution and slew limit in their units, the machine zero, the analogue rows, the entry buffer
// across axis switches, and the refused resolution of 0. The board's hand-overs are recorded.
#include "SetupCentreFixture.h"

#include "devices/DeviceBringUp.h"
#include "misc/SetupSettings.h"
#include "setup/EncodersPage.h"
#include "support/TestSupport.h"
#include "support/fakes/AxisBoardFake.h"
#include "ui/EditBox.h"

namespace {

using Page = SetupCenterEncodersWindow;

// The page's controls on the screen: the page starts at (165,95).
constexpr int kAxisX = 165 + 335, kAxisY = 95 + 35;
constexpr int kScaleTypeX = 165 + 285, kScaleTypeY = 95 + 96;
constexpr int kResolutionX = 165 + 300, kResolutionY = 95 + 70;
constexpr int kSlewX = 165 + 300, kSlewY = 95 + 423;

class EncodersPage : public SetupCentreTest {
protected:
    void SetUp() override
    {
        SetupCentreTest::SetUp();
        mOldRevision = gBoardInfo.revision;
        mBoard.slewLimitSupported = true;
        CMD_Register("Reload Encoder Setup", reloadEncoderSetupCommand);
        CMD_Register("Encoder Type Change", encoderTypeChangeCommand);
        CMD_Register("Ref Mark Change", refMarkChangeCommand);
        useTestPages("SetupEncoders");
    }

    void TearDown() override
    {
        gBoardInfo.revision = mOldRevision;
        SetupCentreTest::TearDown();
    }

    // The machine's axes and the level, then setup on the encoders item.
    void open(bool z, bool q, int level = 1)
    {
        gSystemConfig.setZAxisEnabled(z);
        gSystemConfig.setQAxisEnabled(q);
        gSystemConfig.setPasswordLevel(static_cast<uint8_t>(level));
        if (!mStarted) {
            start();
            mStarted = true;
        } else {
            SetupWindow::buildItemList();
        }
        if (!gSetupActive)
            CMD_Execute("Setup");
        command("Select Setup Item", rowOf<Page>());
        mBoard.calls.clear();
    }

    static Page* page() { return pageOf<Page>(); }
    static void typeText(const char* text)
    {
        for (const char* c = text; *c != '\0'; ++c)
            key(*c == '.' ? kKeyDecimalPoint : kKeyDigit0 + (*c - '0'));
    }
    // Types into the box at the point and takes the entry.
    static void typeInto(int x, int y, const char* text)
    {
        touch(x, y);
        typeText(text);
        key(kKeyEnter);
    }
    static void showAxis(int32_t axis)
    {
        for (int i = 0; i < 4 && page()->getSelectedAxis() != axis; ++i)
            touch(kAxisX, kAxisY);
        ASSERT_EQ(page()->getSelectedAxis(), axis);
    }
    // FINISH: the page saves and setup is left.
    static void finish() { key(kKeyFinish); }
    static Control& value(Page::Field field) { return *page()->control(field); }

    AxisBoardFake mBoard;  // what the settings hand to the board
    uint32_t mOldRevision = 0;
    bool mStarted = false;
};

}  // namespace

TEST_F(EncodersPage, theAxisChoiceOffersTheMachinesAxesAtEveryLevel)
{
    struct Case {
        bool z, q;
        std::vector<int32_t> axes;  // the selected axis after each press, from X
    };
    for (const Case& c : {Case{false, false, {1, 0}}, Case{false, true, {1, 3, 0}}, Case{true, false, {1, 2, 0}},
                          Case{true, true, {1, 2, 3, 0}}}) {
        SCOPED_TRACE(std::to_string(c.z) + std::to_string(c.q));
        open(c.z, c.q, 0);
        ASSERT_NE(page(), nullptr);
        EXPECT_EQ(page()->getSelectedAxis(), 0);
        std::vector<int32_t> seen;
        for (size_t i = 0; i < c.axes.size(); ++i) {
            touch(kAxisX, kAxisY);
            seen.push_back(page()->getSelectedAxis());
            EXPECT_EQ(page()->shownAxis(), seen.back());
        }
        EXPECT_EQ(seen, c.axes);
    }
    // At level 0 nothing else answers.
    touch(kScaleTypeX, kScaleTypeY);
    EXPECT_EQ(value(Page::kScaleType).getValueText().toLong(), 0);
    typeInto(kResolutionX, kResolutionY, "1");
    finish();
    EXPECT_DOUBLE_EQ(gSetupSettings->getEncoderResolution(0), 0.0005);
}

// Resolution and slew limit of X as shown and as stored, in mm and in inch.
TEST_F(EncodersPage, resolutionAndSlewLimitKeepTheirCountsAcrossUnits)
{
    struct Case {
        const char* name;
        double resolution;  // stored, mm per count
        int32_t unit;
        const char* shown;            // the resolution box
        double shownSlew;             // the slew box, mm
        const char* typedResolution;  // null: untouched
        const char* typedSlew;
        double storedResolution;
        int32_t storedSlew;
        bool slewSent;
    };
    const Case cases[] = {
        {"mm untouched", 0.0005, 0, "0.0005", 250.0, nullptr, nullptr, 0.0005, 500000, true},
        {"mm slew typed", 0.0005, 0, "0.0005", 250.0, nullptr, "100", 0.0005, 200000, true},
        {"both typed", 0.0005, 0, "0.0005", 250.0, "0.001", "100", 0.001, 500000, false},
        {"inch untouched", 0.000508, 1, "0.00002", 254.0, nullptr, nullptr, 0.000508, 500000, true},
        {"inch resolution typed", 0.000508, 1, "0.00002", 254.0, "0.00002", nullptr, 0.000508, 500000, true},
        // 635 / 0.00127 falls just short of 500000 in doubles: the untouched save keeps the counts.
        {"rounding noise", 0.00127, 1, "0.00005", 635.0, nullptr, nullptr, 0.00127, 500000, true},
        {"inch slew typed", 0.000508, 1, "0.00002", 254.0, nullptr, "127", 0.000508, 250000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSetupSettings->setEncoderResolution(0, c.resolution);
        gSetupSettings->setUnits(0, QuickString(c.unit));
        gSetupSettings->setSlewLimit(0, 500000);
        open(false, false);
        EXPECT_EQ(std::string(value(Page::kResolution).getValueText().c_str()), c.shown);
        EXPECT_NEAR(value(Page::kSlewLimit).getValue(), c.shownSlew, 1e-9);
        if (c.typedResolution != nullptr)
            typeInto(kResolutionX, kResolutionY, c.typedResolution);
        if (c.typedSlew != nullptr)
            typeInto(kSlewX, kSlewY, c.typedSlew);
        finish();
        EXPECT_NEAR(gSetupSettings->getEncoderResolution(0), c.storedResolution, 1e-15);
        EXPECT_EQ(gSetupSettings->getSlewLimit(0), c.storedSlew);
        EXPECT_EQ(mBoard.has("slewLimit 0 " + std::to_string(c.storedSlew)), c.slewSent);
    }
}

// Q's resolution and slew limit are counts; its machine zero an angle.
TEST_F(EncodersPage, machineZeroOffsetsBecomeCountsWithTheResolutionJustSaved)
{
    struct Case {
        int32_t axis;
        bool reversed;
        double offset;  // mm, radians for Q
        int32_t counts;
    };
    for (const Case& c : {Case{0, false, 1.0, 2000}, Case{0, true, 1.0, -2000}, Case{3, false, 0.1, 5729}}) {
        SCOPED_TRACE(c.axis * 10 + c.reversed);
        gSetupSettings->setAxisReversed(c.axis, c.reversed);
        open(false, true);
        showAxis(c.axis);
        value(Page::kMzOffset).setValueText(QuickString(c.offset));
        finish();
        EXPECT_EQ(gSetupSettings->getMZCounts(c.axis), c.counts);
        gSetupSettings->setAxisReversed(c.axis, false);
    }
    // Q's counts are never converted by the unit.
    gSetupSettings->setUnits(3, QuickString("1"));
    open(false, true);
    showAxis(3);
    EXPECT_EQ(std::string(value(Page::kResolution).getValueText().c_str()), "180000");
    EXPECT_EQ(std::string(value(Page::kSlewLimit).getValueText().c_str()), "500000");
    value(Page::kResolution).setValueText(QuickString("36000"));
    value(Page::kSlewLimit).setValueText(QuickString("1234"));
    finish();
    EXPECT_DOUBLE_EQ(gSetupSettings->getQTeachCounts(), 36000.0);
    EXPECT_EQ(gSetupSettings->getSlewLimit(3), 1234);
}

TEST_F(EncodersPage, analogueRowsNeedAnAnalogueCardAndScaleAndTheTeachButtonAbsoluteMarks)
{
    struct Case {
        uint32_t card;
        uint16_t type;
        int32_t refMark;
        bool analogShown, teachShown;
    };
    for (const Case& c :
         {Case{0x80, 1, 3, true, true}, Case{0x80, 0, 2, false, false}, Case{0x10, 1, 0, false, false}}) {
        SCOPED_TRACE(c.card + c.type);
        gBoardInfo.revision = c.card;
        gSetupSettings->setEncoderType(1, c.type);
        gSetupSettings->setRefMarkType(1, c.refMark);
        gSetupSettings->setGain0Deg(1, 140);
        open(true, false);
        showAxis(1);
        for (Page::Field field : {Page::kImpedance, Page::kGain0, Page::kGain90, Page::kOffset0, Page::kOffset90})
            EXPECT_EQ(value(field).isHidden(), !c.analogShown);
        mBoard.calls.clear();
        finish();
        // Hidden or not, the stored values go back to the board unchanged.
        EXPECT_TRUE(mBoard.has("gain 1 0 140"));
        EXPECT_EQ(gSetupSettings->getGain0Deg(1), 140);
        open(true, false);
        showAxis(1);
        EXPECT_EQ(page()->calibrateButton()->isHidden(), !c.analogShown);
        EXPECT_EQ(page()->teachRefMarkButton()->isHidden(), !c.teachShown);
    }
    // The scale type choice switches the rows at once.
    gBoardInfo.revision = 0x80;
    gSetupSettings->setEncoderType(0, 0);
    open(true, false);
    EXPECT_TRUE(value(Page::kGain0).isHidden());
    touch(kScaleTypeX, kScaleTypeY);
    EXPECT_FALSE(value(Page::kGain0).isHidden());
}

TEST_F(EncodersPage, entriesSurviveAxisSwitchesUntilSavedAndAReloadDropsThem)
{
    open(true, false);
    showAxis(1);
    typeInto(kSlewX, kSlewY, "100");
    showAxis(0);
    EXPECT_NEAR(value(Page::kSlewLimit).getValue(), 250.0, 1e-9);
    showAxis(1);
    EXPECT_NEAR(value(Page::kSlewLimit).getValue(), 100.0, 1e-9);
    // The reload that "Set MZ Pos" runs discards what was not saved.
    page()->load();
    EXPECT_NEAR(value(Page::kSlewLimit).getValue(), 250.0, 1e-9);
    typeInto(kSlewX, kSlewY, "100");
    showAxis(0);
    finish();
    EXPECT_EQ(gSetupSettings->getSlewLimit(1), 200000);
    EXPECT_EQ(gSetupSettings->getSlewLimit(0), 500000);
}

// A resolution of 0 would make every count of the axis read 0 mm: the axis keeps its
// resolution, slew limit and machine zero, and the other values are stored.
TEST_F(EncodersPage, aResolutionOfZeroIsRefusedForTheLinearAxes)
{
    gSetupSettings->setMZCounts(0, 1234);
    gDatum->setZeroOffsetCounts(0, 1234);
    for (const char* typed : {"0", "-"}) {
        SCOPED_TRACE(typed);
        open(false, false);
        value(Page::kResolution).setValueText(QuickString(typed));
        value(Page::kSlewLimit).setValueText(QuickString("100.0"));
        value(Page::kReversed).setValueText(QuickString("1"));
        LogCapture log;
        finish();
        EXPECT_TRUE(log.contains("Encoder resolution 0 refused for axis X"));
        EXPECT_DOUBLE_EQ(gSetupSettings->getEncoderResolution(0), 0.0005);
        EXPECT_EQ(gSetupSettings->getSlewLimit(0), 500000);
        EXPECT_EQ(gSetupSettings->getMZCounts(0), 1234);
        EXPECT_TRUE(gSetupSettings->isAxisReversed(0));
        for (const std::string& call : mBoard.calls)
            EXPECT_NE(call.rfind("slewLimit 0 ", 0), 0u) << call;
        gSetupSettings->setAxisReversed(0, false);
    }
}
