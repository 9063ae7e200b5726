#include "DeviceFixture.h"

#include "misc/AccessCodes.h"

#include <vector>

namespace {

std::vector<std::string> gRaised;
std::vector<uint32_t> gSubscriptions;

const char* const kWatchedEvents[] = {
    "MeasureCircle", "SendAll", "SendTwo", "ZeroTwo", "SendThreePlus", "Show DRO Event", "Video DRO Move Event"};

int32_t recordEvent(ParamList&, ParamList& registered)
{
    int32_t index = 0;
    registered.getInt(0, index);
    gRaised.push_back(kWatchedEvents[index]);
    return 0;
}

uint32_t gLcd[kScreenWidth * kScreenHeight];

void ensureFrameLayer()
{
    if (gFrameBuffer.frameLayer() != nullptr)
        return;
    gFrameBuffer.setSetup(GraphicsSetup());
    gFrameBuffer.attachLcdWindow(nullptr, nullptr, 66, 168, 866, 768, gLcd);
    ASSERT_TRUE(gFrameBuffer.allocateLayerBuffers());
}

}  // namespace

std::vector<std::string>& raisedEvents() { return gRaised; }

void subscribeRecordedEvents()
{
    for (int32_t i = 0; i < int32_t(sizeof kWatchedEvents / sizeof kWatchedEvents[0]); ++i) {
        ParamList reg;
        reg.setInt(0, i);
        gSubscriptions.push_back(EVT_Register(kWatchedEvents[i], 5, true, recordEvent, reg));
    }
}

void DeviceTest::SetUp()
{
    const char* old = std::getenv("TARVO_HOME");
    mOldHome = old != nullptr ? old : "";
    setenv("TARVO_HOME", mHome.path().c_str(), 1);
    ASSERT_TRUE(initializeSramApi());
    gSystemConfig = SystemConfig();
    gLampSettings = LampSettings();
    // The access codes' digests at full strength cost seconds per test under the sanitizers.
    CodeDigest::setIterations(16);
    gSetupSettings = new SetupSettings();
    ensureFrameLayer();
    setDeviceHost(&mHost);
    mBeeper.host = &mHost;
    gInputEvents.clear();
    resetAxisMotionState();
    gRaised.clear();
    subscribeRecordedEvents();
    mWasRunning = G_moduleState.load();
    G_moduleState = true;
}

void DeviceTest::TearDown()
{
    EVT_ProcessEvents();
    G_moduleState = mWasRunning;
    for (uint32_t id : gSubscriptions)
        EVT_Unregister(id);
    gSubscriptions.clear();
    shutdownHardware();
    delete gScreenSaver;
    gScreenSaver = nullptr;
    gTimerCmdList.clear();
    setBoardServiceHook(nullptr);
    setDeviceHost(nullptr);
    gSetupSettings = nullptr;
    CodeDigest::setIterations(CodeDigest::kIterations);
    sramShutdown();
    setenv("TARVO_HOME", mOldHome.c_str(), 1);
}
