#pragma once
// The USB text printer, an Epson printer driven by ESC/P-R raster commands: its output is the
// drive's file "Dump.bin", opened for appending by every operation and closed again, so lines and
// jobs follow each other in the order written. A report line goes in as it is; a page of 1 bit
// per dot goes in as a complete raster job (job start and set-up, the page set-up, bands of ten
// rows, the job end).

#include <cstdint>

class File;

class TextPrinterWriter {
public:
    // The clock field reader the job's time command takes its date from (the unit's clock).
    using ClockFieldReader = int32_t (*)(int32_t field);

    // The text's bytes, no line end added. False (logged) when the text is missing or the file
    // cannot be opened or written.
    bool writeLine(const char* text);
    // rows rows of width / 8 bytes in bitPage; the line flags are only checked for presence and
    // the RGB page is not used (the graphic printout's parameter list).
    bool printRaster(int32_t width, int32_t rows, const uint8_t* lineFlags, const uint8_t* rgbPage,
                     const uint8_t* bitPage);

    // "TI" 08 00 00, year (16 bits, big-endian), month, day, hour (24-hour), minute, second.
    static void timeCommand(ClockFieldReader fields, uint8_t out[12]);
    void setClockFieldReader(ClockFieldReader reader) { mClock = reader; }

private:
    // Every operation opens the file for appending and closes it; a failed open or write is logged.
    bool openDump(File& file);
    bool closeDump(File& file);
    bool writeBytes(const void* bytes, uint32_t count);

    File* mFile = nullptr;
    bool mWriteFailed = false;
    ClockFieldReader mClock = nullptr;
};

extern TextPrinterWriter gTextPrinterWriter;
