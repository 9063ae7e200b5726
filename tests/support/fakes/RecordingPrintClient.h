#pragma once
// The shared fake of the printed report's outputs: the serial printer's calls in order ("open;",
// "text:<text>;", "close;") and the ids of the image features whose pictures were asked for.
// Installed while it lives.

#include "features/core/Feature.h"
#include "reports/PrintClient.h"
#include "services/ScopedService.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class RecordingPrintClient : public PrintClient {
public:
    void connectSerialPrinter() override { printer += "open;"; }
    void printSerialText(const char* text) override
    {
        printer += std::string("text:") + text + ";";
        printed += text;
        if (onPrintText)
            onPrintText();
    }
    void removeSerialPrinter() override { printer += "close;"; }
    void printFeatureImage(const CountPtr<Feature>& feature) override
    {
        images.push_back(feature.isValid() ? feature->getId() : -1);
    }

    std::string printer;                // the serial printer's calls
    std::string printed;                // the texts printed, joined
    std::function<void()> onPrintText;  // runs inside each printSerialText
    std::vector<int32_t> images;        // the image features asked for, by id

private:
    ScopedService<PrintClient> mInstalled{this, printClient, setPrintClient};
};
