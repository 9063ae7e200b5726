/*
 * Exercises the reference and projection pickers from opening to closing, checking the stored
 * setting, the open flag and the desktop's children. A prompt command toggles a picker, while its
 * buttons carry a set command that stores the value, closes the window and has the control of the
 * picker's id repainted. Touches and keys go through the host's script and the main loop, whereas
 * commands are also run directly where only their effect matters. Two constant descriptions hold
 * what each window must look like, so one loop body can serve both. Settings, open flags and
 * desktop are global, so each loop pass has to close its picker and remove the windows it added.
 */
#include "UiFixture.h"

#include "clientex/MainLoop.h"
#include "geometry/windows/GeometryWindows.h"
#include "geometry/windows/SelectorIcons.h"
#include "geometry/windows/SelectorWindows.h"
#include "graphicsapi/core/ScreenColor.h"
#include "misc/SystemProjection.h"
#include "platform/host/PngDump.h"
#include "ui/ButtonFace.h"
#include "ui/ModalWindow.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Offset of the unit's screen within the host panel. tapScreen() adds it, so screen point (510,
// 130) is clicked at (576, 298).
constexpr int kPanelX = 66;
constexpr int kPanelY = 168;
// Differs from the black border and the white face, so a pixel just outside the picker can be told
// from both.
constexpr uint16_t kBackdrop = 0x18C6;

// What a test expects of one picker. The numbers in order are at once the child ids, the values
// the buttons select and the keys for looking up their bitmaps.
struct Picker {
    const char* name;
    const char* prompt;
    int16_t id;
    ScrRect rect;
    std::vector<int16_t> order;  // top to bottom
    const char* command;
};

// The heights follow from the button count: six rows of 36 plus 6 make 222 (76 to 298), and the
// five rows of kProjection make 186 (76 to 262). Adding a button means changing both order and
// rect.
const Picker kRef{"reference", "Prompt For Ref", WID_REF, ScrRect(441, 76, 482, 298), {2, 0, 1, 3, 4, 5}, "Set Ref"};
const Picker kProjection{"projection",    "Prompt For Projection", WID_PROJECTION, ScrRect(491, 76, 532, 262),
                         {4, 0, 3, 1, 2}, "Set Projection"};

// A negative argument leaves the parameter list empty, which is how the tests run a command
// without an argument. Values up to 65535 survive the cast to 16 bits.
int32_t execute(const char* name, int32_t argument = -1)
{
    ParamList input;
    if (argument >= 0)
        input.setShort(0, static_cast<uint16_t>(argument));
    ParamList output;
    return CMD_Execute(name, input, output);
}

// The picture a bitmap command answers, read as a button reads it; whether the answer was
// readable and named no paint command.
ScrBitmap* pictureAnswer(const char* command, bool& clean)
{
    // Has to exist before the fetch, since the complaint about an unreadable answer is only found
    // in the log.
    LogCapture log;
    QuickString paintCommand;
    ScrBitmap* picture = fetchBitmapByCommand(0, QuickString(command), paintCommand);
    clean = !log.contains("answered no bitmap") && paintCommand.length() == 0;
    return picture;
}

// Tells the pickers apart by address, so callers must pass kRef or kProjection themselves; a copy
// of kRef would be taken for the projection picker.
int32_t selectedValue(const Picker& picker) { return &picker == &kRef ? gSelectedRef : gSystemProjection.getCode(); }

bool isOpen(const Picker& picker) { return &picker == &kRef ? gRefWindowOpen : gProjectionWindowOpen; }

class SelectorTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        registerGeometryWindows();
        // Both settings outlive a test, so they are put back to the values whose pictures the
        // first test expects: 1 for the T, kXY for the projection.
        gSelectedRef = 1;
        gSystemProjection.setCode(Projection::kXY);
    }
    void TearDown() override
    {
        // The prompt command is a toggle: run without this check, it would open a closed picker
        // instead of cleaning up after a failed test.
        if (gRefWindowOpen)
            execute("Prompt For Ref");
        if (gProjectionWindowOpen)
            execute("Prompt For Projection");
        gSystemProjection.setCode(Projection::kXY);
        UiTest::TearDown();
    }

    // Scripted on the panel and played by the main loop, as the running unit takes them.
    void tapScreen(int x, int y)
    {
        mHost.pause(60);
        mHost.click(x + kPanelX, y + kPanelY);
        play();
    }
    void pressKey(int virtualKey)
    {
        mHost.pause(60);
        mHost.keyDown(virtualKey);
        play();
    }
    void play()
    {
        // Ends when the script has been played or when the main loop asks to stop, so a loop that
        // quits early cannot hang the test.
        while (!mHost.scriptDone() && mainLoopStep(true, false)) {
        }
        dispatch();
    }

    static CountPtr<Control> topWindow()
    {
        // The last child is the topmost window. Callers first assert that the desktop has a child.
        CountPtr<Control> top;
        gDesktop->getChildren()->getPos(gDesktop->getChildren()->lastPos(), top);
        return top;
    }
    static ScrPoint buttonCentre(const Picker& picker, size_t row)
    {
        // Buttons start 3 pixels in and are 38 wide and 36 high, hence 3 + 19 across and 18 down.
        // Row 1 of the projection picker gives (513, 130).
        return ScrPoint(static_cast<int16_t>(picker.rect.getLeft() + 3 + 19),
                        static_cast<int16_t>(picker.rect.getTop() + 36 * row + 18));
    }
};

}  // namespace

