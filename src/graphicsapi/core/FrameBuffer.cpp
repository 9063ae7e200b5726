/*
 * Owns the frame, alpha, video and virtual layers and composes what the LCD bitmap shows from the
 * first three. A frame pixel in the key colour lets the video layer or the stored picture through,
 * and a non-transparent alpha pixel is blended over the result. LCD writes skip pixels that
 * already match, record damage and are counted towards the refresh hook. The write counter also
 * tells the camera path whether its last pass still stands on the screen. The LCD bitmap has to be
 * attached before initializeGraphics, which fails without it.
 */
#include "graphicsapi/core/FrameBuffer.h"

#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "platform/host/ScreenDamage.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t kFrameWords = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;
constexpr std::size_t kAlphaWords = static_cast<std::size_t>(kAlphaWidth) * kScreenHeight;
// The video layer of the larger camera picture.
constexpr std::size_t kLargestVideoWords = std::size_t{720} * 576;
constexpr int kDefaultAlphaBlend = 60;
// Pixels written to the LCD between two calls of the refresh hook; a hook call per pixel
// would cost more than the pixel.
constexpr unsigned kRefreshBatch = 4096;
// Bitmaps smaller than this are drawn from where they are; larger ones are cached.
constexpr int kMinCachedPixels = 1600;

// Gives null instead of throwing, which the set-up code turns into a logged failure.
void* defaultAllocate(std::size_t bytes) { return ::operator new(bytes, std::nothrow); }

// Frees with the global operator delete, so an allocator installed in mAllocator has to hand out
// blocks that operator can free.
template <typename T>
void release(T*& p)
{
    ::operator delete(static_cast<void*>(p));
    p = nullptr;
}

// t is the share of the alpha layer, 0 to 1, and the fraction is cut off: v = 100, a = 201 and t =
// 0.5 give 150.5, stored as 150.
uint8_t blendComponent(uint8_t v, uint8_t a, double t) { return static_cast<uint8_t>((1.0 - t) * v + t * a); }

}  // namespace

FrameBuffer gFrameBuffer;

FrameBuffer::~FrameBuffer()
{
    freeLayerBuffers();
    release(mVideo);
    // The block has to be taken back from mVideoMemory first, which only manages it and leaves the
    // freeing to this class.
    uint8_t* videoMemory = mVideoMemory.release();
    release(videoMemory);
    // These two come from new[], unlike the layers, and so need delete[] rather than release.
    delete[] mKeyPass.kept;
    delete[] mKeyPass.grey;
    for (uint16_t*& p : mPalettes)
        release(p);
}

void* FrameBuffer::allocate(std::size_t bytes)
{
    return mAllocator != nullptr ? mAllocator(bytes) : defaultAllocate(bytes);
}

// The bitmap is borrowed: it is never freed here and must stay valid for as long as it is
// attached.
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
    ++mLcdWrites;  // another bitmap, or one written outside
}

void FrameBuffer::setLcdDamage(ScreenDamage* damage) { mLcdDamage = damage; }

void FrameBuffer::setRefreshHook(RefreshHook hook, void* user)
{
    mRefreshHook = hook;
    mRefreshUser = user;
    // The new hook starts with a full batch ahead of it instead of inheriting pixels counted for
    // the old one.
    mUnreported = 0;
}

// Runs layers, palettes and font manager in that order and stops at the first failure. What was
// already made stays, and a repeated call allocates only what is still absent.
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

// The video layer, the bitmap memory and the palettes survive for a later run and are freed by the
// destructor; the released layers are allocated again by the next initializeGraphics.
void FrameBuffer::shutdownGraphics()
{
    freeLayerBuffers();
    if (mSetup.deleteFontManager != nullptr)
        mSetup.deleteFontManager();
}

