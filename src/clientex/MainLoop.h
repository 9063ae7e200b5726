#pragma once
// The main-loop step: what keeps the unit serviced. The outer message loop runs it after every
// message it dispatched, and so do the loops that wait inside a handler (modal windows, the
// printer's busy wait, auto focus), so the board, the input ring, the events and the posted
// commands are never starved while somebody waits.
//
// A quit is sticky in the host: a step that takes the quit returns false and leaves it pending,
// so every nested loop gives way and the outermost loop runs the shut-down once.

// With pump, waits for one message of the host and handles it; the status step then does not run,
// and the idle tick runs only with forceIdle. False once the quit is pending.
struct HostEvent;

bool mainLoopStep(bool pump, bool forceIdle);

// The step of a long operation that runs inside a handler (a print): every message waiting at the
// host handled without waiting for one, then the step without the idle tick, whose part-program
// run may be the very caller, and what was drawn shown. False once the quit is pending.
bool serviceStep();

// The shell host's clock handed to the simulated stages, as each main-loop step begins: the
// stages run on the program's clock, never on one of their own.
void publishShellClock();

// Handles one message of the host: touches and keys go to the input layer, an uncovered window
// posts "Paint". A quit is left to the caller.
void dispatchHostEvent(const HostEvent& event);
