/*
 * Composes the screen from 16-bit layers into the 32-bit LCD buffer. A pixel starts in the frame
 * layer, may have the alpha layer blended over it, and where it holds the key colour shows live
 * video or a stored picture. LCD writes are recorded as damage and counted, and the refresh hook
 * runs once per batch. attachLcdWindow must supply the LCD buffer before initializeGraphics, which
 * fails without it. A separate block of video memory is handed out to cached bitmaps from front to
 * back.
 */
#include "graphicsapi/FrameBuffer.h"

#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "platform/host/ScreenDamage.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::size_t kFrameWords = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;
constexpr std::size_t kAlphaWords = static_cast<std::size_t>(kAlphaWidth) * kScreenHeight;
constexpr int kDefaultAlphaBlend = 60;
// Pixels written to the LCD between two calls of the refresh hook; a hook call per pixel
// would cost more than the pixel.
constexpr unsigned kRefreshBatch = 4096;
// Bitmaps smaller than this are drawn from where they are; larger ones are cached.
constexpr int kMinCachedPixels = 1600;

// The nothrow form returns null on failure, which the callers test; a throwing one would bypass
// their log messages.
void* defaultAllocate(std::size_t bytes) { return ::operator new(bytes, std::nothrow); }

template <typename T>
void release(T*& p)
{
    ::operator delete(static_cast<void*>(p));
    // Clearing the pointer lets a later run allocate again and makes a second release harmless.
    // Memory from mAllocator is freed here too, so that allocator must obtain it from ::operator
    // new.
    p = nullptr;
}

// t is the share of a, and the fraction is cut off: v 100 and a 201 at t 0.5 give 150.
uint8_t blendComponent(uint8_t v, uint8_t a, double t) { return static_cast<uint8_t>((1.0 - t) * v + t * a); }

}  // namespace

FrameBuffer gFrameBuffer;

FrameBuffer::~FrameBuffer()
{
    freeLayerBuffers();
    release(mVideo);
    release(mVideoStart);
    // Both pointed into the block just freed.
    mVideoEnd = mVideoNext = nullptr;
    for (uint16_t*& p : mPalettes)
        release(p);
}

void* FrameBuffer::allocate(std::size_t bytes)
{
    return mAllocator != nullptr ? mAllocator(bytes) : defaultAllocate(bytes);
}

// The caller keeps ownership of bits; the destructor does not free it. Rows must follow each other
// from the top, kScreenWidth pixels each.
void FrameBuffer::attachLcdWindow(void* window, void* instance, int left, int top, int right, int bottom,
                                  uint32_t* bits)
{
    mLcdWindow = window;
    mLcdInstance = instance;
    mLcdLeft = left;
    mLcdTop = top;
    mLcdRight = right;
    mLcdBottom = bottom;
    mLcdBits = bits;
}

void FrameBuffer::setLcdDamage(ScreenDamage* damage) { mLcdDamage = damage; }

void FrameBuffer::setRefreshHook(RefreshHook hook, void* user)
{
    mRefreshHook = hook;
    mRefreshUser = user;
    // The new hook starts with a full batch and does not inherit pixels counted for the previous
    // one.
    mUnreported = 0;
}

// A failure leaves what was already allocated in place. A later call takes it up again, because
// the steps allocate just the buffers that are still null.
bool FrameBuffer::initializeGraphics()
{
    if (!allocateLayerBuffers()) {
        logLine("Unable to initialize display device");
        return false;
    }
    if (!buildAliasedPalettes()) {
        logLine("Unable to initialize aliased color palettes!");
        return false;
    }
    if (mSetup.createFontManager != nullptr && !mSetup.createFontManager()) {
        logLine("Unable to create FontManager");
        return false;
    }
    return true;
}

// The video layer, the palettes and the bitmap memory stay for the next run, so pointers into
// bitmap memory remain valid until the destructor.
void FrameBuffer::shutdownGraphics()
{
    freeLayerBuffers();
    if (mSetup.deleteFontManager != nullptr)
        mSetup.deleteFontManager();
}

