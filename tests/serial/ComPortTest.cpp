// The port on a termios device or the emulation file, with its reader and writer threads, driven
// through pseudo terminals whose master is the peer.
#include "SerialTestSupport.h"
#include "platform/paths/UnitFolder.h"
#include "platform/serial/SerialPort.h"
#include "platform/serial/Termios.h"
#include "platform/threads/Thread.h"
#include "serial/Rs232PortTable.h"
#include "serial/SerialPorts.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

std::string unitFile(const char* name)
{
    char path[512];
    return platform::unitFilePath(name, path, sizeof path) ? std::string(path) : std::string();
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool waitFor(bool (*condition)(void*), void* user, int32_t timeoutMs = kPatientMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition(user)) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        platform::sleepMs(1);
    }
    return true;
}

// The line settings' text and the termios image built from it.
TEST(ComPort, theLineSettingsBuildTheTermiosImage)
{
    char text[96];
    WinRs232PortHandler::lineText(text, sizeof text, 9600, 2, 7, 1);
    EXPECT_STREQ(text, "baud=9600 parity=E data=7 stop=1");

    struct Case {
        const char* text;
        int32_t handshake;
        bool built;
        tcflag_t cflagSet;
        tcflag_t cflagClear;
        tcflag_t iflagSet;
        tcflag_t iflagClear;
        speed_t speed;
    } cases[] = {
        {"baud=9600 parity=E data=7 stop=1", 1, true, CS7 | PARENB, PARODD | CSTOPB | CRTSCTS, IXON | IXOFF, 0, B9600},
        {"baud=115200 parity=N data=8 stop=1", 0, true, CS8 | CRTSCTS | CLOCAL | CREAD, PARENB | CSTOPB, 0,
         IXON | IXOFF, B115200},
        {"baud=1200 parity=O data=8 stop=2", 2, true, CS8 | PARENB | PARODD | CSTOPB, CRTSCTS, 0, IXON | IXOFF, B1200},
        {"baud=1234 parity=N data=8 stop=1", 0, false, 0, 0, 0, 0, B0},
        {"baud=230400 parity=N data=8 stop=1", 0, false, 0, 0, 0, 0, B0},
        {"baud=9600 parity=? data=8 stop=1", 0, false, 0, 0, 0, 0, B0},
        {"baud=9600 parity=N data=6 stop=1", 0, false, 0, 0, 0, 0, B0},
        {"baud=9600 parity=N data=8 stop=3", 0, false, 0, 0, 0, 0, B0},
        {"baud=9600 parity=N data=8 stop=1 and more", 0, false, 0, 0, 0, 0, B0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        termios image{};
        image.c_cflag = CRTSCTS;
        image.c_iflag = IXON;
        const termios before = image;
        ASSERT_EQ(platform::buildTermios(c.text, c.handshake, image), c.built);
        if (!c.built) {
            EXPECT_EQ(std::memcmp(&image, &before, sizeof image), 0);
            continue;
        }
        EXPECT_EQ(image.c_cflag & c.cflagSet, c.cflagSet);
        EXPECT_EQ(image.c_cflag & CSIZE, c.cflagSet & CSIZE);
        EXPECT_EQ(image.c_cflag & c.cflagClear, 0u);
        EXPECT_EQ(image.c_iflag & c.iflagSet, c.iflagSet);
        EXPECT_EQ(image.c_iflag & c.iflagClear, 0u);
        EXPECT_EQ(cfgetospeed(&image), c.speed);
        EXPECT_EQ(image.c_lflag & (ICANON | ECHO), 0u);
    }
    // Any other handshake keeps the flow control as it was.
    termios image{};
    image.c_cflag = CRTSCTS;
    ASSERT_TRUE(platform::buildTermios("baud=9600 parity=N data=8 stop=1", 7, image));
    EXPECT_EQ(image.c_cflag & CRTSCTS, tcflag_t(CRTSCTS));
}

// Without "tarvo.ini" the port is emulated: what it sends goes to a new COM1_debug.txt, it never
// receives and takes no line settings.
TEST(ComPort, anEmulatedPortWritesTheEmulationFile)
{
    std::remove(UnitIni::path().c_str());
    {
        std::ofstream(unitFile("COM1_debug.txt")) << "old";
    }
    WinRs232PortHandler port(0, 1024);
    EXPECT_FALSE(port.isHardwarePresent());
    EXPECT_STREQ(port.getPortName(), "COM1");
    EXPECT_FALSE(port.configure(9600, 8, 0, 1, 0, nullptr));
    const std::string text = "sent bytes\r";
    EXPECT_TRUE(port.write(reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size())));
    auto written = [](void* p) { return fileText(unitFile("COM1_debug.txt")) == *static_cast<std::string*>(p); };
    std::string expected = text;
    EXPECT_TRUE(waitFor(written, &expected)) << fileText(unitFile("COM1_debug.txt"));
    EXPECT_EQ(port.getTxCount(), text.size());
    EXPECT_EQ(port.getRxCount(), 0u);
    EXPECT_TRUE(port.rxList().isEmpty());
    std::remove(unitFile("COM1_debug.txt").c_str());
}

