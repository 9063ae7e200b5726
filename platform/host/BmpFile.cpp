/*
 * Turns the bytes of a BMP picture into 0x00RRGGBB pixels and writes such pixels back as a 24-bit
 * file. decodeChecked validates the headers, derives masks, colour table and row size, and only
 * then walks the pixel rows, with le16, le32 and Field doing the byte and channel work.
 * readChecked loads a file and hands it on to decodeChecked; the two public readers wrap these and
 * turn std::bad_alloc into a plain failure. For writing, encodeBmp24 builds the file in memory and
 * writeBmpFile puts it on disk.
 */
#include "platform/host/BmpFile.h"

#include "platform/memory/StdAllocation.h"

#include <new>

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

uint32_t le16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t* p)
{
    // Each byte is widened before its shift: a byte of 0x80 or more moved left by 24 would not fit
    // a signed int.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void put16(std::vector<uint8_t>& v, uint32_t x)
{
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}

void put32(std::vector<uint8_t>& v, uint32_t x)
{
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

bool fail(std::string* why, const char* text)
{
    if (why != nullptr)
        *why = text;
    return false;
}

// One channel of a bit-field pixel scaled to 8 bits.
struct Field {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Field(uint32_t m = 0) : mask(m)
    {
        // A zero mask must leave here, since the loop below would find no set bit to stop at.
        if (m == 0)
            return;
        while (((m >> shift) & 1) == 0)
            ++shift;
        // 0xF800 gives shift 11 and bits 5. The test against 32 comes first so that the shift
        // count stays below the width of the type.
        while (shift + bits < 32 && ((m >> (shift + bits)) & 1) != 0)
            ++bits;
    }
    bool contiguous() const
    {
        // Rebuilds the mask from its lowest run of ones: 0x5 yields bits 1 and so 0x1, which
        // differs. A full 32-bit run is compared directly because 1u << 32 is undefined.
        return mask == 0 || (bits == 32 ? mask == 0xFFFFFFFFu : mask == ((1u << bits) - 1) << shift);
    }
    uint32_t value(uint32_t px) const
    {
        if (mask == 0)
            return 0;
        uint32_t v = (px & mask) >> shift;
        if (bits >= 8)
            return v >> (bits - 8);
        // Narrow channels are scaled with rounding so that full scale reaches 255: for 5 bits, 31
        // gives 255 and 16 gives (4080 + 15) / 31 = 132.
        uint32_t max = (1u << bits) - 1;
        return (v * 255 + max / 2) / max;
    }
};

}  // namespace

namespace {

bool decodeChecked(const uint8_t* data, std::size_t size, BmpImage& out, std::string* why)
{
    constexpr std::size_t kFileHeader = 14;
    // 54 bytes cover every fixed header field read below, up to the colour count at bytes 46 to
    // 49.
    if (data == nullptr || size < kFileHeader + 40)
        return fail(why, "file shorter than its headers");
    if (data[0] != 'B' || data[1] != 'M')
        return fail(why, "no BM signature");
    uint32_t fileSize = le32(data + 2);
    // Some writers leave the size 0; a size beyond the file means the file was cut short.
    if (fileSize != 0 && (fileSize > size || fileSize < kFileHeader + 40))
        return fail(why, "file size field does not match the file");
    // The later bounds use this length, so bytes after the declared size are ignored.
    std::size_t length = fileSize != 0 ? fileSize : size;
    uint32_t offset = le32(data + 10);
    uint32_t infoSize = le32(data + 14);
    if (infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
        return fail(why, "unknown information header");
    if (kFileHeader + infoSize > length)
        return fail(why, "information header beyond the end of the file");
    const uint8_t* info = data + kFileHeader;
    int32_t width = static_cast<int32_t>(le32(info + 4));
    int32_t rawHeight = static_cast<int32_t>(le32(info + 8));
    uint32_t planes = le16(info + 12);
    uint32_t bpp = le16(info + 14);
    uint32_t compression = le32(info + 16);
    uint32_t imageSize = le32(info + 20);
    uint32_t colorsUsed = le32(info + 32);
    if (planes != 1)
        return fail(why, "planes is not 1");
    // The lower bound on rawHeight also keeps the negation below from overflowing on the smallest
    // int32_t.
    if (width <= 0 || width > kBmpMaxSide || rawHeight == 0 || rawHeight < -kBmpMaxSide || rawHeight > kBmpMaxSide)
        return fail(why, "width or height out of range");
    bool topDown = rawHeight < 0;
    int height = topDown ? -rawHeight : rawHeight;
    // The side limits alone would let 4096 x 4096 through; the area limit stops it, while 4096 x
    // 1024 just fits.
    if (static_cast<long>(width) * height > kBmpMaxPixels)
        return fail(why, "picture larger than the program draws");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return fail(why, "unsupported bits per pixel");
    if (compression != 0 && !(compression == 3 && (bpp == 16 || bpp == 32)))
        return fail(why, "unsupported compression");

    uint32_t masks[3] = {0, 0, 0};
    std::size_t tableStart = kFileHeader + infoSize;
    if (compression == 3) {
        // With the plain header the three masks follow it; the larger headers hold them.
        if (infoSize == 40) {
            if (tableStart + 12 > length)
                return fail(why, "bit fields beyond the end of the file");
            for (int i = 0; i < 3; ++i)
                masks[i] = le32(data + tableStart + 4 * i);
            tableStart += 12;
        } else {
            // These headers are at least 52 bytes long, so the 12 mask bytes at 40 lie inside what
            // was already checked.
            for (int i = 0; i < 3; ++i)
                masks[i] = le32(info + 40 + 4 * i);
        }
        if (masks[0] & masks[1] || masks[0] & masks[2] || masks[1] & masks[2])
            return fail(why, "overlapping bit fields");
    } else if (bpp == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else if (bpp == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    }
    Field red(masks[0]), green(masks[1]), blue(masks[2]);
    if (!red.contiguous() || !green.contiguous() || !blue.contiguous())
        return fail(why, "bit fields are not contiguous");
    if (bpp == 16 && (masks[0] | masks[1] | masks[2]) > 0xFFFF)
        return fail(why, "bit fields wider than the pixel");

    std::size_t colors = 0;
    if (bpp <= 8) {
        std::size_t most = std::size_t(1) << bpp;
        if (colorsUsed > most)
            return fail(why, "colour table larger than the depth allows");
        colors = colorsUsed != 0 ? colorsUsed : most;
    } else if (colorsUsed > 256) {
        return fail(why, "colour table too large");
    } else {
        colors = colorsUsed;  // a table that only advises a palette; skipped
    }
    std::size_t tableEnd = tableStart + colors * 4;
    // Together with the test of offset against length below, this also proves that the colour
    // table lies inside the file.
    if (offset < tableEnd)
        return fail(why, "pixel data overlaps the headers");
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits make 72 bits, (72 + 31) / 32 =
    // 3 words, 12 bytes.
    std::size_t rowBytes = (static_cast<std::size_t>(width) * bpp + 31) / 32 * 4;
    std::size_t pixelBytes = rowBytes * static_cast<std::size_t>(height);
    // Testing offset first keeps length - offset from wrapping below zero.
    if (offset > length || pixelBytes > length - offset)
        return fail(why, "pixel rows beyond the end of the file");
    if (imageSize != 0 && imageSize < pixelBytes)
        return fail(why, "image size field smaller than the rows");

    std::vector<uint32_t> palette(colors);
    for (std::size_t i = 0; i < colors; ++i) {
        const uint8_t* q = data + tableStart + 4 * i;
        palette[i] = static_cast<uint32_t>(q[2]) << 16 | static_cast<uint32_t>(q[1]) << 8 | q[0];
    }

    std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int row = 0; row < height; ++row) {
        const uint8_t* src = data + offset + rowBytes * static_cast<std::size_t>(row);
        // In a bottom-up file of height 3, file row 0 lands in picture row 2.
        int y = topDown ? row : height - 1 - row;
        uint32_t* dst = pixels.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            uint32_t px = 0;
            switch (bpp) {
            case 1:
            case 4:
            case 8: {
                std::size_t bit = static_cast<std::size_t>(x) * bpp;
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 3 gives bit 12,
                // which is byte 1 with shift 0, its low half.
                uint32_t index = (src[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                if (index >= colors)
                    return fail(why, "pixel outside the colour table");
                px = palette[index];
                break;
            }
            case 16: {
                uint32_t v = le16(src + 2 * x);
                px = red.value(v) << 16 | green.value(v) << 8 | blue.value(v);
                break;
            }
            case 24:
                px = static_cast<uint32_t>(src[3 * x + 2]) << 16 | static_cast<uint32_t>(src[3 * x + 1]) << 8 |
                     src[3 * x];
                break;
            case 32: {
                uint32_t v = le32(src + 4 * x);
                px = red.value(v) << 16 | green.value(v) << 8 | blue.value(v);
                break;
            }
            }
            dst[x] = px;
        }
    }
    // out is written only from here on, after the last check, so a refused picture or a failed
    // allocation leaves it as it was.
    out.width = width;
    out.height = height;
    out.bitsPerPixel = static_cast<int>(bpp);
    out.pixels = std::move(pixels);
    return true;
}

bool readChecked(const char* path, BmpImage& out, std::string* why)
{
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr)
        return fail(why, "cannot open the file");
    std::vector<uint8_t> data;
    uint8_t buffer[65536];
    std::size_t n;
    // Bounded: the largest picture we accept is far below this.
    constexpr std::size_t kMaxFile = static_cast<std::size_t>(kBmpMaxPixels) * 4 + 65536;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        data.insert(data.end(), buffer, buffer + n);
        if (data.size() > kMaxFile) {
            std::fclose(f);
            return fail(why, "file too large");
        }
    }
    // The loop ends alike at the end of the file and on an error, and the stream can only be asked
    // which before it is closed.
    bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (readError)
        return fail(why, "read error");
    return decodeChecked(data.data(), data.size(), out, why);
}

}  // namespace

bool decodeBmp(const uint8_t* data, std::size_t size, BmpImage& out, std::string* why)
{
    platform::StdAllocationScope scope;
    try {
        return decodeChecked(data, size, out, why);
    } catch (const std::bad_alloc&) {
    }
    return fail(why, "out of memory");
}

bool readBmpFile(const char* path, BmpImage& out, std::string* why)
{
    platform::StdAllocationScope scope;
    try {
        return readChecked(path, out, why);
    } catch (const std::bad_alloc&) {
    }
    return fail(why, "out of memory");
}

// Builds headers and rows in memory. The caller must pass positive sizes and width * height
// pixels; the top byte of each pixel is not written.
std::vector<uint8_t> encodeBmp24(const uint32_t* pixels, int width, int height)
{
    std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    std::size_t pixelBytes = rowBytes * static_cast<std::size_t>(height);
    std::vector<uint8_t> v;
    // 54 is the 14-byte file header plus the 40-byte information header, with no colour table
    // between them and the pixels.
    v.reserve(54 + pixelBytes);
    v.push_back('B');
    v.push_back('M');
    put32(v, static_cast<uint32_t>(54 + pixelBytes));
    put32(v, 0);
    put32(v, 54);
    put32(v, 40);
    put32(v, static_cast<uint32_t>(width));
    // The positive height declares bottom-up rows, so the loop below must run from the last row to
    // the first.
    put32(v, static_cast<uint32_t>(height));
    put16(v, 1);
    put16(v, 24);
    put32(v, 0);
    put32(v, static_cast<uint32_t>(pixelBytes));
    put32(v, 2835);  // 72 dpi
    put32(v, 2835);
    put32(v, 0);
    put32(v, 0);
    for (int row = height - 1; row >= 0; --row) {
        const uint32_t* src = pixels + static_cast<std::size_t>(row) * width;
        for (int x = 0; x < width; ++x) {
            v.push_back(static_cast<uint8_t>(src[x]));
            v.push_back(static_cast<uint8_t>(src[x] >> 8));
            v.push_back(static_cast<uint8_t>(src[x] >> 16));
        }
        // Width 5 has 15 colour bytes in a row of 16, so one zero follows.
        for (std::size_t pad = static_cast<std::size_t>(width) * 3; pad < rowBytes; ++pad)
            v.push_back(0);
    }
    return v;
}

// Writes beside the target and then renames, so a failed write leaves an existing file at path
// unchanged.
bool writeBmpFile(const char* path, const uint32_t* pixels, int width, int height)
{
    std::vector<uint8_t> bytes = encodeBmp24(pixels, width, height);
    std::string temp = std::string(path) + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that it runs even after a short write; its result counts because
    // buffered bytes may fail only then.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}
