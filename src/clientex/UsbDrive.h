#pragma once
// The unit's USB layer as the application sees it: the drive-installed state with its event and
// query command, the two printer queries of the user interface (answered by the USB printer above
// the shell, which the wiring hands over as UsbPrinterAnswers), and a USB mouse that moves a
// pointer over the 800 x 600 screen and touches with its button (into the input ring). On this
// unit the host's file system stands in for the drive, so the drive counts as installed from the
// start.

#include "module/ParamList.h"

#include <cstddef>
#include <cstdint>

class String;

extern uint32_t gUsbDriveInstalled;

class UsbMouse {
public:
    static constexpr int kReportSize = 3;
    // A touch is posted this far up and to the left of the pointer, at the tip of its arrow.
    static constexpr int kTouchOffsetX = 11;
    static constexpr int kTouchOffsetY = 20;

    UsbMouse() = default;
    ~UsbMouse() {}

    // A report: byte 0 the buttons (bit 0 left), bytes 1 and 2 the signed X and Y movement in
    // screen pixels. A null or short report is ignored. While the left button is held each report
    // touches the screen; the report that releases it lifts the touch.
    void handleReport(const uint8_t* report, std::size_t length);
    // No mouse reports are fetched on this unit.
    void poll() {}

    int16_t mX = 400;
    int16_t mY = 600 / 2;
    bool mButton = false;
    bool mMoved = false;
};

extern UsbMouse gUsbMouse;

// The USB step of the start-up sequence: nothing to prepare.
bool initializeUsb();
// The idle tick's USB service: the mouse poll.
void usbService();
// A drive detection's notification: stores the state and delivers "Usb Drive Installed" at once.
void usbDriveInstalled(uint32_t state);
// "UsbDriveInstalled", "GetPrinterModel" and "IsPrinterTextCapable".
void registerUsbCommands();

// The USB printer's answers to the printer queries; a missing one reads as no printer and graphics.
struct UsbPrinterAnswers {
    // The model's name; false when the printer cannot be asked.
    bool (*model)(String& out) = nullptr;
    // 1 when the printer prints text with its own fonts.
    int32_t (*textCapable)() = nullptr;
};

// A copy is kept; UsbPrinterAnswers() puts the empty answers back.
void setUsbPrinterAnswers(const UsbPrinterAnswers& answers);