// The emulation file is rotated at its cap, as a log is: the file and its ".1" hold the newest
// bytes in order, an older ".1" is replaced, and neither grows past the cap.
TEST(ComPort, theEmulationFileIsRotatedAtItsCap)
{
    const std::string path = unitFile("COM9_debug.txt");
    {
        std::ofstream(path + ".1") << "an older rotation";
    }
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += char('a' + i % 26);
    {
        platform::SerialPort port;
        ASSERT_TRUE(port.createFile(path.c_str(), 16));
        for (std::size_t at = 0; at < text.size();) {
            const int32_t n = port.write(reinterpret_cast<const uint8_t*>(text.data() + at),
                                         int32_t(std::min<std::size_t>(10, text.size() - at)));
            ASSERT_GT(n, 0);
            at += std::size_t(n);
        }
    }
    EXPECT_EQ(fileText(path + ".1"), text.substr(32, 16));
    EXPECT_EQ(fileText(path), text.substr(48));
    std::remove(path.c_str());
    std::remove((path + ".1").c_str());
}

// A new run's emulation file starts empty and keeps the previous run's bytes as its ".1" (an older
// one replaced); a run that sent nothing leaves that ".1" alone.
TEST(ComPort, aNewRunKeepsThePreviousRunsBytesInTheRotation)
{
    const std::string path = unitFile("COM7_debug.txt");
    std::ofstream(path + ".1") << "the run before last";
    std::ofstream(path) << "the last run";
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        platform::SerialPort port;
        ASSERT_TRUE(port.createFile(path.c_str(), 16));
        EXPECT_EQ(fileText(path), "");
        EXPECT_EQ(fileText(path + ".1"), "the last run");
    }
    std::remove(path.c_str());
    std::remove((path + ".1").c_str());
}

// A file the emulation file cannot be moved onto (a folder there) keeps the file at its cap, and the
// write says it failed instead of taking the bytes as written.
TEST(ComPort, anEmulationFileThatCannotRotateStaysAtItsCapAndFails)
{
    const std::string path = unitFile("COM8_debug.txt");
    ASSERT_TRUE(std::filesystem::create_directory(path + ".1"));
    {
        platform::SerialPort port;
        ASSERT_TRUE(port.createFile(path.c_str(), 16));
        const std::string text(20, 'x');
        EXPECT_EQ(port.write(reinterpret_cast<const uint8_t*>(text.data()), 20), 16);
        EXPECT_EQ(port.write(reinterpret_cast<const uint8_t*>(text.data()), 4), -1);
        EXPECT_NE(port.lastError(), 0);
    }
    EXPECT_EQ(fileText(path), std::string(16, 'x'));
    std::remove(path.c_str());
    std::filesystem::remove(path + ".1");
}

