#pragma once
// The motorised zoom lens: its drive settings (settings section 22), the table of zoom positions
// in motor counts (one entry per magnification's zoom position), and the watch over each home or
// move the board runs until its completion event or the timeout. Each setter writes through to the
// settings image at once; the board gets the drive settings at the next initialize.

#include "containers/Array.h"

#include <cstdint>

class ParamList;

class Zoom {
public:
    enum State : int32_t { kIdle = 0, kHoming = 1, kMoving = 2 };

    Zoom() = default;

#include "ZoomAccessors.inc"

    // which true: limit 2, false: limit 1.
    bool getLimitActiveState(bool which) const { return which ? mLimitActiveState1 : mLimitActiveState0; }
    void setLimitActiveState(bool which, bool value);

    int32_t getNumPositions() const { return int32_t(mPositions.count()); }
    // 0 for an index outside the table.
    uint16_t getPosition(int32_t index) const;
    // Replaces an entry or appends at index = count; false for any other index or a failed write.
    bool setPosition(int32_t index, uint16_t counts);

    // Reads the settings and positions, hooks the idle check, initialises and homes the zoom and
    // follows magnification changes. Again later: the earlier hooks are dropped first.
    void load();
    // Drops the hooks of load; for tests.
    void unhook();
    void initialize();
    bool home();
    bool moveToPosition(int32_t index);
    bool moveToCurrentMag();
    void stop();
    bool isMoving() const;
    int32_t getState() const { return mState; }
    void onMoveComplete(const uint16_t* words, int32_t count);
    void checkTimeout();

    static void idleCallback(void* userData);
    static int32_t onMagChange(ParamList& in, ParamList& out);
    static const char* resultText(uint16_t code);

private:
    void save(uint16_t section, const char* key, bool value, const char* item) const;
    void save(uint16_t section, const char* key, int32_t value, const char* item) const;
    void save(uint16_t section, const char* key, double value, const char* item) const;
    void reportInvalid(const char* key) const;
    void setDeadline();
    void showBox(const char* key) const;
    void fail(const char* key);

#include "ZoomMembers.inc"

    bool mHomedOnce = false;
    uint16_t mTarget = 0;
    // False after a home: the counts the zoom stands at are unknown.
    bool mTargetKnown = true;
    uint32_t mDeadline = 0;
    Array<uint16_t> mPositions;
    int32_t mState = kIdle;
    uint32_t mMagChangeId = 0;
};

extern Zoom gZoom;
