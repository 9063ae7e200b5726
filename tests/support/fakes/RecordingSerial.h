#pragma once
// The shared fake of the serial ports: the printer cable's calls in order ("open;", "text:<text>;",
// "close;"), the sends, and the gauge's answer. Installed while it lives.

#include "services/Serial.h"

#include <functional>
#include <string>

class RecordingSerial : public Serial {
public:
    RecordingSerial() { setSerial(this); }
    ~RecordingSerial() override { setSerial(nullptr); }
    RecordingSerial(const RecordingSerial&) = delete;
    RecordingSerial& operator=(const RecordingSerial&) = delete;

    bool connectPrinter() override
    {
        printer += "open;";
        return printerAnswers;
    }
    bool printText(const char* text) override
    {
        printer += std::string("text:") + text + ";";
        printed += text;
        if (onPrintText)
            onPrintText();
        return printerAnswers;
    }
    bool removePrinter() override
    {
        printer += "close;";
        return printerAnswers;
    }

    void sendAllFeatures() override { ++sendAlls; }
    void sendValue(char letter) override { sentValues += letter; }

    bool readGauge(int32_t axis, double& value, bool& error) override
    {
        gaugeAxes += std::to_string(axis);
        value = gaugeValue;
        error = gaugeError;
        return gaugeAnswers;
    }

    std::string printer;  // the printer cable's calls
    std::string printed;  // the texts printed, joined
    bool printerAnswers = true;
    std::function<void()> onPrintText;  // runs inside each printText

    int sendAlls = 0;
    std::string sentValues;  // the letters of sendValue

    std::string gaugeAxes;  // the axes read, in order
    bool gaugeAnswers = true;
    double gaugeValue = 0;
    bool gaugeError = false;
};
