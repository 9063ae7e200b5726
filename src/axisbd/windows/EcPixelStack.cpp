/*
 * Keeps drawn pixels in a linked queue, with new records at the tail and the oldest at the head,
 * beside a second list of spare records. plot and the line methods draw a pixel and queue it
 * through push; eraseOldest takes records off the head and copies their pixels back from
 * gSavedScreen. The pixels of one generation have to be pushed in one run, because erasing stops
 * at the first record with a different number.
 */
#include "axisbd/windows/EcPixelStack.h"

#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/RasterPrimitives.h"
#include "graphicsapi/core/ScrContext.h"

#include <new>

uint16_t* gSavedScreen = nullptr;

EcPixelStack::~EcPixelStack()
{
    // clear only moves the queued records to the free list, so it has to run before the loop that
    // deletes that list.
    clear();
    while (mFree != nullptr) {
        Record* next = mFree->next;
        delete mFree;
        mFree = next;
    }
}

bool EcPixelStack::push(int32_t x, int32_t y, int32_t generation)
{
    Record* record = mFree;
    if (record != nullptr)
        mFree = record->next;
    else
        record = new (std::nothrow) Record;
    if (record == nullptr)
        return false;
    *record = Record{x, y, generation, nullptr};
    if (mLast != nullptr)
        mLast->next = record;
    else
        mFirst = record;
    mLast = record;
    ++mCount;
    return true;
}

void EcPixelStack::recycle(Record* record)
{
    // Overwrites next, so a caller walking the queue must read the successor first.
    record->next = mFree;
    mFree = record;
}

void EcPixelStack::clear()
{
    while (mFirst != nullptr) {
        Record* next = mFirst->next;
        recycle(mFirst);
        mFirst = next;
    }
    mLast = nullptr;
    mCount = 0;
}

bool EcPixelStack::oldestGeneration(int32_t& out) const
{
    if (mFirst == nullptr)
        return false;
    out = mFirst->generation;
    return true;
}

void EcPixelStack::eraseOldest(int32_t limit)
{
    // Only the head is tested: with an oldest generation of 5, limit 5 erases it and limit 6
    // erases nothing.
    if (mFirst == nullptr || mFirst->generation < limit)
        return;
    const int32_t generation = mFirst->generation;
    ScrContext context;
    while (mFirst != nullptr && mFirst->generation == generation) {
        Record* record = mFirst;
        if (gSavedScreen != nullptr && FrameBuffer::onScreen(record->x, record->y))
            context.setPixel(static_cast<uint32_t>(record->x), static_cast<uint32_t>(record->y),
                             gSavedScreen[gFrameBuffer.frameIndex(record->x, record->y)]);
        mFirst = record->next;
        recycle(record);
    }
    // A stale mLast would make the next push link behind a recycled record and leave mFirst null.
    if (mFirst == nullptr)
        mLast = nullptr;
}

void EcPixelStack::plot(int32_t x, int32_t y, bool swap, int32_t generation, uint16_t color)
{
    if (swap) {
        const int32_t t = x;
        x = y;
        y = t;
    }
    ScrContext context;
    context.setPixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y), color);
    push(x, y, generation);
}

void EcPixelStack::drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t generation, uint16_t color)
{
    if (y0 == y1) {
        const int32_t step = x0 < x1 ? 1 : -1;
        // Stepping before plotting leaves out the start: x 3 to 5 plots 4 and 5, and two equal
        // points plot nothing.
        for (int32_t x = x0; x != x1;) {
            x += step;
            plot(x, y1, false, generation, color);
        }
    } else if (x0 != x1) {
        drawLineSegment(x0, y0, x1, y1, generation, color);
    } else {
        const int32_t step = y0 < y1 ? 1 : -1;
        for (int32_t y = y0; y != y1;) {
            y += step;
            plot(x1, y, false, generation, color);
        }
    }
}

void EcPixelStack::drawLineSegment(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t generation, uint16_t color)
{
    // The callback captures nothing, so the stack, generation and colour reach it through the user
    // pointer.
    struct Target {
        EcPixelStack& stack;
        int32_t generation;
        uint16_t color;
    } target{*this, generation, color};
    // The raster layer has already swapped the coordinates back.
    rasterDoubleStepLine(
        x0, y0, x1, y1,
        [](int64_t x, int64_t y, void* user) {
            Target& t = *static_cast<Target*>(user);
            t.stack.plot(static_cast<int32_t>(x), static_cast<int32_t>(y), false, t.generation, t.color);
        },
        &target);
}

void EcPixelStack::remove(int32_t x, int32_t y)
{
    Record* previous = nullptr;
    for (Record* r = mFirst; r != nullptr; previous = r, r = r->next) {
        if (r->x != x || r->y != y)
            continue;
        if (previous != nullptr)
            previous->next = r->next;
        else
            mFirst = r->next;
        // When the only record goes, previous is null and both ends of the queue become null.
        if (mLast == r)
            mLast = previous;
        recycle(r);
        return;
    }
}
