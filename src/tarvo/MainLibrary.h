#pragma once
// The main command library's registration (the first library of all) and its table as data.

#include <cstdint>

void registerMainLibrary();

// The table in registration order; null past the end.
int32_t mainLibraryCommandCount();
const char* mainLibraryCommandName(int32_t index);
int32_t mainLibraryEventCount();
const char* mainLibraryEventName(int32_t index);
