// Printing and the report header (section 4), the serial port (section 5) and sound (section 6).
#include "misc/SetupSettings.h"

#include "misc/SettingsLinks.h"
#include "storage/SramApi.h"

#include <cstdint>

namespace {
constexpr uint16_t kPrinting = 4;
constexpr uint16_t kSerial = 5;
constexpr uint16_t kSound = 6;
}  // namespace

void SetupSettings::loadOutputKeys()
{
    mPrintButton = sramRead(kPrinting, "PrintButton", int32_t(0));
    mPrintDestination = sramRead(kPrinting, "PrintDestination", int32_t(0));
    mPageBuffer = sramRead(kPrinting, "PageBuffer", int32_t(0));
    mReportList = sramRead(kPrinting, "ReportList", int32_t(0));
    mDividingLines = sramRead(kPrinting, "DividingLines", int32_t(0));
    mLinesPerPage = sramRead(kPrinting, "LinesPerPage", int32_t(60));
    loadText(kPrinting, "PreLine", mPreLine, "");
    loadText(kPrinting, "PostLine", mPostLine, "10 13");
    loadText(kPrinting, "PreForm", mPreForm, "");
    loadText(kPrinting, "PostForm", mPostForm, "");
    mPrintUnits = sramRead(kPrinting, "PrintUnits", int32_t(0));
    mIncludeLabels = sramRead(kPrinting, "IncludeLabels", int32_t(1));
    sramRead(kPrinting, "Left1", mLeft1, String());
    sramRead(kPrinting, "Left2", mLeft2, String());
    sramRead(kPrinting, "Left3", mLeft3, String());
    sramRead(kPrinting, "Right1", mRight1, String());
    sramRead(kPrinting, "Right2", mRight2, String());
    sramRead(kPrinting, "Right3", mRight3, String());

    mBaudRate = sramRead(kSerial, "BaudRate", int32_t(7));
    mWordLength = sramRead(kSerial, "WordLength", int32_t(1));
    mStopBits = sramRead(kSerial, "StopBits", int32_t(0));
    mParity = sramRead(kSerial, "Parity", int32_t(0));
    mEOCDelay = sramRead(kSerial, "EOCDelay", int32_t(0));
    mEOLDelay = sramRead(kSerial, "EOLDelay", int32_t(0));
    mSendOnEdge = sramRead(kSerial, "SendOnEdge", int32_t(0));

    setVolume(sramRead(kSound, "Volume", int32_t(5)));
    mPoeEnabled = false;
}

void SetupSettings::setPrintButton(int32_t mode)
{
    mPrintButton = mode;
    save(kPrinting, "PrintButton", mode, "PrintButton");
}

void SetupSettings::setPrintDestination(int32_t destination)
{
    mPrintDestination = destination;
    save(kPrinting, "PrintDestination", destination, "PrintDestination");
}

void SetupSettings::setReportList(int32_t report)
{
    mReportList = report;
    save(kPrinting, "ReportList", report, "ReportList");
}

void SetupSettings::setDividingLines(int32_t lines)
{
    mDividingLines = lines;
    save(kPrinting, "DividingLines", lines, "DividingLines");
}

void SetupSettings::setLinesPerPage(int32_t lines)
{
    mLinesPerPage = lines;
    save(kPrinting, "LinesPerPage", lines, "LinesPerPage");
}

void SetupSettings::setPreLine(const String& codes)
{
    mPreLine = codes;
    saveText(kPrinting, "PreLine", mPreLine, "PreLine");
}

void SetupSettings::setPostLine(const String& codes)
{
    mPostLine = codes;
    saveText(kPrinting, "PostLine", mPostLine, "PostLine");
}

void SetupSettings::setPreForm(const String& codes)
{
    mPreForm = codes;
    saveText(kPrinting, "PreForm", mPreForm, "PreForm");
}

void SetupSettings::setPostForm(const String& codes)
{
    mPostForm = codes;
    saveText(kPrinting, "PostForm", mPostForm, "PostForm");
}

void SetupSettings::setPrintUnits(const QuickString& text)
{
    setFromText(mPrintUnits, text, kPrinting, "PrintUnits", "PrintUnits");
}

void SetupSettings::setIncludeLabels(int32_t include)
{
    mIncludeLabels = include;
    save(kPrinting, "IncludeLabels", include, "IncludeLabels");
}

void SetupSettings::setLeft1(const String& text)
{
    mLeft1 = text;
    saveString(kPrinting, "Left1", mLeft1, "mLeft1");
}

void SetupSettings::setLeft2(const String& text)
{
    mLeft2 = text;
    saveString(kPrinting, "Left2", mLeft2, "mLeft2");
}

void SetupSettings::setLeft3(const String& text)
{
    mLeft3 = text;
    saveString(kPrinting, "Left3", mLeft3, "mLeft3");
}

void SetupSettings::setRight1(const String& text)
{
    mRight1 = text;
    saveString(kPrinting, "Right1", mRight1, "mRight1");
}

void SetupSettings::setRight2(const String& text)
{
    mRight2 = text;
    saveString(kPrinting, "Right2", mRight2, "mRight2");
}

void SetupSettings::setRight3(const String& text)
{
    mRight3 = text;
    saveString(kPrinting, "Right3", mRight3, "mRight3");
}

void SetupSettings::setBaudRate(const QuickString& text)
{
    setFromText(mBaudRate, text, kSerial, "BaudRate", "BaudRate");
}

void SetupSettings::setWordLength(const QuickString& text)
{
    setFromText(mWordLength, text, kSerial, "WordLength", "WordLength");
}

void SetupSettings::setStopBits(const QuickString& text)
{
    setFromText(mStopBits, text, kSerial, "StopBits", "StopBits");
}

void SetupSettings::setParity(const QuickString& text) { setFromText(mParity, text, kSerial, "Parity", "Parity"); }

void SetupSettings::setEOCDelay(int32_t passes)
{
    mEOCDelay = passes;
    save(kSerial, "EOCDelay", passes, "EOCDelay");
}

void SetupSettings::setEOLDelay(int32_t passes)
{
    mEOLDelay = passes;
    save(kSerial, "EOLDelay", passes, "EOLDelay");
}

void SetupSettings::setSendOnEdge(const QuickString& text)
{
    setFromText(mSendOnEdge, text, kSerial, "SendOnEdge", "mSendOnEdge");
}

int32_t SetupSettings::baudFromIndex(int32_t index)
{
    static const int32_t kRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600};
    return index >= 0 && index < 7 ? kRates[index] : 115200;
}

bool SetupSettings::configureSerialPort() const
{
    // In 64 bits: a stored code near the 32-bit limit must not overflow on its way to the port,
    // which refuses what it cannot set.
    auto offset = [](int32_t code, int32_t by) {
        const int64_t value = int64_t(code) + by;
        return value > INT32_MAX ? INT32_MAX : int32_t(value);
    };
    const int32_t dataBits = offset(mWordLength, 7);
    const int32_t stopBits = offset(mStopBits, 1);
    const int32_t parity = mParity == 1 || mParity == 2 ? mParity : 0;
    return settingsLinks().configureSerialPort(baudFromIndex(mBaudRate), dataBits, parity, stopBits, 0);
}

void SetupSettings::setVolume(int32_t volume)
{
    mVolume = volume;
    save(kSound, "Volume", volume, "Volume");
    settingsLinks().setSoundVolume(volume);
}
