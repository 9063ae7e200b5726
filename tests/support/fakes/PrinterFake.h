#pragma once
// The shared fake of the USB printer: the model name and text capability a test gives it, and
// how often each was asked. Installed while it lives.

#include "services/Printer.h"
#include "services/ScopedService.h"
#include "string/String.h"

#include <string>

class PrinterFake : public Printer {
public:
    bool printerModel(String& out) override
    {
        ++modelQuestions;
        if (!modelAnswers)
            return false;
        out = String(model.c_str());
        return true;
    }
    int32_t printerTextCapable() override
    {
        ++textQuestions;
        return textCapable;
    }

    bool modelAnswers = true;
    std::string model;
    int32_t textCapable = -1;
    int modelQuestions = 0;
    int textQuestions = 0;

private:
    ScopedService<Printer> mInstalled{this, printer, setPrinter};
};
