#pragma once
// The print page: what the PRINT key does, where reports go and which template, the column
// separators, the page length, the printer control codes sent around each line and page, and the
// labels and units of the sent data lines.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <array>

class SetupCenterPrintWindow : public SetupPage {
public:
    enum Value {
        kPrintButton,
        kDestination,
        kReportType,
        kLinesPerPage,
        kSeparators,
        kPreLine,
        kPostLine,
        kPreForm,
        kPostForm,
        kIncludeLabels,
        kPrintUnits,
        kValueCount
    };

    SetupCenterPrintWindow();
    ~SetupCenterPrintWindow() override;

    void save() override;
    void load() override;

    Control* value(Value which) const { return mValues[which].isValid() ? &*mValues[which] : nullptr; }

private:
    std::array<CountPtr<Control>, kValueCount> mValues;
};

CountPtr<Control> makePrintPage();
