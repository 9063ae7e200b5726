#pragma once
// The typed names of the bus. Each command and event name is a constant in a BusNames.h of the
// module that owns it (the module that answers a command; the lowest to raise or hear an event),
// so that a module can name only what lies at or below it and a reader (and tools/busnames) can
// follow who sends a name and who answers it.
//
// A `CommandName` cannot go where an `EventName` is expected, nor the other way round. A name known
// only at run time (typed at the host shell, read from a file, carried by a control) takes the
// bus's `const char*` road; a control's definition hands it `.text`.

struct CommandName {
    const char* text;
};

struct EventName {
    const char* text;
};
