// The magnifications page on the setup frame with the real magnification list and its commands:
// the rows of each machine, stepping through the magnifications, the label rules, the values of
// the video and optical-edge panels with their units, and what a save keeps.
#include "SetupCentreFixture.h"

#include "AnsweredBoxes.h"
#include "misc/DisplaySettings.h"
#include "module/ParamList.h"
#include "setup/MagnificationsPage.h"
#include "storage/SramApi.h"
#include "string/QuickString.h"
#include "support/ScopedUnitState.h"
#include "ui/ButtonFace.h"
#include "ui/EditBox.h"
#include "video/core/Magnification.h"
#include "video/core/MagnificationCommands.h"
#include "video/core/SetupMagValues.h"
#include "video/core/VideoSettings.h"

#include <string>
#include <vector>

namespace {

using MagPage = SetupCenterMagWindow;

class MagnificationsPage : public SetupCentreTest {
protected:
    void SetUp() override
    {
        SetupCentreTest::SetUp();
        registerMagnificationLibrary();
        CMD_Register("Setup Select Next Mag", cmdSetupSelectNextMag);
        // The list is global, so each test starts from an empty one; open() then loads and fills
        // it.
        gMagnificationList.reset();
        // Takes over the message boxes, so a test can read their texts afterwards with texts().
        mBoxes.install();
        useTestPages("Magnifications");
    }
    void TearDown() override
    {
        mBoxes.uninstall();
        gMagnificationList.reset();
        // These calibration values are global and would otherwise reach the next test.
        for (double& value : gSetupMagHalvaneValues)
            value = 0.0;
        SetupCentreTest::TearDown();
    }
    // The machine, n magnifications (labels M1..), then the page on show.
    void open(bool video, uint32_t count = 1)
    {
        // One flag chooses the machine: video on turns the optical edge off and the other way
        // round, so the page shows one of its two panels.
        gSystemConfig.setVideoPresent(video);
        gSystemConfig.setVedEnabled(video);
        gSystemConfig.setOePresent(!video);
        gSystemConfig.setOeEnabled(!video);
        gSystemConfig.setPasswordLevel(1);
        gMagnificationList.load();
        // Adds only what is lacking and never removes any, so a stored list longer than count
        // keeps its length.
        while (gMagnificationList.getCount() < count)
            gMagnificationList.addMag();
        // The last one is made current: with a count of 3 that is index 2, which the page shows as
        // number 3.
        gMagnificationList.setCurrentMag(count - 1);
        start();
        CMD_Execute("Setup");
        command("Select Setup Item", rowOf<MagPage>());
        ASSERT_NE(page(), nullptr);
    }
    static MagPage* page() { return pageOf<MagPage>(); }
    static Control& field(MagPage::Field which)
    {
        Control* control = page()->field(which);
        EXPECT_NE(control, nullptr) << which;
        // Stands in for a missing field, so the caller gets a valid reference and the test goes on
        // after the recorded failure. It is static because a reference to it is returned.
        static EditBox none(ScrRect(), 0, 0, 1, false, false, 12, 0, 0, 0, nullptr, nullptr, false, true, nullptr,
                            nullptr);
        return control != nullptr ? *control : none;
    }
    static std::string text(MagPage::Field which) { return field(which).getValueText().c_str(); }
    static std::string number()
    {
        auto* button = dynamic_cast<TextButtonIcon*>(page()->field(MagPage::kNumber));
        // An empty text means that the field is missing or is no text button, and it fails against
        // any number.
        return button != nullptr ? QuickString(button->getText()).c_str() : "";
    }
    // The top left of the page's button running the command, relative to the page.
    static std::pair<int, int> buttonAt(const char* command, int nth = 0)
    {
        ControlList* children = page()->getChildren();
        for (auto* pos = children != nullptr ? children->firstPos() : nullptr; pos != nullptr;
             pos = children->nextPos(pos)) {
            CountPtr<Control> child;
            children->getPos(pos, child);
            auto* button = child.isValid() ? dynamic_cast<ButtonControl*>(&*child) : nullptr;
            // nth is counted down only at a button with the right command, because && stops at the
            // first false part: nth 0 gives the first match, nth 1 the second.
            if (button != nullptr && std::string(button->getPressCommand().c_str()) == command && nth-- == 0)
                return {child->getRect()->getLeft(), child->getRect()->getTop()};
        }
        // Not found; it differs from any expected position, so the comparison fails.
        return {-1, -1};
    }
    static int top(MagPage::Field which) { return field(which).getRect()->getTop(); }
    static CountPtr<Magnification> mag(uint32_t index)
    {
        CountPtr<Magnification> out;
        gMagnificationList.getMag(index, out);
        return out;
    }

