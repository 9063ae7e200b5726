#pragma once
// Touches in two stages, like keys. The touch-screen device is the producer: it classifies each
// sample as a touch-down, a drag or a touch-up, thins drags to one per 101 ms and writes the
// result into the input ring. The touch manager is the consumer: it turns raw panel values into
// screen pixels, corrects them through the calibration's offsets grid, hands a touch-down to the
// newest handler whose rectangle holds the point, keeps that handler for the drags that follow,
// and shows a small green cross at the point for a second.
//
// Offsets grid: 4 to 6 rows and columns of points, row after row, each point four 32-bit
// little-endian values (screen x, screen y, dx, dy): 576 bytes in all, the stored "TsOffsets".

#include "containers/CountPtr.h"
#include "containers/DeQueue.h"
#include "containers/Stack.h"
#include "devices/InputEvents.h"

#include <cstdint>

using TouchCallback = void (*)(void* userData, int32_t action, TouchSample* sample);

struct _TS_HANDLER_STRUCT {
    int32_t left;
    int32_t right;
    int32_t top;
    int32_t bottom;
    int32_t id;
    TouchCallback callback;
    void* userData;

    bool operator==(const _TS_HANDLER_STRUCT& o) const { return id == o.id; }
};

struct _PixelStruct {
    int32_t x;
    int32_t y;
    uint16_t color;

    bool operator==(const _PixelStruct& o) const { return x == o.x && y == o.y && color == o.color; }
};

class TsManager {
public:
    static constexpr int32_t kGridBytes = 576;
    static constexpr int32_t kGridPoints = 36;
    static constexpr int32_t kActionDown = 0;
    static constexpr int32_t kActionDrag = 2;
    static constexpr uint16_t kCursorColor = 0xE007;
    static constexpr uint32_t kCursorShowMs = 1000;

    TsManager();
    ~TsManager();
    TsManager(const TsManager&) = delete;
    TsManager& operator=(const TsManager&) = delete;

    int32_t addHandler(int32_t left, int32_t right, int32_t top, int32_t bottom, TouchCallback callback,
                       void* userData);
    void removeHandler(int32_t id);
    void touchDown(const TouchSample& sample);
    void touchDrag(const TouchSample& sample);
    void setOffsets(const uint8_t* grid, int32_t rowsLess2, int32_t colsLess2);
    void setCursorEnabled(bool on);
    void cursorIdle();

    // Raw panel values to screen pixels, then the grid's correction.
    void convertPoint(TouchSample& sample) const;
    void correctPoint(int32_t& x, int32_t& y) const;

    int32_t capturedHandler() const { return mCaptured; }
    int32_t rows() const { return mRows; }
    int32_t cols() const { return mCols; }
    bool isCursorShown() const { return mCursorPixels.count() > 0; }

private:
    struct GridPoint {
        int32_t x, y, dx, dy;
    };
    GridPoint gridPoint(int32_t index) const;
    void dispatchDown(TouchSample& sample);
    void drawCursor(int32_t x, int32_t y);
    void setCursorPixel(int32_t x, int32_t y);
    void eraseCursor();

    DeQueue<CountPtr<_TS_HANDLER_STRUCT>> mHandlers;
    int32_t mCaptured = 0;
    uint8_t* mGrid = nullptr;
    int32_t mRows = 2;
    int32_t mCols = 2;
    int32_t mNextId = 0;
    Stack<CountPtr<_PixelStruct>> mCursorPixels;
    bool mCursorEnabled = true;
    uint32_t mCursorTick = 0;
};

class TouchScreenDevice {
public:
    static constexpr uint32_t kDragIntervalMs = 100;

    void postSample(const TouchSample& sample);
    bool setPressure(int32_t value)
    {
        mPressure = value;
        return true;
    }
    int32_t pressure() const { return mPressure; }
    bool isDown() const { return mDown; }

private:
    bool mDown = false;
    bool mPreviousDown = false;
    uint32_t mLastDownTick = 0;
    int32_t mPressure = 2500;
};

extern TsManager* gTsManager;
extern TouchScreenDevice* gTouchScreenDevice;

bool setTouchPressure(int32_t value);
bool isTouchDown();
int32_t registerTouchHandler(int32_t left, int32_t right, int32_t top, int32_t bottom, TouchCallback callback,
                             void* userData);
void unregisterTouchHandler(int32_t id);
void setTouchOffsets(const uint8_t* grid, int32_t rowsLess2, int32_t colsLess2);
// The stored touch calibration (offset grid and pressure) handed to the touch screen, as after the
// settings' load and each change of them; a hand-over it refused is logged, and false.
bool applyTouchSettings();
void showTouchCursor(bool on);
// An idle callback; the user data is not used.
void touchCursorIdle(void* userData = nullptr);
