#pragma once
// What the main screens ask of the modules above them: the machine services (the CNC start-up, the
// serial ports, the optical edge, the video edge marks). Each
// role is one links object; until its module installs it, the defaults answer as if the module
// were absent (no sphere diameter, no window, nothing to service) and log once that they are not
// connected.

#include <cstdint>

#include "containers/CountPtr.h"

class String;

class MainMachineLinks {
public:
    virtual ~MainMachineLinks() = default;

    // The position the DRO shows: the data output's, with the probe hit, the video edge's held
    // position and the distance to a followed guide target; the default is the part position.
    virtual void displayedPosition(double& x, double& y, double& z);
};

// The video archive, as the main screens' buttons ask it.
MainMachineLinks& mainMachineLinks();
// Not owned; null puts the defaults back.
void setMainMachineLinks(MainMachineLinks* links);
