/*
 * Carries report text to a USB printer, a serial port, a file or a USB text printer, as
 * createPrintDevice chooses. PrintDeviceBuffered gathers the cells of a report row column by
 * column; layout joins them with the line codes and dividers, and output hands the result to a
 * device in one write. The USB printer device holds its pages until its destructor prints them,
 * while the file and serial devices pass text on at once. PrintService runs paced service steps
 * during the work and watches for QUIT.
 */
#include "reports/PrintDevice.h"

#include "devices/InputEvents.h"
#include "devices/Keypad.h"
#include "hpprinter/TarvoSystemServices.h"
#include "hpprinter/UsbPrinter.h"
#include "misc/SetupSettings.h"
#include "module/OtLog.h"
#include "reports/PrintClient.h"
#include "reports/PrintJobSettings.h"
#include "reports/TextPrinterWriter.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/PadCommands.h"
#include "string/TextCells.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"

#include <cstdio>
#include <cstring>
#include <new>

PrintJobSettings gPrintJobSettings;

namespace {

constexpr const char* kPrintFileName = "otprint.txt";

// One token of a code setting: true when it is a decimal integer ("%d").
bool scanCode(const char* token, int32_t& value)
{
    // "%d" takes leading digits and ignores the rest: "13x" gives 13, while "x" fails.
    int parsed = 0;
    if (std::sscanf(token, "%d", &parsed) != 1)
        return false;
    value = parsed;
    return true;
}

QuickString codesText(const String& setting)
{
    int32_t codes[3] = {};
    int32_t count = parsePrintCodes(setting, codes[0], codes[1], codes[2]);
    // Room for three codes and the terminating zero.
    char bytes[4] = {};
    for (int32_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(codes[i]);
    return QuickString(bytes);  // a 0 code ends the text
}

// The codes into a caller's zeroed buffer of PrintDevice::kCodeBufferSize bytes; the address of
// their terminating zero.
char* copyCodes(const String& setting, char* buffer)
{
    QuickString codes = codesText(setting);
    uint32_t n = codes.length();
    std::memcpy(buffer, codes.c_str() != nullptr ? codes.c_str() : "", n);
    buffer[n] = '\0';
    return buffer + n;
}

}  // namespace

// Reads up to three decimal codes and returns how many were good; the others are 0. "27.64 2"
// gives 3 codes, and "27 x" gives 1 because reading stops at the first token that is no number. An
// empty token, from a leading, doubled or trailing separator, rejects what was read before it:
// "27..64" returns 0. A fourth token is ignored.
int32_t parsePrintCodes(const String& setting, int32_t& a, int32_t& b, int32_t& c)
{
    a = b = c = 0;
    char text[64] = {};
    setting.getChars(text, sizeof text);
    if (text[0] == '\0')
        return 0;
    // Tokens end at a blank, a point or the end; only the end marks the last one.
    char* tokens[3] = {};
    bool last[3] = {};
    char* p = text;
    int32_t found = 0;
    for (; found < 3; ++found) {
        tokens[found] = p;
        p += std::strcspn(p, " .");
        // Noted before the separator is overwritten with a zero, after which it would look like
        // the end of the text.
        last[found] = *p == '\0';
        if (last[found]) {
            // The break skips the loop's own increment, so the last token is counted here.
            ++found;
            break;
        }
        *p++ = '\0';
    }
    int32_t values[3] = {};
    int32_t count = 0;
    for (int32_t i = 0; i < found; ++i) {
        if (tokens[i][0] == '\0') {
            count = 0;
            break;
        }
        if (!scanCode(tokens[i], values[i]))
            break;
        count = i + 1;
        if (last[i])
            break;
    }
    if (count == 0)
        return 0;
    a = values[0];
    b = count > 1 ? values[1] : 0;
    c = count > 2 ? values[2] : 0;
    return count;
}

namespace {
// The last step of the print, so that the steps of the layout and of the pages that follow it
// keep their pace; a print starts the count.
std::chrono::steady_clock::time_point gLastPrintStep;
// How many PrintService objects are alive; they share gLastPrintStep.
int32_t gPrintServices = 0;
}  // namespace

PrintService::PrintService() : mHandler(registerKeypadHandler(kKeyQuit, quitPressed, this, false))
{
    // Only the first of nested services restarts the pace, so an inner one doesn't push the next
    // step back.
    if (gPrintServices++ == 0)
        gLastPrintStep = now();
}

PrintService::~PrintService()
{
    --gPrintServices;
    // The handler holds a pointer to this object, so it has to go before the object does.
    unregisterKeypadHandler(mHandler);
}

std::chrono::steady_clock::time_point PrintService::now() { return std::chrono::steady_clock::now(); }

void PrintService::quitPressed(void* self, int32_t, int32_t down)
{
    // Only the press counts, not the release; nothing here clears the flag again, so a quit lasts
    // as long as the object.
    if (down != 0)
        static_cast<PrintService*>(self)->mQuit = true;
}

// Returns false when the print should stop. Until kStepMs have passed since the last step it
// returns true without servicing, unless atOnce is set.
bool PrintService::step(bool atOnce)
{
    if (mQuit)
        return false;
    if (!atOnce && now() - gLastPrintStep < std::chrono::milliseconds(kStepMs))
        return true;
    // A service step that reports false ends the print just as the QUIT key does.
    if (!printServiceStep())
        mQuit = true;
    // Taken after the step, so a slow one doesn't use up the interval before the next.
    gLastPrintStep = now();
    // Read again because the key handler can set the flag while the step runs.
    return !mQuit;
}

void PrintDevice::write(const String&) {}

char* PrintDevice::getPreLineCodes(char* buffer) { return copyCodes(gSetupSettings->getPreLine(), buffer); }

char* PrintDevice::getPostLineCodes(char* buffer) { return copyCodes(gSetupSettings->getPostLine(), buffer); }

void PrintDevice::writeCodes(const String& setting)
{
    QuickString codes = codesText(setting);
    // Goes through the virtual write, so the codes reach the derived device's destination; a code
    // of 10 is a line feed and counts as a line where the device counts them.
    write(String(codes.c_str() != nullptr ? codes.c_str() : ""));
}

void PrintDevice::writePreLine() { writeCodes(gSetupSettings->getPreLine()); }
void PrintDevice::writePostLine() { writeCodes(gSetupSettings->getPostLine()); }
void PrintDevice::writePreForm() { writeCodes(gSetupSettings->getPreForm()); }
void PrintDevice::writePostForm() { writeCodes(gSetupSettings->getPostForm()); }

void PrintDevice::countLines(const char* text)
{
    // Counts line feeds, not pieces of text: "a\nb" is one line, and a null text is none.
    int32_t lines = 0;
    for (const char* p = text; p != nullptr && *p != '\0'; ++p)
        lines += *p == '\n' ? 1 : 0;
    addLines(lines);
}

// A block that fills the page exactly still fits: with 60 lines per page and 58 counted, 2 fit and
// 3 do not.
bool PrintDevice::fits(int32_t lines) { return gPrintJobSettings.getLinesPerPage() >= lines + getLineCount(); }

PrintDeviceFile::PrintDeviceFile()
{
    // Append mode keeps earlier prints in the file.
    mOpen = mFile.open(kPrintFileName, "a", File::kUsb);
    if (!mOpen)
        showMessageBox(currentText("SavingFileFailure"), 0, 1, 10, nullptr, true, 400, 170);
}

PrintDeviceFile::~PrintDeviceFile() { mFile.close(); }

void PrintDeviceFile::write(const String& text)
{
    QuickString bytes(text);
    // Counted even when the file did not open, so the paging runs on the same.
    countLines(bytes.c_str());
    if (mOpen && bytes.length() > 0)
        mFile.write(bytes.c_str(), bytes.length(), 1);
}

PrintDeviceUSBPrinter::~PrintDeviceUSBPrinter() { printPages(); }

void PrintDeviceUSBPrinter::write(const String& text)
{
    // The printer sets every language: the page goes to it in UTF-8.
    QuickString bytes = utf8Text(text);
    countLines(bytes.c_str());
    QuickString page;
    // A pending new page starts from an empty text; otherwise the last page is taken off the
    // queue, extended and put back.
    if (mStartNewPage)
        mStartNewPage = false;
    else
        mPages.removeLast(page);
    page += bytes;
    mPages.append(page);
}

void PrintDeviceUSBPrinter::newPage()
{
    resetLineCount();
    // Only a flag: the page comes into being with the next write, so two calls in a row, or one at
    // the very end, print no blank page.
    mStartNewPage = true;
}

namespace {

// "Printing" and the pages done of all, in the title while the print runs.
class PageProgress {
public:
    explicit PageProgress(uint32_t pages) : mPages(pages) {}
    ~PageProgress()
    {
        // Pops only a message that show has pushed; otherwise the title of someone else would go.
        if (mShown)
            popTitleMessage();
    }
    PageProgress(const PageProgress&) = delete;
    PageProgress& operator=(const PageProgress&) = delete;
    void show(uint32_t done)
    {
        String text = currentText("Printing");
        text += " ";
        text += String(static_cast<long>(done));
        text += " / ";
        text += String(static_cast<long>(mPages));
        // Takes the previous count away first, so one message at most is on the title stack.
        if (mShown)
            popTitleMessage();
        pushTitleMessage(text);
        mShown = true;
    }

private:
    uint32_t mPages;
    bool mShown = false;
};

}  // namespace

void PrintDeviceUSBPrinter::printPages()
{
    // Page by page with a main-loop step after each, so that the unit keeps servicing (the
    // readouts, the picture, the operator's keys and touches) while a long report prints. The
    // first page goes out at once: a QUIT pressed before it ends the print after it, whatever
    // the time since the last step of the layout.
    PrintService service;
    // The total has to be read here, before the loop empties the queue.
    PageProgress progress(mPages.count());
    gUsbPrinter.beginDocument();
    QuickString page;
    for (uint32_t done = 1; mPages.removeFirst(page); ++done) {
        gUsbPrinter.printTextPage(page.c_str() != nullptr ? page.c_str() : "");
        progress.show(done);
        // A quit leaves through the loop, so the document is still ended and the unprinted pages
        // are dropped below.
        if (!service.step(true))
            break;
    }
    gUsbPrinter.endDocument();
    mPages.removeAll();
}

PrintDeviceSerialPort::PrintDeviceSerialPort() { printClient().connectSerialPrinter(); }

PrintDeviceSerialPort::~PrintDeviceSerialPort() { printClient().removeSerialPrinter(); }

void PrintDeviceSerialPort::write(const String& text)
{
    QuickString bytes(text);
    countLines(bytes.c_str());
    if (bytes.length() > 0)
        printClient().printSerialText(bytes.c_str());
}

void PrintDeviceSerialUSBEpson::write(const String& text)
{
    QuickString bytes(text);
    if (bytes.length() > 0)
        gTextPrinterWriter.writeLine(bytes.c_str());
}

namespace {

// A text that grows as needed; a failed allocation leaves it failed.
class GrowText {
public:
    using Char = String::Char;