bool FrameBuffer::allocateLayerBuffers()
{
    mInverted = mSetup.invertedDisplay;

    bool large = mSetup.cameraType >= 2;
    mVideoWidth = large ? 720 : 640;
    mVideoHeight = large ? 576 : 480;
    // Upright, the smaller picture gets left 460 - 320 = 140 and top 303 - 240 = 63; the larger
    // gets 460 - 360 = 100 and 303 - 288 - 2 = 13. Inverted, the larger one moves to 119 and 15.
    int centreX = large ? (mInverted ? 479 : 460) : (mInverted ? 459 : 460);
    int shift = large && !mInverted ? 2 : 0;
    mVideoLeft = centreX - mVideoWidth / 2;
    mVideoTop = 303 - mVideoHeight / 2 - shift;
    mVideoHomeLeft = mVideoLeft;
    mVideoHomeTop = mVideoTop;
    mCaptureLineWidth = large ? 768 : 640;
    mCaptureOffsetX = large ? (mInverted ? 44 : 66) : 0;
    mCaptureOffsetY = shift;

    mLive = LivePicture();

    if (mVideo == nullptr) {
        // The layer outlives a run: sized for the larger picture, a run after a camera type change
        // (in one process) still fits.
        mVideo = static_cast<uint16_t*>(allocate(std::size_t{720} * 576 * 2));
        if (mVideo == nullptr) {
            logLine("Unable to allocate memory for video layer buffer");
            return false;
        }
    }
    // This buffer comes from attachLcdWindow and is not allocated here, so a missing one ends the
    // start-up.
    if (mLcdBits == nullptr) {
        logLine("Windows LCD buffer not mapped");
        return false;
    }
    if (mFrame == nullptr && (mFrame = static_cast<uint16_t*>(allocate(kFrameWords * 2))) == nullptr) {
        logLine("Unable to allocate memory for video frame buffer");
        return false;
    }
    if (mAlpha == nullptr && (mAlpha = static_cast<uint16_t*>(allocate(kAlphaWords * 2))) == nullptr) {
        logLine("Unable to allocate memory for alpha layer buffer");
        return false;
    }
    if (mVideoStart == nullptr) {
        mVideoStart = static_cast<uint8_t*>(allocate(kVideoMemoryBytes));
        if (mVideoStart == nullptr) {
            logLine("Unable to allocate memory for video bitmap buffer");
            return false;
        }
        // Set just for a fresh block. Resetting it on a later run would hand out memory that
        // cached bitmaps still occupy.
        mVideoNext = mVideoStart;
        mVideoEnd = mVideoStart + kVideoMemoryBytes;
    }
    if (mVirtual == nullptr && (mVirtual = static_cast<uint16_t*>(allocate(kFrameWords * 2))) == nullptr) {
        logLine("Unable to allocate memory for virtual layer");
        return false;
    }
    // Reached after the last buffer is in place, so a failed start does not report video as
    // present.
    gSystemConfig.setVideoPresent(true);
    return true;
}

// Fills a 256-step ramp per colour scheme, from the background at index 0 to the foreground at
// 255, so a glyph's coverage can be used directly as the index.
bool FrameBuffer::buildAliasedPalettes()
{
    for (int s = 0; s < kColorSchemeCount; ++s) {
        if (mPalettes[s] == nullptr) {
            mPalettes[s] = static_cast<uint16_t*>(allocate(256 * sizeof(uint16_t)));
            if (mPalettes[s] == nullptr)
                return false;
        }
        RgbTriple fg = colorToRgb(kColorSchemes[s].foreground);
        RgbTriple bg = colorToRgb(kColorSchemes[s].background);
        for (int j = 0; j < 256; ++j) {
            auto channel = [j](int b, int f) {
                // The difference may be negative, hence the signed arithmetic: from 200 to 100 at
                // step 51 the change is -100 * 51 / 255 = -20, giving 180.
                return static_cast<uint8_t>(b + static_cast<int>((f - b) * j / 255.0));
            };
            mPalettes[s][j] =
                rgbToColor(channel(bg.blue, fg.blue), channel(bg.green, fg.green), channel(bg.red, fg.red));
        }
    }
    return true;
}

