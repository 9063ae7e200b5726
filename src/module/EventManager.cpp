/*
 * Keeps named events with their subscribers and a priority-ordered queue of raised events.
 * Subscribing creates the event on first use and records the id both in the event and in a map
 * from id to event. Raising puts an entry in the queue under the lock; processing takes entries
 * off one by one and calls the subscribers with the lock released. Sending skips the queue and
 * calls them directly. The lock is not recursive, so code that holds it must not call back into
 * the public methods.
 */
#include "module/EventManager.h"

#include "module/CommandBus.h"
#include "module/OtLog.h"

// The first subscriber creates the event and fixes its priority and allowMultiple. A later one
// with another priority gets 0, while a different allowMultiple is ignored. Ids start at 1, which
// leaves 0 free to mean failure.
uint32_t EventManager::subscribe(const char* name, uint8_t priority, bool allowMultiple, EventHandler handler,
                                 const ParamList& registered)
{
    if (name == nullptr) {
        return 0;
    }
    _Command* command = new _Command(handler, registered);
    if (command == nullptr) {
        return 0;
    }
    CountPtr<_Command> held(command);
    if (!held.isValid()) {
        delete command;
        return 0;
    }

    std::lock_guard<std::mutex> guard(mLock);
    NamedEvent* event = findLocked(name);
    if (event == nullptr) {
        event = new NamedEvent(name, priority, allowMultiple);
        if (event == nullptr) {
            return 0;
        }
        // The id this subscription is about to get; removeAfter uses it to tell which events are
        // newer than a saved id.
        event->mFirstId = mLastId + 1;
        CountPtr<NamedEvent> owner(event);
        if (!owner.isValid() || event->mName.text() == nullptr) {
            if (!owner.isValid()) {
                delete event;
            }
            return 0;
        }
        if (!mEvents.insert(NameKey(event->mName.text(), true), owner)) {
            return 0;
        }
    } else if (event->mPriority != priority) {
        return 0;
    }
    const uint32_t id = mLastId + 1;
    if (!event->mSubscribers.insert(id, held)) {
        return 0;
    }
    // An id must stand in both maps or in neither, so a failure here undoes the insert above.
    if (!mIds.insert(id, event)) {
        event->mSubscribers.remove(id);
        return 0;
    }
    // Advanced only after both inserts succeed, so a failed attempt uses up no id.
    mLastId = id;
    return id;
}

// The event itself stays, even with no subscribers left: raising it by name still queues an entry,
// whose delivery then calls nobody.
bool EventManager::unsubscribe(uint32_t id)
{
    std::lock_guard<std::mutex> guard(mLock);
    NamedEvent* event = nullptr;
    CountPtr<_Command> command;
    if (!mIds.find(id, event) || !event->mSubscribers.find(id, command)) {
        return false;
    }
    event->mSubscribers.remove(id);
    // Gone from the id map as well, so that the id names nothing afterwards.
    mIds.remove(id);
    return true;
}

bool EventManager::subscribed(uint32_t id)
{
    std::lock_guard<std::mutex> guard(mLock);
    NamedEvent* event = nullptr;
    return mIds.find(id, event);
}

// The caller must hold mLock. The plain pointer stays valid after the local handle ends because
// the name map holds its own handle.
NamedEvent* EventManager::findLocked(const char* name)
{
    CountPtr<NamedEvent> event;
    if (!mEvents.find(NameKey(name, false), event)) {
        return nullptr;
    }
    return &*event;
}

bool EventManager::raiseByName(const char* name, const ParamList& arguments)
{
    if (!G_moduleState.load()) {
        gOtLog << "EVT_SetEventName error, event name = " << (name != nullptr ? name : "") << '\n';
        return false;
    }
    if (name == nullptr) {
        return false;
    }
    std::lock_guard<std::mutex> guard(mLock);
    NamedEvent* event = findLocked(name);
    return event != nullptr && raiseLocked(event, arguments);
}

