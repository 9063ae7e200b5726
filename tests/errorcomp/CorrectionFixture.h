#pragma once
// The error compensation tests start from a fresh settings image and settings objects, a datum
// whose X, Y and Z axes are referenced, an empty USB drive folder, and message boxes answered from
// a script and recorded by their text keys.

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clientex/HostShell.h"
#include "devices/Clock.h"
#include "devices/DeviceHost.h"
#include "errorcomp/CorrectionMessages.h"
#include "geometry/core/Datum.h"
#include "geometry/core/SettingsSandbox.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "misc/DisplaySettings.h"
#include "platform/host/FakeHost.h"
#include "support/fakes/CorrectionEventsFake.h"
#include "support/fakes/MainLoopSteps.h"
#include "text/LanguageStartup.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"

// The error compensation's boxes are the toolkit's own, run modally over a desktop on the fake
// host: the main loop's idle tick answers each one from the script (a box without buttons closes
// without an answer, a box of Ok is answered Ok once the script is used up) and records its text
// and the key whose text it shows.
class ScriptedBoxes {
public:
    std::vector<std::string> keys;
    std::vector<std::string> texts;
    std::deque<int32_t> answers;

    // The idle tick of the main-loop steps answers the boxes.
    void install()
    {
        sActive = this;
        mSteps.emplace(answer);
    }
    void uninstall()
    {
        mSteps.reset();
        sActive = nullptr;
    }

private:
    static std::string narrow(const String& text)
    {
        std::string out;
        for (uint32_t i = 0; i < text.length(); ++i)
            out += char(text[i]);
        return out;
    }
    // The key whose text the box shows; a "#" in a key's text stands for the number shown.
    static std::string keyOf(const std::string& shown)
    {
        static const char* const kKeys[] = {
            "CalwithNlecOff",     "CalwithSlecOff",   "ErrorTooLarge",      "GridMovedConfirm",  "IncompleteCalData",
            "LoadNLECFirst",      "LoadPrmecFailure", "LoadPrmecQuery",     "LoadPrmecSuccess",  "LoadSlecFailure",
            "LoadSlecSuccess",    "NoDatum",          "NoQualifiedFeature", "OutOfACFRange",     "OverwritePrmecQuery",
            "PartialCalibration", "PerfectGrid",      "PrmecFileCut",       "SavePrmecFailure",  "SavePrmecSuccess",
            "SaveSlecFailure",    "SaveSlecSuccess",  "SlecFileCut",        "StationOutOfRange", "UsingPrevGrid",
            "WrongFeatType",      "nlecmaxerrwas",    "nlecnochange",       "nlecsaved",         "rasterdata",
            "serpentinedata"};
        std::string found;
        for (const char* key : kKeys) {
            const std::string text = narrow(correctionText(key));
            const size_t hash = text.find('#');
            const bool matches = hash == std::string::npos
                                     ? text == shown
                                     : shown.size() >= text.size() - 1 && shown.compare(0, hash, text, 0, hash) == 0 &&
                                           shown.compare(shown.size() - (text.size() - hash - 1), std::string::npos,
                                                         text, hash + 1, std::string::npos) == 0;
            if (matches) {
                EXPECT_TRUE(found.empty()) << "the keys " << found << " and " << key << " show one text";
                found = key;
            }
        }
        EXPECT_FALSE(found.empty()) << "a box of no known key: " << shown;
        return found;
    }
    static void answer()
    {
        MessageBoxWindow* box = MessageBoxWindow::innermost();
        if (box == nullptr || !box->isRunning() || sActive == nullptr)
            return;
        ScriptedBoxes& self = *sActive;
        const std::string shown = narrow(box->getMessageText());
        self.keys.push_back(keyOf(shown));
        self.texts.push_back(shown);
        const int32_t buttonSet = box->getButtonSet();
        int32_t reply =
            buttonSet == MessageBoxWindow::kOk ? MessageBoxWindow::kAnswerOk : MessageBoxWindow::kAnswerNone;
        if (buttonSet != MessageBoxWindow::kNoButtons && !self.answers.empty()) {
            reply = self.answers.front();
            self.answers.pop_front();
        }
        box->setAnswer(reply);
        box->close(false);
    }

    std::optional<MainLoopSteps> mSteps;
    static inline ScriptedBoxes* sActive = nullptr;
};

// The clock chip's registers (BCD) at 13:30:00 on the 15th of December 2026, on the 24-hour clock.
inline uint8_t fixedClockRegister(int32_t reg)
{
    switch (reg) {
    case 1:
        return 0x30;
    case 2:
        return 0x13;
    case 4:
        return 0x15;
    case 5:
        return 0x12;
    case 6:
        return 0x26;
    default:
        return 0;
    }
}

class CorrectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mSettings = std::make_unique<SettingsSandbox>();
        initializeLanguages(0);
        const char* usb = std::getenv("TARVO_USB");
        mUsb = usb != nullptr ? usb : "usb";
        std::filesystem::remove_all(mUsb);
        std::filesystem::create_directories(mUsb);
        gDatum = new Datum;
        for (int32_t axis = 0; axis < 3; ++axis)
            gDatum->setReferenceOffset(axis, 0.0);
        // The boxes run on the desktop over the fake host and paint into the screen's layers.
        if (gFrameBuffer.frameLayer() == nullptr) {
            static uint32_t lcd[800 * 600];
            gFrameBuffer.setSetup(GraphicsSetup());
            gFrameBuffer.attachLcdWindow(nullptr, nullptr, 66, 168, 866, 768, lcd);
            ASSERT_TRUE(gFrameBuffer.allocateLayerBuffers());
        }
        mHost.setFailureHandler([](const char* message, void*) { ADD_FAILURE() << "fake host: " << message; }, nullptr);
        mHost.setStepLimit(20000);
        setDeviceHost(&mHost);
        setShellHost(&mHost);
        gDesktop = new DesktopWindow();
        links.install();
        // The data files' headers carry the clock's date and time, as the display shows them.
        setClockChip(fixedClockRegister, nullptr);
        gDisplaySettings->setEuroTime(true);
    }
    void TearDown() override
    {
        setClockChip(nullptr, nullptr);
        links.uninstall();
        gDesktop = nullptr;
        setShellHost(nullptr);
        setDeviceHost(nullptr);
        gDatum = nullptr;
        mSettings.reset();
    }

    std::string usbPath(const std::string& name) const { return mUsb + "/" + name; }
    void writeUsb(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(usbPath(name), std::ios::binary);
        out << bytes;
    }
    std::string readUsb(const std::string& name) const
    {
        std::ifstream in(usbPath(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Leaves a copy of a file the test wrote in the build's test output.
    void keepInTestOutput(const std::string& name) const
    {
        const char* build = std::getenv("TARVO_BUILD_DIR");
        if (build == nullptr)
            return;
        const std::string folder = std::string(build) + "/test-output";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        std::filesystem::copy_file(usbPath(name), folder + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing, error);
        EXPECT_FALSE(error) << error.message();
    }

    FakeHost mHost{1000};
    ScriptedBoxes links;
    CorrectionEventsFake events;
    std::unique_ptr<SettingsSandbox> mSettings;
    std::string mUsb;
};