    AnsweredBoxes mBoxes;
};

}  // namespace

TEST_F(MagnificationsPage, theVideoPanelRowsOfEachMachine)
{
    // The zoom is usable with a Z axis; the auto focus needs Z on the CNC board.
    struct Case {
        bool zoom, cncZ;
        int shapeRow, offsetX, focusRow, warnRow;
    };
    // Rows are 30 high. The zoom row pushes those below it down by 30 (shape from 210 to 240,
    // offset from 285 to 315, warning from 390 to 420). The focus row then takes 420 and moves the
    // warning to 450.
    for (const Case& c : {Case{false, false, 210, 285, -1, 390}, Case{true, false, 240, 315, -1, 420},
                          Case{true, true, 240, 315, 420, 450}}) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", CNC Z " << c.cncZ);
        gSystemConfig.setZAxisEnabled(c.zoom);
        gSystemConfig.setCncEnabled(c.cncZ);
        gSystemConfig.setCncBoardPresent(c.cncZ);
        gSystemConfig.setZCncEnabled(c.cncZ);
        // Comes after the axis and CNC flags, because the rows on the page depend on them.
        open(true);
        EXPECT_EQ(field(MagPage::kNumber).getRect()->getLeft(), 265);
        EXPECT_EQ(top(MagPage::kNumber), 20);
        EXPECT_EQ(buttonAt("New Mag"), std::make_pair(330, 30));
        EXPECT_EQ(buttonAt("Delete Mag"), std::make_pair(400, 30));
        EXPECT_EQ(top(MagPage::kLabel), 50);
        EXPECT_EQ(top(MagPage::kPixelX), 120);
        EXPECT_EQ(buttonAt("Ved Pixel Cal X"), std::make_pair(400, 93));
        EXPECT_EQ(buttonAt("Ved Pixel Cal Y"), std::make_pair(400, 147));
        EXPECT_EQ(buttonAt("Ved Pixel Cal"), std::make_pair(505, 120));
        EXPECT_EQ(top(MagPage::kPixelY), 150);
        EXPECT_EQ(top(MagPage::kArtifact), 210);
        EXPECT_EQ(page()->field(MagPage::kZoom) != nullptr, c.zoom);
        EXPECT_EQ(buttonAt("HalvaneCal"), std::make_pair(505, c.shapeRow));
        EXPECT_EQ(top(MagPage::kOffsetX), c.offsetX);
        EXPECT_EQ(top(MagPage::kOffsetZ), c.offsetX + 60);
        EXPECT_EQ(page()->field(MagPage::kFocusDistance) != nullptr, c.cncZ);
        // top() goes through field(), which records a failure for a missing control, so the row is
        // read only where it is expected.
        if (c.cncZ) {
            EXPECT_EQ(top(MagPage::kFocusDistance), c.focusRow);
        }
        EXPECT_EQ(top(MagPage::kWarn), c.warnRow);
        EXPECT_EQ(page()->field(MagPage::kEdgeZone), nullptr);
        key(kKeyQuit);
        // Marks the setup as closed so that the next case can open it afresh.
        testUnit().setSetupActive(false);
    }
}

TEST_F(MagnificationsPage, theOpticalEdgePanelRows)
{
    // The CNC board adds the two circle rows at 320 and 350, which moves the warning down by 90,
    // from 290 to 380.
    for (bool cnc : {false, true}) {
        SCOPED_TRACE(cnc);
        gSystemConfig.setCncEnabled(cnc);
        gSystemConfig.setCncBoardPresent(cnc);
        open(false);
        EXPECT_EQ(top(MagPage::kTeachEdge), 103);
        EXPECT_EQ(top(MagPage::kEdgeZone), 135);
        EXPECT_EQ(buttonAt("OeTeach"), std::make_pair(400, 140));
        EXPECT_EQ(buttonAt("OeInstall"), std::make_pair(500, 140));
        EXPECT_EQ(top(MagPage::kOeArtifact), 170);
        EXPECT_EQ(top(MagPage::kCrossX), 230);
        EXPECT_EQ(buttonAt("OeCrossCal"), std::make_pair(400, 230));
        EXPECT_EQ(buttonAt("OeDistanceCal"), std::make_pair(500, 230));
        EXPECT_EQ(top(MagPage::kCrossY), 260);
        EXPECT_EQ(page()->field(MagPage::kCirclePoints) != nullptr, cnc);
        if (cnc) {
            EXPECT_EQ(top(MagPage::kCirclePoints), 320);
            EXPECT_EQ(top(MagPage::kCircleDiameter), 350);
        }
        EXPECT_EQ(top(MagPage::kWarn), cnc ? 380 : 290);
        // The video fields do not exist on this panel, just as kEdgeZone is missing from the video
        // panel.
        EXPECT_EQ(page()->field(MagPage::kPixelX), nullptr);
        key(kKeyQuit);
        testUnit().setSetupActive(false);
    }
}

