/*
 * Plays a scripted session to a program without a window or real time. The input methods only
 * append to mScript; waitEvent and pollEvent take entries from its front, and playEntry turns them
 * into events, through mInput for the panel or directly for the stage. Both pumps answer a pending
 * quit first, then a due timer, then the script. Of the two, only waitEvent works off pauses and
 * moves the clock. step counts the calls and posts a quit when a loop runs too long.
 */
#include "platform/host/FakeHost.h"

#include <cstdio>
#include <cstdlib>

namespace {

void abortOnFailure(const char* message, void*)
{
    std::fprintf(stderr, "FakeHost: %s\n", message);
    std::abort();
}

}  // namespace

FakeHost::FakeHost(uint32_t startTick) : mNow(startTick), mFailure(abortOnFailure) { startTimer(mNow); }

void FakeHost::showWarningBox(const char* title, const char* text)
{
    mWarningBoxes.push_back(std::string(title != nullptr ? title : "") + ": " + (text != nullptr ? text : ""));
}

// In this group a and b carry the position for mouse entries; for the others a holds the key, exit
// code, milliseconds or poll count.
void FakeHost::mouseDown(int x, int y) { mScript.push_back({Entry::Down, x, y}); }
void FakeHost::mouseMove(int x, int y) { mScript.push_back({Entry::Move, x, y}); }
void FakeHost::mouseUp(int x, int y) { mScript.push_back({Entry::Up, x, y}); }
void FakeHost::keyDown(int virtualKey) { mScript.push_back({Entry::Key, virtualKey, 0}); }
void FakeHost::quit(int32_t exitCode) { mScript.push_back({Entry::QuitEntry, exitCode, 0}); }
void FakeHost::pause(uint32_t ms) { mScript.push_back({Entry::Pause, static_cast<int>(ms), 0}); }
void FakeHost::busyPolls(int polls) { mScript.push_back({Entry::BusyPolls, polls, 0}); }

void FakeHost::stageMouseDown(int x, int y, int32_t button) { mScript.push_back({Entry::StageDown, x, y, button}); }
void FakeHost::stageMouseMove(int x, int y) { mScript.push_back({Entry::StageMove, x, y}); }
void FakeHost::stageMouseUp(int x, int y, int32_t button) { mScript.push_back({Entry::StageUp, x, y, button}); }
void FakeHost::stageClose() { mScript.push_back({Entry::StageClose, 0, 0}); }

void FakeHost::click(int x, int y)
{
    mouseDown(x, y);
    mouseUp(x, y);
}

void FakeHost::setFailureHandler(FailureHandler handler, void* user)
{
    // A null handler restores the default, so step can call mFailure without a test.
    mFailure = handler != nullptr ? handler : abortOnFailure;
    mFailureUser = user;
}

void FakeHost::step()
{
    if (++mSteps <= mStepLimit || mLimitHit)
        return;
    // Set before the handler runs, so that a handler which calls the host again does not start a
    // second failure. If the handler returns, the pump calls answer Quit from then on.
    mLimitHit = true;
    postQuit(-1);
    mFailure("step limit reached: the loop under test would not end", mFailureUser);
}

bool FakeHost::openPanel()
{
    mOpen = true;
    startTimer(mNow);
    return true;
}

void FakeHost::closePanel() { mOpen = false; }

// Counts as a step without moving the clock, so a loop that only spins on the time still reaches
// the limit.
uint32_t FakeHost::tickCount()
{
    step();
    return mNow;
}

void FakeHost::sleepMs(uint32_t ms)
{
    step();
    mNow += ms;
}

