#pragma once
// Distance-coded reference marks: the spacing of neighbouring marks changes along the scale, so
// two consecutive crossings tell where the axis is. Teaching derives a scale's parameters from
// four consecutive crossings in one direction; the zero computation turns two crossings and the
// taught parameters into the count at which the scale's zero lies.
//
// The parameters come from the settings image, which may be another unit's: they are checked
// before any of them becomes an integer.

#include <cstdint>

// The per-axis record of a taught scale, stored as 32 little-endian bytes.
struct EncoderParameters {
    static constexpr uint32_t kSize = 32;

    double sp_mm = 0.0;     // signal period of the scale in mm
    double fint_mm = 0.0;   // nominal increment of the marks in mm
    double res = 0.0;       // mm per count: sp_mm / interp / 4
    int32_t interp = 0;     // interpolation factor
    uint8_t scaleType = 0;  // 0 PQ, 1 ZT

    // The three bytes after scaleType are written as 0 and ignored when read.
    void encode(uint8_t out[kSize]) const;
    static EncoderParameters decode(const uint8_t in[kSize]);

    // The axis's stored record; all zero when absent or without settings.
    static EncoderParameters load(int32_t axis);
    void store(int32_t axis) const;
};

// The numbers the zero computations work with, derived from a checked record.
struct ScaleCounts {
    int64_t spCounts = 0;  // signal period in counts
    int64_t periods = 0;   // signal periods per nominal increment (N)
};

// False without a log for an untaught record (res or the period in counts 0); false with a log
// for values no scale has.
bool scaleCounts(const EncoderParameters& p, ScaleCounts& out);

// The traverse between two crossings, in signal periods (q), with its direction and remainder.
struct Traverse {
    int64_t periods = 0;
    int64_t sign = 1;
    int64_t remainder = 0;
    int64_t spCounts = 0;
    bool longBy = false;   // the traverse was long by remainder counts
    bool shortBy = false;  // short by spCounts - remainder counts
};
// o1, o2: the counts of the two crossings, negated for a ZT scale. False (logged) when the
// remainder lies too far from a whole period.
bool checkTraverse(int64_t o1, int64_t o2, int64_t spCounts, Traverse& out);

// Teaching from marks[0..3]; stores the axis's record on success. Every failure is logged.
bool teachDistanceCodedScale(int32_t axis, const int32_t marks[4]);
// The zero from marks[0] and marks[1] and the stored record; references the axis on success.
bool absoluteRefMarkZero(int32_t axis, const int32_t marks[4]);
// The zero that is stored; firstEstimate is only logged beside it.
bool distanceCodedZero(int32_t axis, const int32_t marks[4], double firstEstimate);
