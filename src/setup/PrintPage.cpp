/*
 * Edits the report and printer settings. The constructor lays one row per table entry at a fixed
 * pitch, makes the fitting control for it and calls load, which fills the controls from the shared
 * settings; save writes them back to the same object. Choices travel as list positions, the page
 * length as a whole number and the printer code texts as strings, the last through a table of
 * getter and setter pointers used in both directions. Neither load nor save transfers anything
 * while the settings object is missing.
 */
#include "setup/PrintPage.h"

#include "misc/SetupSettings.h"
#include "setup/PageParts.h"
#include "string/QuickString.h"
#include "string/String.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"

#include <new>

namespace {

using PrintValue = SetupCenterPrintWindow::Value;

// Each index is the stored value: the orders are part of the settings.
const char* const kPrintButtonList[] = {"ListReport", "ListNone", "ListSelect", nullptr};
// The stored destination is the position here, 0 to 3; the lists below work the same way.
const char* const kDestinationList[] = {"ListUSBPrinter", "ListSerialDevice", "ListFile", "ListUSBEpson", nullptr};
const char* const kReportTypeList[] = {"ListStandard", "ListTolerance",     "ListExport", "ListLegacyExport",
                                       "List32Column", "ListActualsReport", nullptr};
const char* const kSeparatorList[] = {"ListDividingLines", "ListDividingCSV", "ListDividingTab", "ListNone", nullptr};
const char* const kPrintNoYes[] = {"ListNo", "ListYes", nullptr};

constexpr int32_t kPrintLabelWidth = 200;
constexpr int32_t kPrintValueLeft = 210;
constexpr int32_t kPrintFirstTop = 40;
constexpr int32_t kPrintRowPitch = 30;
constexpr int32_t kLinesDigits = 8;
// Three three-digit codes with two blanks.
constexpr int32_t kCodeLength = 12;

// A row needs no position of its own: its index in the table gives both its top and its slot in
// mValues.
struct PrintRow {
    const char* label;
    const char* const* list;  // null: a box
};

// In the order of the values enum, one row each from the top.
const PrintRow kPrintRows[SetupCenterPrintWindow::kValueCount] = {
    {"SetupPrintButton", kPrintButtonList},
    {"SetupPrintDestination", kDestinationList},
    {"SetupReportList", kReportTypeList},
    {"SetupLinesPerPage", nullptr},
    {"SetupColumnSeparators", kSeparatorList},
    {"SetupPreLine", nullptr},
    {"SetupPostLine", nullptr},
    {"SetupPreForm", nullptr},
    {"SetupPostForm", nullptr},
    {"SetupIncludeLabels", kPrintNoYes},
    {"SetupPrintUnits", kPrintNoYes},
};

// Boxes are told apart by index: the page length takes a whole number, and what remains without a
// list is treated as a printer code. A new row with another kind of box therefore needs its own
// branch here.
CountPtr<Control> printValueControl(int32_t v, int32_t top)
{
    if (kPrintRows[v].list != nullptr)
        return pageChoice(ScrRect(kPrintValueLeft, top + 1, 200, 30, ScrRect::kOriginSize), kPrintRows[v].list);
    if (v == PrintValue::kLinesPerPage)
        return pageNumberBox(ScrRect(kPrintValueLeft, top, 96, 26, ScrRect::kOriginSize), EditBox::kWholeNumber,
                             kLinesDigits);
    return pageNumberBox(ScrRect(kPrintValueLeft, top + 1, 144, 26, ScrRect::kOriginSize), EditBox::kDigitGroups,
                         kCodeLength);
}

// Ties a code box to its getter and setter, so load and save can run over the same table and
// cannot cover different codes.
struct CodeSetting {
    PrintValue box;
    const String& (SetupSettings::*get)() const;
    void (SetupSettings::*set)(const String&);
};

const CodeSetting kPrintCodes[] = {
    {PrintValue::kPreLine, &SetupSettings::getPreLine, &SetupSettings::setPreLine},
    {PrintValue::kPostLine, &SetupSettings::getPostLine, &SetupSettings::setPostLine},
    {PrintValue::kPreForm, &SetupSettings::getPreForm, &SetupSettings::setPreForm},
    {PrintValue::kPostForm, &SetupSettings::getPostForm, &SetupSettings::setPostForm},
};

}  // namespace

