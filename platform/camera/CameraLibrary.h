#pragma once
// Loading of the camera module and the read-only asset folder it lives in. A module is opened by
// an absolute path only, so no search path (LD_LIBRARY_PATH, the run path) can put another
// library in its place.

#include <cstddef>

namespace platform {

// The library, or null with the reason in why (a relative path is refused unopened).
void* openCameraLibrary(const char* absolutePath, char* why, std::size_t whySize);
// The named entry point, or null with the reason in why.
void* findCameraEntry(void* library, const char* name, char* why, std::size_t whySize);
void closeCameraLibrary(void* library);

// "<program folder>/../share/tarvo/<name>" for a plain file name; false (out empty) when the
// name is not plain or the path does not fit.
bool assetFilePath(const char* name, char* out, std::size_t size);

// The camera module's file name in the asset folder.
constexpr const char* kCameraModuleFile = "tarvo-camsim.so";

}  // namespace platform
