/*
 * Builds and takes down the surroundings a UI test runs in, with fake handlers that turn bus
 * commands, paint events and drawn text into lists a test can read. SetUp moves the home folder to
 * a temporary one, installs the hosts and links and registers the handlers; TearDown delivers what
 * is still queued and then undoes this. The handlers are plain functions, so their records and
 * answers live in globals and statics, which SetUp resets for each test.
 */
#include "UiFixture.h"

#include "clientex/HostShell.h"
#include "devices/DeviceHost.h"
#include "devices/InputEvents.h"
#include "misc/AccessCodes.h"
#include "storage/SramApi.h"
#include "support/ScopedUnitState.h"
#include "ui/MessageBoxWindow.h"
#include "ui/ModalWindow.h"
#include "ui/Window.h"

#include <cstdlib>

int32_t UiTest::sEnabledAnswer = 1;
int32_t UiTest::sAltEnabledAnswer = 0;
int UiTest::sEnabledAsked = 0;
int UiTest::sAltEnabledAsked = 0;

namespace {

std::vector<std::string> gPaintEvents;
std::vector<CommandCall> gCalls;
uint32_t gLcd[kScreenWidth * kScreenHeight];

const char* const kRecorded[] = {"Test Press", "Test Repeat",          "Test Paint",
                                 "Print",      "Goto Position Dialog", "Goto Rotary Dialog"};
const char* const kPaintNames[] = {"Paint", "Paint If Necessary", "Paint DRO Update", "PaintModalWindow"};
// Runs parallel to kPaintNames: SetUp registers entry i of both together, so the two must keep the
// same length and order.
const uint8_t kPaintPriorities[] = {255, 192, 192, 192};

// One handler serves the whole of kRecorded: the index stored at registration picks the name. A
// call without input is recorded with id -1.
int32_t recordCommand(ParamList& input, ParamList&, ParamList& registered)
{
    int32_t index = 0;
    registered.getInt(0, index);
    int16_t id = -1;
    if (input.count() > 0)
        input.getShort(0, id);
    gCalls.push_back({kRecorded[index], id});
    return 0;
}

// The int stored at registration, 0 or 1, decides which counter rises and which answer goes to
// output slot 0.
int32_t answerEnabled(ParamList&, ParamList& output, ParamList& registered)
{
    int32_t alt = 0;
    registered.getInt(0, alt);
    if (alt != 0) {
        ++UiTest::sAltEnabledAsked;
        output.setLong(0, UiTest::sAltEnabledAnswer);
    } else {
        ++UiTest::sEnabledAsked;
        output.setLong(0, UiTest::sEnabledAnswer);
    }
    return 0;
}

// Answers nothing at all, as a faulty handler would.
int32_t answerNothing(ParamList&, ParamList&, ParamList&) { return 0; }

int32_t recordPaintEvent(ParamList&, ParamList& registered)
{
    int32_t index = 0;
    registered.getInt(0, index);
    gPaintEvents.push_back(kPaintNames[index]);
    return 0;
}

void registerCommands()
{
    for (int32_t i = 0; i < int32_t(sizeof kRecorded / sizeof kRecorded[0]); ++i) {
        ParamList reg;
        reg.setInt(0, i);
        CMD_Register(kRecorded[i], recordCommand, reg);
    }
    ParamList plain;
    plain.setInt(0, 0);
    CMD_Register("Test Enabled", answerEnabled, plain);
    ParamList alt;
    alt.setInt(0, 1);
    CMD_Register("Test Alt Enabled", answerEnabled, alt);
    CMD_Register("Test Silent", answerNothing);
}

// Returns at once when a frame layer exists, so pixels drawn by an earlier test stay until
// something paints over them.
void ensureFrameLayer()
{
    if (gFrameBuffer.frameLayer() != nullptr)
        return;
    gFrameBuffer.setSetup(GraphicsSetup());
    gFrameBuffer.attachLcdWindow(nullptr, nullptr, 66, 168, 866, 768, gLcd);
    ASSERT_TRUE(gFrameBuffer.allocateLayerBuffers());
}

void hostFailure(const char* message, void*) { ADD_FAILURE() << "fake host: " << message; }

// Whether the panel's touch is down, so that the next sample with the button held is a move.
bool gTouchDown = false;

}  // namespace

void panelToDesktop(const HostEvent& event)
{
    if (event.kind == HostEvent::KeyPress) {
        desktopKeyHandler(nullptr, event.key, 1);
        return;
    }
    if (event.kind != HostEvent::Touch)
        return;
    TouchSample sample;
    sample.x = event.x;
    sample.y = event.y;
    sample.z = 0;
    sample.down = event.down;
    sample.screen = true;
    // Touch down, held, then up gives kinds 0, 2 and 1. The kind must be worked out before
    // gTouchDown takes the new state, or a first press would already count as a move.
    int32_t kind = !event.down ? 1 : (gTouchDown ? 2 : 0);
    gTouchDown = event.down;
    desktopTouchHandler(nullptr, kind, &sample);
}

