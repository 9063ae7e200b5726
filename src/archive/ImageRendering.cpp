// Drawing an archived image: back on the live picture's place, full size into the virtual layer
// for the JPEG export, and reduced into any rectangle for the previews. The picture first, then
// the overlays in item order: edge points, crosshair and (but on the live picture) the markup.
#include "archive/ImageRendering.h"

#include "archive/VAMarkupObject.h"
#include "archive/VideoArchiveImageStore.h"
#include "clientex/DemoPicture.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/ScrContext.h"
#include "video/core/VideoKeys.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

constexpr int32_t kLiveLeft = kPictureLeft;
constexpr int32_t kLiveTop = kPictureTop;
constexpr uint16_t kRed = 248;
constexpr uint16_t kGrey = 54172;
constexpr uint32_t kWidth = VqfImage::kPictureWidth;
constexpr uint32_t kHeight = VqfImage::kPictureHeight;

// The exact length test is what lets the drawing loops copy or index kPictureBytes from mData
// without checking bounds again; a picture record of another size is skipped.
bool isPictureItem(const VqfData& item)
{
    return item.mType == VqfImage::kPicture && item.mLength == VqfImage::kPictureBytes;
}
// The length of 4 matches one 32-bit word, which drawCrosshair takes whole from mValue and
// unpacks.
bool isCrosshair(const VqfData& item) { return item.mType == VqfImage::kCrosshair && item.mLength == 4; }
// Any nonzero length passes, and callers divide it by 4 to get the point count, so 10 bytes give 2
// points and the last 2 bytes are ignored.
bool isEdgePoints(const VqfData& item) { return item.mType == VqfImage::kEdgePoints && item.mLength != 0; }
bool isMarkup(const VqfData& item)
{
    return (item.mType == VqfImage::kDrawingMarkup || item.mType == VqfImage::kTextMarkup) && item.mLength != 0;
}
// Items with a nonzero data word: a value, or a block that is there.
bool hasWord(const VqfData& item) { return VqfData::isValueType(item.mType) ? item.mValue != 0 : item.hasData(); }

// Negative coordinates are dropped before the cast, because -1 would become a huge unsigned
// position. The right and lower limits are not tested here.
void pixel(ScrContext& dc, int32_t x, int32_t y, uint16_t color)
{
    if (x >= 0 && y >= 0)
        dc.setPixel(uint32_t(x), uint32_t(y), color);
}

// A line with any negative end is left out whole rather than cut at the edge, for the same
// unsigned cast.
void line(ScrContext& dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t color)
{
    if (x0 >= 0 && y0 >= 0 && x1 >= 0 && y1 >= 0)
        dc.drawLine(uint32_t(x0), uint32_t(y0), uint32_t(x1), uint32_t(y1), color, 1, 0);
}

// The crosshair offset of the video calibration; a value that is not a sane number counts as 0.
int32_t offsetSetting(const SettingKey<double>& key)
{
    const double v = key.read();
    // The finite and range tests come before the cast, since converting NaN or a huge double to
    // int32_t is undefined. The cast cuts towards zero: 12.9 gives 12 and -0.5 gives 0.
    return std::isfinite(v) && std::fabs(v) < 1e4 ? static_cast<int32_t>(v) : 0;
}

// The rows of a solid crosshair line by its thickness: the centre and the neighbours of 2, 3, 4.
int32_t solidOffsets(int32_t thickness, int32_t out[4])
{
    switch (thickness) {
    case 2:
        out[0] = 0, out[1] = 1;
        return 2;
    case 3:
        out[0] = 0, out[1] = 1, out[2] = -1;
        return 3;
    case 4:
        out[0] = 0, out[1] = 1, out[2] = 2, out[3] = -1;
        return 4;
    // Thicknesses 0, 1 and anything above 4 end here with one centre row, so a line whose
    // thickness was scaled down to 0 still shows.
    default:
        out[0] = 0;
        return 1;
    }
}

