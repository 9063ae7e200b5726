#pragma once
// The shared fake of the serial ports: the sends, the gauge's answer and port 0's line settings. Installed while it lives.

#include "services/ScopedService.h"
#include "services/Serial.h"

#include <string>
#include <vector>

class RecordingSerial : public Serial {
public:
    void sendValue(char letter) override { sentValues += letter; }

    bool displayedPosition(double& x, double& y, double& z) override
    {
        ++displayedAsked;
        if (!displayedAnswers)
            return false;
        x = displayed[0];
        y = displayed[1];
        z = displayed[2];
        return true;
    }

    bool readGauge(int32_t axis, double& value, bool& error) override
    {
        gaugeAxes += std::to_string(axis);
        value = gaugeValue;
        error = gaugeError;
        return gaugeAnswers;
    }

    bool configureSerialPort(int32_t baud, int32_t dataBits, int32_t parity, int32_t stopBits,
                             int32_t handshake) override
    {
        lines.push_back(std::to_string(baud) + " " + std::to_string(dataBits) + " " + std::to_string(parity) + " " +
                        std::to_string(stopBits) + " " + std::to_string(handshake));
        return lineAnswers;
    }

    // The DRO's position: none until a test gives one.
    bool displayedAnswers = false;
    double displayed[3] = {0.0, 0.0, 0.0};
    int displayedAsked = 0;
    std::string sentValues;  // the letters of sendValue

    std::string gaugeAxes;  // the axes read, in order
    bool gaugeAnswers = true;
    double gaugeValue = 0;
    bool gaugeError = false;

    std::vector<std::string> lines;  // port 0's line settings, "baud bits parity stop handshake"
    bool lineAnswers = true;

private:
    ScopedService<Serial> mInstalled{this, serial, setSerial};
};
