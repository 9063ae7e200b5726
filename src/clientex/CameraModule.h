#pragma once
// The program's side of the camera module: a shared library in the asset folder with one entry
// point that takes numbered commands (platform/camera/CameraModuleAbi.h). The demonstration
// stage's live mode loads it on its first timer tick, selects the camera named in "tarvo.ini",
// learns the frame size, draws a crosshair into the camera's picture and then has it save a
// frame as a BMP file once a second. The module stays loaded until the process ends.

#include "platform/camera/CameraModuleAbi.h"

#include <cstdint>

extern VideoModule gVideoModule;

// 1 when loaded (also when a module was loaded before: nothing changes then), 0 on failure,
// which is logged with the system's reason.
int VIDEO_Load(const char* path, const char* description, const char* settings, int value);
// The entry's result; 0, with a log line, when no module is loaded.
int VIDEO_Command(int command, void* argument);
// Frees the library and the copies of the load arguments; also run at the end of the process.
void VIDEO_Unload();

// Loads the module, selects the camera for the given host window and draws the crosshair.
void startCamera(int32_t window);
// Command 24: the module writes its current frame to the path; the module's result.
int saveCameraFrame(const char* path);
// One overlay point (command 18) for each whole step from one end to the other, ends included.
void drawOverlayLineX(double xFrom, double xTo, double y, const uint8_t color[3]);
void drawOverlayLineY(double x, double yFrom, double yTo, const uint8_t color[3]);

// The module's simulation control; null without a module or when it exports none.
const camera::CameraSimulation* cameraSimulation();
// Gives the simulated camera the system's camera type and demonstration scene, then the values
// of "tarvo.ini" section "CameraSim"; a value that is not a number or lies outside its bounds is
// logged ("CameraSim: bad value for <key>: <value>, ignored") and changes nothing.
void configureCameraSimulation(int32_t cameraType, int32_t scene);
// Command 40: frame number frameIndex into width x height grey bytes; the module's result.
int grabCameraFrame(uint8_t* pixels, int32_t width, int32_t height, uint64_t frameIndex);

// Tells the module where the simulated stage stands, and its zoom motor (INT32_MIN: none), before
// it renders a frame.
void setCameraStage(int32_t x, int32_t y, int32_t z, int32_t scene, int32_t zoom);

// The absolute path of the camera module in the asset folder; false when it cannot be had.
bool cameraModulePath(char* out, uint32_t size);
