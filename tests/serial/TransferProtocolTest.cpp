// The service program's frames, sent by a peer on a pseudo terminal to port 0's transfer device,
// against the real grid table, artifact grid and settings image.
#include "SerialTestSupport.h"
#include "devices/AxisMotion.h"
#include "devices/DeviceHost.h"
#include "errorcomp/AcfGrid.h"
#include "errorcomp/Nlec.h"
#include "features/core/CircleFeature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/ProbeTip.h"
#include "geometry/core/SettingsSandbox.h"
#include "misc/SystemConfig.h"
#include "platform/host/FakeHost.h"
#include "screens/core/MainState.h"
#include "serial/Rs232PortTable.h"
#include "serial/Rs232ProgrammingDevice.h"
#include "serial/SerialPorts.h"
#include "storage/SramApi.h"
#include "storage/SramManager.h"
#include "support/ScopedUnitState.h"
#include "support/TransferFrames.h"
#include "support/fakes/ToolkitFake.h"
#include "support/fakes/VideoFake.h"
#include "video/core/EdgeFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

using Reply = TransferReply;

// The camera picture: the top row white, the next black.
struct CameraPicture {
    CameraPicture() { std::fill(grey, grey + 128, uint8_t(0xFF)); }
    uint8_t grey[2 * 128] = {};
};

std::string frame(uint16_t command, uint16_t sequence, const std::string& payload, int32_t checksum = -1)
{
    return transferFrame(command, sequence, payload, checksum);
}

class TransferProtocol : public ::testing::Test {
protected:
    void SetUp() override
    {
        mLinks.answer = 3;
        ASSERT_TRUE(gRs232PortTable.attachDevice(&mDevice, 0, false));
    }
    void TearDown() override
    {
        takeRestartRequest();
        gNlec = T_nlec();
        gAcfGrid.clear();
    }

    // One request and its reply (code -1 when none came within the time).
    Reply ask(uint16_t command, const std::string& payload, int32_t checksum = -1, int32_t timeoutMs = 2000)
    {
        return askFrame(frame(command, ++mSequence, payload, checksum), timeoutMs);
    }
    Reply askFrame(const std::string& bytes, int32_t timeoutMs = 2000)
    {
        Reply reply;
        std::string got = mPort.exchange(bytes, 10, timeoutMs);
        if (got.size() < 10)
            return reply;
        got += mPort.exchange("", transferField(got, 4), timeoutMs);
        takeTransferReply(got, reply);
        return reply;
    }

    // Main-loop steps, a millisecond apart on the unit's clock, until the port runs at the rate:
    // judged once it has settled, within the suite's patience, not by a count of steps that a
    // loaded machine stretches.
    bool settlesAt(int32_t rate)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatientMs);
        while (mPort.port().getBaudRate() != rate && std::chrono::steady_clock::now() < end) {
            serviceSerialPorts();
            deviceSleep(1);
        }
        return mPort.port().getBaudRate() == rate;
    }

    SettingsSandbox mSettings;
    // Message boxes recorded by text.
    ToolkitFake mLinks;
    CameraPicture mPicture;
    EdgeFrameScope mCamera{EdgeFrame::greyFrame(mPicture.grey, 128, 2)};
    Rs232ProgrammingDevice mDevice;  // outlives the port, which detaches it
    PtyPortFixture mPort;
    uint16_t mSequence = 10;
};

// The reply's bytes on the wire: header, checksum and the reply counter as its sequence number.
TEST_F(TransferProtocol, aRepeatedFrameGetsTheSameReplyAndRunsOnce)
{
    EXPECT_EQ(Rs232ProgrammingDevice::checksum(4, 5, 7, reinterpret_cast<const uint8_t*>("1234"), 4), 0x00DA);
    const std::string first = frame(5, 7, "1234");
    EXPECT_EQ(mPort.exchange(first, 11), std::string("\x7E\x7E\x38\x00\x01\x00\x05\x00\x01\x00\x31", 11));
    EXPECT_EQ(mPort.exchange(first, 11), std::string("\x7E\x7E\x39\x00\x01\x00\x05\x00\x02\x00\x31", 11));
    EXPECT_EQ(mDevice.getNlecDownloads(), 1);

    // A grid line sent twice counts once in the running sum.
    const std::string line = frame(6, 8, "NLEC Data File");
    const Reply once = askFrame(line);
    const uint16_t sum = mDevice.getDataChecksum();
    const Reply twice = askFrame(line);
    EXPECT_EQ(twice.code, once.code);
    EXPECT_EQ(twice.payload, once.payload);
    EXPECT_EQ(mDevice.getDataChecksum(), sum);
}

