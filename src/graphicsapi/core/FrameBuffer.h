#pragma once
// The memory of the screen and the rules by which a screen pixel becomes visible.
//
// Words used here:
// - frame layer: the 800 x 600 screen as the panel shows it;
// - alpha layer: a 208 x 600 strip over columns 560-767 that is blended over the frame while
//   a context draws on it; 0 is transparent;
// - virtual layer: an off-screen canvas of screen size;
// - video layer and video window: the live camera picture and the screen area that shows it;
//   a frame pixel of the video key (512) inside the window stands for the camera pixel;
// - video memory: one 1 MiB block with a bump pointer that only moves up, for cached bitmaps;
// - LCD: the host's 800 x 600 screen bitmap, one 0x00RRGGBB word per pixel, rows top-down. Every
//   pixel changed on the frame or alpha layer is written there at once; the host presents it. Only
//   the frame buffer writes it, so it knows when the LCD still shows what it last wrote.
//
// With InvertedDisplay off (the default) the frame and alpha layers are stored rotated by 180
// degrees: the first stored word is the bottom-right pixel. Drawing addresses pixels by logical
// (x, y); only block copies and raw reads see the storage order.

#include "graphicsapi/core/ScreenColor.h"

#include <cstddef>
#include <cstdint>

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kAlphaLeft = 560;
constexpr int kAlphaWidth = 208;
constexpr int kPictureBufferWidth = 640;
constexpr int kPictureBufferHeight = 408;
// The screen pixel of the picture's top left corner: the stored picture stands there, and the part
// of the live video layer under it is the picture the operator sees.
constexpr int kPictureLeft = 141;
constexpr int kPictureTop = 100;
constexpr std::size_t kVideoMemoryBytes = 1048576;

// What the graphics layer needs of the settings and of its neighbours. The values are read once
// by allocateLayerBuffers; the sources are asked each time they are needed. The start-up marks
// the video present in the system configuration itself.
class ScreenDamage;

struct GraphicsSetup {
    bool invertedDisplay = false;
    int cameraType = 1;
    int (*alphaBlendValue)() = nullptr;           // percent; 60 when absent
    bool (*archiveShowsStoredImage)() = nullptr;  // false when absent
    bool (*createFontManager)() = nullptr;        // false: start-up fails
    void (*deleteFontManager)() = nullptr;
};

// The live picture the host shell loads (demonstration or camera picture), with its copy in
// window form, the cross position in picture pixels and whether it comes from a live camera.
struct LivePicture {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t keyColor = 0;
    uint16_t* pixels = nullptr;
    const uint32_t* windowCopy = nullptr;
    int crossX = 0;
    int crossY = 0;
    bool fromCamera = false;
};

// The camera's centre pixel along a side of a saved camera frame: the frame lies as the panel
// shows the camera's frames, turned by a half turn, so the centre is the pixel before the middle.
constexpr int cameraFrameCentre(int side) { return side - 1 - side / 2; }

// Where the video layer stands on the screen, and the capture geometry the camera code reads.
class VideoWindow {
public:
    // The start-up's place for the camera type (large: above 1) and the display's turn.
    void setUp(bool large, bool inverted);
    // The window dx, dy pixels from where the start-up placed it (the full-screen picture
    // centres it on its own crosshair).
    void place(int dx, int dy)
    {
        mLeft = mHomeLeft + dx;
        mTop = mHomeTop + dy;
    }

    int left() const { return mLeft; }
    int top() const { return mTop; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    bool contains(int x, int y) const { return x >= mLeft && x < mLeft + mWidth && y >= mTop && y < mTop + mHeight; }
    // The video layer's storage index of a screen pixel; the caller has checked that it lies inside.
    int index(int x, int y) const { return (y - mTop) * mWidth + (x - mLeft); }

    int captureLineWidth() const { return mCaptureLineWidth; }
    int captureOffsetX() const { return mCaptureOffsetX; }
    int captureOffsetY() const { return mCaptureOffsetY; }
    static int captureConstant() { return 720; }

private:
    int mLeft = 0;
    int mTop = 0;
    int mHomeLeft = 0;
    int mHomeTop = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mCaptureLineWidth = 0;
    int mCaptureOffsetX = 0;
    int mCaptureOffsetY = 0;
};

// The video memory: one block of kVideoMemoryBytes for cached bitmaps, taken from its start
// upwards with a pointer that only moves up. Nothing is ever given back.
class VideoMemory {
public:
    bool hasBlock() const { return mStart != nullptr; }
    void adopt(uint8_t* block);
    // The block, for its owner to release; the memory is then empty.
    uint8_t* release();