TEST_F(MagnificationsPage, theNumberButtonSavesThePageAndShowsTheNext)
{
    // Opens on the last of three, so the step also shows the wrap from 3 to 1.
    open(true, 3);
    EXPECT_EQ(number(), "3");
    // Fills the box only; the magnification changes when the page is saved.
    field(MagPage::kArtifact).setValueText(QuickString("2.5"));
    CMD_Execute("Setup Select Next Mag");
    EXPECT_EQ(number(), "1");
    EXPECT_EQ(gMagnificationList.getCurrentIndex(), 0u);
    // The value must land in index 2, which was on show, and not in index 0, which is current
    // after the step.
    EXPECT_DOUBLE_EQ(mag(2)->mArtifactDiameter, 2.5) << "saved into the one it showed";
}

TEST_F(MagnificationsPage, withOneMagnificationTheNumberButtonKeepsTheEntries)
{
    open(true, 1);
    field(MagPage::kArtifact).setValueText(QuickString("2.5"));
    // The next magnification is the same one, so the page is neither saved nor loaded again: the
    // box keeps 2.5 while the list still holds 1.0.
    CMD_Execute("Setup Select Next Mag");
    EXPECT_EQ(number(), "1");
    EXPECT_DOUBLE_EQ(field(MagPage::kArtifact).getValue(), 2.5) << "the entry not yet saved stays";
    EXPECT_DOUBLE_EQ(mag(0)->mArtifactDiameter, 1.0);
}

TEST_F(MagnificationsPage, labelsAreTheirOwnOrTheNumberAndNeverAnothersInTheSameCase)
{
    open(true, 2);
    // An empty label is replaced by "M" and the number, here M2 for index 1.
    field(MagPage::kLabel).setText(String(""));
    page()->save();
    EXPECT_STREQ(mag(1)->mLabel, "M2");

    field(MagPage::kLabel).setText(String("M1"));
    // A second, valid change beside the refused label, to show that the save is all or nothing.
    field(MagPage::kArtifact).setValueText(QuickString("3"));
    key(kKeyFinish);
    EXPECT_TRUE(gSetupActive) << "FINISH stays to correct the label";
    // Exactly one message is expected from the whole test so far, so the save with the empty label
    // must have asked nothing.
    EXPECT_EQ(mBoxes.texts(),
              std::vector<std::string>{"The magnification name you have entered - M1 - is already used.  Please select "
                                       "another name"});
    EXPECT_STREQ(mag(1)->mLabel, "M2");
    EXPECT_DOUBLE_EQ(mag(1)->mArtifactDiameter, 1.0) << "nothing stored";

    // Differs from the first magnification's M1 only in case, which is enough to be accepted.
    field(MagPage::kLabel).setText(String("m1"));
    page()->save();
    EXPECT_STREQ(mag(1)->mLabel, "m1") << "another case is another label";
}

TEST_F(MagnificationsPage, newAtTenAndDeleteAtOneChangeNothing)
{
    // Ten is the limit: the command leaves the count as it is.
    open(true, 10);
    CMD_Execute("New Mag");
    EXPECT_EQ(gMagnificationList.getCount(), 10u);
    key(kKeyQuit);
    testUnit().setSetupActive(false);
    gMagnificationList.reset();
    // open() can only add magnifications, so the stored count is set to 1 before it loads the list
    // again.
    sramWrite(MagnificationList::kSection, "nMags", int32_t{1});
    open(true, 1);
    CMD_Execute("Delete Mag");
    EXPECT_EQ(gMagnificationList.getCount(), 1u);
}

