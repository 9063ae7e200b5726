#pragma once
// The commands and hooks the toolkit brings, registered once at start-up by the main-screen
// library: the message-box answer and the three failure signals, the entry field of value and
// password boxes, and the on-screen keyboard ("Keybd" with its word-list companions).

void registerToolkitCommands();