bool FakeHost::playEntry(Entry& e, HostEvent& out)
{
    switch (e.kind) {
    case Entry::Down:
        return mInput.mouseDown(e.a, e.b, out);
    case Entry::Move:
        return mInput.mouseMove(e.a, e.b, out);
    case Entry::Up:
        return mInput.mouseUp(e.a, e.b, out);
    case Entry::Key:
        return PanelInput::keyDown(e.a, out);
    case Entry::QuitEntry:
        postQuit(e.a);
        out = quitEvent();
        return true;
    case Entry::StageDown:
    case Entry::StageMove:
    case Entry::StageUp:
    case Entry::StageClose:
        // Stage entries are used up without an event while the stage window is closed.
        if (!mStageOpen)
            return false;
        out = HostEvent();
        out.window = kStageWindow;
        out.kind = e.kind == Entry::StageDown   ? HostEvent::MouseDown
                   : e.kind == Entry::StageMove ? HostEvent::MouseMove
                   : e.kind == Entry::StageUp   ? HostEvent::MouseUp
                                                : HostEvent::Closed;
        out.x = e.a;
        out.y = e.b;
        out.key = e.button;
        if (e.kind == Entry::StageClose)
            closeStageWindow();
        return true;
    // Both pumps deal with these two before calling here.
    case Entry::Pause:
    case Entry::BusyPolls:
        break;
    }
    return false;
}

HostEvent FakeHost::waitEvent()
{
    step();
    if (presentPending())
        present();
    HostEvent out;
    for (;;) {
        if (quitPending())
            return quitEvent();
        if (timerDue(mNow, out))
            return out;
        if (mScript.empty()) {
            // With no input left, the clock jumps to the deadline and the next turn delivers the
            // beat.
            mNow = timerDeadline();
            continue;
        }
        Entry& e = mScript.front();
        if (e.kind == Entry::BusyPolls) {
            mScript.pop_front();
            continue;
        }
        if (e.kind == Entry::Pause) {
            // The end is fixed once, because beats interrupt a pause: 120 ms begun at 0 with a
            // beat due at 50 returns beats at 50 and 100, then ends at 120.
            if (!e.started) {
                e.started = true;
                e.until = mNow + static_cast<uint32_t>(e.a);
            }
            if (!tickReached(e.until, timerDeadline())) {
                mNow = e.until;
                mScript.pop_front();
            } else {
                mNow = timerDeadline();
            }
            continue;
        }
        // Each input entry takes a millisecond, so that events carry distinct ticks.
        Entry entry = e;
        // The copy must be made first, since popping destroys the entry that e refers to.
        mScript.pop_front();
        ++mNow;
        if (playEntry(entry, out))
            return out;
    }
}

bool FakeHost::pollEvent(HostEvent& out)
{
    step();
    while (!quitPending()) {
        if (timerDue(mNow, out))
            return true;
        if (!mScript.empty() && mScript.front().kind == Entry::BusyPolls) {
            // For a count of 2, two polls answer false; the third drops the entry and goes on to
            // the next one. A poll that delivers a timer beat does not count.
            if (mScript.front().a-- > 0)
                return false;
            mScript.pop_front();
            continue;
        }
        // A pause stays at the front until waitEvent works it off.
        if (mScript.empty() || mScript.front().kind == Entry::Pause)
            return false;
        Entry entry = mScript.front();
        mScript.pop_front();
        if (playEntry(entry, out))
            return true;
    }
    out = quitEvent();
    return true;
}

void FakeHost::present()
{
    ++mPresents;
    mLastPresentTick = mNow;
    notePresented(mNow);
}

bool FakeHost::desktopLayout(DesktopLayout& out)
{
    if (!mHasLayout || !mOpen)
        return false;
    out = mLayout;
    return true;
}

bool FakeHost::openStageWindow(const char* title, int x, int y, int clientWidth, int clientHeight)
{
    mStageOpen = true;
    mStageTitle = title != nullptr ? title : "";
    mStageX = x;
    mStageY = y;
    mStageWidth = clientWidth;
    mStageHeight = clientHeight;
    return true;
}

void FakeHost::closeStageWindow() { mStageOpen = false; }

void FakeHost::resizeStageWindow(int clientWidth, int clientHeight)
{
    if (!mStageOpen)
        return;
    mStageWidth = clientWidth;
    mStageHeight = clientHeight;
}

void FakeHost::showStage(const uint32_t* pixels, int width, int height)
{
    if (!mStageOpen || pixels == nullptr || width <= 0 || height <= 0)
        return;
    // Copied, so the caller may reuse its buffer. The size shown is kept apart from the client
    // size, which it need not match.
    mStagePixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
    mStageShownWidth = width;
    mStageShownHeight = height;
    ++mStageShows;
}
