/*
 * Lets the user edit the serial line settings and applies them to the port. The constructor walks
 * a row table, makes a choice or a number box for each row, keeps it under the row's index and
 * then calls load, which fills the controls from the shared settings object. save goes the other
 * way and ends by configuring the port from the settings it has just written. The table, the
 * control array and the stored values in load share one order, that of the Value enum.
 */
#include "setup/PortsPage.h"

#include "misc/SetupSettings.h"
#include "services/Serial.h"
#include "setup/PageParts.h"
#include "string/QuickString.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"

#include <new>

namespace {

using PortValue = SetupCenterPortsWindow::Value;

// A stored setting picks its entry by position, so a stored 3 shows List9600; moving an entry
// would change what saved settings mean. The null closes the list.
const char* const kBaudList[] = {"List1200",  "List2400",  "List4800",   "List9600", "List19200",
                                 "List38400", "List57600", "List115200", nullptr};
const char* const kWordLengthList[] = {"ListLen7", "ListLen8", nullptr};
const char* const kStopBitsList[] = {"ListStop1", "ListStop2", nullptr};
const char* const kParityList[] = {"ListParityNone", "ListParityOdd", "ListParityEven", nullptr};
// The index is the stored format: the order is part of the settings.
const char* const kSendOnEdgeList[] = {"ListSOENone",
                                       "ListStandard",
                                       "ListSOEBrannholt2Axis",
                                       "ListSOEBrannholt3Axis",
                                       "ListVesk",
                                       "ListVeskC",
                                       "ListVeskP",
                                       "ListVeskCP",
                                       "ListPT",
                                       "ListPTC",
                                       "ListTolvar",
                                       "ListTolvarCont",
                                       nullptr};

constexpr int32_t kPortLabelWidth = 175;
constexpr int32_t kPortValueLeft = 185;
constexpr int32_t kDelayDigits = 8;

// One line of the page. Label and value have separate tops because some are set a pixel or two
// apart, as with 70 and 72 for the baud rate.
struct PortRow {
    int32_t labelTop;
    const char* label;
    const char* const* list;  // null: a delay box
    int32_t valueTop;
};

// In the order of the values enum.
const PortRow kPortRows[SetupCenterPortsWindow::kValueCount] = {
    {70, "SetupBaud", kBaudList, 72},
    {100, "SetupWordLength", kWordLengthList, 100},
    {130, "SetupStopBits", kStopBitsList, 128},
    {160, "SetupParity", kParityList, 158},
    {190, "SetupEOCDelay", nullptr, 190},
    {220, "SetupEOLDelay", nullptr, 220},
    {280, "SetupSendOnEdge", kSendOnEdgeList, 279},
};

}  // namespace

SetupCenterPortsWindow::SetupCenterPortsWindow()
{
    addPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    addPart(*this, pageRowLabel(10, 40, kPortLabelWidth, "SetupRS232"));
    for (int32_t v = 0; v < kValueCount; ++v) {
        const PortRow& row = kPortRows[v];
        addPart(*this, pageRowLabel(10, row.labelTop, kPortLabelWidth, row.label));
        mValues[v] = row.list != nullptr
                         ? pageChoice(ScrRect(kPortValueLeft, row.valueTop, 200, 30, ScrRect::kOriginSize), row.list)
                         : pageNumberBox(ScrRect(kPortValueLeft, row.valueTop, 96, 26, ScrRect::kOriginSize),
                                         EditBox::kWholeNumber, kDelayDigits);
        addPart(*this, mValues[v]);
    }
    // load needs the controls in mValues, so it comes after the loop.
    load();
}

// Drops the page's own references to controls that were also given to the window.
SetupCenterPortsWindow::~SetupCenterPortsWindow()
{
    for (CountPtr<Control>& v : mValues)
        v = CountPtr<Control>();
}

void SetupCenterPortsWindow::load()
{
    acceptInput();
    // The focus is set before the settings are looked at, so the delay box gets it even when there
    // are none to show.
    if (Control* eoc = value(PortValue::kEocDelay))
        eoc->setFocus(true);
    if (!gSetupSettings.isValid())
        return;
    const SetupSettings& s = *gSetupSettings;
    // Must list the getters in Value order, since v indexes this array, kPortRows and the controls
    // alike.
    const int32_t stored[kValueCount] = {s.getBaudRate(), s.getWordLength(), s.getStopBits(),  s.getParity(),
                                         s.getEOCDelay(), s.getEOLDelay(),   s.getSendOnEdge()};
    for (int32_t v = 0; v < kValueCount; ++v) {
        Control* control = value(static_cast<PortValue>(v));
        if (control == nullptr)
            continue;
        if (kPortRows[v].list != nullptr)
            showChoice(*control, stored[v]);
        else
            control->setValueText(QuickString(stored[v]));
    }
}

void SetupCenterPortsWindow::save()
{
    // Without settings nothing is stored and the port is left as it is.
    if (!gSetupSettings.isValid())
        return;
    SetupSettings& s = *gSetupSettings;
    // Gives choiceToStore the stored value along with the control, and hands the result to the
    // setter as text. A choice that could not be made leaves its setting alone.
    auto choice = [this](PortValue which, int32_t stored, auto store) {
        if (Control* control = value(which))
            store(QuickString(choiceToStore(*control, stored)));
    };
    // An emptied delay box keeps the stored delay.
    auto delay = [this](PortValue which, auto store) {
        QuickString text;
        if (Control* control = value(which); control != nullptr && typedValue(*control, text))
            store(static_cast<int32_t>(text.toLong()));
    };
    choice(PortValue::kBaud, s.getBaudRate(), [&s](const QuickString& t) { s.setBaudRate(t); });
    choice(PortValue::kWordLength, s.getWordLength(), [&s](const QuickString& t) { s.setWordLength(t); });
    choice(PortValue::kStopBits, s.getStopBits(), [&s](const QuickString& t) { s.setStopBits(t); });
    choice(PortValue::kParity, s.getParity(), [&s](const QuickString& t) { s.setParity(t); });
    delay(PortValue::kEocDelay, [&s](int32_t d) { s.setEOCDelay(d); });
    delay(PortValue::kEolDelay, [&s](int32_t d) { s.setEOLDelay(d); });
    choice(PortValue::kSendOnEdge, s.getSendOnEdge(), [&s](const QuickString& t) { s.setSendOnEdge(t); });
    // Read after the setters, so the port is configured with the values just saved.
    const SetupSettings::SerialLine line = s.serialLine();
    serial().configureSerialPort(line.baud, line.dataBits, line.parity, line.stopBits, line.handshake);
}

CountPtr<Control> makePortsPage() { return CountPtr<Control>(new (std::nothrow) SetupCenterPortsWindow); }
