#pragma once
// A lap timer on the 32-bit millisecond tick. start begins a run of laps, lap adds one, and
// report logs the total time in seconds and the share of each interval in percent, named after
// the lap that ends it. Ticks are compared by difference, so a wrap of the counter in the middle
// of a run does no harm. One lap list for the whole program; main thread only.

#include "containers/Array.h"

#include <cstdint>

// One lap: an owned copy of its name (null when it has none) and the tick it was taken at.
class StopWatchLap {
public:
    StopWatchLap() = default;
    StopWatchLap(const char* name, uint32_t tick);
    StopWatchLap(const StopWatchLap& other);
    StopWatchLap& operator=(const StopWatchLap& other);
    ~StopWatchLap();

    const char* getName() const { return mName; }
    uint32_t getTick() const { return mTick; }

private:
    void setName(const char* name);

    char* mName = nullptr;
    uint32_t mTick = 0;
};

class StopWatch {
public:
    using TickSource = uint32_t (*)();

    // A null name stands for "Start".
    static void start(const char* name = nullptr);
    static void lap(const char* name);
    static void report(const char* name = nullptr);

    // The default source is the monotonic clock in milliseconds, cut to 32 bits; tests step it.
    static void setTickSource(TickSource source);
    static uint32_t defaultTick();
    static uint32_t lapCount() { return mLaps.count(); }

private:
    static void takeLap(const char* name);

    static Array<StopWatchLap> mLaps;
    static TickSource mTickSource;
};
