#include "platform/boarddrv/DspModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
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

// Over the scene the sensor sees the plate where the camera's crosshair would (stage 0, 0 at scene
// point 500, 400, 10 counts a scene pixel, Y up): hand moves across the plate's left edge (scene
// x 200, X -3000 counts) and a hole's cross half light, each event with the counts past the edge.
TEST_F(DspModelTest, overTheSceneTheSensorSeesThePlateWhereTheStageStands)
{
    Wire w;
    mModel->setOeLightFromScene();
    send(mDevice, 0x12E0, 1, {3});
    struct Move {
        int32_t x, y;
        bool crosses;
        int32_t edgeX;  // the counts the event carries
    };
    const Move moves[] = {
        {-2500, 1000, true, -2500},                               // from the largest hole at 0, 0 onto the plate
        {-3001, 1000, true, -3001},                               // off its left edge onto the back light
        {-3000, 1000, true, -3000},                               // onto the plate at the edge's first count
        {-2600, 1000, false, 0},    {-2000, 1000, true, -2000},   // into the hole at 350, 300
        {-2000, 1000, false, 0},    {-2000, -2000, true, -2000},  // out of it, straight down
    };
    // The hand pushes the stage from where it stands to each place.
    const auto handTo = [&](int32_t x, int32_t y) {
        const double delta[3] = {double(x - mModel->count(0)), double(y - mModel->count(1)), 0.0};
        mModel->moveByHand(delta);
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.x);
        handTo(m.x, m.y);
        EXPECT_EQ(mModel->count(0), m.x);
        EXPECT_EQ(mModel->count(1), m.y);
        ASSERT_EQ(receive(mDevice, w), m.crosses);
        if (m.crosses) {
            EXPECT_EQ(w.code, 0xF080);
            EXPECT_EQ(int32_t(uint32_t(w.words[0]) | uint32_t(w.words[1]) << 16), m.edgeX);
        }
    }
    // A light the test sets ends the scene's: its own crossing, then the stage crosses nothing.
    mModel->setOeLight(0.9);
    EXPECT_TRUE(receive(mDevice, w));
    handTo(-2500, 1000);
    handTo(-3100, 1000);
    EXPECT_FALSE(receive(mDevice, w));
}