bool FrameBuffer::allocateLayerBuffers()
{
    mInverted = mSetup.invertedDisplay;

    // Done on every run, even when the buffers still exist, so a changed camera type or
    // orientation takes effect and the window returns to its starting place.
    mVideoWindow.setUp(mSetup.cameraType >= 2, mInverted);

    mLive = LivePicture();

    if (mVideo == nullptr) {
        // The layer outlives a run: sized for the larger picture, a run after a camera type change
        // (in one process) still fits.
        mVideo = static_cast<uint16_t*>(allocate(kLargestVideoWords * 2));
        if (mVideo == nullptr) {
            logLine("Unable to allocate memory for video layer buffer");
            return false;
        }
    }
    // Checked rather than allocated, because the LCD bitmap comes from attachLcdWindow.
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
    if (!mVideoMemory.hasBlock()) {
        auto* block = static_cast<uint8_t*>(allocate(kVideoMemoryBytes));
        if (block == nullptr) {
            logLine("Unable to allocate memory for video bitmap buffer");
            return false;
        }
        mVideoMemory.adopt(block);
    }
    if (mVirtual == nullptr && (mVirtual = static_cast<uint16_t*>(allocate(kFrameWords * 2))) == nullptr) {
        logLine("Unable to allocate memory for virtual layer");
        return false;
    }
    // Reached only when every buffer above is there.
    gSystemConfig.setVideoPresent(true);
    return true;
}

// Builds for each scheme a 256-entry table from glyph coverage to screen colour: 0 is the
// background, 255 the foreground. The tables are allocated once but filled again on each run.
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
                // The difference may be negative, so it is scaled as an int and cut towards zero
                // before being added. From 0 to 200, coverage 128 gives 25600 / 255 = 100.4, so
                // 100; from 200 down to 0 it gives 200 - 100 = 100.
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
    // The kept pass describes the layers released below. A new layer could land at an old address,
    // so the pointer comparison in keyPassRepeats could not be relied on to notice the change.
    mKeyPass.valid = mKeyPass.greyKept = false;
    release(mFrame);
    release(mAlpha);
    release(mVirtual);
    return true;
}

// Null for a scheme out of range and for one whose table has not been built.
const uint16_t* FrameBuffer::shadePalette(int scheme) const
{
    return scheme >= 0 && scheme < kColorSchemeCount ? mPalettes[scheme] : nullptr;
}

// Sets the picture's size, its place on the screen and where it lies in the captured lines. Small
// and not inverted gives left 460 - 320 = 140 and top 304 - 240 = 64; large and not inverted gives
// left 460 - 360 = 100 and top 304 - 288 - 2 = 14.
void VideoWindow::setUp(bool large, bool inverted)
{
    mWidth = large ? 720 : 640;
    mHeight = large ? 576 : 480;
    int centreX = large ? (inverted ? 479 : 460) : (inverted ? 459 : 460);
    int shift = large && !inverted ? 2 : 0;
    mLeft = centreX - mWidth / 2;
    // The layer holds the picture turned by a half turn, so its centre pixel (width / 2,
    // height / 2) stands one row and one column before the window's middle: row 303, the
    // crosshair's, as column 460 - 1 is.
    mTop = 304 - mHeight / 2 - shift;
    mHomeLeft = mLeft;
    mHomeTop = mTop;
    mCaptureLineWidth = large ? 768 : 640;
    mCaptureOffsetX = large ? (inverted ? 44 : 66) : 0;
    mCaptureOffsetY = shift;
}

// The block must be kVideoMemoryBytes long. All of it counts as free afterwards, so bitmaps taken
// from an earlier block are no longer known here.
void VideoMemory::adopt(uint8_t* block)
{
    mStart = mNext = block;
    mEnd = block + kVideoMemoryBytes;
}

// Hands the block back to the caller to free. With the pointers cleared, contains answers false
// and take answers null.
uint8_t* VideoMemory::release()
{
    uint8_t* block = mStart;
    mStart = mEnd = mNext = nullptr;
    return block;
}

bool VideoMemory::contains(const void* p) const
{
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return mStart != nullptr && b >= mStart && b < mEnd;
}

// Only answers whether a bitmap is worth caching and has room; it reserves nothing.
bool VideoMemory::fits(int width, int height) const
{
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height < kMinCachedPixels)
        return false;
    if (mStart == nullptr)
        return false;
    // Rows are rounded up to a multiple of 8 pixels of 2 bytes. A 50 by 40 bitmap has 2000 pixels,
    // enough to be cached, and needs 40 * 56 * 2 = 4480 bytes. The 64-bit arithmetic keeps large
    // sizes from overflowing.
    long long w8 = (static_cast<long long>(width) + 7) / 8 * 8;
    long long bytes = static_cast<long long>(height) * w8 * 2;
    // Strictly less, so a bitmap that would use up the rest exactly is turned away.
    return bytes < mEnd - mNext;
}

