#pragma once
// What the probe holders tell the windows above them, in their own terms: the probe button's tip
// changed, the qualification's points changed, a touch taught the tip, the sphere asked for a tip
// change, teaching ended, the tip was qualified, a calibration was cancelled, the Teach Probe
// window or the probe change is asked for; whether the Teach Probe window is open, and the commands
// its properties page's buttons run. The probes' windows answer (the Teach Probe window, the probe
// button's pad, the title's prompt) and the program's wiring installs them; until then nothing
// shows them and the buttons do nothing.

#include <cstdint>

class ProbeHolderEvents {
public:
    virtual ~ProbeHolderEvents() = default;

    // The current holder or its tip changed: the probe button shows it at once.
    virtual void probeButtonChanged() {}
    // A qualification began, or took or dropped a point: the open Teach Probe window counts them.
    virtual void qualificationChanged() {}
    // A teaching touch chose the tip: the Teach Probe window closes.
    virtual void tipTaught() {}
    // A touch on the qualification sphere asks for the tip change: the prompt of that text key
    // shows and the Teach Probe window opens at its first page.
    virtual void tipChangeAsked(const char*) {}
    // Teaching ended, by a touch or by the sphere: its prompt goes.
    virtual void teachingEnded() {}
    // The qualification finished with the tip's new offset: the window shows its result page.
    virtual void tipQualified() {}
    // QUIT cancelled the calibration: the open window shows its current page again.
    virtual void calibrationCancelled() {}
    // The Teach Probe window is open (a touch then goes to its sphere calibration).
    virtual bool isProbeWindowOpen() { return false; }
    // Once the running handler has returned: the Teach Probe window opens at the page (0 the
    // first, 1 after the sphere was located), or the probe change runs as the probe button does.
    virtual void teachProbeAsked(int16_t) {}
    virtual void probeChangeAsked() {}
    // The command a button of the properties page runs when touched, with the button's id (0);
    // null, and the button does nothing. The screens answer them, so the window above names them.
    enum class PageButton { Teach, Locate, Reset };
    virtual const char* pageButtonCommand(PageButton) { return nullptr; }
};

// The events' receiver in use; never null. The object is not owned; null puts the default back.
ProbeHolderEvents& probeHolderEvents();
void setProbeHolderEvents(ProbeHolderEvents* events);
