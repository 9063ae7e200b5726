/*
 * Keeps the drive-installed state, answers the drive and printer queries sent over the command
 * bus, and turns USB mouse reports into touch samples. The printer handlers write their text into
 * a String the caller passes in, taking it from the gPrinter callbacks or, failing those, from the
 * text lists. Mouse reports build on the position and button state kept in gUsbMouse from one
 * report to the next.
 */
#include "clientex/UsbDrive.h"
#include "clientex/BusNames.h"

#include "devices/InputEvents.h"
#include "module/CommandBus.h"
#include "string/String.h"
#include "text/TextList.h"

uint32_t gUsbDriveInstalled = 1;
UsbMouse gUsbMouse;

namespace {

UsbPrinterAnswers gPrinter;

// Keeps value within 0 to limit - 1: with a limit of 800, 795 + 10 gives 799. The sum reaches it
// as int, so it is cut to range before it is narrowed.
int16_t clampTo(int value, int limit)
{
    return static_cast<int16_t>(value < 0 ? 0 : value >= limit ? limit - 1 : value);
}

String currentText(const char* key)
{
    if (gCurrentText.isValid())
        return gCurrentText->getText(key);
    if (gEnglishText.isValid())
        return gEnglishText->getText(key);
    return String();
}

// The String named by position 1 of the input, or null.
String* stringArgument(ParamList& in)
{
    // A missing or non-pointer cell gives null, and the printer handlers then skip the text but
    // still answer.
    Param cell;
    if (!in.getParam(1, cell) || cell.tag() != Param::kPointer)
        return nullptr;
    String* text = nullptr;
    in.getPointer(1, text);
    return text;
}

int32_t usbDriveInstalledCommand(ParamList&, ParamList& out, ParamList&)
{
    out.setLong(0, static_cast<int32_t>(gUsbDriveInstalled));
    return 1;
}

int32_t getPrinterModelCommand(ParamList& in, ParamList& out, ParamList&)
{
    if (String* text = stringArgument(in)) {
        String model;
        if (gPrinter.model != nullptr && gPrinter.model(model) && !model.isEmpty())
            *text = model;
        else
            *text = currentText("NoPrinter");
    }
    out.setPointer(0, nullptr);
    return 1;
}

int32_t isPrinterTextCapableCommand(ParamList& in, ParamList& out, ParamList&)
{
    if (String* text = stringArgument(in)) {
        bool textMode = gPrinter.textCapable != nullptr && gPrinter.textCapable() == 1;
        *text = currentText(textMode ? "PrinterTextMode" : "PrinterGraphicsMode");
    }
    out.setPointer(0, nullptr);
    return 1;
}

}  // namespace

void UsbMouse::handleReport(const uint8_t* report, std::size_t length)
{
    if (report == nullptr || length < static_cast<std::size_t>(kReportSize))
        return;
    mX = clampTo(mX + static_cast<int8_t>(report[1]), 800);
    mY = clampTo(mY + static_cast<int8_t>(report[2]), 600);
    // The left button held touches the screen at the arrow's tip; its release lifts the touch there.
    const bool pressed = (report[0] & 1) != 0;
    // The old mButton lets the releasing report through as well, with down false; without it the
    // touch would never be lifted.
    if (pressed || mButton) {
        TouchSample sample;
        const int32_t x = mX - kTouchOffsetX;
        const int32_t y = mY - kTouchOffsetY;
        sample.x = x < 0 ? 0 : x;
        sample.y = y < 0 ? 0 : y;
        sample.down = pressed;
        sample.screen = true;
        postTouchEvent(sample);
    }
    mButton = pressed;
    mMoved = true;
}

bool initializeUsb() { return true; }

void usbService() { gUsbMouse.poll(); }

void usbDriveInstalled(uint32_t state)
{
    // Stored before the event, so a listener that queries the state gets the new value.
    gUsbDriveInstalled = state;
    EVT_SendEventName(evt::kUsbDriveInstalled);
}

void setUsbPrinterAnswers(const UsbPrinterAnswers& answers) { gPrinter = answers; }

void registerUsbCommands()
{
    CMD_Register(cmd::kUsbDriveInstalled, usbDriveInstalledCommand);
    CMD_Register(cmd::kGetPrinterModel, getPrinterModelCommand);
    CMD_Register(cmd::kIsPrinterTextCapable, isPrinterTextCapableCommand);
}