// A checksum failure changes nothing: its corrected frame runs; the last frame run, sent again
// after a failure, gets 1234.
TEST_F(TransferProtocol, aChecksumFailureIsAnsweredAndTheCorrectedFrameRuns)
{
    Reply bad = askFrame(frame(5, 7, "1234", 0));
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.payload, "cs=0,218, len=4, cmd=5, buf(4)=1234");
    EXPECT_EQ(mDevice.getNlecDownloads(), 0);
    EXPECT_EQ(askFrame(frame(5, 7, "1234")).code, 5);
    EXPECT_EQ(mDevice.getNlecDownloads(), 1);
    EXPECT_EQ(askFrame(frame(5, 8, "1234", 1)).code, 1);
    const Reply again = askFrame(frame(5, 7, "1234"));
    EXPECT_EQ(again.code, 1234);
    EXPECT_EQ(again.payload, "1234");
    EXPECT_TRUE(again.sound);
    EXPECT_EQ(mDevice.getNlecDownloads(), 1);
    EXPECT_EQ(mDevice.getErrorCount(), 2);
}

// The first frame runs whatever its sequence number, 0 too.
TEST_F(TransferProtocol, theFirstFrameRunsWithSequenceZero)
{
    EXPECT_EQ(askFrame(frame(5, 0, "0")).code, 5);
    EXPECT_EQ(mDevice.getNlecDownloads(), 1);
}

// A frame longer than the payload buffer is swallowed whole and answered as a fault; the line
// is in step again for the next frame.
TEST_F(TransferProtocol, anOversizedFrameIsSwallowedAndRunsNothing)
{
    const std::string big = frame(5, 3, std::string(600, '7'));
    const Reply reply = askFrame(big);
    EXPECT_EQ(reply.code, 1);
    EXPECT_NE(reply.payload.find("len=600, cmd=5, buf(512)=7777"), std::string::npos) << reply.payload;
    EXPECT_EQ(mDevice.getNlecDownloads(), 0);
    EXPECT_EQ(ask(5, "1").code, 5);
}

// Text between frames reaches the host commands; a lone mark drops the byte after it.
TEST_F(TransferProtocol, textLinesBetweenFramesAreHostCommands)
{
    const std::string version = std::string("Tarvo\rv") + gSystemConfig.getSoftwareVersion() + "\r";
    EXPECT_EQ(mPort.exchange("VERSION\r", version.size()), version);
    EXPECT_EQ(ask(5, "1").code, 5);
    EXPECT_EQ(mPort.exchange("~XVERSION\r", version.size()), version);
}

struct StartCase {
    const char* text;
    int32_t code;
    const char* reply;
};

TEST_F(TransferProtocol, aDownloadStartIsCheckedFieldByField)
{
    const StartCase cases[] = {
        {"25,0,2097153,", 13, "Error: filesize 2097153 larger than 2097152"},
        {"25,0,-5,", 13, "Error: filesize -5 larger than 2097152"},
        {"25,0,99999999999999999999,", 13, "Error: filesize 2147483647 larger than 2097152"},
        {"25,0,100", 13, "Comma Count error: 25,0,100"},
        {"26,0,1,", 13, "Unknown Command 26"},
        {"9,7,40,", 10, "Command = 9, Checksum = 7, filesize = 40"},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.text);
        const Reply reply = ask(10, c.text);
        EXPECT_EQ(reply.code, c.code);
        EXPECT_EQ(reply.payload, c.reply);
    }
    // 9 holds 40 bytes: a chunk past them is refused and not kept.
    EXPECT_EQ(ask(11, std::string(30, 'a')).payload, "1");
    EXPECT_EQ(ask(11, std::string(11, 'a')).payload, "Error: index 30 plus size 11 is larger than 40");
    EXPECT_EQ(mPort.exchange(frame(12, ++mSequence, ""), 37), "Binary Transfer Test was successful!\r");
    // The refused chunk still counts in the sum, so the host sees the transfer as spoiled.
    EXPECT_EQ(askFrame("").payload, std::to_string(41 * 'a'));
}

