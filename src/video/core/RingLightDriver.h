#pragma once
// The lamp head of the USB light controller: a ring of 32 LEDs in four sectors of eight, a bottom
// light and a top light, on four LED driver chips of eight outputs. The driver keeps the wanted
// state of every LED, works out each driver register and writes only the registers whose value
// changed, one 8-byte block per register write. Nothing is written before initialize. Only the
// light controller calls it; main-loop thread only.
//
// LED i is output i mod 8 of chip ((i + 24) mod 32) / 8: LEDs 0-7 on chip 3, 8-15 on chip 0,
// 16-23 on chip 1, 24-31 on chip 2.

#include <cstdint>

class RingLightDriver {
public:
    static constexpr int32_t kLedCount = 32;

    // The power-on sequence; the driver is present from then on.
    void initialize();
    bool isPresent() const { return mPresent; }
    void setEnabled(bool on);
    // Marks count LEDs lit from start on, wrapping; a start of 32 or more is 0, a count above 32
    // is 32, and a negative start or count is 0. Writes nothing.
    void setLeds(int32_t start, int32_t count);
    void clearLeds();
    void setRingBrightness(uint8_t brightness) { mRingBrightness = brightness; }
    // The value of each lit LED: the ring's brightness spread over the lit LEDs.
    uint8_t ledValue() const;
    void commit(bool ringOn);
    void enableBottom(bool on);
    void enableTop(bool on);
    void setBottomLevel(uint8_t level);
    void setTopLevel(uint8_t level);
    void writeRegister(int32_t chip, uint8_t reg, uint8_t value);

    bool isLedOn(int32_t led) const { return led >= 0 && led < kLedCount && mLedOn[led]; }
    // Back to the constructed state (not present), the device closed: at shut-down and in tests.
    void reset();

private:
    void toChips(const int32_t chips[], int32_t count, uint8_t reg, uint8_t value);

    bool mPresent = false;
    bool mEnabled = false;
    bool mRingOn = false;
    uint8_t mRingBrightness = 0;
    uint8_t mLastLedValue[kLedCount] = {};
    bool mLedOn[kLedCount] = {};
};

extern RingLightDriver gRingLightDriver;