bool EventManager::raiseById(uint32_t id, const ParamList& arguments)
{
    if (!G_moduleState.load()) {
        gOtLog << "EVT_SetEventId error, id = " << static_cast<unsigned long>(id) << '\n';
        return false;
    }
    std::lock_guard<std::mutex> guard(mLock);
    NamedEvent* event = nullptr;
    return mIds.find(id, event) && raiseLocked(event, arguments);
}

bool EventManager::raiseLocked(NamedEvent* event, const ParamList& arguments)
{
    using Node = DeQueue<CountPtr<QueuedEvent>>::Node;
    // The waiting entry keeps its place and takes the newest arguments: raised with 1 and then
    // with 2, the event is delivered once, with 2.
    if (event->mQueued && !event->mAllowMultiple) {
        for (Node* node = mQueue.firstPos(); node != nullptr; node = node->mNext) {
            if (node->mData->mEvent == event) {
                node->mData->mArguments = arguments;
                return true;
            }
        }
    }
    QueuedEvent* entry = new QueuedEvent(event, arguments);
    if (entry == nullptr) {
        return false;
    }
    CountPtr<QueuedEvent> held(entry);
    if (!held.isValid()) {
        delete entry;
        return false;
    }
    Node* before = mQueue.firstPos();
    // Passing entries of equal priority keeps them in raise order. With priorities 1, 3, 3, 5
    // waiting, a new 3 goes in just before the 5; when no larger value waits, the entry goes to
    // the end.
    while (before != nullptr && before->mData->mEvent->mPriority <= event->mPriority) {
        before = before->mNext;
    }
    if (!(before != nullptr ? mQueue.insertBefore(before, held) : mQueue.append(held))) {
        return false;
    }
    event->mQueued = true;
    return true;
}

// Runs without the lock. The same argument list is passed to each subscriber in turn. A
// subscription made during the delivery is not in the snapshot and is first called the next time.
void EventManager::deliver(NamedEvent& event, ParamList& arguments, const char* exceptionPrefix)
{
    // Subscribers may unsubscribe (themselves or others) while they run: walk a snapshot of the
    // ids and skip those that are gone by their turn.
    Array<uint32_t> ids;
    {
        using Element = MapNode<uint32_t, CountPtr<_Command>>;
        decltype(event.mSubscribers)::Iterator walk(event.mSubscribers);
        walk.forEach(
            [](Element* element, void* data) {
                static_cast<Array<uint32_t>*>(data)->append(element->mKey);
                return true;
            },
            &ids);
    }
    mSubStep = 2;
    for (uint32_t k = 0; k < ids.count(); ++k) {
        uint32_t id = 0;
        ids.get(k, id);
        // The local handle keeps the command and its registered parameters alive while the handler
        // runs, even if it unsubscribes itself.
        CountPtr<_Command> subscriber;
        if (!event.mSubscribers.find(id, subscriber) || subscriber->mEvent == nullptr) {
            continue;
        }
        mSubStep = 3;
        try {
            runBoardServiceHook();
            mSubStep = 4;
            subscriber->mEvent(arguments, subscriber->mRegistered);
        } catch (...) {
            logCaughtException(exceptionPrefix, event.mName.text());
        }
        mSubStep = 5;
    }
    mSubStep = 6;
}

bool EventManager::send(const char* name, ParamList& arguments)
{
    if (name == nullptr) {
        return false;
    }
    NamedEvent* event = nullptr;
    {
        // Held for the lookup only: a subscriber that raises an event locks the same mutex and
        // would otherwise block on itself.
        std::lock_guard<std::mutex> guard(mLock);
        event = findLocked(name);
    }
    if (event == nullptr) {
        return false;
    }
    deliver(*event, arguments, "EVT_SendEventName exception, event = ");
    return true;
}

