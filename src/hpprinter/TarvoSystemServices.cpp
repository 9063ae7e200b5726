/*
 * Supplies the printer kit with memory, time, waiting and status boxes, and gathers its output
 * bytes. The print buffer, its fill and the capture flag are shared by all services objects, so a
 * new object goes on filling where the last one stopped. displayPrinterStatus and busyWait meet in
 * mStatusShown: a new status arriving while the wait runs the main loop ends the wait. toDevice
 * appends to the buffer until dumpPrintBuffer writes it out and resets the fill.
 */
#include "hpprinter/TarvoSystemServices.h"

#include "clientex/MainLoop.h"
#include "devices/DeviceHost.h"
#include "hpprinter/PrintStatusListener.h"
#include "module/OtLog.h"
#include "platform/memory/ReserveArea.h"
#include "storage/File.h"
#include "string/String.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Shared by every services object and kept to the end of the program.
uint8_t* gPrintBuffer = nullptr;
uint32_t gPrintBufferFill = 0;
bool gCapturing = false;

// One row covers the statuses from first to last, both included. The key is looked up in the
// current text list.
struct StatusMessage {
    int32_t first;
    int32_t last;
    const char* key;
    int32_t buttonSet;
};

// The ranges do not overlap, so the order of rows does not matter. Status 12, for example, falls
// in 9 to 14 and shows "NoPrinterPenFound".
const StatusMessage kStatusMessages[] = {
    {2, 2, "PrintingCanceled", 4},     {3, 3, "PrinterOffline", 4},          {4, 4, "PrinterBusy", 4},
    {5, 5, "PrinterOutOfPaper", 4},    {6, 6, "PrinterCoverOpen", 4},        {7, 7, "PrinterError", 4},
    {8, 8, "NoPrinterFound", 4},       {9, 14, "NoPrinterPenFound", 4},      {15, 15, "UnsupportedPrinter", 4},
    {16, 17, "PrinterCommProblem", 4}, {18, 18, "PrinterLoadPaper", 2},      {19, 19, "PrinterJammed", 4},
    {20, 20, "PrinterWrongTray", 4},   {21, 21, "AcceptPrinterDefaults", 2}, {22, 22, "PrintContextWarning", 4},
    {23, 23, "PrintModeWarning", 4},   {24, 24, "PrintJobWarning", 4},
};

struct KitError {
    int32_t code;
    const char* text;
};

// Errors are positive and warnings negative. The printing code relies on the sign: it stops above
// zero and carries on below it.
const KitError kKitErrors[] = {
    {1, "Error: Job Cancelled"},
    {2, "Error: System Error"},
    {3, "Error: Unable to allocate memory"},
    {4, "Error: No Printer selected"},
    {5, "Error: Index out of range"},
    {6, "Error: Illegal resolution"},
    {7, "Error: Null Pointer found"},
    {8, "Error: Missing Pens"},
    {16, "Error: Unsupported Printer"},
    {17, "Error: Unsupported Pen"},
    {18, "Error: Text Unsupported"},
    {19, "Error: Graphics Unsupported"},
    {20, "Error: Unsuppoted Font"},
    {21, "Error: Illegal Coordinates sent to textOut"},
    {22, "Error: Unsupported Function"},
    {24, "Error: Bad Input Width"},
    {25, "Error: Output Width exceeds pagewidth"},
    {26, "Error: Unsupported scaling"},
    {32, "Error: I/O Error"},
    {33, "Error: Bad Device ID"},
    {34, "Error: Illegal continue from Blocked state"},
    {-1, "Warning: Mode mismatch"},
    {-2, "Warning: Unsupported Duplexer installed"},
    {-3, "Warning: Low ink for both pens"},
    {-4, "Warning: Black ink low"},
    {-5, "Warning: Color ink low"},
    {-6, "Warning: Full Bleed printing unsupported"},
    {-7, "Warning: Full Bleed on only 3 sides"},
    {-8, "Warning: Illegal Papersize"},
    {-9, "Warning: Invalid media source tray"},
    {-10, "Warning: Photo ink low"},
    {-11, "Warning: Grey ink low"},
    {-12, "Warning: Black and Photo ink low"},
    {-13, "Warning: Color and Photo ink low"},
    {-14, "Warning: Grey and Photo ink low"},
    {-15, "Warning: Color and Grey ink low"},
    {-16, "Warning: Color, Photo, and Grey ink low"},
    {-17, "Warning: Color, Photo, and Black ink low"},
    {-18, "Warning: Cyan ink low"},
    {-19, "Warning: Magenta ink low"},
    {-20, "Warning: Yellow ink low"},
    {-21, "Warning: Low ink for several pens"},
    {-30, "Warning: Full Bleed on photo paper only"},
    {-31, "Warning: 3-Sided Full Bleed on photo paper only"},
};

}  // namespace

