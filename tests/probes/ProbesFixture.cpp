#include "ProbesFixture.h"

#include "measure/MeasureService.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/ParamList.h"
#include "screens/core/MainHandlers.h"
#include "screens/core/MainTopLeftWindow.h"
#include "services/Probes.h"
#include "storage/SramManager.h"
#include "support/ProbeTouchWords.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"
#include "text/TextList.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// Bus commands and changeProbe calls share this list, so a test sees them in the order they ran.
std::vector<std::string> gProbeCommands;

// One handler serves every name in kProbeCommands: the name comes from the parameters given at
// registration, the argument from the call. "Teach Probe" called with 3 is recorded as "Teach
// Probe 3", and without parameters as "Teach Probe -1".
int32_t recordProbeCommand(ParamList& input, ParamList&, ParamList& registered)
{
    const char* name = nullptr;
    void* pointer = nullptr;
    if (registered.getPointer(0, pointer))
        name = static_cast<const char*>(pointer);
    int16_t argument = -1;
    if (input.count() > 0)
        input.getShort(0, argument);
    gProbeCommands.push_back(std::string(name != nullptr ? name : "?") + " " + std::to_string(argument));
    return 1;
}

// The probes' service, recording each change of probe asked (as "changeProbe") instead of running
// the Teach Probe window's loop.
struct RecordingProbes final : Probes {
    // Bound when the global is constructed, before SetUp installs the recorder as the service, so
    // the forwarded calls do not come back to the recorder.
    Probes& real = probesService();
    bool isCalibrating() override { return real.isCalibrating(); }
    bool isLocatingSphere() override { return real.isLocatingSphere(); }
    bool isProbeWindowOpen() override { return real.isProbeWindowOpen(); }
    void probeWindowButton(int32_t page) override { real.probeWindowButton(page); }
    void changeProbe() override { gProbeCommands.push_back("changeProbe"); }
    bool isOpticalEdgeActive() override { return real.isOpticalEdgeActive(); }
    bool opticalEdgeKeyPress(int32_t key) override { return real.opticalEdgeKeyPress(key); }
    void drawEdgeIcon(DeviceContext& context, int32_t x, int32_t y) override { real.drawEdgeIcon(context, x, y); }
    bool isOeDistanceCalMeasuring() override { return real.isOeDistanceCalMeasuring(); }
    void oeDistanceCalMeasure(double xyLength) override { real.oeDistanceCalMeasure(xyLength); }
    bool isOeCrossCalMeasuring() override { return real.isOeCrossCalMeasuring(); }
    void oeCrossCalMeasure(double x, double y) override { real.oeCrossCalMeasure(x, y); }
} gRecordingProbes;

const char* const kProbeCommands[] = {"Teach Probe", "Change Probe Button", "Locate Now", "Reset Probe Data"};

// Each event's words live until cleared: the event carries a pointer to them.
std::mutex gBoardEventGuard;
// A deque leaves its elements in place when it grows at the end, so pointers already handed to
// queued events stay valid; a vector could move them.
std::deque<std::array<uint16_t, 32>> gBoardEventWords;
std::atomic<size_t> gBoardEventsQueued{0};

}  // namespace

void ProbesTest::SetUp()
{
    MeasureTest::SetUp();
    mWasPending = isMainStartupPending();
    testUnit().setMainStartupPending(false);
    gSystemConfig.setFull3D(true);
    gProbeSettings = ProbeSettings();
    gProbeHolderManager = CountPtr<ProbeHolderManager>();
    gAxisBd = &mBoard;
    gCncBd = &mBoard;
    // touchAt divides by the same 0.001 mm per count, so the two must change together.
    for (int axis = 0; axis < 3; ++axis)
        gSetupSettings->setEncoderResolution(axis, 0.001);
    mProbesInstalled.emplace(&gRecordingProbes, probes, setProbes);
    mTipInstalled.emplace(&holderConversionProbe(), conversionProbe, setConversionProbe);
    mEventsInstalled.emplace(&teachWindowEvents(), probeHolderEvents, setProbeHolderEvents);
    mOeMeasurementInstalled.emplace(&measurementOeAnswer(), oeMeasurement, setOeMeasurement);
    for (const char* name : kProbeCommands) {
        ParamList registered;
        // The registration keeps only a pointer, which stays good because the names are string
        // literals. The cast is there for setPointer's type; the recorder only reads the text.
        registered.setPointer(0, const_cast<char*>(name));
        CMD_Register(name, recordProbeCommand, registered);
    }
    gProbeCommands.clear();
    static const char* const kTexts[][2] = {
        {"TipChangeStar", "Probe change: touch new tip to ball"},
        {"TipChangeIndexable", "Probe change: change probe tip to new position and touch ball"},
        {"ProbeNotQualified", "The probe tip is not qualified."},
        {"CalibrationFormError", "The form error of the qualification is too large."},
        {"MeasurementDifferent", "The measured sphere differs from the reference sphere."},
        {"ProbeTipSingle", "Single"},
    };
    for (const auto& text : kTexts)
        gCurrentText->add(text[0], "", text[1]);
}

