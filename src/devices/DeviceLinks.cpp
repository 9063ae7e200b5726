/*
 * Default answers for what the devices ask of the layers above, the pointer to the object in use,
 * and the text lookup. Most defaults log their name and return a fixed value, but a few do real
 * work: the display flag and blanking, the program state taken from the settings links, the serial
 * settings and the quit request. An installed object replaces them through its overrides.
 */
#include "devices/DeviceLinks.h"

#include "devices/DeviceHost.h"
#include "devices/ScreenPixels.h"
#include "misc/SettingsLinks.h"
#include "misc/SetupSettings.h"
#include "module/NotConnected.h"
#include "platform/host/Host.h"
#include "text/TextList.h"

void DeviceLinks::displayOff()
{
    logNotConnected("DeviceLinks::displayOff");
    mDisplayOn = false;
    // The far corner is given as size minus one because the rectangle includes its last column and
    // row.
    screenFillRect(0, 0, kScreenWidth - 1, kScreenHeight - 1, 0);
}

void DeviceLinks::displayOn()
{
    logNotConnected("DeviceLinks::displayOn");
    mDisplayOn = true;
}

bool DeviceLinks::isDisplayOn()
{
    logNotConnected("DeviceLinks::isDisplayOn");
    return mDisplayOn;
}

bool DeviceLinks::isProgramRunning()
{
    logNotConnected("DeviceLinks::isProgramRunning");
    // Passed on to the settings links instead of answering false, so a program state known there
    // still reaches the devices.
    return settingsLinks().isProgramRunning();
}

bool DeviceLinks::isModalActive()
{
    logNotConnected("DeviceLinks::isModalActive");
    return false;
}

int32_t DeviceLinks::showMessageBox(const String&, int32_t, int32_t, int32_t)
{
    logNotConnected("DeviceLinks::showMessageBox");
    // No box is shown; 1 differs from 4, the Cancel answer, so a caller does not take it as
    // cancelled.
    return 1;
}

bool DeviceLinks::isFeatureListShown()
{
    logNotConnected("DeviceLinks::isFeatureListShown");
    return false;
}

bool DeviceLinks::isMeasuring()
{
    logNotConnected("DeviceLinks::isMeasuring");
    return false;
}

bool DeviceLinks::isAutoDroOn()
{
    logNotConnected("DeviceLinks::isAutoDroOn");
    return true;
}

bool DeviceLinks::areMainScreensBuilt()
{
    logNotConnected("DeviceLinks::areMainScreensBuilt");
    return false;
}

bool DeviceLinks::isMainScreenStartupPending()
{
    logNotConnected("DeviceLinks::isMainScreenStartupPending");
    // Agrees with areMainScreensBuilt answering false: the screens are still to come.
    return true;
}

bool DeviceLinks::hasCurrentDatum()
{
    logNotConnected("DeviceLinks::hasCurrentDatum");
    return false;
}

void DeviceLinks::setDatumStatusValues(const int32_t*) { logNotConnected("DeviceLinks::setDatumStatusValues"); }
void DeviceLinks::setDatumRawAxisValue(int32_t, double) { logNotConnected("DeviceLinks::setDatumRawAxisValue"); }

bool DeviceLinks::openSerialPort0()
{
    // The validity check comes first because the settings object is used right after it; without
    // settings the port counts as not opened.
    logNotConnected("DeviceLinks::openSerialPort0");
    // Without the serial module the port's line settings still go to whoever takes them.
    return gSetupSettings.isValid() && gSetupSettings->configureSerialPort();
}

void DeviceLinks::attachMitutoyoGauge() { logNotConnected("DeviceLinks::attachMitutoyoGauge"); }
void DeviceLinks::closeSerialPorts() { logNotConnected("DeviceLinks::closeSerialPorts"); }

// Ends the host's message loop with exit code 0; without a host the call does nothing.
void DeviceLinks::closeMainWindow()
{
    if (Host* host = deviceHost())
        host->postQuit(0);
}

namespace {
DeviceLinks gDefaultDeviceLinks;
DeviceLinks* gDeviceLinks = &gDefaultDeviceLinks;
}  // namespace

DeviceLinks& deviceLinks() { return *gDeviceLinks; }

// The caller keeps ownership, so it must put null back before destroying its object.
void setDeviceLinks(DeviceLinks* links) { gDeviceLinks = links != nullptr ? links : &gDefaultDeviceLinks; }

// The choice goes by which table is loaded, not by whether it holds the key: once a current table
// exists, the English one is not consulted here.
String deviceText(const char* key)
{
    if (gCurrentText.isValid())
        return gCurrentText->getText(key);
    if (gEnglishText.isValid())
        return gEnglishText->getText(key);
    return String(key);
}
