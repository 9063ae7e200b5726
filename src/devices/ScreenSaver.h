#pragma once
// The screen saver blanks the display after a period without input or axis movement and draws
// random coloured boxes until a touch, a key or a movement wakes it. Its timeout check is an idle
// callback; while it runs, its own touch and key handlers are the newest, so the touch or key
// that wakes the unit goes no further.

#include <cstdint>

struct TouchSample;

class ScreenSaver {
public:
    ScreenSaver() = default;
    virtual ~ScreenSaver();
    ScreenSaver(const ScreenSaver&) = delete;
    ScreenSaver& operator=(const ScreenSaver&) = delete;

    // Idle callbacks, with the saver as user data.
    static void checkTimeout(void* saver);
    static void stepCallback(void* saver);

    void start();
    void stop();
    bool isRunning() const { return mRunning; }
    virtual void step() = 0;

    static void onTouch(void* saver, int32_t action, TouchSample* sample);
    static void onKey(void* saver, int32_t key, int32_t pressed);

private:
    bool mRunning = false;
    int32_t mTouchHandler = 0;
    int32_t mKeyHandler = 0;
};

class RandomBoxScreenSaver : public ScreenSaver {
public:
    RandomBoxScreenSaver();

    void step() override;
    void drawBox();

    // Test access to the current pattern.
    void setLimits(uint8_t blue, uint8_t red, uint8_t green)
    {
        mBlueLimit = blue;
        mRedLimit = red;
        mGreenLimit = green;
    }
    uint8_t blueLimit() const { return mBlueLimit; }
    uint16_t maxWidth() const { return mMaxWidth; }
    uint16_t maxHeight() const { return mMaxHeight; }
    uint16_t boxesPerPattern() const { return mBoxesPerPattern; }

private:
    void newPattern();

    uint16_t mMaxWidth = 0;
    uint16_t mMaxHeight = 0;
    uint16_t mBoxesPerPattern = 0;
    uint8_t mBlueLimit = 0;
    uint8_t mRedLimit = 0;
    uint8_t mGreenLimit = 0;
    uint16_t mBoxCount = 0;
    int16_t mMirror = 0;
};

extern ScreenSaver* gScreenSaver;

bool isScreenSaverActive();
void wakeScreenSaver();
