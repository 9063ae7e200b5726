/*
 * Prints text and raster pages through the printer kit and answers questions about the model,
 * fonts and page size. The printing and query methods begin with attach, which creates the
 * services once but a new print context on each call, so nothing taken from the context may be
 * kept across calls. Kit results above zero stop the work, while negative ones are warnings that
 * are logged and passed over. Finished pages go through printoutCompleted, which counts them while
 * a document is open and logs them otherwise.
 */
#include "hpprinter/UsbPrinter.h"

#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/ScreenColor.h"
#include "graphicsapi/core/TextLayout.h"
#include "hpprinter/TarvoSystemServices.h"
#include "misc/SetupSettings.h"
#include "module/OtLog.h"
#include "platform/ini/ProfileFile.h"
#include "platform/printkit/PrintKit.h"
#include "string/String.h"

#include <cstring>
#include <new>

UsbPrinter gUsbPrinter;

namespace {

void kitLogLine(const char* line) { gOtLog << line << '\n'; }

// Gives 0 without services, since a document can be ended before anything has attached.
unsigned long ticks(TarvoSystemServices* services)
{
    return services != nullptr ? static_cast<unsigned long>(services->getSystemTickCount()) : 0UL;
}

}  // namespace

// Returns 0, a negative warning or a positive error. Callers use mPrintContext without a null
// check after a result of 0 or below, so each path that leaves it null must return a positive
// value.
int32_t UsbPrinter::attach(bool textMode, int32_t inputWidth)
{
    apdk::setLogHook(kitLogLine);
    // Services that are already there, from an earlier attach or from exchangeServices, are used
    // without asking their constructor status.
    if (mServices == nullptr) {
        mServices = new (std::nothrow) TarvoSystemServices;
        if (mServices == nullptr) {
            gOtLog << "Error: Unable to create TarvoSystemServices" << '\n';
            return 2;
        }
        int32_t status = mServices->constructorStatus();
        if (status != 0) {
            gOtLog << "Problem creating TarvoSystemServices, " << kitErrorText(status) << '\n';
            if (status > 0)
                return status;
        }
    }
    delete mPrintContext;
    const int32_t mode = textMode ? 1 : 0;
    // Text mode passes a width of 0 whatever inputWidth says. The nothrow form leaves null on
    // failure, not the pointer just deleted.
    mPrintContext = new (std::nothrow) apdk::PrintContext(mServices, textMode ? 0 : inputWidth, 0, 0, mode, 0, 2, mode);
    if (mPrintContext == nullptr) {
        gOtLog << "Error: Unable to create Text PrintContext" << '\n';
        return 2;
    }
    int32_t status = mPrintContext->constructorStatus();
    // Even after an error the new context stays in mPrintContext; the next attach deletes it.
    if (status != 0)
        gOtLog << "Problem creating PrintContext, " << kitErrorText(status) << '\n';
    return status;
}

// Splits the text at newlines and sends each line at its own height. The work is done on a copy
// because the split writes terminators into it.
int32_t UsbPrinter::printText(const char* text)
{
    // A failed allocation is only logged here; the null check before the copy turns it into result
    // 2.
    if (mTextBuffer == nullptr) {
        mTextBuffer = new (std::nothrow) char[kTextBufferSize];
        if (mTextBuffer == nullptr)
            gOtLog << "Unable to allocate memory for USB text printer buffer" << '\n';
    }
    if (attach(true, 0) > 0) {
        gOtLog << "Error: Unable to print - internal buffer not found" << '\n';
        return 2;
    }
    if (mPrintContext->printerFontCount() == 0) {
        gOtLog << "No printer fonts available" << '\n';
        // The same code as the font error in the table behind kitErrorText.
        return 20;
    }
    apdk::Font* font = mPrintContext->realizeFont(1, 12, 7, false, false, false);
    if (font == nullptr) {
        gOtLog << "Error: Unable to create PrinterFont" << '\n';
        return 2;
    }
    int32_t result = 0;
    auto* job = new (std::nothrow) apdk::Job(mPrintContext);
    if (job == nullptr) {
        gOtLog << "Error: Unable to create PrintJob" << '\n';
        result = 2;
    } else if (job->constructorStatus() != 0) {
        gOtLog << "Problem creating PrintJob, " << kitErrorText(job->constructorStatus()) << '\n';
        // A warning leaves result at 0, so the job goes ahead.
        if (job->constructorStatus() > 0)
            result = job->constructorStatus();
    }
    if (job != nullptr && result <= 0) {
        if (mTextBuffer == nullptr || text == nullptr) {
            gOtLog << "Unable to allocate memory for printing text" << '\n';
            result = 2;
        } else {
            std::size_t n = std::strlen(text);
            // Longer text is cut to leave room for the terminator.
            if (n > kTextBufferSize - 1)
                n = kTextBufferSize - 1;
            std::memcpy(mTextBuffer, text, n);
            mTextBuffer[n] = 0;
            int32_t newlines = 0;
            for (char* line = mTextBuffer; line != nullptr;) {
                char* end = std::strchr(line, '\n');
                if (end != nullptr)
                    *end = 0;
                // An empty line sends nothing but is still counted below, so the gap stays on
                // paper: "A", an empty line and "B" put A at 0 and B at 48.
                if (*line != 0) {
                    result = job->textOut(line, static_cast<int32_t>(std::strlen(line)), *font, 0, 24 * newlines);
                    if (result != 0)
                        gOtLog << "Problem sending text, " << kitErrorText(result) << '\n';
                }
                if (end == nullptr)
                    break;
                ++newlines;
                line = end + 1;
            }
            printoutCompleted();
        }
    }
    // Both belong to this method. The job may be null here, which delete accepts.
    delete job;
    delete font;
    return result;
}