namespace {

std::vector<uint16_t> floats(std::initializer_list<float> values)
{
    std::vector<uint16_t> w;
    for (float f : values) {
        uint32_t v;
        std::memcpy(&v, &f, sizeof v);
        w.push_back(uint16_t(v));
        w.push_back(uint16_t(v >> 16));
    }
    return w;
}

std::vector<uint16_t> axisAnd(uint16_t axis, std::vector<uint16_t> words)
{
    words.insert(words.begin(), axis);
    return words;
}

std::vector<uint16_t> int32s(std::initializer_list<int32_t> values)
{
    std::vector<uint16_t> w;
    for (int32_t v : values) {
        w.push_back(uint16_t(uint32_t(v)));
        w.push_back(uint16_t(uint32_t(v) >> 16));
    }
    return w;
}

float floatOf(const std::vector<uint16_t>& w, std::size_t at)
{
    const uint32_t v = uint32_t(w[at]) | uint32_t(w[at + 1]) << 16;
    float f;
    std::memcpy(&f, &v, sizeof f);
    return f;
}

// The PCI board's stage as the program runs it, on the clock the main loop publishes: every axis
// under CNC at 20000 counts a second and 100000 counts a second squared.
class DspStageTest : public DspModelTest {
protected:
    void SetUp() override
    {
        DspModelTest::SetUp();
        bd::setDspStage(mModel);
        bd::publishStageClock(0);
        send(mDevice, 0x07A0, 1, {1, 0x0F});
        for (uint16_t axis = 0; axis < 4; ++axis) {
            std::vector<uint16_t> parameters = axisAnd(axis, floats({20000.0f, 100000.0f, 0, 0, 0, 0, 0}));
            parameters.push_back(0);
            parameters.push_back(0);
            send(mDevice, 0x0720, 2, parameters);
        }
    }
    void TearDown() override
    {
        bd::setDspStage(nullptr);
        bd::unpublishStageClock();
        DspModelTest::TearDown();
    }
    // A main-loop step at the program's clock ms.
    void at(uint32_t ms) { bd::publishStageClock(ms); }
    // The board's events waiting, by index (the code minus 0xF020, over 0x20), with their words.
    std::vector<std::pair<int, std::vector<uint16_t>>> events()
    {
        std::vector<std::pair<int, std::vector<uint16_t>>> out;
        Wire w;
        while (receive(mDevice, w))
            out.push_back({(w.code - 0xF020) / 0x20, w.words});
        return out;
    }
    using Events = std::vector<std::pair<int, std::vector<uint16_t>>>;
    void moveX(float target) { send(mDevice, 0x0F60, 3, axisAnd(0, floats({target}))); }
};

TEST_F(DspStageTest, aMoveRampsToItsTargetAndReportsItsEnd)
{
    moveX(10000.0f);
    at(350);
    EXPECT_EQ(mModel->count(0), 5000) << "half way at half time";
    at(699);
    EXPECT_TRUE(events().empty());
    at(700);
    EXPECT_EQ(events(), (Events{{6, {0}}}));
    EXPECT_EQ(mModel->count(0), 10000);

    // A stop while moving, then a stop at rest.
    moveX(0.0f);
    at(800);
    send(mDevice, 0x07C0, 4, {});
    const int32_t stoppedAt = mModel->count(0);
    EXPECT_GT(stoppedAt, 0);
    EXPECT_LT(stoppedAt, 10000);
    at(2000);
    EXPECT_EQ(mModel->count(0), stoppedAt);
    send(mDevice, 0x07C0, 5, {});
    EXPECT_EQ(events(), (Events{{6, {1}}, {6, {10}}}));

    // The readout answers the moved counts.
    send(mDevice, 0xEE20, 6, {});
    Wire w;
    ASSERT_TRUE(receive(mDevice, w));
    EXPECT_EQ(int32_t(uint32_t(w.words[0]) | uint32_t(w.words[1]) << 16), stoppedAt);

    // An axis CNC left off stays; a relative four-axis move goes from where the axes are.
    send(mDevice, 0x07A0, 7, {0, 0x02});
    send(mDevice, 0x0700, 8, floats({-1000.0f, 500.0f, 0, 0}));
    at(3000);
    EXPECT_EQ(mModel->count(0), stoppedAt - 1000);
    EXPECT_EQ(mModel->count(1), 0);
    EXPECT_EQ(events(), (Events{{6, {0}}}));
}

// A camera frame delivered after later steps takes the stage where it stood at its own tick:
// on the path between the two steps around it, not where the stage has gone since.
TEST_F(DspStageTest, theCountsOfAPastTickLieOnThePathBetweenItsSteps)
{
    moveX(40000.0f);
    at(500);
    at(540);
    at(600);
    EXPECT_EQ(mModel->count(0), 10000) << "the ramp's 2000 counts, then 20000 counts a second";
    int32_t counts[3] = {};
    mModel->countsAt(520, counts);
    EXPECT_EQ(counts[0], 8400);
    mModel->countsAt(540, counts);
    EXPECT_EQ(counts[0], 8800);
    mModel->countsAt(650, counts);
    EXPECT_EQ(counts[0], 10000) << "past the last step: where the stage stands";
    mModel->countsAt(0, counts);
    EXPECT_EQ(counts[0], 0);
}

TEST_F(DspStageTest, aMoveThatCannotArriveEndsAtTheTimeOut)
{
    send(mDevice, 0x1620, 3, floats({2.0f}));
    send(mDevice, 0x0D80, 4, axisAnd(0, floats({0.0f})));
    moveX(10000.0f);
    at(1999);
    EXPECT_TRUE(events().empty());
    at(2000);
    EXPECT_EQ(events(), (Events{{6, {14}}}));
    EXPECT_EQ(mModel->count(0), 0);

    // A stalled axis does not move either.
    send(mDevice, 0x0D80, 5, axisAnd(0, floats({20000.0f})));
    mModel->setStalled(0, true);
    moveX(10000.0f);
    at(4000);
    EXPECT_EQ(events(), (Events{{6, {14}}}));
    EXPECT_EQ(mModel->count(0), 0);
}

TEST_F(DspStageTest, fencesEndsOfTravelAndMarksStopOrReport)
{
    // An active fence at 5000: the axis stops on it, event 13 and no end of move.
    send(mDevice, 0x0A20, 3, axisAnd(0, [] {
             std::vector<uint16_t> w = {1};
             for (uint16_t v : int32s({5000, -5000}))
                 w.push_back(v);
             return w;
         }()));
    moveX(10000.0f);
    at(2000);
    EXPECT_EQ(events(), (Events{{13, {}}}));
    EXPECT_EQ(mModel->count(0), 5000);
    send(mDevice, 0x0A20, 4, axisAnd(0, {0, 0, 0, 0, 0}));

    // A mark crossed unarmed says nothing; armed it is event 8 with the axis and its count.
    mModel->setReferenceMarks(0, {7000, 9000});
    moveX(8000.0f);
    at(3000);
    EXPECT_EQ(events(), (Events{{6, {0}}}));
    send(mDevice, 0x0EC0, 5, {0x0010});
    moveX(10000.0f);
    at(4000);
    EXPECT_EQ(events(), (Events{{8, axisAnd(0, int32s({9000}))}, {6, {0}}}));

    // At the end of its travel: event 5 without a switch, event 2 with the switch's bit with one.
    mModel->setTravel(0, -10000, 12000);
    moveX(100000.0f);
    at(5000);
    EXPECT_EQ(events(), (Events{{5, {0}}}));
    EXPECT_EQ(mModel->count(0), 12000);
    send(mDevice, 0x0500, 6, {0, 4});  // X limit #1, at the low end
    send(mDevice, 0x0F60, 7, axisAnd(0, floats({-100000.0f})));
    at(7000);
    EXPECT_EQ(events(), (Events{{8, axisAnd(0, int32s({9000}))}, {8, axisAnd(0, int32s({7000}))}, {2, {0x0020, 0}}}));
    EXPECT_EQ(mModel->count(0), -10000);
}

// Z jogs at its fraction of the axis velocity while jog mode is on, and ends at its travel.
TEST_F(DspStageTest, zJogsWhileJogModeIsOn)
{
    // "Set Jog Velocity" then "Enable Jog Mode", as the command table names them.
    send(mDevice, 0x1A40, 3, floats({-0.5f}));
    send(mDevice, 0x1A20, 4, {1});
    at(1000);
    EXPECT_EQ(mModel->count(2), -10000);
    EXPECT_TRUE(mModel->isMoving());
    send(mDevice, 0x1A20, 5, {0});
    at(2000);
    EXPECT_EQ(mModel->count(2), -10000);
    EXPECT_FALSE(mModel->isMoving());
    EXPECT_TRUE(events().empty());
    mModel->setTravel(2, -12000, 0);
    send(mDevice, 0x1A20, 6, {1});
    at(3000);
    EXPECT_EQ(mModel->count(2), -12000);
    EXPECT_EQ(events(), (Events{{5, {2}}}));
}

TEST_F(DspStageTest, theProbeInputSendsTheCountsAndTheLastMovesDirection)
{
    moveX(4000.0f);
    at(1000);
    events();
    mModel->setProbeInput(true);
    mModel->setProbeInput(true);
    const Events hits = events();
    ASSERT_EQ(hits.size(), 1u) << "only going active";
    EXPECT_EQ(hits[0].first, 0);
    ASSERT_EQ(hits[0].second.size(), 17u);
    EXPECT_EQ(std::vector<uint16_t>(hits[0].second.begin(), hits[0].second.begin() + 8), int32s({4000, 0, 0, 0}));
    EXPECT_EQ(floatOf(hits[0].second, 8), 1.0f);
    EXPECT_EQ(floatOf(hits[0].second, 10), 0.0f);
    EXPECT_EQ(floatOf(hits[0].second, 12), 0.0f);
    mModel->setProbeInput(false);
    EXPECT_TRUE(events().empty());
}

// The default scene in counts: the 2 mm stylus ball (radius 2000) meets the 20 mm sphere (radius
// 20000, centre 0, 0, -30000) at 22000 from its centre, the 25 mm ball (centre 0, 90000, -70000)
// at 27000, the block's left face (X 40000) at X 38000 and its top (Z -40000) at Z -38000.
TEST(ProbeScene, theBallMeetsTheFirstSurfaceOnItsPath)
{
    bd::ProbeScene scene = bd::defaultProbeScene();
    struct Case {
        const char* name;
        double from[3];
        double to[3];
        double contact[3];  // NAN: no contact
    } cases[] = {
        {"down onto the sphere's top", {0, 0, 0}, {0, 0, -20000}, {0, 0, -8000}},
        {"along X onto the sphere's equator", {-30000, 0, -30000}, {0, 0, -30000}, {-22000, 0, -30000}},
        {"along Y onto the ball's equator", {0, 50000, -70000}, {0, 70000, -70000}, {0, 63000, -70000}},
        {"onto the block's left face", {30000, 0, -60000}, {45000, 0, -60000}, {38000, 0, -60000}},
        {"down onto the block's top", {70000, 0, -30000}, {70000, 0, -50000}, {70000, 0, -38000}},
        {"the nearer of two solids", {-30000, 0, -30000}, {60000, 0, -30000}, {-22000, 0, -30000}},
        {"past the sphere", {-30000, 23000, -30000}, {30000, 23000, -30000}, {NAN, NAN, NAN}},
        {"short of the face", {30000, 0, -60000}, {37999, 0, -60000}, {NAN, NAN, NAN}},
        {"out of the material", {0, 0, -9000}, {0, 0, 0}, {NAN, NAN, NAN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double t = scene.firstContact(c.from, c.to);
        if (std::isnan(c.contact[0])) {
            EXPECT_LT(t, 0.0);
            continue;
        }
        ASSERT_GE(t, 0.0);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(c.from[i] + t * (c.to[i] - c.from[i]), c.contact[i], 1e-6) << "axis " << i;
    }
    // Over a block's edge the ball meets the rounded corner: at 45 degrees, a radius from the edge.
    const double from[3] = {30000, 0, -30000};
    const double to[3] = {40000, 0, -40000};
    const double t = scene.firstContact(from, to);
    ASSERT_GE(t, 0.0);
    EXPECT_NEAR(40000.0 - (from[0] + t * 10000.0), 2000.0 / std::sqrt(2.0), 1e-6);
    const double inside[3] = {0, 0, -8500};
    const double clear[3] = {0, 0, -7500};
    EXPECT_TRUE(scene.touches(inside));
    EXPECT_FALSE(scene.touches(clear));
}

// The probe on the stage: a hand's push or a commanded move that brings the ball onto a surface
// sends event 0 with the counts where it met it and the move's direction; the input stays active
// while the ball is in the material and springs back when it is clear.
TEST_F(DspStageTest, theProbeTriggersWhereTheBallMeetsTheSceneOnTheStagesPath)
{
    bd::ProbeScene scene = bd::defaultProbeScene();
    scene.mounted = true;
    mModel->setProbeScene(scene);
    events();

    // Servos hold the axes: the hand moves nothing.
    const double down[3] = {0, 0, -9000};
    mModel->moveByHand(down);
    EXPECT_EQ(mModel->count(2), 0);
    send(mDevice, 0x07A0, 3, {0, 0x0F});
    mModel->moveByHand(down);
    EXPECT_EQ(mModel->count(2), -9000) << "the stylus overtravels";
    Events hits = events();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].first, 0);
    ASSERT_EQ(hits[0].second.size(), 17u);
    EXPECT_EQ(std::vector<uint16_t>(hits[0].second.begin(), hits[0].second.begin() + 8), int32s({0, 0, -8000, 0}));
    EXPECT_EQ(floatOf(hits[0].second, 8), 0.0f);
    EXPECT_EQ(floatOf(hits[0].second, 12), -1.0f);
    EXPECT_TRUE(mModel->probeInput());
    const double deeper[3] = {0, 0, -500};
    mModel->moveByHand(deeper);
    EXPECT_TRUE(events().empty()) << "still deflected";
    const double back[3] = {0, 0, 2000};
    mModel->moveByHand(back);
    EXPECT_FALSE(mModel->probeInput());
    EXPECT_TRUE(events().empty());
    // Round the sphere's top to its equator's level.
    const double left[3] = {-30000, 0, 0};
    const double down2[3] = {0, 0, -22500};
    mModel->moveByHand(left);
    mModel->moveByHand(down2);
    ASSERT_TRUE(events().empty());
    EXPECT_EQ(mModel->count(2), -30000);
    const double in[3] = {10000, 0, 0};
    mModel->moveByHand(in);
    hits = events();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(std::vector<uint16_t>(hits[0].second.begin(), hits[0].second.begin() + 8),
              int32s({-22000, 0, -30000, 0}));
    EXPECT_EQ(floatOf(hits[0].second, 8), 1.0f);

    // A commanded move stops on the hit, backs off by the retract distance and ends with 6 [4].
    const double out[3] = {-10000, 0, 0};
    mModel->moveByHand(out);
    send(mDevice, 0x07A0, 4, {1, 0x0F});
    send(mDevice, 0x0DC0, 5, floats({300.0f}));
    const uint32_t start = 10000;
    at(start);
    moveX(0.0f);
    at(start + 2000);
    hits = events();
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].first, 0);
    EXPECT_EQ(std::vector<uint16_t>(hits[0].second.begin(), hits[0].second.begin() + 8),
              int32s({-22000, 0, -30000, 0}));
    EXPECT_EQ(hits[1], (std::pair<int, std::vector<uint16_t>>{6, {4}}));
    EXPECT_EQ(mModel->count(0), -22300);
    EXPECT_FALSE(mModel->probeInput());
    EXPECT_FALSE(mModel->isMoving());

    // Without a probe on the quill nothing triggers.
    mModel->setProbeScene(bd::defaultProbeScene());
    moveX(0.0f);
    at(start + 5000);
    EXPECT_EQ(events(), (Events{{6, {0}}}));
    EXPECT_EQ(mModel->count(0), 0);
}

