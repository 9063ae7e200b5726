// A host PC on a pseudo terminal that the unit's "tarvo.ini" names as its port 0 asks the running
// program for its version; closing the program ends the port's threads.
#include "ShellRoad.h"
#include "support/PseudoTerminal.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct SerialRoad {
    PtyPeer* peer = nullptr;
    bool sent = false;
    std::string answer;
};

SerialRoad gSerialRoad;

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
    ASSERT_TRUE(peer.isOpen());
    FILE* ini = std::fopen(home.file("tarvo.ini").c_str(), "wb");
    ASSERT_NE(ini, nullptr);
    std::fprintf(ini, "[Uart0]\nEmulated=0\nDevice=%s\n", peer.slavePath().c_str());
    std::fclose(ini);

    const int32_t before = threadsNamed("Uart");
    gSerialRoad = SerialRoad();
    gSerialRoad.peer = &peer;
    shellRoad::run(serialRoadIdle, 200);
    gSerialRoad.peer = nullptr;
    EXPECT_TRUE(gSerialRoad.sent);
    EXPECT_EQ(gSerialRoad.answer, "Tarvo\rv2.00.01\r");
    EXPECT_EQ(threadsNamed("Uart"), before) << "closing the program ends the port's threads";
}