TEST_F(SelectorTest, atStartTheBitmapCommandsAnswerTheTAndXY)
{
    bool clean = false;
    EXPECT_EQ(pictureAnswer("Get Ref Bitmap", clean), &gRefTBitmap);
    EXPECT_TRUE(clean);
    EXPECT_EQ(pictureAnswer("Get Projection Bitmap", clean), &gProjectionXYBitmap);
    EXPECT_TRUE(clean);
    EXPECT_FALSE(gRefWindowOpen);
    EXPECT_FALSE(gProjectionWindowOpen);

    // "Set Ref" stores any index; outside 0..5 there is no picture, and a button shows none.
    EXPECT_EQ(execute("Set Ref", 9), 1);
    EXPECT_EQ(gSelectedRef, 9);
    EXPECT_EQ(pictureAnswer("Get Ref Bitmap", clean), nullptr);
    EXPECT_TRUE(clean);
    EXPECT_EQ(execute("Set Ref"), 1);  // no argument selects 0
    EXPECT_EQ(pictureAnswer("Get Ref Bitmap", clean), &gRefBallBitmap);
    EXPECT_EQ(execute("Set Projection", 1), 1);
    EXPECT_EQ(pictureAnswer("Get Projection Bitmap", clean), &gProjectionYZBitmap);
    // Set directly on the object, because the command refuses codes it doesn't know and could
    // never bring about this state.
    gSystemProjection.setCode(9);
    EXPECT_EQ(pictureAnswer("Get Projection Bitmap", clean), nullptr);
    EXPECT_TRUE(clean);
    gSystemProjection.setCode(Projection::kYZ);

    // A button that shows the current choice.
    DynamicButtonIcon shown(ScrRect(0, 0, 40, 40, ScrRect::kOriginSize), 5, nullptr, "Get Projection Bitmap", 0xFFFF);
    ScrContext context;
    // The button was given only a command name, so it is painted before its bitmap is compared
    // with the current projection's.
    shown.paint(context, 0, 0, 0);
    EXPECT_EQ(shown.getBitmap(), &gProjectionYZBitmap);
}

TEST_F(SelectorTest, setProjectionRefusesACodeThatNoProjectionHas)
{
    // Opened first so that the test can tell a refusal, which leaves the picker open, from an
    // accepted code, which closes it.
    execute(kProjection.prompt);
    // The picker's ids run from 0 to 4, so 5 is the first code past them, and 65535 is the largest
    // that execute() can pass.
    for (int32_t code : {5, 77, 65535}) {
        SCOPED_TRACE(code);
        LogCapture log;
        EXPECT_EQ(execute("Set Projection", code), 0);
        EXPECT_EQ(gSystemProjection.getCode(), Projection::kXY);
        EXPECT_TRUE(log.contains("Set Projection: projection code"));
        EXPECT_TRUE(gProjectionWindowOpen);
    }
    takePaintEvents();
    LogCapture log;
    EXPECT_FALSE(log.contains("could not find WID_PROJECTION window"));  // nothing was announced
    EXPECT_EQ(execute("Set Projection", Projection::kNone), 1);
    EXPECT_EQ(gSystemProjection.getCode(), Projection::kNone);
    EXPECT_FALSE(gProjectionWindowOpen);
}