bool FrameBuffer::freeLayerBuffers()
{
    release(mFrame);
    release(mAlpha);
    release(mVirtual);
    return true;
}

// Null for a scheme out of range, and also for a valid one before buildAliasedPalettes has run.
const uint16_t* FrameBuffer::shadePalette(int scheme) const
{
    return scheme >= 0 && scheme < kColorSchemeCount ? mPalettes[scheme] : nullptr;
}

bool FrameBuffer::isVideoMemory(const void* p) const
{
    const uint8_t* b = static_cast<const uint8_t*>(p);
    // The end address is exclusive: it lies one byte past the block.
    return mVideoStart != nullptr && b >= mVideoStart && b < mVideoEnd;
}

// A size of 40 by 40 reaches the 1600-pixel minimum, 39 by 40 does not. This just tests the room;
// takeVideoMemory is what claims it.
bool FrameBuffer::fitsInVideoMemory(int width, int height) const
{
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height < kMinCachedPixels)
        return false;
    if (mVideoStart == nullptr)
        return false;
    // Rows are rounded up to a multiple of 8 pixels: width 100 counts as 104, so 50 rows need 104
    // * 50 * 2 = 10400 bytes. The 64-bit type keeps large sizes from overflowing.
    long long w8 = (static_cast<long long>(width) + 7) / 8 * 8;
    long long bytes = static_cast<long long>(height) * w8 * 2;
    return bytes < mVideoEnd - mVideoNext;
}

// Moves the free pointer by exactly the bytes asked for, so the caller must include any row
// padding in the size. A refused request changes nothing.
uint8_t* FrameBuffer::takeVideoMemory(std::size_t bytes)
{
    if (mVideoStart == nullptr || bytes > static_cast<std::size_t>(mVideoEnd - mVideoNext))
        return nullptr;
    uint8_t* p = mVideoNext;
    mVideoNext += bytes;
    return p;
}

void FrameBuffer::dumpVideoMemoryStatistics() const
{
    gOtLog << "Total Video Memory Available = " << static_cast<unsigned long>(kVideoMemoryBytes) << '\n';
    gOtLog << "Used Video Memory = " << static_cast<unsigned long>(mVideoNext - mVideoStart) << '\n';
    gOtLog << "Available Video Memory = " << static_cast<unsigned long>(mVideoEnd - mVideoNext) << '\n';
}

// The output must hold kPictureBufferWidth * kPictureBufferHeight words. False means nothing was
// written.
bool FrameBuffer::copyShownPicture(uint16_t* out) const
{
    if (out == nullptr || mVideo == nullptr || mVideoWidth <= 0 || mVideoHeight <= 0)
        return false;
    for (int y = 0; y < kPictureBufferHeight; ++y) {
        // Converts a screen row to a row of the video layer. Where the picture area reaches past
        // the video, clamping repeats the edge row or column and keeps the read inside mVideo.
        const int row = std::clamp(kPictureTop - mVideoTop + y, 0, mVideoHeight - 1);
        for (int x = 0; x < kPictureBufferWidth; ++x) {
            const int column = std::clamp(kPictureLeft - mVideoLeft + x, 0, mVideoWidth - 1);
            out[y * kPictureBufferWidth + x] = mVideo[row * mVideoWidth + column];
        }
    }
    return true;
}

uint16_t FrameBuffer::resolveVideoKey(uint16_t c, int x, int y) const
{
    return c == kVideoKey ? videoKeyColor(archiveShowsStoredImage(), x, y) : c;
}

// Gives the colour behind a key pixel. A stored image is laid out from the video window's top left
// corner; outside the source the key colour itself comes back, and a stored image does not fall
// back to live video.
uint16_t FrameBuffer::videoKeyColor(bool storedImage, int x, int y) const
{
    const int px = x - mVideoLeft;
    const int py = y - mVideoTop;
    if (storedImage) {
        if (mPictureBuffer != nullptr && px >= 0 && py >= 0 && px < kPictureBufferWidth && py < kPictureBufferHeight)
            return mPictureBuffer[py * kPictureBufferWidth + px];
        return kVideoKey;
    }
    if (mVideo != nullptr && inVideoWindow(x, y))
        return mVideo[videoIndex(x, y)];
    return kVideoKey;
}

