#pragma once
// The memory page: how full the settings image (static) and the block heap (dynamic) are, read
// afresh at every paint. Without a block heap the dynamic section is left out.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"
#include "string/String.h"

#include <cstdint>

class SetupCenterMemoryWindow : public SetupPage {
public:
    SetupCenterMemoryWindow();
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
};

// (free x 100) / size with two decimals; empty for a size of 0.
String percentFreeText(uint32_t free, uint32_t size);

CountPtr<Control> makeMemoryPage();
