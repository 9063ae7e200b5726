#pragma once
// The host shell: the unit's whole working life on a PC. It opens the panel window (a picture of
// the front bezel with the 800 x 600 screen set into it), hands the screen to the graphics layer,
// runs the start-up sequence of every subsystem, the message loop with its main-loop step, and
// the shut-down sequence. It is entered through the command "Tarvo_Main".
//
// The shell holds the one Host of the process: SdlHost for the product, HeadlessHost for a unit
// without a window on the real clock until SIGTERM, SIGINT or SIGHUP (TARVO_HOST=headless), FakeHost
// for tests and for a short run of a few beats (TARVO_HOST=fake). Touches and key codes of the panel window come
// from the host already translated (PanelInput); the shell routes them to the input layer.
//
// The shell's own steps sit in ShellParts, a seam the tests fill with steps of their own; a null
// part is skipped (a skipped tested step logs nothing). The modules above the shell (the axis
// board, the ports, the video, the probes, the corrections, the archive, the reports, the main
// screens) do their share at the shell's moments through ShellStages, which the program's wiring
// fills; the shell calls none of them.

#include "module/ParamList.h"

#include <cstddef>
#include <cstdint>

class Host;
struct HostEvent;

struct ShellParts {
    // Tested start-up steps; false stops the start-up with the step's fatal-error line.
    bool (*initializeHardware)();
    bool (*initializeSramApi)();
    bool (*initializeHardwareDevices)();
    bool (*initializeGraphics)();
    bool (*initializeUsb)();

    // The main-loop step's input part: drains the input event ring.
    void (*processInputEvents)();

    // The panel's touch samples, key presses and key releases, for the input layer.
    void (*panelInput)(const HostEvent& event);

    void (*shutdownHardware)();
};

// The work of the modules above the shell, at the shell's moments; a null stage is skipped.
struct ShellStages {
    // Within the hardware step, after the unit's own devices: the axis board. False fails the step.
    bool (*hardwareStarted)();
    // Within the hardware devices step, once the settings and the languages are read.
    void (*settingsRead)();
    // After the graphics step.
    void (*graphicsStarted)();
    // After the USB step: the video values, then the stored state of the subsystems.
    void (*usbStarted)();
    // After "Start Tarvo Event" was raised.
    void (*unitStarted)();
    // The panel window is gone, before the shut-down.
    void (*panelClosed)();
    // Before the unit's own devices are deleted.
    void (*hardwareStopping)();
    // The main-loop step's status step and idle tick; they wait for "Start Tarvo Event" themselves.
    void (*statusStep)();
    void (*idleTick)();
    // The demonstration stage's picture changed: the screen showing the video repaints it.
    void (*videoPictureChanged)();
    // Whether the archive shows a stored picture where the live one would be.
    bool (*showsStoredImage)();
};

// The parts in use; tests may change them and must put them back.
ShellParts& shellParts();
// The stages in use; the wiring fills them, tests may change them and must put them back.
ShellStages& shellStages();
// The parts as the program is built today.
ShellParts defaultShellParts();

// The host that clientMain and mainLoopStep use; not owned. While none is set, clientMain makes
// one from the environment for its own run.
void setShellHost(Host* host);
Host* shellHost();

// The product's host: a FakeHost that closes its window after a few timer beats when
// TARVO_HOST is "fake", a HeadlessHost when it is "headless", otherwise an SdlHost with the bezel
// picture beside the program.
// Null for an unknown TARVO_HOST. The caller owns the host.
Host* createHostFromEnvironment();
// "<program folder>/../share/tarvo/tarvo.bmp"; false when it does not fit.
bool bezelPicturePath(char* out, std::size_t size);

// The shell's life: the start-up error, else the shut-down result, else the quit's exit code.
int clientMain();
// 0 when every tested step succeeded, -1 otherwise.
int startupSystem();
// 0, or 1 when the settings image could not be written.
int shutdownSystem();

// The handler of "Tarvo_Main": runs clientMain and puts its result into cell 0 of the output.
int32_t Tarvo_Main(ParamList& input, ParamList& output, ParamList& registered);

// The host shell's registration: the command "Tarvo_Main" and the USB queries.
void registerClientLibrary();
