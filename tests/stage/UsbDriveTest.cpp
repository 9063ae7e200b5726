// The USB layer: the drive state with its command and event, the printer queries, and the USB
// mouse pointer.
#include "clientex/UsbDrive.h"

#include "devices/InputEvents.h"
#include "devices/TouchScreen.h"
#include "module/CommandBus.h"
#include "string/String.h"
#include "support/TestSupport.h"
#include "support/fakes/PrinterFake.h"
#include "text/LanguageStartup.h"
#include "text/TextList.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class UsbTest : public testing::Test {
protected:
    void SetUp() override
    {
        mWasRunning = G_moduleState.exchange(true);
        static bool registered = false;
        if (!registered) {
            registerUsbCommands();
            initializeLanguages(0);
            registered = true;
        }
        // The mouse's touches go into the input ring through the touch screen device.
        mOldTouch = gTouchScreenDevice;
        gTouchScreenDevice = &mTouch;
        gInputEvents.clear();
        // The printer queries reach the printer service, whose fake a test installs, as the
        // program's wiring hands the USB printer over.
        UsbPrinterAnswers answers;
        answers.model = [](String& out) { return printer().printerModel(out); };
        answers.textCapable = [] { return printer().printerTextCapable(); };
        setUsbPrinterAnswers(answers);
    }
    void TearDown() override
    {
        setUsbPrinterAnswers(UsbPrinterAnswers());
        gInputEvents.clear();
        gTouchScreenDevice = mOldTouch;
        gUsbDriveInstalled = 1;
        G_moduleState = mWasRunning;
    }

    static int32_t driveInstalled()
    {
        ParamList in, out;
        EXPECT_EQ(CMD_Execute("UsbDriveInstalled", in, out), 1);
        int32_t value = -1;
        out.getLong(0, value);
        return value;
    }

    // Runs a printer command with a String (or none) at position 1; out position 0 must be null.
    static void printerCommand(const char* name, String* text)
    {
        ParamList in, out;
        in.setInt(0, 0);
        in.setPointer(1, text);
        EXPECT_EQ(CMD_Execute(name, in, out), 1) << name;
        void* p = reinterpret_cast<void*>(1);
        out.getPointer(0, p);
        EXPECT_EQ(p, nullptr) << name;
    }

    static String english(const char* key) { return gEnglishText->getText(key); }

    // The touches in the input ring, as (kind, x, y); the ring is left empty.
    static std::vector<std::vector<int32_t>> takeTouches()
    {
        std::vector<std::vector<int32_t>> touches;
        InputEvent event;
        while (readInputEvent(event))
            touches.push_back({event.kind, event.value, event.y, event.screen});
        return touches;
    }

    bool mWasRunning = false;
    TouchScreenDevice mTouch;
    TouchScreenDevice* mOldTouch = nullptr;
};

void report(UsbMouse& mouse, uint8_t buttons, int dx, int dy)
{
    const uint8_t bytes[3] = {buttons, static_cast<uint8_t>(static_cast<int8_t>(dx)),
                              static_cast<uint8_t>(static_cast<int8_t>(dy))};
    mouse.handleReport(bytes, sizeof bytes);
}

}  // namespace

TEST_F(UsbTest, theDriveCountsAsInstalledFromTheStart)
{
    EXPECT_EQ(gUsbDriveInstalled, 1u);
    EXPECT_EQ(driveInstalled(), 1);
    EXPECT_TRUE(initializeUsb());
}

TEST_F(UsbTest, aDriveNotificationIsDeliveredBeforeItReturns)
{
    static std::vector<int32_t> seen;
    seen.clear();
    uint32_t id = EVT_Register("Usb Drive Installed", 128, true, [](ParamList&, ParamList&) -> int32_t {
        ParamList in, out;
        CMD_Execute("UsbDriveInstalled", in, out);
        int32_t v = -1;
        out.getLong(0, v);
        seen.push_back(v);
        return 0;
    });
    usbDriveInstalled(0);
    EXPECT_EQ(seen, std::vector<int32_t>{0});
    EXPECT_EQ(driveInstalled(), 0);
    usbDriveInstalled(1);
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 1}));
    EVT_Unregister(id);
}