bool EventManager::processEvents()
{
    if (!G_moduleState.load()) {
        logLine("EVT_ProcessEvents error: G_moduleState = false");
        return false;
    }
    // The limit ends the step even if subscribers keep raising events. With 40 entries waiting and
    // no new ones, 32 are delivered now and 8 in the next call. An empty queue also returns true.
    for (int n = 0; n < kMaxPerStep; ++n) {
        mStep = 1;
        CountPtr<QueuedEvent> entry;
        {
            std::lock_guard<std::mutex> guard(mLock);
            if (!mQueue.popFront(entry)) {
                mStep = 4;
                break;
            }
            // From here on a raise of the same event makes a new entry, also from its own subscribers.
            entry->mEvent->mQueued = false;
        }
        NamedEvent& event = *entry->mEvent;
        mTraceName = event.mName.text();
        mStep = 2;
        mSubStep = 1;
        deliver(event, entry->mArguments, "EVT_ProcessEvents exception, event = ");
        mStep = 3;
    }
    return true;
}

// The first number is 1 while taking an entry, 2 while delivering, 3 after a delivery and 4 once
// the queue was found empty. The second follows deliver: 3 before the hook, 4 in the handler, 5
// after it, 6 at the end. A direct send moves only the second.
void EventManager::debug() const
{
    gOtLog << "EVT_Debug(" << mStep << "," << mSubStep << "): " << (mTraceName != nullptr ? mTraceName : "") << "."
           << '\n';
}

int32_t EventManager::queuedCount()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mQueue.count();
}

uint32_t EventManager::lastId()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mLastId;
}

// Collects first and removes afterwards, so no tree changes while it is walked. With id 5, where
// subscription 6 joined an old event and 7 created a new one, 6 and 7 end, the old event stays and
// the new one goes. mLastId is not lowered, so the next id is 8.
void EventManager::removeAfter(uint32_t id)
{
    struct Newer {
        uint32_t after;
        Array<uint32_t> ids;
        Array<NamedEvent*> events;
    } newer{id, {}, {}};
    std::lock_guard<std::mutex> guard(mLock);
    {
        decltype(mIds)::Iterator walk(mIds);
        walk.forEach(
            [](MapNode<uint32_t, NamedEvent*>* element, void* data) {
                Newer& n = *static_cast<Newer*>(data);
                if (element->mKey > n.after)
                    n.ids.append(element->mKey);
                return true;
            },
            &newer);
    }
    mEvents.forEach(
        [](CountPtr<NamedEvent>* event, void* data) {
            Newer& n = *static_cast<Newer*>(data);
            if ((*event)->mFirstId > n.after)
                n.events.append(&**event);
            return true;
        },
        &newer);
    for (uint32_t k = 0; k < newer.ids.count(); ++k) {
        uint32_t subscription = 0;
        NamedEvent* event = nullptr;
        newer.ids.get(k, subscription);
        if (mIds.find(subscription, event))
            event->mSubscribers.remove(subscription);
        mIds.remove(subscription);
    }
    using Node = DeQueue<CountPtr<QueuedEvent>>::Node;
    for (uint32_t k = 0; k < newer.events.count(); ++k) {
        NamedEvent* event = nullptr;
        newer.events.get(k, event);
        // Waiting entries point to the event without owning it, so they must go before the event
        // does. The next node is read first because the current one may be removed.
        for (Node* node = mQueue.firstPos(); node != nullptr;) {
            Node* next = node->mNext;
            if (node->mData->mEvent == event)
                mQueue.removeNode(node);
            node = next;
        }
        // The name map holds the last handle: the event goes with its entry.
        const NameKey name(event->mName.text(), true);
        mEvents.remove(name);
    }
}

void EventManager::forEachName(void (*visit)(const char* name, void* data), void* data)
{
    struct Walk {
        void (*visit)(const char*, void*);
        void* data;
    } walk{visit, data};
    // Held during the whole walk, so a visit that calls a locking method of this manager would
    // block on itself.
    std::lock_guard<std::mutex> hold(mLock);
    mEvents.forEach(
        [](CountPtr<NamedEvent>* event, void* userData) {
            auto* w = static_cast<Walk*>(userData);
            if (event->isValid())
                w->visit((*event)->mName.text(), w->data);
            return true;
        },
        &walk);
}
