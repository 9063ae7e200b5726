#pragma once
// Compares a picture of the panel window with what it must show: the bezel picture outside the
// screen opening and the host's screen inside it. On a mismatch the picture is left as a PNG
// file in the test's home folder.

#include "platform/host/BmpFile.h"
#include "platform/host/PanelLayout.h"
#include "platform/host/PngDump.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

inline std::string bezelPath()
{
    const char* build = std::getenv("TARVO_BUILD_DIR");
    return std::string(build != nullptr ? build : ".") + "/share/tarvo/tarvo.bmp";
}

// Empty when the picture matches; else where it first differs.
inline std::string checkPanelPicture(const std::vector<uint32_t>& shot, int width, int height, const BmpImage& bezel,
                                     const uint32_t* screen, const char* dumpName)
{
    std::ostringstream why;
    if (width < panel::kWidth || height < panel::kHeight) {
        why << "window is " << width << " x " << height;
    } else {
        int mismatches = 0;
        for (int y = 0; y < panel::kHeight && mismatches == 0; ++y) {
            for (int x = 0; x < panel::kWidth; ++x) {
                uint32_t want = panel::onScreen(x, y) ? screen[(y - panel::kScreenTop) * 800 + (x - panel::kScreenLeft)]
                                                      : bezel.pixels[static_cast<std::size_t>(y) * bezel.width + x];
                uint32_t got = shot[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF;
                if (got != (want & 0xFFFFFF)) {
                    why << "pixel " << x << "," << y << " is " << std::hex << got << " not " << want;
                    ++mismatches;
                    break;
                }
            }
        }
    }
    if (!why.str().empty()) {
        const char* home = std::getenv("TARVO_HOME");
        std::string path = std::string(home != nullptr ? home : "/tmp") + "/" + dumpName;
        if (writePngFile(path.c_str(), shot.data(), width, height))
            why << " (picture in " << path << ")";
    }
    return why.str();
}

// A screen pattern whose every row and column differs, so that a shifted or mirrored copy shows.
inline void drawTestPattern(uint32_t* screen)
{
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            screen[y * 800 + x] =
                static_cast<uint32_t>((x * 255 / 799) << 16 | (y * 255 / 599) << 8 | ((x ^ y) & 0xFF));
}
