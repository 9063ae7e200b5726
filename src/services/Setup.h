#pragma once
// The setup centre, as the modules below it use it: the page on show asked whether it is a
// caller's, leaving setup for a routine that needs the main screen, and the report header editor.
// The setup module answers; until the program installs it the defaults answer as if there were no
// setup centre (no page open) and log once "Setup::<function> not connected".

class Control;

class Setup {
public:
    virtual ~Setup() = default;

    // Setup is active and the page is the current item's.
    virtual bool isShownPage(const Control* page);
    // FINISH to the frame, then setup left.
    virtual void leaveSetupCentre();

    // The report header editor, run modally.
    virtual void runReportHeaderWindow();
};

// The setup centre in use; never null. The object is not owned; null puts the defaults back.
Setup& setupCentre();
void setSetupCentre(Setup* setupCentre);
