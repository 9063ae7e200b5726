#pragma once
// A host with no window on the real clock, for a unit that a host PC or a script drives over its
// serial port: the pump delivers the 50 ms timer beats and nothing else until SIGTERM, SIGINT or
// SIGHUP arrives, which posts a quit (exit code 0, as closing the panel window does). The screen and the
// demonstration stage window live in memory only.
//
// The stop signals are had by openPanel and given back by closePanel (platform/host/StopSignals.h),
// so one headless host may be open at a time.

#include "platform/host/Host.h"
#include "platform/host/StopSignals.h"

#include <cstdint>
#include <vector>

class HeadlessHost : public HostBase {
public:
    HeadlessHost() = default;
    ~HeadlessHost() override;
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // False when the signal pipe or the handlers cannot be had, or another headless host is open.
    bool openPanel() override;
    void closePanel() override;
    uint32_t tickCount() override;
    void sleepMs(uint32_t ms) override;
    HostEvent waitEvent() override;
    bool pollEvent(HostEvent& out) override;
    void present() override;

    bool openStageWindow(const char* title, int x, int y, int clientWidth, int clientHeight) override;
    void closeStageWindow() override { mStageOpen = false; }
    bool stageWindowOpen() const override { return mStageOpen; }
    void showStage(const uint32_t* pixels, int width, int height) override;
    // Written to standard error: nobody is there to close a box.
    void showWarningBox(const char* title, const char* text) override;

    // The stage window's last picture, 0x00RRGGBB rows top-down.
    const std::vector<uint32_t>& stagePixels() const { return mStagePixels; }
    // The signal that ended the pump, 0 while none has.
    int signalSeen() { return mSignals.take(); }

private:
    // Takes what the handlers wrote; true once a stop signal has arrived.
    bool drainSignals();

    bool mOpen = false;
    bool mStageOpen = false;
    platform::StopSignals mSignals;
    std::vector<uint32_t> mStagePixels;
};
