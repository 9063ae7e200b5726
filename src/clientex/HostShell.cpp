#include "clientex/HostShell.h"
#include "clientex/BusNames.h"

#include "clientex/DemoStage.h"
#include "clientex/MainLoop.h"
#include "clientex/TextCutLog.h"
#include "clientex/UsbDrive.h"
#include "devices/DeviceBringUp.h"
#include "devices/DeviceHost.h"
#include "devices/InputEvents.h"
#include "devices/Sound.h"
#include "devices/TouchScreen.h"
#include "graphicsapi/core/FontManager.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "platform/host/FakeHost.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/PanelLayout.h"
#include "platform/host/SdlHost.h"
#include "platform/paths/UnitFolder.h"
#include "storage/SramApi.h"
#include "text/LanguageStartup.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kSourcePath = "clientex/client1";

// How long the window of TARVO_HOST=fake stays open: enough timer beats for the first main-loop
// steps to deliver "Start Tarvo Event" and run the idle tick.
constexpr uint32_t kFakeRunMs = 4 * Host::kTimerPeriodMs;

Host* gHost = nullptr;
ShellStages gStages{};

void runStage(void (*stage)())
{
    if (stage != nullptr)
        stage();
}

bool showsStoredImage() { return gStages.showsStoredImage != nullptr && gStages.showsStoredImage(); }

// The touch screen takes the stored calibration once the settings are loaded.
bool startSramApi()
{
    if (!initializeSramApi() || !loadSettingsObjects())
        return false;
    applyTouchSettings();
    return true;
}

int alphaBlendSetting() { return gSetupSettings.isValid() ? gSetupSettings->getAlphaBlendValue() : 60; }

// The graphics layer reads the settings it needs through its set-up record, since it sits below
// the settings objects.
bool startGraphics()
{
    GraphicsSetup setup;
    setup.invertedDisplay = gSystemConfig.isInvertedDisplay();
    setup.cameraType = gSystemConfig.getCameraType();
    setup.alphaBlendValue = alphaBlendSetting;
    setup.createFontManager = createFontManager;
    setup.deleteFontManager = deleteFontManager;
    setup.archiveShowsStoredImage = showsStoredImage;
    gFrameBuffer.setSetup(setup);
    return initializeGraphics();
}

ShellParts gParts = defaultShellParts();

void screenDrawn(void* host) { static_cast<Host*>(host)->screenDrawn(); }

// One tested step: logs its line and answers whether the start-up goes on.
bool runTested(const char* name, const char* subject, bool (*step)())
{
    if (step == nullptr)
        return true;
    if (!step()) {
        gOtLog << "Fatal Error: Unable to initialize " << subject << '\n';
        return false;
    }
    gOtLog << name << " - OK" << '\n';
    return true;
}

int32_t languageSetting() { return gSetupSettings.isValid() ? gSetupSettings->getLanguage() : 0; }

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// SDL falls back to its invisible offscreen driver when there is no display, and the unit would
// then run unseen and never end; a driver chosen on purpose (SDL_VIDEODRIVER) is left to SDL.
bool displayAvailable() { return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("SDL_VIDEODRIVER"); }

int runShell(Host& host)
{
    if (!host.openPanel()) {
        gOtLog << "Fatal Error: Unable to initialize Panel Window" << '\n';
        return -1;
    }
    attachLcdWindow(&host, nullptr, panel::kScreenLeft, panel::kScreenTop, panel::kScreenRight, panel::kScreenBottom,
                    host.screenPixels());
    gFrameBuffer.setRefreshHook(screenDrawn, &host);
    gFrameBuffer.setLcdDamage(host.screenDamage());
    host.present();

    int result = startupSystem();
    if (result == 0) {
        if (!createDemoStageWindow(&host))
            logLine("Unable to open the demonstration stage window");
        int32_t exitCode = 0;
        for (;;) {
            HostEvent event = host.waitEvent();
            if (event.kind == HostEvent::Quit) {
                exitCode = event.exitCode;
                break;
            }
            dispatchHostEvent(event);
            mainLoopStep(false, true);
        }
        // The CNC layer stops a CNC board and waits for it.
        runStage(gStages.panelClosed);
        result = shutdownSystem();
        // The stage window goes with the panel: a later run on another host must not reach this one.
        gDemoStage.destroyWindow();
        if (result == 0)
            result = exitCode;
    }
    gFrameBuffer.setRefreshHook(nullptr, nullptr);
    gFrameBuffer.setLcdDamage(nullptr);
    attachLcdWindow(nullptr, nullptr, panel::kScreenLeft, panel::kScreenTop, panel::kScreenRight, panel::kScreenBottom,
                    nullptr);
    host.closePanel();
    return result;
}

// The devices keep their time through the shell's host, so a fake host steps their clocks too.
bool startHardware()
{
    setDeviceHost(gHost);
    return initializeHardware() && (gStages.hardwareStarted == nullptr || gStages.hardwareStarted());
}

bool startHardwareDevices()
{
    runStage(gStages.settingsRead);
    return initializeHardwareDevices();
}

