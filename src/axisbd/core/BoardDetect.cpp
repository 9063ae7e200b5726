// The probing of the installed boards. On each bus the CNC class is tried first: its hardware
// access opens the driver and learns whether the board carries a DSP; a board without one is
// probed again as the manual board of that bus. A probed board that does not become the board in
// use is deleted at once, which closes its device.
#include "axisbd/core/BoardDetect.h"

#include "axisbd/core/BoardSelection.h"
#include "axisbd/core/IsaCncBd.h"
#include "axisbd/core/IsaManBd.h"
#include "axisbd/core/PciCncBd.h"
#include "axisbd/core/PciManBd.h"

#include <new>

namespace {

AxBdLog gDetectLog;

const char* pciCncKind(int32_t type)
{
    switch (type) {
    case kBoardPciDsp:
        return "PCI Dsp ";
    case kBoardPci2DCnc:
        return "PCI 2D Cnc ";
    case kBoardPci2DDsp:
        return "PCI 2D Dsp ";
    default:
        return "PCI Cnc ";
    }
}

// "<kind>[OEM ]Axis Board found"
void logFound(const char* kind, bool oem) { gDetectLog.printf("%s%sAxis Board found", kind, oem ? "OEM " : ""); }

void probePci()
{
    PciCncBd* cnc = new (std::nothrow) PciCncBd();
    if (cnc == nullptr || !cnc->isBoardPresent()) {
        delete cnc;
        return;
    }
    if (cnc->hasDsp()) {
        useCncBoard(cnc);
        logFound(pciCncKind(cnc->getBoardType()), cnc->isOemBoard());
        return;
    }
    delete cnc;
    PciManBd* manual = new (std::nothrow) PciManBd();
    if (manual == nullptr || !manual->isBoardPresent()) {
        delete manual;
        return;
    }
    useManualBoard(manual);
    logFound(manual->getBoardType() == kBoardPci2DManual ? "PCI 2D Manual " : "PCI Manual ", manual->isOemBoard());
}

void probeIsa()
{
    IsaCncBd* cnc = new (std::nothrow) IsaCncBd();
    if (cnc == nullptr || !cnc->isBoardPresent()) {
        delete cnc;
        return;
    }
    if (cnc->hasDsp()) {
        useCncBoard(cnc);
        gDetectLog.printf("ISA Cnc Axis Board found");
        return;
    }
    delete cnc;
    IsaManBd* manual = new (std::nothrow) IsaManBd();
    if (manual == nullptr || !manual->isBoardPresent()) {
        delete manual;
        return;
    }
    useManualBoard(manual);
    gDetectLog.printf("ISA Manual Axis Board found");
}

}  // namespace

void detectAxisBoard()
{
    // Selection runs once: a board in use stays.
    if (isAxisBoardSelected())
        return;
    probePci();
    if (!isAxisBoardSelected())
        probeIsa();
    if (!isAxisBoardSelected())
        gDetectLog.printf("Unable to locate Axis Board!");
}