TEST_F(DspStageTest, queriesAnswerFromTheStageAndZoomMovesEndLater)
{
    mModel->setDriveVoltage(1, 2.5);
    send(mDevice, 0xECC0, 3, {1});
    Wire w;
    ASSERT_TRUE(receive(mDevice, w));
    ASSERT_EQ(w.words.size(), 10u);
    EXPECT_EQ(floatOf(w.words, 0), 2.5f);
    EXPECT_EQ(floatOf(w.words, 4), 20000.0f);
    const uint16_t positioner[4] = {1, 2, 3, 4};
    mModel->setPositionerCounts(positioner, 9);
    send(mDevice, 0xED40, 4, {});
    ASSERT_TRUE(receive(mDevice, w));
    EXPECT_EQ(w.words, (std::vector<uint16_t>{1, 2, 3, 4, 9}));
    const double volts[4] = {0.5, -1.0, 2.0, 0.0};
    mModel->setJoystickVoltages(volts);
    send(mDevice, 0xED60, 5, {});
    ASSERT_TRUE(receive(mDevice, w));
    EXPECT_EQ(w.words, floats({0.5f, -1.0f, 2.0f, 0.0f}));

    // The zoom runs at its top velocity, 1000 counts a second, from 100 counts at power-on, then
    // settles for 250 ms.
    mModel->setZoomResult(3, 250);
    std::vector<uint16_t> zoom = {0, 1000};
    for (uint16_t word : floats({1000.0f}))
        zoom.push_back(word);
    zoom.resize(14, 0);
    send(mDevice, 0x0E20, 6, zoom);
    send(mDevice, 0x0E60, 7, {0, 500});
    at(649);
    EXPECT_TRUE(events().empty());
    at(650);
    EXPECT_EQ(events(), (Events{{7, {0, 3}}}));
    mModel->setZoomResult(1, 250);
    send(mDevice, 0x0E40, 8, {0});
    at(1399);
    EXPECT_TRUE(events().empty()) << "home is 500 counts away";
    at(1400);
    EXPECT_EQ(events(), (Events{{7, {0, 1}}}));
    send(mDevice, 0x0E60, 9, {0, 800});
    at(1600);
    send(mDevice, 0x0E80, 10, {0});
    send(mDevice, 0x0E40, 11, {0});
    at(2049);
    EXPECT_TRUE(events().empty()) << "stopped at 200 counts, homed from there";
    at(2050);
    EXPECT_EQ(events(), (Events{{7, {0, 1}}}));
    send(mDevice, 0x0E60, 12, {0, 300});
    send(mDevice, 0x0E80, 13, {0});
    at(5000);
    EXPECT_TRUE(events().empty()) << "cancelled";
}