// Uploads: 27 has nothing; 9 sends 40 zeros in one chunk, then the sum.
TEST_F(TransferProtocol, uploadsComeInChunksThenTheSum)
{
    const Reply none = ask(20, "27");
    EXPECT_EQ(none.code, 23);
    EXPECT_EQ(none.payload, "No Data Available");
    EXPECT_EQ(ask(20, "9").payload, "40");
    const Reply chunk = ask(21, "");
    EXPECT_EQ(chunk.code, 21);
    EXPECT_EQ(chunk.payload, std::string(40, '\0'));
    EXPECT_EQ(ask(21, "").code, 22);

    // The camera picture, top row first; 128 bytes of 0xFF take 128 off the sum.
    EXPECT_EQ(ask(20, "39").payload, "256");
    EXPECT_EQ(ask(21, "").payload, std::string(128, '\xFF'));
    EXPECT_EQ(mDevice.getDataChecksum(), uint16_t(-128));
    EXPECT_EQ(ask(21, "").payload, std::string(128, '\0'));
    EXPECT_EQ(ask(21, "").payload, std::to_string(uint16_t(-128)));
}

// The settings image goes up in 128-byte chunks, each summed as signed bytes; sent back, it is
// taken after its own check; a broken one touches nothing.
TEST_F(TransferProtocol, theSettingsImageGoesUpAndComesBackChecked)
{
    ASSERT_TRUE(sramWrite(3, "probe", int32_t(41)));
    const Reply size = ask(20, "25");
    ASSERT_EQ(size.code, 20);
    std::string image;
    int16_t sum = 0;
    for (Reply chunk = ask(21, ""); chunk.code == 21; chunk = ask(21, "")) {
        EXPECT_LE(chunk.payload.size(), 128u);
        image += chunk.payload;
        for (char c : chunk.payload)
            sum = int16_t(sum + int8_t(c));
    }
    ASSERT_EQ(std::to_string(image.size()), size.payload);
    EXPECT_EQ(mDevice.getDataChecksum(), uint16_t(sum));
    ASSERT_TRUE(sramWrite(3, "probe", int32_t(42)));

    // Start and chunks; the end is the caller's.
    auto send = [&](const std::string& bytes, int32_t announced) {
        uint16_t data = 0;
        for (char c : bytes)
            data = uint16_t(data + uint8_t(c));
        const Reply start = ask(10, "25," + std::to_string(data) + "," + std::to_string(announced) + ",");
        EXPECT_EQ(start.code, 10);
        for (std::size_t at = 0; at < bytes.size(); at += 500)
            EXPECT_EQ(ask(11, bytes.substr(at, 500)).code, 11);
    };
    auto download = [&](const std::string& bytes, int32_t announced) {
        send(bytes, announced);
        return ask(12, "");
    };
    const std::string loaded = "Successfully loaded new settings\r";
    // Broken: the first section's offset points outside the image.
    std::string broken = image;
    std::memset(&broken[24], 0xFF, 4);
    Reply end = download(broken, int32_t(broken.size()));
    EXPECT_EQ(end.code, 13);
    EXPECT_EQ(end.payload, "Error: invalid settings image");
    EXPECT_EQ(sramRead(3, "probe", int32_t(0)), 42);
    // Short of what was announced.
    end = download(image.substr(0, image.size() - 4), int32_t(image.size()));
    EXPECT_EQ(end.code, 13);
    EXPECT_EQ(sramRead(3, "probe", int32_t(0)), 42);

    send(image, int32_t(image.size()));
    EXPECT_EQ(mPort.exchange(frame(12, ++mSequence, ""), loaded.size()), loaded);
    end = askFrame("");
    EXPECT_EQ(end.code, 12);
    EXPECT_EQ(sramRead(3, "probe", int32_t(0)), 41);
    mDevice.service();
    ASSERT_EQ(mLinks.boxTexts().size(), 1u);
    EXPECT_EQ(mLinks.boxTexts()[0], "NewSettings");
    EXPECT_TRUE(takeRestartRequest());
}

// Baud rates: only the three fast ones; the reply leaves first.
TEST_F(TransferProtocol, onlyTheFastBaudRatesAreTaken)
{
    EXPECT_EQ(ask(28, "9600", -1, 400).code, -1);
    EXPECT_EQ(mPort.port().getBaudRate(), 115200);
    const Reply reply = ask(28, "57600");
    EXPECT_EQ(reply.code, 28);
    EXPECT_EQ(reply.payload, "57600");
    EXPECT_TRUE(settlesAt(57600));
}