// The unit's own port 0, emulated, keeps what it sends within the README's bound: at 1 MiB the file
// becomes its ".1" and a new one takes the rest, and not a byte is lost or doubled at the turn.
TEST(ComPort, thePortsEmulationFileRotatesAtTheReadmesBound)
{
    constexpr std::size_t kReadmeBound = std::size_t(1) << 20;  // "at 1 MiB it becomes COM1_debug.txt.1"
    const std::string path = unitFile("COM1_debug.txt");
    std::remove(UnitIni::path().c_str());
    std::remove((path + ".1").c_str());
    std::string sent(kReadmeBound + 3000, '\0');
    for (std::size_t i = 0; i < sent.size(); ++i)
        sent[i] = char(i * 7 + i / 251);
    {
        WinRs232PortHandler port(0, 1024);
        ASSERT_TRUE(port.isOpen());
        for (std::size_t at = 0; at < sent.size();) {
            const int32_t n = int32_t(std::min<std::size_t>(std::size_t(port.transmitRoom()), sent.size() - at));
            if (n == 0) {
                platform::sleepMs(1);
                continue;
            }
            ASSERT_TRUE(port.write(reinterpret_cast<const uint8_t*>(sent.data() + at), n));
            at += std::size_t(n);
        }
        auto written = [](void* p) {
            const std::string& file = *static_cast<std::string*>(p);
            std::error_code error;
            return std::filesystem::file_size(file, error) == 3000;
        };
        std::string file = path;
        EXPECT_TRUE(waitFor(written, &file, 2 * kPatientMs));
    }
    const std::string older = fileText(path + ".1");
    EXPECT_EQ(older.size(), kReadmeBound);
    EXPECT_TRUE(older + fileText(path) == sent) << "the two files are not what was sent";
    std::remove(path.c_str());
    std::remove((path + ".1").c_str());
}

// "ComPort" n names /dev/ttyS<n-1>; "Device" takes its place when it is a path under /dev/. A port
// that does not open takes writes and loses them, never receives and takes no settings; each
// failure is logged once.
TEST(ComPort, theIniChoosesTheDeviceAndABadOneStaysClosed)
{
    struct Case {
        const char* ini;
        const char* path;
        const char* logged;
    } cases[] = {
        {"[Uart0]\nEmulated=0\nComPort=3\nDevice=/dev/tarvo-missing\n", "/dev/tarvo-missing",
         "Unable to open serial port"},
        {"[Uart0]\nEmulated=0\nComPort=200\n", "/dev/ttyS199", "Unable to open serial port"},
        {"[Uart0]\nEmulated=0\nDevice=/dev/../tmp/x\n", "", "Uart device refused"},
        {"[Uart0]\nEmulated=0\nDevice=/tmp/x\n", "", "Uart device refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        UnitIni ini(c.ini);
        LogCapture log;
        WinRs232PortHandler port(0, 1024);
        EXPECT_TRUE(port.isHardwarePresent());
        EXPECT_STREQ(port.getDevicePath(), c.path);
        EXPECT_FALSE(port.isOpen());
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_FALSE(port.configure(9600, 8, 0, 1, 0, nullptr));
        const uint8_t bytes[] = {'a', 'b', 'c'};
        EXPECT_TRUE(port.write(bytes, 3));
        auto drained = [](void* p) { return static_cast<WinRs232PortHandler*>(p)->getTxCount() == 3; };
        EXPECT_TRUE(waitFor(drained, &port));
        EXPECT_TRUE(port.rxList().isEmpty());
        const auto count = std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& line) {
            return line.find("Error when writing to uart") != std::string::npos;
        });
        EXPECT_LE(count, 1);
    }
    EXPECT_STREQ(WinRs232PortHandler(0, 1024).getPortName(), "COM1");
}

// Bytes both ways between the peer and the devices of port 0.
TEST(ComPort, bytesTravelBothWaysOnAPseudoTerminal)
{
    RecordingDevice device("Taker", true);
    PtyPortFixture fixture;
    ASSERT_TRUE(gRs232PortTable.attachDevice(&device, 0, true));
    ASSERT_TRUE(fixture.peer().send("from the peer"));
    auto received = [](void* d) { return static_cast<RecordingDevice*>(d)->mReceived == "from the peer"; };
    EXPECT_TRUE(serviceUntil(received, &device, kPatientMs)) << device.mReceived;
    EXPECT_TRUE(gRs232PortTable.sendString("to the peer", 0));
    EXPECT_EQ(fixture.peer().read(11), "to the peer");
    EXPECT_TRUE(gRs232PortTable.configure(0, 9600, 7, 2, 1, 1));
    EXPECT_EQ(fixture.port().getBaudRate(), 9600);
    gRs232PortTable.resetDevices(0);
}

