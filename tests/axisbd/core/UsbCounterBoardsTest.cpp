/*
 * Runs the two USB counter boards, UsbFenBd and LyxUsbBd, against simulated vendor libraries. A
 * test sets counts, results or status in the simulation, calls the board, and then checks what the
 * board returns, which library calls it made and what it reported. The fixture's own library
 * handles share their state with those the boards load, so the state is reset before and after
 * each test. Library calls are named by number in callCount, lastChannel and setResult.
 */
#include "BoardFixture.h"

#include "axisbd/core/UsbCounterBoards.h"

namespace uc = platform::usbcounters;

namespace {

class UsbCounterTest : public BoardTest {
protected:
    // The default folder is restored before loading, and the loads come before the resets because
    // fen() and lyx() dereference the loaded simulation.
    void SetUp() override
    {
        BoardTest::SetUp();
        uc::setLibraryFolder(nullptr);
        ASSERT_TRUE(mFen.load());
        ASSERT_TRUE(mLyx.load());
        fen().reset();
        lyx().reset();
    }
    // Undoes injected results and a changed library folder, so that the next test starts from a
    // working library.
    void TearDown() override
    {
        fen().reset();
        lyx().reset();
        uc::setLibraryFolder(nullptr);
        BoardTest::TearDown();
    }
    const uc::LinearScaleSimulation& fen() { return *mFen.simulation(); }
    const uc::EncoderCounterSimulation& lyx() { return *mLyx.simulation(); }

