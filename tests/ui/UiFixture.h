#pragma once
// A toolkit on the fake host: a fresh unit folder and settings image, the setup settings, the
// frame layer, the bus running, the paint events registered, an empty desktop, and commands
// that record how buttons call them. What the test registers on the bus ends with it. Screen pixels are read back from the frame layer.

#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "platform/host/FakeHost.h"
#include "services/UnitState.h"
#include "support/TestSupport.h"
#include "ui/DesktopWindow.h"
#include "ui/PaintEvents.h"
#include "ui/PaintScheduler.h"
#include "ui/UiLinks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// One call of a recording command.
struct CommandCall {
    std::string name;
    int16_t id;
};

// Links that record the text drawn. A test plays the program manager through gUnitState, which
// the fixture puts back.
struct RecordingLinks : UiLinks {
    struct Text {
        std::string text;
        int32_t scheme;
        int32_t left, right, top, bottom;
        bool multiline;
        int32_t drawn = 0;  // the characters the box took, when drawing
    };
    std::vector<Text> texts;
    bool drawing = false;  // the texts are drawn too, for a test of the screen's pixels

    int32_t drawTextLine(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top,
                         int32_t bottom, bool centreVertically, bool measureOnly) override;
    void drawMultilineText(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top,
                           int32_t bottom, bool, int32_t) override;
};

// The panel's keys and touches straight to the desktop handlers, as the input layer hands them
// on; UiTest installs it. panelTouchDown: the touch is down, so a held sample is a move.
void panelToDesktop(const HostEvent& event);
bool panelTouchDown();

class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static uint16_t pixel(int x, int y) { return gFrameBuffer.frameLayer()[gFrameBuffer.frameIndex(x, y)]; }
    static void fillScreen(uint16_t color)
    {
        ScrContext context;
        context.clearScreen(color);
    }
    // Names of the paint events delivered since the last call, in order.
    std::vector<std::string> takePaintEvents();
    // Delivers the queued events.
    void dispatch() { EVT_ProcessEvents(); }
    std::vector<CommandCall>& calls();

public:
    static uint16_t framePixel(int x, int y) { return pixel(x, y); }
    // Answers of the query commands "Test Enabled" and "Test Alt Enabled".
    static int32_t sEnabledAnswer;
    static int32_t sAltEnabledAnswer;
    static int sEnabledAsked;
    static int sAltEnabledAsked;

protected:
    // First, so that it ends last: whatever the fixture and the test registered goes with it.
    BusRegistrationScope mBus;
    TempDir mHome;
    std::string mOldHome;
    FakeHost mHost{1000};
    RecordingLinks mLinks;
    // The unit state as the test found it; the fixture plays a started unit (the main screens'
    // first status step has run).
    UnitState mOldUnitState;
    bool mWasRunning = false;
    std::vector<uint32_t> mEvents;
};
