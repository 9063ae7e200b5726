/*
 * Loads the camera module at run time and sends every request through its single entry point.
 * VIDEO_Load fills gVideoModule, and VIDEO_Command passes that record along with a command number
 * and an argument block. The camera functions pack their arguments into byte records at fixed
 * offsets or hand over a struct, so both sides must agree on the layout. Nothing reaches the
 * module before a successful load, and VIDEO_Unload returns the record to its empty state.
 */
#include "clientex/CameraModule.h"

#include "module/OtLog.h"
#include "platform/camera/CameraLibrary.h"
#include "platform/camera/CameraSimSection.h"
#include "platform/ini/ProfileFile.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

VideoModule gVideoModule;

namespace {

constexpr const char* kDefaultCamera = "ImCam 1394 Digital Camera";
constexpr uint8_t kCrosshairColor[3] = {0, 255, 0};

// Null is copied as an empty text. The caller owns the copy and frees it with delete[]; the result
// is null when memory runs out.
char* copyText(const char* text)
{
    if (text == nullptr)
        text = "";
    std::size_t n = std::strlen(text) + 1;
    char* copy = new (std::nothrow) char[n];
    if (copy != nullptr)
        std::memcpy(copy, text, n);
    return copy;
}

// One error message through a log client of its own, with the system's reason as a second line.
void logError(const char* format, const char* subject, const char* reason)
{
    OtLog log;
    log.printf(format, subject);
    if (reason != nullptr && reason[0] != '\0')
        log.printf("%s", reason);
}

// Copies text into a NUL-padded field of size bytes; the text is cut so a NUL always ends it.
void putText(uint8_t* field, std::size_t size, const char* text)
{
    std::memset(field, 0, size);
    if (text != nullptr)
        std::memcpy(field, text, strnlen(text, size - 1));
}

// Its destructor unloads the module at program end. Objects of one source file are destroyed in
// reverse order, so gVideoModule, defined earlier, still exists then.
struct UnloadAtExit {
    ~UnloadAtExit() { VIDEO_Unload(); }
} gUnloadAtExit;

}  // namespace

// With a module already loaded, it returns 1 and ignores the new arguments. The record is filled
// only once library and entry point are both found, so a failed load leaves it empty and a later
// call can try again.
int VIDEO_Load(const char* path, const char* description, const char* settings, int value)
{
    if (gVideoModule.handle != nullptr)
        return 1;
    char why[512] = {};
    void* library = platform::openCameraLibrary(path, why, sizeof why);
    if (library == nullptr) {
        logError("VIDEO_Load: Unable to LoadLibrary: %s", path != nullptr ? path : "", why);
        return 0;
    }
    void* entry = platform::findCameraEntry(library, kCameraEntryName, why, sizeof why);
    if (entry == nullptr) {
        logError("VIDEO_Load: Unable to GetProcAddress: %s", kCameraEntryName, why);
        platform::closeCameraLibrary(library);
        return 0;
    }
    gVideoModule.handle = library;
    gVideoModule.entry = reinterpret_cast<OtMainEntryFunction>(entry);
    gVideoModule.path = copyText(path);
    gVideoModule.description = copyText(description);
    gVideoModule.settings = copyText(settings);
    gVideoModule.value = value;
    return 1;
}

// The module receives the address of gVideoModule itself, not a copy, so it sees the current
// fields at each command. The result is the module's own, or 0 when none is loaded.
int VIDEO_Command(int command, void* argument)
{
    if (gVideoModule.handle == nullptr || gVideoModule.entry == nullptr) {
        OtLog log;
        log.printf("VIDEO_Command Error (%d): library not loaded.", command);
        return 0;
    }
    return gVideoModule.entry(&gVideoModule, command, argument);
}

// Can be called repeatedly: after the first call the handle and texts are reset, and delete[] on
// null does nothing.
void VIDEO_Unload()
{
    if (gVideoModule.handle != nullptr)
        platform::closeCameraLibrary(gVideoModule.handle);
    delete[] gVideoModule.path;
    delete[] gVideoModule.description;
    delete[] gVideoModule.settings;
    gVideoModule = VideoModule();
}

bool cameraModulePath(char* out, uint32_t size)
{
    return platform::assetFilePath(platform::kCameraModuleFile, out, size);
}

