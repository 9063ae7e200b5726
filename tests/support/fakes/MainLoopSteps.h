#pragma once
// The main screens' share of the main-loop step played by a test: the idle tick runs the test's
// step (the idle callbacks unless given another), the status step runs nothing. The host shell
// runs both as its stages; the other stages stay as they were. Modal windows of the toolkit run
// their loop on these steps, so a test answers a real box from an idle callback. Installed while
// it lives; it puts back what it found.

#include "clientex/HostShell.h"
#include "misc/TimerCmdList.h"

class MainLoopSteps {
public:
    explicit MainLoopSteps(void (*idle)() = runIdleCallbacks)
        : mIdle(idle), mStatusStep(shellStages().statusStep), mIdleTick(shellStages().idleTick), mOuter(sCurrent)
    {
        sCurrent = this;
        shellStages().statusStep = [] {};
        shellStages().idleTick = [] {
            if (sCurrent != nullptr && sCurrent->mIdle != nullptr)
                sCurrent->mIdle();
        };
    }
    ~MainLoopSteps()
    {
        sCurrent = mOuter;
        shellStages().statusStep = mStatusStep;
        shellStages().idleTick = mIdleTick;
    }
    MainLoopSteps(const MainLoopSteps&) = delete;
    MainLoopSteps& operator=(const MainLoopSteps&) = delete;

private:
    inline static MainLoopSteps* sCurrent = nullptr;
    void (*mIdle)();
    void (*mStatusStep)();
    void (*mIdleTick)();
    MainLoopSteps* mOuter;
};
