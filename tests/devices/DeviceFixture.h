#pragma once
// A unit brought up on the fake host: a fresh unit folder and settings image, the setup
// settings, the frame layer, and the devices of the first bring-up on the emulated board.
// Events raised by the devices are recorded by name.

#include "devices/AxisMotion.h"
#include "devices/BoardLinks.h"
#include "devices/DeviceBringUp.h"
#include "devices/DeviceHost.h"
#include "devices/DeviceLinks.h"
#include "devices/InputEvents.h"
#include "devices/Keypad.h"
#include "devices/ScreenPixels.h"
#include "devices/ScreenSaver.h"
#include "devices/Sound.h"
#include "devices/TouchScreen.h"
#include "graphicsapi/FrameBuffer.h"
#include "misc/LampSettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "misc/TimerCmdList.h"
#include "module/CommandBus.h"
#include "platform/host/FakeHost.h"
#include "storage/SramApi.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// Every event name raised since the fixture started, in order.
std::vector<std::string>& raisedEvents();
void subscribeRecordedEvents();

// Tones as the beeper heard them.
struct RecordingBeeper : Beeper {
    struct Tone {
        uint32_t hertz;
        uint32_t ms;
    };
    std::vector<Tone> tones;
    FakeHost* host = nullptr;
    void beep(uint32_t hertz, uint32_t ms, int32_t) override
    {
        tones.push_back({hertz, ms});
        if (host != nullptr)
            host->advanceClock(ms);
    }
};

// The board in use as the devices reach it: made by the links' selection, counts and counter
// errors set by the test, and every call recorded.
struct TestBoard : BoardLinks {
    void detectAxisBoard() override
    {
        ++detects;
        if (installed && type < 0)
            type = 3;
    }
    bool isBoardPresent() override { return type >= 0; }
    bool createEmulatedBoard(int32_t t) override
    {
        if (type >= 0 || (t == kUsbCounter && !usb))
            return false;
        type = t;
        return true;
    }
    bool initializeBoard(bool mode) override
    {
        initMode = mode ? 1 : 0;
        return true;
    }
    void resetCounters() override
    {
        ++resets;
        for (int32_t& c : counts)
            c = 0;
    }
    void startReferenceMarkSearch(const bool* search, const bool*, const bool*, bool, bool) override
    {
        ++searchStarts;
        searchOn = false;
        for (int i = 0; i < 4; ++i)
            searchOn = searchOn || search[i];
    }
    void setProbeSource(int32_t source) override { probeSource = source; }
    void enableProbeInput(bool on) override { probeInput = on ? 1 : 0; }
    int32_t getBoardType() override { return type; }
    bool isCncBoard() override { return cnc; }
    bool isPciBoard() override { return pci; }
    bool getCounts(int32_t c[4], int32_t s[4], bool e[4]) override
    {
        for (int i = 0; i < 4; ++i) {
            c[i] = counts[i];
            s[i] = status[i];
            e[i] = errors[i];
            errors[i] = false;
        }
        return readable;
    }
    void serviceCncBoard() override { ++serviceCount; }
    void pollEmbeddedBoard() override { ++pollCount; }

    void setCount(int32_t axis, int32_t count) { counts[axis] = count; }
    void raiseError(int32_t axis) { errors[axis] = true; }

    bool installed = false;
    bool usb = false;
    int detects = 0;
    int32_t type = -1;
    bool cnc = false;
    bool pci = false;
    bool readable = true;
    int32_t counts[4] = {};
    int32_t status[4] = {};
    bool errors[4] = {};
    int32_t probeSource = 0;
    int32_t probeInput = 0;
    int32_t initMode = -1;
    int32_t resets = 0;
    int32_t searchStarts = 0;
    bool searchOn = false;
    int32_t serviceCount = 0;
    int32_t pollCount = 0;
};

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void writeUnitFile(const std::string& name, const std::string& text)
    {
        std::ofstream(mHome.file(name), std::ios::binary) << text;
    }
    TestBoard* board() { return &mBoard; }
    // Runs the main-loop step's share of the devices: the ring, the posted commands, the events.
    void step()
    {
        processInputEvents();
        CMD_ProcessPosted();
        EVT_ProcessEvents();
    }
    uint16_t pixel(int x, int y) const { return gFrameBuffer.frameLayer()[gFrameBuffer.frameIndex(x, y)]; }

    TempDir mHome;
    std::string mOldHome;
    TestBoard mBoard;
    FakeHost mHost{1000};
    RecordingBeeper mBeeper;
    bool mWasRunning = false;
};
