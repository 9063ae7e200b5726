#include "platform/host/SdlHost.h"

#include "platform/host/PanelLayout.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#if defined(TARVO_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// SDL's video start loads system libraries (D-Bus, EGL, X11 modules) that keep allocations for
// the life of the process and unload before the leak check can name them; they are not ours.
struct ForeignAllocations {
#if defined(TARVO_ADDRESS_SANITIZER)
    ForeignAllocations() { __lsan_disable(); }
    ~ForeignAllocations() { __lsan_enable(); }
#endif
};

// The window background where no bezel picture is shown.
constexpr uint32_t kPanelGrey = 0x808080;

bool blitPixels(SDL_Surface* target, const uint32_t* pixels, int width, int height, int x, int y)
{
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height, 32, width * 4,
                                                          SDL_PIXELFORMAT_XRGB8888);
    if (src == nullptr)
        return false;
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_Rect dst = {x, y, width, height};
    bool ok = SDL_BlitSurface(src, nullptr, target, &dst) == 0;
    SDL_FreeSurface(src);
    return ok;
}

// A rectangle of the screen bitmap, converted into the window at the screen's place.
bool blitRect(SDL_Surface* target, const uint32_t* screen, int x, int y, int width, int height)
{
    SDL_Surface* src =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(screen + y * Host::kScreenWidth + x), width, height,
                                           32, Host::kScreenWidth * 4, SDL_PIXELFORMAT_XRGB8888);
    if (src == nullptr)
        return false;
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_Rect dst = {panel::kScreenLeft + x, panel::kScreenTop + y, width, height};
    bool ok = SDL_BlitSurface(src, nullptr, target, &dst) == 0;
    SDL_FreeSurface(src);
    return ok;
}

// Separate runs of changed rows shown in one presentation; more share the last rectangle.
constexpr int kMaxPresentRects = 16;

}  // namespace

SdlHost::SdlHost(std::string bezelPath) : mBezelPath(std::move(bezelPath)) {}

SdlHost::~SdlHost() { closePanel(); }

bool SdlHost::openPanel()
{
    if (mWindow != nullptr)
        return true;
    [[maybe_unused]] ForeignAllocations foreign;
    // The window surface is to be the driver's own pixel buffer, shown rectangle by rectangle.
    // Left to itself SDL may wrap it into a GL texture that is uploaded whole at every update
    // (5 ms and every core under a software GL); the environment can still ask for that.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // No mouse capture: the display's own grab of a press keeps a drag's events with the window
    // pressed. A capture is released only when the main loop gets to the release, and a press
    // that came meanwhile went to the window SDL then took to have the pointer: a touch of the
    // panel moved the demonstration stage.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    // The stop signals are ours, SIGHUP with them (SDL would take SIGINT and SIGTERM only, and a
    // closed terminal killed the unit without its shutdown); without them SDL's handlers stand.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, mSignals.open() ? "1" : "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SdlHost: no video: %s\n", SDL_GetError());
        mSignals.close();
        return false;
    }
    mVideoStarted = true;
    mWindow = SDL_CreateWindow("Tarvo Emulator", 0, 0, panel::kWidth, panel::kHeight, SDL_WINDOW_RESIZABLE);
    if (mWindow == nullptr) {
        std::fprintf(stderr, "SdlHost: no window: %s\n", SDL_GetError());
        closePanel();
        return false;
    }
    mWindowId = SDL_GetWindowID(mWindow);
    SDL_StopTextInput();
    startTimer(tickCount());
    paintPanel();
    return true;
}

void SdlHost::closePanel()
{
    closeStageWindow();
    if (mWindow != nullptr) {
        SDL_DestroyWindow(mWindow);
        mWindow = nullptr;
    }
    if (mVideoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        mVideoStarted = false;
    }
    mSignals.close();
}

uint32_t SdlHost::tickCount() { return monotonicTickMs(); }

void SdlHost::sleepMs(uint32_t ms) { SDL_Delay(ms); }

