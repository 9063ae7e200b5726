/*
 * Checks the boards that stand in for real axis hardware: which class each type code creates, what
 * each board answers about itself, and whether it can be brought up. Creating a board redirects
 * the global pointers gAxisBd and gAxisBdHw, and either gCncBd or gManualBd according to its
 * family. Tests that go through these globals must therefore delete the board and then call
 * resetBoardPointers before another can be created. Other tests build a board directly and leave
 * the globals out of it. BoardLog captures the log lines, which often serve as the evidence of
 * what a board did.
 */
#include "BoardFixture.h"

#include "axisbd/core/DspDatagram.h"
#include "axisbd/core/EmbeddedManBd.h"
#include "axisbd/core/EmulatedBoards.h"
#include "axisbd/core/UsbCounterBoards.h"

#include <typeinfo>

namespace {

using EmulatedBoardsTest = BoardTest;

// Every type code gives one board, its log line and its family pointer; a second board is refused.
TEST_F(EmulatedBoardsTest, eachTypeCodeMakesItsBoardOnce)
{
    // The last three rows share the fallback: 0, 3 and the unknown code 42 all give the ISA manual
    // emulation, and getBoardType still answers with the code that was asked for.
    struct Case {
        int32_t type;
        const char* line;
        const std::type_info& board;
        bool cnc;
        int32_t answers;  // getBoardType
    } cases[] = {
        {5, "Using Emulated PCI Cnc Axis Board", typeid(EmuCncBd), true, 5},
        {8, "Using Emulated PCI 2D Cnc Axis Board", typeid(EmuCncBd), true, 8},
        {6, "Using Emulated PCI Dsp Axis Board", typeid(EmuCncBd), true, 6},
        {9, "Using Emulated PCI 2D Dsp Axis Board", typeid(EmuCncBd), true, 9},
        {1, "Using Emulated ISA Cnc Axis Board", typeid(EmuCncBd), true, 1},
        {10, "Using External Manual USB Fen Device", typeid(UsbFenBd), false, 10},
        {11, "Using External Lyx Manual USB Device", typeid(LyxUsbBd), false, 11},
        {12, "Using Emulated Embedded Manual Axis Board", typeid(EmbeddedManBd), false, 12},
        {13, "Using Emulated Embedded Cnc Axis Board", typeid(EmuEmbeddedCncBd), true, 13},
        {4, "Using Emulated PCI Manual Axis Board", typeid(EmuManBd), false, 4},
        {7, "Using Emulated PCI 2D Manual Axis Board", typeid(EmuManBd), false, 7},
        {0, "Using Emulated ISA Manual Axis Board", typeid(EmuManBd), false, 0},
        {3, "Using Emulated ISA Manual Axis Board", typeid(EmuManBd), false, 3},
        {42, "Using Emulated ISA Manual Axis Board", typeid(EmuManBd), false, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        BoardLog log;
        // The call goes through the board that gAxisBd points at beforehand, and on success
        // gAxisBd points at the new one. Each pass therefore needs the pointers restored by the
        // pass before it.
        ASSERT_TRUE(gAxisBd->createEmulatedBoard(c.type));
        // typeid on the dereferenced pointer gives the class of the object itself, not AxisBd, so
        // a board of a derived or sibling class would not match.
        EXPECT_EQ(typeid(*gAxisBd), c.board);
        ASSERT_FALSE(log.lines().empty());
        EXPECT_EQ(log.lines().back(), c.line);  // The USB counters log their device first.
        EXPECT_EQ(gAxisBd->getBoardType(), c.answers);
        EXPECT_EQ(gAxisBdHw, gAxisBd->axisBdHw());
        EXPECT_NE(gAxisBdHw, nullptr);
        if (c.cnc) {
            // Both sides are compared as AxisBd pointers, so equality means that the family
            // pointer refers to this very object.
            EXPECT_EQ(gAxisBd, static_cast<AxisBd*>(gCncBd));
        } else {
            EXPECT_EQ(gAxisBd, static_cast<AxisBd*>(gManualBd));
        }
        AxisBd* first = gAxisBd;
        log.clear();
        // With a board selected, neither a request for another type nor a detection may change the
        // pointer or write a line.
        EXPECT_FALSE(createEmulatedBoard(13));
        detectAxisBoard();
        EXPECT_EQ(gAxisBd, first);
        EXPECT_TRUE(log.lines().empty());
        delete gAxisBd;
        // After the delete the globals still hold the old address, so they are reset before the
        // next pass calls through gAxisBd.
        resetBoardPointers();
    }
}

// The gauge's configuration puts the embedded manual board in place of the fallback CNC board, and
// its absence brings the same CNC board back; any other board stays.
TEST_F(EmulatedBoardsTest, theGaugeChoosesBetweenTheTwoFallbackBoards)
{
    ASSERT_TRUE(createEmulatedBoard(13));
    AxisBd* cnc = gAxisBd;
    // The result tells whether a switch took place. The CNC board is already in use and no gauge
    // is configured, so nothing happens and the answer is false.
    EXPECT_FALSE(useFallbackBoard(false));
    BoardLog log;
    ASSERT_TRUE(useFallbackBoard(true));
    EXPECT_EQ(typeid(*gAxisBd), typeid(EmbeddedManBd));
    EXPECT_EQ(gAxisBd, static_cast<AxisBd*>(gManualBd));
    EXPECT_EQ(gAxisBdHw, gAxisBd->axisBdHw());
    EXPECT_TRUE(gAxisBd->isCncAllowed()) << "setup still offers the CNC board's CNC";
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Using Emulated Embedded Manual Axis Board for the serial gauge"});
    EXPECT_FALSE(useFallbackBoard(true));
    ASSERT_TRUE(useFallbackBoard(false));
    // The pointer is the one saved at the start, so the CNC board was kept while the manual board
    // took its place, not deleted and made anew.
    EXPECT_EQ(gAxisBd, cnc);
    EXPECT_EQ(gAxisBd, static_cast<AxisBd*>(gCncBd));
    EXPECT_EQ(gAxisBdHw, cnc->axisBdHw());
    delete gAxisBd;
    resetBoardPointers();
    // Type 12 is the telling case: it has the same class as the board used for the gauge, but it
    // was chosen by its code and did not replace the CNC board, so the lack of a gauge does not
    // remove it.
    for (int32_t type : {4, 12}) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(createEmulatedBoard(type));
        AxisBd* other = gAxisBd;
        EXPECT_FALSE(useFallbackBoard(true));
        EXPECT_FALSE(useFallbackBoard(false));
        EXPECT_EQ(gAxisBd, other);
        delete gAxisBd;
        resetBoardPointers();
    }
}

TEST_F(EmulatedBoardsTest, detectionWithoutInstalledBoardsLeavesTheDefaults)
{
    BoardLog log;
    detectAxisBoard();
    // The default board that the pointers refer to does not count as a selected one.
    EXPECT_FALSE(isAxisBoardSelected());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Unable to locate Axis Board!"});
}

// The embedded CNC emulation is brought up like a board, with its link's threads, which its
// destruction joins.
TEST_F(EmulatedBoardsTest, theEmbeddedCncBoardComesUpAtTheFirstAttempt)
{
    BoardLog log;
    // The board is on the heap so that the test can destroy it before the last check; errors
    // logged while its threads are being joined are then counted as well.
    auto* board = new EmuEmbeddedCncBd;
    EXPECT_TRUE(board->isBoardPresent());
    EXPECT_TRUE(board->isEmulatedBoard());
    EXPECT_TRUE(board->isPciBoard());
    EXPECT_FALSE(board->isEmbeddedBoard());
    EXPECT_EQ(board->getBoardRevision(), 0.0);
    EXPECT_STREQ(board->boardSection(), "Board_PCI_CNC_1");
    ASSERT_TRUE(board->initializeBoard(false));
    EXPECT_TRUE(board->dsp().threadsRunning());
    // A reload count of 0 means that the first attempt succeeded; each failed attempt would raise
    // it.
    EXPECT_EQ(log.count("Dsp Started = 1, Dsp Reload Count = 0"), 1);
    for (int32_t kind = 0; kind < 4; ++kind)
        EXPECT_TRUE(board->isDspFunctionAllowed(kind));
    uint16_t installed = 0;
    EXPECT_TRUE(board->isOeBoardInstalled(installed));
    EXPECT_EQ(installed, 2);
    // Nothing waits at the emulated driver: no empty datagram comes in.
    DspDatagram datagram;
    EXPECT_FALSE(board->getDatagram(datagram));
    delete board;
    EXPECT_EQ(log.countStartingWith("Error"), 0);
}

// Every read of any axis moves half a degree round a circle of radius 1024 about 2047.
TEST_F(EmulatedBoardsTest, theEmbeddedCncBoardsSignalsTraceACircle)
{
    // The angle is shared by every board of the class, so it is set back before the first read
    // instead of relying on a new object.
    EmuEmbeddedCncBd::resetPhaseAngle();
    EmuEmbeddedCncBd board;
    // 720 steps of half a degree make the full circle, and the extra element takes the read that
    // starts the next one.
    uint16_t first[721], second[721];
    for (int i = 0; i < 720; ++i) {
        // The axis changes with each read but the angle runs on, so all four axes advance one
        // common position.
        ASSERT_TRUE(board.readEncoderSignals(i % 4, first[i], second[i]));
        if (i == 0) {
            EXPECT_EQ(EmuEmbeddedCncBd::phaseAngle(), 0.5);
        }
    }
    EXPECT_EQ(EmuEmbeddedCncBd::phaseAngle(), 360.0);  // Not reduced: it does not exceed 360.
    // The angle advances before the signals are computed, so the first read is at 0.5 degrees. The
    // cosine gives 2047 + 1023.96 and the sine 2047 + 8.94, and dropping the fractions leaves 3070
    // and 2055.
    EXPECT_EQ(first[0], 3070);
    EXPECT_EQ(second[0], 2055);
    EXPECT_EQ(first[719], 3071);
    EXPECT_EQ(second[179], 3071);  // 90 degrees
    uint16_t s = 1, c = 1;
    // A refused axis clears both outputs and does not advance the angle, so the next valid read
    // continues from 360.
    EXPECT_FALSE(board.readEncoderSignals(4, s, c));
    EXPECT_EQ(s, 0);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(EmuEmbeddedCncBd::phaseAngle(), 360.0);
    // This step passes 360 and wraps to 0.5 degrees, so it repeats the first sample exactly.
    ASSERT_TRUE(board.readEncoderSignals(0, first[720], second[720]));
    EXPECT_EQ(first[720], first[0]);
    EXPECT_EQ(second[720], second[0]);
}

// The CNC emulation's capabilities follow its type; the ISA type cannot be brought up.
TEST_F(EmulatedBoardsTest, theCncEmulationAnswersByItsType)
{
    // The array kinds holds the expected answer of isDspFunctionAllowed for kinds 0 to 3: type 6
    // allows only kind 2, type 9 allows kinds 1 and 2, and the ISA type 1 allows none.
    struct Case {
        int32_t type;
        bool pci, twoD, cnc;
        bool kinds[4];
        double revision;
    } cases[] = {
        {5, true, false, true, {true, true, true, true}, 3.0},
        {8, true, true, true, {true, true, true, true}, 3.0},
        {6, true, false, false, {false, false, true, false}, 4.0},
        {9, true, true, false, {false, true, true, false}, 4.0},
        {1, false, false, true, {false, false, false, false}, 3.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EmuCncBd board;
        board.setBoardType(c.type);
        EXPECT_EQ(board.isPciBoard(), c.pci);
        EXPECT_EQ(board.is2DBoard(), c.twoD);
        EXPECT_EQ(board.isCncAllowed(), c.cnc);
        for (int32_t kind = 0; kind < 4; ++kind)
            EXPECT_EQ(board.isDspFunctionAllowed(kind), c.kinds[kind]) << kind;
        EXPECT_EQ(board.getBoardRevision(), c.revision);
        BoardLog log;
        uint16_t installed = 0;
        EXPECT_EQ(board.isOeBoardInstalled(installed), c.pci);
        EXPECT_EQ(log.lines().empty(), c.pci);
        if (!c.pci) {
            EXPECT_EQ(log.lines(),
                      std::vector<std::string>{"Error: EmuCncBd::isOeBoardInstalled only valid for PCI board"});
        }
    }
}

// Cuts the pause between bring-up attempts to a millisecond, so that a board failing all five does
// not hold up the test.
struct QuickEmuCncBd : EmuCncBd {
    QuickEmuCncBd() { mRetryPauseMs = 1; }
};

TEST_F(EmulatedBoardsTest, theEmulatedIsaCncBoardFailsItsBringUpAndAPciOnePasses)
{
    BoardLog log;
    {
        // The inner block destroys the ISA board before the log is cleared, so nothing it writes
        // on the way out reaches the counts for the PCI board.
        QuickEmuCncBd isa;
        isa.setBoardType(kBoardIsaCnc);
        EXPECT_FALSE(isa.initializeBoard(false));
        // Every attempt fails in waitForDspStartup and writes this line once; after the fifth the
        // bring-up gives up and reports a reload count of 5.
        EXPECT_EQ(log.count("Error: EmuCncBd::waitForDspStartup only valid for PCI boards"), 5);
        EXPECT_EQ(log.count("Dsp Started = 0, Dsp Reload Count = 5"), 1);
    }
    log.clear();
    QuickEmuCncBd pci;
    // Its signals and supplies pass the start-up checks.
    EXPECT_TRUE(pci.initializeBoard(false));
    EXPECT_EQ(log.count("Dsp Started = 1, Dsp Reload Count = 0"), 1);
    EXPECT_EQ(log.countStartingWith("Error"), 0);
    EXPECT_EQ(log.countStartingWith("CncBd::"), 0);
}

TEST_F(EmulatedBoardsTest, theManualEmulationAnswersByItsType)
{
    // Types 3 and 0 agree on everything but the revision, so that answer depends on the type code
    // itself and not on the bus.
    struct Case {
        int32_t type;
        bool pci, twoD;
        double revision;
    } cases[] = {{3, false, false, 0.0}, {4, true, false, 3.0}, {7, true, true, 3.0}, {0, false, false, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EmuManBd board;
        board.setBoardType(c.type);
        EXPECT_EQ(board.isPciBoard(), c.pci);
        EXPECT_EQ(board.is2DBoard(), c.twoD);
        EXPECT_EQ(board.getBoardRevision(), c.revision);
        EXPECT_FALSE(board.hasDsp());
        EXPECT_STREQ(board.boardSection(), "Board_PCI_1");
    }
    // Brought up, it runs the family's threads, which count 0 and raise no events (an event would
    // log its missing return function).
    BoardLog log;
    EmuManBd board;
    EXPECT_TRUE(board.initializeBoard(false));
    EXPECT_TRUE(board.threadsRunning());
    // The thread writes this line in its own time. Without the wait, the comparison of the whole
    // log at the end could run before the line is there.
    EXPECT_TRUE(log.waitFor("Starting Device Driver Event Signal Thread"));
    board.updateCounts();
    // Starting from 1 shows that getCounts really writes the zeros.
    int32_t counts[4] = {1, 1, 1, 1}, second[4];
    bool errors[4];
    EXPECT_TRUE(board.getCounts(counts, second, errors));
    for (int32_t count : counts)
        EXPECT_EQ(count, 0);
    board.stopThreads();
    EXPECT_FALSE(board.threadsRunning());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Starting Device Driver Event Signal Thread"});
}

// With the trace on, the emulated driver traces what it accepts.
TEST_F(EmulatedBoardsTest, theEmulatedDriverAcceptsAndTracesEveryCommand)
{
    EmuCncBd board;
    BoardLog log;
    DspDatagram datagram;
    // The low five bits of a command hold its number of data words, here 2, and the rest is the
    // code 0x0DE0.
    datagram.command = 0x0DE0 | 2;
    EXPECT_TRUE(board.sendDatagram(datagram));
    // The emulated driver marks an accepted datagram by setting its status to 1, whether or not
    // the trace is on.
    EXPECT_EQ(datagram.status, 1u);
    EXPECT_TRUE(log.lines().empty());
    board.setDatagramTrace(true);
    EXPECT_TRUE(board.sendDatagram(datagram));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"0 Sent Cmd: Set Probe Debounce Time Data: 0"});
}

}  // namespace
