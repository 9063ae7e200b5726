#pragma once
// Command name to handler. Names compare byte for byte, so they are case-sensitive. A name
// registered twice keeps both entries, and lookups always reach the first: a later registration
// of a name never takes effect. A copy keeps the same entries (the handlers are shared), so a table
// can be put back as it was.

#include "containers/BTree.h"
#include "containers/CountPtr.h"
#include "containers/MapNode.h"
#include "containers/NameKey.h"
#include "module/Command.h"

class CommandTable {
public:
    CommandTable() = default;
    CommandTable(const CommandTable&) = delete;
    CommandTable& operator=(const CommandTable& other)
    {
        mMap = other.mMap;
        return *this;
    }

    // False only when the heap has no room for the entry.
    bool add(const char* name, CommandHandler handler, const ParamList& registered);
    bool find(const char* name, CountPtr<_Command>& out) const;
    uint32_t count() const { return mMap.count(); }
    // Every registered name once, in name order; the visit must not change the table.
    void forEachName(void (*visit)(const char* name, void* data), void* data);

private:
    BTree<MapNode<NameKey, CountPtr<_Command>>> mMap;
};