void SdlHost::loadBezel()
{
    if (mBezelLoaded)
        return;
    std::string why;
    if (readBmpFile(mBezelPath.c_str(), mBezel, &why))
        mBezelLoaded = true;
}

void SdlHost::paintPanel()
{
    if (mWindow == nullptr)
        return;
    SDL_Surface* surface = SDL_GetWindowSurface(mWindow);
    if (surface == nullptr)
        return;
    loadBezel();
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGB(surface->format, kPanelGrey >> 16 & 0xFF, kPanelGrey >> 8 & 0xFF, kPanelGrey & 0xFF));
    if (mBezelLoaded)
        blitPixels(surface, mBezel.pixels.data(), mBezel.width, mBezel.height, 0, 0);
    blitPixels(surface, screenPixels(), kScreenWidth, kScreenHeight, panel::kScreenLeft, panel::kScreenTop);
    SDL_UpdateWindowSurface(mWindow);
    notePresented(tickCount());
}

void SdlHost::present()
{
    if (mWindow == nullptr)
        return;
    SDL_Surface* surface = SDL_GetWindowSurface(mWindow);
    if (surface == nullptr)
        return;
    ScreenDamage& damage = *screenDamage();
    if (damage.empty()) {
        notePresented(tickCount());
        return;
    }
    const uint32_t* src = screenPixels();
    // One window rectangle per run of changed rows, each as wide as the widest row of its run.
    SDL_Rect rects[kMaxPresentRects];
    int count = 0;
    const bool direct = surface->format->format == SDL_PIXELFORMAT_XRGB8888 && surface->w >= panel::kScreenRight &&
                        surface->h >= panel::kScreenBottom;
    if (direct && SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    for (int y = damage.top(); y <= damage.bottom(); ++y) {
        const int left = damage.rowLeft(y);
        const int right = damage.rowRight(y);
        if (right < left)
            continue;
        if (direct) {
            // The screen's rows are already the window's pixel format: a straight copy.
            uint8_t* dst = static_cast<uint8_t*>(surface->pixels) + (panel::kScreenTop + y) * surface->pitch +
                           (panel::kScreenLeft + left) * 4;
            std::memcpy(dst, src + y * kScreenWidth + left, static_cast<std::size_t>(right - left + 1) * 4);
        }
        SDL_Rect* last = count > 0 ? &rects[count - 1] : nullptr;
        const int x = panel::kScreenLeft + left;
        const int wy = panel::kScreenTop + y;
        if (last != nullptr && last->y + last->h == wy) {
            const int lastRight = last->x + last->w;
            last->x = std::min(last->x, x);
            last->w = std::max(lastRight, panel::kScreenLeft + right + 1) - last->x;
            ++last->h;
        } else if (count < kMaxPresentRects) {
            rects[count++] = SDL_Rect{x, wy, right - left + 1, 1};
        } else {
            // Too many separate runs: the last rectangle takes in the rest.
            const int lastRight = last->x + last->w;
            last->x = std::min(last->x, x);
            last->w = std::max(lastRight, panel::kScreenLeft + right + 1) - last->x;
            last->h = wy + 1 - last->y;
        }
    }
    if (direct && SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    if (!direct) {
        // Another window format: SDL converts the changed rectangles.
        for (int i = 0; i < count; ++i) {
            const SDL_Rect& r = rects[i];
            blitRect(surface, src, r.x - panel::kScreenLeft, r.y - panel::kScreenTop, r.w, r.h);
        }
    }
    SDL_UpdateWindowSurfaceRects(mWindow, rects, count);
    notePresented(tickCount());
}

namespace {

bool readSurface(SDL_Window* window, std::vector<uint32_t>& pixels, int& width, int& height)
{
    if (window == nullptr)
        return false;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr)
        return false;
    width = surface->w;
    height = surface->h;
    pixels.assign(static_cast<std::size_t>(width) * height, 0);
    if (SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    int rc = SDL_ConvertPixels(width, height, surface->format->format, surface->pixels, surface->pitch,
                               SDL_PIXELFORMAT_XRGB8888, pixels.data(), width * 4);
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    return rc == 0;
}

}  // namespace

bool SdlHost::readWindow(std::vector<uint32_t>& pixels, int& width, int& height)
{
    return readSurface(mWindow, pixels, width, height);
}

bool SdlHost::readStageWindow(std::vector<uint32_t>& pixels, int& width, int& height)
{
    return readSurface(mStage, pixels, width, height);
}

bool SdlHost::desktopLayout(DesktopLayout& out)
{
    if (mWindow == nullptr)
        return false;
    [[maybe_unused]] ForeignAllocations foreign;
    SDL_Rect usable;
    const int display = SDL_GetWindowDisplayIndex(mWindow);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0)
        return false;
    out.display = HostRect{usable.x, usable.y, usable.w, usable.h};
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(mWindow, &x, &y);
    SDL_GetWindowSize(mWindow, &w, &h);
    // A desktop without frames (or one that does not say) adds nothing.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(mWindow, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    out.panel = HostRect{x - left, y - top, w + left + right, h + top + bottom};
    out.frameLeft = left;
    out.frameTop = top;
    out.frameRight = right;
    out.frameBottom = bottom;
    return true;
}

bool SdlHost::openStageWindow(const char* title, int x, int y, int clientWidth, int clientHeight)
{
    if (mStage != nullptr)
        return true;
    if (mWindow == nullptr || clientWidth <= 0 || clientHeight <= 0)
        return false;
    [[maybe_unused]] ForeignAllocations foreign;
    mStage = SDL_CreateWindow(title != nullptr ? title : "", x, y, clientWidth, clientHeight, SDL_WINDOW_RESIZABLE);
    if (mStage == nullptr) {
        std::fprintf(stderr, "SdlHost: no stage window: %s\n", SDL_GetError());
        return false;
    }
    mStageId = SDL_GetWindowID(mStage);
    return true;
}

void SdlHost::closeStageWindow()
{
    if (mStage == nullptr)
        return;
    SDL_DestroyWindow(mStage);
    mStage = nullptr;
    mStageId = 0;
}

void SdlHost::resizeStageWindow(int clientWidth, int clientHeight)
{
    if (mStage != nullptr && clientWidth > 0 && clientHeight > 0)
        SDL_SetWindowSize(mStage, clientWidth, clientHeight);
}

void SdlHost::showStage(const uint32_t* pixels, int width, int height)
{
    if (mStage == nullptr || pixels == nullptr || width <= 0 || height <= 0)
        return;
    SDL_Surface* surface = SDL_GetWindowSurface(mStage);
    if (surface == nullptr)
        return;
    blitPixels(surface, pixels, width, height, 0, 0);
    SDL_UpdateWindowSurface(mStage);
}

int SdlHost::virtualKeyForSdl(int key)
{
    if (key >= SDLK_0 && key <= SDLK_9)
        return 0x30 + (key - SDLK_0);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return 0x61 + (key - SDLK_KP_1);
    switch (key) {
    case SDLK_KP_0:
        return 0x60;
    case SDLK_BACKSPACE:
        return 0x08;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 0x0D;
    case SDLK_ESCAPE:
        return 0x1B;
    case SDLK_q:
        return 0x51;
    case SDLK_f:
        return 0x46;
    case SDLK_EXECUTE:
        return 0x2B;
    case SDLK_INSERT:
        return 0x2D;
    case SDLK_KP_PLUS:
        return 0x6B;
    case SDLK_KP_MINUS:
        return 0x6D;
    case SDLK_EQUALS:
    case SDLK_PLUS:
        return 0xBB;
    case SDLK_MINUS:
        return 0xBD;
    case SDLK_DELETE:
        return 0x2E;
    case SDLK_KP_PERIOD:
    case SDLK_KP_DECIMAL:
        return 0x6E;
    case SDLK_PERIOD:
        return 0xBE;
    default:
        return 0;
    }
}

// The stage window's own messages; false for one of another window.
bool SdlHost::translateStage(const SDL_Event& e, HostEvent& out)
{
    if (mStage == nullptr)
        return false;
    out = HostEvent();
    out.window = kStageWindow;
    switch (e.type) {
    case SDL_WINDOWEVENT:
        if (e.window.windowID != mStageId)
            return false;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            closeStageWindow();
            out.kind = HostEvent::Closed;
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            SDL_GetWindowSize(mStage, &out.x, &out.y);
            out.kind = HostEvent::Paint;
            return true;
        default:
            return false;
        }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.windowID != mStageId)
            return false;
        int32_t button = e.button.button == SDL_BUTTON_LEFT     ? HostEvent::kLeftButton
                         : e.button.button == SDL_BUTTON_MIDDLE ? HostEvent::kMiddleButton
                         : e.button.button == SDL_BUTTON_RIGHT  ? HostEvent::kRightButton
                                                                : 0;
        if (button == 0)
            return false;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        out.kind = down ? HostEvent::MouseDown : HostEvent::MouseUp;
        out.key = button;
        out.x = e.button.x;
        out.y = e.button.y;
        return true;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.windowID != mStageId)
            return false;
        out.kind = HostEvent::MouseMove;
        out.x = e.motion.x;
        out.y = e.motion.y;
        return true;
    default:
        return false;
    }
}

