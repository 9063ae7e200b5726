#pragma once
// The hardware information page: the software version and the board's information texts
// (bootloader, FPGA, motherboard revision, serial number, flash size, encoder card and the encoder
// type of each axis). It has no controls and stores nothing: it draws its rows at every paint,
// so it always shows the values of the moment.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

class SetupCenterHardwareWindow : public SetupPage {
public:
    SetupCenterHardwareWindow();

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
};

CountPtr<Control> makeHardwarePage();
