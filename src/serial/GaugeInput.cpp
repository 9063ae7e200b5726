/*
 * Polls a gauge box on port 0 and keeps the last value and error flag of each axis. service() runs
 * the timing: it sends a request, waits for its deadline and chooses the next one, while
 * handleLine() stores what arrives and calls replied(), which brings that deadline forward. The
 * two meet in mRequest, mReplyReceived and mDeadline. Readers do not touch the port:
 * readGaugeAxis() fetches the stored record through a device command. Attaching creates the single
 * device, and on an emulated port also the simulated box.
 */
#include "serial/GaugeInput.h"

#include "clientex/DemoStage.h"
#include "devices/DeviceHost.h"
#include "misc/SetupSettings.h"
#include "module/OtLog.h"
#include "platform/ini/ProfileFile.h"
#include "platform/serial/GaugeBox.h"
#include "serial/Rs232PortTable.h"
#include "serial/WinRs232PortHandler.h"
#include "services/Toolkit.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kValuesWaitMs = 3000;
constexpr uint32_t kClearWaitMs = 5;
constexpr int32_t kTimeoutsBeforeMessage = 3;
constexpr int32_t kTokenSize = 256;
constexpr int32_t kMessageButtonsOkDisable = 7;

// The start of an error line and the axes it marks. The text is compared as a prefix, so anything
// after it is ignored.
struct ErrorReply {
    const char* text;
    bool axes[3];
};
const ErrorReply kErrorReplies[] = {
    {"NG05", {true, true, true}},    {"NG07", {true, true, true}},    {"NG08", {true, true, true}},
    {"X E20", {true, false, false}}, {"X F30", {true, false, false}}, {"Y E20", {false, true, false}},
    {"Y F30", {false, true, false}}, {"Z E20", {false, false, true}}, {"Z F30", {false, false, true}},
};

int32_t axisOf(char letter) { return letter == 'X' ? 0 : letter == 'Y' ? 1 : letter == 'Z' ? 2 : -1; }

Rs232MitutoyoDevice* gGauge = nullptr;

}  // namespace

bool Rs232MitutoyoDevice::handleCommand(int32_t code, int32_t argument, void* data)
{
    if (!mEnabled)
        return false;
    if (code == 0) {
        if (data == nullptr || argument < 0 || argument > 2)
            return false;
        *static_cast<Axis*>(data) = mAxes[argument];
        // Reading acknowledges the error: the caller's copy keeps the flag, and the next read
        // shows it clear unless another error reply came in between.
        mAxes[argument].error = false;
        return true;
    }
    if (code == 3) {
        // Handshake 0: RTS/CTS.
        gRs232PortTable.configure(0, 9600, 7, 2, 1, 0);
        if (gSetupSettings.isValid()) {
            if (gSetupSettings->getPrintDestination() == 1)
                gSetupSettings->setPrintDestination(0);
            gSetupSettings->setBaudRate("3");
            gSetupSettings->setWordLength("0");
            gSetupSettings->setParity("2");
            gSetupSettings->setStopBits("0");
        }
    }
    return false;
}

// The deadline is taken after the send. For values it is the longest wait for a reply; for a clear
// it is only the short pause before the next step.
void Rs232MitutoyoDevice::sendRequest(int32_t request)
{
    mRequest = request;
    send(request == kValues ? "A\r\n" : "C0\r\n");
    mDeadline = deviceTickCount() + (request == kValues ? kValuesWaitMs : kClearWaitMs);
}

// Periodic step of the polling. It sends at most one request a call and does nothing until the
// deadline has passed, so it does not wait for the box.
void Rs232MitutoyoDevice::service()
{
    if (!mEnabled)
        return;
    if (mRequest == kNone) {
        sendRequest(kValues);
        return;
    }
    if (!hasPassed(deviceTickCount(), mDeadline))
        return;
    if (mRequest == kClear) {
        // A reply flagged during kClear means that an error line came in, so a clear is sent, and
        // sent again if the box answers with another error. Once the pause passes without one,
        // polling for values resumes.
        const bool again = mReplyReceived;
        mReplyReceived = false;
        sendRequest(again ? kClear : kValues);
        return;
    }
    if (mReplyReceived) {
        // The flag is consumed here, so each reply counts for one request only.
        mReplyReceived = false;
    } else if (mReportTimeouts && ++mTimeouts > kTimeoutsBeforeMessage) {
        const int32_t answer =
            toolkit().showMessageBox(lookupText("MtiSerialTimeout"), 400, 170, kMessageButtonsOkDisable);
        mReportTimeouts = answer != MessageBoxWindow::kAnswerDisable;
        mTimeouts = 0;
    }
    sendRequest(kValues);
}

