#pragma once
// What the desktop tells the unit around it, in its own words: a key for the running part
// program, which sees keys before the windows do while no box is open over it, and a changed
// backlight level. The modules that run programs and drive the display answer it; the wiring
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
};

// The client in use; never null. The object is not owned; null puts the silent one back.
DesktopClient& desktopClient();
void setDesktopClient(DesktopClient* client);