// Loads the module, selects the configured camera for the window and draws a crosshair. The load
// result is not tested here; without a module each command logs an error and returns 0.
void startCamera(int32_t window)
{
    char path[4096];
    if (!cameraModulePath(path, sizeof path))
        path[0] = '\0';
    VIDEO_Load(path, "description", "settings", 1);

    char name[camera::kSelectNameSize];
    platform::unitProfileReadString("tarvo.ini", "Video", "dx9_camera", kDefaultCamera, name, sizeof name);
    uint8_t select[camera::kSelectRecordSize] = {};
    putText(select, camera::kSelectNameSize, name);
    camera::putU32(select + camera::kSelectWindowOffset, static_cast<uint32_t>(window));
    VIDEO_Command(camera::kSelectCamera, select);

    // The size must be fetched before the crosshair, whose centre comes from it: 640 by 480 puts
    // the lines at row 240 and column 320.
    VIDEO_Command(camera::kFrameSize, &gVideoModule.frameWidth);
    int32_t width = gVideoModule.frameWidth;
    int32_t height = gVideoModule.frameHeight;
    drawOverlayLineX(0, width, height / 2, kCrosshairColor);
    drawOverlayLineY(width / 2, 0, height, kCrosshairColor);
}

// A path that does not fit its field is cut by putText, which keeps room for the closing NUL.
int saveCameraFrame(const char* path)
{
    uint8_t record[camera::kSaveRecordSize] = {};
    putText(record, camera::kSavePathSize, path);
    camera::putU32(record + camera::kSaveFlagOffset, 1);
    return VIDEO_Command(camera::kSaveFrame, record);
}

namespace {

// Sends one command per point, so a line costs as many module calls as it has points.
void plotPoint(double x, double y, const uint8_t color[3])
{
    uint8_t record[camera::kOverlayRecordSize] = {};
    camera::putF64(record + camera::kOverlayXOffset, x);
    camera::putF64(record + camera::kOverlayYOffset, y);
    std::memcpy(record + camera::kOverlayColorOffset, color, 3);
    VIDEO_Command(camera::kOverlayPoint, record);
}

}  // namespace

// Both ends are included: from 0 to 3 four points are plotted. An end below the start plots
// nothing.
void drawOverlayLineX(double xFrom, double xTo, double y, const uint8_t color[3])
{
    for (double x = xFrom; x <= xTo; x += 1.0)
        plotPoint(x, y, color);
}

void drawOverlayLineY(double x, double yFrom, double yTo, const uint8_t color[3])
{
    for (double y = yFrom; y <= yTo; y += 1.0)
        plotPoint(x, y, color);
}

// Only stores the values; the module can see them at the next command, which passes it the record.
void setCameraStage(int32_t x, int32_t y, int32_t z, int32_t scene, int32_t zoom)
{
    gVideoModule.stageX = x;
    gVideoModule.stageY = y;
    gVideoModule.stageZ = z;
    gVideoModule.scene = scene;
    gVideoModule.zoom = zoom;
}

// Null when no module is loaded or it does not export the simulation. The pointer refers into the
// library, so it must not be kept beyond VIDEO_Unload.
const camera::CameraSimulation* cameraSimulation()
{
    if (gVideoModule.handle == nullptr)
        return nullptr;
    char why[256] = {};
    return static_cast<const camera::CameraSimulation*>(
        platform::findCameraEntry(gVideoModule.handle, camera::kSimulationName, why, sizeof why));
}

void configureCameraSimulation(int32_t cameraType, int32_t scene)
{
    const camera::CameraSimulation* sim = cameraSimulation();
    if (sim == nullptr)
        return;
    // Types below 2 become 1 and higher ones become 2, so 0 gives 1 and 5 gives 2.
    sim->setValue("CameraType", cameraType >= 2 ? 2 : 1);
    sim->setValue("Scene", scene);
    std::vector<std::string> problems;
    // Applied after the two values above, so whatever the section sets comes last.
    platform::applyCameraSimSection(*sim, problems);
    for (const std::string& line : problems) {
        OtLog log;
        log.printf("%s", line.c_str());
    }
}

// The caller provides the pixel buffer and must make it large enough for width and height, as no
// byte size is passed along.
int grabCameraFrame(uint8_t* pixels, int32_t width, int32_t height, uint64_t frameIndex)
{
    camera::FrameGrab grab{pixels, width, height, frameIndex};
    return VIDEO_Command(camera::kGrabFrame, &grab);
}
