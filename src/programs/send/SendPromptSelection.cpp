/*
 * Offers the report values of a feature as tabs and check boxes, and turns the ticked ones into
 * text lines for serial port 0. attach fills one choice list per data mode from the generated
 * table and creates the fixed controls. rebuild evaluates the current mode's formulas against the
 * feature and makes a row for those that give a value. sendSelected formats the ticked rows
 * through formatSendLine and, outside a run, adds a program step holding the same choice. The tab
 * command reaches a selection through the global pointer, which the constructor and makeCurrent
 * both set.
 */
#include "programs/send/SendPromptSelection.h"

#include "features/core/Feature.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/DisplaySettings.h"
#include "programs/core/ProgramManager.h"
#include "programs/send/BusNames.h"
#include "programs/send/ProgramStepSendPrompt.h"
#include "reports/ReportFormula.h"
#include "serial/Rs232PortTable.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/CheckBoxButton.h"
#include "ui/DeepControl.h"
#include "ui/DesktopWindow.h"
#include "ui/ToolkitIcons.h"
#include "ui/Window.h"

#include <cstring>

SendPromptSelection* gSendPromptSelection = nullptr;

namespace {

// The mode picks the list the row goes into, labelKey is looked up for the text shown, and formula
// is the name handed to the report evaluation.
struct SendChoiceRow {
    int32_t mode;
    const char* formula;
    const char* labelKey;
};

// Generated from the send choice table: data mode, formula name, label key, in display order.
constexpr SendChoiceRow kChoiceRows[] = {
#include "SendChoiceRows.inc"
};

// The position is the data mode, so the order has to agree with the modes in the choice table.
const char* const kTabKeys[SendPromptSelection::kModeCount] = {"TabActual", "TabNominal", "TabDeviation", "TabLimits",
                                                               "TabPlusMinus"};

constexpr int32_t kFontSize = 14;
constexpr uint16_t kFace = 0xFFFF;
constexpr int32_t kLabelWidth = 125;
constexpr int32_t kLabelHeight = 30;
constexpr int32_t kBoxSize = 25;
constexpr int32_t kBoxMark = 22;
constexpr int32_t kBoxLevel = 1;

CountPtr<Control> labelButton(int32_t x, int32_t y, const String& label)
{
    return CountPtr<Control>(new TextButtonIcon(ScrRect(x, y, kLabelWidth, kLabelHeight, ScrRect::kOriginSize), 0, "",
                                                nullptr, label, DeviceContext::kRight, kFontSize, 0, kFace, nullptr,
                                                false));
}

CountPtr<Control> checkBox(int32_t x, int32_t y)
{
    return CountPtr<Control>(new CheckBoxButton(ScrRect(x, y, kBoxSize, kBoxSize, ScrRect::kOriginSize), 0, kBoxMark, 0,
                                                false, kBoxLevel, ""));
}

// Removes the first character c of the text, moving the rest down; with replacement, replaces it.
void editFirst(char* text, char c, char replacement)
{
    char* at = std::strchr(text, c);
    if (at == nullptr)
        return;
    if (replacement != '\0') {
        *at = replacement;
        return;
    }
    // The count takes in the terminating zero: removing x from "12x5" moves two bytes, the 5 and
    // the zero, and leaves "125".
    std::memmove(at, at + 1, std::strlen(at + 1) + 1);
}

const char* textOf(const QuickString& text) { return text.c_str() != nullptr ? text.c_str() : ""; }

// Callers dereference row.choice after a true result, so its validity is part of the test.
bool ticked(const SendPromptRow& row)
{
    return row.choice.isValid() && row.checkBox.isValid() && row.checkBox->isChecked();
}

}  // namespace

SendPromptSelection::SendPromptSelection() { gSendPromptSelection = this; }

SendPromptSelection::~SendPromptSelection()
{
    // Another selection made later stays current.
    if (gSendPromptSelection == this)
        gSendPromptSelection = nullptr;
}

void SendPromptSelection::makeCurrent() { gSendPromptSelection = this; }

void SendPromptSelection::setFeature(const CountPtr<Feature>& feature) { mFeature = feature; }

void SendPromptSelection::attach(Window* owner, bool panel)
{
    mOwner = owner;
    mPanel = panel;
    buildChoices();
}

