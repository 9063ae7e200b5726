/*
 * Brings the device layer up on a fake host before each test and takes it down again afterwards.
 * SetUp points the unit's home at a temporary folder, starts the settings store, resets the global
 * settings and then installs the host, the links to the fakes and the event recorder. Raised
 * events go through one callback that appends their names to a shared list, which tests read
 * through raisedEvents. The hardware itself is not started here: the derived fixtures call
 * initializeHardware after this SetUp.
 */
#include "DeviceFixture.h"

#include "devices/DisplaySwitch.h"
#include "geometry/core/Datum.h"
#include "misc/AccessCodes.h"
#include "services/PartModel.h"

#include <vector>

namespace {

std::vector<std::string> gRaised;
std::vector<uint32_t> gSubscriptions;

const char* const kWatchedEvents[] = {
    "MeasureCircle", "SendAll", "SendTwo", "ZeroTwo", "SendThreePlus", "Show DRO Event", "Video DRO Move Event"};

// The second list is the one given at registration. Its slot 0 holds the index into
// kWatchedEvents, so one callback serves every watched name: index 1 records "SendAll".
int32_t recordEvent(ParamList&, ParamList& registered)
{
    int32_t index = 0;
    registered.getInt(0, index);
    gRaised.push_back(kWatchedEvents[index]);
    return 0;
}

// Static storage, because the global frame buffer is handed this memory and outlives a single
// test.
uint32_t gLcd[kScreenWidth * kScreenHeight];

void ensureFrameLayer()
{
    // The layers are allocated once per process. Nothing here clears them between tests, so a test
    // that checks pixels fills the area first.
    if (gFrameBuffer.frameLayer() != nullptr)
        return;
    gFrameBuffer.setSetup(GraphicsSetup());
    gFrameBuffer.attachLcdWindow(nullptr, nullptr, 66, 168, 866, 768, gLcd);
    ASSERT_TRUE(gFrameBuffer.allocateLayerBuffers());
}

// The devices' links to the board, the feature model, the toolkit and the coordinate system, as
// the program's wiring fills them, here through the services whose fakes the fixture installs.
void linkDevicesToTheFakes()
{
    AxisMotionLinks motion;
    // The board decides whether it is read by polling (the embedded manual board is).
    motion.pollBoard = [] { axisBoard().pollEmbeddedBoard(); };
    motion.readCounts = [](int32_t counts[4], int32_t status[4], bool errors[4]) {
        return axisBoard().getCounts(counts, status, errors);
    };
    motion.readOpticalEdgeHold = [](int32_t counts[4], int32_t status[4]) {
        return axisBoard().getOpticalEdgeHold(counts, status);
    };
    motion.featureListShown = [] { return partModel().isFeatureListShown(); };
    motion.countsRead = [](const int32_t counts[4], const int32_t status[4], bool withCounts) {
        if (!gDatum.isValid())
            return;
        gDatum->setStatusValues(status);
        // The statuses are passed on with every reading, the counts only when withCounts is set;
        // otherwise the loop ends before the first axis.
        for (int32_t axis = 0; withCounts && axis < 4; ++axis)
            gDatum->setAxisCount(axis, double(counts[axis]));
    };
    motion.showScaleError = [](const String& text) { return toolkit().showMessageBox(text, 400, 170, 2); };
    setAxisMotionLinks(motion);
    DisplaySwitch display;
    display.off = [] { toolkit().displayOff(); };
    display.on = [] { toolkit().displayOn(); };
    display.isOn = [] { return toolkit().isDisplayOn(); };
    setDisplaySwitch(display);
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
    // Copied into a string because setenv may invalidate the pointer from getenv. An unset
    // variable is kept as an empty string.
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
    linkDevicesToTheFakes();
    gRaised.clear();
    subscribeRecordedEvents();
    mWasRunning = G_moduleState.load();
    G_moduleState = true;
}

void DeviceTest::TearDown()
{
    // Runs while the recorder is still subscribed, so events left waiting by this test are not
    // carried into the next one.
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
    setAxisMotionLinks(AxisMotionLinks());
    setDisplaySwitch(DisplaySwitch());
    setDeviceHost(nullptr);
    gSetupSettings = nullptr;
    CodeDigest::setIterations(CodeDigest::kIterations);
    sramShutdown();
    setenv("TARVO_HOME", mOldHome.c_str(), 1);
}
