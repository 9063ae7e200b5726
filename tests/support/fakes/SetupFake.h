#pragma once
// The shared fake of the setup centre: its answers as public members and a count of each request.
// Installed while it lives.

#include "services/ScopedService.h"
#include "services/Setup.h"

#include <functional>

class SetupFake : public Setup {
public:
    void makeSetupFrame() override { ++framesMade; }
    void saveSetupPage() override { ++pageSaves; }
    void reloadSetupPage() override { ++pageReloads; }
    bool isShownPage(const Control* page) override { return page != nullptr && page == shownPage; }
    void leaveSetupCentre() override
    {
        ++leaves;
        if (onLeave)
            onLeave();
    }
    bool isMiscSetupPageOpen() override { return miscPageOpen; }
    bool isSetupFinishing() override { return finishing; }
    void takeTsCalibration(const uint8_t*, int32_t rows, int32_t cols, int32_t pressure) override
    {
        calibrationRows = rows;
        calibrationCols = cols;
        calibrationPressure = pressure;
        ++calibrations;
    }
    void resumeSetupFinish() override { ++finishResumes; }
    bool isEncoderPageOpen() override { return encoderPageOpen; }
    int32_t selectedAxis() override { return axis; }
    void savePage() override { ++encoderSaves; }
    void loadPage() override { ++encoderLoads; }
    void runReportHeaderWindow() override { ++headerEdits; }

    const Control* shownPage = nullptr;
    bool miscPageOpen = false;
    bool finishing = false;
    bool encoderPageOpen = false;
    int32_t axis = 0;
    std::function<void()> onLeave;  // what leaving does besides being counted

    int framesMade = 0;
    int pageSaves = 0;
    int pageReloads = 0;
    int leaves = 0;
    int calibrations = 0;
    int32_t calibrationRows = 0;
    int32_t calibrationCols = 0;
    int32_t calibrationPressure = 0;
    int finishResumes = 0;
    int encoderSaves = 0;
    int encoderLoads = 0;
    int headerEdits = 0;

private:
    ScopedService<Setup> mInstalled{this, setupCentre, setSetupCentre};
};
