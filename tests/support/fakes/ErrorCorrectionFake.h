#pragma once
// The shared fake of the correction tables' load: counted, running the test's step when given.
// Installed while it lives.

#include "services/ErrorCorrection.h"
#include "services/ScopedService.h"

#include <functional>

class ErrorCorrectionFake : public ErrorCorrection {
public:
    void loadCorrectionTables() override
    {
        ++loads;
        if (onLoad)
            onLoad();
    }
    int loads = 0;
    std::function<void()> onLoad;

private:
    ScopedService<ErrorCorrection> mInstalled{this, errorCorrection, setErrorCorrection};
};
