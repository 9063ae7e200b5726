#include "module/CommandTable.h"

bool CommandTable::add(const char* name, CommandHandler handler, const ParamList& registered)
{
    if (name == nullptr) {
        return false;
    }
    _Command* command = new _Command(handler, registered);
    if (command == nullptr) {
        return false;
    }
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