    bool contains(const void* p) const;
    // Whether a bitmap of that size is worth caching and fits, rows padded to 8 pixels.
    bool fits(int width, int height) const;
    // Null when the bytes do not fit.
    uint8_t* take(std::size_t bytes);
    std::size_t used() const { return static_cast<std::size_t>(mNext - mStart); }
    void dumpStatistics() const;

private:
    uint8_t* mStart = nullptr;
    uint8_t* mEnd = nullptr;
    uint8_t* mNext = nullptr;
};

class FrameBuffer {
public:
    using Allocator = void* (*)(std::size_t bytes);  // null when the memory cannot be had
    using RefreshHook = void (*)(void* user);

    FrameBuffer() = default;
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    void setSetup(const GraphicsSetup& setup) { mSetup = setup; }
    // Tests give an allocator that fails on purpose.
    void setAllocator(Allocator allocator) { mAllocator = allocator; }

    // The host's screen bitmap and its place in the panel window, in window pixels.
    void attachLcdWindow(void* window, void* instance, int left, int top, int right, int bottom, uint32_t* bits);
    // Called now and then while pixels reach the LCD, so that the host can present a long
    // drawing at least every 16 ms.
    void setRefreshHook(RefreshHook hook, void* user);
    // Where every pixel written into the host's bitmap is marked, so that the host shows only
    // what changed; null marks nothing.
    void setLcdDamage(ScreenDamage* damage);

    bool initializeGraphics();
    void shutdownGraphics();
    bool allocateLayerBuffers();
    bool buildAliasedPalettes();
    bool freeLayerBuffers();

    bool invertedDisplay() const { return mInverted; }
    uint16_t* frameLayer() const { return mFrame; }
    uint16_t* alphaLayer() const { return mAlpha; }
    uint16_t* virtualLayer() const { return mVirtual; }
    uint16_t* videoLayer() const { return mVideo; }

    // Storage indices of a logical pixel; the caller has checked that it lies on the layer.
    int frameIndex(int x, int y) const { return mInverted ? x + kScreenWidth * y : 479999 - x - kScreenWidth * y; }
    int alphaIndex(int x, int y) const
    {
        return mInverted ? kAlphaWidth * y + (x - kAlphaLeft) : 124799 - kAlphaWidth * y - (x - kAlphaLeft);
    }
    static int virtualIndex(int x, int y) { return x + kScreenWidth * y; }

    static bool onScreen(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }
    static bool onAlphaLayer(int x, int y)
    {
        return x >= kAlphaLeft && x < kAlphaLeft + kAlphaWidth && y >= 0 && y < kScreenHeight;
    }

    const VideoWindow& videoWindow() const { return mVideoWindow; }
    void placeVideoWindow(int dx, int dy) { mVideoWindow.place(dx, dy); }

    LivePicture& livePicture() { return mLive; }
    // The 640 x 408 picture buffer of the host shell, shown while the archive shows a stored
    // image; it may be absent.
    void setPictureBuffer(const uint16_t* pixels) { mPictureBuffer = pixels; }
    // The live picture as the screen shows it from (kPictureLeft, kPictureTop): kPictureBufferWidth x
    // kPictureBufferHeight pixels of the video layer, row by row; where the picture reaches past the
    // layer its last column or row is repeated. False without a layer.
    bool copyShownPicture(uint16_t* out) const;
    const uint16_t* pictureBuffer() const { return mPictureBuffer; }
    bool archiveShowsStoredImage() const
    {
        return mSetup.archiveShowsStoredImage != nullptr && mSetup.archiveShowsStoredImage();
    }

    // 256 colours from background (entry 0) to foreground (entry 255); null before start-up.
    const uint16_t* shadePalette(int scheme) const;

    VideoMemory& videoMemory() { return mVideoMemory; }
    const VideoMemory& videoMemory() const { return mVideoMemory; }

