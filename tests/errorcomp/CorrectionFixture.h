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
#include <string>
#include <vector>

#include "devices/Clock.h"
#include "errorcomp/ErrorCompLinks.h"
#include "geometry/Datum.h"
#include "geometry/SettingsSandbox.h"
#include "misc/DisplaySettings.h"
#include "support/fakes/RecordingTitlePane.h"
#include "support/fakes/SetupFake.h"
#include "text/LanguageStartup.h"

class ScriptedLinks : public ErrorCompLinks {
public:
    int32_t showMessage(const char* key, const String& text, int32_t buttonSet, int32_t) override
    {
        std::string shown;
        for (uint32_t i = 0; i < text.length(); ++i)
            shown += char(text[i]);
        keys.emplace_back(key);
        texts.push_back(shown);
        if (buttonSet == 0 || answers.empty())
            return buttonSet == 4 ? 3 : 0;
        int32_t answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<std::string> keys;
    std::vector<std::string> texts;
    std::deque<int32_t> answers;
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
        setErrorCompLinks(&links);
        // The data files' headers carry the clock's date and time, as the display shows them.
        setClockChip(fixedClockRegister, nullptr);
        gDisplaySettings->setEuroTime(true);
    }
    void TearDown() override
    {
        setClockChip(nullptr, nullptr);
        setErrorCompLinks(nullptr);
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

    ScriptedLinks links;
    SetupFake setup;
    RecordingTitlePane titlePane;
    std::unique_ptr<SettingsSandbox> mSettings;
    std::string mUsb;
};