void drawMarkupItem(const VqfData& item, int32_t x, int32_t y, int32_t width, int32_t height, bool virtualLayer)
{
    // fromRecord can answer an invalid pointer, in which case this item is left out and the rest
    // of the image is still drawn.
    CountPtr<VAMarkupObject> object = VAMarkupObject::fromRecord(item.mType, item.mData, item.mLength);
    if (object.isValid())
        object->draw(x, y, width, height, virtualLayer);
}

}  // namespace

void imageRendering::drawEdgePoints(uint32_t count, const uint8_t* points, int32_t x, int32_t y, int32_t xScale,
                                    int32_t yScale, bool virtualLayer)
{
    // Both scales are divisors below, so zero or negative ones must stop here.
    if (points == nullptr || xScale <= 0 || yScale <= 0)
        return;
    ScrContext dc;
    dc.setVirtualLayer(virtualLayer);
    for (uint32_t k = 0; k < count; ++k) {
        int16_t p[2];
        // Each point takes 4 bytes, x then y as signed 16-bit numbers. They are copied out because
        // the byte block need not be aligned for int16_t.
        std::memcpy(p, points + 4 * k, sizeof p);
        const int32_t px = x + p[0] / xScale;
        const int32_t py = y + p[1] / yScale;
        pixel(dc, px, py, kRed);
        // The arms of the small cross shrink with the scale: 3 pixels each way at scale 1, 1 pixel
        // at 2 or 3, and just the centre pixel from 4 upwards.
        for (int32_t i = 1; i <= 3 / xScale; ++i) {
            pixel(dc, px - i, py, kRed);
            pixel(dc, px + i, py, kRed);
        }
        for (int32_t j = 1; j <= 3 / yScale; ++j) {
            pixel(dc, px, py - j, kRed);
            pixel(dc, px, py + j, kRed);
        }
    }
}

void imageRendering::drawCrosshair(uint32_t value, int32_t x, int32_t y, double sx, double sy, bool virtualLayer)
{
    // Written as !(sx > 0) so that NaN is refused too; infinity passes that comparison and needs
    // its own test.
    if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy))
        return;
    // The word holds the mode in its top byte, the thickness in the next and the colour in the low
    // 16 bits: 0x020300F8 is mode 2, thickness 3, colour 248.
    const int32_t mode = static_cast<int32_t>(value >> 24);
    const int32_t thickness = static_cast<int32_t>(value >> 16 & 0xFF);
    const uint16_t color = static_cast<uint16_t>(value & 0xFFFF);
    // The scales are reductions, so dividing the full picture size by them gives the size on the
    // target; at scale 1.0 the cross spans the whole picture.
    const int32_t right = x + static_cast<int32_t>(kWidth / sx);
    int32_t bottom = y + static_cast<int32_t>(kHeight / sy);
    const int32_t cx = (x + right) / 2 - offsetSetting(VedKeys::kOffsetX);
    const int32_t cy = (y + bottom) / 2 - offsetSetting(VedKeys::kOffsetY);
    // The centre has been computed already, so pulling in the left and bottom edges for a reduced
    // drawing shortens the lines without moving the crossing point.
    if (sx != 1.0 && sy != 1.0) {
        ++x;
        --bottom;
    }
    ScrContext dc;
    dc.setVirtualLayer(virtualLayer);
    // The lambdas capture by reference and are made after the edge adjustment, so they draw with
    // the adjusted x and bottom.
    const auto hline = [&](int32_t row, uint16_t c) { line(dc, x, row, right, row, c); };
    const auto vline = [&](int32_t column, uint16_t c) { line(dc, column, y, column, bottom, c); };
    switch (mode) {
    case 0: {
        int32_t rows[4];
        // The thickness is reduced with the picture and cut to a whole number: 4 at scale 2
        // becomes 2, which gives the rows cy and cy + 1.
        const int32_t nh = solidOffsets(static_cast<int32_t>(thickness / sx), rows);
        for (int32_t k = 0; k < nh; ++k)
            hline(cy + rows[k], color);
        const int32_t nv = solidOffsets(static_cast<int32_t>(thickness / sy), rows);
        for (int32_t k = 0; k < nv; ++k)
            vline(cx + rows[k], color);
        break;
    }
    case 1: {
        // The line is broken into runs of n pixels lying alternately d above and d below the
        // centre. At scale 1 the first 16 columns are at cy - 2, the next 16 at cy + 2. The lower
        // limit of 1 keeps the division by n valid at strong reductions.
        int32_t n = std::max(1, static_cast<int32_t>(16 / sx));
        int32_t d = std::max(1, static_cast<int32_t>(2 / sy));
        // Both halves restart the run count at their own beginning, so the pattern right of the
        // centre does not depend on the length of the left half.
        for (int32_t from : {x, cx}) {
            const int32_t to = from == x ? cx : right;
            for (int32_t i = from; i <= to; ++i)
                pixel(dc, i, ((i - from) / n) % 2 == 0 ? cy - d : cy + d, color);
        }
        n = std::max(1, static_cast<int32_t>(16 / sy));
        d = std::max(1, static_cast<int32_t>(2 / sx));
        for (int32_t from : {y, cy}) {
            const int32_t to = from == y ? cy : bottom;
            for (int32_t j = from; j <= to; ++j)
                pixel(dc, ((j - from) / n) % 2 == 0 ? cx - d : cx + d, j, color);
        }
        break;
    }
    case 2:
    case 3: {
        hline(cy, color);
        vline(cx, color);
        const int32_t r1 = static_cast<int32_t>(20 / (sx * sy));
        drawRoundedOutline(dc, r1, cx, cy, kRed, 0, 0, 0);
        if (mode == 2)
            break;
        const int32_t r2 = static_cast<int32_t>(24 / (sx * sy));
        drawRoundedOutline(dc, r2, cx, cy, kGrey, 0, 0, 0);
        // A radius divided by the root of 2 is the x and y distance of its point on the diagonal.
        // At scale 1 the radii 20 and 24 give 14 and 16, so four short ticks run between the
        // outlines.
        const double root2 = 1.4142135623730951;
        const int32_t a = static_cast<int32_t>(r1 / root2);
        const int32_t b = static_cast<int32_t>(r2 / root2);
        for (int32_t ex : {-1, 1})
            for (int32_t ey : {-1, 1})
                line(dc, cx + ex * a, cy + ey * a, cx + ex * b, cy + ey * b, kRed);
        break;
    }
    default:
        break;
    }
}

