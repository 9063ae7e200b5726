#pragma once
// The USB printer: the unit's side of the printer kit. It attaches the kit (the host services,
// made once, and a fresh kit print context in text or graphics mode for every printout and
// query), prints a text page and a raster page through a kit job, and answers the printer's
// model, its text capability and its page size. Kit results are codes: above 0 a failure.
//
// The entry points of the USB printer device and the printed page are printTextPage and
// printGraphicPage; the pages between beginDocument and endDocument make one document, which
// logs its one "Printout completed" when it ends (a page outside a document logs its own).

#include <cstdint>

class DeviceContext;
class String;
class TarvoSystemServices;

namespace apdk {
class PrintContext;
}

class UsbPrinter {
public:
    static constexpr int32_t kTextBufferSize = 65536;

    UsbPrinter() = default;
    ~UsbPrinter() = default;
    UsbPrinter(const UsbPrinter&) = delete;
    UsbPrinter& operator=(const UsbPrinter&) = delete;

    int32_t attach(bool textMode, int32_t inputWidth);
    // Lines at 1/6 inch, split at newlines; an empty line still advances.
    int32_t printText(const char* text);
    // Rows whose line flag is clear go out blank; the mask is not used.
    int32_t printGraphics(int32_t width, int32_t rows, const uint8_t* lineFlags, const uint8_t* rgb,
                          const uint8_t* mask);
    bool printTextPage(const char* text);
    bool printGraphicPage(int32_t width, int32_t rows, const uint8_t* lineFlags, const uint8_t* rgb,
                          const uint8_t* mask);
    void beginDocument();
    void endDocument();

    bool getModelName(String& out);
    bool hasPrinterFonts();
    int32_t getPageWidth();
    int32_t getPageHeight();
    // A text as a page of 80-column lines on any drawing context.
    bool renderTextPage(DeviceContext& context, const char* text);
    void listPrinters();
    // A rectangle (inclusive corners) of an RGB page onto the screen: a viewing aid.
    void showPageRegion(const uint8_t* rgb, int32_t pageWidth, int32_t left, int32_t right, int32_t top,
                        int32_t bottom);

    // "tarvo.ini", section "Printer": "Spooler" (an lp destination) and "DeviceId".
    void loadSettings();
    // False (and no spooler) for a name lp could take as an option or that is not a plain name.
    bool setSpooler(const char* name);

    // The services object, made by the first attach; tests put their own in and take it back.
    TarvoSystemServices* services() const { return mServices; }
    TarvoSystemServices* exchangeServices(TarvoSystemServices* services);

private:
    // A page sent: counted in the open document, else logged as a printout of its own.
    void printoutCompleted();

    char* mTextBuffer = nullptr;
    uint32_t mDocumentPages = 0;
    TarvoSystemServices* mServices = nullptr;
    apdk::PrintContext* mPrintContext = nullptr;
};

extern UsbPrinter gUsbPrinter;

// The attached printer's model name; false when the kit cannot be attached.
bool getPrinterName(String& out);
