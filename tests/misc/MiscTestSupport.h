#pragma once
// Shared by the settings-object tests: a fresh unit folder and settings image per test, a restart
// of the image (written to "sram.bin" and loaded again), an image with no room left, and a record
// of what the settings hand to devices, the axis board and other modules.

#include "containers/MemoryManager.h"
#include "misc/LampSettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "misc/SystemProjection.h"
#include "services/UnitState.h"
#include "storage/SramApi.h"
#include "storage/SramManager.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"
#include "support/fakes/AxisBoardFake.h"
#include "support/fakes/DevicesFake.h"
#include "support/fakes/FeaturePaneFake.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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
    }

    void TearDown() override
    {
        testUnit().setProgram(kProgramIdle);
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

    // What the settings hand to the devices, and the test points they add to the part model.
    DevicesFake links;
    FeaturePaneFake pane;
    AxisBoardFake board;  // the encoder and optical-edge hand-overs
    TempDir mHome;
    std::string mOldHome;
};
