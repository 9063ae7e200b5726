#pragma once
// Every module library registers its commands and events on the bus before the program's main
// command runs. The order matters: a command name registered twice keeps its first handler, an
// event keeps the priority of its first subscriber, and subscribers are called in the order in
// which they subscribed.

// Runs each library's registration in the fixed order.
void registerLibraries();

// The host shell's registration: the command "Tarvo_Main".
void registerClientLibrary();
