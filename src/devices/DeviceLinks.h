#pragma once
// What the devices ask of the modules built on top of them: the paint scheduler, modal windows
// and message boxes of the toolkit, the main screens, the feature list, the program manager,
// the current coordinate system, the serial port, image and light control and the probes. Those
// modules install one DeviceLinks object at start-up. Until they do, the defaults answer as if
// nothing were there: no program runs, no modal window is open, the main screens are not built,
// and the display switch only keeps its flag and blanks the frame layer.

#include "string/String.h"

#include <cstdint>

class DeviceLinks {
public:
    virtual ~DeviceLinks() = default;

    // Paint scheduler: off clears the screen to colour 0 and stops painting; on asks for one
    // full repaint.
    virtual void displayOff();
    virtual void displayOn();
    virtual bool isDisplayOn();

    virtual bool isProgramRunning();
    virtual bool isModalActive();
    // A modal message box; the answer is the button pressed (4 Cancel).
    virtual int32_t showMessageBox(const String& text, int32_t width, int32_t height, int32_t buttons);

    // Main screens.
    virtual bool isFeatureListShown();
    virtual bool isMeasuring();
    virtual bool isAutoDroOn();
    virtual bool areMainScreensBuilt();
    virtual bool isMainScreenStartupPending();

    // Current coordinate system.
    virtual bool hasCurrentDatum();
    virtual void setDatumStatusValues(const int32_t status[4]);
    virtual void setDatumRawAxisValue(int32_t axis, double value);

    // The second bring-up's neighbours.
    virtual bool openSerialPort0();
    virtual void attachMitutoyoGauge();
    // The shut-down's: the serial ports' threads stopped and joined.
    virtual void closeSerialPorts();

    // Sends the close message to the panel window.
    virtual void closeMainWindow();

    bool mDisplayOn = true;
};

// The links in use; never null. The object is not owned; null puts the defaults back.
DeviceLinks& deviceLinks();
void setDeviceLinks(DeviceLinks* links);

// The current language's text of a key, English as fallback, the key itself without tables.
String deviceText(const char* key);