// A pseudo terminal's number is the next one's once its peer is gone: a released port on it never
// takes the device again, even while a terminal of that number is there.
TEST(ComPort, aReleasedPseudoTerminalIsNotTakenAgainByItsNumber)
{
    PtyPeer peer;
    ASSERT_TRUE(peer.isOpen());
    platform::SerialPort port;
    ASSERT_TRUE(port.openDevice(peer.slavePath().c_str()));
    port.release();
    ASSERT_TRUE(port.isReleased());
    EXPECT_FALSE(port.reopen());
    EXPECT_TRUE(port.isReleased());
}

// The same through a link, a device's stable name: while the link still points at the number that
// hung up (a terminal of that number there, as another program's would be), the port stays
// released; pointed at another terminal, the port takes that one, and its bytes reach the new peer.
TEST(ComPort, aLinkStillPointingAtTheNumberThatHungUpIsNotTakenAgain)
{
    TempDir folder;
    const std::string link = folder.file("adapter");
    PtyPeer gone;
    ASSERT_TRUE(gone.isOpen());
    ASSERT_EQ(symlink(gone.slavePath().c_str(), link.c_str()), 0);
    platform::SerialPort port;
    ASSERT_TRUE(port.openDevice(link.c_str()));
    port.release();
    EXPECT_FALSE(port.reopen()) << "took the hung-up number again through " << link;
    EXPECT_TRUE(port.isReleased());

    // A link made anew is the peer's own, even to the same number (a pseudo terminal program that
    // comes back often gets the number it had).
    const std::string next = link + ".next";
    ASSERT_EQ(symlink(gone.slavePath().c_str(), next.c_str()), 0);
    ASSERT_EQ(std::rename(next.c_str(), link.c_str()), 0);
    EXPECT_TRUE(port.reopen());
    port.release();

    PtyPeer back;
    ASSERT_TRUE(back.isOpen());
    ASSERT_EQ(symlink(back.slavePath().c_str(), next.c_str()), 0);
    ASSERT_EQ(std::rename(next.c_str(), link.c_str()), 0);
    ASSERT_TRUE(port.reopen());
    const uint8_t bytes[] = {'o', 'k'};
    EXPECT_EQ(port.write(bytes, 2), 2);
    EXPECT_EQ(back.read(2, kPatientMs), "ok");
    EXPECT_EQ(gone.read(2, 50), "");
}

// A port with nothing to move sleeps: its threads cost next to no processor time while the unit
// stands idle (the writer once looked every millisecond, a tenth of a core), and a byte written
// or received after the rest still travels at once.
TEST(ComPort, anIdlePortSleepsAndStillAnswersAtOnce)
{
    RecordingDevice device("Taker", true);
    PtyPortFixture fixture;
    ASSERT_TRUE(gRs232PortTable.attachDevice(&device, 0, true));
    // The writer's passes, not the process's processor time: a loaded machine makes the one fewer
    // and the other larger. A writer that polled each millisecond made a thousand.
    platform::sleepMs(200);
    const uint32_t before = fixture.port().getWriterPasses();
    platform::sleepMs(1000);
    EXPECT_LT(fixture.port().getWriterPasses() - before, 30u) << "writer passes in a second at rest";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(gRs232PortTable.sendString("after the rest", 0));
    EXPECT_EQ(fixture.peer().read(14), "after the rest");
    ASSERT_TRUE(fixture.peer().send("back"));
    auto received = [](void* d) { return static_cast<RecordingDevice*>(d)->mReceived == "back"; };
    EXPECT_TRUE(serviceUntil(received, &device, 2000)) << device.mReceived;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    gRs232PortTable.resetDevices(0);
}

