/*
 * Copies a decoded BMP out of its container into one plain heap array, which the caller owns until
 * it hands it to releasePictureFile.
 */
#include "platform/camera/PictureFile.h"

#include "platform/host/BmpFile.h"

#include <cstring>
#include <new>

namespace platform {

bool readPictureFile(const char* path, PictureFile& out)
{
    // Overwrites without freeing, so a picture still held in out must be released first.
    out = PictureFile();
    if (path == nullptr)
        return false;
    BmpImage image;
    if (!readBmpFile(path, image) || image.width <= 0 || image.height <= 0)
        return false;
    std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    uint32_t* pixels = new (std::nothrow) uint32_t[count];
    if (pixels == nullptr)
        return false;
    std::memcpy(pixels, image.pixels.data(), count * sizeof *pixels);
    out.width = image.width;
    out.height = image.height;
    out.pixels = pixels;
    return true;
}

void releasePictureFile(PictureFile& picture)
{
    delete[] picture.pixels;
    // Clearing the pointer makes a second release harmless.
    picture = PictureFile();
}

}  // namespace platform
