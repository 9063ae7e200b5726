// The squareness page on the setup frame with the real settings: the blocks the machine has, the
// angles typed in decimal degrees and their range, and a refused block among good ones.
#include "SetupCentreFixture.h"

#include "AnsweredBoxes.h"
#include "geometry/core/CoordinateConverter.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "setup/SquarenessPage.h"
#include "ui/MessageBoxWindow.h"

#include <cmath>

namespace {

struct ShownBox {
    std::string text;
    int32_t buttonSet, kind, width, height;
};
std::vector<ShownBox> gShown;

// Notes each box before the answering script closes it.
void noteBox(void*)
{
    MessageBoxWindow* box = MessageBoxWindow::innermost();
    if (box == nullptr || !box->isRunning())
        return;
    std::string text;
    for (uint32_t i = 0; i < box->getMessageText().length(); ++i)
        text += static_cast<char>(box->getMessageText()[i]);
    ScrRect* r = box->getRect();
    gShown.push_back(
        {text, box->getButtonSet(), box->getKind(), r->getRight() - r->getLeft(), r->getBottom() - r->getTop()});
}

constexpr int kPlanes[3] = {3, 1, 2};  // XY, YZ, ZX
constexpr double kRightAngle = 1.5707963267948966;
// Screen points of a block's controls: the page starts at (165,95), block b at y 55 + 150 b.
int blockY(int block, int row) { return 95 + 55 + 150 * block + 30 * row + 13; }
constexpr int kEnableX = 165 + 260 + 48, kAngleX = 165 + 260 + 60;

class SquarenessPage : public SetupCentreTest {
protected:
    void SetUp() override
    {
        SetupCentreTest::SetUp();
        gDisplaySettings = new DisplaySettings;
        gDisplaySettings->setDms(false);
        gShown.clear();
        addIdleCallback(noteBox, nullptr);
        mBoxes.install();
        useTestPages("SetupSquareness");
    }

    void TearDown() override
    {
        mBoxes.uninstall();
        removeIdleCallback(noteBox);
        SetupCentreTest::TearDown();
    }

    void open(bool z)
    {
        gSystemConfig.setZAxisEnabled(z);
        gSystemConfig.setPasswordLevel(1);
        start();
        CMD_Execute("Setup");
        command("Select Setup Item", rowOf<SetupCenterSquarenessWindow>());
    }

    static SetupCenterSquarenessWindow* page() { return pageOf<SetupCenterSquarenessWindow>(); }
    static void typeAngle(int block, int row, const char* degrees)
    {
        touch(kAngleX, blockY(block, row));
        for (const char* c = degrees; *c != '\0'; ++c)
            key(*c == '.' ? kKeyDecimalPoint : kKeyDigit0 + (*c - '0'));
        key(kKeyEnter);
    }

    AnsweredBoxes mBoxes;
};

}  // namespace

TEST_F(SquarenessPage, onlyTheXyBlockWithoutZAndAnglesOutside89To91AreRefused)
{
    open(false);
    ASSERT_NE(page(), nullptr);
    EXPECT_NE(page()->observedBox(0), nullptr);
    for (int b : {1, 2})
        EXPECT_EQ(page()->enableChoice(b), nullptr);
    struct Case {
        const char* degrees;
        bool accepted;
    };
    for (const Case& c : {Case{"89", true}, Case{"91", true}, Case{"88.999", false}, Case{"91.001", false}}) {
        SCOPED_TRACE(c.degrees);
        gSetupSettings->setObservedSquareness(3, kRightAngle);
        if (!gSetupActive) {
            // Leaving dropped the level and went back to the top of the list.
            gSystemConfig.setPasswordLevel(1);
            CMD_Execute("Setup");
            command("Select Setup Item", rowOf<SetupCenterSquarenessWindow>());
        }
        gShown.clear();
        typeAngle(0, 2, c.degrees);
        key(kKeyFinish);
        EXPECT_EQ(gSetupActive, !c.accepted);
        const double stored = c.accepted ? std::atof(c.degrees) * kRadiansPerDegree : kRightAngle;
        EXPECT_DOUBLE_EQ(gSetupSettings->getObservedSquareness(3), stored);
        if (c.accepted) {
            EXPECT_TRUE(gShown.empty());
        } else {
            ASSERT_EQ(gShown.size(), 1u);
            EXPECT_EQ(gShown[0].text, "The squareness correction value is out of range.");
            EXPECT_EQ(gShown[0].buttonSet, MessageBoxWindow::kNoButtons);
            EXPECT_EQ(gShown[0].kind, 1);
            EXPECT_EQ(gShown[0].width, 400);
            EXPECT_EQ(gShown[0].height, 170);
        }
    }
}

// Each block is stored whole or not at all: a bad YZ between good XY and ZX keeps its three
// values, the others are stored, and FINISH stays in setup.
TEST_F(SquarenessPage, aRefusedBlockKeepsItsValuesAndTheOthersAreStored)
{
    open(true);
    ASSERT_NE(page()->enableChoice(2), nullptr);
    const char* observed[3] = {"89.5", "92", "90.5"};
    for (int b = 0; b < 3; ++b) {
        touch(kEnableX, blockY(b, 1));
        typeAngle(b, 2, observed[b]);
    }
    key(kKeyFinish);
    EXPECT_TRUE(gSetupActive);
    EXPECT_EQ(gShown.size(), 1u);
    for (int b = 0; b < 3; ++b) {
        SCOPED_TRACE(b);
        const bool stored = b != 1;
        EXPECT_EQ(gSetupSettings->getSquarenessEnabled(kPlanes[b]), stored ? 1 : 0);
        EXPECT_DOUBLE_EQ(gSetupSettings->getObservedSquareness(kPlanes[b]),
                         stored ? std::atof(observed[b]) * kRadiansPerDegree : kRightAngle);
        EXPECT_DOUBLE_EQ(gSetupSettings->getStandardSquareness(kPlanes[b]), kRightAngle);
    }
    // The stored XY plane corrects the stage positions at once: x loses d times y.
    PosVec position(0.0, 10.0, 0.0);
    CoordinateConverter().correctStagePosition(position);
    EXPECT_NEAR(position.x(), -(gSetupSettings->getStandardSquareness(3) - 89.5 * kRadiansPerDegree) * 10.0, 1e-12);
    EXPECT_LT(position.x(), -0.08);
    // Mended, the block goes in and setup is left.
    typeAngle(1, 2, "90");
    key(kKeyFinish);
    EXPECT_FALSE(gSetupActive);
    EXPECT_EQ(gSetupSettings->getSquarenessEnabled(1), 1);
    EXPECT_DOUBLE_EQ(gSetupSettings->getObservedSquareness(1), 90 * kRadiansPerDegree);
}