const char* kitErrorText(int32_t code)
{
    for (const KitError& e : kKitErrors)
        if (e.code == code)
            return e.text;
    return "No Error Found";
}

TarvoSystemServices::TarvoSystemServices()
{
    mHostOwnsIO = 1;
    // In this constructor body the overrides of this class are already in place, so a virtual call
    // made from here reaches them; those of a class derived from this one are not yet.
    mConstructorStatus = initDeviceComm();
    if (mConstructorStatus != 0)
        gOtLog << "An error occurred with InitDeviceComm, " << kitErrorText(mConstructorStatus) << '\n';
    // If the reserve fails the pointer stays null: toDevice then stores nothing, and the next
    // services object tries again.
    if (gPrintBuffer == nullptr) {
        // Kept for the program's life, outside the block heap.
        gPrintBuffer = static_cast<uint8_t*>(reserveMemoryArea(kPrintBufferSize));
        if (gPrintBuffer == nullptr)
            gOtLog << "Unable to allocate print buffer" << '\n';
    }
}

TarvoSystemServices::~TarvoSystemServices() = default;

void TarvoSystemServices::displayPrinterStatus(int32_t status)
{
    // A repeated status returns before mStatusShown is set, so it does not end a running wait. As
    // mLastStatus starts at 1, a first status of 1 is ignored too.
    if (status == mLastStatus)
        return;
    // Recorded before the box is shown, so that the same status arriving meanwhile does not open a
    // second one.
    mLastStatus = status;
    for (const StatusMessage& m : kStatusMessages)
        if (status >= m.first && status <= m.last) {
            // Without a text list the key itself is shown.
            showStatusBox(gCurrentText.isValid() ? gCurrentText->getText(m.key) : String(m.key), m.buttonSet);
            if (status == 2)
                printStatusListener().printCancelled();
            break;
        }
    // Set for a status without a row as well, so it ends a wait although no box appears.
    mStatusShown = 1;
}

// Returns 0 whether the time ran out or a status ended the wait; statusShown() tells the two
// apart.
int32_t TarvoSystemServices::busyWait(uint32_t msec)
{
    if (msec == 0)
        return 0;
    // Cleared first, or a status from before this call would end the wait at once.
    mStatusShown = 0;
    gOtLog << "Busy Wait, msec = " << static_cast<unsigned long>(msec) << '\n';
    // By difference, so that a wait across the 32-bit wrap of the tick count lasts its time.
    const uint32_t start = getSystemTickCount();
    // With a start of 0xFFFFFFF0 and a present count of 0x10, the difference is 32.
    while (getSystemTickCount() - start < msec && mStatusShown == 0)
        runLoopStep();
    return 0;
}

void TarvoSystemServices::runLoopStep() { mainLoopStep(false, true); }

bool printServiceStep() { return serviceStep(); }

void TarvoSystemServices::showStatusBox(const String& text, int32_t buttonSet)
{
    showMessageBox(text, buttonSet, 0, 10, nullptr, true, 400, 170);
}

namespace {

// The identification of an installed, ready Deskjet 6540 (186 characters).
const char kDefaultDeviceId[] = "MFG:HP;MDL:Deskjet 6500;CMD:MLC,PCL,PML,DW-PCL,DESKJET,DYN;CLS:PRINTER;DES:6540;"
                                "SN:TARVO000000001;S:038000c480a01021002c1480032c2880004;J:                    ;"
                                "Z:0102,05000009000009029cc;";
// With its terminator the text exactly fills gDeviceId, which the strcpy calls below depend on.
static_assert(sizeof kDefaultDeviceId - 1 == 186);

char gDeviceId[187] = {};

}  // namespace

