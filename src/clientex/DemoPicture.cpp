/*
 * Reads a BMP file into two parallel pixel arrays, one in screen colours and one in host pixels,
 * and creates the shared picture buffer on first use. loadDemoPicture empties the picture first
 * and fills its fields only once both arrays are complete, so a failure at any step leaves it
 * empty.
 */
#include "clientex/DemoPicture.h"

#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/ScreenColor.h"
#include "module/OtLog.h"
#include "platform/camera/PictureFile.h"

#include <new>

DemoPicture gDemoPicture;
uint16_t* gVideoFrame = nullptr;

// Resetting the fields nulls both pointers, so a second call deletes nothing.
void DemoPicture::release()
{
    delete[] pixels;
    delete[] windowCopy;
    *this = DemoPicture();
}

uint16_t* allocateVideoFrame()
{
    if (gVideoFrame == nullptr) {
        // The trailing parentheses zero the buffer.
        gVideoFrame = new (std::nothrow) uint16_t[kVideoFrameWidth * kVideoFrameHeight]();
        if (gVideoFrame != nullptr)
            gFrameBuffer.setPictureBuffer(gVideoFrame);
    }
    return gVideoFrame;
}

bool loadDemoPicture(const char* path, DemoPicture& picture)
{
    picture.release();
    platform::PictureFile file;
    if (!platform::readPictureFile(path, file))
        return false;
    uint32_t count = static_cast<uint32_t>(file.width) * static_cast<uint32_t>(file.height);
    uint16_t* pixels = new (std::nothrow) uint16_t[count];
    uint32_t* copy = new (std::nothrow) uint32_t[count];
    // One array may exist without the other; delete[] on null does nothing.
    if (pixels == nullptr || copy == nullptr) {
        logLine("Unable to allocate memory for video bitmap");
        delete[] pixels;
        delete[] copy;
        platform::releasePictureFile(file);
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t p = file.pixels[i];
        copy[i] = p;
        // The low byte goes first: 0x00102030 is passed as 0x30, 0x20, 0x10.
        pixels[i] = rgbToColor(static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p >> 16));
    }
    picture.width = static_cast<uint32_t>(file.width);
    picture.height = static_cast<uint32_t>(file.height);
    platform::releasePictureFile(file);
    picture.pixels = pixels;
    picture.windowCopy = copy;
    picture.keyColor = pixels[0];
    return true;
}
