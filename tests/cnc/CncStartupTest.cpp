// The CNC start-up and shut-down on a simulated PCI CNC board: what reaches the board, in which
// order, which event indexes are hooked up, and the wait for the board at the window's end.
#include "CncFixture.h"

#include "cnc/CncEvents.h"
#include "cnc/CncStartup.h"
#include "cnc/Zoom.h"
#include "devices/DeviceHost.h"
#include "module/CommandBus.h"
#include "platform/host/FakeHost.h"
#include "screens/core/MainTopLeftWindow.h"

#include <cstring>
#include <set>

namespace {

// The indexes hooked up to the CNC dispatch.
struct HookRecordingBoard : PciCncBd {
    // Filled in by registerReturnFunction below. Being a set, it shows which indexes were hooked
    // up but not how often or in which order.
    std::set<int32_t> hooked;
    bool registerReturnFunction(int32_t index, BoardUserData userData, BoardReturnFunction function) override
    {
        // Registrations of other functions are passed on without being recorded, so the expected
        // sets below hold the CNC dispatch's indexes alone.
        if (function == cncBoardReturnFunction)
            hooked.insert(index);
        return PciCncBd::registerReturnFunction(index, userData, function);
    }
};

// An ISA CNC board as far as the start-up asks.
struct NotPciBoard : PciCncBd {
    // Everything else stays as on the PCI board, so a difference in what is sent comes from this
    // answer.
    bool isPciBoard() override { return false; }
};

// Splits a float into two words as the board gets it, low word first: 4000.0F has the bits
// 0x457A0000 and gives {0x0000, 0x457A}.
std::vector<uint16_t> floatWords(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return {uint16_t(bits & 0xFFFF), uint16_t(bits >> 16)};
}

}  // namespace

class CncStartup : public CncTest {
protected:
    // The cast holds only if the test installed a HookRecordingBoard. The set is returned as a
    // copy.
    std::set<int32_t> hooked() const { return static_cast<HookRecordingBoard*>(mCnc.get())->hooked; }

    BusRegistrationScope mBus;
};

TEST_F(CncStartup, aFreshPciCncUnitGetsItsSettingsInOrderAndCncOn)
{
    for (int32_t axis = 0; axis < 3; ++axis)
        gSetupSettings->setEncoderResolution(axis, 0.0005);  // a fresh unit's
    mSim.install<HookRecordingBoard>(SimulatedCnc::kPci2DCncRevision);
    initializeCnc();
    const std::vector<Command> all = mDsp->commands();
    // Guards the fixed indexes below, which would otherwise read past the end of a short list.
    ASSERT_GE(all.size(), 4U);
    // The loop time must come first and the number of axes second, so both are checked by position
    // and not just by code.
    EXPECT_EQ(all[0].code, 0x1400);
    EXPECT_EQ(all[0].words, std::vector<uint16_t>{350});
    EXPECT_EQ(all[1].code, 0x08C0);
    EXPECT_EQ(all[1].words, std::vector<uint16_t>{2});
    const std::vector<Command> joystick = sent(0x0900);
    ASSERT_EQ(joystick.size(), 1U) << "X's joystick";
    ASSERT_GE(joystick[0].words.size(), 5U);
    // Only the first five words are compared; the rest of the joystick command is left open.
    EXPECT_EQ(std::vector<uint16_t>(joystick[0].words.begin(), joystick[0].words.begin() + 5),
              (std::vector<uint16_t>{410, 819, 0, 0, 0}));

    const std::vector<Command> retract = sent(0x0DC0);
    ASSERT_EQ(retract.size(), 1U);
    // At the resolution of 0.0005 set above, 4000 counts make a distance of 2.0.
    EXPECT_EQ(retract[0].words, floatWords(4000.0F));
    ASSERT_EQ(all.back().code, 0x07A0);
    // The first word switches CNC and the second has a bit for each axis, as the enables of the
    // test page show. A fresh unit thus ends with CNC on and no axis enabled.
    EXPECT_EQ(all.back().words, (std::vector<uint16_t>{1, 0}));
    const std::vector<Command> enables = sent(0x07A0);
    // Without two entries the unsigned size() - 2 below would wrap round. The last two enables
    // must be off, then on.
    ASSERT_GE(enables.size(), 2U);
    EXPECT_EQ(enables[enables.size() - 2].words, (std::vector<uint16_t>{0, 0}));
    EXPECT_TRUE(gSystemConfig.isCncBoardPresent());
    EXPECT_TRUE(gCncSettings.isCncEnabled());
    EXPECT_EQ(hooked(), (std::set<int32_t>{2, 4, 5, 6, 8, 9, 10, 11, 13}));
}

TEST_F(CncStartup, theBoardHearsTheNumberOfAxesWithQDecidingLast)
{
    struct Row {
        const char* name;
        bool z;
        bool q;
        uint16_t axes;
    };
    // Q gives 4 whether Z is there or not; without Q the number is 3 with Z and 2 without.
    for (const Row& row : {Row{"X and Y", false, false, 2}, Row{"Z", true, false, 3},
                           Row{"Q without Z", false, true, 4}, Row{"Z and Q", true, true, 4}}) {
        SCOPED_TRACE(row.name);
        gSystemConfig.setZAxisEnabled(row.z);
        gSystemConfig.setQAxisEnabled(row.q);
        mSim.install(SimulatedCnc::kPci2DCncRevision);
        initializeCnc();
        const std::vector<Command> axes = sent(0x08C0);
        // A single command means that no interim number is sent before Q is taken into account.
        ASSERT_EQ(axes.size(), 1U);
        EXPECT_EQ(axes[0].words, std::vector<uint16_t>{row.axes});
        // The board goes before the next row installs its own, so each row counts the commands of
        // one start-up.
        mSim.remove();
    }
}

