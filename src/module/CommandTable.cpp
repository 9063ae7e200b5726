/*
 * Stores handlers with their registered parameters under a name and hands them out as counted
 * handles. Adding builds the entry first and the key second, so a failure at any step leaves the
 * table as it was.
 */
#include "module/CommandTable.h"

#include <cstring>

bool CommandTable::add(const char* name, CommandHandler handler, const ParamList& registered)
{
    if (name == nullptr) {
        return false;
    }
    _Command* command = new _Command(handler, registered);
    if (command == nullptr) {
        return false;
    }
    // A handle that is not valid has not taken the entry over, so it is deleted by hand; after
    // this check the handle frees it on each early return.
    CountPtr<_Command> held(command);
    if (!held.isValid()) {
        delete command;
        return false;
    }
    const NameKey key(name, true);
    if (key.text() == nullptr) {
        return false;
    }
    return mMap.insert(key, held);
}

bool CommandTable::find(const char* name, CountPtr<_Command>& out) const
{
    if (name == nullptr) {
        return false;
    }
    return mMap.find(NameKey(name, false), out);
}

void CommandTable::forEachName(void (*visit)(const char* name, void* data), void* data)
{
    struct Walk {
        void (*visit)(const char*, void*);
        void* data;
        const char* last;
    } walk{visit, data, nullptr};
    using Node = MapNode<NameKey, CountPtr<_Command>>;
    BTree<Node>::Iterator it(mMap);
    it.forEach(
        [](Node* element, void* userData) {
            auto* w = static_cast<Walk*>(userData);
            // A name registered twice holds two neighbouring entries.
            const char* name = element->mKey.text();
            // Comparing with the previous name alone is enough because equal names are neighbours:
            // entries a, a, b give the visits a, b.
            if (w->last == nullptr || std::strcmp(w->last, name) != 0)
                w->visit(name, w->data);
            w->last = name;
            return true;
        },
        &walk);
}
