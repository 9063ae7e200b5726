#include "devices/DeviceBringUp.h"

#include "devices/DeviceHost.h"
#include "devices/Keypad.h"
#include "devices/ScreenSaver.h"
#include "devices/Sound.h"
#include "devices/TouchScreen.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "misc/TimerCmdList.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "platform/ini/ProfileFile.h"
#include "services/AxisBoard.h"
#include "services/Probes.h"
#include "services/Serial.h"
#include "services/Video.h"
#include "text/TextList.h"

#include <new>

uint32_t gLastActivityTick = 0;
BoardInfo gBoardInfo;

namespace {

const char* const kIniFile = "tarvo.ini";
const char* const kEncoderFile = "Encoder.5Es";

// Creates a device singleton when it does not exist yet; false when it cannot be had.
template <class T>
bool createDevice(T*& device, const char* failure)
{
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
    device = nullptr;
}

bool chooseBoard()
{
    AxisBoard& board = axisBoard();
    if (platform::unitProfileReadInt(kIniFile, "AxisBd", "UseAxisBoard", 0) == 1)
        board.detectAxisBoard();
    if (board.isBoardPresent())
        return true;
    if (platform::unitProfileReadInt(kIniFile, "AxisBd", "usb_on", 0) == 1) {
        if (!board.createEmulatedBoard(AxisBoard::kUsbCounter)) {
            logLine("Unable to locate USB Axis Board");
            return false;
        }
        return true;
    }
    if (!board.createEmulatedBoard(AxisBoard::kEmulatedCnc)) {
        logLine("Unable to locate Axis Board");
        return false;
    }
    return true;
}

// A board whose start failed stays in use; its failure is in the log.
void startBoard()
{
    AxisBoard& board = axisBoard();
    const bool off[4] = {false, false, false, false};
    board.initializeBoard(false);
    board.resetCounters();
    board.startReferenceMarkSearch(off, off, off, false, false);
}

}  // namespace

bool initializeHardware()
{
    gBoardInfo.scale = "???";
    gBoardInfo.serialNumber = "???";
    gBoardInfo.memory = "???";
    gBoardInfo.description = "???";

    if (!createDevice(gAudioDevice, "Unable to create AudioDevice") ||
        !createDevice(gTouchScreenDevice, "Unable to create TouchScreenDevice") ||
        !createDevice(gKeypadDevice, "Unable to create KeypadDevice") ||
        !createDevice(gTsManager, "Unable to create TsManager") ||
        !createDevice(gKeypadManager, "Unable to create KeypadManager"))
        return false;

    if (!chooseBoard())
        return false;
    startBoard();
    setBoardServiceHook(&serviceBoard);

    gLastActivityTick = deviceTickCount();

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
    // Only the settings say whether the positions come from the gauge box, and so which of the
    // fallback boards counts: the demonstration stage's or the gauge's.
    if (axisBoard().useFallbackBoard(gSystemConfig.isGaugeConfigured()))
        startBoard();
    loadEncoderSetupFile();
    serial().openSerialPort0();
    video().startImageControl();
    setBoardInfoDefaults();
    if (gSystemConfig.isFull3D()) {
        probes().loadTouchProbeSettings();
        axisBoard().setProbeSource(2);
        axisBoard().enableProbeInput(true);
    }
    if (gKeypadDevice != nullptr)
        gKeypadDevice->loadKeyFunctions();
    return true;
}

void shutdownHardware()
{
    serial().closeSerialPorts();
    axisBoard().stopBoardThreads();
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
    gBoardInfo.revision = 0x80;
    for (String& s : gBoardInfo.signalType)
        s = "1Vpp";
    gBoardInfo.description += ", ";
    gBoardInfo.description += lookupText("revision");
    gBoardInfo.description += " ";
    gBoardInfo.description += int(gBoardInfo.revision & 0x0F);
}

bool isBoardRevisionClass8() { return ((gBoardInfo.revision >> 4) & 0x0F) == 8; }

void loadEncoderSetupFile()
{
    if (!gSetupSettings.isValid())
        return;
    const bool pci = axisBoard().isPciBoard();
    const int32_t offsetDefault = pci ? 2560 : 128;
    for (int32_t axis = 0; axis < 4; ++axis) {
        char section[16] = "Encoder_";
        section[8] = char('1' + axis);
        section[9] = '\0';
        auto read = [&](const char* key, int32_t def) {
            return platform::unitProfileReadInt(kEncoderFile, section, key, def);
        };
        SetupSettings& s = *gSetupSettings;
        int32_t ttl = read("TTL", 1);
        s.setEncoderType(axis, ttl != 0 ? 0 : 1);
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

void serviceBoard()
{
    if (axisBoard().isCncBoard())
        axisBoard().serviceCncBoard();
}

void setIoServicing(bool on) { logLine(on ? "IoServicing Enabled" : "IoServicing disabled"); }