TEST_F(DspStageTest, unusableDatagramsMoveNothingAndRefusedEventsWait)
{
    send(mDevice, 0x0F60, 3, {0, 0});
    send(mDevice, 0x0F60, 4, axisAnd(0, floats({std::numeric_limits<float>::quiet_NaN()})));
    send(mDevice, 0x06E0, 5, floats({1.0f, std::numeric_limits<float>::infinity(), 0, 0}));
    at(2000);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(mModel->count(0), 0);
    const std::vector<std::string> notes = mModel->notes();
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0], "0x0F60 with 2 words: too few words, nothing moves");
    EXPECT_EQ(notes[1], "0x0F60 with 3 words: target not finite, nothing moves");

    // A driver queue of one: the second mark waits until the first is taken.
    bd::SimulatedBoardConfig config;
    config.datagramQueue = 1;
    bd::closeDevice(mDevice);
    mBoard = bd::installSimulatedBoard(bd::kPciDeviceName, config);
    mModel = bd::DspModel::attach(mBoard);
    mDevice = bd::openDevice(bd::kPciDeviceName);
    bd::setDspStage(mModel);
    at(0);
    send(mDevice, 0x07A0, 1, {1, 0x01});
    send(mDevice, 0x0D80, 2, axisAnd(0, floats({10000.0f})));
    mModel->setReferenceMarks(0, {100, 200});
    send(mDevice, 0x0EC0, 3, {0x0010});
    moveX(300.0f);
    at(1000);
    Wire w;
    ASSERT_TRUE(receive(mDevice, w));
    EXPECT_EQ(w.code, 0xF120);
    EXPECT_EQ(w.words[1], 100);
    EXPECT_FALSE(receive(mDevice, w));
    at(1010);
    ASSERT_TRUE(receive(mDevice, w));
    EXPECT_EQ(w.words[1], 200);
    at(1020);
    ASSERT_TRUE(receive(mDevice, w));
    EXPECT_EQ(w.code, 0xF0E0);
}