void SendPromptSelection::buildChoices()
{
    // addChoice appends without looking for duplicates, so running this twice would list the
    // values twice.
    for (const SendChoiceRow& row : kChoiceRows)
        addChoice(row.mode, lookupText(row.labelKey), row.formula);
    // Without an owner the choice lists are still filled, but there are no fixed controls and
    // getSendLabels reads false.
    if (mOwner == nullptr)
        return;
    const int32_t w = mOwner->getMaxX();
    const int32_t h = mOwner->getMaxY();
    // Slot 0 is the panel, 1 to 5 are the tabs in mode order, 6 is the text beside the label box
    // and 7 is the box itself.
    mFixed[0] = new DeepControl(ScrRect(0, 0, w, h), 0);
    for (int32_t mode = 0; mode < kModeCount; ++mode) {
        const ScrRect rect(w - 105, 25 + 69 * mode, gMessageBoxButtonBitmap.width, gMessageBoxButtonBitmap.height,
                           ScrRect::kOriginSize);
        mFixed[1 + mode] = new TextButtonIcon(
            rect, int16_t(mode), cmd::kSendPromptButton.text, &gMessageBoxButtonBitmap, kTabKeys[mode],
            DeviceContext::kCentre, kFontSize, 0, kFace, nullptr, false, false, 0, nullptr, nullptr, false, false);
    }
    mFixed[6] = new TextButtonIcon(ScrRect(10, h - 55, kLabelWidth, kLabelHeight, ScrRect::kOriginSize), 0, "", nullptr,
                                   "SendLabels", DeviceContext::kRight, kFontSize, 0, kFace, nullptr, false, false, 0,
                                   nullptr, nullptr, false, false);
    mFixed[7] = checkBox(150, h - 55);
}

void SendPromptSelection::addChoice(int32_t mode, const String& label, const char* formula)
{
    if (formula == nullptr || mode < 0 || mode >= kModeCount)
        return;
    char text[128];
    label.getChars(text, sizeof text);
    mChoices[mode].append(CountPtr<QuickStringPair>(new QuickStringPair(QuickString(text), QuickString(formula))));
}

uint32_t SendPromptSelection::choiceCount(int32_t mode) const
{
    return mode >= 0 && mode < kModeCount ? mChoices[mode].count() : 0;
}

void SendPromptSelection::setSendLabels(bool on)
{
    // The box itself stores the flag, so a value set before attach has created the box is lost.
    if (mFixed[7].isValid())
        mFixed[7]->setChecked(on);
}

bool SendPromptSelection::getSendLabels() const { return mFixed[7].isValid() && mFixed[7]->isChecked(); }

bool SendPromptSelection::hasCommand(const String& label) const
{
    // The match is on the label text, as collectCommands stores it; formula names play no part.
    for (auto* node = mCommands.firstPos(); mCommands.validPos(node); node = mCommands.nextPos(node)) {
        CountPtr<String> command;
        if (mCommands.getPos(node, command) && command.isValid() && *command == label)
            return true;
    }
    return false;
}

void SendPromptSelection::collectCommands(SendCommands& out) const
{
    // The rows are the source, so out may be this selection's own mCommands, as it is in
    // sendSelected.
    out.removeAll();
    for (uint32_t i = 0; i < mRows.count(); ++i) {
        SendPromptRow row;
        if (mRows.get(i, row) && ticked(row))
            out.append(CountPtr<String>(new String(textOf(row.choice->mFirst))));
    }
}

void SendPromptSelection::rebuild()
{
    if (mOwner != nullptr) {
        // mFixed keeps its own references, so the fixed controls outlive this and the same objects
        // go back in; the label box thus keeps its tick from tab to tab, while the row boxes are
        // made anew.
        mOwner->removeAllChildren();
        // Slot 0, the panel, is left out unless attach asked for it.
        for (int32_t i = mPanel ? 0 : 1; i < kFixedCount; ++i) {
            if (mFixed[i].isValid())
                mOwner->addChild(mFixed[i]);
        }
        mRows.removeAll();
        const int32_t h = mOwner->getMaxY();
        int32_t x = 10;
        int32_t y = 25;
        const Array<CountPtr<QuickStringPair>>& choices =
            mChoices[mDataMode >= 0 && mDataMode < kModeCount ? mDataMode : 0];
        for (uint32_t i = 0; mFeature.isValid() && i < choices.count(); ++i) {
            CountPtr<QuickStringPair> choice;
            choices.get(i, choice);
            double value = 0.0;
            String text;
            String label;
            int32_t kind = kReportLength;
            // A formula that gives nothing for this feature is skipped before y moves, so the
            // column shows no gap.
            if (!choice.isValid() ||
                !evaluateReportFormula(mFeature, textOf(choice->mSecond), value, text, kind, label))
                continue;
            SendPromptRow row;
            row.choice = choice;
            const String shown(textOf(choice->mFirst));
            mOwner->addChild(labelButton(x, y, shown));
            row.checkBox = checkBox(x + 140, y);
            mOwner->addChild(row.checkBox);
            if (hasCommand(shown))
                row.checkBox->setChecked(true);
            y += 40;
            // Starts the next column. For an h of 375 the limit is 295: rows stand at 25, 65 and
            // on to 265, then 305 is too low and the eighth row goes to y 25, x 185.
            if (y > h - 80) {
                y = 25;
                x += 175;
            }
            mRows.append(row);
        }
    }
    // Done without an owner too, so setCommands has to come before each rebuild that should tick
    // rows by name.
    mCommands.removeAll();
}