TEST_F(UsbTest, mouseReportsMoveThePointerAndStopAtTheScreenEdges)
{
    struct Case {
        const char* name;
        int dx, dy, repeat;
        int16_t x, y;
    };
    const Case cases[] = {
        {"one step back", -128, -128, 1, 272, 172}, {"right edge", 127, 0, 10, 799, 300},
        {"bottom edge", 0, 127, 10, 400, 599},      {"left and top edges", -128, -128, 10, 0, 0},
        {"no movement", 0, 0, 3, 400, 300},
    };
    for (const Case& c : cases) {
        UsbMouse mouse;
        for (int i = 0; i < c.repeat; ++i)
            report(mouse, 0, c.dx, c.dy);
        EXPECT_EQ(mouse.mX, c.x) << c.name;
        EXPECT_EQ(mouse.mY, c.y) << c.name;
        EXPECT_TRUE(mouse.mMoved) << c.name;
    }
    EXPECT_TRUE(takeTouches().empty()) << "no button, no touch";
}

// The left button touches at the tip of the arrow (kept on the screen) and its release lifts the
// touch there: every touch-down has its touch-up, so the desktop sees the press end.
TEST_F(UsbTest, theButtonTouchesAtTheTipOfThePointerAndItsReleaseLiftsTheTouch)
{
    struct Case {
        const char* name;
        uint8_t buttons;
        int16_t x, y;
        int32_t touchX, touchY;
    };
    const Case cases[] = {
        {"centre", 1, 400, 300, 389, 280},
        {"near the corner: the tip stays on the screen", 0x81, 5, 10, 0, 0},
        {"on the offsets", 1, 11, 20, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mTouch = TouchScreenDevice();
        UsbMouse mouse;
        mouse.mX = c.x;
        mouse.mY = c.y;
        report(mouse, c.buttons, 0, 0);
        std::vector<std::vector<int32_t>> want = {{InputEvent::TouchDown, c.touchX, c.touchY, 1}};
        EXPECT_EQ(takeTouches(), want);
        EXPECT_TRUE(mTouch.isDown());
        report(mouse, uint8_t(c.buttons & ~1), 0, 0);
        want = {{InputEvent::TouchUp, c.touchX, c.touchY, 1}};
        EXPECT_EQ(takeTouches(), want);
        EXPECT_FALSE(mTouch.isDown());
        report(mouse, 0, 0, 0);
        report(mouse, 2, 0, 0);  // the right button alone does not touch
        EXPECT_TRUE(takeTouches().empty()) << "a released button touches no more";
    }
}

TEST_F(UsbTest, aShortOrMissingReportIsIgnored)
{
    UsbMouse mouse;
    const uint8_t bytes[3] = {1, 10, 10};
    mouse.handleReport(nullptr, 3);
    mouse.handleReport(bytes, 2);
    EXPECT_EQ(mouse.mX, 400);
    EXPECT_EQ(mouse.mY, 300);
    EXPECT_FALSE(mouse.mMoved);
    EXPECT_TRUE(takeTouches().empty());
    usbService();  // the poll fetches nothing
    EXPECT_EQ(gUsbMouse.mX, 400);
}

TEST_F(UsbTest, printerQueriesAnswerWithTheLanguageTexts)
{
    ASSERT_FALSE(english("NoPrinter").isEmpty());
    String text("x");
    printerCommand("GetPrinterModel", &text);
    EXPECT_TRUE(text == english("NoPrinter"));
    printerCommand("IsPrinterTextCapable", &text);
    EXPECT_TRUE(text == english("PrinterGraphicsMode"));

    PrinterFake printer;
    printer.model = "LaserWriter 9";
    printer.textCapable = 1;
    printerCommand("GetPrinterModel", &text);
    EXPECT_TRUE(text == String("LaserWriter 9"));
    printerCommand("IsPrinterTextCapable", &text);
    EXPECT_TRUE(text == english("PrinterTextMode"));

    // An empty model name, a printer that cannot be asked and one without text read as no
    // printer and graphics.
    struct Case {
        const char* name;
        bool modelAnswers;
        const char* model;
        int32_t textCapable;
    };
    const Case cases[] = {{"empty model, not asked", true, "", -1}, {"no answer, graphics only", false, "X", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printer.modelAnswers = c.modelAnswers;
        printer.model = c.model;
        printer.textCapable = c.textCapable;
        printerCommand("GetPrinterModel", &text);
        EXPECT_TRUE(text == english("NoPrinter"));
        printerCommand("IsPrinterTextCapable", &text);
        EXPECT_TRUE(text == english("PrinterGraphicsMode"));
    }

    // Without a String only the output changes: the printer is not asked.
    const int asked = printer.modelQuestions + printer.textQuestions;
    printerCommand("GetPrinterModel", nullptr);
    printerCommand("IsPrinterTextCapable", nullptr);
    EXPECT_EQ(printer.modelQuestions + printer.textQuestions, asked);
}