bool SdlHost::translate(const SDL_Event& e, HostEvent& out)
{
    if (translateStage(e, out))
        return true;
    switch (e.type) {
    case SDL_QUIT:
        postQuit(0);
        out = quitEvent();
        return true;
    case SDL_WINDOWEVENT:
        if (e.window.windowID != mWindowId)
            return false;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            postQuit(0);
            out = quitEvent();
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            paintPanel();
            out = HostEvent();
            out.kind = HostEvent::Paint;
            return true;
        default:
            return false;
        }
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT || e.button.windowID != mWindowId)
            return false;
        return mInput.mouseDown(e.button.x, e.button.y, out);
    case SDL_MOUSEMOTION:
        if (e.motion.windowID != mWindowId)
            return false;
        return mInput.mouseMove(e.motion.x, e.motion.y, out);
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || (mStageId != 0 && e.button.windowID == mStageId))
            return false;
        return mInput.mouseUp(e.button.x, e.button.y, out);
    case SDL_KEYDOWN:
        if (e.key.windowID != mWindowId)
            return false;
        return PanelInput::keyDown(virtualKeyForSdl(e.key.keysym.sym), out);
    default:
        return false;
    }
}

HostEvent SdlHost::waitEvent()
{
    if (presentPending())
        present();
    HostEvent out;
    for (;;) {
        takeStopSignal();
        if (quitPending())
            return quitEvent();
        if (takeDueEvent(out))
            return out;
        // The wait ends at the next beat at the latest, so a stop signal is seen within one.
        uint32_t now = tickCount();
        int timeout = static_cast<int>(timerDeadline() - now);
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, timeout) == 1 && translate(e, out)) {
            mBeatLast = false;
            return out;
        }
    }
}

bool SdlHost::takeDueEvent(HostEvent& out)
{
    // A loop slower than the beat finds a beat due at every call: waiting input goes first after a
    // beat, or the panel would never be read while the program is busy.
    SDL_Event e;
    if (mBeatLast) {
        while (SDL_PollEvent(&e) == 1) {
            if (translate(e, out)) {
                mBeatLast = false;
                return true;
            }
        }
    }
    if (timerDue(tickCount(), out)) {
        mBeatLast = true;
        return true;
    }
    while (SDL_PollEvent(&e) == 1) {
        if (translate(e, out)) {
            mBeatLast = false;
            return true;
        }
    }
    return false;
}

void SdlHost::takeStopSignal()
{
    if (mSignals.take() != 0)
        postQuit(0);
}

bool SdlHost::pollEvent(HostEvent& out)
{
    takeStopSignal();
    if (quitPending()) {
        out = quitEvent();
        return true;
    }
    return takeDueEvent(out);
}

void SdlHost::showWarningBox(const char* title, const char* text)
{
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title != nullptr ? title : "", text != nullptr ? text : "",
                             nullptr);
}