// Replaces the long reply deadline by a 5 ms pause, so a box that answers is polled again at once
// and not every 3 seconds.
void Rs232MitutoyoDevice::replied(int32_t request)
{
    mRequest = request;
    mReplyReceived = true;
    mDeadline = deviceTickCount() + kClearWaitMs;
}

void Rs232MitutoyoDevice::handleLine(const char* line)
{
    // Checked before the values, because "X E20" also looks like an X token and strtod would turn
    // "E20" into 0, overwriting the last good value.
    for (const ErrorReply& reply : kErrorReplies) {
        if (std::strncmp(line, reply.text, std::strlen(reply.text)) == 0) {
            // Flags are only added here; an axis the reply does not name keeps an error that has
            // not been read yet.
            for (int32_t axis = 0; axis < 3; ++axis)
                mAxes[axis].error = mAxes[axis].error || reply.axes[axis];
            replied(kClear);
            return;
        }
    }
    char token[kTokenSize];
    int32_t length = 0;
    int32_t axis = -1;
    // The loop has no end condition of its own because the terminating zero must still close the
    // last token. "X 12.5,Y -3" stores 12.5 for X at the comma and -3 for Y at the zero.
    for (const char* p = line;; ++p) {
        if (*p == ',' || *p == '\0') {
            token[length] = '\0';
            // A value the box cannot have (inf, nan, beyond a double) keeps the last one.
            if (length > 2 && axis >= 0) {
                // Skips the axis letter and the one character after it; the length test above
                // ensures that something follows.
                const double value = std::strtod(token + 2, nullptr);
                if (std::isfinite(value))
                    mAxes[axis].value = value;
            }
            length = 0;
            if (*p == '\0')
                break;
            continue;
        }
        if (length == 0) {
            // Characters before an axis letter are not part of a token.
            const int32_t letter = axisOf(*p);
            if (letter < 0)
                continue;
            axis = letter;
        }
        // Keeps one place for the zero. A token that is too long drops the rest of the line
        // without reporting a reply, so the request runs on to its deadline.
        if (length + 1 >= kTokenSize)
            return;
        token[length++] = *p;
    }
    replied(kValues);
}

namespace {

// On an emulated port 0 the box at the other end is the simulated one, reading the simulated
// stage.
void attachSimulatedGaugeBox()
{
    // The cast gives null both for no handler and for a handler of another kind. A port that
    // already has a peer keeps it, so attaching again is harmless.
    auto* port = dynamic_cast<WinRs232PortHandler*>(gRs232PortTable.getHandler(0));
    if (port == nullptr || !port->isEmulated() || port->hasEmulatedPeer())
        return;
    std::vector<std::string> problems;
    const double resolution = readSimulatedGaugeResolution(problems);
    for (const std::string& line : problems)
        gOtLog.printf("%s", line.c_str());
    port->attachEmulatedPeer(new (std::nothrow) platform::GaugeBox(readSimulatedStage, resolution));
}

}  // namespace

// Accepts a number above 0 and up to kMaxGaugeResolution. A missing entry silently gives the
// default; an unreadable or out-of-range one is reported too.
double readSimulatedGaugeResolution(std::vector<std::string>& problems)
{
    char text[128] = {};
    double value = 0;
    const platform::ProfileValue read =
        platform::unitProfileReadNumber("tarvo.ini", "SimulatedGauge", "Resolution", value, text, sizeof text);
    if (read == platform::ProfileValue::Read && value > 0 && value <= kMaxGaugeResolution)
        return value;
    if (read != platform::ProfileValue::Absent)
        problems.push_back(std::string("SimulatedGauge: bad value for Resolution: ") + text + ", ignored");
    return kDefaultGaugeResolution;
}

void attachMitutoyoGauge()
{
    if (gGauge == nullptr)
        gGauge = new (std::nothrow) Rs232MitutoyoDevice();
    if (gGauge == nullptr)
        return;
    // The port's devices are reset before the gauge is enabled, so the reset cannot undo the
    // enabling. Command 3 comes last because handleCommand ignores it unless the gauge is attached
    // and enabled.
    gRs232PortTable.resetDevices(0);
    gGauge->setEnabled(true, false);
    if (gGauge->getPort() == nullptr && !gRs232PortTable.attachDevice(gGauge, 0, false))
        return;
    attachSimulatedGaugeBox();
    gRs232PortTable.sendDeviceCommand(3, 0, nullptr, 0);
}

void releaseMitutoyoGauge()
{
    delete gGauge;
    // Cleared so that a later attach creates a new device and does not use the deleted one.
    gGauge = nullptr;
}

bool readGaugeAxis(int32_t axis, double& value, bool& error)
{
    Rs232MitutoyoDevice::Axis record;
    // On failure value and error keep what the caller had in them.
    if (!gRs232PortTable.sendDeviceCommand(0, axis, &record, 0))
        return false;
    value = record.value;
    error = record.error;
    return true;
}