TEST_F(MagnificationsPage, zoomUnitsAndDistancesAsShownAndStored)
{
    gSystemConfig.setZAxisEnabled(true);
    gSystemConfig.setCncEnabled(true);
    gSystemConfig.setCncBoardPresent(true);
    gSystemConfig.setZCncEnabled(true);
    // Loaded here to prepare a stored magnification. open() loads the list again, so the changes
    // must go through saveMag() to last.
    gMagnificationList.load();
    CountPtr<Magnification> stored = mag(0);
    // Positions count from 0 but are shown from 1: 0 appears as "1", and the "3" entered below is
    // stored as 2.
    stored->mZoomPosition = 0;
    // A negative distance is shown without its sign, and the save then stores it as 0.5.
    stored->mAutoFocusMaxDist = -0.5;
    stored->mPixelSizeX = 0.00254;
    gMagnificationList.saveMag(stored);
    open(true);
    gDisplaySettings->setInch(true);
    // The unit was switched after the page had been filled, so the boxes have to be loaded again
    // to show inches.
    page()->load();
    EXPECT_EQ(text(MagPage::kZoom), "1");
    EXPECT_DOUBLE_EQ(field(MagPage::kFocusDistance).getValue(), 0.5);
    auto& pixel = static_cast<EditBox&>(field(MagPage::kPixelX));
    // Entered as a user would: focus, text, then the conversion of the text to a value.
    pixel.setFocus(true);
    pixel.appendText(QuickString("0.0002"));
    pixel.convertText();
    field(MagPage::kZoom).setValueText(QuickString("3"));
    page()->save();
    EXPECT_EQ(mag(0)->mZoomPosition, 2u);
    EXPECT_DOUBLE_EQ(mag(0)->mAutoFocusMaxDist, 0.5);
    // 0.0002 inch times 25.4 is 0.00508 mm: the list keeps millimetres whatever unit is shown. The
    // tolerance allows for the rounding of the conversion.
    EXPECT_NEAR(mag(0)->mPixelSizeX, 0.00508, 1e-15);
    // This fixture's own TearDown does not reset the unit, so it is set back here.
    gDisplaySettings->setInch(false);
}

TEST_F(MagnificationsPage, anEmptiedBoxKeepsTheValueAndAShapeCalibrationSurvivesTheSave)
{
    open(true);
    // Read before the box is emptied, as the value that the save must leave alone.
    const double pixelY = mag(0)->mPixelSizeY;
    static_cast<EditBox&>(field(MagPage::kOffsetX)).clear();
    static_cast<EditBox&>(field(MagPage::kPixelY)).clear();
    ParamList input, output;
    input.setLong(0, 1);
    // Slots 1 and 2 carry the X and Y results, which the save is expected to put into the
    // magnification on show.
    input.setDouble(1, 0.003);
    input.setDouble(2, 0.004);
    CMD_Execute("Set Halvane Res", input, output);
    page()->save();
    // Compared exactly: an emptied box must leave the stored number untouched, without a trip
    // through text or units.
    EXPECT_EQ(mag(0)->mOffset.x(), 0.0);
    EXPECT_EQ(mag(0)->mPixelSizeY, pixelY);
    EXPECT_EQ(mag(0)->mHalvaneCircleX, 0.003);
    EXPECT_EQ(mag(0)->mHalvaneCircleY, 0.004);
}

TEST_F(MagnificationsPage, belowLevelOneTheVideoCalibrationsFollowAllowUserTeach)
{
    // The video calibration buttons depend on this command for their state, so it must be
    // registered before they are asked.
    CMD_Register("VedTeachEnable", vedTeachEnableCommand);
    gSystemConfig.setZAxisEnabled(true);
    gSystemConfig.setCncEnabled(true);
    gSystemConfig.setCncBoardPresent(true);
    gSystemConfig.setZCncEnabled(true);
    open(true);
    // open() sets level 1, so the level is lowered afterwards. The page is not built again, which
    // means the buttons must work out their state at each query.
    gSystemConfig.setPasswordLevel(0);
    // Looks the button up by its command and returns its present state; a command without a button
    // also gives false.
    auto enabled = [](const char* command) {
        ControlList* children = page()->getChildren();
        for (auto* pos = children->firstPos(); pos != nullptr; pos = children->nextPos(pos)) {
            CountPtr<Control> child;
            children->getPos(pos, child);
            auto* button = dynamic_cast<ButtonControl*>(&*child);
            if (button != nullptr && std::string(button->getPressCommand().c_str()) == command)
                return button->isEnabled();
        }
        return false;
    };
    for (bool allow : {false, true}) {
        SCOPED_TRACE(allow);
        // Changed with the page already open; the next isEnabled() must follow it.
        gVedAllowTeaching = allow;
        for (const char* command : {"Ved Pixel Cal X", "Ved Pixel Cal Y", "Ved Pixel Cal", "HalvaneCal"})
            EXPECT_EQ(enabled(command), allow) << command;
        // The permission covers only the four video calibrations above. Teaching the auto focus
        // and adding a magnification still need level 1.
        EXPECT_FALSE(enabled("AutoFocus Teach"));
        EXPECT_FALSE(enabled("New Mag"));
        // Stepping through the magnifications is open to every level, while the value boxes stay
        // locked.
        EXPECT_TRUE(enabled("Setup Select Next Mag"));
        EXPECT_FALSE(static_cast<EditBox&>(field(MagPage::kPixelX)).isEnabled());
    }
    // A global that the fixture's own TearDown does not touch, so it is switched off here.
    gVedAllowTeaching = false;
    gSystemConfig.setPasswordLevel(1);
}
