#pragma once
// The setup centre, as the modules below it use it: its frame made at start-up, the page on show
// (stored, reloaded, asked whether it is a caller's), leaving setup for a routine that needs the
// main screen, the miscellaneous page's touch calibration, the encoders page of the teach and
// calibration procedures, and the report header editor. The setup module answers; until the
// program installs it the defaults answer as if there were no setup centre (no page open, nothing
// stored) and log once "Setup::<function> not connected".

#include <cstdint>

class Control;

class Setup {
public:
    virtual ~Setup() = default;

    // Makes the setup frame into gSetupFrame, not shown.
    virtual void makeSetupFrame();
    // The current page stores its edits (only while setup is active) / reloads its values.
    virtual void saveSetupPage();
    virtual void reloadSetupPage();
    // Setup is active and the page is the current item's.
    virtual bool isShownPage(const Control* page);
    // FINISH to the frame, then setup left.
    virtual void leaveSetupCentre();

    // The touch-screen calibration: whether the miscellaneous page is open, whether setup is being
    // finished, the page taking a calibration (the grid with its size and the pressure limit), and
    // FINISH sent to the frame when it exists, so that finishing setup resumes.
    virtual bool isMiscSetupPageOpen();
    virtual bool isSetupFinishing();
    virtual void takeTsCalibration(const uint8_t* grid, int32_t rows, int32_t cols, int32_t pressure);
    virtual void resumeSetupFinish();

    // The encoders page: whether setup shows it, its selected axis, and its edits stored into the
    // settings or reloaded from them.
    virtual bool isEncoderPageOpen();
    virtual int32_t selectedAxis();
    virtual void savePage();
    virtual void loadPage();

    // The report header editor, run modally.
    virtual void runReportHeaderWindow();
};

// The setup centre in use; never null. The object is not owned; null puts the defaults back.
Setup& setupCentre();
void setSetupCentre(Setup* setupCentre);
