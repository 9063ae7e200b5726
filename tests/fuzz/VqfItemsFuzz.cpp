// An archive image file's items as the drive scan reads them: what reads writes bytes that read
// back to an image writing the same bytes, and a file that passes the file checks (VqfImage::fault)
// writes back as it was.
#include "FuzzSupport.h"

#include "archive/VqfImage.h"

#include <cstring>

namespace {

// Aborting is what makes the fuzzer keep the input as a failure; a plain return would count as a
// pass.
[[noreturn]] void finding(const char* what)
{
    std::fprintf(stderr, "vqf items: %s\n", what);
    std::abort();
}

// The validity test comes first, so an empty handle gives false and is not dereferenced.
bool bytesOf(const CountPtr<VqfImage>& image, Array<uint8_t>& out) { return image.isValid() && image->toBytes(out); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const std::string& folder = fuzz::home();
    (void)folder;
    if (size > VqfImage::kMaxFileBytes)
        return 0;
    CountPtr<VqfImage> image;
    // A refused input is an accepted outcome. The checks below apply only to bytes that gave an
    // image.
    if (!VqfImage::fromBytes(data, uint32_t(size), image))
        return 0;
    if (image->mItems.count() > VqfImage::kMaxItems)
        finding("more items than a file may hold");
    Array<uint8_t> first;
    if (!bytesOf(image, first))
        finding("an image read does not write");
    CountPtr<VqfImage> again;
    Array<uint8_t> second;
    if (!VqfImage::fromBytes(first.firstPos(), first.count(), again) || !bytesOf(again, second))
        finding("written bytes do not read back");
    // Counts are compared first, so memcmp stays within both arrays, and empty arrays are not
    // handed to it at all.
    if (second.count() != first.count() ||
        (first.count() > 0 && std::memcmp(first.firstPos(), second.firstPos(), first.count()) != 0))
        finding("written bytes read back different");
    // This compares with the input itself, which is stricter than the round trip above. It is
    // asked only where fault returns null; other readable files may be written back differently.
    if (VqfImage::fault(data, uint32_t(size)) == nullptr &&
        (first.count() != size || (size > 0 && std::memcmp(first.firstPos(), data, size) != 0)))
        finding("a file that holds together does not write back as it was");
    return 0;
}

void fuzzSeeds(const char* folder)
{
    fuzz::home();
    VqfImage image;
    const uint8_t time[VqfImage::kTimeBytes] = {20, 26, 12, 16};
    // The block is made with sizeof, so it holds six bytes: the five letters and the terminating
    // zero.
    const char title[] = "cover";
    const uint8_t picture[64] = {1, 2, 3, 4};
    // Items are appended in this order, and one that could not be made is left out.
    for (const CountPtr<VqfData>& item :
         {VqfImage::makeValue(VqfImage::kImageId, 12), VqfImage::makeBlock(VqfImage::kPicture, picture, sizeof picture),
          VqfImage::makeBlock(VqfImage::kArchiveTime, time, sizeof time),
          VqfImage::makeBlock(VqfImage::kTitle, title, sizeof title)})
        if (item.isValid())
            image.mItems.append(item);
    Array<uint8_t> bytes;
    if (image.toBytes(bytes))
        fuzz::writeFile(std::string(folder) + "/image.vqf", bytes.firstPos(), bytes.count());
}
