#pragma once
// The axis board's part of the unit's start-up and shut-down, over the board's interface (the
// product's board, or a test's fake), run by the start-up beside the devices' own steps.
//
// Board choice: "UseAxisBoard" of section "AxisBd" in "tarvo.ini" probes the installed boards;
// without one, "usb_on" takes the external USB counter, and otherwise the emulated embedded CNC
// board is used.

class AxisBoard;

// Chooses the board and starts it (counters reset, no reference-mark search); false, logged,
// when the board the configuration names cannot be had. A board whose start failed stays in use.
bool startAxisBoard(AxisBoard& board);
// Once the settings are read: the fallback board for the gauge setting, started when it changed.
void startFallbackBoard(AxisBoard& board, bool gaugeConfigured);
// A full 3D machine takes its probe's touches from the board's probe input.
void startTouchProbeInput(AxisBoard& board);
// The CNC board's service step when the board in use is one; the command bus runs it before every
// handler and the main screens between their parts.
void serviceBoard(AxisBoard& board);
