/*
 * Runs handlers by name and passes event calls to the event manager, all through one process-wide
 * bus object. The free functions that take a name constant unwrap its text and call the plain-text
 * overloads, which call the bus. Commands and formulas sit in separate tables but share one
 * execution path: check the running flag, look the name up, run the board hook, call the handler,
 * catch what it throws. Posted commands wait in a queue and take that same path once the queue is
 * processed.
 */
#include "module/CommandBus.h"

#include "module/OtLog.h"
#include "posvec/Error.h"
#include "string/String.h"

#include <exception>

std::atomic<bool> G_moduleState{false};

namespace {

std::atomic<void (*)()> gBoardServiceHook{nullptr};

}  // namespace

void setBoardServiceHook(void (*hook)()) { gBoardServiceHook.store(hook); }

void runBoardServiceHook()
{
    // Loaded once into a local, so the null test and the call use the same pointer even if another
    // thread changes the hook in between.
    void (*hook)() = gBoardServiceHook.load();
    if (hook != nullptr) {
        hook();
    }
}

void logCaughtException(const char* prefix, const char* name)
{
    gOtLog << prefix << (name != nullptr ? name : "") << ": ";
    try {
        throw;
    } catch (const ParamError& e) {
        gOtLog << "ParamError " << static_cast<int>(e.code());
    } catch (const Error& e) {
        gOtLog << "Error " << static_cast<int>(e.mCode) << " in " << (e.mFunction ? e.mFunction : "") << ", "
               << (e.mFile ? e.mFile : "") << " line " << static_cast<int>(e.mLine);
    } catch (const char* text) {
        gOtLog << (text != nullptr ? text : "");
    } catch (const String& text) {
        gOtLog << text;
    } catch (const std::exception& e) {
        gOtLog << e.what();
    } catch (...) {
        gOtLog << "unknown exception";
    }
    gOtLog << '\n';
}

bool CommandBus::registerCommand(const char* name, CommandHandler handler, const ParamList& registered)
{
    return mCommands.add(name, handler, registered);
}

bool CommandBus::registerFormula(const char* name, CommandHandler handler, const ParamList& registered)
{
    return mFormulas.add(name, handler, registered);
}

int32_t CommandBus::execute(const char* name, ParamList& input, ParamList& output)
{
    return run(mCommands, name, input, output);
}

int32_t CommandBus::executeFormula(const char* name, ParamList& input, ParamList& output)
{
    return run(mFormulas, name, input, output);
}

// A result of 0 is ambiguous: the bus is stopped, the name is unknown, something threw, or the
// handler itself returned 0. The stopped and throwing cases leave a log line; an unknown name
// leaves none.
int32_t CommandBus::run(const CommandTable& table, const char* name, ParamList& input, ParamList& output)
{
    if (!G_moduleState.load()) {
        gOtLog << "CMD_Execute error, cmd = " << (name != nullptr ? name : "") << '\n';
        return 0;
    }
    // This counted handle keeps the entry alive during the call, even if the handler causes the
    // table to be replaced.
    CountPtr<_Command> command;
    if (!table.find(name, command) || command->mCommand == nullptr) {
        return 0;
    }
    try {
        // Inside the try block, so a hook that throws is logged like a handler that throws, and
        // the handler is then not run.
        runBoardServiceHook();
        return command->mCommand(input, output, command->mRegistered);
    } catch (...) {
        logCaughtException("CMD_Execute exception, cmd = ", name);
    }
    return 0;
}

// Neither the running flag nor the name's registration is checked here, so true means only that
// the command was queued. Both are checked when it is run.
bool CommandBus::post(const char* name, const ParamList& input, const ParamList& output)
{
    if (name == nullptr) {
        return false;
    }
    PostedCommand posted(name, input, output);
    return posted.mName.text() != nullptr && mPosted.append(posted);
}

void CommandBus::processPosted()
{
    PostedCommand posted;
    // Each entry leaves the queue before it runs, so a handler may post more. With A and B waiting
    // and A posting C, one call runs A, B, C. A handler that posts itself every time keeps this
    // loop going. While the bus is stopped, entries are still taken off, and each is logged and
    // dropped.
    while (mPosted.popFront(posted)) {
        execute(posted.mName.text(), posted.mInput, posted.mOutput);
    }
}

// The tables are copied whole, while for events the newest id is enough, because subscription ids
// only rise.
void CommandBus::saveRegistrations(BusRegistrations& out)
{
    out.mCommands = mCommands;
    out.mFormulas = mFormulas;
    out.mLastEventId = mEvents.lastId();
}

// Tables go back exactly as saved, but for events this only removes: a subscription older than the
// save that was ended since then does not come back. A posted command whose name disappears here
// later runs as an unknown name and gives 0.
void CommandBus::restoreRegistrations(const BusRegistrations& saved)
{
    mCommands = saved.mCommands;
    mFormulas = saved.mFormulas;
    mEvents.removeAfter(saved.mLastEventId);
}