// A stage described with ends, switches and a following-error limit: it starts at its power-on
// place; an end with a switch the host enabled stops the axis with event 2, an end without a
// switch is a hard stop whose following error comes once the path is the limit beyond it.
TEST_F(DspStageTest, aDescribedStageStopsAtItsEndsAsItsSwitchesAndItsLimitSay)
{
    bd::StageDescription stage;
    stage.axes[0] = {true, {-1000, 20000}, true, {500}, 300, 2000};
    stage.axes[1] = {true, {-1000, 20000}, false, {}, 0, 2000};
    mModel->describe(stage);
    EXPECT_EQ(mModel->count(0), 300);
    send(mDevice, 0x0500, 3, {1, 4});  // X limit #2, at the high end
    send(mDevice, 0x0500, 4, {3, 4});  // Y limit #2: Y has no switches
    moveX(100000.0f);
    at(2000);
    EXPECT_EQ(events(), (Events{{2, {0x0040, 0}}}));
    EXPECT_EQ(mModel->count(0), 20000);

    // Y to its hard stop at 20000 counts: its path is 2000 counts beyond it 100 ms later.
    send(mDevice, 0x0F60, 5, axisAnd(1, floats({100000.0f})));
    at(3100);  // the ramp's 2000 counts, then 18000 at full speed: on the stop
    at(3150);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(mModel->count(1), 20000);
    at(3250);
    EXPECT_EQ(events(), (Events{{5, {1}}}));
    EXPECT_EQ(mModel->count(1), 20000);

    // A stalled axis lags its path: the following error too.
    mModel->setStalled(0, true);
    moveX(0.0f);
    at(5000);
    EXPECT_EQ(events(), (Events{{5, {0}}}));
    EXPECT_EQ(mModel->count(0), 20000);
}