TEST_F(SelectorTest, promptOpensThePickerAndASecondPromptTakesItAway)
{
    for (const Picker* picker : {&kRef, &kProjection}) {
        SCOPED_TRACE(picker->name);
        EXPECT_EQ(execute(picker->prompt), 1);
        ASSERT_TRUE(isOpen(*picker));
        ASSERT_EQ(gDesktop->childCount(), 1);
        CountPtr<Control> window = topWindow();
        EXPECT_EQ(window->getId(), picker->id);
        EXPECT_EQ(*window->getRect(), picker->rect);
        ControlIterator it(*window->getChildren());
        CountPtr<Control> child;
        size_t row = 0;
        for (it.first(); it.get(child); it.next(), ++row) {
            // Stops at a surplus button before order is read past its end; the comparison after
            // the loop catches a missing one.
            ASSERT_LT(row, picker->order.size());
            EXPECT_EQ(child->getId(), picker->order[row]);
            // Child rectangles are relative to the window: row 2 lies at y 72 whatever the
            // picker's place on the screen.
            EXPECT_EQ(*child->getRect(), ScrRect(3, int(36 * row), 38, 36, ScrRect::kOriginSize));
            auto* button = dynamic_cast<ButtonIcon*>(&*child);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->getPressCommand(), QuickString(picker->command));
            ScrBitmap* expected = picker == &kRef ? refBitmap(child->getId()) : projectionBitmap(child->getId());
            EXPECT_EQ(button->getBitmap(), expected);
        }
        EXPECT_EQ(row, picker->order.size());
        EXPECT_EQ(execute(picker->prompt), 1);
        EXPECT_FALSE(isOpen(*picker));
        EXPECT_EQ(gDesktop->childCount(), 0);
    }
}

TEST_F(SelectorTest, aTouchOnAButtonSelectsItsValueAndClosesThePicker)
{
    struct Row {
        const Picker* picker;
        const char* missing;
    };
    const Row rows[] = {{&kRef, "could not find WID_REF window"},
                        {&kProjection, "could not find WID_PROJECTION window"}};
    for (const Row& r : rows) {
        for (size_t row = 0; row < r.picker->order.size(); ++row) {
            SCOPED_TRACE(std::string(r.picker->name) + " row " + std::to_string(row));
            // 7 is in neither picker's order, so a matching value afterwards can only have come
            // from the touch.
            gSelectedRef = 7;
            gSystemProjection.setCode(7);
            execute(r.picker->prompt);
            ScrPoint p = buttonCentre(*r.picker, row);
            LogCapture log;
            tapScreen(p.getX(), p.getY());
            EXPECT_EQ(selectedValue(*r.picker), r.picker->order[row]);
            EXPECT_FALSE(isOpen(*r.picker));
            EXPECT_EQ(gDesktop->childCount(), 0);
            // The picker is gone by the time its event arrives.
            EXPECT_TRUE(log.contains(r.missing));
        }
    }
    EXPECT_FALSE(mHost.limitHit());
}

TEST_F(SelectorTest, theSecondProjectionButtonSelectsNoProjection)
{
    execute(kProjection.prompt);
    LogCapture log;
    // y 130 is 54 below the picker's top of 76 and so falls in the second 36-pixel row, whose id
    // in kProjection is 0.
    tapScreen(510, 130);
    EXPECT_EQ(gSystemProjection.getCode(), Projection::k3D);
    EXPECT_FALSE(gProjectionWindowOpen);
    EXPECT_TRUE(log.contains("could not find WID_PROJECTION window"));
}

TEST_F(SelectorTest, theChangeEventRepaintsTheControlOfThePickersId)
{
    for (const Picker* picker : {&kRef, &kProjection}) {
        SCOPED_TRACE(picker->name);
        // The main screen's drop-down button stands under that id.
        CountPtr<Control> pad(new Window(ScrRect(0, 0, 799, 599), 1));
        CountPtr<Control> dropDown(new Control(ScrRect(400, 20, 40, 40, ScrRect::kOriginSize), picker->id));
        static_cast<Window&>(*pad).addChild(dropDown);
        gDesktop->addChild(pad);
        // Clears the flag and the events left by building the window, so that what is found later
        // stems from the command alone.
        dropDown->setDirty(false);
        takePaintEvents();
        LogCapture log;
        // 2 is a value both commands accept. The picker itself is closed here, which shows that
        // the repaint doesn't depend on it.
        EXPECT_EQ(execute(picker->command, 2), 1);
        dispatch();
        EXPECT_TRUE(dropDown->isDirty());
        EXPECT_EQ(takePaintEvents(), std::vector<std::string>{"Paint If Necessary"});
        // With a control standing under the id, the "could not find" message must not appear.
        EXPECT_TRUE(log.lines().empty());
        gDesktop->removeChild(pad);
    }
}

