#pragma once
// One registered handler of the bus: a command handler or an event subscriber, and the list of
// arguments given at registration, which is handed back to the handler on every call.

#include "module/ParamList.h"

#include <cstdint>

// Called with (input, output, registered); the result is the command's.
using CommandHandler = int32_t (*)(ParamList& input, ParamList& output, ParamList& registered);
// Called with (the event's arguments, registered); the result is ignored.
using EventHandler = int32_t (*)(ParamList& arguments, ParamList& registered);

class _Command {
public:
    _Command(CommandHandler handler, const ParamList& registered) : mCommand(handler), mRegistered(registered) {}
    _Command(EventHandler handler, const ParamList& registered) : mEvent(handler), mRegistered(registered) {}

    CommandHandler mCommand = nullptr;
    EventHandler mEvent = nullptr;
    ParamList mRegistered;
};