// Sends the page row by row. rgb holds three bytes per pixel without padding between rows, and
// lineFlags one byte per row, where 0 marks a blank one.
int32_t UsbPrinter::printGraphics(int32_t width, int32_t rows, const uint8_t* lineFlags, const uint8_t* rgb,
                                  const uint8_t*)
{
    int32_t result = attach(false, width);
    if (result > 0) {
        gOtLog << "Error: Unable to attach to printer, error = " << static_cast<long>(result) << '\n';
        return result;
    }
    auto* job = new (std::nothrow) apdk::Job(mPrintContext);
    if (job == nullptr) {
        gOtLog << "Error: Unable to create PrintJob" << '\n';
        return 2;
    }
    result = job->constructorStatus();
    if (result != 0) {
        gOtLog << "Problem creating PrintJob, " << kitErrorText(result) << '\n';
        if (result > 0) {
            delete job;
            return result;
        }
    }
    gOtLog << "Supports separate black = " << static_cast<int>(job->supportsSeparateBlack()) << '\n';
    gOtLog << "Starting printout at " << ticks(mServices) << '\n';
    for (int32_t r = 0; r < rows; ++r) {
        const bool inked = lineFlags != nullptr && rgb != nullptr && lineFlags[r] != 0;
        // A blank row is sent as null, which still keeps its place on the page. At width 100, row
        // 2 starts at byte 600; the cast makes the product size_t, so a large page does not
        // overflow 32 bits.
        result = job->sendRasters(inked ? rgb + static_cast<std::size_t>(r) * 3 * width : nullptr);
        if (result != 0) {
            gOtLog << "Problem while printing page, " << kitErrorText(result) << '\n';
            // A warning lets the next row follow; an error ends the page.
            if (result > 0)
                break;
        }
    }
    printoutCompleted();
    delete job;
    return result;
}

// A print that only gave warnings counts as printed.
bool UsbPrinter::printTextPage(const char* text) { return text != nullptr && printText(text) <= 0; }

bool UsbPrinter::printGraphicPage(int32_t width, int32_t rows, const uint8_t* lineFlags, const uint8_t* rgb,
                                  const uint8_t* mask)
{
    return printGraphics(width, rows, lineFlags, rgb, mask) <= 0;
}

void UsbPrinter::beginDocument()
{
    apdk::beginDocument();
    mDocumentPages = 0;
}

void UsbPrinter::endDocument()
{
    // Asked before the kit's document is ended and the count is reset, since both answers are
    // needed for the log below.
    const bool printed = apdk::documentOpen() && mDocumentPages > 0;
    apdk::endDocument();
    mDocumentPages = 0;
    // The document's files are whole now.
    if (printed)
        gOtLog << "Printout completed at " << ticks(mServices) << '\n';
}

// Three pages inside a document give one completion line, written by endDocument; three pages
// printed singly give three.
void UsbPrinter::printoutCompleted()
{
    if (apdk::documentOpen())
        ++mDocumentPages;
    else
        gOtLog << "Printout completed at " << ticks(mServices) << '\n';
}

bool UsbPrinter::getModelName(String& out)
{
    int32_t result = attach(false, 0);
    // On failure out is left as it was.
    if (result < 1) {
        out = String(mPrintContext->printerModel());
        return true;
    }
    gOtLog << "Unable to getPrinterName, error = " << kitErrorText(result) << '\n';
    return false;
}

bool getPrinterName(String& out) { return gUsbPrinter.getModelName(out); }

bool UsbPrinter::hasPrinterFonts()
{
    int32_t result = attach(false, 0);
    if (result <= 0)
        return mPrintContext->printerFontCount() > 0;
    gOtLog << "Unable to getPrinterName, error = " << kitErrorText(result) << '\n';
    return false;
}

int32_t UsbPrinter::getPageWidth()
{
    if (attach(false, 0) > 0)
        return 2400;
    // Resolution times printable width, with the fraction cut off: 600 times 8.0 gives 4800. The
    // fixed value above stands in when the printer cannot be attached.
    return static_cast<int32_t>(static_cast<float>(mPrintContext->effectiveResolutionX()) *
                                mPrintContext->printableWidth());
}

