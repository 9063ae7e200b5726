/*
 * Decides which board object the global pointers gAxisBd and gAxisBdHw and the family pointer
 * gCncBd or gManualBd refer to. Creation builds a board for the type code and passes it to
 * useCncBoard or useManualBoard, which take a board only while none is selected. The exchange
 * between the fallback CNC board and the gauge board therefore stops the threads and resets the
 * pointers before it selects the other one. Both objects stay allocated, so the exchange can be
 * made again in either direction.
 */
#include "axisbd/core/BoardSelection.h"

#include "axisbd/core/CncBd.h"
#include "axisbd/core/EmbeddedManBd.h"
#include "axisbd/core/EmulatedBoards.h"
#include "axisbd/core/UsbCounterBoards.h"

#include <new>

namespace {

template <class Board>
Board* makeTyped(int32_t type)
{
    // A class that serves several type codes learns its own here; a failed allocation passes
    // through as null for useCnc or useManual to refuse.
    Board* board = new (std::nothrow) Board();
    if (board != nullptr)
        board->setBoardType(type);
    return board;
}

bool useCnc(CncBd* board)
{
    if (board == nullptr)
        return false;
    useCncBoard(board);
    return true;
}

// The gauge board once made, and the fallback CNC board while the gauge board stands in for it.
CncBd* gFallbackCnc = nullptr;
EmbeddedManBd* gGaugeBoard = nullptr;

bool useManual(ManualBd* board)
{
    if (board == nullptr)
        return false;
    useManualBoard(board);
    return true;
}

}  // namespace

void useCncBoard(CncBd* board)
{
    // A refused board is not deleted here; it stays with the caller.
    if (board == nullptr || isAxisBoardSelected())
        return;
    gCncBd = board;
    gAxisBd = board;
    gAxisBdHw = board->axisBdHw();
}

void useManualBoard(ManualBd* board)
{
    if (board == nullptr || isAxisBoardSelected())
        return;
    gManualBd = board;
    gAxisBd = board;
    gAxisBdHw = board->axisBdHw();
}

bool createEmulatedBoard(int32_t type)
{
    if (isAxisBoardSelected())
        return false;
    AxBdLog log;
    const char* text = nullptr;
    bool made = false;
    switch (type) {
    case kBoardPciCnc:
    case kBoardPci2DCnc:
    case kBoardPciDsp:
    case kBoardPci2DDsp:
    case kBoardIsaCnc:
        made = useCnc(makeTyped<EmuCncBd>(type));
        text = type == kBoardPciCnc     ? "Using Emulated PCI Cnc Axis Board"
               : type == kBoardPci2DCnc ? "Using Emulated PCI 2D Cnc Axis Board"
               : type == kBoardPciDsp   ? "Using Emulated PCI Dsp Axis Board"
               : type == kBoardPci2DDsp ? "Using Emulated PCI 2D Dsp Axis Board"
                                        : "Using Emulated ISA Cnc Axis Board";
        break;
    case kBoardUsbLinearScale:
        made = useManual(makeTyped<UsbFenBd>(type));
        text = "Using External Manual USB Fen Device";
        break;
    case kBoardUsbEncoder:
        made = useManual(makeTyped<LyxUsbBd>(type));
        text = "Using External Lyx Manual USB Device";
        break;
    case kBoardEmbeddedManual:
        made = useManual(new (std::nothrow) EmbeddedManBd());
        text = "Using Emulated Embedded Manual Axis Board";
        break;
    case kBoardEmbeddedCnc:
        made = useCnc(new (std::nothrow) EmuEmbeddedCncBd());
        text = "Using Emulated Embedded Cnc Axis Board";
        break;
    // Takes the manual codes and also a code not listed above, which keeps its own type but is
    // logged as ISA Manual.
    default:
        made = useManual(makeTyped<EmuManBd>(type));
        text = type == kBoardPciManual     ? "Using Emulated PCI Manual Axis Board"
               : type == kBoardPci2DManual ? "Using Emulated PCI 2D Manual Axis Board"
                                           : "Using Emulated ISA Manual Axis Board";
        break;
    }
    if (made)
        log.printf("%s", text);
    return made;
}

bool useFallbackBoard(bool gauge)
{
    if (!isAxisBoardSelected())
        return false;
    const bool onCnc = gAxisBd->getBoardType() == kBoardEmbeddedCnc && gAxisBd->isEmulatedBoard();
    const bool onGauge = gGaugeBoard != nullptr && gAxisBd == gGaugeBoard;
    // With gauge only onCnc counts; without it the gauge board must be in use and a CNC board must
    // be remembered.
    if (gauge ? !onCnc : !onGauge || gFallbackCnc == nullptr)
        return false;
    if (gauge) {
        if (gGaugeBoard == nullptr)
            gGaugeBoard = new (std::nothrow) EmbeddedManBd();
        // Tested before the threads stop, so a failed allocation leaves the CNC board in use.
        if (gGaugeBoard == nullptr)
            return false;
        gGaugeBoard->standInForCnc(true);
        // Saved now because resetBoardPointers puts the default back into gCncBd.
        gFallbackCnc = gCncBd;
    }
    stopBoardThreads();
    resetBoardPointers();
    AxBdLog log;
    if (gauge) {
        useManualBoard(gGaugeBoard);
        log.printf("Using Emulated Embedded Manual Axis Board for the serial gauge");
    } else {
        useCncBoard(gFallbackCnc);
        // Cleared so that a repeated call without gauge is refused; the next switch to the gauge
        // board sets it again.
        gFallbackCnc = nullptr;
        log.printf("Using Emulated Embedded Cnc Axis Board");
    }
    return true;
}