bool panelTouchDown() { return gTouchDown; }

// The text's full length is stored as drawn first; the count from UiLinks replaces it only when
// drawing is set. Without drawing, each line therefore counts as taken whole.
int32_t RecordingLinks::drawTextLine(DeviceContext& context, const String& text, int32_t left, int32_t right,
                                     int32_t top, int32_t bottom, bool centreVertically, bool measureOnly)
{
    // A std::string cannot be built from a null pointer, so a null C string is recorded as an
    // empty one.
    texts.push_back({QuickString(text).c_str() != nullptr ? QuickString(text).c_str() : "", context.getColor(), left,
                     right, top, bottom, false, static_cast<int32_t>(text.length())});
    if (drawing)
        texts.back().drawn =
            UiLinks::drawTextLine(context, text, left, right, top, bottom, centreVertically, measureOnly);
    return texts.back().drawn;
}

void RecordingLinks::drawMultilineText(DeviceContext& context, const String& text, int32_t left, int32_t right,
                                       int32_t top, int32_t bottom, bool, int32_t)
{
    texts.push_back({QuickString(text).c_str() != nullptr ? QuickString(text).c_str() : "", context.getColor(), left,
                     right, top, bottom, true});
}

void UiTest::SetUp()
{
    const char* old = std::getenv("TARVO_HOME");
    mOldHome = old != nullptr ? old : "";
    setenv("TARVO_HOME", mHome.path().c_str(), 1);
    ASSERT_TRUE(initializeSramApi());
    gSystemConfig = SystemConfig();
    forgetBadAnswer();
    // The access codes' digests at full strength cost seconds per test under the sanitizers.
    CodeDigest::setIterations(16);
    gSetupSettings = new SetupSettings();
    ensureFrameLayer();
    setDeviceHost(&mHost);
    setShellHost(&mHost);
    mHost.setFailureHandler(hostFailure, nullptr);
    mHost.setStepLimit(20000);
    shellParts().panelInput = panelToDesktop;
    gTouchDown = false;
    setUiLinks(&mLinks);
    mOldUnitState = gUnitState;
    testUnit().setMainStartupPending(false);
    mWasRunning = G_moduleState.load();
    G_moduleState = true;
    registerCommands();
    gCalls.clear();
    gPaintEvents.clear();
    sEnabledAnswer = 1;
    sAltEnabledAnswer = 0;
    sEnabledAsked = 0;
    sAltEnabledAsked = 0;
    // mEvents gathers these four ids and then those of the four recorders, so that one loop in
    // TearDown can unregister all eight.
    uint32_t ids[4];
    registerPaintEvents(ids);
    mEvents.assign(ids, ids + 4);
    for (int32_t i = 0; i < 4; ++i) {
        ParamList reg;
        reg.setInt(0, i);
        mEvents.push_back(EVT_Register(kPaintNames[i], kPaintPriorities[i], false, recordPaintEvent, reg));
    }
    gPaintScheduler = PaintScheduler();
    gScreenPainted = false;
    gDesktop = new DesktopWindow();
}

void UiTest::TearDown()
{
    // Queued events are delivered while the desktop and the handlers still exist, as the steps
    // below remove both.
    EVT_ProcessEvents();
    gDesktop = nullptr;
    CountPtr<ScrRect> rest;
    // Together with the two resets that follow, this keeps a test that ended inside a modal window
    // from affecting the next one.
    while (gModalRects.pop(rest)) {
    }
    testUnit().setModalActive(false);
    gModalDepth = 0;
    testUnit().play(mOldUnitState);
    for (uint32_t id : mEvents)
        EVT_Unregister(id);
    G_moduleState = mWasRunning;
    setUiLinks(nullptr);
    // The toolkit's registration installs the boxes' entry field.
    setMessageBoxFieldFactory(nullptr);
    shellParts() = defaultShellParts();
    setShellHost(nullptr);
    setDeviceHost(nullptr);
    gSetupSettings = nullptr;
    CodeDigest::setIterations(CodeDigest::kIterations);
    gPaintScheduler = PaintScheduler();
    sramShutdown();
    setenv("TARVO_HOME", mOldHome.c_str(), 1);
}

// Delivers the queue first, so events the test has just caused are included. The swap empties
// gPaintEvents, so a name is returned only once.
std::vector<std::string> UiTest::takePaintEvents()
{
    EVT_ProcessEvents();
    std::vector<std::string> out;
    out.swap(gPaintEvents);
    return out;
}

std::vector<CommandCall>& UiTest::calls() { return gCalls; }
