// A host PC on a pseudo terminal that the unit's "tarvo.ini" names as its port 0 asks the running
// program for its version, moves a grid table and receives a measured circle; closing the program
// ends the port's threads.
#include "ShellRoad.h"
#include "features/core/FeatureList.h"
#include "module/CommandBus.h"
#include "programs/core/ProgramManager.h"
#include "support/PseudoTerminal.h"
#include "support/TestSupport.h"
#include "support/TransferFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct SerialRoad {
    PtyPeer* peer = nullptr;
    bool sent = false;
    std::string answer;
};

SerialRoad gSerialRoad;

// The first start of a unit whose machine has a Q axis: no gauge takes port 0 from the transfer
// protocol and the host's commands.
void configureWithoutGauge(void* user)
{
    shellRoad::configure(user);
    if (shellRoad::configured())
        gSystemConfig.setQAxisEnabled(true);
}

void firstStartWithoutGauge()
{
    shellRoad::configured() = false;
    shellRoad::run(configureWithoutGauge, 20);
    EXPECT_TRUE(shellRoad::configured());
    gMainStarted = false;
}

// The unit's "tarvo.ini" names the peer's pseudo terminal as port 0; the unit starts once.
bool portZeroOn(PtyPeer& peer, TempDir& home)
{
    if (!peer.isOpen())
        return false;
    FILE* ini = std::fopen(home.file("tarvo.ini").c_str(), "wb");
    if (ini == nullptr)
        return false;
    std::fprintf(ini, "[Uart0]\nEmulated=0\nDevice=%s\n", peer.slavePath().c_str());
    std::fclose(ini);
    firstStartWithoutGauge();
    peer.drain(50);
    return true;
}

void serialRoadIdle(void*)
{
    if (shellRoad::answerNo() || !gMainStarted)
        return;
    if (!gSerialRoad.sent)
        gSerialRoad.sent = gSerialRoad.peer->send("VERSION\r");
    else if (gSerialRoad.answer.size() < 15)
        // The port's threads run in real time, the fake host's clock does not: give them time.
        gSerialRoad.answer += gSerialRoad.peer->read(64, 20);
}

}  // namespace

TEST(SerialRoad, aHostOnAPseudoTerminalIsAnsweredByTheRunningProgram)
{
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    PtyPeer peer;
    ASSERT_TRUE(portZeroOn(peer, home));
    const int32_t before = threadsNamed("Uart");
    gSerialRoad = SerialRoad();
    gSerialRoad.peer = &peer;
    shellRoad::run(serialRoadIdle, 200);
    gSerialRoad.peer = nullptr;
    EXPECT_TRUE(gSerialRoad.sent);
    EXPECT_EQ(gSerialRoad.answer, "Tarvo\rv2.00.01\r");
    EXPECT_EQ(threadsNamed("Uart"), before) << "closing the program ends the port's threads";
}

