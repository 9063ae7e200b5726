#include "platform/boarddrv/DspModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace bd = platform::boarddrv;

namespace {

struct Wire {
    uint32_t status = 0;
    uint32_t id = 0;
    uint16_t code = 0;
    std::vector<uint16_t> words;
};

// One datagram sent the way the driver takes it; the board's answer status comes back.
uint32_t send(bd::DeviceHandle h, uint16_t code, uint32_t id, const std::vector<uint16_t>& words)
{
    uint8_t block[bd::kDatagramBytes] = {};
    block[4] = uint8_t(id);
    block[5] = uint8_t(id >> 8);
    const uint16_t command = uint16_t(code | words.size());
    block[8] = uint8_t(command);
    block[9] = uint8_t(command >> 8);
    for (std::size_t i = 0; i < words.size(); ++i) {
        block[10 + 2 * i] = uint8_t(words[i]);
        block[11 + 2 * i] = uint8_t(words[i] >> 8);
    }
    EXPECT_EQ(bd::ioControl(h, bd::kSendDatagram, block, sizeof block, block, sizeof block, nullptr), 0);
    return block[0];
}

bool receive(bd::DeviceHandle h, Wire& w)
{
    uint8_t block[bd::kDatagramBytes] = {};
    EXPECT_EQ(bd::ioControl(h, bd::kGetDatagram, nullptr, 0, block, sizeof block, nullptr), 0);
    auto le16 = [&](int at) { return uint16_t(block[at] | block[at + 1] << 8); };
    w.status = le16(0) | uint32_t(le16(2)) << 16;
    w.id = le16(4) | uint32_t(le16(6)) << 16;
    w.code = uint16_t(le16(8) & 0xFFE0);
    w.words.clear();
    for (int i = 0; i < (le16(8) & 0x1F); ++i)
        w.words.push_back(le16(10 + 2 * i));
    return w.status != 0;
}

class DspModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bd::removeSimulatedBoards();
        mBoard = bd::installSimulatedBoard(bd::kPciDeviceName);
        mModel = bd::DspModel::attach(mBoard);
        mDevice = bd::openDevice(bd::kPciDeviceName);
        ASSERT_NE(mDevice, bd::kInvalidDevice);
    }
    void TearDown() override
    {
        bd::closeDevice(mDevice);
        bd::removeSimulatedBoards();
    }
    std::shared_ptr<bd::SimulatedBoard> mBoard;
    std::shared_ptr<bd::DspModel> mModel;
    bd::DeviceHandle mDevice = bd::kInvalidDevice;
};

TEST_F(DspModelTest, queriesAreAnsweredUnderTheirIdAndCommandsOnlyLogged)
{
    // The packet test: 12344 and 122.456f come back one more.
    const std::vector<uint16_t> packet = {0xAAAA, 0x5555, 0, 0xFFFF, 0x6666, 0x9999, 12344, 0, 0xE979, 0x42F4};
    EXPECT_EQ(send(mDevice, 0xEEE0, 41, packet), 1u);
    Wire w;
    ASSERT_TRUE(receive(mDevice, w));
    EXPECT_EQ(w.id, 41u);
    EXPECT_EQ(w.code, 0xEEE0);
    ASSERT_EQ(w.words.size(), 10u);
    EXPECT_EQ(std::vector<uint16_t>(w.words.begin(), w.words.begin() + 6),
              std::vector<uint16_t>(packet.begin(), packet.begin() + 6));
    EXPECT_EQ(w.words[6], 12345);
    float f;
    uint32_t bits = w.words[8] | uint32_t(w.words[9]) << 16;
    std::memcpy(&f, &bits, sizeof f);
    EXPECT_EQ(f, 122.456f + 1.0f);

    EXPECT_EQ(send(mDevice, 0x0D80, 42, {1, 2, 3}), 1u);
    EXPECT_FALSE(receive(mDevice, w)) << "a command is not answered";
    EXPECT_EQ(mBoard->sentCount(), 0u) << "the model takes what the host sends";
    auto log = mModel->commands();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].code, 0x0D80);
    EXPECT_EQ(log[1].id, 42u);
    EXPECT_EQ(log[1].words, (std::vector<uint16_t>{1, 2, 3}));
}

