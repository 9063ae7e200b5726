#pragma once
// What the desktop tells the unit around it, in its own words: a key for the running part
// program, which sees keys before the windows do while no box is open over it, a changed
// backlight level, the keys that print or open the CNC's dialogs, and the power key's new part. The modules that run programs and drive the display answer it; the wiring
// installs it. Until then no program takes a key and no one listens.

#include <cstdint>

class DesktopClient {
public:
    virtual ~DesktopClient() = default;

    // QUIT while a program runs: the run stops.
    virtual void quitRunningProgram() {}
    // Any other key while a program runs: true when the running step took it.
    virtual bool runningProgramKey(int32_t) { return false; }
    // The stored "Backlight" level changed: the display takes it.
    virtual void backlightChanged() {}
    // A key no window took asks for work above the toolkit: PRINT the printout, 7 the goto
    // position dialog and 9 the goto rotary dialog (the desktop asks only where the CNC, and for 9
    // its Q axis, is enabled).
    enum class UnitKey { kPrint, kGotoPosition, kGotoRotary };
    virtual void unitKey(UnitKey) {}
    // The power key's window took ENTER: the operator asks for a new part.
    virtual void newPartAsked() {}
};

// The client in use; never null. The object is not owned; null puts the silent one back.
DesktopClient& desktopClient();
void setDesktopClient(DesktopClient* client);
