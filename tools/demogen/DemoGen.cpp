// Draws the two demonstration pictures of the simulated stage from its scene at build time:
// demogen <flat picture> <three-dimensional picture>.
#include "platform/camera/DemoScene.h"
#include "platform/host/BmpFile.h"

#include <cstdio>
#include <vector>

namespace {

bool drawPicture(demoscene::Scene scene, const char* path)
{
    std::vector<uint32_t> pixels(static_cast<std::size_t>(demoscene::kPictureWidth) * demoscene::kPictureHeight);
    for (int j = 0; j < demoscene::kPictureHeight; ++j)
        for (int i = 0; i < demoscene::kPictureWidth; ++i)
            pixels[static_cast<std::size_t>(j) * demoscene::kPictureWidth + i] = demoscene::picturePixel(scene, i, j);
    if (writeBmpFile(path, pixels.data(), demoscene::kPictureWidth, demoscene::kPictureHeight))
        return true;
    std::fprintf(stderr, "demogen: cannot write %s\n", path);
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: demogen <demo.bmp> <demo3d.bmp>\n");
        return 2;
    }
    bool ok = drawPicture(demoscene::kFlat, argv[1]);
    ok = drawPicture(demoscene::kFull3d, argv[2]) && ok;
    return ok ? 0 : 1;
}
