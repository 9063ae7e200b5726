#pragma once
// What the tool bar and the extra menu ask of the modules above the screens: the create
// windows, the program store (the drive handlers), the video archive and
// the machine's switches and outputs (CNC, lights, data output, setup). Each role is one links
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

class ToolBarArchiveLinks {
public:
    virtual ~ToolBarArchiveLinks() = default;

    // The archive's image mode 0-7.
    virtual int32_t getMode();
    virtual void setMode(int32_t mode);
    virtual bool isKeywordFilter();
    virtual void setKeywordFilter(bool on);
    virtual void selectUsbStore();
    virtual void selectInternalStore();
    virtual void loadMarkedImages();
    virtual void renameImage();
    virtual void copyImagesToOtherStore();
    virtual void moveImagesToOtherStore();
    virtual void addTextMarkup();
    virtual void captureImageFeature();
    virtual void openProperties();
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
    // The modal windows of a send prompt and of the report header.
    virtual void runSendPromptWindow();
    virtual void runReportHeaderWindow();
    // FINISH to the setup window and out of the setup centre, before the configurator opens.
    virtual void leaveSetupForConfigurator();
};

ToolBarMeasureLinks& toolBarMeasureLinks();
ToolBarProgramLinks& toolBarProgramLinks();
ToolBarArchiveLinks& toolBarArchiveLinks();
ExtraMenuLinks& extraMenuLinks();
// Not owned; null puts the defaults back.
void setToolBarMeasureLinks(ToolBarMeasureLinks* links);
void setToolBarProgramLinks(ToolBarProgramLinks* links);
void setToolBarArchiveLinks(ToolBarArchiveLinks* links);
void setExtraMenuLinks(ExtraMenuLinks* links);
