// The simulated gauge interface box: its answers to the box's requests, and port 0's gauge device
// polling it through an emulated port, the readings following the stage.
#include "platform/serial/GaugeBox.h"
#include "SerialTestSupport.h"
#include "devices/DeviceHost.h"
#include "geometry/core/SettingsSandbox.h"
#include "platform/host/FakeHost.h"
#include "platform/paths/UnitFolder.h"
#include "serial/GaugeInput.h"
#include "serial/Rs232PortTable.h"
#include "serial/WinRs232PortHandler.h"
#include "support/TestSupport.h"
#include "support/fakes/ToolkitFake.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One stage position in units for X, Y and Z. At 0.0005 mm a unit, 24690 is 12.345 mm.
int32_t gStage[3] = {0, 0, 0};
bool gStageReadable = true;

// Fills the units even when it returns false, so the result alone tells the box whether the
// reading counts.
bool readStage(int32_t units[3])
{
    for (int axis = 0; axis < 3; ++axis)
        units[axis] = gStage[axis];
    return gStageReadable;
}

// Holds a stage position for one scope. The destructor also makes the stage readable again, so a
// test that cleared the flag or moved an axis leaves nothing behind, even when an ASSERT returns
// early.
struct StageScope {
    StageScope(int32_t x, int32_t y, int32_t z)
    {
        gStage[0] = x;
        gStage[1] = y;
        gStage[2] = z;
    }
    ~StageScope()
    {
        gStage[0] = gStage[1] = gStage[2] = 0;
        gStageReadable = true;
    }
};

// Sends the whole request before draining the answer, so two requests in one string come back as
// two joined answers, and an empty string means the box stayed silent.
std::string ask(platform::GaugeBox& box, const std::string& request)
{
    for (char c : request)
        box.receive(static_cast<uint8_t>(c));
    std::string answer;
    uint8_t byte;
    while (box.take(byte))
        answer += static_cast<char>(byte);
    return answer;
}

}  // namespace

TEST(GaugeBox, answersTheBoxRequestsInItsReplyForm)
{
    // CR, LF or CR LF ends a request, and CR LF gives one answer, not two. Values carry a sign,
    // four integer digits, and four decimals at 0.0005 or three at 0.001: -6200 * 0.0005 = -3.1
    // becomes "-0003.1000". The overflow case is 30000000 * 0.0005 = 15000 mm, five integer
    // digits, and the error line then replaces the values of all three axes.
    struct Case {
        const char* what;
        int32_t stage[3];
        double resolution;
        const char* request;
        const char* answer;
    } cases[] = {
        {"values at the default resolution",
         {24690, -6200, 0},
         0.0005,
         "A\r\n",
         "X:+0012.3450,Y:-0003.1000,Z:+0000.0000\r\n"},
        {"a micrometre scale shows three decimals",
         {12345, -3100, 7},
         0.001,
         "A\r",
         "X:+0012.345,Y:-0003.100,Z:+0000.007\r\n"},
        {"the clear is acknowledged", {1, 2, 3}, 0.0005, "C0\r\n", "C0\r\n"},
        {"an unknown request gets nothing", {1, 2, 3}, 0.0005, "B\r\n", ""},
        {"no answer before the line end", {1, 2, 3}, 0.0005, "A", ""},
        {"an axis past the display overflows", {0, 30000000, 0}, 0.0005, "A\n", "Y F30\r\n"},
        {"two requests, two answers", {2, 0, 0}, 0.0005, "A\rC0\r", "X:+0000.0010,Y:+0000.0000,Z:+0000.0000\r\nC0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageScope stage(c.stage[0], c.stage[1], c.stage[2]);
        // A new box for each case, so the unfinished "A" of one cannot run into the request of the
        // next.
        platform::GaugeBox box(readStage, c.resolution);
        EXPECT_EQ(ask(box, c.request), c.answer);
    }
}

TEST(GaugeBox, aLineTooLongOrAStageItCannotReadGetsNoAnswer)
{
    StageScope stage(10, 20, 30);
    platform::GaugeBox box(readStage, 0.0005);
    // One character past the limit, on a box that is kept for the next request.
    EXPECT_EQ(ask(box, std::string(platform::GaugeBox::kLineLimit + 1, 'A') + "\r"), "");
    // The line after it is heard again.
    EXPECT_EQ(ask(box, "C0\r"), "C0\r\n");
    // readStage still fills the units here; its false result is what must keep the box silent.
    gStageReadable = false;
    EXPECT_EQ(ask(box, "A\r"), "");
}

namespace {

// Port 0 with the gauge attached but no peer yet; each test plugs in the box. Time for the gauge
// is the fake host's clock, which the tests move on themselves.
class GaugeBoxPort : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the handler is built: a unit file left behind could name a real device
        // for the port, and only an emulated port takes a peer.
        std::remove(UnitIni::path().c_str());
        setDeviceHost(&mHost);
        mPort = new WinRs232PortHandler(0, 1024);
        ASSERT_TRUE(gRs232PortTable.attachHandler(mPort, 0));
        ASSERT_TRUE(gRs232PortTable.attachDevice(&mGauge, 0, false));
    }
    void TearDown() override
    {
        // The table hands the handler back and it is deleted here, while mGauge still exists,
        // because the port detaches its devices when it goes.
        delete gRs232PortTable.detachHandler(0);
        setDeviceHost(nullptr);
        char path[512];
        if (platform::unitFilePath("COM1_debug.txt", path, sizeof path))
            std::remove(path);
    }
    // The gauge's reading of an axis once the device has it, polling meanwhile.
    bool readsAt(int32_t axis, double mm)
    {
        // serviceUntil takes a plain function pointer, so the lambda cannot capture; what it needs
        // travels through the user pointer.
        struct Wait {
            GaugeBoxPort* test;
            int32_t axis;
            double mm;
        } wait{this, axis, mm};
        return serviceUntil(
            [](void* user) {
                auto* w = static_cast<Wait*>(user);
                // Six ms passes the 5 ms pause the gauge leaves after a reply, so each try makes
                // the next request due. The 3000 below is real time.
                w->test->mHost.advanceClock(6);
                Rs232MitutoyoDevice::Axis record;
                // Reading an axis clears its error flag, so a flagged reading only costs another
                // try.
                return w->test->mGauge.handleCommand(0, w->axis, &record) && record.value == w->mm && !record.error;
            },
            &wait, 3000);
    }

    FakeHost mHost{1000};
    SettingsSandbox mSettings;
    ToolkitFake mLinks;
    Rs232MitutoyoDevice mGauge;
    WinRs232PortHandler* mPort = nullptr;
};

}  // namespace

