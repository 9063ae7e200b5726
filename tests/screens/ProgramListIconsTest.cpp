// The recorded program in the list as the operator sees it: every kind of step draws its icon in
// its row, each unlike the others, the program view's store button shows the store's drive letter
// and its copy button the store the copy goes to.
#include "KeybdAnswer.h"
#include "ScreenFixture.h"
#include "ScreenShot.h"
#include "support/fakes/ProgramFiles.h"

#include "clientex/UsbDrive.h"
#include "features/core/FeatureList.h"
#include "features/core/PointFeature.h"
#include "geometry/core/Datum.h"
#include "measure/ProgramStepMeasure.h"
#include "misc/DisplaySettings.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "partprograms/ProgramControl.h"
#include "posvec/PosVec.h"
#include "programs/core/ProgramCursor.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStepAutoFocus.h"
#include "programs/core/ProgramStepGoto.h"
#include "programs/core/ProgramStepSystemSettings.h"
#include "programs/core/ProgramStepUserMessage.h"
#include "programs/core/ProgramStore.h"
#include "screens/core/MainLeftSideWindow.h"
#include "screens/core/MainState.h"
#include "screens/core/ProgramStepPrintFeatureView.h"
#include "screens/shell/FeatureListCommands.h"
#include "screens/shell/ProgramListCommands.h"
#include "support/ScopedUnitState.h"
#include "ui/ListButtons.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Builds the left side window on the desktop with display settings, datum and feature list of its
// own. The two program scopes are members, so they already stand when SetUp runs and last until
// after TearDown.
class ProgramListIcons : public ScreenTest {
    ProgramFilesScope mProgramFiles;
    KeybdAnswerScope mTypist{answerKeybdName};

protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // An ASSERT inside this helper leaves just the helper, so the check that follows is what
        // stops SetUp from going on without fonts.
        takeFontsAndTexts();
        if (HasFatalFailure())
            return;
        CMD_Register("Select Feature", selectFeatureCommand);
        CMD_Register("Get Feature Info", getFeatureInfoCommand);
        // The counted pointers keep the earlier settings and datum alive while the globals point
        // elsewhere; TearDown hands them back.
        mOldDisplaySettings = gDisplaySettings;
        mOldDatum = gDatum;
        gDisplaySettings = new DisplaySettings();
        gDatum = new Datum;
        gFeatureList = new FeatureList;
        testUnit().setMeasuring(false);
        testUnit().setViewMode(1);
        mSide = new MainLeftSideWindow;
        // The desktop's CountPtr holds the window from here on. mSide is a plain pointer beside
        // it, so TearDown clears it before the UI goes down.
        gDesktop->addChild(CountPtr<Control>(mSide));
        fillScreen(0x0000);
    }
    void TearDown() override
    {
        // The program globals outlive the test, and the icon test ends with its recording still
        // open, so they are stopped and reset here.
        gProgramControl.stopIfRunning();
        gProgramStore.resetStore();
        gProgramControl.resetRun();
        gProgramCursor.reset();
        mSide = nullptr;
        testUnit().setViewMode(1);
        UiTest::TearDown();
        gLastFeature = nullptr;
        // Goes to null and not to an earlier list, because SetUp keeps none.
        gFeatureList = nullptr;
        gDatum = mOldDatum;
        gDisplaySettings = mOldDisplaySettings;
        giveBackFontsAndTexts();
    }

    // The icon's square of a row: the row's picture column, left of its name.
    static std::vector<uint16_t> iconOf(const ScrRect& row)
    {
        std::vector<uint16_t> out;
        // Both ends count, so the square is 29 by 29, or 841 pixels, gathered row by row; equal
        // vectors mean the same picture at the same place in the row.
        for (int y = row.getTop() + 2; y <= row.getTop() + 30; ++y)
            for (int x = row.getLeft() + 17; x <= row.getLeft() + 45; ++x)
                out.push_back(framePixel(x, y));
        return out;
    }

    MainLeftSideWindow* mSide = nullptr;
    CountPtr<DisplaySettings> mOldDisplaySettings;
    CountPtr<Datum> mOldDatum;
};

