#pragma once
// The shared fake of the part programs' manager: counts the stops, records the keys offered to
// the running step and the run's events, and answers what a test sets. It also stands for the run
// the desktop hands QUIT and keys to. Installed while it lives; the one it replaced comes back.

#include "services/PartPrograms.h"
#include "services/ScopedService.h"
#include "ui/DesktopClient.h"

#include <cstdint>
#include <vector>

class PartProgramsFake : public PartPrograms, public DesktopClient {
public:
    void quitRunningProgram() override { stopProgram(); }
    bool runningProgramKey(int32_t key) override { return programKeyPress(key); }
    void stopProgram() override { ++stops; }
    bool programKeyPress(int32_t key) override
    {
        keys.push_back(key);
        return stepTakesKeys;
    }
    bool isProgramCursorRow(int32_t row) override { return row == cursorRow; }
    bool isTargetInEdgeView() override { return inEdgeView; }
    void handleRunEvent(int32_t event) override { runEvents.push_back(event); }

    int stops = 0;
    std::vector<int32_t> keys;  // offered to the running step, in order
    bool stepTakesKeys = false;
    int32_t cursorRow = -1;          // the visible row of the cursor's step
    bool inEdgeView = false;         // the running step awaits an edge in view
    std::vector<int32_t> runEvents;  // handed to the run, in order

private:
    ScopedService<PartPrograms> mInstalled{this, partPrograms, setPartPrograms};
    ScopedService<DesktopClient> mDesktopInstalled{this, desktopClient, setDesktopClient};
};
