#pragma once
// What the tool bar and the extra menu ask of the modules above the screens: the create
// windows, the program store (the drive handlers) and the machine's switches and outputs (CNC, lights, data output, setup). Each role is one links
// object; until its module installs it, the defaults answer as if the module were absent and
// log once that they are not connected.

#include <cstdint>

class ToolBarMeasureLinks {
public:
    virtual ~ToolBarMeasureLinks() = default;

    // The measured feature's values typed in instead of measured (the create windows).
    virtual void openCreateWindow();
};

class ToolBarProgramLinks {
public:
    virtual ~ToolBarProgramLinks() = default;

    virtual void copyProgram();
    virtual bool isUsbStore();
    virtual void setUsbStore(bool usb);
    virtual void copyToOtherStore();
};

class ExtraMenuLinks {
public:
    virtual ~ExtraMenuLinks() = default;

    // The laser pointer's output (the light controller).
    virtual bool isLaserPointerOn();
    virtual void setLaserPointer(bool on);
    // The CNC switches that the board holds (not stored in the settings image).
    virtual bool isSpeedToggle();
    virtual void setSpeedToggle(bool on);
    virtual bool isAxisLock();
    virtual void setAxisLock(bool on);
    virtual bool isMotorsOn();
    virtual void setMotorsOn(bool on);
    // The value named by the letter sent now to the data output, recorded as a send step.
    virtual void sendValue(char letter);
    // The modal window of a send prompt.
    virtual void runSendPromptWindow();
};

ToolBarMeasureLinks& toolBarMeasureLinks();
ToolBarProgramLinks& toolBarProgramLinks();
ExtraMenuLinks& extraMenuLinks();
// Not owned; null puts the defaults back.
void setToolBarMeasureLinks(ToolBarMeasureLinks* links);
void setToolBarProgramLinks(ToolBarProgramLinks* links);
void setExtraMenuLinks(ExtraMenuLinks* links);
