// The item list of the setup centre: its order for each kind of machine and access level, the
// four commands of its rows and scroll buttons, and the two side panes on the screen.
#include "SetupCentreFixture.h"

#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/MainTopRightWindow.h"
#include "support/ScopedUnitState.h"
#include "ui/CycleListButton.h"
#include "ui/EditBox.h"

namespace {

using Keys = std::vector<std::string>;

// These six keys open every expected list below. The lists are compared as whole vectors, so the
// order inside each of these constants matters as much as the keys themselves.
const Keys kFront = {"SetupLanguage", "SetupSupervisor", "SetupEncoders", "SetupSquareness", "SetupSLEC", "NlecOption"};
const Keys kMiddle = {"SetupMeasure", "SetupDisplay", "SetupHeader", "SetupPrint",
                      "SetupPorts",   "SetupClock",   "SetupSound"};
// Expected between front and middle on a 2D video machine. An optical edge without video brings
// only "Magnifications", and a Full3D machine gets "3DErrorComp" and "SetupProbe" in this place
// instead.
const Keys kVideo = {"SetupVed", "Magnifications", "Programming"};
// Stands between "SetupMiscellaneous" and "Hardware" when the CNC pages are offered; "HotKeys" is
// then absent.
const Keys kCnc = {"CncGeneral", "Buttons", "CncSetup", "CncTest", "Joystick", "DigPos", "SoftwareFence", "AutoHome"};
// kCnc with "JoystickPid" after "Joystick" and "ProbePath" at the end. The case that uses it
// switches on both the optical edge and the joystick PID.
const Keys kCncAll = {"CncGeneral",  "Buttons", "CncSetup",      "CncTest",  "Joystick",
                      "JoystickPid", "DigPos",  "SoftwareFence", "AutoHome", "ProbePath"};

// Appends the parts in the order given and keeps duplicates, so the result can be compared
// directly with listedKeys(). For a 2D video machine the parts give 6 + 3 + 7 + 3 = 19 keys.
Keys join(std::initializer_list<Keys> parts)
{
    Keys all;
    for (const Keys& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The machine of a case: a two-dimensional machine without any option, then the case's changes.
void plainMachine()
{
    // Only these six settings are reset; the others keep their values. The looping tests therefore
    // assign a fresh SystemConfig before calling this, and apply the options of the case after it,
    // since it would switch them off again.
    gSystemConfig.setFull3D(false);
    gSystemConfig.setVideoPresent(false);
    gSystemConfig.setOePresent(false);
    gSystemConfig.setCncBoardPresent(false);
    gSystemConfig.setZAxisEnabled(false);
    gSystemConfig.setPasswordLevel(0);
}

void videoUnit()
{
    gSystemConfig.setVideoPresent(true);
    gSystemConfig.setVedEnabled(true);
}

void opticalEdge()
{
    gSystemConfig.setOePresent(true);
    gSystemConfig.setOeEnabled(true);
}

void cncBoard(bool xy)
{
    // With xy false the board is present and enabled but brings no CNC pages by itself; the Z axis
    // must be enabled as well, as the two cases with cncBoard(false) and no other option show.
    gSystemConfig.setCncBoardPresent(true);
    gSystemConfig.setCncEnabled(true);
    gSystemConfig.setXyCncEnabled(xy);
}

}  // namespace

// Each case configures a machine, rebuilds the list and compares all its keys, so a missing, extra
// or misplaced item fails. The last part checks the titles at the places where the groups meet.
TEST_F(SetupCentreTest, theListFollowsTheMachineAndTheAccessLevelInItsFixedOrder)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything; they
        // reach the machine through the global gSystemConfig.
        void (*machine)();
        Keys keys;
    };
    // The tail of a list without CNC pages. The higher access levels add their items after
    // "Hardware".
    const Keys notCncEnd = {"SetupMiscellaneous", "HotKeys", "Hardware"};
    const Case cases[] = {
        {"2D video", [] { videoUnit(); }, join({kFront, kVideo, kMiddle, notCncEnd})},
        {"2D video with optical edge",
         [] {
             videoUnit();
             opticalEdge();
         },
         join({kFront, kVideo, kMiddle, notCncEnd})},
        {"optical edge alone", [] { opticalEdge(); }, join({kFront, {"Magnifications"}, kMiddle, notCncEnd})},
        {"Full3D with every option",
         [] {
             // Video, optical edge and CNC board are all on, yet Full3D keeps both the 2D video
             // items and the CNC items out, and "HotKeys" stays.
             videoUnit();
             opticalEdge();
             cncBoard(true);
             gSystemConfig.setFull3D(true);
         },
         join({kFront, {"3DErrorComp", "SetupProbe"}, kMiddle, notCncEnd})},
        {"CNC with XY CNC", [] { cncBoard(true); },
         join({kFront, kMiddle, {"SetupMiscellaneous"}, kCnc, {"Hardware"}})},
        {"CNC with Z only",
         [] {
             // The Z axis alone is enough to bring the same CNC pages as XY CNC does.
             cncBoard(false);
             gSystemConfig.setZAxisEnabled(true);
         },
         join({kFront, kMiddle, {"SetupMiscellaneous"}, kCnc, {"Hardware"}})},
        {"CNC board without XY CNC or Z", [] { cncBoard(false); }, join({kFront, kMiddle, notCncEnd})},
        {"CNC with optical edge and joystick PID",
         [] {
             cncBoard(true);
             opticalEdge();
             gSystemConfig.setJoystickPidEnabled(true);
         },
         join({kFront, {"Magnifications"}, kMiddle, {"SetupMiscellaneous"}, kCncAll, {"Hardware"}})},
        {"lights and zoom",
         [] {
             videoUnit();
             gSystemConfig.setZAxisEnabled(true);
             gSystemConfig.setTopLightEnabled(true);
         },
         join({kFront, kVideo, kMiddle, {"Lamps", "SetupMiscellaneous", "HotKeys", "Zoom", "Hardware"}})},
        {"level 1", [] { gSystemConfig.setPasswordLevel(1); }, join({kFront, kMiddle, notCncEnd})},
        {"level 2 on a 2D video machine",
         [] {
             // Level 1 adds nothing to the plain list; level 2 appends "Oem" and "Memory".
             videoUnit();
             gSystemConfig.setPasswordLevel(2);
         },
         join({kFront, kVideo, kMiddle, notCncEnd, {"Oem", "Memory"}})},
        {"level 3 with CNC board, optical edge and debugging",
         [] {
             // Without XY CNC or Z the board leaves "HotKeys" in place, but at level 3
             // "LimitSwitch" and "EdgeValues" appear between "Oem" and "Memory". "Debug" comes
             // last.
             cncBoard(false);
             opticalEdge();
             gSystemConfig.setDebugEnabled(true);
             gSystemConfig.setPasswordLevel(3);
         },
         join({kFront,
               {"Magnifications"},
               kMiddle,
               notCncEnd,
               {"Oem", "LimitSwitch", "EdgeValues", "Memory", "Debug"}})},
    };
    // Must come before the first build: the test pages are what listedKeys() can name. Without
    // them it answers "(own page)", as the next test shows.
    useTestPages();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh configuration for each case, so that an option such as the joystick PID does not
        // carry over into the next one.
        gSystemConfig = SystemConfig();
        plainMachine();
        c.machine();
        SetupWindow::buildItemList();
        EXPECT_EQ(listedKeys(), c.keys);
    }
    // The titles are the item texts of the language in use.
    gSystemConfig = SystemConfig();
    plainMachine();
    videoUnit();
    SetupWindow::buildItemList();
    const std::vector<std::string> texts = listedTexts();
    // Stops the test before the fixed indices below could reach past the end. Index 6 is the first
    // item after the six of kFront, and 17 is 6 + 3 + 7 + 1, the second item of the tail.
    ASSERT_EQ(texts.size(), 19u);
    EXPECT_EQ(texts.front(), "Languages");
    EXPECT_EQ(texts.back(), "Hardware");
    EXPECT_EQ(texts[6], "Ved");
    EXPECT_EQ(texts[7], "Magnifications");
    EXPECT_EQ(texts[8], "Programming");
    EXPECT_EQ(texts[17], "Hot Keys");
}

