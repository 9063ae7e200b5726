// The optical edge's values page on the setup frame with the real settings and magnification
// list: its rows, the limits of the analogue values, the debounce values with the board they reach,
// and a save without a current magnification.
#include "SetupCentreFixture.h"

#include "AnsweredBoxes.h"
#include "misc/SetupSettings.h"
#include "probes/core/OpticalEdgeSources.h"
#include "services/ScopedService.h"
#include "setup/OpticalEdgeValuesPage.h"
#include "string/QuickString.h"
#include "support/TestSupport.h"
#include "support/fakes/AxisBoardFake.h"
#include "ui/EditBox.h"
#include "video/core/Magnification.h"
#include "video/core/MagnificationCommands.h"
#include "video/core/OeCameraAnswer.h"

#include <optional>
#include <vector>

namespace {

using OePage = SetupCenterOeWindow;

// The tests drive the real page: open() shows it, type() fills its fields, and save() is called
// directly. The results are read from the magnification's record, gSetupSettings, the fake board's
// calls and the log.
class OpticalEdgeValuesPage : public SetupCentreTest {
protected:
    void SetUp() override
    {
        SetupCentreTest::SetUp();
        registerMagnificationLibrary();
        // Each test starts without a current magnification. A test that needs one calls load()
        // before open().
        gMagnificationList.reset();
        // The sensor's record is the current magnification's, as the unit wires it.
        mCameraInstalled.emplace(&videoOeCamera(), oeCamera, setOeCamera);
        mBoard.cnc = true;
        mBoxes.install();
        // The key given is the one left without a test page, so its item gets the real page.
        useTestPages("EdgeValues");
    }
    void TearDown() override
    {
        // SetUp is undone in reverse order, with the base class last.
        mBoxes.uninstall();
        mCameraInstalled.reset();
        gMagnificationList.reset();
        SetupCentreTest::TearDown();
    }
    void open()
    {
        // These must be set before start(), which puts up the frame with its list. The list holds
        // only the pages built, and rowOf() returns -1 for a page that is not there.
        gSystemConfig.setOePresent(true);
        gSystemConfig.setOeEnabled(true);
        gSystemConfig.setPasswordLevel(2);
        start();
        CMD_Execute("Setup");
        command("Select Setup Item", rowOf<OePage>());
        ASSERT_NE(page(), nullptr);
    }
    static OePage* page() { return pageOf<OePage>(); }
    // Puts the text straight into the field, without touch, digit keys or ENTER, so a test can
    // offer save() a value such as 256 in one step.
    static void type(OePage::Field which, const char* text) { page()->field(which)->setValueText(QuickString(text)); }
    static MagOeData stored()
    {
        MagOeData data;
        getCurMagOeData(data);
        return data;
    }

    AxisBoardFake mBoard;  // a CNC board: the debounce values it is handed
    AnsweredBoxes mBoxes;
    std::optional<ScopedService<OeCamera>> mCameraInstalled;
};

}  // namespace

TEST_F(OpticalEdgeValuesPage, theRowsStandInTheirPlaces)
{
    gMagnificationList.load();
    open();
    // One top edge per Field value, in enum order. The loop runs to kFieldCount, so a new field
    // needs an entry here or the index passes the end of the array.
    const int rows[] = {60, 90, 225, 255, 285, 315, 345};
    for (int i = 0; i < OePage::kFieldCount; ++i) {
        SCOPED_TRACE(i);
        const ScrRect* rect = page()->field(static_cast<OePage::Field>(i))->getRect();
        EXPECT_EQ(rect->getLeft(), 265);
        EXPECT_EQ(rect->getTop(), rows[i]);
    }
    EXPECT_EQ(std::string(page()->field(OePage::kScreenPot)->getValueText().c_str()), "133");
    EXPECT_EQ(std::string(page()->field(OePage::kReferenceGain)->getValueText().c_str()), "2047");
}

TEST_F(OpticalEdgeValuesPage, valuesWithinTheLimitsAreTakenAndEmptiedOrOutsideOnesKept)
{
    gMagnificationList.load();
    open();
    // The fields try a limit and the value one past it: 255 and 256 for the pots, 4095 and 4096
    // for offset and gain.
    type(OePage::kScreenPot, "255");
    type(OePage::kReferencePot, "256");
    type(OePage::kScreenOffset, "4095");
    type(OePage::kScreenGain, "4096");
    type(OePage::kReferenceGain, "");
    page()->save();
    const MagOeData data = stored();
    EXPECT_EQ(data.mScreenPot, 255);
    EXPECT_EQ(data.mReferencePot, 255) << "256 is not taken";
    EXPECT_EQ(data.mScreenOffset, 4095);
    EXPECT_EQ(data.mScreenGain, 4095) << "4096 is not taken";
    EXPECT_EQ(data.mReferenceGain, 2047) << "an emptied box keeps the value";
}

TEST_F(OpticalEdgeValuesPage, theDebounceValuesReachTheBoard)
{
    gMagnificationList.load();
    open();
    // The distance typed below is 0.0005, which at 0.0005 per step is a single step. The board
    // gets 2, the least it may be given.
    gSetupSettings->setEncoderResolution(0, 0.0005);
    gSetupSettings->setOeDebounceTime(0.05);
    // Opening the page may already have reached the board, so only the calls of the save below are
    // counted.
    mBoard.calls.clear();
    type(OePage::kDebounceDistance, "0.0005");
    type(OePage::kDebounceTime, "-1");
    page()->save();
    EXPECT_EQ(mBoard.callsStartingWith("oeDistance"), std::vector<std::string>{"oeDistance 2"})
        << "at least two X encoder steps";
    EXPECT_TRUE(mBoard.callsStartingWith("oeTime").empty()) << "a negative time is not sent";
    EXPECT_EQ(gSetupSettings->getOeDebounceTime(), 0.05);
    static_cast<EditBox&>(*page()->field(OePage::kDebounceDistance)).clear();
    page()->save();
    // The setting holds the distance as typed, not the two steps the board was given.
    EXPECT_EQ(gSetupSettings->getOeDebounceDistance(), 0.0005) << "an emptied distance keeps the stored one";
}

TEST_F(OpticalEdgeValuesPage, withoutACurrentMagnificationOnlyTheDebounceValuesAreStored)
{
    // The list is not loaded here, so the page opens with no current magnification to read from or
    // write to.
    open();
    LogCapture log;
    // The capture begins after open(), so load() is called again to have its message recorded.
    page()->load();
    EXPECT_TRUE(log.contains("SetupCenterOeWindow load error"));
    type(OePage::kDebounceTime, "0.25");
    page()->save();
    // The debounce time belongs to gSetupSettings and not to the magnification, so it is stored
    // although the same save logs two errors.
    EXPECT_EQ(gSetupSettings->getOeDebounceTime(), 0.25);
    EXPECT_TRUE(log.contains("OeChangeCurMagOeData error"));
    EXPECT_TRUE(log.contains("SetupCenterOeWindow save error"));
}
