/*
 * Holds the choices of the current print in one global object, which loadPrintJobSettings fills
 * before a device or a template reads it. The setters store any value unchecked; a code outside
 * the enums simply makes the matching is... questions answer false.
 */
#pragma once
// The snapshot of the current print job: destination, column-separator mode, lines per page and
// report type, kept from one print to the next while the program runs.

#include <cstdint>

// The numbers are also the positions in the selection window's destination list and the codes
// createPrintDevice takes, so they change together or not at all.
enum PrintDestination : int32_t {
    kPrintUsbPrinter = 0,
    kPrintSerialDevice = 1,
    kPrintFile = 2,
    kPrintUsbTextPrinter = 3,
};

// kDividingNone has no question of its own: isDividingLines, isCsv and isTab are then all false.
enum DividingMode : int32_t { kDividingLines = 0, kDividingCsv = 1, kDividingTab = 2, kDividingNone = 3 };

class PrintJobSettings {
public:
    int32_t getDestination() const { return mDestination; }
    bool isUsbPrinter() const { return mDestination == kPrintUsbPrinter; }
    bool isSerialDevice() const { return mDestination == kPrintSerialDevice; }
    bool isFile() const { return mDestination == kPrintFile; }
    bool isUsbTextPrinter() const { return mDestination == kPrintUsbTextPrinter; }
    int32_t getDividingLines() const { return mDividingLines; }
    bool isDividingLines() const { return mDividingLines == kDividingLines; }
    bool isCsv() const { return mDividingLines == kDividingCsv; }
    bool isTab() const { return mDividingLines == kDividingTab; }
    int32_t getLinesPerPage() const { return mLinesPerPage; }
    int32_t getReportIndex() const { return mReportIndex; }

    void setDestination(int32_t code) { mDestination = code; }
    void setDividingLines(int32_t mode) { mDividingLines = mode; }
    void setLinesPerPage(int32_t lines) { mLinesPerPage = lines; }
    void setReportIndex(int32_t index) { mReportIndex = index; }

private:
    // Negative until the first job sets it.
    int32_t mDestination = -1;
    int32_t mDividingLines = 0;
    int32_t mLinesPerPage = 60;
    int32_t mReportIndex = 0;
};

extern PrintJobSettings gPrintJobSettings;
