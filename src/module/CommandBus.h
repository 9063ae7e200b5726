#pragma once
// The command and event bus. Modules do not call each other's user-facing operations: they meet
// here on named commands (a handler run by name, at once or posted for the next main-loop step)
// and named events (raised now, delivered by the main-loop step to every subscriber). A second
// table holds the named report formula functions.
//
// While the bus is stopped (`G_moduleState` false: before the program's main command runs and
// after it returns) registrations are accepted, but executing, raising and dispatching only log.
// The board service hook runs before every handler the bus calls. An exception that leaves a
// handler is caught where the bus called it and logged; the unit goes on with the next one.

#include "module/BusName.h"
#include "module/Command.h"
#include "module/CommandTable.h"
#include "module/EventManager.h"
#include "module/ParamList.h"

#include "containers/NameKey.h"
#include "containers/Queue.h"

#include <atomic>
#include <cstdint>

// True exactly while the program's main command runs.
extern std::atomic<bool> G_moduleState;

// The board service hook (set by the device layer); null runs nothing.
void setBoardServiceHook(void (*hook)());
void runBoardServiceHook();

// Logs the exception being handled as one line: the prefix, the name, ": " and what was thrown.
// Only inside a catch block.
void logCaughtException(const char* prefix, const char* name);

// What the bus had registered at one moment: its command and formula tables as they were and the
// newest event subscription.
class BusRegistrations {
public:
    BusRegistrations() = default;
    BusRegistrations(const BusRegistrations&) = delete;
    BusRegistrations& operator=(const BusRegistrations&) = delete;

private:
    friend class CommandBus;
    CommandTable mCommands;
    CommandTable mFormulas;
    uint32_t mLastEventId = 0;
};

class CommandBus {
public:
    CommandBus() = default;
    CommandBus(const CommandBus&) = delete;
    CommandBus& operator=(const CommandBus&) = delete;

    bool registerCommand(const char* name, CommandHandler handler, const ParamList& registered);
    bool registerFormula(const char* name, CommandHandler handler, const ParamList& registered);
    // 0 for a name that is not registered, for a refusal and for a handler that threw.
    int32_t execute(const char* name, ParamList& input, ParamList& output);
    int32_t executeFormula(const char* name, ParamList& input, ParamList& output);
    // What the handler later writes into its copy of the output is discarded.
    bool post(const char* name, const ParamList& input, const ParamList& output);
    // Runs every posted command, also those posted meanwhile, in order.
    void processPosted();

    EventManager& events() { return mEvents; }
    // For tests and diagnostics: every registered command's name once; the visit must not call the bus.
    void forEachCommandName(void (*visit)(const char* name, void* data), void* data)
    {
        mCommands.forEachName(visit, data);
    }

    // A new part of the unit, a run of the program or a test starts from the registrations it
    // found and leaves them so: everything registered after the save is taken out by the restore
    // (commands, formulas, event subscriptions and the events they made). Posted commands stay.
    void saveRegistrations(BusRegistrations& out);
    void restoreRegistrations(const BusRegistrations& saved);

private:
    struct PostedCommand {
        PostedCommand() : mName(nullptr, false) {}
        PostedCommand(const char* name, const ParamList& input, const ParamList& output)
            : mName(name, true), mInput(input), mOutput(output)
        {}
        NameKey mName;
        ParamList mInput;
        ParamList mOutput;
    };

    int32_t run(const CommandTable& table, const char* name, ParamList& input, ParamList& output);

    CommandTable mCommands;
    CommandTable mFormulas;
    Queue<PostedCommand> mPosted;
    EventManager mEvents;
};

// The process's one bus; made on first use, so that registrations from anywhere find it.
CommandBus& commandBus();

// Saves the bus's registrations when made and restores them when it ends.
class BusRegistrationScope {
public:
    BusRegistrationScope() { commandBus().saveRegistrations(mSaved); }
    ~BusRegistrationScope() { commandBus().restoreRegistrations(mSaved); }
    BusRegistrationScope(const BusRegistrationScope&) = delete;
    BusRegistrationScope& operator=(const BusRegistrationScope&) = delete;

private:
    BusRegistrations mSaved;
};

// The bus's own names: the constants of their owners' BusNames.h.
bool CMD_Register(CommandName name, CommandHandler handler);
bool CMD_Register(CommandName name, CommandHandler handler, const ParamList& registered);
int32_t CMD_Execute(CommandName name);
int32_t CMD_Execute(CommandName name, ParamList& input, ParamList& output);
bool CMD_Post(CommandName name);
bool CMD_Post(CommandName name, const ParamList& input, const ParamList& output);
uint32_t EVT_Register(EventName name, uint8_t priority, bool allowMultiple, EventHandler handler);
uint32_t EVT_Register(EventName name, uint8_t priority, bool allowMultiple, EventHandler handler,
                      const ParamList& registered);
bool EVT_SetEventName(EventName name);
bool EVT_SetEventName(EventName name, const ParamList& arguments);
bool EVT_SendEventName(EventName name);
bool EVT_SendEventName(EventName name, ParamList& arguments);

// Runtime names: known only when the program runs (typed at the host shell, read from a file or a
// stored setting, carried by a control or a table that passes names through). tools/busnames
// refuses a literal here: the system's own names go through the constants above.
bool CMD_Register(const char* runtimeName, CommandHandler handler);
bool CMD_Register(const char* runtimeName, CommandHandler handler, const ParamList& registered);
int32_t CMD_Execute(const char* runtimeName);
int32_t CMD_Execute(const char* runtimeName, ParamList& input, ParamList& output);
bool CMD_Post(const char* runtimeName);
bool CMD_Post(const char* runtimeName, const ParamList& input, const ParamList& output);
void CMD_ProcessPosted();
// The report formulas' names are the templates' words, not bus commands.
bool CMD_RegisterFormula(const char* name, CommandHandler handler);
int32_t CMD_ExecuteFormula(const char* name, ParamList& input, ParamList& output);

uint32_t EVT_Register(const char* runtimeName, uint8_t priority, bool allowMultiple, EventHandler handler);
uint32_t EVT_Register(const char* runtimeName, uint8_t priority, bool allowMultiple, EventHandler handler,
                      const ParamList& registered);
bool EVT_Unregister(uint32_t id);
// Whether the subscription still stands (also after the registrations were restored).
bool EVT_IsSubscribed(uint32_t id);
bool EVT_SetEventName(const char* runtimeName);
bool EVT_SetEventName(const char* runtimeName, const ParamList& arguments);
bool EVT_SetEventId(uint32_t id);
bool EVT_SetEventId(uint32_t id, const ParamList& arguments);
bool EVT_SendEventName(const char* runtimeName);
bool EVT_SendEventName(const char* runtimeName, ParamList& arguments);
bool EVT_ProcessEvents();
void EVT_Debug();
