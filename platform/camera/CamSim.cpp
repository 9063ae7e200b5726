// The simulated camera module: a camera looking down on the simulated stage. Each saved
// frame is rendered from the stage scene around the stage position in the module object, blurred
// by the distance of Z from focus, with the overlay points drawn over it (640 x 480); a made scene
// of the simulation settings is saved as the panel shows the in-memory frames. Frames in memory
// (command 40) come from the scenes and settings of SimCamera.h, set through the exported
// simulation control.

#include "platform/camera/CameraModuleAbi.h"
#include "platform/camera/DemoScene.h"
#include "platform/camera/SimCamera.h"
#include "platform/host/BmpFile.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
// Stage units of Z per pixel of blur: one step of the stage's Z buttons.
constexpr double kZUnitsPerBlurPixel = 100.0;
constexpr int kStageUnitsPerPixel = 10;

struct CamSim {
    char camera[camera::kSelectNameSize] = {};
    uint32_t window = 0;
    bool selected = false;
    // 0 where no overlay point lies, else 0x01RRGGBB.
    std::vector<uint32_t> overlay = std::vector<uint32_t>(static_cast<std::size_t>(kFrameWidth) * kFrameHeight, 0);
};

CamSim gCam;
// The in-memory frames: the scene settings and the renderer's work memory.
simcamera::Settings gSimSettings;
simcamera::Renderer gRenderer;

void resetSimulation() { gSimSettings = simcamera::Settings(); }
int32_t setSimValue(const char* name, double value) { return simcamera::setValue(gSimSettings, name, value) ? 1 : 0; }
int32_t getSimValue(const char* name, double* value)
{
    return value != nullptr && simcamera::getValue(gSimSettings, name, *value) ? 1 : 0;
}

int grabFrame(const VideoModule& module, const camera::FrameGrab* grab)
{
    if (grab == nullptr || grab->pixels == nullptr)
        return 0;
    return gRenderer.render(simcamera::throughZoom(gSimSettings, module.zoom), module.stageX, module.stageY,
                            module.stageZ, grab->frameIndex, grab->pixels, grab->width, grab->height)
               ? 1
               : 0;
}

bool terminated(const uint8_t* text, int size)
{
    return std::memchr(text, 0, static_cast<std::size_t>(size)) != nullptr;
}

int selectCamera(const uint8_t* record)
{
    if (!terminated(record, camera::kSelectNameSize))
        return 0;
    std::memcpy(gCam.camera, record, camera::kSelectNameSize);
    gCam.window = camera::getU32(record + camera::kSelectWindowOffset);
    gCam.selected = true;
    return 1;
}

int plotPoint(const uint8_t* record)
{
    double x = camera::getF64(record + camera::kOverlayXOffset);
    double y = camera::getF64(record + camera::kOverlayYOffset);
    if (!std::isfinite(x) || !std::isfinite(y))
        return 0;
    long px = std::lround(std::floor(x));
    long py = std::lround(std::floor(y));
    if (px < 0 || py < 0 || px >= kFrameWidth || py >= kFrameHeight)
        return 1;  // off the frame: nothing to draw, and no fault
    const uint8_t* c = record + camera::kOverlayColorOffset;
    gCam.overlay[static_cast<std::size_t>(py) * kFrameWidth + px] =
        0x01000000u | static_cast<uint32_t>(c[0]) << 16 | static_cast<uint32_t>(c[1]) << 8 | c[2];
    return 1;
}

// A made scene ("[CameraSim] Scene" 2 and above) is saved at the camera's frame size as the panel
// shows its frames: the camera's picture turned by a half turn, its first pixel the file's last,
// so that the file and the demonstration scenes' saved frames lie the same way as the screen.
bool renderMadeScene(const VideoModule& module, std::vector<uint32_t>& frame, int& width, int& height)
{
    width = simcamera::frameWidth(gSimSettings);
    height = simcamera::frameHeight(gSimSettings);
    std::vector<uint8_t> grey(static_cast<std::size_t>(width) * height);
    if (!gRenderer.render(simcamera::throughZoom(gSimSettings, module.zoom), module.stageX, module.stageY,
                          module.stageZ, 0, grey.data(), width, height))
        return false;
    frame.resize(grey.size());
    for (std::size_t k = 0; k < grey.size(); ++k)
        frame[grey.size() - 1 - k] = static_cast<uint32_t>(grey[k]) * 0x010101u;
    return true;
}

int saveFrame(const VideoModule& module, const uint8_t* record)
{
    if (!terminated(record, camera::kSavePathSize))
        return 0;
    const char* path = reinterpret_cast<const char*>(record);
    std::vector<uint32_t> frame;
    int width = kFrameWidth, height = kFrameHeight;
    if (gSimSettings.scene >= simcamera::kStraightEdge) {
        if (!renderMadeScene(module, frame, width, height))
            return 0;
    } else {
        demoscene::Scene scene = module.scene == demoscene::kFull3d ? demoscene::kFull3d : demoscene::kFlat;
        // The stage's 0, 0 is the picture's centre; its Y grows upwards.
        double cx = demoscene::kPictureWidth / 2 + static_cast<double>(module.stageX) / kStageUnitsPerPixel;
        double cy = demoscene::kPictureHeight / 2 - static_cast<double>(module.stageY) / kStageUnitsPerPixel;
        double blur = std::fabs(static_cast<double>(module.stageZ)) / kZUnitsPerBlurPixel;
        frame.resize(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);
        demoscene::renderView(scene, cx - kFrameWidth / 2, cy - kFrameHeight / 2, kFrameWidth, kFrameHeight, blur,
                              frame.data());
    }
    for (int y = 0; y < height && y < kFrameHeight; ++y)
        for (int x = 0; x < width && x < kFrameWidth; ++x) {
            const uint32_t point = gCam.overlay[static_cast<std::size_t>(y) * kFrameWidth + x];
            if (point != 0)
                frame[static_cast<std::size_t>(y) * width + x] = point & 0xFFFFFF;
        }
    return writeBmpFile(path, frame.data(), width, height) ? 1 : 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int Ot_MainEntry(VideoModule* module, int command, void* argument)
{
    if (module == nullptr)
        return 0;
    const uint8_t* record = static_cast<const uint8_t*>(argument);
    switch (command) {
    case camera::kSelectCamera:
        return record != nullptr ? selectCamera(record) : 0;
    case camera::kFrameSize: {
        if (argument == nullptr)
            return 0;
        uint8_t* out = static_cast<uint8_t*>(argument);
        int32_t size[2] = {simcamera::frameWidth(gSimSettings), simcamera::frameHeight(gSimSettings)};
        std::memcpy(out, size, sizeof size);
        return 1;
    }
    case camera::kOverlayPoint:
        return record != nullptr ? plotPoint(record) : 0;
    case camera::kSaveFrame:
        return record != nullptr ? saveFrame(*module, record) : 0;
    case camera::kGrabFrame:
        return grabFrame(*module, static_cast<const camera::FrameGrab*>(argument));
    default:
        return 0;
    }
}

extern "C" __attribute__((visibility("default")))
const camera::CameraSimulation CamSimSimulation = {resetSimulation, setSimValue, getSimValue, simcamera::valueName};
