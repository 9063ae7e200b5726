/*
 * Creates the device singletons, hooks the idle callbacks and fills the board information and
 * encoder settings. initializeHardware comes first and leaves placeholders in gBoardInfo;
 * initializeHardwareDevices replaces them and loads the key functions. Creation skips what already
 * exists, and shutdownHardware nulls the device pointers, so the bring-up can run again
 * afterwards.
 */
#include "devices/DeviceBringUp.h"

#include "devices/DeviceHost.h"
#include "devices/Keypad.h"
#include "devices/ScreenSaver.h"
#include "devices/Sound.h"
#include "devices/TouchScreen.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "misc/TimerCmdList.h"
#include "module/OtLog.h"
#include "platform/ini/ProfileFile.h"
#include "text/TextList.h"

#include <new>

uint32_t gLastActivityTick = 0;
BoardInfo gBoardInfo;

namespace {

const char* const kEncoderFile = "Encoder.5Es";

// Creates a device singleton when it does not exist yet; false when it cannot be had.
template <class T>
bool createDevice(T*& device, const char* failure)
{
    // An existing device is kept, so a repeated bring-up neither leaks it nor loses its state.
    if (device == nullptr)
        device = new (std::nothrow) T();
    if (device == nullptr) {
        logLine(failure);
        return false;
    }
    return true;
}

template <class T>
void deleteDevice(T*& device)
{
    delete device;
    // Without the null, createDevice would take the dangling pointer for a live device at the next
    // bring-up.
    device = nullptr;
}

}  // namespace

bool initializeHardware()
{
    gBoardInfo.scale = "???";
    gBoardInfo.serialNumber = "???";
    gBoardInfo.memory = "???";
    gBoardInfo.description = "???";

    // The chain stops at the first failure, which createDevice logs. Devices made before it stay
    // until shutdownHardware deletes them.
    if (!createDevice(gAudioDevice, "Unable to create AudioDevice") ||
        !createDevice(gTouchScreenDevice, "Unable to create TouchScreenDevice") ||
        !createDevice(gKeypadDevice, "Unable to create KeypadDevice") ||
        !createDevice(gTsManager, "Unable to create TsManager") ||
        !createDevice(gKeypadManager, "Unable to create KeypadManager"))
        return false;

    // The idle time is counted from here; left at 0, it would include the whole time the tick
    // counter had already run.
    gLastActivityTick = deviceTickCount();

    // Removing before adding keeps a second bring-up from registering the callback twice.
    removeIdleCallback(&touchCursorIdle);
    addIdleCallback(&touchCursorIdle, nullptr);

    if (gScreenSaver == nullptr)
        gScreenSaver = new (std::nothrow) RandomBoxScreenSaver();
    if (gScreenSaver == nullptr) {
        logLine("Unable to create ScreenSaver");
        return false;
    }
    // The saver starts only when its time-out is checked, so the check runs on every idle tick.
    removeIdleCallback(&ScreenSaver::checkTimeout);
    addIdleCallback(&ScreenSaver::checkTimeout, gScreenSaver);
    return true;
}

bool initializeHardwareDevices()
{
    setBoardInfoDefaults();
    // The pointer is null when initializeHardware has not run or failed before the keypad.
    if (gKeypadDevice != nullptr)
        gKeypadDevice->loadKeyFunctions();
    return true;
}

// The saver is stopped but not deleted: gScreenSaver stays set, and the next initializeHardware
// reuses it and hooks its time-out check again.
void shutdownHardware()
{
    // The saver and the bring-up's idle callbacks outlive the devices: left on, a saver running at
    // the end would go on drawing over the next start-up's screen.
    if (gScreenSaver != nullptr)
        gScreenSaver->stop();
    removeIdleCallback(&ScreenSaver::checkTimeout);
    removeIdleCallback(&touchCursorIdle);
    deleteDevice(gAudioDevice);
    deleteDevice(gTouchScreenDevice);
    deleteDevice(gKeypadDevice);
    deleteDevice(gTsManager);
    deleteDevice(gKeypadManager);
}

void setBoardInfoDefaults()
{
    gBoardInfo.scale = "0.01m";
    gBoardInfo.memory = "32MB";
    gBoardInfo.serialNumber = "00000000";
    gBoardInfo.description = lookupText("Pellmark");
    // 0x80 splits into class 8 and revision 0, so isBoardRevisionClass8 holds for these defaults
    // and the description ends in 0.
    gBoardInfo.revision = 0x80;
    for (String& s : gBoardInfo.signalType)
        s = "1Vpp";
    gBoardInfo.description += ", ";
    gBoardInfo.description += lookupText("revision");
    gBoardInfo.description += " ";
    gBoardInfo.description += int(gBoardInfo.revision & 0x0F);
}

bool isBoardRevisionClass8() { return ((gBoardInfo.revision >> 4) & 0x0F) == 8; }

void loadEncoderSetupFile(bool pci)
{
    if (!gSetupSettings.isValid())
        return;
    // Used below only for axes whose TTL entry is 0 or on boards that are not PCI; the PCI branch
    // for TTL writes its offsets itself.
    const int32_t offsetDefault = pci ? 2560 : 128;
    for (int32_t axis = 0; axis < 4; ++axis) {
        char section[16] = "Encoder_";
        // The digit goes right after the eight characters of "Encoder_", so axis 0 reads section
        // Encoder_1 and axis 3 Encoder_4.
        section[8] = char('1' + axis);
        section[9] = '\0';
        auto read = [&](const char* key, int32_t def) {
            return platform::unitProfileReadInt(kEncoderFile, section, key, def);
        };
        SetupSettings& s = *gSetupSettings;
        // A missing entry counts as TTL. The stored type is the reverse of the entry: nonzero
        // gives type 0, and 0 gives type 1.
        int32_t ttl = read("TTL", 1);
        s.setEncoderType(axis, ttl != 0 ? 0 : 1);
        // A TTL encoder on a PCI board gets fixed values, and the section's gain, offset,
        // impedance and interpolation entries are not read. Interpolation is 0 here, against a
        // default of 2 below.
        if (ttl != 0 && pci) {
            s.setGain0Deg(axis, 255);
            s.setGain90Deg(axis, 255);
            s.setOffset0Deg(axis, 2560);
            s.setOffset90Deg(axis, 2560);
            s.setImpedance(axis, 3);
            s.setInterpolation(axis, 0);
            continue;
        }
        s.setGain0Deg(axis, uint16_t(read("0_deg_gain", 255)));
        s.setGain90Deg(axis, uint16_t(read("90_deg_gain", 255)));
        s.setOffset0Deg(axis, uint16_t(read("0_deg_offset", offsetDefault)));
        s.setOffset90Deg(axis, uint16_t(read("90_deg_offset", offsetDefault)));
        s.setImpedance(axis, uint16_t(read("Impedence", 3)));
        s.setInterpolation(axis, uint16_t(read("Interpolation", 2)));
    }
}

void setIoServicing(bool on) { logLine(on ? "IoServicing Enabled" : "IoServicing disabled"); }