    // Shows one pixel on the LCD: the frame pixel, blended with the alpha pixel when the
    // drawing context draws on the alpha layer and that pixel is not transparent.
    void refreshLcdPixel(bool alphaContext, int x, int y);
    // The colour the frame pixel shows, with the video key resolved to the live picture.
    uint16_t resolveVideoKey(uint16_t c, int x, int y) const;
    // The screen clear and the frame-layer fill paint one rectangle (inclusive corners).
    void fillLcdRect(int left, int top, int right, int bottom, const RgbTriple& color);
    void setLcdPixel(int x, int y, const RgbTriple& color);
    // Shows the frame's video-key pixels of the rectangle (right and bottom exclusive) on the LCD,
    // each as refreshLcdPixel or setLcdPixel with its resolved key would: every camera frame
    // reaches all of them, so what is the same for the whole rectangle is read once.
    void showVideoKeyPixels(int left, int top, int right, int bottom);
    // A grey camera picture of the video layer's size into the layer, turned by a half turn as the
    // layer holds it (picture pixel (0, 0) is its last word), shown through the video window's key
    // pixels. The same picture again, with nothing else changed on the layers or the LCD since,
    // writes nothing. False when the picture is not the layer's size.
    bool showGreyPicture(const uint8_t* grey, int width, int height);
    uint32_t* lcdBits() const { return mLcdBits; }
    int lcdLeft() const { return mLcdLeft; }
    int lcdTop() const { return mLcdTop; }

private:
    void* allocate(std::size_t bytes);
    void lcdChanged(unsigned pixels);
    // The live or stored picture's colour under the video key at (x, y); the key itself where
    // there is none.
    uint16_t videoKeyColor(bool storedImage, int x, int y) const;
    // Whether a pass over the video key of the rectangle would read what the last one read, with
    // the LCD as that pass left it; keepKeyPass notes what a pass read.
    bool keyPassRepeats(int left, int top, int right, int bottom, int blend) const;
    void keepKeyPass(int left, int top, int right, int bottom, int blend);
    int alphaBlend() const;
    // Calls f(layer words, kept words, count) for each run of words a pass over the rectangle
    // reads: the video layer and the frame's and the alpha layer's rows under the rectangle; false
    // when f says stop.
    template <typename F>
    bool forEachKeyPassRun(int left, int top, int right, int bottom, F f) const;

    GraphicsSetup mSetup;
    Allocator mAllocator = nullptr;

    void* mLcdWindow = nullptr;
    void* mLcdInstance = nullptr;
    int mLcdLeft = 0;
    int mLcdTop = 0;
    int mLcdRight = 0;
    int mLcdBottom = 0;
    uint32_t* mLcdBits = nullptr;
    ScreenDamage* mLcdDamage = nullptr;
    RefreshHook mRefreshHook = nullptr;
    void* mRefreshUser = nullptr;
    unsigned mUnreported = 0;

    bool mInverted = false;
    VideoWindow mVideoWindow;

    uint16_t* mFrame = nullptr;
    uint16_t* mAlpha = nullptr;
    uint16_t* mVirtual = nullptr;
    uint16_t* mVideo = nullptr;
    const uint16_t* mPictureBuffer = nullptr;
    LivePicture mLive;

    VideoMemory mVideoMemory;

    uint16_t* mPalettes[kColorSchemeCount] = {};

    // Every write into the host's bitmap counts here.
    uint64_t mLcdWrites = 0;
    // What the last whole pass over the video key read and where, with the LCD's write count
    // after it. A camera frame equal to the one before leaves the layers as they were; its pass
    // would then write what the LCD already shows, and is left out. Anything else drawn, cleared
    // or written into a layer since makes the next pass run.
    struct KeyPass {
        bool valid = false;
        bool inverted = false;
        int left = 0, top = 0, right = 0, bottom = 0;
        int videoLeft = 0, videoTop = 0, videoWidth = 0, videoHeight = 0;
        int blend = 0;
        uint64_t lcdWrites = 0;
        const uint16_t* frame = nullptr;
        const uint16_t* alpha = nullptr;
        const uint16_t* video = nullptr;
        const uint32_t* lcd = nullptr;
        // The video layer, the frame rows and the alpha rows as the pass read them.
        uint16_t* kept = nullptr;
        // The grey picture that filled the video layer just before the pass, when one did.
        bool greyKept = false;
        uint8_t* grey = nullptr;
    };
    KeyPass mKeyPass;
};

extern FrameBuffer gFrameBuffer;

// The graphics layer's entry points, on gFrameBuffer.
void attachLcdWindow(void* window, void* instance, int left, int top, int right, int bottom, uint32_t* bits);
bool initializeGraphics();
void shutdownGraphics();
bool isVideoMemory(const void* p);
bool fitsInVideoMemory(int width, int height);
void refreshLcdPixel(bool alphaContext, int x, int y);
