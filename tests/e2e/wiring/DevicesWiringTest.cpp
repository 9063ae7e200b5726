// The devices' links: the touch screen, the USB mouse and the clock. The checks run inside the one
// run of the program (WiringRun.h).
#include "WiringRun.h"

#include "clientex/HostShell.h"
#include "clientex/UsbDrive.h"
#include "devices/Clock.h"
#include "devices/DevicesService.h"
#include "devices/HostClockChip.h"
#include "devices/InputEvents.h"
#include "devices/ScreenPixels.h"
#include "devices/TouchScreen.h"
#include "geometry/core/MathVideoImage.h"
#include "misc/SetupSettings.h"
#include "platform/host/Host.h"
#include "services/Devices.h"

#include <gtest/gtest.h>

#include <ctime>

namespace wiring {
namespace {

// A touch through the panel's input path, as the host delivers it, then the input step.
void touchScreen(int32_t x, int32_t y, bool down)
{
    HostEvent event;
    event.kind = HostEvent::Touch;
    event.x = x;
    event.y = y;
    event.z = down ? 0 : 0x7FFFFFFF;
    event.down = down;
    event.screen = true;
    shellParts().panelInput(event);
    shellParts().processInputEvents();
}

uint16_t pixelAt(int32_t x, int32_t y)
{
    uint16_t color = 0;
    EXPECT_TRUE(screenGetPixel(x, y, color));
    return color;
}

void drainInput()
{
    InputEvent event;
    while (readInputEvent(event)) {
    }
}

// "ShowTsCursor" reaches the touch screen: off (its default) no cursor, on the cross is drawn.
void touchCursorFollowsTheSetting()
{
    ASSERT_TRUE(gSetupSettings.isValid());
    ASSERT_FALSE(gSetupSettings->isShowTsCursor());
    screenFillRect(0, 0, 799, 599, 0x1F00);
    touchScreen(200, 150, true);
    EXPECT_EQ(pixelAt(200, 150), 0x1F00);
    EXPECT_EQ(pixelAt(204, 150), 0x1F00);
    touchScreen(200, 150, false);

    gSetupSettings->setShowTsCursor(true);
    touchScreen(300, 250, true);
    EXPECT_EQ(pixelAt(300, 250), TsManager::kCursorColor);
    EXPECT_EQ(pixelAt(300, 254), TsManager::kCursorColor);
    touchScreen(300, 250, false);
    gSetupSettings->setShowTsCursor(false);
    EXPECT_EQ(pixelAt(300, 250), 0x1F00);  // switching it off takes the cross away
    drainInput();
}

void touchPressureReachesTheDevice()
{
    EXPECT_EQ(&devices(), &devicesService());
    ASSERT_NE(gTouchScreenDevice, nullptr);
    const int32_t before = gSetupSettings->getTsPressure();
    EXPECT_EQ(gTouchScreenDevice->pressure(), before) << "the start-up handed the stored pressure over";
    gSetupSettings->setTsPressure(before + 123);
    EXPECT_TRUE(applyTouchSettings());  // as the setup page's save does
    EXPECT_EQ(gTouchScreenDevice->pressure(), before + 123);
    gSetupSettings->setTsPressure(before);
    EXPECT_TRUE(applyTouchSettings());
}

// The USB mouse's button touches the screen at the tip of its arrow, and its release lifts the
// touch there.
void usbMouseTouchesTheInputRing()
{
    drainInput();
    gUsbMouse.mX = 400;
    gUsbMouse.mY = 300;
    for (uint8_t buttons : {1, 0}) {
        const uint8_t report[UsbMouse::kReportSize] = {buttons, 0, 0};
        gUsbMouse.handleReport(report, sizeof report);
        InputEvent event;
        ASSERT_TRUE(readInputEvent(event)) << int(buttons);
        EXPECT_EQ(event.kind, buttons != 0 ? InputEvent::TouchDown : InputEvent::TouchUp);
        EXPECT_EQ(event.value, 400 - UsbMouse::kTouchOffsetX);
        EXPECT_EQ(event.y, 300 - UsbMouse::kTouchOffsetY);
        EXPECT_EQ(event.screen, 1);
    }
    EXPECT_FALSE(isTouchDown()) << "the touch screen saw the touch end";
    drainInput();
}

// The clock chip is the model over the host's local time, and its date and time texts (the data
// files' headers) are in the display's formats.
void clockAnswersFromTheHostsTime()
{
    const std::time_t now = std::time(nullptr) + static_cast<std::time_t>(hostClockOffset());
    const std::tm local = *std::localtime(&now);
    EXPECT_EQ(readClockField(6) + 2000, local.tm_year + 1900);
    EXPECT_EQ(readClockField(5), local.tm_mon + 1);
    EXPECT_EQ(readClockField(4), local.tm_mday);
    EXPECT_EQ(getDateText().length(), 10u);
    EXPECT_EQ(getTimeText().length() >= 9u, true);
    // A new camera image takes its capture time from the host's local time, which the wiring
    // hands to the geometry.
    MathVideoImage image;
    CaptureTime captured;
    image.getDateTime(captured);
    const std::time_t taken = std::time(nullptr);
    const std::tm hostTime = *std::localtime(&taken);
    EXPECT_EQ(captured.yearsSince1900, hostTime.tm_year);
    EXPECT_EQ(captured.dayOfYear, hostTime.tm_yday);
}

const Links kDevicesLinks{
    {"touch cursor", touchCursorFollowsTheSetting},
    {"touch pressure", touchPressureReachesTheDevice},
    {"USB mouse", usbMouseTouchesTheInputRing},
    {"clock", clockAnswersFromTheHostsTime},
};

}  // namespace
}  // namespace wiring
