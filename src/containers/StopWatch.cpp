/*
 * Each lap goes through takeLap, which stamps it with the current tick source and appends it to
 * the one shared list. A run begins with start, which empties the list, and ends with report,
 * which adds the closing lap, logs the figures and empties the list again.
 */
#include "containers/StopWatch.h"

#include "containers/FoundationLog.h"

#include <chrono>
#include <cstring>

Array<StopWatchLap> StopWatch::mLaps;
StopWatch::TickSource StopWatch::mTickSource = &StopWatch::defaultTick;

StopWatchLap::StopWatchLap(const char* name, uint32_t tick) : mTick(tick) { setName(name); }

StopWatchLap::StopWatchLap(const StopWatchLap& other) : mTick(other.mTick) { setName(other.mName); }

StopWatchLap& StopWatchLap::operator=(const StopWatchLap& other)
{
    if (this != &other) {
        setName(other.mName);
        mTick = other.mTick;
    }
    return *this;
}

StopWatchLap::~StopWatchLap() { delete[] mName; }

void StopWatchLap::setName(const char* name)
{
    // The copy is made before the old name is released, so a name that points into this lap's own
    // text is still readable.
    char* copy = nullptr;
    if (name != nullptr) {
        std::size_t n = std::strlen(name) + 1;
        copy = new char[n];
        // An exhausted heap leaves the lap without a name rather than failing the timing.
        if (copy != nullptr)
            std::memcpy(copy, name, n);
    }
    delete[] mName;
    mName = copy;
}

uint32_t StopWatch::defaultTick()
{
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void StopWatch::setTickSource(TickSource source) { mTickSource = source != nullptr ? source : &StopWatch::defaultTick; }

void StopWatch::takeLap(const char* name) { mLaps.append(StopWatchLap(name, mTickSource())); }

void StopWatch::start(const char* name)
{
    mLaps.removeAll();
    takeLap(name != nullptr ? name : "Start");
}

void StopWatch::lap(const char* name) { takeLap(name); }

void StopWatch::report(const char* name)
{
    takeLap(name != nullptr ? name : "Start");
    uint32_t count = mLaps.count();
    if (count > 1) {
        StopWatchLap first, last;
        mLaps.get(0, first);
        mLaps.get(count - 1, last);
        // Unsigned subtraction carries over a wrap: from 0xFFFFFF00 to 0x00000100 gives 0x200, or
        // 512 ms.
        uint32_t total = last.getTick() - first.getTick();
        gFoundationLog << ">> Total time = " << total / 1000.0 << '\n';
        // With all laps inside one tick the shares would be 0 / 0. Otherwise, laps at 1000, 1500
        // and 3000 log 25% and 75% of 2 seconds.
        if (total > 0) {
            StopWatchLap before(first), current;
            for (uint32_t i = 1; i < count; ++i) {
                mLaps.get(i, current);
                uint32_t interval = current.getTick() - before.getTick();
                if (current.getName() != nullptr)
                    gFoundationLog << ">> " << current.getName() << " = " << interval * 100.0 / total << "%" << '\n';
                // Unnamed laps advance this too, so their interval is not added to the next named
                // one.
                before = current;
            }
        }
    }
    mLaps.removeAll();
}
