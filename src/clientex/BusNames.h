#pragma once
// The bus names clientex owns: the commands it answers and the events it is the lowest to raise or hear.
// Their texts are the system's own: stored part programs, the host shell and peers use them.
// The host shell's entry, the USB drive and printer queries.
#include "module/BusName.h"

namespace cmd {

inline constexpr CommandName kGetPrinterModel{"GetPrinterModel"};            // answered by getPrinterModelCommand
inline constexpr CommandName kIsPrinterTextCapable{"IsPrinterTextCapable"};  // answered by isPrinterTextCapableCommand
inline constexpr CommandName kPaint{"Paint"};                                // asked only: nobody answers it yet
inline constexpr CommandName kTarvoMain{"Tarvo_Main"};                       // answered by Tarvo_Main
inline constexpr CommandName kUsbDriveInstalled{"UsbDriveInstalled"};        // answered by usbDriveInstalledCommand

}  // namespace cmd

namespace evt {

inline constexpr EventName kStartTarvoEvent{"Start Tarvo Event"};      // heard by loadProgramSettings, startTarvoEvent
inline constexpr EventName kUsbDriveInstalled{"Usb Drive Installed"};  // heard by usbDriveInstalledEvent

}  // namespace evt