void takePanelInput(const HostEvent& event) { handleHostInput(event); }

void serviceInput() { processInputEvents(); }

void stopHardware()
{
    runStage(gStages.hardwareStopping);
    shutdownHardware();
    setDeviceHost(nullptr);
}

}  // namespace

ShellParts defaultShellParts()
{
    ShellParts parts{};
    parts.initializeHardware = startHardware;
    parts.initializeSramApi = startSramApi;
    parts.initializeHardwareDevices = startHardwareDevices;
    parts.initializeGraphics = startGraphics;
    parts.initializeUsb = initializeUsb;
    parts.processInputEvents = serviceInput;
    parts.panelInput = takePanelInput;
    parts.shutdownHardware = stopHardware;
    return parts;
}

ShellParts& shellParts() { return gParts; }

ShellStages& shellStages() { return gStages; }

void setShellHost(Host* host) { gHost = host; }

Host* shellHost() { return gHost; }

bool bezelPicturePath(char* out, std::size_t size)
{
    if (size == 0)
        return false;
    out[0] = '\0';
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return false;
    std::filesystem::path picture = exe.parent_path().parent_path() / "share" / "tarvo" / "tarvo.bmp";
    const std::string& text = picture.native();
    if (text.size() + 1 > size)
        return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

Host* createHostFromEnvironment()
{
    const char* choice = std::getenv("TARVO_HOST");
    if (choice != nullptr && std::strcmp(choice, "fake") == 0) {
        FakeHost* fake = new FakeHost;
        if (fake != nullptr) {
            fake->pause(kFakeRunMs);
            fake->quit(0);
        }
        return fake;
    }
    if (choice != nullptr && std::strcmp(choice, "headless") == 0)
        return new HeadlessHost;
    if (choice != nullptr && choice[0] != '\0' && std::strcmp(choice, "sdl") != 0) {
        gOtLog << "Unknown TARVO_HOST " << choice << " (use sdl, headless or fake)" << '\n';
        return nullptr;
    }
    if (!displayAvailable()) {
        gOtLog << "No display: set DISPLAY or WAYLAND_DISPLAY, run under xvfb-run, or set TARVO_HOST=headless" << '\n';
        return nullptr;
    }
    char bezel[4096];
    if (!bezelPicturePath(bezel, sizeof bezel))
        bezel[0] = '\0';
    return new SdlHost(bezel);
}

int clientMain()
{
    // A unit that could not keep its settings must not start: it is said before the panel opens.
    char refused[4096 + 160];
    if (!platform::checkUnitFolder(refused, sizeof refused)) {
        gOtLog << refused << '\n';
        return -1;
    }
    Host* owned = nullptr;
    if (gHost == nullptr)
        gHost = owned = createHostFromEnvironment();
    if (gHost == nullptr) {
        gOtLog << "Fatal Error: Unable to initialize Panel Window" << '\n';
        return -1;
    }
    int result = runShell(*gHost);
    if (owned != nullptr) {
        gHost = nullptr;
        delete owned;
    }
    return result;
}

int startupSystem()
{
    const ShellParts& parts = shellParts();
    logLine("Tarvo starting");
    if (!runTested("initializeHardware", "Hardware", parts.initializeHardware) ||
        !runTested("initializeSramApi", "SramApi", parts.initializeSramApi))
        return -1;
    initializeLanguages(languageSetting());
    if (!runTested("initializeHardwareDevices", "Hardware Devices", parts.initializeHardwareDevices) ||
        !runTested("initializeGraphics", "Graphics", parts.initializeGraphics))
        return -1;
    startTextCutLog();
    // The optical edge after the graphics; its result is not examined.
    runStage(gStages.graphicsStarted);
    if (!runTested("initializeUsb", "USB", parts.initializeUsb))
        return -1;
    // The video picture values and the stored lights, after the USB step, then the persistent
    // state of the video edge detection, the magnifications, the error corrections and the archive.
    runStage(gStages.usbStarted);
    if (parts.initializeHardware != nullptr) {
        enableSound(true);
        setIoServicing(true);
    }
    EVT_SetEventName(evt::kStartTarvoEvent);
    runStage(gStages.unitStarted);
    logLine("Called Start Tarvo Event - OK");
    return 0;
}

int shutdownSystem()
{
    logLine("Tarvo shutting down");
    // The settings the unit ran with are lost when their image was not written: a failure.
    const bool saved = sramShutdown();
    stopTextCutLog();
    shutdownGraphics();
    if (shellParts().shutdownHardware != nullptr)
        shellParts().shutdownHardware();
    if (!saved)
        logLine("Unable to keep the settings: the unit ends with a failure");
    return saved ? 0 : 1;
}

int32_t Tarvo_Main(ParamList&, ParamList& output, ParamList&)
{
    gOtLog << "Tarvo_Main: " << kSourcePath << '\n';
    output.setInt(0, clientMain());
    return 1;
}

void registerClientLibrary()
{
    CMD_Register(cmd::kTarvoMain, Tarvo_Main);
    registerUsbCommands();
}