// Runs without the test pages, so the list holds the centre's own pages. Their keys all read alike
// here, and the titles tell them apart.
TEST_F(SetupCentreTest, onlyBuiltPagesAreOfferedAndTheSupervisorIsTheCentresOwn)
{
    videoUnit();
    SetupWindow::buildItemList();
    const Keys own(19, "(own page)");
    EXPECT_EQ(listedKeys(), own);
    EXPECT_EQ(listedTexts(),
              (std::vector<std::string>{"Languages", "Supervisor", "Encoders", "Squareness", "SLEC", "NLEC", "Ved",
                                        "Magnifications", "Programming", "Measure", "Display", "Header", "Print",
                                        "Ports", "Clock", "Sound", "Miscellaneous", "Hot Keys", "Hardware"}));
    // A lower module's page joins the list by its key, and leaves it again.
    registerSetupPage("Zoom", kTestMakers[31]);
    gSystemConfig.setZAxisEnabled(true);
    SetupWindow::buildItemList();
    Keys withZoom = own;
    // The place before the last entry, which is "Hardware": "Zoom" becomes index 18 and "Hardware"
    // moves to 19.
    withZoom.insert(withZoom.end() - 1, "Zoom");
    EXPECT_EQ(listedKeys(), withZoom);
    // A null maker withdraws the registration. The Z axis is still enabled, so it is the lack of a
    // page that takes "Zoom" out of the list.
    registerSetupPage("Zoom", nullptr);
    SetupWindow::buildItemList();
    EXPECT_EQ(listedKeys(), own);
}

