// Drawing archived images: the crosshair, the edge points, the reduced drawing and the live picture.
#include "ScreenArchiveFixture.h"

#include "archive/ImageRendering.h"
#include "graphicsapi/core/ScrContext.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint16_t kRed = 0x00F8;
constexpr uint16_t kBlue = 0x1F00;

CountPtr<VqfImage> imageWith(std::initializer_list<CountPtr<VqfData>> items)
{
    CountPtr<VqfImage> image(new VqfImage);
    for (const CountPtr<VqfData>& item : items)
        image->mItems.append(item);
    return image;
}

// A white picture; the callback paints picture pixels.
template <typename Paint>
CountPtr<VqfData> picture(Paint paint)
{
    CountPtr<VqfData> item = VqfImage::makeBlock(VqfImage::kPicture, nullptr, VqfImage::kPictureBytes);
    auto* pixels = reinterpret_cast<uint16_t*>(item->mData);
    for (uint32_t i = 0; i < VqfImage::kPictureWidth * VqfImage::kPictureHeight; ++i)
        pixels[i] = 0xFFFF;
    paint(pixels);
    return item;
}

uint32_t crosshair(uint32_t mode, uint32_t thickness, uint16_t colour) { return mode << 24 | thickness << 16 | colour; }

}  // namespace

using RenderingTest = ScreenArchiveTest;

TEST_F(RenderingTest, aCrosshairItemOfValueZeroIsNotDrawn)
{
    EXPECT_FALSE(imageRendering::renderImage(imageWith({VqfImage::makeValue(VqfImage::kCrosshair, 0)})));
    EXPECT_EQ(inkIn(0, 0, 639, 407), 0);
    EXPECT_FALSE(
        imageRendering::renderImage(imageWith({VqfImage::makeValue(VqfImage::kCrosshair, crosshair(0, 1, 0))})));
    EXPECT_NE(virt(320, 10), 0xFFFF);
}

TEST_F(RenderingTest, solidCrosshairLinesFollowTheScaledThickness)
{
    imageRendering::drawCrosshair(crosshair(0, 6, 0), 0, 0, 1.0, 1.0, true);
    EXPECT_EQ(inkIn(100, 0, 100, 407), 1);
    EXPECT_EQ(inkIn(0, 100, 639, 100), 1);
    EXPECT_NE(virt(0, 204), 0xFFFF);

    clearVirtual(0xFFFF);
    imageRendering::drawCrosshair(crosshair(0, 6, 0), 0, 0, 2.0, 2.0, true);
    EXPECT_EQ(inkIn(50, 0, 50, 203), 3);  // rows 101, 102 and 103
    EXPECT_EQ(virt(0, 102), 0xFFFF);
    EXPECT_NE(virt(1, 102), 0xFFFF);
    EXPECT_NE(virt(160, 203), 0xFFFF);
    EXPECT_EQ(virt(160, 204), 0xFFFF);
}

TEST_F(RenderingTest, edgePointsArePlusesAtFullSizeAndPixelsFromScaleFour)
{
    const uint8_t point[4] = {50, 0, 60, 0};
    imageRendering::drawEdgePoints(1, point, 0, 0, 1, 1, true);
    EXPECT_EQ(inkIn(0, 0, 639, 407), 13);
    EXPECT_EQ(virt(47, 60), 248);
    EXPECT_EQ(virt(50, 63), 248);
    clearVirtual(0xFFFF);
    imageRendering::drawEdgePoints(1, point, 0, 0, 4, 4, true);
    EXPECT_EQ(inkIn(0, 0, 639, 407), 1);
    EXPECT_EQ(virt(12, 15), 248);
}

TEST_F(RenderingTest, aReducedDrawingAveragesBlocksAndLeavesItsFirstColumn)
{
    // Block 0 red; block 1 half red, half white.
    const CountPtr<VqfImage> image = imageWith({picture([](uint16_t* p) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                p[y * 640 + x] = kRed;
    })});
    clearVirtual(kBlue);
    EXPECT_TRUE(imageRendering::drawThumbnail(image, 100, 100, 160, 102, true));
    EXPECT_EQ(virt(101, 100), kRed);
    EXPECT_EQ(virt(102, 100), rgbToColor(RgbTriple{127, 127, 255}));
    // White comes back through the channels without bit 13.
    const uint16_t white = rgbToColor(colorToRgb(0xFFFF));
    EXPECT_EQ(virt(103, 100), white);
    EXPECT_EQ(virt(259, 201), white);
    for (int y = 100; y < 202; ++y)
        EXPECT_EQ(virt(100, y), kBlue) << y;
    EXPECT_EQ(virt(260, 150), kBlue);
    EXPECT_EQ(virt(150, 202), kBlue);
    // Wider than the picture: no picture, but the overlays are drawn.
    EXPECT_FALSE(imageRendering::drawThumbnail(image, 0, 0, 700, 300, true));
}

TEST_F(RenderingTest, anImageWithoutAPictureShowsNothingButItsCrosshair)
{
    ScrContext dc;
    dc.clearScreen(0xFFFF);
    const CountPtr<VqfImage> image = imageWith({VqfImage::makeValue(VqfImage::kCrosshair, crosshair(0, 1, kRed))});
    EXPECT_FALSE(imageRendering::showImage(image));
    EXPECT_EQ(screentest::frame(300, 304), kRed);
    EXPECT_EQ(screentest::frame(461, 150), kRed);
    EXPECT_EQ(screentest::frame(300, 150), 0xFFFF);
}

// The archived picture is the one the operator sees: the part of the larger live layer that stands
// under the picture's 640 x 408 pixels on the screen, not the layer's first rows.
TEST_F(RenderingTest, anArchivedPictureIsThePartOfTheLiveLayerTheScreenShows)
{
    const int w = gFrameBuffer.videoWindow().width(), h = gFrameBuffer.videoWindow().height();
    ASSERT_GT(h, int(VqfImage::kPictureHeight));
    uint16_t* layer = gFrameBuffer.videoLayer();
    ASSERT_NE(layer, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            layer[y * w + x] = static_cast<uint16_t>(y * 97 + x);
    std::vector<uint16_t> picture(VqfImage::kPictureWidth * VqfImage::kPictureHeight);
    imageRendering::copyPictureFromVideo(picture.data());
    int differing = 0;
    for (int y = 0; y < int(VqfImage::kPictureHeight); ++y)
        for (int x = 0; x < int(VqfImage::kPictureWidth); ++x) {
            // The picture reaches a column past the layer's right end: that column repeats the last.
            const int lx = std::min(w - 1, kPictureLeft + x - gFrameBuffer.videoWindow().left());
            const int ly = kPictureTop + y - gFrameBuffer.videoWindow().top();
            differing += picture[y * VqfImage::kPictureWidth + x] != layer[ly * w + lx];
        }
    EXPECT_EQ(differing, 0);
}
