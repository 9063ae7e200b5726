// Pictures, as read for the demonstration stage and from the unit's folder.
#include "FuzzSupport.h"

#include "platform/host/BmpFile.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    BmpImage image;
    std::string why;
    if (decodeBmp(data, size, image, &why)) {
        // What was accepted holds together.
        if (image.width <= 0 || image.height <= 0 ||
            image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
            std::abort();
    }
    return 0;
}

void fuzzSeeds(const char* folder)
{
    std::vector<uint32_t> pixels(7 * 5);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(i * 0x010203u);
    writeBmpFile((std::string(folder) + "/rgb24_7x5.bmp").c_str(), pixels.data(), 7, 5);
    std::vector<uint32_t> one(1, 0x00FF8000u);
    writeBmpFile((std::string(folder) + "/rgb24_1x1.bmp").c_str(), one.data(), 1, 1);
    // Regression: the headers of a 16384 x 16384 picture, whose pixels once went through null.
    std::vector<uint8_t> huge = encodeBmp24(one.data(), 1, 1);
    for (std::size_t at : {std::size_t(18), std::size_t(22)}) {
        huge[at] = 0;
        huge[at + 1] = 0x40;
        huge[at + 2] = 0;
        huge[at + 3] = 0;
    }
    huge[2] = huge[3] = huge[4] = huge[5] = 0;
    FILE* f = std::fopen((std::string(folder) + "/regression_16384_square.bmp").c_str(), "wb");
    if (f != nullptr) {
        std::fwrite(huge.data(), 1, huge.size(), f);
        std::fclose(f);
    }
}
