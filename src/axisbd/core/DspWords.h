#pragma once
// The data words of a DSP command or query, built item by item: a 16-bit value is one word, a
// 32-bit integer or a single-precision float two words, low word first. A value that is not
// finite or does not fit its field spoils the whole set, so that nothing half-built or NaN
// reaches the signal processor; the sender refuses a spoiled set.

#include <cstdint>

class DspWords {
public:
    static constexpr int32_t kMax = 31;

    // A word field takes -32768..65535 (signed values go as their 16-bit pattern).
    DspWords& word(int64_t value);
    DspWords& flag(bool value) { return word(value ? 1 : 0); }
    DspWords& int32(int64_t value);
    // A double to single precision: not finite or beyond the float range spoils the set.
    DspWords& real(double value);
    // To the nearest whole count, as a 32-bit integer.
    DspWords& rounded(double value);

    bool isValid() const { return mValid; }
    int32_t count() const { return mCount; }
    const uint16_t* words() const { return mWords; }

private:
    bool room(int32_t needed);

    uint16_t mWords[kMax] = {};
    int32_t mCount = 0;
    bool mValid = true;
};

// Reading replies and event records; the caller has checked the count.
int32_t dspInt32(const uint16_t* words);
double dspFloat(const uint16_t* words);
