// What the devices ask of the toolkit and the program manager above them: the paint scheduler's
// display switch, the modal state, the message box and whether a program runs; of the main
// screens their state and of the current coordinate system its raw counts.
#include "tarvo/Wiring.h"

#include "devices/DeviceLinks.h"
#include "devices/HostClockChip.h"
#include "features/Feature.h"
#include "features/FeatureList.h"
#include "geometry/Datum.h"
#include "programs/ProgramManager.h"
#include "screens/MainHandlers.h"
#include "screens/MainState.h"
#include "screens/MainWindow.h"
#include "serial/GaugeInput.h"
#include "serial/SerialPorts.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/Window.h"

namespace {

class ProductDeviceLinks final : public DeviceLinks {
public:
    void displayOff() override { gPaintScheduler.displayOff(); }
    void displayOn() override { gPaintScheduler.displayOn(); }
    bool isDisplayOn() override { return gPaintScheduler.isDisplayOn(); }
    bool isModalActive() override { return gModalActive; }
    bool isProgramRunning() override { return gProgramManager.isRunning(); }

    bool isFeatureListShown() override { return gFeatureList.isValid() && gFeatureList->getDisp(); }
    bool isMeasuring() override { return gMeasuring; }
    bool isAutoDroOn() override { return gAutoDroEnabled; }
    bool areMainScreensBuilt() override { return gMainStarted && gMainWindow.isValid(); }
    bool isMainScreenStartupPending() override { return isMainStartupPending(); }

    bool hasCurrentDatum() override { return gDatum.isValid(); }
    void setDatumStatusValues(const int32_t status[4]) override
    {
        if (gDatum.isValid())
            gDatum->setStatusValues(status);
    }
    void setDatumRawAxisValue(int32_t axis, double value) override
    {
        if (gDatum.isValid())
            gDatum->setAxisCount(axis, value);
    }

    int32_t showMessageBox(const String& text, int32_t width, int32_t height, int32_t buttons) override
    {
        return ::showMessageBox(text, buttons, MessageBoxWindow::kKindBlue, 10, nullptr, true, width, height);
    }

    bool openSerialPort0() override { return ::openSerialPort0(); }
    void closeSerialPorts() override { ::closeSerialPorts(); }
    void attachMitutoyoGauge() override { ::attachMitutoyoGauge(); }
};

ProductDeviceLinks gDeviceLinks;

}  // namespace

// The clock chip of this host is the model over its local time.
void installDeviceLinks()
{
    setDeviceLinks(&gDeviceLinks);
    installHostClockChip();
}
void restoreDeviceLinks()
{
    removeHostClockChip();
    setDeviceLinks(nullptr);
}
