#pragma once
// The setup centre, as the modules below it use it. The setup module answers; until the program installs it
// the defaults answer as if nothing were attached and log once "Setup::<function> not connected".

class Setup {
public:
    virtual ~Setup() = default;
};

// The setup centre in use; never null. The object is not owned; null puts the defaults back.
Setup& setupCentre();
void setSetupCentre(Setup* setupCentre);