// Whatever the result, gDeviceId holds a usable text afterwards: a refused one is replaced by the
// default, not by the previous setting.
bool TarvoSystemServices::setDeviceId(const char* id)
{
    const char* use = kDefaultDeviceId;
    bool ok = true;
    if (id != nullptr && id[0] != 0) {
        std::size_t n = std::strlen(id);
        // The limit of 186 leaves room for the terminator in the 187 bytes of gDeviceId.
        ok = n <= 186 && std::strstr(id, "MDL:") != nullptr;
        // Only printable ASCII, 32 to 126, is accepted; the first other character ends the loop.
        for (std::size_t i = 0; ok && i < n; ++i)
            ok = id[i] >= 32 && id[i] < 127;
        if (ok)
            use = id;
    }
    std::strcpy(gDeviceId, use);
    return ok;
}

int32_t TarvoSystemServices::readDeviceId(uint8_t* buffer, int32_t length)
{
    // Covers a read that comes before any call of setDeviceId.
    if (gDeviceId[0] == 0)
        std::strcpy(gDeviceId, kDefaultDeviceId);
    const auto n = static_cast<int32_t>(std::strlen(gDeviceId));
    // Two big-endian length bytes, the length byte again, the text and its terminator.
    if (buffer == nullptr || length < n + 4)
        return apdk::kBadDeviceId;
    // The high byte can be 0 because the text has at most 186 characters, so the length sent is at
    // most 188. The whole then takes 3 + 186 + 1 = 190 bytes, which is kDeviceIdBytes.
    buffer[0] = 0;
    buffer[1] = static_cast<uint8_t>(n + 2);
    buffer[2] = static_cast<uint8_t>(n + 2);
    std::memcpy(buffer + 3, gDeviceId, static_cast<std::size_t>(n) + 1);
    return 0;
}

void* TarvoSystemServices::allocMem(int32_t size)
{
    if (size <= 0)
        return nullptr;
    // Gives null instead of throwing when memory runs out. The array form must match the delete[]
    // in freeMem.
    return new (std::nothrow) uint8_t[static_cast<std::size_t>(size)];
}

void TarvoSystemServices::freeMem(void* block)
{
    if (block != nullptr)
        delete[] static_cast<uint8_t*>(block);
}

// The count is set to zero and success returned even when the bytes are dropped, so the kit is not
// told of a full buffer or of capturing being off.
int32_t TarvoSystemServices::toDevice(const uint8_t* bytes, uint32_t* count)
{
    if (count == nullptr)
        return 0;
    if (gCapturing && gPrintBuffer != nullptr && bytes != nullptr) {
        // A block that does not fit is left out whole, not cut. The fill stays below the buffer
        // size, so the subtraction cannot wrap, as adding a large count to the fill could.
        if (*count < kPrintBufferSize - gPrintBufferFill) {
            std::memcpy(gPrintBuffer + gPrintBufferFill, bytes, *count);
            gPrintBufferFill += *count;
        } else {
            gOtLog << "Print buffer out of room" << '\n';
        }
    }
    *count = 0;
    return 0;
}

uint32_t TarvoSystemServices::getSystemTickCount() { return deviceTickCount(); }

float TarvoSystemServices::power(float x, float y) { return std::pow(x, y); }

void TarvoSystemServices::dumpPrintBuffer()
{
    gOtLog << "Dumping usb printout, size = " << static_cast<unsigned long>(gPrintBufferFill) << " @ "
           << static_cast<unsigned long>(getSystemTickCount()) << '\n';
    File file;
    if (file.open("dump.bin", "wb", 1)) {
        if (gPrintBuffer != nullptr && gPrintBufferFill > 0)
            file.write(gPrintBuffer, 1, gPrintBufferFill);
        file.close();
    }
    // Reset even if the file could not be opened, so the next capture starts at the front of the
    // buffer.
    gPrintBufferFill = 0;
    gOtLog << "USB Printout completed @ " << static_cast<unsigned long>(getSystemTickCount()) << '\n';
}

void TarvoSystemServices::setCapturing(bool on) { gCapturing = on; }

uint32_t TarvoSystemServices::printBufferFill() { return gPrintBufferFill; }