TEST_F(ProgramListIcons, everyStepKindDrawsAnIconOfItsOwnInItsRow)
{
    gProgramControl.record();
    ASSERT_TRUE(gProgramManager.isRecording());
    // In row order. There are seven names but six addStep calls: the first row, the program
    // settings, has to come from record() itself.
    const char* kinds[] = {"program settings", "feature", "go-to",         "auto focus",
                           "system settings",  "message", "print the view"};
    gProgramManager.addStep(new ProgramStepMeasure(CountPtr<Feature>(new PointFeature)));
    gProgramManager.addStep(new ProgramStepGoto(PosVec(1, 2, 3), 0.0));
    gProgramManager.addStep(new ProgramStepAutoFocus(PosVec(1, 2, 3), 0.0));
    gProgramManager.addStep(new ProgramStepSystemSettings(false, false, 0));
    gProgramManager.addStep(new ProgramStepUserMessage(String("Load the part")));
    gProgramManager.addStep(new ProgramStepPrintFeatureView(1));
    gFeatureList->setDisp(true);
    gFeatureList->setDprog(true);
    ScrContext context;
    mSide->paint(context, 0, 0, 0);
    // Taken before the checks, so that a failure message can name the picture.
    const std::string shot = writeScreenShot("program-list-icons");

    // The rows of the list, which stands at (10, 95) on the screen.
    Control* list = mSide->tallList();
    ASSERT_NE(list, nullptr);
    std::vector<ScrRect> rows;
    ControlIterator it(*list->getChildren());
    CountPtr<Control> child;
    // The DRO button is also a child of the list; leaving it out keeps rows[i] in step with
    // kinds[i].
    for (it.first(); it.get(child); it.next())
        if (child->getId() != WID_DRO_BUTTON)
            rows.push_back(*child->getRect());
    // Must be an ASSERT, since the loop below indexes rows by the length of kinds. Further rows
    // are allowed.
    ASSERT_GE(rows.size(), std::size(kinds));
    std::set<std::vector<uint16_t>> faces;
    for (size_t i = 0; i < std::size(kinds); ++i) {
        ScrRect row = rows[i];
        // Child rectangles count from the list's corner and framePixel from the screen's, so a row
        // at left 0 is read from x 10.
        row.offset(10, 95);
        const std::vector<uint16_t> icon = iconOf(row);
        // The row's own ground, right of its icon and left of its name. The point's dot, the
        // smallest icon, covers 16 pixels.
        const uint16_t ground = framePixel(row.getLeft() + 50, row.getTop() + 3);
        size_t drawn = 0;
        for (const uint16_t p : icon)
            drawn += p != ground ? 1 : 0;
        // A blank square counts 0 and fails, while the point's dot with its 16 pixels passes.
        EXPECT_GT(drawn, 8u) << "the " << kinds[i] << " step's row shows no icon: " << shot;
        // insert() gives false when the same pixels are already in the set, which compares each
        // icon with all earlier ones.
        EXPECT_TRUE(faces.insert(icon).second) << "the " << kinds[i] << " step's icon is another step's: " << shot;
    }
    gFeatureList->setDprog(false);
    gFeatureList->setDisp(false);
}

// A store button of the program view, drawn as the list pane's button asks for it.
void drawStoreButton(int16_t id, ScrRect button)
{
    ScopedUnitState unit;
    unit.setViewMode(5);
    ParamList input;
    ParamList output;
    input.setShort(0, id);
    // The command gets a pointer to this function's own copy of the rectangle, which lives until
    // the call returns.
    input.setPointer(1, &button);
    progDrawTabButtonCommand(input, output, output);
}

TEST_F(ProgramListIcons, theStoreButtonShowsTheDriveLetterInItsWhiteBand)
{
    const uint32_t drive = gUsbDriveInstalled;
    const ScrRect button(100, 550, 80, 40, ScrRect::kOriginSize);
    gUsbDriveInstalled = 1;
    for (bool usb : {false, true}) {
        SCOPED_TRACE(usb ? "drive" : "image");
        gProgramStore.setUsbStore(usb);
        // A ground that is not white, so that the band's edges can be told from it.
        fillScreen(0x1234);
        mLinks.texts.clear();
        drawStoreButton(6, button);
        // These four pixels pin the band to x 105 to 169 within a button reaching from 100 to 179.
        // Row 589 is the button's last, 550 + 40 - 1.
        EXPECT_EQ(framePixel(104, 552), 0x1234);
        EXPECT_EQ(framePixel(105, 552), 0xFFFF);
        EXPECT_EQ(framePixel(169, 589), 0xFFFF);
        EXPECT_EQ(framePixel(170, 552), 0x1234);
        ASSERT_EQ(mLinks.texts.size(), 1u);
        EXPECT_EQ(mLinks.texts[0].text, usb ? "A:" : "C:");
        EXPECT_EQ(mLinks.texts[0].left, 100);
        EXPECT_EQ(mLinks.texts[0].right, 179);
    }
    // The loop's last turn left the drive chosen as store, so the change back to the image comes
    // from drawing the button without a drive. The pixel at x 120, inside the band, stays ground:
    // no band is drawn.
    gUsbDriveInstalled = 0;
    fillScreen(0x1234);
    drawStoreButton(6, button);
    EXPECT_FALSE(gProgramStore.isUsbStore()) << "without a drive the store is the image";
    EXPECT_EQ(framePixel(120, 552), 0x1234);
    gUsbDriveInstalled = drive;
}

TEST_F(ProgramListIcons, theCopyButtonShowsTheStoreTheCopyGoesTo)
{
    const uint32_t drive = gUsbDriveInstalled;
    // Without kOriginSize the last two numbers are the right and bottom edges, both inside the
    // button: 81 by 51 pixels.
    const ScrRect button(700, 530, 780, 580);
    auto face = [&] {
        // Black counts as ink below, so a count of 0 means that the button painted its whole
        // rectangle white, not that it painted nothing.
        fillScreen(0x0000);
        drawStoreButton(7, button);
        std::vector<uint16_t> out;
        for (int y = button.getTop(); y <= button.getBottom(); ++y)
            for (int x = button.getLeft(); x <= button.getRight(); ++x)
                out.push_back(framePixel(x, y));
        return out;
    };
    auto inked = [](const std::vector<uint16_t>& pixels) {
        size_t n = 0;
        for (const uint16_t p : pixels)
            n += p != 0xFFFF ? 1 : 0;
        return n;
    };
    gUsbDriveInstalled = 0;
    EXPECT_EQ(inked(face()), 0u) << "no drive, no other store: a blank button";
    gUsbDriveInstalled = 1;
    const std::vector<uint16_t> toDrive = face();
    EXPECT_GT(inked(toDrive), 40u) << "the drive's icon on the button";
    writeScreenShot("program-copy-button");
    gUsbDriveInstalled = drive;
}

}  // namespace