// A burst while the main loop stalls fills the receive ring (4095 bytes); the rest waits in the
// port, read at the pace the loop takes it, and not one byte is lost.
TEST(ComPort, aBurstWhileTheMainLoopStallsWaitsInThePortAndArrivesWhole)
{
    RecordingDevice device("Taker", true);
    PtyPortFixture fixture;
    std::string burst;
    for (int32_t i = 0; i < 20000; ++i)
        burst.push_back(char('a' + i % 26 + (i / 997) % 2 * ('A' - 'a')));
    bool sent = false;
    std::thread sender([&] { sent = fixture.peer().send(burst); });
    auto full = [](void* p) { return static_cast<WinRs232PortHandler*>(p)->rxList().count() == 4095; };
    EXPECT_TRUE(waitFor(full, &fixture.port())) << fixture.port().rxList().count();
    platform::sleepMs(50);
    EXPECT_EQ(fixture.port().rxList().count(), 4095);
    gRs232PortTable.attachDevice(&device, 0, false);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (device.mReceived.size() < burst.size() && std::chrono::steady_clock::now() < end) {
        gRs232PortTable.serviceReceive();
        platform::sleepMs(1);
    }
    sender.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(device.mReceived.size(), burst.size());
    EXPECT_TRUE(device.mReceived == burst) << "the received bytes differ from the burst";
    gRs232PortTable.resetDevices(0);
}

// A peer that stops reading: the port fills, and writes fail; no byte that a write accepted is
// lost, once the peer reads again (a byte used to be taken from the transmit ring and dropped
// while the platform ring was full).
TEST(ComPort, aPeerThatStopsReadingLosesNoAcceptedByte)
{
    PtyPortFixture fixture;
    std::string accepted;
    int32_t refusedInARow = 0;
    for (uint32_t i = 0; refusedInARow < 2000 && i < 2000000; ++i) {
        const uint8_t byte = uint8_t('0' + accepted.size() % 64);
        if (gRs232PortTable.write(&byte, 1, 0)) {
            accepted.push_back(char(byte));
            refusedInARow = 0;
        } else {
            ++refusedInARow;
            platform::sleepMs(0);
        }
    }
    ASSERT_EQ(refusedInARow, 2000) << "writes were still taken while the port could not send: bytes were dropped";
    std::string got = fixture.peer().read(accepted.size(), kPatientMs);
    EXPECT_EQ(got.size(), accepted.size());
    EXPECT_TRUE(got == accepted) << "the received bytes differ from the accepted ones";
}

// A failure is logged once until the operation works again.
TEST(ComPort, aFailureIsLoggedOnceUntilTheOperationWorksAgain)
{
    PtyPortFixture fixture;
    LogCapture log;
    auto builds = [&] {
        return std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& line) {
            return line.find("Unable to Build Serial Port") != std::string::npos;
        });
    };
    EXPECT_FALSE(gRs232PortTable.configure(0, 1234, 8, 0, 1, 0));
    EXPECT_FALSE(gRs232PortTable.configure(0, 1234, 8, 0, 1, 0));
    EXPECT_EQ(builds(), 1);
    EXPECT_TRUE(gRs232PortTable.configure(0, 9600, 8, 0, 1, 0));
    EXPECT_FALSE(gRs232PortTable.configure(0, 9600, 8, 5, 1, 0));
    EXPECT_EQ(builds(), 2);
}

// Taking a port down stops and joins both of its threads: they end when told, and none has to be
// ended by force when the limit runs out.
TEST(ComPort, closingThePortsEndsTheirThreads)
{
    const int32_t before = threadsNamed("Uart");
    LogCapture log;
    auto* fixture = new PtyPortFixture();
    EXPECT_EQ(fixture->port().getThreadCount(), 2);
    EXPECT_EQ(threadsNamed("Uart"), before + 2);
    delete fixture;
    EXPECT_FALSE(log.contains("Uart threads did not stop"));
    EXPECT_EQ(threadsNamedOnceSettled("Uart", before), before);

    // The product's port 0 the same way.
    std::remove(UnitIni::path().c_str());
    EXPECT_TRUE(openSerialPort0());
    EXPECT_NE(gRs232PortTable.getHandler(0), nullptr);
    EXPECT_EQ(threadsNamed("Uart"), before + 2);
    closeSerialPorts();
    EXPECT_EQ(gRs232PortTable.getHandler(0), nullptr);
    EXPECT_EQ(threadsNamedOnceSettled("Uart", before), before);
    std::remove(unitFile("COM1_debug.txt").c_str());
}

}  // namespace
