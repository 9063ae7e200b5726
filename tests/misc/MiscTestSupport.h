#pragma once
// Shared by the settings-object tests: a fresh unit folder and settings image per test, a restart
// of the image (written to "sram.bin" and loaded again), an image with no room left, and a record
// of what the settings hand to devices, the axis board and other modules.

#include "containers/MemoryManager.h"
#include "misc/LampSettings.h"
#include "misc/SettingsLinks.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "misc/SystemProjection.h"
#include "storage/SramApi.h"
#include "storage/SramManager.h"
#include "support/TestSupport.h"
#include "support/fakes/AxisBoardFake.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

class RecordingLinks : public SettingsLinks {
public:
    bool setTouchOffsets(const uint8_t*, int32_t rows, int32_t cols) override
    {
        calls.push_back("touchOffsets " + std::to_string(rows) + "x" + std::to_string(cols));
        return true;
    }
    bool setTouchPressure(int32_t pressure) override
    {
        calls.push_back("touchPressure " + std::to_string(pressure));
        return acceptPressure;
    }
    void showTouchCursor(bool show) override { calls.push_back(std::string("cursor ") + (show ? "1" : "0")); }
    void setSoundVolume(int32_t volume) override { calls.push_back("volume " + std::to_string(volume)); }
    bool isProgramRunning() override { return programRunning; }
    String getText(const char* key) override { return String((std::string("<") + key + ">").c_str()); }
    bool addTestPointFeature(double x, double y, double z) override
    {
        points.push_back({x, y, z});
        return true;
    }

    bool has(const std::string& call) const
    {
        for (const auto& c : calls)
            if (c == call)
                return true;
        return false;
    }
    bool hasPrefix(const std::string& prefix) const
    {
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0)
                return true;
        return false;
    }

    std::vector<std::string> calls;
    std::vector<std::vector<double>> points;
    bool acceptPressure = true;
    bool programRunning = false;
};

// A fresh unit folder and settings image; the settings globals start as at program start.
class SettingsImageTest : public ::testing::Test {
protected:
    static constexpr uint32_t kTestIterations = 64;

    void SetUp() override
    {
        const char* old = std::getenv("TARVO_HOME");
        mOldHome = old != nullptr ? old : "";
        setenv("TARVO_HOME", mHome.path().c_str(), 1);
        resetGlobals();
        // Cheap digests; the records carry their count, so nothing else changes.
        CodeDigest::setIterations(kTestIterations);
        gSramManager = new SramManager();
        setSettingsLinks(&links);
    }

    void TearDown() override
    {
        setSettingsLinks(nullptr);
        gSetupSettings.release();
        delete gSramManager;
        gSramManager = nullptr;
        resetGlobals();
        CodeDigest::setIterations(CodeDigest::kIterations);
        setenv("TARVO_HOME", mOldHome.c_str(), 1);
        MemoryManager::setImageAddress(0);
    }

    static void resetGlobals()
    {
        gSetupSettings.release();
        gSystemConfig = SystemConfig();
        gLampSettings = LampSettings();
        gSystemProjection.setCode(Projection::kXY);
    }

    // Writes "sram.bin", forgets every settings object and loads the image again.
    void restartImage()
    {
        gSetupSettings.release();
        resetGlobals();
        delete gSramManager;
        gSramManager = new SramManager();
    }

    // The whole start-up of the settings objects.
    void loadAll() { ASSERT_TRUE(loadSettingsObjects()); }

    // Takes every byte of the image, so that any value under a new key can no longer be stored.
    void exhaustImage()
    {
        std::vector<uint8_t> block;
        for (int i = 0; gSramManager->getFreeSize() > 256; ++i) {
            block.assign(gSramManager->getFreeSize() - 256, 0);
            std::string key = "fill" + std::to_string(i);
            if (!gSramManager->storeData(30, key.c_str(), block.data(), uint32_t(block.size())))
                break;
        }
        const uint8_t one = 0;
        for (int i = 0; i < 1000; ++i) {
            std::string key = "f" + std::to_string(i);
            if (!gSramManager->storeData(30, key.c_str(), &one, 1))
                break;
        }
    }

    // Whether the image holds the text, as 8-bit or as 16-bit little-endian characters.
    static bool imageHolds(const std::string& text)
    {
        const uint8_t* image = gSramManager->getImage();
        const std::size_t size = gSramManager->getImageSize();
        std::string wide;
        for (char c : text) {
            wide.push_back(c);
            wide.push_back('\0');
        }
        for (const std::string& needle : {text, wide}) {
            for (std::size_t i = 0; i + needle.size() <= size; ++i)
                if (std::memcmp(image + i, needle.data(), needle.size()) == 0)
                    return true;
        }
        return false;
    }

    RecordingLinks links;
    AxisBoardFake board;  // the encoder and optical-edge hand-overs
    TempDir mHome;
    std::string mOldHome;
};
