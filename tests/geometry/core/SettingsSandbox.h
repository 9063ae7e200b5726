#pragma once
// The real settings objects over a fresh settings image in a folder of its own, as at the first
// start of a unit, with the hardware the geometry tests assume: a Z axis and a video camera with
// edge detection. Everything goes back to the program-start state when it ends.

#include <cstdlib>
#include <string>

#include "containers/MemoryManager.h"
#include "misc/AccessCodes.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "misc/SystemProjection.h"
#include "storage/SramManager.h"
#include "support/TestSupport.h"

class SettingsSandbox {
public:
    SettingsSandbox()
    {
        const char* old = std::getenv("TARVO_HOME");
        mOldHome = old != nullptr ? old : "";
        setenv("TARVO_HOME", mHome.path().c_str(), 1);
        // Cheap digests for the default access codes the setup settings make.
        CodeDigest::setIterations(16);
        gSramManager = new SramManager();
        resetGlobals();
        gSystemConfig.setVideoPresent(true);
        gSystemConfig.setVedEnabled(true);
        gSystemConfig.setZAxisEnabled(true);
        gSetupSettings = new SetupSettings();
        gDisplaySettings = new DisplaySettings();
    }
    ~SettingsSandbox()
    {
        resetGlobals();
        delete gSramManager;
        gSramManager = nullptr;
        CodeDigest::setIterations(CodeDigest::kIterations);
        MemoryManager::setImageAddress(0);
        setenv("TARVO_HOME", mOldHome.c_str(), 1);
    }
    SettingsSandbox(const SettingsSandbox&) = delete;
    SettingsSandbox& operator=(const SettingsSandbox&) = delete;

    SetupSettings& setup() { return *gSetupSettings; }

private:
    static void resetGlobals()
    {
        gSetupSettings.release();
        gDisplaySettings.release();
        gSystemConfig = SystemConfig();
        gSystemProjection.setCode(Projection::kXY);
    }

    TempDir mHome;
    std::string mOldHome;
};