    // The test's own handles on the libraries the boards load: one state each.
    uc::LinearScaleLibrary mFen;
    uc::EncoderCounterLibrary mLyx;
};

// Gives the count stored by the board's last reading and does not itself ask the device, so
// updateCounts or the board's threads must have run first.
int32_t countOf(ManualBd& board, int32_t axis)
{
    int32_t counts[4], second[4];
    bool errors[4];
    board.getCounts(counts, second, errors);
    return counts[axis];
}

TEST_F(UsbCounterTest, theLinearScaleCounterReadsEachAxisOnItsChannel)
{
    UsbFenBd board;
    // The constructor opens the device by itself, with one call on channel 0.
    EXPECT_EQ(fen().callCount(18), 1);
    EXPECT_EQ(fen().lastChannel(18), 0);
    EXPECT_TRUE(board.isBoardPresent());
    EXPECT_FALSE(board.hasDsp());
    fen().setCount(2, -123456);
    EXPECT_EQ(board.readCounter(2), -123456);
    // Channels count from 1, so axis 2 is read on channel 3.
    EXPECT_EQ(fen().lastChannel(31), 3);
    // Taken before axis 3 is read, to show that its 0 comes from the board and not from a library
    // call.
    const int32_t calls = fen().callCount(31);
    EXPECT_EQ(board.readCounter(3), 0);
    EXPECT_EQ(fen().callCount(31), calls);  // Q is not asked.
    board.resetCounters();
    EXPECT_EQ(fen().lastChannel(55), 4);
    EXPECT_EQ(board.readCounter(2), 0);

    // A reading: a status and a count per axis 0-2, Q 0.
    fen().setCount(0, 7);
    fen().setCount(1, 8);
    board.updateCounts();
    EXPECT_EQ(countOf(board, 0), 7);
    EXPECT_EQ(countOf(board, 1), 8);
    // One updateCounts asks the status once for each of axes 0 to 2; the direct reads and the
    // reset above asked for none.
    EXPECT_EQ(fen().callCount(17), 3);
}

// Bits 0x08, 0x10, 0x40 and 0x80 each mean an error; 0x20 and the low three bits do not. The mask
// argument plays no part: 0 still finds errors, and 0xFFFF finds none on axis 3.
TEST_F(UsbCounterTest, theLinearScaleStatusBitsThatMeanAScaleError)
{
    UsbFenBd board;
    struct Case {
        uint8_t status;
        bool error;
    } cases[] = {{0x20, false}, {0x07, false}, {0x00, false}, {0x08, true}, {0x10, true}, {0x40, true}, {0x80, true}};
    for (const Case& c : cases) {
        fen().setStatus(1, c.status);
        EXPECT_EQ(board.hasScaleError(1, 0), c.error) << int(c.status);
        EXPECT_EQ(fen().lastChannel(17), 2);
    }
    EXPECT_FALSE(board.hasScaleError(3, 0xFFFF));
}

// The codes run from 1 to 4 and from -96 to -91; 5 and -97 lie just outside and get the fallback
// text.
TEST_F(UsbCounterTest, theLinearScaleErrorTexts)
{
    struct Case {
        int32_t result;
        const char* text;
    } cases[] = {{1, "Data Packet Header Error"}, {2, "Function Not Supported"},  {3, "Data Packet Sum Error"},
                 {4, "Data Packet Tail Error"},   {-96, "Incorrect Operation"},   {-95, "Communication Timeout"},
                 {-94, "Can't Read From Device"}, {-93, "Can't Write To Device"}, {-92, "Can't Open Device"},
                 {-91, "Driver Not Installed"},   {5, "Unknown Error"},           {-97, "Unknown Error"}};
    for (const Case& c : cases)
        EXPECT_STREQ(UsbFenBd::errorText(c.result), c.text) << c.result;
}

// A lost reading keeps the last good count; the failure is printed once, and once the recovery.
TEST_F(UsbCounterTest, aFailedLinearScaleReadKeepsTheCountAndReportsOnlyChanges)
{
    UsbFenBd board;
    fen().setCount(0, 500);
    board.updateCounts();
    ASSERT_EQ(countOf(board, 0), 500);
    // Enough failures for the whole loop, since 100 readings of three axes make 300 calls.
    fen().setResult(31, -95, 1000);
    // This board prints its read errors to standard output, not to the board log, so they are
    // captured here.
    testing::internal::CaptureStdout();
    for (int i = 0; i < 100; ++i)
        board.updateCounts();
    fen().setResult(31, -94, 3);  // One reading of the three axes.
    board.updateCounts();
    fen().setResult(31, 0, 0);
    board.updateCounts();
    // A second good reading must print nothing more, because the recovery was already reported.
    board.updateCounts();
    const std::string out = testing::internal::GetCapturedStdout();
    // A hundred equal failures give one line for each axis. A different error code counts as a
    // change and is printed as well, and then the recovery.
    EXPECT_EQ(out, "Error: Unable to read USB Fen Counter 0, error = Communication Timeout\n"
                   "Error: Unable to read USB Fen Counter 1, error = Communication Timeout\n"
                   "Error: Unable to read USB Fen Counter 2, error = Communication Timeout\n"
                   "Error: Unable to read USB Fen Counter 0, error = Can't Read From Device\n"
                   "Error: Unable to read USB Fen Counter 1, error = Can't Read From Device\n"
                   "Error: Unable to read USB Fen Counter 2, error = Can't Read From Device\n"
                   "USB Fen Counter 0 reads again\n"
                   "USB Fen Counter 1 reads again\n"
                   "USB Fen Counter 2 reads again\n");
    EXPECT_EQ(countOf(board, 0), 500);
}

TEST_F(UsbCounterTest, aMissingLinearScaleDeviceIsStillTheBoardInUse)
{
    {
        // Fails the opening call once, with the library itself loaded. The empty folder further
        // down covers the other case, where no library is found; both give the same message.
        fen().setResult(18, -91, 1);
        // Created before the board, because the constructor is what writes the line.
        BoardLog log;
        UsbFenBd board;
        EXPECT_EQ(log.lines(),
                  std::vector<std::string>{"Error: Unable to initialize USB Fen Device, error = Driver Not Installed"});
        EXPECT_TRUE(board.isBoardPresent());
    }
    TempDir empty;
    uc::setLibraryFolder(empty.path().c_str());
    BoardLog log;
    UsbFenBd board;
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"Error: Unable to initialize USB Fen Device, error = Driver Not Installed"});
    EXPECT_TRUE(board.isBoardPresent());
    testing::internal::CaptureStdout();
    // With no library a read still returns 0 instead of failing, and reports the reason on
    // standard output.
    EXPECT_EQ(board.readCounter(0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error: Unable to read USB Fen Counter 0, error = Driver Not Installed\n");
}

TEST_F(UsbCounterTest, theEncoderCounterIdentifiesItselfWhenItOpens)
{
    // The firmware version is printed byte by byte from the top, so 0x01000203 becomes 1/0/2/3.
    lyx().setIdentity(7, 0x01000203, 98765);
    BoardLog log;
    {
        LyxUsbBd board;
        EXPECT_TRUE(board.isBoardPresent());
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"Lyx USB Device firmware version = 1/0/2/3",
                                                         "Lyx USB Device hardware version = 7",
                                                         "Lyx USB Device serial number = 98765"}));
        EXPECT_EQ(lyx().callCount(2), 0);
    }
    EXPECT_EQ(lyx().callCount(2), 1);  // Closed with the board.

    log.clear();
    // Makes the hardware version query fail once. Its error takes the second place in the log,
    // between the firmware version and the serial number.
    lyx().setResult(12, -2, 1);
    {
        LyxUsbBd board;
        EXPECT_EQ(log.lines()[1],
                  "Error: Unable to read Lyx USB device hardware version, error = Driver still open but module no "
                  "longer connected");
    }
    TempDir empty;
    uc::setLibraryFolder(empty.path().c_str());
    log.clear();
    LyxUsbBd absent;
    // Unlike UsbFenBd, this board counts as absent when its library cannot be loaded.
    EXPECT_FALSE(absent.isBoardPresent());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Error: Unable to initialize Lyx USB Device"});
    EXPECT_EQ(absent.readCounter(0), 0);
}

