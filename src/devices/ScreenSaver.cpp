/*
 * Starts, steps and stops the screen saver, and draws its random boxes. checkTimeout compares the
 * idle time with the configured minutes and calls start, which adds the step callback and the two
 * input handlers before it switches the display off; stop takes them out again and switches the
 * display on. Each step of the box saver draws one box, within size and colour limits that
 * newPattern picks for a batch of boxes.
 */
#include "devices/ScreenSaver.h"

#include "devices/DeviceBringUp.h"
#include "devices/DeviceHost.h"
#include "devices/DisplaySwitch.h"
#include "devices/InputEvents.h"
#include "devices/Keypad.h"
#include "devices/ScreenPixels.h"
#include "devices/TouchScreen.h"
#include "graphicsapi/core/ScreenColor.h"
#include "misc/LampSettings.h"
#include "misc/TimerCmdList.h"
#include "services/UnitState.h"

ScreenSaver* gScreenSaver = nullptr;

namespace {

// The box arithmetic assumes the generator's values run 0-32767, as the original run-time's did;
// the host's rand runs much wider, so the saver keeps that generator of its own.
uint32_t gSeed = 1;

void seedRandom(uint32_t seed) { gSeed = seed; }

// A linear congruential step modulo 2^32, of which bits 16 to 30 are returned. Seed 1 becomes
// 2745024, and the first value is 41.
int randomValue()
{
    gSeed = gSeed * 214013u + 2531011u;
    return int((gSeed >> 16) & 0x7FFF);
}

// Scales 0-32767 to 0-255 and cuts the fraction, so only 32767 itself gives 255.
uint8_t colorValue() { return static_cast<uint8_t>(double(randomValue()) * 255.0 / 32767.0); }

}  // namespace

// The idle callbacks and handlers hold a bare pointer to this object, so they must be gone before
// it is.
ScreenSaver::~ScreenSaver()
{
    if (mRunning)
        stop();
    removeIdleCallback(&ScreenSaver::checkTimeout);
}

void ScreenSaver::checkTimeout(void* user)
{
    ScreenSaver* saver = static_cast<ScreenSaver*>(user);
    if (saver == nullptr || saver->mRunning || gUnitState.programRunning())
        return;
    int32_t minutes = gLampSettings.getScreenSaverTimeout();
    if (minutes <= 0)
        return;
    // The setting is in minutes, the ticks in milliseconds: 5 minutes is 300000, and the saver
    // starts only once that is exceeded.
    if (deviceTickCount() - gLastActivityTick > uint32_t(minutes) * 60000u)
        saver->start();
}

void ScreenSaver::stepCallback(void* user)
{
    if (ScreenSaver* saver = static_cast<ScreenSaver*>(user))
        saver->step();
}

void ScreenSaver::start()
{
    if (mRunning)
        return;
    mRunning = true;
    addIdleCallback(&ScreenSaver::stepCallback, this);
    mTouchHandler = registerTouchHandler(0, kScreenWidth - 1, 0, kScreenHeight - 1, &ScreenSaver::onTouch, this);
    mKeyHandler = registerKeypadHandler(kKeyAny, &ScreenSaver::onKey, this, true);
    switchDisplayOff();
}

void ScreenSaver::stop()
{
    if (!mRunning)
        return;
    mRunning = false;
    removeIdleCallback(&ScreenSaver::stepCallback);
    unregisterTouchHandler(mTouchHandler);
    unregisterKeypadHandler(mKeyHandler);
    mTouchHandler = 0;
    mKeyHandler = 0;
    switchDisplayOn();
}

void ScreenSaver::onTouch(void* user, int32_t action, TouchSample*)
{
    if (action == 0)
        static_cast<ScreenSaver*>(user)->stop();
}

// The waking press removes this handler, so the matching release finds no taker and goes no
// further.
void ScreenSaver::onKey(void* user, int32_t, int32_t pressed)
{
    if (pressed != 0)
        static_cast<ScreenSaver*>(user)->stop();
}

RandomBoxScreenSaver::RandomBoxScreenSaver()
{
    seedRandom(deviceTickCount());
    newPattern();
}

void RandomBoxScreenSaver::newPattern()
{
    // 32767 / 41 is 799 and 32767 / 55 is 595, so these divisors keep widths and heights within
    // the screen.
    mMaxWidth = static_cast<uint16_t>(randomValue() / 41);
    mMaxHeight = static_cast<uint16_t>(randomValue() / 55);
    // Larger boxes get shorter batches. The divisor is the rounded mean of both limits: 400 and
    // 200 give 300, so at most 109 boxes. It is held at 1 when both limits are 0.
    mBoxesPerPattern = static_cast<uint16_t>(
        randomValue() / ((mMaxWidth + mMaxHeight + 1) / 2 > 0 ? (mMaxWidth + mMaxHeight + 1) / 2 : 1));
    mBlueLimit = colorValue();
    mRedLimit = colorValue();
    mGreenLimit = colorValue();
}

void RandomBoxScreenSaver::step()
{
    // The step that renews the pattern also draws a box, with the count back at 0, so a pattern
    // begun here lasts mBoxesPerPattern + 1 boxes.
    if (++mBoxCount > mBoxesPerPattern) {
        newPattern();
        mBoxCount = 0;
    }
    // With all three limits at 0 each box would be black, so blue is opened fully.
    if (mBlueLimit == 0 && mRedLimit == 0 && mGreenLimit == 0)
        mBlueLimit = 255;
    drawBox();
}

void RandomBoxScreenSaver::drawBox()
{
    int a = randomValue() / 41;
    int b = randomValue() / 41;
    int left = a < b ? a : b;
    int right = a < b ? b : a;
    if (right - left > mMaxWidth)
        right = left + mMaxWidth;
    a = randomValue() / 55;
    b = randomValue() / 55;
    int top = a < b ? a : b;
    int bottom = a < b ? b : a;
    if (bottom - top > mMaxHeight)
        bottom = top + mMaxHeight;
    uint8_t blue = colorValue();
    uint8_t green = colorValue();
    uint8_t red = colorValue();
    if (blue > mBlueLimit)
        blue = mBlueLimit;
    if (green > mGreenLimit)
        green = mGreenLimit;
    if (red > mRedLimit)
        red = mRedLimit;
    uint16_t color = rgbToColor(blue, green, red);
    // Every second box is turned about the centre of an 800 by 600 screen: left 100 and right 300
    // become 499 and 699. The edges swap roles, so left stays the smaller one.
    if (mMirror == 1) {
        int l = 799 - right;
        int r = 799 - left;
        int t = 599 - bottom;
        int btm = 599 - top;
        left = l;
        right = r;
        top = t;
        bottom = btm;
        mMirror = 0;
    } else {
        mMirror = 1;
    }
    screenFillRect(left, top, right, bottom, color);
}

bool isScreenSaverActive() { return gScreenSaver != nullptr && gScreenSaver->isRunning(); }

void wakeScreenSaver()
{
    if (isScreenSaverActive())
        gScreenSaver->stop();
}