// The stage runs on the clock the host shell publishes: a step of the attached stage's clock
// moves it and sends the move's end; a stage not attached moves on the host's next exchange, a
// query too, whose reply comes after the events that fell due.
TEST_F(DspModelTest, theStageRunsOnThePublishedClockAndEachExchange)
{
    bd::publishStageClock(5000);
    send(mDevice, 0x07A0, 1, {1, 0x01});
    send(mDevice, 0x0D80, 2, axisAnd(0, floats({1000.0f})));
    send(mDevice, 0x0F60, 3, axisAnd(0, floats({500.0f})));
    bd::setDspStage(mModel);
    bd::publishStageClock(5250);
    EXPECT_EQ(mModel->count(0), 250);
    bd::publishStageClock(6000);
    EXPECT_EQ(mModel->count(0), 500);
    Wire w;
    ASSERT_TRUE(receive(mDevice, w));
    EXPECT_EQ(w.code, 0xF0E0);

    bd::setDspStage(nullptr);
    send(mDevice, 0x0F60, 4, axisAnd(0, floats({0.0f})));
    bd::publishStageClock(7000);
    EXPECT_EQ(mModel->count(0), 500) << "not attached: no exchange yet";
    send(mDevice, 0xEE20, 5, {});
    bd::unpublishStageClock();
    ASSERT_TRUE(receive(mDevice, w));
    EXPECT_EQ(w.code, 0xF0E0) << "the move's end first";
    ASSERT_TRUE(receive(mDevice, w));
    EXPECT_EQ(w.code, 0xEE20);
    EXPECT_EQ(w.words[0], 0);
}

}  // namespace

