#pragma once
// Runs the shell's pieces on a fake host in a fresh unit folder, with the bus running, and puts
// the shell's parts and stages, the host and the bus state back afterwards.

#include "clientex/HostShell.h"
#include "clientex/MainLoop.h"
#include "misc/SetupSettings.h"
#include "module/CommandBus.h"
#include "platform/host/FakeHost.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

class ShellFixture : public ::testing::Test {
public:
    // What the parts of the shell did, in order.
    static void note(const std::string& what)
    {
        if (gFixture != nullptr)
            gFixture->mTrace.push_back(what);
    }

protected:
    void SetUp() override
    {
        mSavedParts = shellParts();
        mSavedStages = shellStages();
        const char* home = std::getenv("TARVO_HOME");
        if (home != nullptr)
            mSavedHome = home;
        setenv("TARVO_HOME", mHome.path().c_str(), 1);
        mHost.setStepLimit(20000);
        mHost.setFailureHandler(onHang, this);
        setShellHost(&mHost);
        G_moduleState = true;
        gFixture = this;
    }

    void TearDown() override
    {
        G_moduleState = false;
        setShellHost(nullptr);
        shellParts() = mSavedParts;
        shellStages() = mSavedStages;
        if (!mSavedHome.empty())
            setenv("TARVO_HOME", mSavedHome.c_str(), 1);
        gFixture = nullptr;
        EXPECT_FALSE(mHung) << "a loop under test did not end";
    }

    inline static ShellFixture* gFixture = nullptr;

    // A shell that starts loads the setup settings.
    KeepGlobal<CountPtr<SetupSettings>> mKeepSetupSettings{gSetupSettings};
    TempDir mHome;
    FakeHost mHost;
    std::vector<std::string> mTrace;
    bool mHung = false;

private:
    static void onHang(const char*, void* user) { static_cast<ShellFixture*>(user)->mHung = true; }

    ShellParts mSavedParts{};
    ShellStages mSavedStages{};
    std::string mSavedHome;
};