bool formatSendLine(CountPtr<Feature>& feature, const QuickStringPair& choice, bool withLabel, char* line,
                    uint32_t size)
{
    double value = 0.0;
    String text;
    String label;
    int32_t kind = kReportLength;
    // Two bytes are the least that hold one character and the terminating zero.
    if (size < 2 || !evaluateReportFormula(feature, textOf(choice.mSecond), value, text, kind, label))
        return false;
    line[0] = '\0';
    if (withLabel) {
        // strncat's bound leaves out the terminating zero, hence size - 1 less what the line
        // already holds.
        std::strncat(line, textOf(choice.mFirst), size - 1);
        std::strncat(line, " ", size - 1 - std::strlen(line));
    }
    char part[128] = {};
    const DisplaySettings& display = *gDisplaySettings;
    switch (kind) {
    case kReportLength:
        // A missing value leaves part empty: with a label the line is still the label and a blank,
        // without one it is empty and the function returns false.
        if (value != kReportMissing)
            display.formatLinear(value).getChars(part, sizeof part);
        break;
    case kReportAngle:
    case kReportLineAngle:
    case kReportLineAngleSigned:
    case kReportAngleSigned: {
        if (value == kReportMissing)
            break;
        const String formatted = kind == kReportAngle             ? display.formatAngle(value)
                                 : kind == kReportLineAngle       ? display.formatHalfAngle(value)
                                 : kind == kReportLineAngleSigned ? display.formatLineAngle(value)
                                                                  : display.formatAngleSigned(value);
        formatted.getChars(part, sizeof part);
        // Drops one leading blank; the length before the move is just enough to carry the zero
        // along, three bytes for " 45".
        if (part[0] == ' ')
            std::memmove(part, part + 1, std::strlen(part));
        // The first character 176 becomes a point in the DMS display and is removed otherwise.
        editFirst(part, char(176), display.isDms() ? '.' : '\0');
        break;
    }
    default:
        text.getChars(part, sizeof part);
        break;
    }
    std::strncat(line, part, size - 1 - std::strlen(line));
    return line[0] != '\0';
}

void SendPromptSelection::sendSelected()
{
    if (!mFeature.isValid())
        return;
    const bool withLabel = getSendLabels();
    for (uint32_t i = 0; i < mRows.count(); ++i) {
        SendPromptRow row;
        if (!mRows.get(i, row) || !ticked(row))
            continue;
        char line[300];
        // Two bytes are held back for the line end: at most 297 characters come back, and with
        // "\r\n" and the zero they fill the 300 exactly.
        if (!formatSendLine(mFeature, *row.choice, withLabel, line, sizeof line - 2))
            continue;
        std::strcat(line, "\r\n");
        gRs232PortTable.sendString(line, 0);
    }
    // The send prompt step itself calls this during a run; without the return it would add a new
    // step while being repeated.
    if (gProgramManager.isRunning())
        return;
    // The new step contains a selection whose constructor makes itself current, so from here on
    // the tab command no longer reaches this one.
    auto* step = new ProgramStepSendPrompt(mFeature->getId(), mDataMode, withLabel);
    collectCommands(mCommands);
    step->setCommands(mCommands);
    gProgramManager.addStep(step);
}

void SendPromptSelection::selectDataMode(int32_t mode)
{
    if (mode < 0 || mode >= kModeCount)
        return;
    mDataMode = mode;
    rebuild();
    // Without a desktop the mode and rows still change; only the painting is left out.
    if (gDesktop.isValid()) {
        ScrContext context;
        gDesktop->paint(context, 0, 0, 0);
    }
}