// A grid table goes down line by line, is saved when the sum holds, and comes back the same.
TEST_F(TransferProtocol, aGridTableGoesDownAndComesBack)
{
    EXPECT_EQ(ask(16, "").payload, "No Nlec Data Available");
    const std::vector<std::string> lines = sampleGridFile();
    ASSERT_FALSE(lines.empty());
    const uint16_t sum = byteSum(lines);
    EXPECT_EQ(ask(5, std::to_string(sum)).code, 5);
    for (const std::string& l : lines) {
        const Reply r = ask(6, l);
        EXPECT_TRUE(r.code == 6) << l << " -> " << r.payload;
    }
    const Reply end = ask(7, "");
    EXPECT_EQ(end.payload, std::to_string(sum));
    EXPECT_TRUE(gNlec.isLoaded());
    ASSERT_EQ(mLinks.boxTexts().size(), 1u);
    T_nlec saved;
    EXPECT_TRUE(saved.loadFromSram());

    const Reply count = ask(16, "");
    ASSERT_EQ(count.code, 16);
    EXPECT_EQ(count.payload, std::to_string(lines.size()));
    std::vector<std::string> back;
    for (Reply r = ask(17, ""); r.code == 17 || r.code == 18; r = ask(17, "")) {
        back.push_back(r.payload);
        if (r.code == 18)
            break;
    }
    ASSERT_EQ(back.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("// Created", 0) != 0) {
            EXPECT_EQ(back[i], lines[i]) << i;
        }
    }
}