// The panel shows twelve rows, so the highest top item is the item count less 12: 7 for 19 items,
// 18 for 30. Paging first goes to the end row of the visible part, and from there moves the top by
// 12 within that limit. With 30 items, page down goes from top 0 to 12, then from 12 to 18 instead
// of 24.
TEST_F(SetupCentreTest, scrollingMovesTheSelectionAndScrollsAtTheEnds)
{
    struct Case {
        const char* name;
        int items;
        const char* command;
        // 1 moves down, 0 moves up.
        int16_t direction;
        // The row counts from 0 to 11 within the visible part, so the current item is top + row.
        int16_t top, row;
        int16_t wantTop, wantCurrent;
    };
    const Case cases[] = {
        {"down at the last row", 19, "Scroll Setup", 1, 0, 11, 1, 12},
        {"down at the last row at the end", 19, "Scroll Setup", 1, 7, 11, 7, 18},
        {"up at the first row", 19, "Scroll Setup", 0, 3, 0, 2, 2},
        {"up at the top", 19, "Scroll Setup", 0, 0, 0, 0, 0},
        {"page down at the last row", 19, "Page Scroll Setup", 1, 0, 11, 7, 18},
        {"page down above the last row", 19, "Page Scroll Setup", 1, 0, 4, 0, 11},
        {"page up at the first row", 19, "Page Scroll Setup", 0, 7, 0, 0, 0},
        {"page down in 30 items", 30, "Page Scroll Setup", 1, 0, 11, 12, 23},
        {"page down again in 30 items", 30, "Page Scroll Setup", 1, 12, 11, 18, 29},
        {"page up in 30 items", 30, "Page Scroll Setup", 0, 18, 0, 6, 6},
        {"page down in 9 items", 9, "Page Scroll Setup", 1, 0, 2, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSystemConfig = SystemConfig();
        plainMachine();
        videoUnit();
        // The options that bring the list from 19 to 30: "HotKeys" goes, while "Lamps", the ten
        // keys of kCncAll and "Zoom" come in.
        if (c.items == 30) {
            opticalEdge();
            cncBoard(true);
            gSystemConfig.setJoystickPidEnabled(true);
            gSystemConfig.setZAxisEnabled(true);
            gSystemConfig.setTopLightEnabled(true);
        }
        // Nine items: the first eight keys of a video machine and the centre's own hardware page;
        // a maker that makes no page keeps every other item out.
        const SetupPageMaker noPage = [] { return CountPtr<Control>(); };
        for (size_t i = 0; i < kItemKeys.size(); ++i) {
            const bool hardware = std::string(kItemKeys[i]) == "Hardware";
            // The condition covers the whole chain of || before the question mark: outside the
            // nine-item case every key gets its test page. In that case a null maker leaves
            // "Hardware" to the centre's own page, while noPage suppresses an item that may have
            // one.
            registerSetupPage(kItemKeys[i], c.items != 9 || i < 6 || i == 8 || i == 9 ? kTestMakers[i]
                                            : hardware                                ? nullptr
                                                                                      : noPage);
        }
        SetupWindow::buildItemList();
        ASSERT_EQ(static_cast<int>(gSetupItems.count()), c.items);
        // The position is set directly, so these four values must agree. Top 7 and row 11 mean
        // selected row 111 and current item 18.
        gSetupTopItem = c.top;
        gSetupPaintedTop = c.top;
        gSetupSelectedRow = static_cast<int16_t>(100 + c.row);
        gSetupCurrentItem = static_cast<int16_t>(c.top + c.row);
        // The item left is saved only while setup is active, and the events below expect that
        // save.
        testUnit().setSetupActive(true);
        gPageEvents.clear();
        EXPECT_EQ(command(c.command, c.direction), 1);
        EXPECT_EQ(gSetupTopItem, c.wantTop);
        EXPECT_EQ(gSetupCurrentItem, c.wantCurrent);
        EXPECT_EQ(gSetupSelectedRow, 100 + c.wantCurrent - c.wantTop);
        // At either end of the list nothing moves, but the current item is still saved and loaded
        // again. Only the nine-item case is silent: paging down asks for row 11, and the rows end
        // at 8.
        if (c.wantCurrent != c.top + c.row || c.items != 9) {
            // The item left is saved, the one reached loaded (the same one when nothing moved).
            ASSERT_EQ(gPageEvents.size(), 2u);
            EXPECT_EQ(gPageEvents[0].substr(0, 5), "save ");
            EXPECT_EQ(gPageEvents[1], "load " + listedKeys()[static_cast<size_t>(c.wantCurrent)]);
        } else {
            EXPECT_TRUE(gPageEvents.empty());  // the row asked for does not exist
        }
        testUnit().setSetupActive(false);
    }
}

// A row's item is the top item plus its id less 100. With top 2, row 103 is item 5, "NLEC"; with
// top 4, row 111 is item 15, "Sound".
TEST_F(SetupCentreTest, aRowAnswersItsTextAndTheSelectedRowsColours)
{
    useTestPages();
    videoUnit();
    SetupWindow::buildItemList();
    gSetupTopItem = 2;
    gSetupSelectedRow = 103;
    struct Case {
        int16_t id;
        bool withText;
        long face, scheme;
        const char* text;
    };
    for (const Case& c : {Case{103, true, 61951, 4, "NLEC"}, Case{100, true, 65535, 0, "Encoders"},
                          Case{103, false, 61951, 4, ""}, Case{111, true, 65535, 0, "Sound"}}) {
        SCOPED_TRACE(c.id);
        gSetupTopItem = c.id == 111 ? 4 : 2;
        // Starts with other text, so the comparison below also proves that the command replaced
        // it.
        String text("old");
        ParamList input;
        input.setShort(0, static_cast<uint16_t>(c.id));
        // The pointer to the text is optional: without it the command still answers the colours.
        if (c.withText)
            input.setPointer(1, &text);
        ParamList output;
        EXPECT_EQ(CMD_Execute("Get Setup Item", input, output), 1);
        int32_t values[4] = {};
        for (uint32_t i = 0; i < 4; ++i)
            output.getLong(i, values[i]);
        EXPECT_EQ(values[0], c.face);
        EXPECT_EQ(values[1], c.scheme);
        EXPECT_EQ(values[2], 0);
        EXPECT_EQ(values[3], 0);
        if (c.withText) {
            EXPECT_EQ(plainText(text), c.text);
        }
    }
    // Past the end of a short list the text is empty.
    gSetupTopItem = 15;
    String text("old");
    ParamList input;
    input.setShort(0, 105);
    input.setPointer(1, &text);
    ParamList output;
    CMD_Execute("Get Setup Item", input, output);
    EXPECT_EQ(plainText(text), "");
}

// Follows the panes through real painting and input: the title with and without a message, the row
// colours before and after a touch, the arrows, and finally a key.
TEST_F(SetupCentreTest, thePanesShowTheTitleTheRowsAndTheScrollButtonsWhereTheOperatorTouches)
{
    useTestPages();
    videoUnit();
    start();
    CMD_Execute("Setup");
    ASSERT_TRUE(gSetupActive);
    const int32_t x0 = getTopRightPadX();
    CountPtr<Control> title;
    ASSERT_TRUE(gSetupFrame->findChildById(1025, title));
    EXPECT_EQ(title->getRect()->getRight(), x0 - 10);
    EXPECT_EQ(title->getRect()->getBottom(), 94);

    // The title: "Setup: " and the current item's title in scheme 5, or the title message with
    // its icon; the pane's colour under both.
    auto titleInk = [&] {
        // Paints the title pane itself and samples every second pixel, so two results can be
        // compared whatever was on the screen before.
        ScrContext context;
        title->paint(context, 0, 0, 0);
        std::vector<uint16_t> ink;
        for (int y = 0; y < 95; y += 2)
            for (int x = 0; x < x0 - 81; x += 2)
                ink.push_back(pixel(x, y));
        return ink;
    };
    // Paints nothing and only reads the screen, so pushTitleMessage() must already have put the
    // message and its icon there when this is called after it.
    auto whiteInIconArea = [&] {
        int white = 0;
        for (int y = 24; y < 70; ++y)
            for (int x = 10; x < 26; ++x)
                white += pixel(x, y) == 0xFFFF ? 1 : 0;
        return white;
    };
    const std::vector<uint16_t> languages = titleInk();
    EXPECT_EQ(pixel(x0 - 85, 90), 22933);
    EXPECT_EQ(whiteInIconArea(), 0);
    pushTitleMessage(String("Saving"));
    EXPECT_GT(whiteInIconArea(), 10);
    clearTitleMessages();
    EXPECT_EQ(titleInk(), languages);

    // The rows paint what "Get Setup Item" answers: the selected row in its own face colour.
    EXPECT_EQ(pixel(140, 118 + 15), 61951);
    EXPECT_EQ(pixel(140, 118 + 31 + 15), 65535);
    touch(15 + 60, 118 + 31 * 1 + 15);  // the second row
    EXPECT_EQ(gSetupCurrentItem, 1);
    EXPECT_EQ(gSetupSelectedRow, 101);
    // The touch also saves the page it leaves, so the load is the last event and not the only one.
    EXPECT_EQ(gPageEvents.back(), "load SetupSupervisor");
    EXPECT_NE(titleInk(), languages);
    // The repaint asked for by the touch is still pending; it has to be carried out before the
    // pixels show the exchanged colours.
    gPaintScheduler.flush();
    dispatch();
    EXPECT_EQ(pixel(140, 118 + 15), 65535);
    EXPECT_EQ(pixel(140, 118 + 31 + 15), 61951);
    // The arrows: down at (84,521), up at (20,521).
    touch(84 + 30, 521 + 30);
    EXPECT_EQ(gSetupCurrentItem, 2);
    touch(20 + 30, 521 + 30);
    touch(20 + 30, 521 + 30);
    EXPECT_EQ(gSetupCurrentItem, 0);
    // WIDE1 moves the selection one row down, whatever the page.
    gPageEvents.clear();
    // The language page is current again at this point, so a count of 0 proves that the key was
    // used up before it reached the page.
    key(1);
    EXPECT_EQ(gSetupCurrentItem, 1);
    EXPECT_EQ(count("key SetupLanguage 1"), 0);
}

// Every page's rules for its value controls: an emptied box keeps the stored value, and a stored
// index outside a choice's list shows the first entry.
TEST_F(SetupCentreTest, anEmptiedBoxKeepsTheSettingAndAChoiceShowsAStrangeIndexAsItsFirst)
{
    struct Case {
        int32_t editType;
        bool blank;
        // When null, the box is set by number instead: to kNoValue if blank is true, otherwise to
        // 2.5.
        const char* typed;
        // What typedValue() must return: true when the box holds a value to store. The text is
        // compared only then; a number comes out with fifteen decimals.
        bool stored;
        const char* text;
    };
    for (const Case& c :
         {Case{EditBox::kWholeNumber, false, "", false, ""}, Case{EditBox::kWholeNumber, false, "12", true, "12"},
          Case{EditBox::kDecimalText, false, "", false, ""}, Case{EditBox::kPlainDecimal, true, nullptr, false, ""},
          Case{EditBox::kPlainDecimal, false, nullptr, true, "2.500000000000000"},
          Case{EditBox::kLength, true, nullptr, false, ""},
          Case{EditBox::kSignedAngle, false, nullptr, true, "2.500000000000000"}}) {
        SCOPED_TRACE(c.editType);
        EditBox box(ScrRect(0, 0, 100, 30), 0, c.editType, 12, false, false, 14, 0, 0, 0, nullptr, nullptr, false, true,
                    nullptr, nullptr);
        if (c.typed != nullptr)
            box.setValueText(QuickString(c.typed));
        else
            box.setValue(c.blank ? EditBox::kNoValue : 2.5);
        QuickString text("kept");
        EXPECT_EQ(SetupPage::typedValue(box, text), c.stored);
        if (c.stored) {
            EXPECT_EQ(std::string(text.c_str()), c.text);
        }
    }
    // The null ends the list, so the valid indices are 0 to 2.
    static const char* const kThree[] = {"ListNo", "ListYes", "ListNo", nullptr};
    CycleListButton choice(ScrRect(0, 0, 100, 30), 0, kThree, 1, 0, 14, nullptr, 0, nullptr, 0);
    // 2 is the last valid index; 7 and -1 lie beyond either end and are shown as entry 0.
    for (int32_t stored : {2, 7, -1}) {
        SCOPED_TRACE(stored);
        SetupPage::showChoice(choice, stored);
        EXPECT_EQ(choice.getIndex(), stored == 2 ? 2 : 0);
        // An untouched choice gives back the stored index, not the shown one: 7 is displayed as 0
        // but stays 7, so merely opening and saving a page does not alter the setting.
        EXPECT_EQ(SetupPage::choiceToStore(choice, stored), stored);
    }
    // Stepped to the first entry, the strange index gives way.
    SetupPage::showChoice(choice, 2);
    // The choice showed 2 and now stands at 0, so the new index is stored instead of the old one.
    choice.setValueText(QuickString(0));
    EXPECT_EQ(SetupPage::choiceToStore(choice, 2), 0);
}