TEST_F(SelectorTest, closingKeysAndOutsideTouchesLeaveTheSettingAlone)
{
    struct Action {
        const char* name;
        int virtualKey;  // 0: a touch outside the picker
        bool closes;
    };
    // The digit is the counterexample: 5 is a valid reference value, yet the key must neither
    // select it nor close the picker.
    const Action actions[] = {
        {"ENTER", 0x0D, true}, {"FINISH", 0x46, true},  {"CANCEL", 0x08, true},
        {"QUIT", 0x51, true},  {"digit 5", '5', false}, {"touch outside", 0, true},
    };
    for (const Picker* picker : {&kRef, &kProjection}) {
        for (const Action& a : actions) {
            SCOPED_TRACE(std::string(picker->name) + " " + a.name);
            execute(picker->prompt);
            int32_t before = selectedValue(*picker);
            if (a.virtualKey != 0)
                pressKey(a.virtualKey);
            else
                tapScreen(100, 500);
            EXPECT_EQ(isOpen(*picker), !a.closes);
            EXPECT_EQ(gDesktop->childCount(), a.closes ? 0 : 1);
            EXPECT_EQ(selectedValue(*picker), before);
            // Only the digit leaves the picker open. It is closed here, or the next pass's prompt
            // would close it instead of opening it.
            if (isOpen(*picker))
                execute(picker->prompt);
        }
    }
    EXPECT_FALSE(mHost.limitHit());
}

TEST_F(SelectorTest, aPickerTakesOnlyItsOwnWindowOffTheDesktop)
{
    for (const Picker* picker : {&kRef, &kProjection}) {
        SCOPED_TRACE(picker->name);
        // Closed by its prompt and by its set command, each time with another window above it.
        for (int way = 0; way < 2; ++way) {
            execute(picker->prompt);
            // Added after the picker and therefore above it. Closing by removing the topmost child
            // would take this window away instead.
            CountPtr<Control> above(new Window(ScrRect(200, 200, 400, 300), 77));
            gDesktop->addChild(above);
            if (way == 0)
                execute(picker->prompt);
            else
                execute(picker->command, 3);
            EXPECT_FALSE(isOpen(*picker));
            ASSERT_EQ(gDesktop->childCount(), 1);
            EXPECT_TRUE(topWindow() == above);
            gDesktop->removeChild(above);
        }
    }
}

// Pictures of both open pickers for review; every picture's pixels reach the screen.
TEST_F(SelectorTest, screenshotOfEachOpenPicker)
{
    const char* buildDir = std::getenv("TARVO_BUILD_DIR");
    std::string folder = std::string(buildDir != nullptr ? buildDir : mHome.path().c_str()) + "/test-output";
    // The result is ignored because the folder may already exist; if it can't be used, writing the
    // picture fails the test.
    mkdir(folder.c_str(), 0755);
    for (const Picker* picker : {&kRef, &kProjection}) {
        SCOPED_TRACE(picker->name);
        fillScreen(kBackdrop);
        execute(picker->prompt);
        ModalWindow::repaintDesktop();

        const ScrRect& r = picker->rect;
        EXPECT_EQ(pixel(r.getLeft(), r.getTop()), 0);
        EXPECT_EQ(pixel(r.getRight(), r.getBottom()), 0);
        EXPECT_EQ(pixel(r.getLeft() + 1, r.getBottom() - 1), 0xFFFF);
        EXPECT_EQ(pixel(r.getLeft() - 1, r.getTop()), kBackdrop);
        int ink = 0;
        // Counts the pixels inside the border that aren't white, and compares them with the pixels
        // in the bitmaps that aren't the key colour. The counts agree only while key pixels leave
        // the white face showing, no picture is clipped or overlapped, and no picture has white
        // pixels of its own.
        for (int y = r.getTop() + 1; y < r.getBottom(); ++y)
            for (int x = r.getLeft() + 1; x < r.getRight(); ++x)
                ink += pixel(x, y) != 0xFFFF;
        int expected = 0;
        for (int16_t id : picker->order) {
            ScrBitmap* b = picker == &kRef ? refBitmap(id) : projectionBitmap(id);
            for (uint32_t i = 0; i < b->width * b->height; ++i)
                expected += b->pixels[i] != b->keyColor;
        }
        // Keeps two counts of zero from passing as a match.
        EXPECT_GT(expected, 0);
        EXPECT_EQ(ink, expected);

        std::vector<uint32_t> pixels;
        // Row by row from the top left, 800 times 600 pixels, in the order the PNG writer is given
        // them.
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                pixels.push_back(hostPixel(colorToRgb(pixel(x, y))));
        std::string path = folder + "/" + picker->name + "-picker.png";
        ASSERT_TRUE(writePngFile(path.c_str(), pixels.data(), 800, 600));
        std::printf("%s picker screenshot: %s\n", picker->name, path.c_str());
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_GT(st.st_size, 1000);
        execute(picker->prompt);
    }
}