void ProbesTest::TearDown()
{
    // Commands still posted must run while the recorders and services are installed, or they would
    // run later against another test's state.
    CMD_ProcessPosted();
    gProbeHolderManager = CountPtr<ProbeHolderManager>();
    mOeMeasurementInstalled.reset();
    mEventsInstalled.reset();
    mTipInstalled.reset();
    mProbesInstalled.reset();
    testUnit().setMainStartupPending(mWasPending);
    gProbeCommands.clear();
    MeasureTest::TearDown();
}

// Swapping leaves the shared list empty, so each call returns only what came after the one before.
std::vector<std::string> ProbesTest::takeCommands()
{
    CMD_ProcessPosted();
    std::vector<std::string> commands;
    commands.swap(gProbeCommands);
    return commands;
}

// Converts millimetres to encoder counts, so 1.25 mm becomes 1250. Rounding matters: a quotient
// just below a whole count would lose one count if it were truncated.
void ProbesTest::touchAt(const PosVec& position, const UnitVec& direction)
{
    uint16_t words[17] = {};
    const double mm[3] = {position.x(), position.y(), position.z()};
    int32_t counts[3] = {};
    for (int axis = 0; axis < 3; ++axis)
        counts[axis] = static_cast<int32_t>(std::lround(mm[axis] / 0.001));
    const float d[3] = {static_cast<float>(direction.x()), static_cast<float>(direction.y()),
                        static_cast<float>(direction.z())};
    probeTouchWords(words, counts, d);
    ParamList event = probeTouchEvent(words);
    EVT_SendEventName("Cnc Event Callback", event);
}

void ProbesTest::restartImage()
{
    // A failed assertion returns from this helper only, so the calling test goes on after it.
    ASSERT_TRUE(sramSave());
    ASSERT_TRUE(sramReload());
}

// Fills in two passes: large blocks until at most 256 bytes are free, then single bytes under new
// keys until one is refused. With 1000 bytes free the first block takes 744. The loop condition
// also keeps the subtraction above zero.
void ProbesTest::fillImage()
{
    std::vector<uint8_t> block;
    for (int i = 0; gSramManager->getFreeSize() > 256; ++i) {
        block.assign(gSramManager->getFreeSize() - 256, 0);
        const std::string key = "fill" + std::to_string(i);
        if (!gSramManager->storeData(30, key.c_str(), block.data(), uint32_t(block.size())))
            break;
    }
    const uint8_t one = 0;
    for (int i = 0; i < 1000; ++i) {
        const std::string key = "f" + std::to_string(i);
        if (!gSramManager->storeData(30, key.c_str(), &one, 1))
            break;
    }
}

// Gives an empty pointer when no manager has been created.
CountPtr<ProbeHolder> ProbesTest::holder()
{
    CountPtr<ProbeHolder> out;
    if (gProbeHolderManager.isValid())
        gProbeHolderManager->getCurrentHolder(out);
    return out;
}

void raiseBoardEvent(int32_t index, BoardUserData, const uint16_t* words, int32_t count)
{
    ParamList arguments;
    arguments.setInt(0, index);
    arguments.setLong(1, 0);
    {
        std::lock_guard<std::mutex> lock(gBoardEventGuard);
        // The new element starts zeroed, so after a touch of 17 words the other 15 are zero.
        gBoardEventWords.emplace_back();
        const int32_t n = count < 32 ? count : 32;
        std::memcpy(gBoardEventWords.back().data(), words, sizeof(uint16_t) * size_t(n));
        arguments.setPointer(2, gBoardEventWords.back().data());
    }
    arguments.setInt(3, count);
    EVT_SetEventName("Cnc Event Callback", arguments);
    // Counted once queued: a waiter that sees the count finds the event in the queue.
    ++gBoardEventsQueued;
}

size_t boardEventsRaised() { return gBoardEventsQueued.load(); }

// Take the count with boardEventsRaised before triggering the board. With 2 passed in, the wait
// ends once the count reaches 3. Queued events are run even if the wait ends without a new one.
void awaitBoardEvent(size_t before)
{
    waitUntil([&] { return boardEventsRaised() > before; });
    EVT_ProcessEvents();
}

// Queued events point into these words, so run them before clearing. The count is left alone,
// which keeps earlier readings comparable.
void clearBoardEvents()
{
    std::lock_guard<std::mutex> lock(gBoardEventGuard);
    gBoardEventWords.clear();
}
