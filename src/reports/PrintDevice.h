#pragma once
// Print devices: where the lines of a text report go. The layout writes whole texts, the user's
// control codes and page breaks to a device without knowing where they end up; every device
// counts the lines of the current page and answers whether more still fit. A device lives for one
// report and has to be deleted for its output to complete.
//
// Every text is written whole, however long: a tall row block arrives with all its lines.

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "storage/File.h"
#include "string/QuickString.h"
#include "string/String.h"

#include <chrono>
#include <cstdint>

// A report being printed keeps the unit serviced (readouts, picture, the operator's keys and
// touches): a main-loop step without the idle tick at least every kStepMs of work, and QUIT, taken
// before any other key handler while the service lives, ends the print.
class PrintService {
public:
    static constexpr int32_t kStepMs = 25;

    PrintService();
    ~PrintService();
    PrintService(const PrintService&) = delete;
    PrintService& operator=(const PrintService&) = delete;

    // A step when kStepMs have passed since the last step of any print service (atOnce: now);
    // false once QUIT was pressed or the unit quits, and the print is to end.
    bool step(bool atOnce = false);

private:
    static std::chrono::steady_clock::time_point now();
    static void quitPressed(void* self, int32_t key, int32_t down);

    int32_t mHandler;
    bool mQuit = false;
};

// The codes of a control-code setting: up to three decimal numbers separated by a blank or a
// point. Returns how many were parsed (0-3); all three are 0 when none was.
int32_t parsePrintCodes(const String& setting, int32_t& a, int32_t& b, int32_t& c);

class PrintDevice {
public:
    static constexpr uint32_t kCodeBufferSize = 32;

    PrintDevice() = default;
    PrintDevice(const PrintDevice&) = delete;
    PrintDevice& operator=(const PrintDevice&) = delete;
    virtual ~PrintDevice() = default;

    virtual void write(const String& text);
    // The parsed "PreLine" codes, narrowed to bytes, into a zeroed buffer of kCodeBufferSize
    // bytes; returns the address of the terminating zero.
    virtual char* getPreLineCodes(char* buffer);
    virtual void writePreLine();
    virtual char* getPostLineCodes(char* buffer);
    virtual void writePostLine();
    virtual void writePreForm();
    virtual void writePostForm();
    virtual void resetLineCount() { mLineCount = 0; }
    virtual void setLineCount(int32_t count) { mLineCount = count; }
    virtual int32_t getLineCount() const { return mLineCount; }
    // Adds the newlines (10) of the text to the line count.
    virtual void countLines(const char* text);
    virtual void addLines(int32_t count) { mLineCount += count; }
    // True while n more lines fit on the page of the print job's lines per page.
    virtual bool fits(int32_t lines);
    virtual int32_t rowLineCount() { return 0; }
    virtual void newPage() { resetLineCount(); }

protected:
    // The codes of one setting, a 0 code ending them.
    void writeCodes(const String& setting);

private:
    int32_t mLineCount = 0;
};

// Appends to "otprint.txt" on the USB drive; an unopenable file is reported once, at construction.
class PrintDeviceFile : public PrintDevice {
public:
    PrintDeviceFile();
    ~PrintDeviceFile() override;
    void write(const String& text) override;

private:
    File mFile;
    bool mOpen = false;
};

// Collects the report as page texts and prints them, one kit document, when deleted; QUIT after
// a page drops the rest.
class PrintDeviceUSBPrinter : public PrintDevice {
public:
    ~PrintDeviceUSBPrinter() override;
    void write(const String& text) override;
    void newPage() override;
    uint32_t pageCount() const { return mPages.count(); }

private:
    void printPages();

    Array<QuickString> mPages;
    bool mStartNewPage = true;
};

// The serial printer on port 0, through the print client.
class PrintDeviceSerialPort : public PrintDevice {
public:
    PrintDeviceSerialPort();
    ~PrintDeviceSerialPort() override;
    void write(const String& text) override;
};

// The USB text printer ("Dump.bin"); it counts no lines.
class PrintDeviceSerialUSBEpson : public PrintDevice {
public:
    void write(const String& text) override;
};

// One row block of a report: a list of lines per column, laid out side by side in the print
// job's separator mode and written to the real device in one piece.
class PrintDeviceBuffered : public PrintDevice {
public:
    // Opens columns up to the index with this width and flag; an index present changes nothing.
    void setColumn(int32_t index, int32_t width, int32_t flag);
    // The next line of the current column; nothing while there is none.
    void write(const String& line) override;
    int32_t rowLineCount() override;
    // The whole block, each line between the device's line codes, in one write; true when the
    // block had a line. A block whose text cannot be allocated writes nothing (logged). Columns
    // are filled to their widths in cells of the printed line (a Chinese or Japanese character
    // takes two).
    virtual bool output(PrintDevice& device);

private:
    // The block's text into out (prepared for output when prepare is set); the number of lines,
    // or -1 when the text could not be allocated.
    int32_t layout(String* out, bool prepare, const char* pre, const char* post);

    int32_t mColumn = -1;
    Array<CountPtr<Array<String>>> mLines;
    Array<int32_t> mWidths;
    Array<int32_t> mFlags;
};

// The device of a destination code (0-3); null for any other.
PrintDevice* createPrintDevice(int32_t destination);
