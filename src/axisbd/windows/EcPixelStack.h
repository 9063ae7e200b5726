#pragma once
// The calibration trace's memory of what it drew. Every pixel the trace puts on the screen is
// recorded with a generation number, oldest first; erasing the oldest generation puts back what
// the screen showed before the trace started, from the saved copy of the screen (gSavedScreen),
// so the trace moves without repainting its window. Records are reused through a free list, so a
// trace of stable length allocates nothing.

#include <cstdint>

// The copy of the 800 x 600 frame layer taken before the trace, in the frame layer's own order;
// null while there is none (then erasing leaves the pixels where they are).
extern uint16_t* gSavedScreen;

class EcPixelStack {
public:
    EcPixelStack() = default;
    virtual ~EcPixelStack();
    EcPixelStack(const EcPixelStack&) = delete;
    EcPixelStack& operator=(const EcPixelStack&) = delete;

    // False when no record could be had (the pixel then stays on the screen for good).
    bool push(int32_t x, int32_t y, int32_t generation);
    // Records pushed since the last clear.
    int32_t size() const { return mCount; }
    // Forgets every record; no pixel is restored.
    void clear();
    // Restores and forgets the oldest generation, when it is at least limit.
    void eraseOldest(int32_t limit);
    void plot(int32_t x, int32_t y, bool swap, int32_t generation, uint16_t color);
    // From the previous point (x0, y0), which is not plotted again on a straight segment.
    void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t generation, uint16_t color);
    // Both end points included.
    void drawLineSegment(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t generation, uint16_t color);
    // Forgets the first record at the position; no pixel is restored.
    void remove(int32_t x, int32_t y);

    // The oldest record's generation; false when there is none.
    bool oldestGeneration(int32_t& out) const;

private:
    struct Record {
        int32_t x;
        int32_t y;
        int32_t generation;
        Record* next;
    };
    void recycle(Record* record);

    Record* mFirst = nullptr;
    Record* mLast = nullptr;
    Record* mFree = nullptr;
    int32_t mCount = 0;
};