// Hands out memory by moving mNext forward, and single pieces are never given back. Sizes are not
// rounded here, so a caller that needs alignment must ask for aligned sizes.
uint8_t* VideoMemory::take(std::size_t bytes)
{
    if (mStart == nullptr || bytes > static_cast<std::size_t>(mEnd - mNext))
        return nullptr;
    uint8_t* p = mNext;
    mNext += bytes;
    return p;
}

void VideoMemory::dumpStatistics() const
{
    gOtLog << "Total Video Memory Available = " << static_cast<unsigned long>(kVideoMemoryBytes) << '\n';
    gOtLog << "Used Video Memory = " << static_cast<unsigned long>(mNext - mStart) << '\n';
    gOtLog << "Available Video Memory = " << static_cast<unsigned long>(mEnd - mNext) << '\n';
}

// Fills kPictureBufferWidth by kPictureBufferHeight words at out from the video layer. The size
// test also keeps the clamps valid, since their upper bound must not be below 0.
bool FrameBuffer::copyShownPicture(uint16_t* out) const
{
    if (out == nullptr || mVideo == nullptr || mVideoWindow.width() <= 0 || mVideoWindow.height() <= 0)
        return false;
    for (int y = 0; y < kPictureBufferHeight; ++y) {
        // Places outside the window repeat its nearest edge. With an offset of -3, the first four
        // rows all read row 0.
        const int row = std::clamp(kPictureTop - mVideoWindow.top() + y, 0, mVideoWindow.height() - 1);
        for (int x = 0; x < kPictureBufferWidth; ++x) {
            const int column = std::clamp(kPictureLeft - mVideoWindow.left() + x, 0, mVideoWindow.width() - 1);
            out[y * kPictureBufferWidth + x] = mVideo[row * mVideoWindow.width() + column];
        }
    }
    return true;
}

uint16_t FrameBuffer::resolveVideoKey(uint16_t c, int x, int y) const
{
    return c == kVideoKey ? videoKeyColor(archiveShowsStoredImage(), x, y) : c;
}

// The stored picture is laid with its top left corner at the video window's. Where neither source
// covers the pixel, the key colour itself is the answer.
uint16_t FrameBuffer::videoKeyColor(bool storedImage, int x, int y) const
{
    const int px = x - mVideoWindow.left();
    const int py = y - mVideoWindow.top();
    if (storedImage) {
        if (mPictureBuffer != nullptr && px >= 0 && py >= 0 && px < kPictureBufferWidth && py < kPictureBufferHeight)
            return mPictureBuffer[py * kPictureBufferWidth + px];
        return kVideoKey;
    }
    if (mVideo != nullptr && mVideoWindow.contains(x, y))
        return mVideo[mVideoWindow.index(x, y)];
    return kVideoKey;
}

// Composes one pixel anew from the layers. The key is resolved only under a visible alpha pixel;
// elsewhere a key pixel is written in the key colour and gets its picture from the next
// showVideoKeyPixels.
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
            // A blend value of 60 makes t 0.6: the alpha layer gives 60 percent of the result and
            // what lies below it 40.
            double t = percent / 100.0;
            RgbTriple av = colorToRgb(a);
            v = {blendComponent(v.blue, av.blue, t), blendComponent(v.green, av.green, t),
                 blendComponent(v.red, av.red, t)};
        }
    }
    if (mLcdBits != nullptr) {
        // A pixel drawn again as it shows is no change: the host has nothing new to present.
        uint32_t& lcd = mLcdBits[y * kScreenWidth + x];
        const uint32_t p = hostPixel(v);
        if (lcd == p)
            return;
        lcd = p;
        ++mLcdWrites;
        if (mLcdDamage != nullptr)
            mLcdDamage->addPixel(x, y);
        // The pixel has just been counted, so lcdChanged is given 0 and only resets the count and
        // calls the hook.
        if (++mUnreported >= kRefreshBatch)
            lcdChanged(0);
    }
}

