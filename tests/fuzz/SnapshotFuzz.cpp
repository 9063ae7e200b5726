// The "video.vqff" snapshot as the unit reads it back from the drive's image folder: it
// decompresses into a picture of its own size and writes "video.bmp", or is refused; the file
// itself stays as it was.
#include "FuzzSupport.h"

#include "archive/Snapshots.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <lzo/lzo1x.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::home();
    char path[1024];
    if (size == 0 || !snapshotPath("video.vqff", path, sizeof path) || !fuzz::writeFile(path, data, size))
        return 0;
    writeVqffSnapshot();
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (kept.size() != size || !std::equal(kept.begin(), kept.end(), data)) {
        std::fprintf(stderr, "snapshot: the file read was changed\n");
        std::abort();
    }
    return 0;
}

void fuzzSeeds(const char* folder)
{
    // A picture of grey bars, compressed as the unit writes it.
    std::vector<uint8_t> picture(kSnapshotBytes);
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = uint8_t((i / 1280) * 8 + (i % 2 == 0 ? 128 : 0));
    std::vector<uint8_t> packed(kSnapshotCompressedBound);
    std::vector<uint8_t> work(std::max<std::size_t>(65536, LZO1X_1_MEM_COMPRESS));
    lzo_uint length = 0;
    if (lzo_init() != LZO_E_OK ||
        lzo1x_1_compress(picture.data(), picture.size(), packed.data(), &length, work.data()) != LZO_E_OK)
        return;
    fuzz::writeFile(std::string(folder) + "/video.vqff", packed.data(), length);
}
