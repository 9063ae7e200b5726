#pragma once
// A Mitutoyo gauge interface box on port 0: the device polls it with "A", keeps the X, Y and Z
// values of its reply lines, flags the axes its error replies name and clears errors with "C0".
// The board layer reads an axis with device command 0.

#include "serial/Rs232Device.h"

#include <cstdint>
#include <string>
#include <vector>

class Rs232MitutoyoDevice : public Rs232TextDevice {
public:
    struct Axis {
        double value = 0.0;
        bool error = false;
    };
    enum Request { kNone = 0, kValues = 1, kClear = 2 };

    Rs232MitutoyoDevice() : Rs232TextDevice(kMitutoyo, "Mitutoyo", 256) {}

    // 0: the axis record (argument 0-2) to data (an Axis), its error flag cleared; 3: the port
    // and the setup's serial page to the box's 9600 7E1, false so the others hear it too.
    bool handleCommand(int32_t code, int32_t argument, void* data) override;
    void service() override;

    int32_t getRequest() const { return mRequest; }
    uint32_t getDeadline() const { return mDeadline; }

protected:
    void handleLine(const char* line) override;

private:
    void sendRequest(int32_t request);
    void replied(int32_t request);
    // By difference, so a deadline holds across the tick counter's wrap.
    static bool hasPassed(uint32_t now, uint32_t deadline) { return int32_t(now - deadline) > 0; }

    Axis mAxes[3];
    uint32_t mDeadline = 0;
    int32_t mTimeouts = 0;
    bool mReportTimeouts = true;
    bool mReplyReceived = false;
    int32_t mRequest = kNone;
};

// The simulated gauge box's resolution (mm a stage unit): "Resolution" of "tarvo.ini" section
// "SimulatedGauge", above 0 and at most kMaxGaugeResolution; anything else keeps the default and
// is named in problems.
constexpr double kDefaultGaugeResolution = 0.0005;
constexpr double kMaxGaugeResolution = 1.0;
double readSimulatedGaugeResolution(std::vector<std::string>& problems);

// Start-up with the gauge configured: port 0's other devices reset, the gauge attached and told
// the serial settings changed.
void attachMitutoyoGauge();
// The shut-down's, after the ports are gone.
void releaseMitutoyoGauge();
// The board layer's read of axis 0-2 through device command 0; false when nothing answered.
bool readGaugeAxis(int32_t axis, double& value, bool& error);
