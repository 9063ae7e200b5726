#pragma once
// A unit brought up on the fake host: a fresh unit folder and settings image, the setup
// settings, the frame layer, and the devices of the first bring-up on the emulated board.
// Events raised by the devices are recorded by name.

#include "devices/AxisMotion.h"
#include "devices/DeviceBringUp.h"
#include "devices/DeviceHost.h"
#include "devices/InputEvents.h"
#include "devices/Keypad.h"
#include "devices/ScreenPixels.h"
#include "devices/ScreenSaver.h"
#include "devices/Sound.h"
#include "devices/TouchScreen.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "misc/LampSettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "misc/TimerCmdList.h"
#include "module/CommandBus.h"
#include "platform/host/FakeHost.h"
#include "storage/SramApi.h"
#include "support/TestSupport.h"
#include "support/fakes/AxisBoardFake.h"
#include "support/fakes/ToolkitFake.h"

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

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void writeUnitFile(const std::string& name, const std::string& text)
    {
        std::ofstream(mHome.file(name), std::ios::binary) << text;
    }
    AxisBoardFake* board() { return &mBoard; }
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
    // The board in use as the devices reach it: made by the selection, every call recorded.
    AxisBoardFake mBoard;
    // The toolkit the devices switch the display of and show their boxes through.
    ToolkitFake mToolkit;
    FakeHost mHost{1000};
    RecordingBeeper mBeeper;
    bool mWasRunning = false;
};