// The function-local static is initialised by the first caller, and the language makes other
// threads wait for that, so registering during static initialisation works too.
CommandBus& commandBus()
{
    // Never destroyed: windows of static lifetime may still unsubscribe while the process ends.
    static CommandBus* bus = new CommandBus;
    return *bus;
}

bool CMD_Register(const char* name, CommandHandler handler)
{
    return commandBus().registerCommand(name, handler, ParamList());
}

bool CMD_Register(const char* name, CommandHandler handler, const ParamList& registered)
{
    return commandBus().registerCommand(name, handler, registered);
}

// For callers that need only the return value: what the handler writes to the output list is lost
// on return.
int32_t CMD_Execute(const char* name)
{
    ParamList input;
    ParamList output;
    return commandBus().execute(name, input, output);
}

int32_t CMD_Execute(const char* name, ParamList& input, ParamList& output)
{
    return commandBus().execute(name, input, output);
}

bool CMD_Post(const char* name) { return commandBus().post(name, ParamList(), ParamList()); }

bool CMD_Post(const char* name, const ParamList& input, const ParamList& output)
{
    return commandBus().post(name, input, output);
}

void CMD_ProcessPosted() { commandBus().processPosted(); }

bool CMD_RegisterFormula(const char* name, CommandHandler handler)
{
    return commandBus().registerFormula(name, handler, ParamList());
}

int32_t CMD_ExecuteFormula(const char* name, ParamList& input, ParamList& output)
{
    return commandBus().executeFormula(name, input, output);
}

uint32_t EVT_Register(const char* name, uint8_t priority, bool allowMultiple, EventHandler handler)
{
    return commandBus().events().subscribe(name, priority, allowMultiple, handler, ParamList());
}

uint32_t EVT_Register(const char* name, uint8_t priority, bool allowMultiple, EventHandler handler,
                      const ParamList& registered)
{
    return commandBus().events().subscribe(name, priority, allowMultiple, handler, registered);
}

bool EVT_Unregister(uint32_t id) { return commandBus().events().unsubscribe(id); }

bool EVT_IsSubscribed(uint32_t id) { return commandBus().events().subscribed(id); }

bool EVT_SetEventName(const char* name) { return commandBus().events().raiseByName(name, ParamList()); }

bool EVT_SetEventName(const char* name, const ParamList& arguments)
{
    return commandBus().events().raiseByName(name, arguments);
}

// The id is a subscription's, but the raise goes to its whole event, so the other subscribers are
// called as well. Once that subscription has ended, the id finds nothing and the result is false.
bool EVT_SetEventId(uint32_t id) { return commandBus().events().raiseById(id, ParamList()); }

bool EVT_SetEventId(uint32_t id, const ParamList& arguments) { return commandBus().events().raiseById(id, arguments); }

bool EVT_SendEventName(const char* name)
{
    // send takes a modifiable list, so an empty local stands in and is dropped afterwards.
    ParamList arguments;
    return commandBus().events().send(name, arguments);
}

bool EVT_SendEventName(const char* name, ParamList& arguments) { return commandBus().events().send(name, arguments); }

bool EVT_ProcessEvents() { return commandBus().events().processEvents(); }

void EVT_Debug() { commandBus().events().debug(); }

// From here on, passing name.text selects the plain-text overload above, so both kinds of name
// reach the same table entries.
bool CMD_Register(CommandName name, CommandHandler handler) { return CMD_Register(name.text, handler); }

bool CMD_Register(CommandName name, CommandHandler handler, const ParamList& registered)
{
    return CMD_Register(name.text, handler, registered);
}

int32_t CMD_Execute(CommandName name) { return CMD_Execute(name.text); }

int32_t CMD_Execute(CommandName name, ParamList& input, ParamList& output)
{
    return CMD_Execute(name.text, input, output);
}

bool CMD_Post(CommandName name) { return CMD_Post(name.text); }

bool CMD_Post(CommandName name, const ParamList& input, const ParamList& output)
{
    return CMD_Post(name.text, input, output);
}

uint32_t EVT_Register(EventName name, uint8_t priority, bool allowMultiple, EventHandler handler)
{
    return EVT_Register(name.text, priority, allowMultiple, handler);
}

uint32_t EVT_Register(EventName name, uint8_t priority, bool allowMultiple, EventHandler handler,
                      const ParamList& registered)
{
    return EVT_Register(name.text, priority, allowMultiple, handler, registered);
}

bool EVT_SetEventName(EventName name) { return EVT_SetEventName(name.text); }

bool EVT_SetEventName(EventName name, const ParamList& arguments) { return EVT_SetEventName(name.text, arguments); }

bool EVT_SendEventName(EventName name) { return EVT_SendEventName(name.text); }

bool EVT_SendEventName(EventName name, ParamList& arguments) { return EVT_SendEventName(name.text, arguments); }