// The caller's buffer must have room for kPictureBytes, which is what the stored frame copies into
// it.
void imageRendering::copyPictureFromVideo(uint16_t* picture)
{
    if (picture == nullptr)
        return;
    // The frozen frame while it stands; else the part of the live layer that the picture shows.
    const uint16_t* stored = gFrameBuffer.pictureBuffer();
    if (gFrameBuffer.archiveShowsStoredImage() && stored != nullptr) {
        std::memcpy(picture, stored, VqfImage::kPictureBytes);
        return;
    }
    gFrameBuffer.copyShownPicture(picture);
}

bool imageRendering::showImage(const CountPtr<VqfImage>& image)
{
    if (!image.isValid())
        return false;
    bool shown = false;
    for (uint32_t i = 0; i < image->mItems.count(); ++i) {
        CountPtr<VqfData> item;
        if (!image->mItems.get(i, item) || !item.isValid() || !hasWord(*item))
            continue;
        if (isPictureItem(*item)) {
            // Without a frame the result stays false, but the loop goes on and the overlays are
            // still drawn.
            uint16_t* frame = allocateVideoFrame();
            if (frame != nullptr) {
                std::memcpy(frame, item->mData, VqfImage::kPictureBytes);
                shown = true;
            }
        } else if (isEdgePoints(*item)) {
            drawEdgePoints(item->mLength / 4, item->mData, kLiveLeft, kLiveTop, 1, 1, false);
        } else if (isCrosshair(*item)) {
            drawCrosshair(item->mValue, kLiveLeft, kLiveTop, 1.0, 1.0, false);
        }
    }
    return shown;
}