TEST_F(UsbCounterTest, theEncoderCounterInterpolationModeFollowsTheScaleType)
{
    LyxUsbBd board;
    board.setInterpolation(1, 2);
    // A new board treats its axes as analog, which gives mode 3 even for factor 2. After
    // setEncoderType(1, 0) the factor decides: 1, 2 and 3 give 5, 7 and 9, and other values give
    // 4.
    EXPECT_EQ(lyx().lastMode(1), 3);  // An analog scale, whatever the factor.
    board.setEncoderType(1, 0);
    struct Case {
        int32_t factor;
        int32_t mode;
    } cases[] = {{1, 5}, {2, 7}, {3, 9}, {0, 4}, {8, 4}};
    for (const Case& c : cases) {
        board.setInterpolation(1, c.factor);
        EXPECT_EQ(lyx().lastMode(1), c.mode) << c.factor;
    }
    const int32_t calls = lyx().callCount(21);
    board.setInterpolation(3, 1);
    board.setEncoderType(-1, 0);  // No such axis, no write before the table.
    EXPECT_EQ(lyx().callCount(21), calls);

    BoardLog log;
    // The device now answers one mode higher than it was told. Axis 0 is still analog, so 3 is
    // sent and 4 comes back, which the board must notice and log.
    lyx().setModeSkew(1);
    board.setInterpolation(0, 1);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Error: Lyx USB device interpolation set to 4 instead of 3"});
}

TEST_F(UsbCounterTest, theEncoderCounterLatchesAndReadsThreeAxes)
{
    LyxUsbBd board;
    lyx().setCount(0, 11);
    lyx().setCount(2, -33);
    board.updateCounts();
    // One latch for the whole reading, then one read for each of the three axes, so the counts
    // belong to the same moment.
    EXPECT_EQ(lyx().callCount(54), 1);
    EXPECT_EQ(lyx().callCount(62), 3);
    EXPECT_EQ(countOf(board, 0), 11);
    EXPECT_EQ(countOf(board, 2), -33);
    EXPECT_EQ(board.readCounter(3), 0);
    EXPECT_EQ(lyx().callCount(62), 3);

    // Lost readings keep the counts and are logged on change only.
    BoardLog log;
    // For this library 0 is the failure result, where the linear scale library uses 0 for success.
    // The -1 keeps it failing through all 50 readings until it is cleared.
    lyx().setResult(62, 0, -1);
    for (int i = 0; i < 50; ++i)
        board.updateCounts();
    lyx().setResult(62, 0, 0);
    board.updateCounts();
    EXPECT_EQ(countOf(board, 2), -33);
    EXPECT_EQ(log.count("Error: Unable to read Lyx USB Device counter for axis 2, error = Driver transfer error or "
                        "module time-out"),
              1);
    EXPECT_EQ(log.count("Lyx USB Device counter for axis 2 reads again"), 1);
    // Three axes with one failure and one recovery line each.
    EXPECT_EQ(log.lines().size(), 6u);
}

// Brought up, both counters are read by the family's threads; the threads end with the board.
TEST_F(UsbCounterTest, theBoardThreadsReadTheCounters)
{
    // Returns the count after the wait, so that a timeout shows the wrong value in the failure
    // message instead of just false.
    const auto waitForCount = [](ManualBd& board, int32_t axis, int32_t count) {
        waitUntil([&] { return countOf(board, axis) == count; });
        return countOf(board, axis);
    };
    BoardLog log;
    {
        // The inner block ends this board before the next one starts its own threads.
        UsbFenBd board;
        ASSERT_TRUE(board.initializeBoard(false));
        EXPECT_TRUE(board.threadsRunning());
        fen().setCount(1, 4321);
        EXPECT_EQ(waitForCount(board, 1, 4321), 4321);
        board.stopThreads();
        EXPECT_FALSE(board.threadsRunning());
    }
    lyx().setCount(2, -77);
    LyxUsbBd board;
    ASSERT_TRUE(board.initializeBoard(false));
    EXPECT_EQ(waitForCount(board, 2, -77), -77);
    EXPECT_GT(lyx().callCount(54), 0);  // latched before each reading
}

TEST_F(UsbCounterTest, theEncoderCounterReportsOneVoltageForAllFour)
{
    lyx().setVoltages(512, 1300);
    LyxUsbBd board;
    BoardLog log;
    uint16_t readings[4] = {};
    EXPECT_TRUE(board.getEncoderVoltages(readings));
    // The device has a single encoder voltage, so the board copies 512 into all four readings; the
    // external voltage of 1300 appears only in the log of checkEncoderVoltages.
    for (uint16_t r : readings)
        EXPECT_EQ(r, 512);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"LyxUsbBd::getEncoderVoltages exit"});
    log.clear();
    EXPECT_TRUE(board.checkEncoderVoltages());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Lyx USB Device external voltage = 1300",
                                                     "Lyx USB Device encoder voltage = 512"}));
    // Zero and the negative codes are errors, while a positive result such as 1 or 7 means
    // success.
    struct Case {
        int32_t result;
        const char* text;
    } texts[] = {{0, "Driver transfer error or module time-out"},
                 {-1, "Driver not opened"},
                 {-2, "Driver still open but module no longer connected"},
                 {1, "Success"},
                 {7, "Success"}};
    for (const Case& c : texts)
        EXPECT_STREQ(LyxUsbBd::resultText(c.result), c.text);
}

}  // namespace