TEST_F(DspModelTest, anUnknownQueryIsReportedAndFaultsChangeTheReply)
{
    Wire w;
    send(mDevice, 0xE000, 5, {});
    ASSERT_TRUE(receive(mDevice, w));
    EXPECT_EQ(w.code, 0xF000);
    EXPECT_EQ(w.words, std::vector<uint16_t>{0xE000});

    mModel->injectReplyFault(0, bd::DspModel::ReplyFault::NoReply);
    send(mDevice, 0xEEC0, 6, {});
    EXPECT_FALSE(receive(mDevice, w));
    mModel->injectReplyFault(0xEEA0, bd::DspModel::ReplyFault::ShortReply);
    send(mDevice, 0xEEA0, 7, {});
    ASSERT_TRUE(receive(mDevice, w));
    EXPECT_EQ(w.words.size(), 8u);
    send(mDevice, 0xEEA0, 8, {});
    ASSERT_TRUE(receive(mDevice, w));
    EXPECT_EQ(w.words.size(), 9u) << "the fault was for one query";

    ASSERT_TRUE(mModel->pciStart());
    ASSERT_TRUE(receive(mDevice, w));
    EXPECT_EQ(w.code, 0xF1A0);
    EXPECT_TRUE(w.words.empty());

    // Detached, the board queues what it is sent again.
    mModel->detach();
    send(mDevice, 0xEEC0, 9, {});
    EXPECT_EQ(mBoard->sentCount(), 1u);
    EXPECT_FALSE(receive(mDevice, w));
}

}  // namespace

// The optical-edge sensor: the pots come complemented, a channel's level is light x 16 x (pot + 1)
// and the comparator's word follows the selector; a crossing of half light while running is the
// board's event 3.
TEST_F(DspModelTest, theOpticalEdgeSensorAnswersByItsSettings)
{
    Wire w;
    EXPECT_EQ(send(mDevice, 0xE900, 1, {}), 1u);
    ASSERT_TRUE(receive(mDevice, w));
    EXPECT_EQ(w.words, std::vector<uint16_t>{2});

    // Light 0.5 at pot 1 = 133 and pot 0 = 255: screen level 1072, reference level 2048.
    mModel->setOeLight(0.5);
    send(mDevice, 0x1300, 2, {122});
    send(mDevice, 0x1320, 3, {0});
    EXPECT_EQ(mModel->oePot(1), 133);
    EXPECT_EQ(mModel->oePot(0), 255);
    struct Case {
        uint16_t selector;
        uint16_t dacCode;
        uint16_t dac;
        bool light;
    };
    const Case cases[] = {
        {0, 0x1260, 1071, true},  {0, 0x1260, 1072, false}, {1, 0x1280, 1000, true},
        {1, 0x1280, 1100, false}, {2, 0x12C0, 2048, true},  {2, 0x12C0, 2047, false},
        {3, 0x12C0, 2047, true},  {5, 0x12C0, 2048, false}, {4, 0x12C0, 0, false},
    };
    uint32_t id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        send(mDevice, 0x12E0, id++, {c.selector});
        send(mDevice, c.dacCode, id++, {c.dac});
        EXPECT_EQ(send(mDevice, 0xEC80, id, {}), 1u);
        ASSERT_TRUE(receive(mDevice, w));
        ASSERT_EQ(w.words.size(), 5u);
        EXPECT_EQ(w.words[1] != 0, c.light);
    }

    // Running (selector 3): only a crossing of half light is an event, with the counts first.
    mModel->setOeLight(0.1);
    EXPECT_FALSE(receive(mDevice, w)) << "not running";
    send(mDevice, 0x12E0, id++, {3});
    mModel->setCount(0, 70000);
    mModel->setOeLight(0.3);
    mModel->setOeLight(0.9);
    ASSERT_TRUE(receive(mDevice, w));
    EXPECT_EQ(w.code, 0xF080);
    ASSERT_EQ(w.words.size(), 25u);
    EXPECT_EQ(uint32_t(w.words[0]) | uint32_t(w.words[1]) << 16, 70000u);
    EXPECT_FALSE(receive(mDevice, w));
    mModel->setOeLight(0.1);
    ASSERT_TRUE(receive(mDevice, w));
    EXPECT_EQ(w.code, 0xF080);
}
