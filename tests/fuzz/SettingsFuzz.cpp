// The settings image at start-up: the image the program makes on a first start, with the input's
// patches laid over it, is loaded as "sram.bin" and the settings objects are built from it; the same
// bytes are then imported as a "settings.bin" from the USB drive.
//
// Input: patches, each a u32 offset (taken modulo the image size), a u16 length and that many
// bytes. An image is 2 MB, so patches let short inputs reach every part of it.
#include "FuzzSupport.h"

#include "containers/MemoryManager.h"
#include "misc/AccessCodes.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "misc/SystemProjection.h"
#include "storage/SramApi.h"
#include "storage/SramManager.h"

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kImageSize = SramManager::kImageSize;

void resetGlobals()
{
    gSetupSettings.release();
    gDisplaySettings.release();
    gSystemConfig = SystemConfig();
    gSystemProjection.setCode(Projection::kXY);
}

// A first start: the settings objects store their defaults, the access codes their digests.
std::vector<uint8_t> makeBase()
{
    fuzz::home();
    CodeDigest::setIterations(16);
    std::remove((fuzz::home() + "/sram.bin").c_str());
    gSramManager = new SramManager();
    gSetupSettings = new SetupSettings();
    gDisplaySettings = new DisplaySettings();
    sramWrite(7, "Name", static_cast<const void*>("demo"), 5);
    std::vector<uint8_t> image(gSramManager->getImage(), gSramManager->getImage() + kImageSize);
    resetGlobals();
    delete gSramManager;
    gSramManager = nullptr;
    MemoryManager::setImageAddress(0);
    return image;
}

const std::vector<uint8_t>& base()
{
    static const std::vector<uint8_t> image = makeBase();
    return image;
}

void startUp(const std::vector<uint8_t>& image)
{
    std::string sram = fuzz::home() + "/sram.bin";
    if (!fuzz::writeFile(sram, image.data(), image.size()))
        return;
    gSramManager = new SramManager();
    gSetupSettings = new SetupSettings();
    gDisplaySettings = new DisplaySettings();
    std::string usb = fuzz::home() + "/usb/settings.bin";
    if (fuzz::writeFile(usb, image.data(), image.size()))
        gSramManager->loadImageFile(usb.c_str());
    resetGlobals();
    delete gSramManager;
    gSramManager = nullptr;
    MemoryManager::setImageAddress(0);
}

void putPatch(std::vector<uint8_t>& out, uint32_t offset, const uint8_t* bytes, uint16_t length)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(offset >> (8 * i)));
    out.push_back(uint8_t(length));
    out.push_back(uint8_t(length >> 8));
    out.insert(out.end(), bytes, bytes + length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::vector<uint8_t> image = base();
    std::size_t at = 0;
    while (at + 6 <= size) {
        uint32_t offset = uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
                          uint32_t(data[at + 3]) << 24;
        std::size_t length = std::size_t(data[at + 4]) | std::size_t(data[at + 5]) << 8;
        at += 6;
        if (length > size - at)
            length = size - at;
        offset %= kImageSize;
        if (length > kImageSize - offset)
            length = kImageSize - offset;
        std::memcpy(image.data() + offset, data + at, length);
        at += length;
    }
    startUp(image);
    return 0;
}

void fuzzSeeds(const char* folder)
{
    const std::vector<uint8_t>& image = base();
    std::vector<uint8_t> none;
    fuzz::writeFile(std::string(folder) + "/first_start.bin", none.data(), 0);
    // Every access-code digest with a changed salt byte, and the image marker cleared.
    std::vector<uint8_t> patches;
    for (uint32_t i = 0; i + 8 <= kImageSize; ++i) {
        if (std::memcmp(image.data() + i, "TDG1", 4) == 0) {
            uint8_t salt = uint8_t(image[i + 8] ^ 0x5A);
            putPatch(patches, i + 8, &salt, 1);
        }
    }
    fuzz::writeFile(std::string(folder) + "/digest_salts.bin", patches.data(), patches.size());
    patches.clear();
    uint8_t marker = 0;
    putPatch(patches, 4, &marker, 1);
    fuzz::writeFile(std::string(folder) + "/marker_cleared.bin", patches.data(), patches.size());
    // Regression: an access-code record whose iteration count would take minutes to derive.
    patches.clear();
    for (uint32_t i = 0; i + 8 <= kImageSize; ++i) {
        if (std::memcmp(image.data() + i, "TDG1", 4) == 0) {
            const uint8_t huge[4] = {0xFF, 0xFF, 0xFF, 0x7F};
            putPatch(patches, i + 4, huge, 4);
            break;
        }
    }
    fuzz::writeFile(std::string(folder) + "/regression_huge_iteration_count.bin", patches.data(), patches.size());
}
