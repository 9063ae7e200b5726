#pragma once
// Starting the program again: the running executable replaces the process with the same
// arguments. TARVO_NO_REEXEC=1 turns it off (tests), so the caller ends with its status instead.

namespace platform {

// True unless TARVO_NO_REEXEC is "1".
bool restartAllowed();

// Re-executes /proc/self/exe with argv (argv[0] included); returns only when that failed, with
// errno's text in reason (at most size bytes).
void restartSelf(char* const argv[], char* reason, unsigned long size);

}  // namespace platform
