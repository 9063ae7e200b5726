#include "devices/DeviceLinks.h"

#include "devices/DeviceHost.h"
#include "devices/ScreenPixels.h"
#include "misc/SettingsLinks.h"
#include "misc/SetupSettings.h"
#include "platform/host/Host.h"
#include "text/TextList.h"

void DeviceLinks::displayOff()
{
    mDisplayOn = false;
    screenFillRect(0, 0, kScreenWidth - 1, kScreenHeight - 1, 0);
}

void DeviceLinks::displayOn() { mDisplayOn = true; }
bool DeviceLinks::isDisplayOn() { return mDisplayOn; }
bool DeviceLinks::isProgramRunning() { return settingsLinks().isProgramRunning(); }
bool DeviceLinks::isModalActive() { return false; }
int32_t DeviceLinks::showMessageBox(const String&, int32_t, int32_t, int32_t) { return 1; }
bool DeviceLinks::isFeatureListShown() { return false; }
bool DeviceLinks::isMeasuring() { return false; }
bool DeviceLinks::isAutoDroOn() { return true; }
bool DeviceLinks::areMainScreensBuilt() { return false; }
bool DeviceLinks::isMainScreenStartupPending() { return true; }
bool DeviceLinks::hasCurrentDatum() { return false; }
void DeviceLinks::setDatumStatusValues(const int32_t*) {}
void DeviceLinks::setDatumRawAxisValue(int32_t, double) {}
bool DeviceLinks::getOpticalEdgeHold(int32_t*, int32_t*) { return false; }

bool DeviceLinks::openSerialPort0()
{
    // Without the serial module the port's line settings still go to whoever takes them.
    return gSetupSettings.isValid() && gSetupSettings->configureSerialPort();
}

void DeviceLinks::attachMitutoyoGauge() {}
void DeviceLinks::startImageControl() {}
void DeviceLinks::loadTouchProbeSettings() {}

void DeviceLinks::closeMainWindow()
{
    if (Host* host = deviceHost())
        host->postQuit(0);
}

namespace {
DeviceLinks gDefaultLinks;
DeviceLinks* gLinks = &gDefaultLinks;
} // namespace

DeviceLinks& deviceLinks() { return *gLinks; }

void setDeviceLinks(DeviceLinks* links) { gLinks = links != nullptr ? links : &gDefaultLinks; }

String deviceText(const char* key)
{
    if (gCurrentText.isValid())
        return gCurrentText->getText(key);
    if (gEnglishText.isValid())
        return gEnglishText->getText(key);
    return String(key);
}