// Writes to the LCD alone. The layers do not learn of it, so a later refresh of the same pixel
// replaces this colour with theirs.
void FrameBuffer::setLcdPixel(int x, int y, const RgbTriple& color)
{
    if (mLcdBits == nullptr || !onScreen(x, y))
        return;
    uint32_t& lcd = mLcdBits[y * kScreenWidth + x];
    const uint32_t p = hostPixel(color);
    if (lcd == p)
        return;
    lcd = p;
    ++mLcdWrites;
    if (mLcdDamage != nullptr)
        mLcdDamage->addPixel(x, y);
    lcdChanged(1);
}

// Fills in the key-coloured pixels of a rectangle whose right and bottom are exclusive, unlike
// fillLcdRect's. Pixels of any other frame colour are left as they are.
void FrameBuffer::showVideoKeyPixels(int left, int top, int right, int bottom)
{
    if (mFrame == nullptr || mLcdBits == nullptr)
        return;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, kScreenWidth);
    bottom = std::min(bottom, kScreenHeight);
    if (left >= right || top >= bottom)
        return;
    // Every camera frame passes the whole video window through here, so each row walks its layers
    // from one start index and reports its damage and its count once.
    const bool stored = archiveShowsStoredImage();
    const int blend = alphaBlend();
    // A stored picture takes the full pass each time, because its buffer is not among the layers
    // compared.
    if (!stored && keyPassRepeats(left, top, right, bottom, blend))
        return;
    // When not inverted, the frame and alpha layers are stored turned, so their index falls as x
    // rises.
    const int step = mInverted ? 1 : -1;
    const int alphaLeft = std::max(left, kAlphaLeft);
    const int alphaRight = std::min(right, kAlphaLeft + kAlphaWidth);
    // Neighbouring pixels often share a colour, so the last conversion is reused. The pair starts
    // out matching, which makes the first comparison valid.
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
            const int py = y - mVideoWindow.top();
            if (mPictureBuffer != nullptr && py >= 0 && py < kPictureBufferHeight) {
                source = mPictureBuffer + py * kPictureBufferWidth;
                sourceLeft = mVideoWindow.left();
                sourceRight = mVideoWindow.left() + kPictureBufferWidth;
            }
        } else if (mVideo != nullptr && y >= mVideoWindow.top() && y < mVideoWindow.top() + mVideoWindow.height()) {
            source = mVideo + (y - mVideoWindow.top()) * mVideoWindow.width();
            sourceLeft = mVideoWindow.left();
            sourceRight = mVideoWindow.left() + mVideoWindow.width();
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
                // Blending is left to the single-pixel path, which does its own counting and
                // damage; these pixels therefore stay out of the row's totals.
                refreshLcdPixel(true, x, y);
                continue;
            }
            const uint16_t c =
                source != nullptr && x >= sourceLeft && x < sourceRight ? source[x - sourceLeft] : kVideoKey;
            if (c != lastColor) {
                lastColor = c;
                lastPixel = hostPixel(colorToRgb(c));
            }
            if (row[x] == lastPixel)
                continue;
            row[x] = lastPixel;
            if (changedRight < 0)
                changedLeft = x;
            changedRight = x;
            ++changed;
        }
        if (changed == 0)
            continue;
        if (mLcdDamage != nullptr) {
            // Two calls for the ends of the changed span take the place of one per pixel.
            mLcdDamage->addPixel(changedLeft, y);
            mLcdDamage->addPixel(changedRight, y);
        }
        // One step per row is enough: the counter only has to differ from the kept value, not tell
        // how many pixels were written.
        ++mLcdWrites;
        lcdChanged(changed);
    }
    if (stored)
        mKeyPass.valid = mKeyPass.greyKept = false;  // the stored picture is not kept
    else
        keepKeyPass(left, top, right, bottom, blend);
}