TEST_F(GaugeBoxPort, theGaugeOnAnEmulatedPortReadsTheStageAndAsksNothing)
{
    // At 0.0005 mm a unit these are 1.0, -2.0 and 0.3 mm.
    StageScope stage(2000, -4000, 600);
    ASSERT_TRUE(mPort->attachEmulatedPeer(new platform::GaugeBox(readStage, 0.0005)));
    // A port holds one peer; a second is refused while the first is attached.
    EXPECT_FALSE(mPort->attachEmulatedPeer(new platform::GaugeBox(readStage, 0.0005)));
    EXPECT_TRUE(readsAt(0, 1.0));
    EXPECT_TRUE(readsAt(1, -2.0));
    EXPECT_TRUE(readsAt(2, 0.3));
    gStage[0] = -10;
    EXPECT_TRUE(readsAt(0, -0.005));
    // A minute of polling on the unit's clock without a time-out.
    for (int i = 0; i < 20; ++i) {
        // Each step exceeds the 3000 ms an unanswered request waits; 20 * 3001 ms is just over a
        // minute.
        mHost.advanceClock(3001);
        EXPECT_TRUE(readsAt(0, -0.005));
    }
    EXPECT_TRUE(mLinks.boxes.empty());
}

TEST(GaugeBoxRealPort, aRealPortTakesNoSimulatedPeer)
{
    // This fixture's unit file sets Emulated=0 and names a pseudo terminal.
    PtyPortFixture real;
    EXPECT_FALSE(real.port().isEmulated());
    EXPECT_FALSE(real.port().attachEmulatedPeer(new platform::GaugeBox(readStage, 0.0005)));
    EXPECT_FALSE(real.port().hasEmulatedPeer());
}

// The simulated box's resolution from the unit's "tarvo.ini": a number above 0 and at most 1 mm a
// stage unit, anything else logged and the default kept.
TEST(SimulatedGauge, theResolutionIsTakenWithinItsBoundsOrTheDefaultKept)
{
    TempDir home;
    const char* was = std::getenv("TARVO_HOME");
    // Copied because setenv may invalidate the pointer getenv returned; afterwards `was` only
    // tells set from unset.
    const std::string old = was != nullptr ? was : "";
    setenv("TARVO_HOME", home.path().c_str(), 1);
    // The upper bound 1 is included, 0 is not. "1e999" overflows a double, and "0x1p-10" is
    // refused for its form, since 1/1024 lies within the bounds.
    struct Case {
        const char* text;
        double resolution;
        bool refused;
    } cases[] = {
        {nullptr, kDefaultGaugeResolution, false},
        {"0.001", 0.001, false},
        {"1", 1.0, false},
        {"0", kDefaultGaugeResolution, true},
        {"1.5", kDefaultGaugeResolution, true},
        {"-0.001", kDefaultGaugeResolution, true},
        {"1e999", kDefaultGaugeResolution, true},
        {"0x1p-10", kDefaultGaugeResolution, true},
        {"0.001mm", kDefaultGaugeResolution, true},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is read.
        std::ofstream(home.file("tarvo.ini"), std::ios::binary)
            << (c.text != nullptr ? std::string("[SimulatedGauge]\nResolution=") + c.text + "\n" : "");
        std::vector<std::string> problems;
        EXPECT_EQ(readSimulatedGaugeResolution(problems), c.resolution) << (c.text ? c.text : "none");
        EXPECT_EQ(problems, c.refused
                                ? std::vector<std::string>{std::string("SimulatedGauge: bad value for Resolution: ") +
                                                           c.text + ", ignored"}
                                : std::vector<std::string>{});
    }
    if (was != nullptr)
        setenv("TARVO_HOME", old.c_str(), 1);
    else
        unsetenv("TARVO_HOME");
}
