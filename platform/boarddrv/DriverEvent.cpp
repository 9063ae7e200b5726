/*
 * Keeps auto-reset events in a fixed table. Each operation on a handle copies the event's shared
 * pointer under the table's lock and then works under the event's own, so a waiting thread does
 * not hold up the table, and an event closed during a wait lives until that wait ends.
 */
#include "platform/boarddrv/DriverEvent.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace platform::boarddrv {
namespace {

struct Event {
    std::mutex guard;
    std::condition_variable changed;
    bool signalled = false;
};

// Handles are slot + 1 with a generation above, so a stale handle never reaches a reused slot.
constexpr uint32_t kSlots = 256;

struct Table {
    std::mutex guard;
    std::shared_ptr<Event> slots[kSlots];
    uint32_t generation[kSlots] = {};
};

Table& table()
{
    static Table t;
    return t;
}

std::shared_ptr<Event> find(EventHandle handle)
{
    if (handle == kNoEvent)
        return nullptr;
    // For example 0x00020003 is slot index 2 of generation 2. A low half of 0 wraps to a huge
    // index, which the range check refuses.
    uint32_t slot = (handle & 0xFFFF) - 1;
    if (slot >= kSlots)
        return nullptr;
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.guard);
    if (t.generation[slot] != handle >> 16)
        return nullptr;
    return t.slots[slot];
}

}  // namespace

EventHandle createEvent()
{
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.guard);
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
        if (t.slots[slot] != nullptr)
            continue;
        t.slots[slot] = std::make_shared<Event>();
        t.generation[slot] = (t.generation[slot] + 1) & 0xFFFF;
        // The generation follows 65535 with 1.
        if (t.generation[slot] == 0)
            t.generation[slot] = 1;
        return (t.generation[slot] << 16) | (slot + 1);
    }
    return kNoEvent;
}

void closeEvent(EventHandle handle)
{
    if (find(handle) == nullptr)
        return;
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.guard);
    t.slots[(handle & 0xFFFF) - 1].reset();
}

void signalEvent(EventHandle handle)
{
    std::shared_ptr<Event> e = find(handle);
    if (e == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(e->guard);
        // The flag stays set until a wait takes it: a signal before the wait is kept, and two
        // count as one.
        e->signalled = true;
    }
    e->changed.notify_one();
}

bool waitEvent(EventHandle handle, uint32_t timeoutMs)
{
    std::shared_ptr<Event> e = find(handle);
    if (e == nullptr)
        return false;
    std::unique_lock<std::mutex> lock(e->guard);
    if (!e->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return e->signalled; }))
        return false;
    e->signalled = false;
    return true;
}

}  // namespace platform::boarddrv
