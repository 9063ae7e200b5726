/*
 * Sorts panel samples into touch events and, on the consuming side, turns them into handler calls
 * and a cross on the screen. TouchScreenDevice::postSample picks the event kind from the present
 * and the last posted state and queues the sample unconverted. TsManager converts and corrects a
 * copy of each sample; touchDown chooses the handler, and mCaptured carries that choice over to
 * touchDrag. The free functions do nothing, or report failure, while their global object is null.
 */
#include "devices/TouchScreen.h"

#include "devices/DeviceBringUp.h"
#include "devices/DeviceHost.h"
#include "devices/DisplaySwitch.h"
#include "devices/ScreenPixels.h"
#include "misc/SetupSettings.h"
#include "module/OtLog.h"

#include <cstring>
#include <new>

TsManager* gTsManager = nullptr;
TouchScreenDevice* gTouchScreenDevice = nullptr;

namespace {

int32_t readLe32(const uint8_t* p)
{
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

}  // namespace

TsManager::TsManager()
{
    mGrid = new (std::nothrow) uint8_t[kGridBytes];
    if (mGrid == nullptr)
        logLine("Unable to allocate memory for touch screen offsets");
    else
        std::memset(mGrid, 0, kGridBytes);
}

TsManager::~TsManager() { delete[] mGrid; }

int32_t TsManager::addHandler(int32_t left, int32_t right, int32_t top, int32_t bottom, TouchCallback callback,
                              void* userData)
{
    _TS_HANDLER_STRUCT* record = new (std::nothrow) _TS_HANDLER_STRUCT{left, right, top, bottom, 0, callback, userData};
    if (record == nullptr)
        return 0;
    // The handle owns the record from here on, so the failure return below needs no delete. Ids
    // start at 1, which leaves 0 to mean both a failed registration and no captured handler.
    CountPtr<_TS_HANDLER_STRUCT> handle(record);
    record->id = ++mNextId;
    if (!mHandlers.prepend(handle))
        return 0;
    return record->id;
}

void TsManager::removeHandler(int32_t id)
{
    for (auto* p = mHandlers.firstPos(); mHandlers.validPos(p); p = mHandlers.nextPos(p)) {
        CountPtr<_TS_HANDLER_STRUCT> h;
        if (mHandlers.getPos(p, h) && h->id == id) {
            // mCaptured may go on naming the removed handler; touchDrag then finds no such id and
            // drops the drag.
            mHandlers.removeNode(p);
            return;
        }
    }
}

TsManager::GridPoint TsManager::gridPoint(int32_t index) const
{
    const uint8_t* p = mGrid + index * 16;
    return {readLe32(p), readLe32(p + 4), readLe32(p + 8), readLe32(p + 12)};
}

// Both raw axes run against the screen's: raw 3800 gives 0 and raw 200 gives 800 or 600, so raw
// (2000, 2000) becomes (400, 300). A sample already in screen pixels skips the grid correction
// too.
void TsManager::convertPoint(TouchSample& s) const
{
    if (s.screen)
        return;
    // 64-bit products: a raw value far outside the panel's range must not overflow.
    s.x = static_cast<int32_t>((int64_t(3800) - s.x) * 800 / 3600);
    s.y = static_cast<int32_t>((int64_t(3800) - s.y) * 600 / 3600);
    correctPoint(s.x, s.y);
}

// Takes the first cell whose lower edge, read from column 0, and right edge, read from row 0,
// reach the point, and blends the offsets of its four corners. A point past the last row or column
// stays as it is; one before the first is extrapolated, as fx or fy turns negative. A zeroed grid
// changes nothing.
void TsManager::correctPoint(int32_t& x, int32_t& y) const
{
    if (mGrid == nullptr)
        return;
    const int32_t r = mRows;
    const int32_t c = mCols;
    for (int32_t i = 0; i <= r - 2; ++i) {
        if (gridPoint((i + 1) * c).y < y)
            continue;
        for (int32_t j = 0; j <= c - 2; ++j) {
            if (gridPoint(j + 1).x < x)
                continue;
            const int32_t k = i * c + j;
            GridPoint g = gridPoint(k);
            GridPoint gr = gridPoint(k + 1);
            GridPoint gb = gridPoint(k + c);
            GridPoint gbr = gridPoint(k + c + 1);
            if (gr.x == g.x || gb.y == g.y)
                return;  // A cell without width or height corrects nothing.
            double fx = double(x - g.x) / double(gr.x - g.x);
            double fy = double(y - g.y) / double(gb.y - g.y);
            // With dx of 4 and 8 above, 8 and 12 below, fx 0.5 and fy 0.25, the edges give 6 and
            // 10 and x moves by 0.75 * 6 + 0.25 * 10 = 7.
            double topDx = g.dx * (1 - fx) + gr.dx * fx;
            double topDy = g.dy * (1 - fx) + gr.dy * fx;
            double botDx = gb.dx * (1 - fx) + gbr.dx * fx;
            double botDy = gb.dy * (1 - fx) + gbr.dy * fx;
            x += static_cast<int32_t>((1 - fy) * topDx + fy * botDx);
            y += static_cast<int32_t>((1 - fy) * topDy + fy * botDy);
            return;
        }
    }
}

void TsManager::touchDown(const TouchSample& sample)
{
    mCaptured = 0;
    TouchSample copy = sample;
    convertPoint(copy);
    dispatchDown(copy);
    drawCursor(copy.x, copy.y);
    gLastActivityTick = deviceTickCount();
}

void TsManager::dispatchDown(TouchSample& s)
{
    mCaptured = 0;
    for (auto* p = mHandlers.firstPos(); mHandlers.validPos(p); p = mHandlers.nextPos(p)) {
        CountPtr<_TS_HANDLER_STRUCT> h;
        if (!mHandlers.getPos(p, h))
            continue;
        // All four edges count as inside. The walk ends after the call, so a callback may add or
        // remove handlers without upsetting the list position.
        if (h->left <= s.x && s.x <= h->right && h->top <= s.y && s.y <= h->bottom) {
            mCaptured = h->id;
            h->callback(h->userData, kActionDown, &s);
            return;
        }
    }
}

void TsManager::touchDrag(const TouchSample& sample)
{
    if (mCaptured == 0)
        return;
    for (auto* p = mHandlers.firstPos(); mHandlers.validPos(p); p = mHandlers.nextPos(p)) {
        CountPtr<_TS_HANDLER_STRUCT> h;
        if (!mHandlers.getPos(p, h) || h->id != mCaptured)
            continue;
        TouchSample copy = sample;
        convertPoint(copy);
        h->callback(h->userData, kActionDrag, &copy);
        return;  // Ids are unique.
    }
}

// Reads 576 bytes from grid whatever the dimensions. The counts come in two less than the real
// ones, so 2 to 4 mean 4 to 6. Any other count falls back to 4 and, like a null grid, clears the
// offsets, so old ones are not read under a new layout.
void TsManager::setOffsets(const uint8_t* grid, int32_t rowsLess2, int32_t colsLess2)
{
    bool copied = false;
    if (mGrid != nullptr && grid != nullptr) {
        std::memcpy(mGrid, grid, kGridBytes);
        copied = true;
    }
    mRows = rowsLess2 + 2;
    mCols = colsLess2 + 2;
    bool bad = false;
    if (mRows < 4 || mRows > 6) {
        mRows = 4;
        bad = true;
    }
    if (mCols < 4 || mCols > 6) {
        mCols = 4;
        bad = true;
    }
    if ((bad || !copied) && mGrid != nullptr)
        std::memset(mGrid, 0, kGridBytes);
}

void TsManager::setCursorEnabled(bool on)
{
    mCursorEnabled = on;
    eraseCursor();
}

void TsManager::cursorIdle()
{
    if (mCursorEnabled && displayIsOn() && mCursorPixels.count() > 0 && deviceTickCount() - mCursorTick > kCursorShowMs)
        eraseCursor();
}

void TsManager::drawCursor(int32_t px, int32_t py)
{
    if (!mCursorEnabled || !displayIsOn())
        return;
    // The old cross must go first, or its coloured pixels would be saved as background.
    eraseCursor();
    for (int32_t x = px - 4; x <= px + 4; ++x)
        if (x >= 0 && x < kScreenWidth)
            setCursorPixel(x, py);
    // The centre is saved twice, the second time in the cursor's colour; eraseCursor pops the
    // newest first, so the true colour is written back last.
    for (int32_t y = py - 4; y <= py + 4; ++y)
        if (y >= 0 && y < kScreenHeight)
            setCursorPixel(px, y);
    mCursorTick = deviceTickCount();
}

void TsManager::setCursorPixel(int32_t x, int32_t y)
{
    uint16_t color = 0;
    // A point off the screen (a raw sample outside the panel's range) has nothing to save.
    if (!screenGetPixel(x, y, color))
        return;
    _PixelStruct* record = new (std::nothrow) _PixelStruct{x, y, color};
    if (record == nullptr || !mCursorPixels.push(CountPtr<_PixelStruct>(record))) {
        logLine("Unable to allocate space for PixelPtr");
        return;
    }
    screenSetPixel(x, y, kCursorColor);
}

void TsManager::eraseCursor()
{
    CountPtr<_PixelStruct> p;
    while (mCursorPixels.pop(p))
        screenSetPixel(p->x, p->y, p->color);
}

void TouchScreenDevice::postSample(const TouchSample& sample)
{
    // mDown follows each sample even when the ring is full, while mPreviousDown moves only with a
    // committed event. A touch-down that found no slot is thus tried again by the next down sample
    // instead of becoming a drag.
    mDown = sample.down;
    int32_t index = gInputEvents.reserve();
    if (index < 0)
        return;
    InputEvent& e = gInputEvents.slot(index);
    const uint32_t now = deviceTickCount();
    int32_t kind;
    if (mDown && mPreviousDown) {
        // After a touch-down at tick 1000, a sample at 1100 is dropped and one at 1101 becomes a
        // drag.
        if (now - mLastDownTick <= kDragIntervalMs)
            return;
        kind = InputEvent::TouchDrag;
        mLastDownTick = now;
    } else if (mDown) {
        kind = InputEvent::TouchDown;
        mLastDownTick = now;
    } else if (mPreviousDown) {
        kind = InputEvent::TouchUp;
    } else {
        return;
    }
    e.kind = kind;
    e.tick = now;
    e.value = sample.x;
    e.y = sample.y;
    e.z = sample.z;
    e.screen = sample.screen ? 1 : 0;
    mPreviousDown = mDown;
    gInputEvents.commit(index);
}

bool setTouchPressure(int32_t value) { return gTouchScreenDevice != nullptr && gTouchScreenDevice->setPressure(value); }

bool isTouchDown() { return gTouchScreenDevice != nullptr && gTouchScreenDevice->isDown(); }

int32_t registerTouchHandler(int32_t left, int32_t right, int32_t top, int32_t bottom, TouchCallback callback,
                             void* userData)
{
    return gTsManager != nullptr ? gTsManager->addHandler(left, right, top, bottom, callback, userData) : 0;
}

void unregisterTouchHandler(int32_t id)
{
    if (gTsManager != nullptr)
        gTsManager->removeHandler(id);
}

void setTouchOffsets(const uint8_t* grid, int32_t rowsLess2, int32_t colsLess2)
{
    if (gTsManager != nullptr)
        gTsManager->setOffsets(grid, rowsLess2, colsLess2);
}

bool applyTouchSettings()
{
    if (!gSetupSettings.isValid())
        return false;
    const SetupSettings& s = *gSetupSettings;
    bool taken = true;
    // Null offsets leave the present grid in force and are no failure. The pressure is set even
    // when there is no manager to take the grid.
    if (s.getTsOffsets() != nullptr) {
        if (gTsManager != nullptr)
            setTouchOffsets(s.getTsOffsets(), s.getTsGridRows(), s.getTsGridCols());
        else
            taken = false;
    }
    if (!setTouchPressure(s.getTsPressure()))
        taken = false;
    if (!taken)
        gOtLog << "Touch screen: Unable to write settings to hardware" << '\n';
    return taken;
}

void showTouchCursor(bool on)
{
    if (gTsManager != nullptr)
        gTsManager->setCursorEnabled(on);
}

void touchCursorIdle(void*)
{
    if (gTsManager != nullptr)
        gTsManager->cursorIdle();
}
