// The print devices: control codes from the real settings, the page fit, and the output read back
// from the drive folder, the printer kit's PDF and the serial printer links.
#include "reports/PrintDevice.h"

#include "SettingsSandbox.h"
#include "devices/DeviceHost.h"
#include "devices/InputEvents.h"
#include "devices/Keypad.h"
#include "hpprinter/PrintedFiles.h"
#include "misc/SetupSettings.h"
#include "platform/host/FakeHost.h"
#include "reports/PrintJobSettings.h"
#include "support/TestSupport.h"
#include "support/fakes/RecordingPrintClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Keeps every text written.
class RecordingDevice : public PrintDevice {
public:
    // Nothing is counted here, so a test that needs the line count calls countLines itself. The
    // null check matters because appending a null pointer to a std::string is undefined.
    void write(const String& text) override
    {
        QuickString bytes(text);
        written += bytes.c_str() != nullptr ? bytes.c_str() : "";
    }
    std::string written;
};

// Binary mode keeps line ends as they were written. A file that cannot be opened gives an empty
// string.
std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The number follows the six characters of "Pages:", and atoi skips the blanks before it. A result
// of -1 means the tool printed no such line, which keeps a failed run apart from a page count.
int pdfPages(const std::string& pdf)
{
    const std::string info = runTool("pdfinfo '" + pdf + "'");
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// The devices' clock on a host whose time moves only when asked, while it lives.
class StillDeviceClock {
public:
    // mSaved is initialised before this body runs, so it already holds the previous host when the
    // fake one is installed.
    StillDeviceClock() { setDeviceHost(&mHost); }
    ~StillDeviceClock() { setDeviceHost(mSaved); }
    // A copy would restore the host a second time when destroyed, while the installed pointer
    // still refers to the first object's mHost.
    StillDeviceClock(const StillDeviceClock&) = delete;
    StillDeviceClock& operator=(const StillDeviceClock&) = delete;

private:
    FakeHost mHost;
    Host* mSaved = deviceHost();
};

class PrintDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mSettings = std::make_unique<SettingsSandbox>();
        mSaved = gPrintJobSettings;
        // Events left by an earlier test would otherwise reach the handlers and spoil the key
        // counts.
        gInputEvents.clear();
        // The keys reach their handlers as on the unit.
        mSavedKeypad = gKeypadManager;
        gKeypadManager = &mKeypad;
    }
    void TearDown() override
    {
        // The global pointer must leave mKeypad before the fixture is destroyed. The sandbox was
        // set up first and goes last.
        gKeypadManager = mSavedKeypad;
        gInputEvents.clear();
        gPrintJobSettings = mSaved;
        mSettings.reset();
    }
    // A slot is reserved, filled and only then committed. A negative index means that none was
    // available; the assertion then leaves this helper only, and the calling test goes on.
    static void pressKey(int32_t key)
    {
        int32_t index = gInputEvents.reserve();
        ASSERT_GE(index, 0);
        gInputEvents.slot(index) = InputEvent{InputEvent::KeyPress, deviceTickCount(), key, 0, 0, 0};
        gInputEvents.commit(index);
    }

    std::unique_ptr<SettingsSandbox> mSettings;
    PrintJobSettings mSaved;
    KeypadManager mKeypad;
    KeypadManager* mSavedKeypad = nullptr;
};