SetupCenterPrintWindow::SetupCenterPrintWindow()
{
    addPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    for (int32_t v = 0; v < kValueCount; ++v) {
        // Row 4, the separators, lands at 40 + 4 * 30 = 160.
        const int32_t top = kPrintFirstTop + v * kPrintRowPitch;
        addPart(*this, pageRowLabel(10, top, kPrintLabelWidth, kPrintRows[v].label));
        mValues[v] = printValueControl(v, top);
        addPart(*this, mValues[v]);
    }
    load();
}

SetupCenterPrintWindow::~SetupCenterPrintWindow()
{
    for (CountPtr<Control>& v : mValues)
        v = CountPtr<Control>();
}

void SetupCenterPrintWindow::load()
{
    acceptInput();
    // Comes before the test for settings, so the box gets the focus in either case.
    if (Control* lines = value(PrintValue::kLinesPerPage))
        lines->setFocus(true);
    if (!gSetupSettings.isValid())
        return;
    const SetupSettings& s = *gSetupSettings;
    // Names each choice together with its stored position; the order of the pairs does not matter,
    // because the control is looked up by its enum value.
    const std::pair<PrintValue, int32_t> choices[] = {
        {PrintValue::kPrintButton, s.getPrintButton()},     {PrintValue::kDestination, s.getPrintDestination()},
        {PrintValue::kReportType, s.getReportList()},       {PrintValue::kSeparators, s.getDividingLines()},
        {PrintValue::kIncludeLabels, s.getIncludeLabels()}, {PrintValue::kPrintUnits, s.getPrintUnits()},
    };
    for (const auto& [which, stored] : choices)
        if (Control* choice = value(which))
            showChoice(*choice, stored);
    if (Control* lines = value(PrintValue::kLinesPerPage))
        lines->setValueText(QuickString(s.getLinesPerPage()));
    for (const CodeSetting& code : kPrintCodes)
        if (Control* box = value(code.box))
            box->setValueText(QuickString((s.*code.get)()));
}

void SetupCenterPrintWindow::save()
{
    if (!gSetupSettings.isValid())
        return;
    SetupSettings& s = *gSetupSettings;
    // A choice that could not be made yields the stored number, so the setter below writes back
    // what was already there.
    auto index = [this](PrintValue which, int32_t stored) {
        Control* choice = value(which);
        return choice != nullptr ? choiceToStore(*choice, stored) : stored;
    };
    s.setPrintButton(index(PrintValue::kPrintButton, s.getPrintButton()));
    s.setPrintDestination(index(PrintValue::kDestination, s.getPrintDestination()));
    s.setReportList(index(PrintValue::kReportType, s.getReportList()));
    s.setDividingLines(index(PrintValue::kSeparators, s.getDividingLines()));
    // An emptied box keeps the page length: the print devices count lines against it.
    QuickString lines;
    if (Control* box = value(PrintValue::kLinesPerPage); box != nullptr && typedValue(*box, lines))
        s.setLinesPerPage(static_cast<int32_t>(lines.toLong()));
    // An empty code text is a valid setting: no codes.
    for (const CodeSetting& code : kPrintCodes)
        if (Control* box = value(code.box))
            (s.*code.set)(String(box->getValueText().c_str()));
    s.setIncludeLabels(index(PrintValue::kIncludeLabels, s.getIncludeLabels()));
    // This setter is given its number as text, unlike the other choices.
    s.setPrintUnits(QuickString(index(PrintValue::kPrintUnits, s.getPrintUnits())));
}

CountPtr<Control> makePrintPage() { return CountPtr<Control>(new (std::nothrow) SetupCenterPrintWindow); }
