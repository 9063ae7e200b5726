#pragma once
// The printer kit: the interface of the printer-driver kit the unit prints through (namespace
// apdk), made here for a printer that is a folder. Each document becomes "job-NNNN.pdf" (letter
// pages of real, selectable text or a raster picture) with a 2400 x 3300 picture "job-NNNN-pK.png"
// per page, in $TARVO_PRINT (default: the "print" folder of the unit's folder, made 0700); NNNN
// follows the highest number there. With a spooler destination set, the finished PDF is handed to
// "lp" (no shell) and waited for at most 10 s through the host's busy wait.
//
// The printable area is 8.0 x 11.0 inches at 300 dots per inch, 18 points from the paper's left
// edge. Text positions are in 1/144 inch. Text is UTF-8, set on a grid of cells in Liberation Mono
// at 12 points, 80 cells to a line (a longer line is set smaller, never cut); a character that
// font lacks comes from DejaVu Sans Mono or, for Chinese and Japanese, WenQuanYi Micro Hei, whose
// characters take two cells. Control characters are not drawn.
//
// Results are kit codes: 0 no error, above 0 an error, below 0 a warning.

#include <cstdint>

namespace apdk {

constexpr int32_t kNoError = 0;
constexpr int32_t kSystemError = 2;
constexpr int32_t kNullPointer = 7;
constexpr int32_t kBadInputWidth = 24;
constexpr int32_t kIoError = 32;
constexpr int32_t kBadDeviceId = 33;
// The status the kit hands to displayPrinterStatus when its printer (the folder) is not there.
constexpr int32_t kStatusNoPrinter = 8;
constexpr int32_t kStatusReady = 1;

// The host's services, called back by the kit. The virtual functions keep the kit's order.
class SystemServices {
public:
    SystemServices();
    virtual ~SystemServices();
    virtual int32_t flushIO();
    virtual int32_t abortIO();
    virtual void displayPrinterStatus(int32_t status);
    virtual int32_t busyWait(uint32_t msec);
    virtual int32_t readDeviceId(uint8_t* buffer, int32_t length);
    virtual bool printerIsAlive();
    virtual void* allocMem(int32_t size);
    virtual int32_t resolutionLimit();
    virtual void freeMem(void* block);
    virtual bool yieldToSystem();
    virtual int32_t getStatusInfo(uint8_t* status);
    virtual int32_t toDevice(const uint8_t* bytes, uint32_t* count);
    virtual int32_t fromDevice(uint8_t* bytes, uint32_t* count);
    virtual int32_t paperSource();
    virtual uint32_t getSystemTickCount();
    virtual float power(float x, float y);
    virtual const char* documentTitle();

    // Reads the device identification and takes the model from it; a kit code.
    int32_t initDeviceComm();
    int32_t constructorStatus() const { return mConstructorStatus; }
    const char* modelName() const { return mModel; }

    // Set by a host that keeps the device input and output to itself.
    int32_t mHostOwnsIO = 0;

protected:
    int32_t mConstructorStatus = kNoError;

private:
    char mModel[64] = {};
};

class Font {
public:
    Font(int32_t points, int32_t pitch) : mPoints(points), mPitch(pitch) {}
    int32_t points() const { return mPoints; }
    int32_t pitch() const { return mPitch; }

private:
    int32_t mPoints;
    int32_t mPitch;
};

class PrintContext {
public:
    // inputPixelsPerRow: the raster row width in graphics mode (0 for the whole printable width).
    PrintContext(SystemServices* services, int32_t inputPixelsPerRow, int32_t paper, int32_t media, int32_t textMode,
                 int32_t quality, int32_t colourMode, int32_t useFonts);
    int32_t constructorStatus() const { return mStatus; }
    SystemServices* services() const { return mServices; }
    bool textMode() const { return mTextMode; }
    int32_t inputWidth() const { return mInputWidth; }

    int32_t printerFontCount() const;
    // A font of the caller's; null when there is none of that face.
    Font* realizeFont(int32_t face, int32_t points, int32_t pitch, bool bold, bool italic, bool underline) const;
    // The supported printer types: the first index after previous (-1 to start), -1 at the end.
    int32_t enumSupportedPrinters(int32_t previous) const;
    const char* printerTypeName(int32_t index) const;
    const char* printerModel() const;
    float printableWidth() const { return 8.0f; }
    float printableHeight() const { return 11.0f; }
    int32_t effectiveResolutionX() const { return 300; }
    int32_t effectiveResolutionY() const { return 300; }

private:
    SystemServices* mServices;
    int32_t mInputWidth;
    bool mTextMode;
    int32_t mStatus = kNoError;
};

class PageOutput;

// One printout: a page of text or a raster page. Deleting it ends the page and, outside an open
// document, the document.
class Job {
public:
    explicit Job(PrintContext* context);
    ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    int32_t constructorStatus() const { return mStatus; }
    // UTF-8 text at (x, y) in 1/144 inch from the printable area's top left (y is the top of the
    // line).
    int32_t textOut(const char* text, int32_t length, const Font& font, int32_t x, int32_t y);
    // One raster row of the context's input width, 3 bytes (red, green, blue) a pixel; null: blank.
    int32_t sendRasters(const uint8_t* row);
    bool supportsSeparateBlack() const { return false; }

private:
    PrintContext* mContext;
    PageOutput* mPage = nullptr;
    int32_t mStatus = kNoError;
};

// Pages of the jobs between these go into one document.
void beginDocument();
void endDocument();
bool documentOpen();

// The lp destination each finished PDF goes to; empty: none. False (and none) for a name that is
// not 1-127 of [A-Za-z0-9_.-] or starts with '-'.
bool setSpoolerDestination(const char* name);
bool isValidSpoolerName(const char* name);

// Where the kit's own log lines go (the host's diagnostic log); null drops them.
using LogHook = void (*)(const char* line);
void setLogHook(LogHook hook);

// The file the most recent document was written to; empty before the first.
const char* lastDocumentPath();

}  // namespace apdk
