#pragma once
// The event half of the bus. An event is a name with a priority; handlers subscribe to it and get
// an id. Raising it queues an entry, and the dispatcher later calls its subscribers in the order in
// which they subscribed. A lower priority value is dispatched earlier, and equal priorities keep
// the order in which they were raised. An event that does not allow several entries coalesces:
// a raise while its entry waits only replaces that entry's arguments.
//
// Raising is safe from any thread. One lock guards the event tables, the queued flags and the
// queue; the dispatcher takes it only to take the front entry off, and calls subscribers without
// it, so a subscriber may raise events. Everything else runs on the user-interface thread.
//
// Events live as long as the manager, so the id map and the queue entries refer to them by plain
// pointer: the counted handles are not safe to copy from two threads at once.

#include "containers/BTree.h"
#include "containers/CountPtr.h"
#include "containers/DeQueue.h"
#include "containers/MapNode.h"
#include "containers/NameKey.h"
#include "module/Command.h"

#include <cstdint>
#include <mutex>

class NamedEvent {
public:
    NamedEvent(const char* name, uint8_t priority, bool allowMultiple)
        : mName(name, true), mPriority(priority), mAllowMultiple(allowMultiple)
    {}
    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;

    NameKey mName;
    uint8_t mPriority;
    bool mQueued = false;  // An entry of this event waits in the queue.
    bool mAllowMultiple;
    uint32_t mFirstId = 0;                                      // The subscription that made the event.
    BTree<MapNode<uint32_t, CountPtr<_Command>>> mSubscribers;  // In ascending id order.
};

class QueuedEvent {
public:
    QueuedEvent(NamedEvent* event, const ParamList& arguments) : mEvent(event), mArguments(arguments) {}

    NamedEvent* mEvent;
    ParamList mArguments;
};

class EventManager {
public:
    static constexpr int kMaxPerStep = 32;

    EventManager() = default;
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    // The subscriber id, or 0 when the event exists with another priority (or the heap is full).
    uint32_t subscribe(const char* name, uint8_t priority, bool allowMultiple, EventHandler handler,
                       const ParamList& registered);
    bool unsubscribe(uint32_t id);
    bool subscribed(uint32_t id);

    // True when queued or coalesced. Refused (logged, false) while the bus is stopped.
    bool raiseByName(const char* name, const ParamList& arguments);
    bool raiseById(uint32_t id, const ParamList& arguments);
    // Calls the subscribers at once, whatever the bus state.
    bool send(const char* name, ParamList& arguments);
    // Delivers at most kMaxPerStep entries; false when refused.
    bool processEvents();
    void debug() const;

    // For tests and diagnostics: entries waiting.
    int32_t queuedCount();
    // For tests and diagnostics: every event's name once; the visit must not call the bus.
    void forEachName(void (*visit)(const char* name, void* data), void* data);

    // The newest subscription's id (0: none yet). Ids are never given twice.
    uint32_t lastId();
    // Ends every subscription newer than the id and takes out the events they made, with their
    // waiting entries: the events stand as they stood when the id was the newest. Not while the
    // dispatcher delivers.
    void removeAfter(uint32_t id);

private:
    NamedEvent* findLocked(const char* name);
    bool raiseLocked(NamedEvent* event, const ParamList& arguments);
    void deliver(NamedEvent& event, ParamList& arguments, const char* exceptionPrefix);

    std::mutex mLock;
    BTree<MapNode<NameKey, CountPtr<NamedEvent>>> mEvents;
    BTree<MapNode<uint32_t, NamedEvent*>> mIds;
    DeQueue<CountPtr<QueuedEvent>> mQueue;
    uint32_t mLastId = 0;

    // How far the dispatcher got; written without the lock, read only by debug().
    int mStep = 0;
    int mSubStep = 0;
    const char* mTraceName = "";
};
