#pragma once
// Command name to handler. Names compare byte for byte, so they are case-sensitive. A name
// registered twice keeps both entries, and lookups always reach the first: a later registration
// of a name never takes effect.

#include "containers/BTree.h"
#include "containers/CountPtr.h"
#include "containers/MapNode.h"
#include "containers/NameKey.h"
#include "module/Command.h"

class CommandTable {
public:
    CommandTable() = default;
    CommandTable(const CommandTable&) = delete;
    CommandTable& operator=(const CommandTable&) = delete;

    // False only when the heap has no room for the entry.
    bool add(const char* name, CommandHandler handler, const ParamList& registered);
    bool find(const char* name, CountPtr<_Command>& out) const;

private:
    BTree<MapNode<NameKey, CountPtr<_Command>>> mMap;
};