// Test points go to the measurement as three numbers, or nine (position, -, direction, -, radius);
// any other count, or a number that is not finite, enters nothing; the answer is "Ok" always.
TEST_F(TransferProtocol, testPointsEnterTheMeasurement)
{
    ScopedUnitState keepMeasuring;
    KeepGlobal<CountPtr<Feature>> keepFeature{gMeasuredFeature};
    KeepGlobal<int32_t> keepEntered{gPointsEntered};
    KeepGlobal<MeasurementState> keepMeasurement{gMeasurement};
    testUnit().setMeasuring(true);
    gMeasuredFeature = CountPtr<Feature>(new CircleFeature);
    gPointsEntered = 0;
    gMeasurement.setPointsNeeded(99);
    struct Case {
        const char* text;
        bool enters;
        PosVec position;
        PosVec direction;
        double radius;
    } cases[] = {
        {"1 2 3", true, PosVec(1, 2, 3), PosVec(1, 0, 0), 0.0},
        {"1 2 3 ", false, {}, {}, 0.0},
        {"1\t2", false, {}, {}, 0.0},
        {"4 5 6 0 0 1 0 0 0.25", true, PosVec(4, 5, 6), PosVec(0, 1, 0), 0.25},
        {"4 5 6 0 0 1 0 0", false, {}, {}, 0.0},
        {"nan 2 3", false, {}, {}, 0.0},
        {"1e999 2 3", false, {}, {}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int32_t before = gPointsEntered;
        EXPECT_EQ(ask(34, c.text).payload, "Ok");
        ASSERT_EQ(gPointsEntered, before + (c.enters ? 1 : 0));
        if (!c.enters)
            continue;
        ProbedPt point;
        ASSERT_TRUE(gMeasurement.points().isValid() && gMeasurement.points()->getAt(gPointsEntered - 1, point));
        EXPECT_EQ(point.getPosition(), c.position);
        EXPECT_DOUBLE_EQ(point.getDirection().x(), c.direction.x());
        EXPECT_DOUBLE_EQ(point.getDirection().y(), c.direction.y());
        ASSERT_TRUE(point.getTip().isValid());
        EXPECT_DOUBLE_EQ(point.getTip()->getMajorRadius(), c.radius);
    }
    // Their bytes are summed.
    uint16_t sum = 0;
    for (char ch : std::string("1 2 3"))
        sum = uint16_t(sum + uint8_t(ch));
    EXPECT_EQ(ask(33, "0").payload, "1");
    ask(34, "1 2 3");
    EXPECT_EQ(ask(35, "").payload, std::to_string(sum));
}

// The artifact grid's lines are parsed as they come; a rejected one is answered 8.
TEST_F(TransferProtocol, artifactGridLinesAreParsed)
{
    EXPECT_EQ(ask(36, "0").payload, "1");
    struct Case {
        const char* line;
        int32_t code;
        const char* reply;
    } cases[] = {{" ", 8, "Invalid Line"}, {"serpentinedata", 37, "Ok"}, {"nan 1", 8, "Invalid Line"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Reply reply = ask(37, c.line);
        EXPECT_EQ(reply.code, c.code);
        EXPECT_EQ(reply.payload, c.reply);
    }
    EXPECT_EQ(ask(38, "").code, 38);
    EXPECT_EQ(mLinks.boxTexts(), std::vector<std::string>{"CheckPC"});
}

// The wait before a baud change counts by difference: it holds across the tick wrap.
TEST_F(TransferProtocol, theBaudWaitHoldsAcrossTheTickWrap)
{
    FakeHost host(0xFFFFFFA0u);
    setDeviceHost(&host);
    EXPECT_EQ(ask(28, "38400").code, 28);
    EXPECT_TRUE(settlesAt(38400));
    EXPECT_GE(uint32_t(host.tickCount() - 0xFFFFFFA0u), 250u);
    setDeviceHost(nullptr);
}

// A burst of baud frames between two steps: each step stays short, every frame is answered in
// order, and a change to a new rate waits for the one before it to settle.
TEST_F(TransferProtocol, aBurstOfBaudFramesNeverHoldsAStep)
{
    std::vector<std::string> rates(238, "115200");
    rates.push_back("57600");
    rates.push_back("115200");
    std::string burst;
    for (const std::string& rate : rates)
        burst += frame(28, ++mSequence, rate);
    ASSERT_TRUE(mPort.peer().send(burst));

    using Clock = std::chrono::steady_clock;
    std::vector<Reply> replies;
    // The reply to the last frame leaves only once the change before it has switched the port.
    std::size_t repliesAtSwitch = 0;
    Clock::duration longest{};
    std::string got;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (replies.size() < rates.size() && Clock::now() < end) {
        const auto start = Clock::now();
        serviceSerialPorts();
        longest = std::max(longest, Clock::now() - start);
        if (repliesAtSwitch == 0 && mPort.port().getBaudRate() == 57600)
            repliesAtSwitch = replies.size() + 1;
        got += mPort.peer().read(4096, 1);
        for (Reply reply; takeTransferReply(got, reply);)
            replies.push_back(reply);
    }
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(longest).count(), 300);
    ASSERT_EQ(replies.size(), rates.size());
    for (std::size_t i = 0; i < rates.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(replies[i].code, 28);
        EXPECT_TRUE(replies[i].sound);
        EXPECT_EQ(replies[i].payload, rates[i]);
        EXPECT_EQ(replies[i].sequence, uint16_t(i + 1));
    }
    EXPECT_GE(repliesAtSwitch, 1u);
    EXPECT_LE(repliesAtSwitch, rates.size()) << "the last reply came before the port switched";
    EXPECT_TRUE(settlesAt(115200));
    EXPECT_EQ(mDevice.getPendingBaudRate(), 0);
}

// More replies than the transmit ring holds, asked between two steps: the host reads each whole,
// in order, as the ring drains between steps.
TEST(TransferBurst, repliesLargerThanTheTransmitRingGoOutWhole)
{
    const std::string help = "HELP\r";
    struct Case {
        const char* name;
        bool transferDevice;
        std::string request;
        int32_t count;
    } cases[] = {
        {"bad checksums", true, transferFrame(5, 7, std::string(20, 'x'), 0), 96},
        {"help lines through the transfer device", true, help, 819},
        {"help lines to the host command device", false, help, 819},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rs232ProgrammingDevice device;  // outlives the port, which detaches it
        RecordingPort port;
        if (c.transferDevice) {
            ASSERT_TRUE(port.attachDevice(&device, false));
        }
        std::string burst;
        for (int32_t i = 0; i < c.count; ++i)
            burst += c.request;
        ASSERT_LT(burst.size(), std::size_t(port.rxList().size()));
        port.receive(burst);

        std::string got;
        for (int32_t step = 0; step < 1000 && !port.rxList().isEmpty(); ++step) {
            port.serviceReceive();
            got += port.sent();
        }
        EXPECT_TRUE(port.rxList().isEmpty());
        if (c.request == help) {
            std::size_t lines = 0;
            for (std::size_t at = 0, next; (next = got.find('\r', at)) != std::string::npos; at = next + 1, ++lines) {
                const std::string line = got.substr(at, next - at);
                EXPECT_TRUE(line == "HELP" || line == "VERSION" || line.size() < 3 || line.rfind("@[", 0) == 0 ||
                            line.rfind(" ... |REMOTE", 0) == 0 || line == "BEEP" || line == "ENABLE POE" ||
                            line.rfind("OE ", 0) == 0)
                    << line;
            }
            EXPECT_EQ(lines, std::size_t(11 * c.count));
            EXPECT_EQ(got.back(), '\r');
            continue;
        }
        int32_t whole = 0;
        for (Reply reply; takeTransferReply(got, reply); ++whole) {
            EXPECT_EQ(reply.code, 1);
            EXPECT_TRUE(reply.sound);
            EXPECT_EQ(reply.sequence, uint16_t(whole + 1));
            EXPECT_EQ(reply.payload.rfind("cs=0,", 0), 0u) << reply.payload;
        }
        EXPECT_EQ(whole, c.count);
        EXPECT_TRUE(got.empty());
        EXPECT_EQ(device.getErrorCount(), c.count);
    }
}

}  // namespace