TEST_F(PrintDeviceTest, CodeSettingsParseAndWriteTheirBytes)
{
    struct Case {
        const char* setting;
        int32_t count;
        int32_t a, b, c;
        const char* bytes;
    };
    // One blank or one dot separates the numbers. A doubled or trailing separator voids the whole
    // setting, whereas a letter ends it and keeps the numbers before it, and a fourth number is
    // ignored. Output is narrower than parsing: 266 is written as its low byte 10, and a code of 0
    // ends the output, so "0 10" counts two codes but writes nothing.
    const Case cases[] = {
        {"10 13", 2, 10, 13, 0, "\n\r"}, {"10.13", 2, 10, 13, 0, "\n\r"},   {"27 64 1", 3, 27, 64, 1, "\x1b@\x01"},
        {"0 10", 2, 0, 10, 0, ""},       {"10 13 ", 0, 0, 0, 0, ""},        {"10  13", 0, 0, 0, 0, ""},
        {"266", 1, 266, 0, 0, "\n"},     {"27 A", 1, 27, 0, 0, "\x1b"},     {"", 0, 0, 0, 0, ""},
        {"A 10", 0, 0, 0, 0, ""},        {"1 2 x", 2, 1, 2, 0, "\x01\x02"}, {"1 2 3 4", 3, 1, 2, 3, "\x01\x02\x03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        // The outputs start at -1 to prove that the parser sets all three, to 0 where the setting
        // gives no number.
        int32_t a = -1, b = -1, d = -1;
        EXPECT_EQ(parsePrintCodes(String(c.setting), a, b, d), c.count);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
        EXPECT_EQ(d, c.c);
        // Both settings get the same codes, so the device must collect them twice in a row.
        gSetupSettings->setPostLine(String(c.setting));
        gSetupSettings->setPreForm(String(c.setting));
        RecordingDevice device;
        device.writePostLine();
        device.writePreForm();
        EXPECT_EQ(device.written, std::string(c.bytes) + c.bytes);
        char buffer[PrintDevice::kCodeBufferSize] = {};
        // The returned end bounds the codes, so the comparison does not depend on a terminator.
        char* end = device.getPostLineCodes(buffer);
        EXPECT_EQ(std::string(buffer, end), c.bytes);
    }
}

TEST_F(PrintDeviceTest, FitsCountsTheLinesOfThePage)
{
    gPrintJobSettings.setLinesPerPage(60);
    RecordingDevice device;
    device.setLineCount(50);
    // The text has five line ends, blank lines included, which takes the count from 50 to 55. Five
    // more lines fill the page of 60 exactly and still fit; six do not.
    device.countLines("a\nb\n\n\nc\n");
    EXPECT_EQ(device.getLineCount(), 55);
    EXPECT_TRUE(device.fits(5));
    EXPECT_FALSE(device.fits(6));
    device.newPage();
    EXPECT_EQ(device.getLineCount(), 0);
}

TEST_F(PrintDeviceTest, FileDeviceAppendsLongTextsWhole)
{
    // The drive folder comes from the environment, so the variable must be set before this test
    // runs.
    const std::string path = std::string(std::getenv("TARVO_USB")) + "/otprint.txt";
    std::filesystem::create_directories(std::getenv("TARVO_USB"));
    // The device appends, so a file left by an earlier run would spoil the comparison.
    std::filesystem::remove(path);
    // Thirty lines of 49 letters and a line end make 1500 bytes in a single write.
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += std::string(49, static_cast<char>('a' + i % 26)) + "\n";
    {
        PrintDeviceFile device;
        device.write(String(text.c_str()));
        EXPECT_EQ(device.getLineCount(), 30);
        device.write(String("end\n"));
    }
    {
        // The first device is gone by now, so this one has to open the existing file and add to
        // it.
        PrintDeviceFile device;
        device.write(String("second\n"));
    }
    EXPECT_EQ(fileText(path), text + "end\nsecond\n");
    std::filesystem::remove(path);
}

// The pages print with the unit serviced between them: a key pressed meanwhile goes to its
// handler, QUIT ends the print after the page in hand, and the job logs one "Printout completed".
// The keys are stamped on a clock that stands still, so that a slow page does not age them out
// of the input ring.
TEST_F(PrintDeviceTest, UsbPrinterPrintsOneDocumentOfItsPages)
{
    struct Case {
        bool quitAfterFirst;
        int pages;
    };
    // This must exist before the first pressKey, which stamps its event with the device clock.
    const StillDeviceClock clock;
    int digits = 0;
    // The handler is registered once for both cases, and its counter is passed as an untyped
    // pointer. That is why digits is reset in the loop.
    const int32_t handler = registerKeypadHandler(
        kKeyDigit0 + 5, [](void* count, int32_t, int32_t down) { *static_cast<int*>(count) += down; }, &digits, false);
    for (const Case& c : {Case{false, 3}, Case{true, 1}}) {
        SCOPED_TRACE(c.quitAfterFirst);
        PrintFolder folder;
        LogCapture log;
        digits = 0;
        // The key waits in the queue before the device exists, so it can only be counted if events
        // are served during the print.
        pressKey(kKeyDigit0 + 5);
        {
            // Printing happens when the device is destroyed: QUIT is pressed after all three pages
            // are written and still cuts the output to one. The inner scope therefore has to close
            // before the files are read.
            PrintDeviceUSBPrinter device;
            device.write(String("first page\n"));
            device.newPage();
            device.newPage();  // no empty page between
            device.write(String("second "));
            device.write(String("page\n"));
            device.newPage();
            device.write(String("third page\n"));
            // The third page counts although no newPage follows it, and the two writes before it
            // share one page.
            EXPECT_EQ(device.pageCount(), 3u);
            if (c.quitAfterFirst)
                pressKey(kKeyQuit);
        }
        // A second job would mean that the pages were sent as separate documents.
        ASSERT_EQ(filesIn(folder.path(), "job-0002").size(), 0u);
        const std::string pdf = folder.file("job-0001.pdf");
        EXPECT_EQ(pdfPages(pdf), c.pages);
        const std::string text = runTool("pdftotext -layout '" + pdf + "' -");
        EXPECT_NE(text.find("first page"), std::string::npos);
        EXPECT_EQ(text.find("second page") != std::string::npos, !c.quitAfterFirst);
        EXPECT_EQ(digits, 1) << "the key pressed during the print was handled";
        EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                                [](const std::string& line) { return line.find("Printout completed") == 0; }),
                  1);
    }
    // The handler points at the local digits and must not outlive it.
    unregisterKeypadHandler(handler);
}

TEST_F(PrintDeviceTest, SerialDeviceSendsThroughThePrinterCable)
{
    RecordingPrintClient printer;
    {
        PrintDevice* device = createPrintDevice(kPrintSerialDevice);
        ASSERT_NE(device, nullptr);
        device->write(String("row\n"));
        // An empty text sends nothing: the record below holds a single text entry, and the line
        // count stays at 1.
        device->write(String(""));
        EXPECT_EQ(device->getLineCount(), 1);
        // Deleting the device ends the connection, so the closing entry can only be checked after
        // this.
        delete device;
    }
    EXPECT_EQ(printer.printer, "open;text:row\n;close;");
    EXPECT_EQ(createPrintDevice(4), nullptr);
    EXPECT_EQ(createPrintDevice(-1), nullptr);
}

}  // namespace