namespace {

// A circle is measured by hand and "SendAll" sends it to port 0; then a service program on the
// same line downloads a grid table and reads it back.
struct TransferRoad {
    PtyPeer* peer = nullptr;
    int32_t step = 6;  // the circle first, then the table
    uint16_t sequence = 0;
    std::vector<std::string> lines;  // the table's file, as the host holds it
    std::size_t next = 0;
    uint16_t sum = 0;
    std::string pending;  // bytes of replies not yet whole
    bool waiting = false;
    std::vector<std::string> back;
    std::string stoppedAt;
    std::string sent;  // what the send event put on the line
    int32_t wait = 0;
    bool done = false;
};

TransferRoad gTransfer;

void ask(uint16_t command, const std::string& payload)
{
    gTransfer.waiting = gTransfer.peer->send(transferFrame(command, ++gTransfer.sequence, payload));
}

// The reply once it is whole; false while it is not.
bool reply(TransferReply& out)
{
    gTransfer.pending += gTransfer.peer->read(600, 20);
    if (!takeTransferReply(gTransfer.pending, out))
        return false;
    gTransfer.waiting = false;
    return true;
}

void stop(const std::string& why)
{
    gTransfer.stoppedAt = why;
    gTransfer.done = true;
}

void transferRoadStep()
{
    TransferReply r;
    switch (gTransfer.step) {
    case 0:
        ask(5, std::to_string(gTransfer.sum));
        ++gTransfer.step;
        return;
    case 1:
        if (!reply(r))
            return;
        if (r.code != 5)
            return stop("no download begins: " + std::to_string(r.code));
        ++gTransfer.step;
        return;
    case 2:
        if (gTransfer.waiting) {
            if (!reply(r))
                return;
            if (r.code != 6)
                return stop("line " + std::to_string(gTransfer.next) + " refused: " + r.payload);
        }
        if (gTransfer.next == gTransfer.lines.size()) {
            ask(7, "");
            ++gTransfer.step;
            return;
        }
        ask(6, gTransfer.lines[gTransfer.next++]);
        return;
    case 3:
        if (!reply(r))
            return;
        if (r.code != 7 || r.payload != std::to_string(gTransfer.sum))
            return stop("the download's sum: " + r.payload);
        ask(16, "");
        ++gTransfer.step;
        return;
    case 4:
        if (!reply(r))
            return;
        if (r.code != 16)
            return stop("no upload: " + r.payload);
        ask(17, "");
        ++gTransfer.step;
        return;
    case 5:
        if (!reply(r))
            return;
        if (r.code != 17 && r.code != 18)
            return stop("an upload line failed: " + r.payload);
        gTransfer.back.push_back(r.payload);
        if (r.code == 17) {
            ask(17, "");
            return;
        }
        gTransfer.done = true;
        return;
    case 6:
        // The tool bar's circle button, place 2 of the measure tab.
        shellRoad::touch(336, 554);
        if (!gMeasuring)
            return stop("no circle begins");
        ++gTransfer.step;
        return;
    case 7:
    case 8:
    case 9: {
        static const int kAt[3][2] = {{140, 75}, {100, 35}, {60, 75}};
        const int k = gTransfer.step - 7;
        if (gTransfer.wait == 0) {
            shellRoad::stageTo(kAt[k][0], kAt[k][1]);
            gTransfer.wait = 1;
            return;
        }
        if (!shellRoad::countsAtStage())
            return;
        gTransfer.wait = 0;
        shellRoad::key(16);
        if (gPointsEntered != k + 1)
            return stop("ENTER takes no point: " + std::to_string(gPointsEntered));
        ++gTransfer.step;
        return;
    }
    case 10:
        shellRoad::key(17);
        ++gTransfer.step;
        return;
    case 11:
        // The finished circle is listed once the main loop has taken FINISH's work.
        if (!gFeatureList.isValid() || gFeatureList->getCount() != 1) {
            if (++gTransfer.wait > 50)
                return stop("FINISH adds no feature: " + std::to_string(gFeatureList->getCount()));
            return;
        }
        gTransfer.wait = 0;
        EVT_SendEventName("SendAll");
        ++gTransfer.step;
        return;
    default:
        gTransfer.sent += gTransfer.peer->read(600, 20);
        // The circle is out: the service program's turn.
        if (gTransfer.sent.find("\r\n\r\n") != std::string::npos)
            gTransfer.step = 0;
        return;
    }
}

void transferRoadIdle(void*)
{
    if (shellRoad::answerNo() || !gMainStarted || gTransfer.done)
        return;
    transferRoadStep();
}

}  // namespace

TEST(SerialRoad, aHostMovesAGridTableAndReceivesAMeasuredCircle)
{
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    PtyPeer peer;
    ASSERT_TRUE(portZeroOn(peer, home));
    ASSERT_FALSE(gSystemConfig.isMitutoyoSerialAvailable());

    gTransfer = TransferRoad();
    gTransfer.peer = &peer;
    gTransfer.lines = sampleGridFile();
    ASSERT_FALSE(gTransfer.lines.empty());
    gTransfer.sum = byteSum(gTransfer.lines);
    // Nothing is recorded: FINISH lists the circle without asking about a program.
    const bool locked = gProgramManager.isLocked();
    gProgramManager.setLocked(true);
    shellRoad::run(transferRoadIdle, 600);
    gProgramManager.setLocked(locked);
    gTransfer.peer = nullptr;
    EXPECT_TRUE(gTransfer.done) << "stopped at step " << gTransfer.step;
    EXPECT_EQ(gTransfer.stoppedAt, "");
    ASSERT_EQ(gTransfer.back.size(), gTransfer.lines.size());
    for (std::size_t i = 0; i < gTransfer.lines.size(); ++i) {
        if (gTransfer.lines[i].rfind("// Created", 0) != 0) {
            EXPECT_EQ(gTransfer.back[i], gTransfer.lines[i]) << i;
        }
    }
    EXPECT_EQ(gTransfer.sent.rfind("Name ", 0), 0u) << gTransfer.sent;
    for (const char* row : {"\r\nX ", "\r\nY ", "\r\nD "})
        EXPECT_NE(gTransfer.sent.find(row), std::string::npos) << row << " in " << gTransfer.sent;
}
