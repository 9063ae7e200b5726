#pragma once
// The settings objects hand some values to devices (touch screen, sound, serial port)
// and ask a few questions of modules that are built on top of them (the program manager, the
// language tables, the feature list). Those modules install one SettingsLinks object at start-up;
// until they do, the defaults below answer as if nothing were attached: no board, no program
// running, every hand-over accepted and dropped.

#include "string/String.h"

#include <cstdint>

class SettingsLinks {
public:
    virtual ~SettingsLinks() = default;

    // Touch screen device.
    virtual bool setTouchOffsets(const uint8_t* grid, int32_t rows, int32_t cols);
    virtual bool setTouchPressure(int32_t pressure);
    virtual void showTouchCursor(bool show);

    // Sound device, levels 0-10.
    virtual void setSoundVolume(int32_t volume);

    // Program manager: a program runs, is edited, or none is recorded, edited or run.
    virtual bool isProgramRunning();
    virtual bool isProgramEditing();
    virtual bool isProgramIdle();

    // The current language's text of a key; without a dictionary, the key itself.
    virtual String getText(const char* key);

    // Adds one point feature at (x, y, z) in XY projection and makes it the current feature.
    virtual bool addTestPointFeature(double x, double y, double z);
};

// The links in use; never null. The object is not owned; null puts the defaults back.
SettingsLinks& settingsLinks();
void setSettingsLinks(SettingsLinks* links);