// Shows a grey camera picture through the video layer. False means it was not taken, because the
// layer or the picture is missing or the size differs from the window's.
bool FrameBuffer::showGreyPicture(const uint8_t* grey, int width, int height)
{
    if (mVideo == nullptr || grey == nullptr || width != mVideoWindow.width() || height != mVideoWindow.height())
        return false;
    const std::size_t n = static_cast<std::size_t>(width) * height;
    const int left = std::max(mVideoWindow.left(), 0);
    const int top = std::max(mVideoWindow.top(), 0);
    const int right = std::min(mVideoWindow.left() + width, kScreenWidth);
    const int bottom = std::min(mVideoWindow.top() + height, kScreenHeight);
    // The same picture over unchanged layers and an untouched LCD needs no work. The rectangle is
    // clipped above just as showVideoKeyPixels clips it, or the comparison with the kept one would
    // fail.
    if (mKeyPass.greyKept && !archiveShowsStoredImage() && std::memcmp(grey, mKeyPass.grey, n) == 0 &&
        keyPassRepeats(left, top, right, bottom, alphaBlend()))
        return true;
    uint16_t greys[256];
    // Converting the 256 grey values once saves a conversion for each pixel.
    for (int g = 0; g < 256; ++g)
        greys[g] = rgbToColor(uint8_t(g), uint8_t(g), uint8_t(g));
    for (std::size_t k = 0; k < n; ++k)
        mVideo[n - 1 - k] = greys[grey[k]];
    showVideoKeyPixels(mVideoWindow.left(), mVideoWindow.top(), mVideoWindow.left() + width,
                       mVideoWindow.top() + height);
    // The grey copy is only of use beside a kept pass over this very window. A valid pass also
    // proves that the picture fits the buffer below, as keepKeyPass refuses larger ones.
    if (!mKeyPass.valid || mKeyPass.left != left || mKeyPass.top != top || mKeyPass.right != right ||
        mKeyPass.bottom != bottom)
        return true;
    // Without memory the picture is still on the screen; only the shortcut for the next one is
    // lost.
    if (mKeyPass.grey == nullptr && (mKeyPass.grey = new (std::nothrow) uint8_t[kLargestVideoWords]) == nullptr)
        return true;
    std::memcpy(mKeyPass.grey, grey, n);
    mKeyPass.greyKept = true;
    return true;
}

int FrameBuffer::alphaBlend() const
{
    return mSetup.alphaBlendValue != nullptr ? mSetup.alphaBlendValue() : kDefaultAlphaBlend;
}

// Visits the layer data a pass depends on in one fixed order: the video layer, then for each row
// the frame and alpha parts. Saving and comparing both use this walk, so their offsets into the
// kept buffer agree. It stops as soon as f answers false, and the kept buffer must exist.
template <typename F>
bool FrameBuffer::forEachKeyPassRun(int left, int top, int right, int bottom, F f) const
{
    // The video layer first: a moving picture differs there.
    uint16_t* kept = mKeyPass.kept;
    if (mVideo != nullptr && !f(mVideo, kept, mVideoWindow.width() * mVideoWindow.height()))
        return false;
    kept += static_cast<std::size_t>(mVideoWindow.width()) * mVideoWindow.height();
    const int alphaLeft = std::max(left, kAlphaLeft);
    const int alphaRight = std::min(right, kAlphaLeft + kAlphaWidth);
    for (int y = top; y < bottom; ++y) {
        // A row of a layer is stored one way or the other: its run starts at its lower index.
        const int frameStart = std::min(frameIndex(left, y), frameIndex(right - 1, y));
        if (!f(mFrame + frameStart, kept, right - left))
            return false;
        kept += right - left;
        if (mAlpha != nullptr && alphaLeft < alphaRight) {
            const int alphaStart = std::min(alphaIndex(alphaLeft, y), alphaIndex(alphaRight - 1, y));
            if (!f(mAlpha + alphaStart, kept, alphaRight - alphaLeft))
                return false;
            kept += alphaRight - alphaLeft;
        }
    }
    return true;
}

// True when running the pass again would change nothing. The cheap comparisons come first, and
// they must hold before the kept data can be read with the present sizes and pointers.
bool FrameBuffer::keyPassRepeats(int left, int top, int right, int bottom, int blend) const
{
    const KeyPass& k = mKeyPass;
    // Any LCD write since the pass moves mLcdWrites on and so forces a new pass, even if the
    // layers are the same.
    if (!k.valid || k.lcdWrites != mLcdWrites || k.inverted != mInverted || k.left != left || k.top != top ||
        k.right != right || k.bottom != bottom || k.blend != blend || k.videoLeft != mVideoWindow.left() ||
        k.videoTop != mVideoWindow.top() || k.videoWidth != mVideoWindow.width() ||
        k.videoHeight != mVideoWindow.height() || k.frame != mFrame || k.alpha != mAlpha || k.video != mVideo ||
        k.lcd != mLcdBits)
        return false;
    return forEachKeyPassRun(left, top, right, bottom, [](const uint16_t* layer, const uint16_t* kept, int count) {
        return std::memcmp(layer, kept, static_cast<std::size_t>(count) * 2) == 0;
    });
}