TEST_F(CncStartup, onlyAPciBoardGetsTheLoopTime)
{
    mSim.install<NotPciBoard>(SimulatedCnc::kPci2DCncRevision);
    initializeCnc();
    EXPECT_TRUE(sent(0x1400).empty());
    // No such line in the log means the start-up does not even ask a board of the other kind. The
    // number of axes below shows that the rest of the start-up goes on.
    EXPECT_EQ(boardLines("Error: CncBd::setDspLoopTime only valid for PCI board"), 0);
    EXPECT_EQ(sent(0x08C0).size(), 1U);
}

TEST_F(CncStartup, theMachineDecidesWhichBoardEventsAreHookedUp)
{
    struct Row {
        const char* name;
        bool cnc;
        bool full3D;
        bool oe;
        std::set<int32_t> hooked;
    };
    // Indexes 4 and 8 to 11 are in every row. CNC adds 2, 5, 6 and 13, the optical edge adds 3,
    // and the three-dimensional machine adds 0 but goes without CNC's four although CNC is set.
    const Row rows[] = {
        {"CNC off", false, false, false, {4, 8, 9, 10, 11}},
        {"three-dimensional", true, true, false, {0, 4, 8, 9, 10, 11}},
        {"CNC with the optical edge", true, false, true, {2, 3, 4, 5, 6, 8, 9, 10, 11, 13}},
        {"optical edge without CNC", false, false, true, {3, 4, 8, 9, 10, 11}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        gSystemConfig.setCncEnabled(row.cnc);
        gSystemConfig.setFull3D(row.full3D);
        gSystemConfig.setOeEnabled(row.oe);
        gSystemConfig.setOePresent(row.oe);
        mSim.install<HookRecordingBoard>(SimulatedCnc::kPci2DCncRevision);
        initializeCnc();
        EXPECT_EQ(hooked(), row.hooked);
        if (!gSystemConfig.isCncEnabled()) {
            EXPECT_TRUE(sent(0x07A0).empty()) << "no CNC settings are sent";
        }
        mSim.remove();
    }
}

TEST_F(CncStartup, aVideoMachineWithZHooksTheZoomAndHomesIt)
{
    gSystemConfig.setVedEnabled(true);
    gSystemConfig.setVideoPresent(true);
    gSystemConfig.setZAxisEnabled(true);
    mSim.install<HookRecordingBoard>(SimulatedCnc::kPci2DCncRevision);
    initializeCnc();
    EXPECT_EQ(hooked().count(kEventZoomMoveComplete), 1u);
    std::vector<uint16_t> zoom;
    // Picks out the three zoom commands, so their order is checked whatever else is sent between
    // them.
    for (const Command& c : mDsp->commands())
        if (c.code == 0x1460 || c.code == 0x0E20 || c.code == 0x0E40)
            zoom.push_back(c.code);
    EXPECT_EQ(zoom, (std::vector<uint16_t>{0x1460, 0x0E20, 0x0E40}));
    // The homing has been sent but its end has not been delivered, so the zoom still counts as
    // moving.
    EXPECT_TRUE(gZoom.isMoving());
    // The zoom is a global object, so it is unhooked and replaced here to keep its unfinished
    // homing out of later tests.
    gZoom.unhook();
    gZoom = Zoom();
    clearTitleMessages();
}

TEST_F(CncStartup, theWindowsEndLeavesACncBoardOpenLoopWithCncOffAfterAWait)
{
    FakeHost host;
    Host* const oldHost = deviceHost();
    // The wait at shut-down then runs on this host's clock, where its length can be read exactly.
    setDeviceHost(&host);
    mSim.install(SimulatedCnc::kPci2DCncRevision);
    struct Row {
        const char* name;
        bool cnc;
        uint32_t waited;
    };
    for (const Row& row : {Row{"CNC machine", true, 700}, Row{"manual machine", false, 0}}) {
        SCOPED_TRACE(row.name);
        gSystemConfig.setCncEnabled(row.cnc);
        // Drops the commands of the row before, so the manual machine's empty list is its own.
        mDsp->clearCommands();
        const uint32_t before = host.tickCount();
        shutdownCnc();
        EXPECT_EQ(host.tickCount() - before, row.waited);
        const std::vector<Command> all = mDsp->commands();
        if (!row.cnc) {
            EXPECT_TRUE(all.empty());
            continue;
        }
        ASSERT_EQ(all.size(), 2U);
        // The loop is opened first and CNC switched off second; a manual machine gets neither
        // command and no wait.
        EXPECT_EQ(all[0].code, 0x1000);
        EXPECT_EQ(all[0].words, std::vector<uint16_t>{1});
        EXPECT_EQ(all[1].code, 0x07A0);
        EXPECT_EQ(all[1].words, (std::vector<uint16_t>{0, 0}));
    }
    // The fake host lives on this test's stack, so the pointer to it must not outlast the test.
    setDeviceHost(oldHost);
}

TEST_F(CncStartup, theJogRampRunsOnTheIdleTickOnceHoweverOftenTheLayerStarts)
{
    mSim.install(SimulatedCnc::kPci2DCncRevision);
    initializeCnc();
    // The second start is the point of the test: it must not add a second jog callback.
    initializeCnc();
    int found = 0;
    // Nodes marked as removed can still be in the list, so they are passed over in the count.
    for (const TimerCmdNode* node = getFirstIdleCallback(); node != nullptr; node = node->next)
        found += node->function == cncJogIdleCallback && !node->removed ? 1 : 0;
    EXPECT_EQ(found, 1);
}