    GrowText() = default;
    GrowText(const GrowText&) = delete;
    GrowText& operator=(const GrowText&) = delete;
    ~GrowText() { delete[] mText; }

    void append(const Char* text, uint32_t count)
    {
        if (mFailed || count == 0)
            return;
        // The extra one is the terminating zero. Capacity starts at 256 and doubles: a first text
        // of 300 characters gets 512.
        if (mLength + count + 1 > mCapacity) {
            uint32_t capacity = mCapacity == 0 ? 256 : mCapacity;
            while (capacity < mLength + count + 1)
                capacity *= 2;
            Char* grown = new (std::nothrow) Char[capacity];
            if (grown == nullptr) {
                // The old text stays and later appends do nothing, so layout can test for failure
                // once at the end.
                mFailed = true;
                return;
            }
            if (mText != nullptr)
                std::memcpy(grown, mText, mLength * sizeof(Char));
            delete[] mText;
            mText = grown;
            mCapacity = capacity;
        }
        std::memcpy(mText + mLength, text, count * sizeof(Char));
        mLength += count;
        mText[mLength] = 0;
    }
    void append(const String& text) { append(text.data(), text.length()); }
    void append(const char* text)
    {
        for (; *text != '\0'; ++text) {
            // Through unsigned char, so that bytes above 127 do not become negative and then a
            // wrong character code.
            const Char c = static_cast<unsigned char>(*text);
            append(&c, 1);
        }
    }
    void append(char c)
    {
        const Char wide = static_cast<unsigned char>(c);
        append(&wide, 1);
    }
    // Blanks until the text from from on takes width cells.
    void pad(uint32_t from, uint32_t width)
    {
        // Wide characters take two cells, so columns line up by width and not by character count.
        // A text already wider than the column gets no blanks and is not cut.
        uint32_t cells = 0;
        for (uint32_t i = from; i < mLength; ++i)
            cells += isWideCharacter(mText[i]) ? 2 : 1;
        for (; !mFailed && cells < width; ++cells)
            append(' ');
    }
    void truncate(uint32_t length)
    {
        if (length < mLength && mText != nullptr) {
            mLength = length;
            mText[mLength] = 0;
        }
    }
    Char* text() const { return mText; }
    uint32_t length() const { return mLength; }
    bool failed() const { return mFailed; }

private:
    Char* mText = nullptr;
    uint32_t mLength = 0;
    uint32_t mCapacity = 0;
    bool mFailed = false;
};

// The output preparation of a cell from its character from on, to its end: the marks and
// symbols of the 8-bit texts (below U+00C0) as the outputs take them; the letters of the
// languages stay what they are.
void prepareCell(GrowText& block, uint32_t from)
{
    // Meant for the last cell of the block, since truncating drops everything behind the given
    // position.
    GrowText::Char* text = block.text();
    for (uint32_t i = from; text != nullptr && i < block.length(); ++i) {
        if (text[i] >= 0xC0)
            continue;
        char one[2] = {static_cast<char>(text[i]), '\0'};
        prepareOutputText(one);
        // A character that prepares to nothing ends the cell there.
        if (one[0] == '\0') {
            block.truncate(i);
            return;
        }
        text[i] = static_cast<unsigned char>(one[0]);
    }
}

}  // namespace

void PrintDeviceBuffered::setColumn(int32_t index, int32_t width, int32_t flag)
{
    // Adds columns up to index, and those added share this width and flag: from column 0, an index
    // of 2 creates 1 and 2. An index already reached changes nothing, and write stays on the
    // highest column.
    while (index > mColumn) {
        mLines.append(CountPtr<Array<String>>(new Array<String>));
        mWidths.append(width);
        mFlags.append(flag);
        ++mColumn;
    }
}

void PrintDeviceBuffered::write(const String& line)
{
    CountPtr<Array<String>> lines;
    // Lines written before the first setColumn are dropped.
    if (mColumn >= 0 && mLines.get(static_cast<uint32_t>(mColumn), lines))
        lines->append(line);
}

// Joins the columns line by line and returns the number of lines, or -1 when memory ran out. With
// dividing lines, widths 4 and 3 and the cells "ab" and "x", a line reads "|ab  |x  |" between pre
// and post. With a null out it only counts.
int32_t PrintDeviceBuffered::layout(String* out, bool prepare, const char* pre, const char* post)
{
    uint32_t rows = 0;
    CountPtr<Array<String>> lines;
    // The longest column sets the number of lines; shorter ones are filled up with empty cells.
    for (uint32_t k = 0; mLines.get(k, lines); ++k)
        rows = lines->count() > rows ? lines->count() : rows;
    const int32_t mode = gPrintJobSettings.getDividingLines();
    GrowText block;
    for (uint32_t r = 0; r < rows; ++r) {
        block.append(pre);
        for (uint32_t k = 0; mLines.get(k, lines); ++k) {
            String line;
            lines->get(r, line);
            int32_t width = 0;
            mWidths.get(k, width);
            const uint32_t start = block.length();
            // The bar at the left edge belongs to the first column only and is left out of its
            // width when padding.
            const uint32_t prefix = mode == kDividingLines && k == 0 ? 1 : 0;
            if (prefix != 0)
                block.append('|');
            block.append(line);
            // Leaves the column loop only; the appends that follow do nothing once the block has
            // failed.
            if (block.failed())
                break;
            if (prepare)
                prepareCell(block, start);
            // Trims the blanks at both ends in place and ends the cell with a comma, the last one
            // included: "ab " and " x" give "ab,x,". The cell pointer is not used after the
            // append, which may move the text.
            if (mode == kDividingCsv && block.text() != nullptr) {
                GrowText::Char* cell = block.text() + start;
                uint32_t from = 0;
                uint32_t to = block.length() - start;
                while (from < to && cell[from] == ' ')
                    ++from;
                while (to > from && cell[to - 1] == ' ')
                    --to;
                std::memmove(cell, cell + from, (to - from) * sizeof(GrowText::Char));
                block.truncate(start + (to - from));
                block.append(',');
            } else if (mode == kDividingCsv) {
                // Nothing has been stored yet, so there is nothing to trim, but the comma still
                // keeps the column's place.
                block.append(',');
            } else if (mode == kDividingTab) {
                block.append('\t');
            } else {
                block.pad(start + prefix, width > 0 ? static_cast<uint32_t>(width) : 0);
                block.append(mode == kDividingLines ? '|' : ' ');
            }
        }
        block.append(post);
    }
    if (block.failed()) {
        gOtLog << "Unable to allocate the report row block" << '\n';
        return -1;
    }
    if (out != nullptr)
        *out = block.text() != nullptr ? String(block.text()) : String();
    return static_cast<int32_t>(rows);
}

int32_t PrintDeviceBuffered::rowLineCount()
{
    // A trial layout without codes or output; a failed one counts as no lines.
    int32_t rows = layout(nullptr, false, "", "");
    return rows > 0 ? rows : 0;
}

bool PrintDeviceBuffered::output(PrintDevice& device)
{
    char pre[kCodeBufferSize] = {};
    char post[kCodeBufferSize] = {};
    // The codes come from the target device, since this object only gathers the text.
    device.getPreLineCodes(pre);
    device.getPostLineCodes(post);
    String text;
    // Covers both an empty row and a failed layout; the device is then not written to.
    if (layout(&text, true, pre, post) <= 0)
        return false;
    device.write(text);
    return true;
}

// The caller owns the device and has to delete it, which for the USB printer is what prints the
// pages. An unknown destination gives null.
PrintDevice* createPrintDevice(int32_t destination)
{
    switch (destination) {
    case kPrintUsbPrinter:
        return new PrintDeviceUSBPrinter;
    case kPrintSerialDevice:
        return new PrintDeviceSerialPort;
    case kPrintFile:
        return new PrintDeviceFile;
    case kPrintUsbTextPrinter:
        return new PrintDeviceSerialUSBEpson;
    default:
        return nullptr;
    }
}
