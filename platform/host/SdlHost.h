#pragma once
// The host on SDL2: the panel window "Tarvo Emulator" of 1274 x 911 pixels with the bezel
// picture and the screen at 66,168, presented in software through the window surface (no GL).
// The mouse is captured while its button is down, so a release outside the window still ends
// the touch or the key. SIGTERM, SIGINT and SIGHUP end it as closing the window does.

#include "platform/host/BmpFile.h"
#include "platform/host/Host.h"
#include "platform/host/PanelInput.h"
#include "platform/host/StopSignals.h"

#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

class SdlHost : public HostBase {
public:
    // The bezel picture is read from the path at the first paint and again at every paint
    // while it is missing or unreadable.
    explicit SdlHost(std::string bezelPath);
    ~SdlHost() override;

    bool openPanel() override;
    void closePanel() override;
    uint32_t tickCount() override;
    void sleepMs(uint32_t ms) override;
    HostEvent waitEvent() override;
    bool pollEvent(HostEvent& out) override;
    void present() override;

    // Redraws the whole window: the bezel, then the screen.
    void paintPanel();
    bool bezelLoaded() const { return mBezelLoaded; }
    uint32_t windowId() const { return mWindowId; }
    // The window as shown, 0x00RRGGBB rows top-down; false when there is no window.
    bool readWindow(std::vector<uint32_t>& pixels, int& width, int& height);

    bool desktopLayout(DesktopLayout& out) override;
    bool openStageWindow(const char* title, int x, int y, int clientWidth, int clientHeight) override;
    void closeStageWindow() override;
    bool stageWindowOpen() const override { return mStage != nullptr; }
    void resizeStageWindow(int clientWidth, int clientHeight) override;
    void showStage(const uint32_t* pixels, int width, int height) override;
    void showWarningBox(const char* title, const char* text) override;
    uint32_t stageWindowId() const { return mStageId; }
    // The stage window as shown; false when there is none.
    bool readStageWindow(std::vector<uint32_t>& pixels, int& width, int& height);

    // The Windows virtual-key code an SDL key stands for, 0 for none.
    static int virtualKeyForSdl(int sdlKey);

private:
    bool translate(const SDL_Event& e, HostEvent& out);
    // A due beat or waiting input, never blocking; after a beat, waiting input has the turn.
    bool takeDueEvent(HostEvent& out);
    bool translateStage(const SDL_Event& e, HostEvent& out);
    void loadBezel();
    // A stop signal that has come posts the quit, as closing the panel does.
    void takeStopSignal();

    std::string mBezelPath;
    BmpImage mBezel;
    bool mBezelLoaded = false;
    bool mVideoStarted = false;
    bool mBeatLast = false;  // the last event taken was a beat
    SDL_Window* mWindow = nullptr;
    uint32_t mWindowId = 0;
    SDL_Window* mStage = nullptr;
    uint32_t mStageId = 0;
    PanelInput mInput;
    platform::StopSignals mSignals;
};