// Rebuilds one LCD pixel from the layers. Without an overlay pixel the frame's word is shown as it
// is, key colour included; the video behind the key is looked up just for blending, and
// showVideoKeyPixels fills the rest.
void FrameBuffer::refreshLcdPixel(bool alphaContext, int x, int y)
{
    if (mFrame == nullptr || !onScreen(x, y))
        return;
    uint16_t c = mFrame[frameIndex(x, y)];
    RgbTriple v = colorToRgb(c);
    if (alphaContext && mAlpha != nullptr && onAlphaLayer(x, y)) {
        uint16_t a = mAlpha[alphaIndex(x, y)];
        if (a != kAlphaTransparent) {
            v = colorToRgb(resolveVideoKey(c, x, y));
            int percent = mSetup.alphaBlendValue != nullptr ? mSetup.alphaBlendValue() : kDefaultAlphaBlend;
            // At the default of 60 the overlay contributes 60 percent and the picture beneath 40.
            double t = percent / 100.0;
            RgbTriple av = colorToRgb(a);
            v = {blendComponent(v.blue, av.blue, t), blendComponent(v.green, av.green, t),
                 blendComponent(v.red, av.red, t)};
        }
    }
    if (mLcdBits != nullptr) {
        mLcdBits[y * kScreenWidth + x] = hostPixel(v);
        if (mLcdDamage != nullptr)
            mLcdDamage->addPixel(x, y);
        // The count is raised in place to spare a call per pixel. Passing 0 adds nothing more and
        // just lets lcdChanged find the batch full.
        if (++mUnreported >= kRefreshBatch)
            lcdChanged(0);
    }
}

// Writes to the LCD alone, leaving the layers as they are, so the next refresh of this pixel
// replaces the colour.
void FrameBuffer::setLcdPixel(int x, int y, const RgbTriple& color)
{
    if (mLcdBits == nullptr || !onScreen(x, y))
        return;
    mLcdBits[y * kScreenWidth + x] = hostPixel(color);
    if (mLcdDamage != nullptr)
        mLcdDamage->addPixel(x, y);
    lcdChanged(1);
}