int32_t UsbPrinter::getPageHeight()
{
    if (attach(false, 0) > 0)
        return 3300;
    return static_cast<int32_t>(static_cast<float>(mPrintContext->effectiveResolutionY()) *
                                mPrintContext->printableHeight());
}

// Draws the text on a screen context with the line spacing it would have on the printed page.
bool UsbPrinter::renderTextPage(DeviceContext& context, const char* text)
{
    if (text == nullptr)
        return false;
    context.clearScreen(0xFFFF);
    // The font settings must come before getFontMetrics, because the scale and the pitch are
    // worked out from its figures.
    context.setFont(4);
    context.setFontSize(8);
    context.setJustification(DeviceContext::kLeft);
    FontMetrics metrics;
    getFontMetrics(context, metrics);
    // maxAdvance is a divisor below, as is the number of lines per page, so zero has to be caught
    // first.
    if (metrics.lineSpacing == 0 || metrics.maxAdvance == 0)
        return false;
    const int32_t linesPerPage = gSetupSettings.isValid() ? gSetupSettings->getLinesPerPage() : 0;
    if (linesPerPage <= 0)
        return false;
    // Printer dots per screen unit when 80 of the widest characters fill the page width. For a
    // page of 2400 by 3300, a maxAdvance of 10 gives 3, and 55 lines then give a pitch of 3300 /
    // (55 * 3) = 20.
    const double scale = static_cast<double>(getPageWidth()) / (metrics.maxAdvance * 80.0);
    const auto pitch = static_cast<int32_t>(getPageHeight() / (linesPerPage * scale));
    int32_t x = 0;
    int32_t y = pitch;
    for (const char* c = text; *c != 0; ++c) {
        // The carriage return starts the new line and the line feed is skipped, so a pair of them
        // moves down once.
        if (*c == 13) {
            x = 0;
            y += pitch;
        } else if (*c != 10) {
            // The cast keeps character codes above 127 from turning negative.
            drawChar(context, static_cast<uint8_t>(*c), x, y, false);
        }
    }
    return true;
}

void UsbPrinter::listPrinters()
{
    if (mTextBuffer == nullptr) {
        mTextBuffer = new (std::nothrow) char[kTextBufferSize];
        if (mTextBuffer == nullptr)
            gOtLog << "Unable to allocate memory for USB text printer buffer" << '\n';
    }
    int32_t result = attach(false, 0);
    if (result > 0 || mTextBuffer == nullptr) {
        gOtLog << "Unable to list supported printers, error = " << kitErrorText(result > 0 ? result : 0) << '\n';
        return;
    }
    // -1 both starts the enumeration and marks its end.
    for (int32_t i = mPrintContext->enumSupportedPrinters(-1); i != -1; i = mPrintContext->enumSupportedPrinters(i))
        gOtLog << "Printer supported: " << mPrintContext->printerTypeName(i) << '\n';
    gOtLog << "Currently attached Printer model = " << mPrintContext->printerModel() << '\n';
}

// Copies a rectangle of the page to the top left of the screen, with right and bottom included.
// The page height is not passed, so the caller must keep bottom inside the raster.
void UsbPrinter::showPageRegion(const uint8_t* rgb, int32_t pageWidth, int32_t left, int32_t right, int32_t top,
                                int32_t bottom)
{
    if (rgb == nullptr || pageWidth <= 0 || left < 0 || top < 0 || right >= pageWidth)
        return;
    ScrContext screen;
    for (int32_t y = top; y <= bottom; ++y)
        for (int32_t x = left; x <= right; ++x) {
            // At page width 100, the pixel at x 5, y 2 starts at byte (2 * 100 + 5) * 3 = 615.
            const uint8_t* p = rgb + (static_cast<std::size_t>(y) * pageWidth + x) * 3;
            screen.setPixel(static_cast<uint32_t>(x - left), static_cast<uint32_t>(y - top),
                            rgbToColor(p[2], p[1], p[0]));
        }
}

bool UsbPrinter::setSpooler(const char* name)
{
    if (apdk::setSpoolerDestination(name))
        return true;
    gOtLog << "Printer spooler refused: " << name << '\n';
    return false;
}

void UsbPrinter::loadSettings()
{
    char spooler[256] = {};
    platform::unitProfileReadString("tarvo.ini", "Printer", "Spooler", "", spooler, sizeof spooler);
    setSpooler(spooler);
    // Larger than the 186 characters allowed, so that an entry that is too long is refused by
    // setDeviceId and not quietly shortened to fit.
    char id[512] = {};
    platform::unitProfileReadString("tarvo.ini", "Printer", "DeviceId", "", id, sizeof id);
    if (!TarvoSystemServices::setDeviceId(id))
        gOtLog << "Printer device identification refused: " << id << '\n';
}

// The previous services are handed back, not deleted, so the caller takes charge of them. After a
// null argument the next attach creates new ones.
TarvoSystemServices* UsbPrinter::exchangeServices(TarvoSystemServices* services)
{
    TarvoSystemServices* old = mServices;
    mServices = services;
    delete mPrintContext;  // it points at the services it was made with
    mPrintContext = nullptr;
    return old;
}
