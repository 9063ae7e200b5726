#pragma once
// What the program and a camera module agree on. The module is a shared library with one entry
// point, "Ot_MainEntry"(module object, command, argument), that takes numbered commands; the
// module object is the program's VideoModule, the argument a command record laid out byte by
// byte (little-endian, offsets below). Both sides are ours, so the module object is plain C++ and
// 64-bit clean: the window is named by the host's window number, never by an address.

#include <climits>
#include <cstdint>

struct VideoModule;
using OtMainEntryFunction = int (*)(VideoModule* module, int command, void* argument);

constexpr const char* kCameraEntryName = "Ot_MainEntry";

struct VideoModule {
    void* handle = nullptr;  // the loaded library; null while none is loaded
    OtMainEntryFunction entry = nullptr;
    char* path = nullptr;  // the program's copies of the load arguments
    char* description = nullptr;
    char* settings = nullptr;
    int32_t value = 0;
    int32_t reserved[3] = {};
    // Written by the module for command 5, width then height, through the address of frameWidth.
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    // Where the simulated stage stands (stage units: 10 a picture pixel, Y upwards, 0 at the
    // picture's centre) and which scene it shows; the program sets them before a frame is saved.
    int32_t stageX = 0;
    int32_t stageY = 0;
    int32_t stageZ = 0;
    int32_t scene = 0;
    // The zoom motor's count the lens stands at; INT32_MIN without a zoom.
    int32_t zoom = INT32_MIN;
};

namespace camera {

enum Command : int {
    kSelectCamera = 1,
    kFrameSize = 5,
    kOverlayPoint = 18,
    kSaveFrame = 24,
    kGrabFrame = 40,
};

// Command 40: the module renders frame number frameIndex of its camera into pixels (width x
// height grey bytes, rows top-down, the picture as the camera sees it); 0 when the size is not
// the camera's frame size.
struct FrameGrab {
    uint8_t* pixels;
    int32_t width;
    int32_t height;
    uint64_t frameIndex;
};

// The simulation control the module exports (kSimulationName): the settings of its scenes,
// stage mapping, blur, noise and camera type by name (1 taken, 0 an unknown name or a value out
// of bounds, nothing changed), and their names in order (null past the end).
struct CameraSimulation {
    void (*reset)();
    int32_t (*setValue)(const char* name, double value);
    int32_t (*getValue)(const char* name, double* value);
    const char* (*valueName)(int32_t index);
};
constexpr const char* kSimulationName = "CamSimSimulation";

// Camera selection: name (NUL-terminated, NUL-padded), zeros, the display window's number, zeros.
constexpr int kSelectNameSize = 128;
constexpr int kSelectWindowOffset = 256;
constexpr int kSelectRecordSize = 267;

// Overlay point: x and y as doubles, a zero byte, three colour bytes (red, green, blue here).
constexpr int kOverlayXOffset = 0;
constexpr int kOverlayYOffset = 8;
constexpr int kOverlayColorOffset = 17;
constexpr int kOverlayRecordSize = 20;

// Save frame: the BMP file's path (NUL-terminated, NUL-padded), then a 32-bit 1 and a zero byte.
constexpr int kSavePathSize = 256;
constexpr int kSaveFlagOffset = 256;
constexpr int kSaveRecordSize = 261;

inline void putU32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

inline uint32_t getU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

inline void putF64(uint8_t* p, double v)
{
    uint64_t bits = 0;
    static_assert(sizeof bits == sizeof v);
    __builtin_memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<uint8_t>(bits >> (8 * i));
}

inline double getF64(const uint8_t* p)
{
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<uint64_t>(p[i]) << (8 * i);
    double v = 0;
    __builtin_memcpy(&v, &bits, sizeof v);
    return v;
}

}  // namespace camera