namespace {

std::vector<std::string> gTraced;

void traceLine(const char* line) { gTraced.push_back(line); }

}  // namespace

// The stage's own account in the program's log: each move's start and end, a jog and the zoom's
// end, on the stage's clock with its counts.
TEST_F(DspStageTest, theStageLogsItsMovesJogsAndZoomOnItsClock)
{
    gTraced.clear();
    bd::setStageLogHook(traceLine);
    moveX(10000.0f);
    at(700);
    send(mDevice, 0x0A20, 3, axisAnd(1, [] {
             std::vector<uint16_t> w = {1};
             for (uint16_t v : int32s({2000, -2000}))
                 w.push_back(v);
             return w;
         }()));
    send(mDevice, 0x06E0, 4, floats({10000.0f, 5000.0f, 0, 0}));
    at(2000);
    send(mDevice, 0x1A40, 5, floats({0.5f}));
    send(mDevice, 0x1A20, 6, {1});
    at(2100);
    send(mDevice, 0x1A20, 7, {0});
    std::vector<uint16_t> zoom = {0, 1000};
    for (uint16_t word : floats({1000.0f}))
        zoom.push_back(word);
    zoom.resize(14, 0);
    send(mDevice, 0x0E20, 8, zoom);
    send(mDevice, 0x0E60, 9, {0, 200});
    at(5000);
    bd::setStageLogHook(nullptr);
    EXPECT_EQ(gTraced, (std::vector<std::string>{
                           "SimulatedStage: 0 ms, X 0 Y 0 Z 0: a move of axis 0 starts to 10000",
                           "SimulatedStage: 700 ms, X 10000 Y 0 Z 0: the move ends arrived",
                           "SimulatedStage: 700 ms, X 10000 Y 0 Z 0: a move starts to X 10000 Y 5000 Z 0",
                           "SimulatedStage: 2000 ms, X 10000 Y 2000 Z 0: the move ends on the software fence",
                           "SimulatedStage: 2000 ms, X 10000 Y 2000 Z 0: Z jogs",
                           "SimulatedStage: 2100 ms, X 10000 Y 2000 Z 1000: Z's jog ends",
                           "SimulatedStage: 5000 ms, X 10000 Y 2000 Z 1000: the zoom stands at 200",
                       }));
    events();
}
