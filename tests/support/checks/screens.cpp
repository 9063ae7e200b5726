// The title pane's messages and the main tab shown, and the clients the main screens ask.
#include "screens/core/ArchiveViewClient.h"
#include "screens/core/ExtraMenuClient.h"
#include "screens/core/MainTabsWindow.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/ScreenClients.h"
#include "services/Archive.h"
#include "services/PartPrograms.h"
#include "services/Probes.h"
#include "services/Reports.h"
#include "services/SendPrompt.h"
#include "services/Serial.h"
#include "services/Setup.h"
#include "services/Video.h"
#include "support/GlobalCheck.h"

#include <string>

// Turns the title's message count and the current main tab into short texts for the global checks,
// and puts six forwarding clients between the main screens and the services. A screen calls its
// installed client, which fetches the service through its accessor function at that moment and
// passes the call on. The adapters add no fields of their own, so the answer comes from whichever
// service is in place when the call is made.
TARVO_GLOBAL_CHECK(gTitleMessages, [] { return std::to_string(titleMessageCount()) + " messages"; });
TARVO_GLOBAL_CHECK(gCurrentMainTab, [] { return "tab " + std::to_string(gCurrentMainTab); });

// Every test starts with the main screens' clients answered through the services, whose shared
// fakes the tests install; a test that wires the unit puts in the unit's own, and each test ends
// with none.
namespace {

// One menu reaches four services here: the send prompt, video, serial and setup.
class ExtraMenuThroughServices final : public ExtraMenuClient {
public:
    void openSendPrompt() override { sendPrompt().runSendPromptWindow(); }
    bool isLaserPointerOn() override { return video().isLaserPointerOn(); }
    // The new state is the opposite of what the service reports, so a pointer reported on is set
    // to false. If a service's answer does not follow its setter, two toggles ask for the same
    // state twice.
    void toggleLaserPointer() override { video().setLaserPointer(!video().isLaserPointerOn()); }
    void sendValue(char letter) override { serial().sendValue(letter); }
    void openReportHeader() override { setupCentre().runReportHeaderWindow(); }
};

class ArchiveViewThroughServices final : public ArchiveViewClient {
public:
    bool makeDataBar(CountPtr<Control>& out) override { return archive().makeDataBar(out); }
    bool makeFolderView(CountPtr<Control>& out) override { return archive().makeFolderView(out); }
    // The answer and the out reference pass straight through. With ArchiveFake and no metadata
    // window set, the result is false and the caller's pointer keeps its value.
    bool makeMetadataWindow(CountPtr<Control>& out) override { return archive().makeMetadataWindow(out); }
    bool isImageFeatureShown() override { return archive().isImageFeatureShown(); }
    int32_t archiveMode() override { return archive().getMode(); }
    void mainViewChanged() override
    {
        // ArchiveFake records these as "mode 0" and then "flush", so swapping them changes the
        // order a test sees.
        archive().setMode(0);
        archive().flushPendingImage();
    }
    bool drawArchivedImage(int32_t id, int32_t left, int32_t top, int32_t width, int32_t height, bool layer) override
    {
        return archive().drawArchivedImage(id, left, top, width, height, layer);
    }
};

class VideoPanesThroughServices final : public VideoPaneClient {
public:
    bool makePane(VideoPane pane, CountPtr<Control>& out) override { return video().makeVideoPane(pane, out); }
    void videoAreaChosen(bool fullScreen) override { video().selectVideoArea(fullScreen); }
    void continueTargets() override { video().continueVideoTargets(); }
};

class ProbePanesThroughServices final : public ProbePaneClient {
public:
    bool opticalEdgeKey(int32_t key) override { return probes().opticalEdgeKeyPress(key); }
    void drawEdgeIcon(DeviceContext& context, int32_t x, int32_t y) override { probes().drawEdgeIcon(context, x, y); }
    void changeProbe() override { probes().changeProbe(); }
    bool isProbeWindowOpen() override { return probes().isProbeWindowOpen(); }
    void probeWindowButton(int32_t page) override { probes().probeWindowButton(page); }
};

class ProgramPanesThroughServices final : public ProgramPaneClient {
public:
    void runProgram() override { partPrograms().runProgram(); }
    void recordProgram() override { partPrograms().recordProgram(); }
    void finishRecording(bool alsoEndEditing) override { partPrograms().finishRecording(alsoEndEditing); }
};

class OutputsThroughServices final : public OutputClient {
public:
    bool displayedPosition(double& x, double& y, double& z) override { return serial().displayedPosition(x, y, z); }
    bool printScreenPage(const uint16_t* pixels, int32_t width, int32_t height, int32_t rowLength) override
    {
        // The pixel pointer is handed on without a copy, so the buffer must stay valid until the
        // call returns.
        return reports().printScreenPage(pixels, width, height, rowLength);
    }
};

// The clients are installed by address, so they live at namespace scope and outlast the body of
// each test.
ExtraMenuThroughServices gExtraMenu;
ArchiveViewThroughServices gArchiveView;
VideoPanesThroughServices gVideoPanes;
ProbePanesThroughServices gProbePanes;
ProgramPanesThroughServices gProgramPanes;
OutputsThroughServices gOutputs;

void installThroughServices()
{
    setExtraMenuClient(&gExtraMenu);
    setArchiveViewClient(&gArchiveView);
    setVideoPaneClient(&gVideoPanes);
    setProbePaneClient(&gProbePanes);
    setProgramPaneClient(&gProgramPanes);
    setOutputClient(&gOutputs);
}

void installNone()
{
    // Each of the six slots filled above is emptied here; a client added to one function needs its
    // line in the other, or it stays installed into the next test.
    setOutputClient(nullptr);
    setProgramPaneClient(nullptr);
    setProbePaneClient(nullptr);
    setVideoPaneClient(nullptr);
    setArchiveViewClient(nullptr);
    setExtraMenuClient(nullptr);
}

const bool sAroundEveryTest = [] {
    // The variable exists for its initialiser, which registers the pair during static
    // initialisation.
    aroundEveryTest(installThroughServices, installNone);
    return true;
}();

}  // namespace
