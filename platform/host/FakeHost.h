#pragma once
// A host with no window, for tests. Input is a script of entries played in order by the pump;
// the clock is stepped: it moves only when the pump waits (to the next input entry, or to the
// next timer beat when none is left), on sleepMs and on pause entries. Every call that a
// waiting loop makes (waits, polls, sleeps, time reads) counts as a step; past the step limit
// the failure handler runs once and a quit is posted, so a loop that would hang ends instead.

#include "platform/host/Host.h"
#include "platform/host/PanelInput.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class FakeHost : public HostBase {
public:
    using FailureHandler = void (*)(const char* message, void* user);

    explicit FakeHost(uint32_t startTick = 0);

    // Script entries, at panel window coordinates and Windows virtual-key codes.
    void mouseDown(int x, int y);
    void mouseMove(int x, int y);
    void mouseUp(int x, int y);
    void click(int x, int y);  // down and up at one point
    void keyDown(int virtualKey);
    void quit(int32_t exitCode = 0);
    void pause(uint32_t ms);  // lets the clock run on; timer beats fall due meanwhile
    // The operator waits through that many event polls of a long operation (one that polls for
    // keys without waiting) before the next entry is played; a wait ends it at once.
    void busyPolls(int polls);
    // Entries for the demonstration stage window, in its client coordinates.
    void stageMouseDown(int x, int y, int32_t button = HostEvent::kLeftButton);
    void stageMouseMove(int x, int y);
    void stageMouseUp(int x, int y, int32_t button = HostEvent::kLeftButton);
    void stageClose();

    // The default handler prints the message and aborts the process.
    void setFailureHandler(FailureHandler handler, void* user);
    void setStepLimit(uint64_t steps) { mStepLimit = steps; }
    uint64_t steps() const { return mSteps; }
    bool limitHit() const { return mLimitHit; }
    bool scriptDone() const { return mScript.empty(); }

    void advanceClock(uint32_t ms) { mNow += ms; }
    int presentCount() const { return mPresents; }
    uint32_t lastPresentTick() const { return mLastPresentTick; }
    bool panelOpen() const { return mOpen; }

    // What the stage window shows: its client size, title, place and the last pixels shown.
    int stageWidth() const { return mStageWidth; }
    int stageHeight() const { return mStageHeight; }
    int stageX() const { return mStageX; }
    int stageY() const { return mStageY; }
    const std::string& stageTitle() const { return mStageTitle; }
    const std::vector<uint32_t>& stagePixels() const { return mStagePixels; }
    int stageShownWidth() const { return mStageShownWidth; }
    int stageShownHeight() const { return mStageShownHeight; }
    int stageShowCount() const { return mStageShows; }
    // The warning boxes shown, as "<title>: <text>"; each is closed at once.
    const std::vector<std::string>& warningBoxes() const { return mWarningBoxes; }
    void showWarningBox(const char* title, const char* text) override;

    bool openPanel() override;
    void closePanel() override;
    uint32_t tickCount() override;
    void sleepMs(uint32_t ms) override;
    HostEvent waitEvent() override;
    bool pollEvent(HostEvent& out) override;
    void present() override;

    // The layout the host answers once a test sets it; none by default.
    void setDesktopLayout(const DesktopLayout& layout)
    {
        mLayout = layout;
        mHasLayout = true;
    }
    bool desktopLayout(DesktopLayout& out) override;

    bool openStageWindow(const char* title, int x, int y, int clientWidth, int clientHeight) override;
    void closeStageWindow() override;
    bool stageWindowOpen() const override { return mStageOpen; }
    void resizeStageWindow(int clientWidth, int clientHeight) override;
    void showStage(const uint32_t* pixels, int width, int height) override;

private:
    struct Entry {
        enum Kind { Down, Move, Up, Key, QuitEntry, Pause, BusyPolls, StageDown, StageMove, StageUp, StageClose } kind;
        int a;
        int b;
        int32_t button = 0;
        bool started = false;
        uint32_t until = 0;
    };

    void step();
    // Plays input entries that are due without moving time past the next timer beat; true
    // with an event to deliver.
    bool playEntry(Entry& e, HostEvent& out);

    std::deque<Entry> mScript;
    PanelInput mInput;
    uint32_t mNow;
    uint64_t mSteps = 0;
    uint64_t mStepLimit = 100000;
    bool mLimitHit = false;
    FailureHandler mFailure = nullptr;
    void* mFailureUser = nullptr;
    bool mOpen = false;
    int mPresents = 0;
    uint32_t mLastPresentTick = 0;

    DesktopLayout mLayout;
    bool mHasLayout = false;
    bool mStageOpen = false;
    int mStageX = 0;
    int mStageY = 0;
    int mStageWidth = 0;
    int mStageHeight = 0;
    std::string mStageTitle;
    std::vector<uint32_t> mStagePixels;
    int mStageShownWidth = 0;
    int mStageShownHeight = 0;
    int mStageShows = 0;
    std::vector<std::string> mWarningBoxes;
};
