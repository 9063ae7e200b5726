#pragma once
// Writes the screen as <build>/test-output/<name>.png for review; answers the path, empty when
// it could not be written.

#include "UiFixture.h"

#include "graphicsapi/core/ScreenColor.h"
#include "platform/host/PngDump.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

inline std::string writeScreenShot(const char* name)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            pixels.push_back(hostPixel(colorToRgb(UiTest::framePixel(x, y))));
    const char* buildDir = std::getenv("TARVO_BUILD_DIR");
    if (buildDir == nullptr)
        return std::string();
    const std::string folder = std::string(buildDir) + "/test-output";
    mkdir(folder.c_str(), 0755);
    const std::string path = folder + "/" + name + ".png";
    return writePngFile(path.c_str(), pixels.data(), 800, 600) ? path : std::string();
}