// Writes the picture into the frame's key pixels and leaves the others untouched. Right and bottom
// are exclusive here, unlike in fillLcdRect.
void FrameBuffer::showVideoKeyPixels(int left, int top, int right, int bottom)
{
    if (mFrame == nullptr || mLcdBits == nullptr)
        return;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, kScreenWidth);
    bottom = std::min(bottom, kScreenHeight);
    if (left >= right)
        return;
    // Every camera frame passes the whole video window through here, so each row walks its layers
    // from one start index and reports its damage and its count once.
    const bool stored = archiveShowsStoredImage();
    // On a display that is not inverted, the layer index falls as x rises, so the layers are
    // walked backwards. The step must agree with frameIndex and alphaIndex.
    const int step = mInverted ? 1 : -1;
    // Clipped to the alpha layer so that the start index computed from alphaLeft lies within it;
    // with no overlap the alpha pointer stays null.
    const int alphaLeft = std::max(left, kAlphaLeft);
    const int alphaRight = std::min(right, kAlphaLeft + kAlphaWidth);
    // Neighbouring pixels often share a colour, so the last conversion is kept. The pair starts
    // out matching, both for the key colour.
    uint16_t lastColor = kVideoKey;
    uint32_t lastPixel = hostPixel(colorToRgb(kVideoKey));
    for (int y = top; y < bottom; ++y) {
        const uint16_t* frame = mFrame + frameIndex(left, y);
        const uint16_t* alpha =
            mAlpha != nullptr && alphaLeft < alphaRight ? mAlpha + alphaIndex(alphaLeft, y) : nullptr;
        // The key's source row and the columns it covers, as videoKeyColor has them.
        const uint16_t* source = nullptr;
        int sourceLeft = 0;
        int sourceRight = 0;
        if (stored) {
            const int py = y - mVideoTop;
            if (mPictureBuffer != nullptr && py >= 0 && py < kPictureBufferHeight) {
                source = mPictureBuffer + py * kPictureBufferWidth;
                sourceLeft = mVideoLeft;
                sourceRight = mVideoLeft + kPictureBufferWidth;
            }
        } else if (mVideo != nullptr && y >= mVideoTop && y < mVideoTop + mVideoHeight) {
            source = mVideo + (y - mVideoTop) * mVideoWidth;
            sourceLeft = mVideoLeft;
            sourceRight = mVideoLeft + mVideoWidth;
        }
        uint32_t* row = mLcdBits + y * kScreenWidth;
        int changedLeft = right;
        int changedRight = -1;
        unsigned changed = 0;
        for (int x = left; x < right; ++x) {
            if (frame[(x - left) * step] != kVideoKey)
                continue;
            if (alpha != nullptr && x >= alphaLeft && x < alphaRight &&
                alpha[(x - alphaLeft) * step] != kAlphaTransparent) {
                // Blending is left to the single-pixel path, which reports its own damage and
                // count; the pixel therefore stays out of this row's totals.
                refreshLcdPixel(true, x, y);
                continue;
            }
            const uint16_t c =
                source != nullptr && x >= sourceLeft && x < sourceRight ? source[x - sourceLeft] : kVideoKey;
            if (c != lastColor) {
                lastColor = c;
                lastPixel = hostPixel(colorToRgb(c));
            }
            row[x] = lastPixel;
            // The -1 means nothing has been written in this row yet, so this pixel is its left
            // end.
            if (changedRight < 0)
                changedLeft = x;
            changedRight = x;
            ++changed;
        }
        if (changed == 0)
            continue;
        if (mLcdDamage != nullptr) {
            // Just the outermost written pixels are reported, which relies on the damage covering
            // the span between them.
            mLcdDamage->addPixel(changedLeft, y);
            mLcdDamage->addPixel(changedRight, y);
        }
        lcdChanged(changed);
    }
}

// Right and bottom are inclusive, so they are clamped to the last column and row, and equal edges
// fill one line.
void FrameBuffer::fillLcdRect(int left, int top, int right, int bottom, const RgbTriple& color)
{
    if (mLcdBits == nullptr)
        return;
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    if (right >= kScreenWidth)
        right = kScreenWidth - 1;
    if (bottom >= kScreenHeight)
        bottom = kScreenHeight - 1;
    if (left > right || top > bottom)
        return;
    uint32_t p = hostPixel(color);
    for (int y = top; y <= bottom; ++y) {
        uint32_t* row = mLcdBits + y * kScreenWidth;
        for (int x = left; x <= right; ++x)
            row[x] = p;
    }
    if (mLcdDamage != nullptr)
        mLcdDamage->addRect(left, top, right, bottom);
    // A full batch is claimed whatever the size, so the hook runs at once even for a single pixel.
    lcdChanged(kRefreshBatch);
}

void FrameBuffer::lcdChanged(unsigned pixels)
{
    mUnreported += pixels;
    if (mUnreported >= kRefreshBatch) {
        // Cleared before the hook is called, so drawing done inside the hook begins a new count.
        // The excess is dropped: 4000 waiting plus 200 more gives one call and a count of 0.
        mUnreported = 0;
        if (mRefreshHook != nullptr)
            mRefreshHook(mRefreshUser);
    }
}

// These free functions forward to the one global frame buffer, so callers need not name the
// object.
void attachLcdWindow(void* window, void* instance, int left, int top, int right, int bottom, uint32_t* bits)
{
    gFrameBuffer.attachLcdWindow(window, instance, left, top, right, bottom, bits);
}

bool initializeGraphics() { return gFrameBuffer.initializeGraphics(); }

void shutdownGraphics() { gFrameBuffer.shutdownGraphics(); }

bool isVideoMemory(const void* p) { return gFrameBuffer.isVideoMemory(p); }

bool fitsInVideoMemory(int width, int height) { return gFrameBuffer.fitsInVideoMemory(width, height); }

void refreshLcdPixel(bool alphaContext, int x, int y) { gFrameBuffer.refreshLcdPixel(alphaContext, x, y); }