bool imageRendering::renderImage(const CountPtr<VqfImage>& image)
{
    uint16_t* layer = gFrameBuffer.virtualLayer();
    if (!image.isValid() || layer == nullptr)
        return false;
    bool drawn = false;
    for (uint32_t i = 0; i < image->mItems.count(); ++i) {
        CountPtr<VqfData> item;
        if (!image->mItems.get(i, item) || !item.isValid() || !hasWord(*item))
            continue;
        if (isPictureItem(*item)) {
            const uint16_t* picture = reinterpret_cast<const uint16_t*>(item->mData);
            // The copy goes row by row because the layer's row starts come from virtualIndex,
            // while the picture's rows follow each other without gaps.
            for (uint32_t row = 0; row < kHeight; ++row)
                std::memcpy(layer + FrameBuffer::virtualIndex(0, int(row)), picture + row * kWidth, kWidth * 2);
            drawn = true;
        } else if (isEdgePoints(*item)) {
            drawEdgePoints(item->mLength / 4, item->mData, 0, 0, 1, 1, true);
        } else if (isCrosshair(*item)) {
            drawCrosshair(item->mValue, 0, 0, 1.0, 1.0, true);
        } else if (isMarkup(*item)) {
            drawMarkupItem(*item, 0, 0, int32_t(kWidth), int32_t(kHeight), true);
        }
    }
    return drawn;
}

bool imageRendering::drawThumbnail(const CountPtr<VqfImage>& image, int32_t x, int32_t y, int32_t width, int32_t height,
                                   bool virtualLayer)
{
    if (!image.isValid() || width <= 0 || height <= 0)
        return false;
    // Two kinds of scale are kept: whole block sizes for averaging pixels and dividing point
    // coordinates, and exact ratios for the crosshair. A width of 640 reduced to 200 would give 3
    // and 3.2.
    const int32_t bx = int32_t(kWidth) / width;
    const int32_t by = int32_t(kHeight) / height;
    const double fx = double(kWidth) / width;
    const double fy = double(kHeight) / height;
    ScrContext dc;
    dc.setVirtualLayer(virtualLayer);
    bool drawn = false;
    for (uint32_t i = 0; i < image->mItems.count(); ++i) {
        CountPtr<VqfData> item;
        if (!image->mItems.get(i, item) || !item.isValid() || !hasWord(*item) || item->mLength == 0)
            continue;
        if (isPictureItem(*item)) {
            // A target larger than the picture makes a block size 0, which would mean dividing by
            // an area of 0. The picture is then skipped and the result stays false, though markup
            // and crosshair are still drawn.
            if (bx == 0 || by == 0)
                continue;
            const uint16_t* picture = reinterpret_cast<const uint16_t*>(item->mData);
            const uint32_t area = uint32_t(bx) * uint32_t(by);
            for (int32_t oy = 0; oy < height; ++oy) {
                const int32_t sy = oy * by;
                // Output column 0 is left untouched; column 1 shows the first block, so with bx =
                // 3 column 5 averages source columns 12 to 14.
                for (int32_t ox = 1; ox < width; ++ox) {
                    const int32_t sx = (ox - 1) * bx;
                    // The channels are summed apart because adding packed 16-bit colours would
                    // carry from one channel into another.
                    uint32_t red = 0, green = 0, blue = 0;
                    for (int32_t v = 0; v < by; ++v)
                        for (int32_t u = 0; u < bx; ++u) {
                            const RgbTriple c = colorToRgb(picture[uint32_t(sy + v) * kWidth + uint32_t(sx + u)]);
                            red += c.red;
                            green += c.green;
                            blue += c.blue;
                        }
                    const RgbTriple mean{uint8_t(blue / area), uint8_t(green / area), uint8_t(red / area)};
                    pixel(dc, x + ox, y + oy, rgbToColor(mean));
                }
            }
            drawn = true;
        } else if (isMarkup(*item)) {
            drawMarkupItem(*item, x, y, width, height, virtualLayer);
        } else if (isEdgePoints(*item)) {
            // The same whole block sizes are used as for the picture, so they must be nonzero here
            // as well.
            if (bx != 0 && by != 0)
                drawEdgePoints(item->mLength / 4, item->mData, x, y, bx, by, virtualLayer);
        } else if (isCrosshair(*item)) {
            drawCrosshair(item->mValue, x, y, fx, fy, virtualLayer);
        }
    }
    return drawn;
}