void FrameBuffer::keepKeyPass(int left, int top, int right, int bottom, int blend)
{
    KeyPass& k = mKeyPass;
    // Invalid until the copy is complete, so an early return below cannot leave old data marked as
    // current.
    k.valid = false;
    k.greyKept = false;
    if (k.kept == nullptr) {
        // Room for the worst case, a rectangle over the whole screen with the largest picture, so
        // the buffer is allocated once and fits later passes too.
        k.kept = new (std::nothrow) uint16_t[kFrameWords + kAlphaWords + kLargestVideoWords];
        if (k.kept == nullptr)
            return;  // every pass runs
    }
    if (static_cast<std::size_t>(mVideoWindow.width()) * mVideoWindow.height() > kLargestVideoWords)
        return;
    forEachKeyPassRun(left, top, right, bottom, [](const uint16_t* layer, uint16_t* kept, int count) {
        std::memcpy(kept, layer, static_cast<std::size_t>(count) * 2);
        return true;
    });
    k.valid = true;
    k.inverted = mInverted;
    k.left = left;
    k.top = top;
    k.right = right;
    k.bottom = bottom;
    k.blend = blend;
    k.videoLeft = mVideoWindow.left();
    k.videoTop = mVideoWindow.top();
    k.videoWidth = mVideoWindow.width();
    k.videoHeight = mVideoWindow.height();
    k.frame = mFrame;
    k.alpha = mAlpha;
    k.video = mVideo;
    k.lcd = mLcdBits;
    // Taken after the pass has made its own writes, so the numbers agree until something else
    // draws.
    k.lcdWrites = mLcdWrites;
}

// Fills a rectangle with inclusive corners, clipped to the screen, straight into the LCD bitmap;
// the layers keep their contents.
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
    const uint32_t p = hostPixel(color);
    // Only the rows it changes count as drawn.
    int changedTop = -1;
    int changedBottom = -1;
    for (int y = top; y <= bottom; ++y) {
        uint32_t* row = mLcdBits + y * kScreenWidth;
        bool changed = false;
        for (int x = left; x <= right; ++x) {
            // The old value has to be compared before it is overwritten, or no row would ever
            // count as changed.
            changed |= row[x] != p;
            row[x] = p;
        }
        if (changed) {
            changedTop = changedTop < 0 ? y : changedTop;
            changedBottom = y;
        }
    }
    if (changedTop < 0)
        return;
    ++mLcdWrites;
    if (mLcdDamage != nullptr)
        mLcdDamage->addRect(left, changedTop, right, changedBottom);
    // Passing a whole batch makes the hook run at once, however small the rectangle.
    lcdChanged(kRefreshBatch);
}

// Counts changed pixels until a batch is full. With 4000 waiting, 100 more make 4100, which calls
// the hook and restarts from 0; the surplus is not carried over.
void FrameBuffer::lcdChanged(unsigned pixels)
{
    mUnreported += pixels;
    if (mUnreported >= kRefreshBatch) {
        // Cleared before the call, so that drawing done inside the hook starts a new batch instead
        // of calling it again at once.
        mUnreported = 0;
        if (mRefreshHook != nullptr)
            mRefreshHook(mRefreshUser);
    }
}

// From here on, plain functions pass their calls to gFrameBuffer, for callers that do not use the
// class.
void attachLcdWindow(void* window, void* instance, int left, int top, int right, int bottom, uint32_t* bits)
{
    gFrameBuffer.attachLcdWindow(window, instance, left, top, right, bottom, bits);
}

bool initializeGraphics() { return gFrameBuffer.initializeGraphics(); }

void shutdownGraphics() { gFrameBuffer.shutdownGraphics(); }

bool isVideoMemory(const void* p) { return gFrameBuffer.videoMemory().contains(p); }

bool fitsInVideoMemory(int width, int height) { return gFrameBuffer.videoMemory().fits(width, height); }

void refreshLcdPixel(bool alphaContext, int x, int y) { gFrameBuffer.refreshLcdPixel(alphaContext, x, y); }
