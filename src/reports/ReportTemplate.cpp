/*
 * Builds the report templates from a flat row table and prints features through one of them. A
 * template owns columns and a column owns formulas; for each feature a column evaluates its
 * formulas and writes the resulting lines into a buffered block, which is then sent to the device
 * as a whole. print() drives this and first sets the destination and the rule line, which the
 * header, title and rule helpers read. The dividing-line setting of the print job decides whether
 * boxes, titles and rules appear at all.
 */
#include "reports/ReportTemplate.h"

#include "devices/Clock.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "reports/PrintClient.h"
#include "reports/PrintDevice.h"
#include "reports/PrintJobSettings.h"
#include "reports/ProgramStepReport.h"
#include "reports/ReportFormula.h"
#include "reports/TemplateRows.h"
#include "string/TextCells.h"
#include "text/TextList.h"

namespace {

// Compared with getTypeCode(). On a USB printer these features stay out of the table, and the
// marked ones follow after it as images.
constexpr int32_t kVideoImageType = 14;
// Two such cells and the two outer bars make a header line of 1 + 39 + 39 + 1 = 80 cells.
constexpr int32_t kHeaderColumn = 39;

// text followed by blanks up to width cells of the printed line.
String padded(const String& text, uint32_t width) { return paddedToCells(text, width); }

void lineBetweenCodes(PrintDevice& device, const String& text)
{
    device.writePreLine();
    device.write(text);
    device.writePostLine();
}

// The value of a formula as the report writes it; false makes the whole line empty.
bool valueText(double value, int32_t kind, const String& text, String& out)
{
    // Lengths and these four angle kinds are numbers that can be missing; for the remaining kinds
    // value is ignored and text is passed on unchanged.
    const bool angle = kind == kReportAngle || kind == kReportLineAngle || kind == kReportLineAngleSigned ||
                       kind == kReportAngleSigned;
    if ((angle || kind == kReportLength) && value == kReportMissing)
        return false;
    if (kind == kReportLength) {
        out = gDisplaySettings->formatLinear(value);
        return true;
    }
    if (!angle) {
        out = text;
        return true;
    }
    String shown = kind == kReportAngle             ? gDisplaySettings->formatAngle(value)
                   : kind == kReportLineAngle       ? gDisplaySettings->formatHalfAngle(value)
                   : kind == kReportLineAngleSigned ? gDisplaySettings->formatLineAngle(value)
                                                    : gDisplaySettings->formatAngleSigned(value);
    // The text keeps its leading blanks: with the one mark it loses (the degree sign here in
    // decimal degrees, the seconds mark in the output) it is as wide as a length, so its column's
    // values end in one place.
    const bool dms = gDisplaySettings->isDms();
    // Only the first degree sign is treated specially. In degrees and minutes it becomes a point,
    // so 45°30' turns into 45.30'; in decimal degrees it is dropped, so 45.5° turns into 45.5.
    bool degreeSeen = false;
    out = String();
    for (uint32_t i = 0; i < shown.length(); ++i) {
        const String::Char c = shown[i];
        if (c == 0xB0 && !degreeSeen) {
            degreeSeen = true;
            if (dms)
                out += ".";
            continue;
        }
        const String::Char one[2] = {c, 0};
        out += one;
    }
    return true;
}

}  // namespace

ReportManager gReportManager;

// The function name is only stored here; writeCells has it evaluated anew for each feature.
ReportFormula::ReportFormula(const String& label, const QuickString& functionName)
    : mLabel(label), mFunctionName(functionName)
{}

void ReportColumn::addFormula(const String& label, const QuickString& functionName)
{
    mFormulas.append(CountPtr<ReportFormula>(new ReportFormula(label, functionName)));
}

void ReportTemplate::buildRuleLine()
{
    // Widths 3 and 5 give +---+-----+. The title line puts its bars by the same scheme, one after
    // each column, so a change to one must be made in the other.
    String line("+");
    CountPtr<ReportColumn> column;
    for (auto* p = mColumns.firstPos(); mColumns.getPos(p, column); p = mColumns.nextPos(p)) {
        for (int32_t i = 0; i < column->getWidth(); ++i)
            line += "-";
        line += "+";
    }
    mRuleLine = line;
}

bool ReportManager::getTemplate(int32_t index, CountPtr<ReportTemplate>& out) const
{
    // Tested before the cast, which would turn -1 into 4294967295.
    if (index < 0)
        return false;
    return mTemplates.get(static_cast<uint32_t>(index), out);
}

CountPtr<ReportTemplate> ReportManager::getTemplate(int32_t index) const
{
    CountPtr<ReportTemplate> report;
    // An index without a template falls back to the first one. The second result is not checked,
    // so callers must allow for an empty pointer when no template is stored.
    if (!getTemplate(index, report))
        getTemplate(0, report);
    return report;
}

void ReportManager::createBuiltInTemplates()
{
    CountPtr<ReportTemplate> report;
    CountPtr<ReportColumn> column;
    // Row order carries the structure: T opens a template, C opens a column in it, and other rows
    // add a formula to the latest column. Rows T, C, F, F, C, F give one template whose columns
    // hold two formulas and one. The table must start with T, and a C must come before the first
    // formula of each template, because report and column are used unchecked.
    for (uint32_t i = 0; i < kTemplateRowCount; ++i) {
        const TemplateRow& row = kTemplateRows[i];
        if (row.kind == 'T') {
            // A template is stored when the next T row shows that it is complete; the last one has
            // no successor and is stored after the loop.
            if (report.isValid())
                addTemplate(report);
            report = new ReportTemplate;
            report->setName(String(row.text));
            if (row.number == 32)
                report->setLineWidth(32);
        } else if (row.kind == 'C') {
            column = new ReportColumn;
            column->setWidth(row.number);
            column->setFlag(1);
            column->setTitle(currentText(row.text));
            // The column joins the template before it has formulas; the counted pointers share one
            // object, so formulas added later still reach it.
            report->addColumn(column);
        } else {
            column->addFormula(row.label != nullptr ? currentText(row.label) : String(), QuickString(row.text));
        }
    }
    if (report.isValid())
        addTemplate(report);
}

void ReportColumn::writeCells(PrintDeviceBuffered& block, CountPtr<Feature>& feature)
{
    const bool labels =
        gPrintJobSettings.getDividingLines() == kDividingLines || gPrintJobSettings.getDividingLines() == kDividingNone;
    CountPtr<ReportFormula> formula;
    for (auto* p = mFormulas.firstPos(); mFormulas.getPos(p, formula); p = mFormulas.nextPos(p)) {
        // Declared inside the loop so that each formula starts from fresh values and no text or
        // label carries over from the one before.
        double value = 0.0;
        String text;
        int32_t kind = kReportText;
        String label;
        const char* name = formula->getFunctionName().c_str();
        if (name == nullptr || !evaluateReportFormula(feature, name, value, text, kind, label))
            continue;
        // A label supplied by the evaluation is stored in the formula itself, so it stays in use
        // for later features until another replaces it.
        if (!label.isEmpty())
            formula->setLabel(label);
        String line;
        String shown;
        if (valueText(value, kind, text, shown)) {
            // The label takes three cells: label X and value 12.500 give "X  12.500".
            if (labels && formula->getLabel().length() > 0)
                line = padded(formula->getLabel(), 3);
            line += shown;
        }
        // Written even when empty, to hold the place of a missing value. Of three formulas, a
        // missing second value still gives three lines, while a second one skipped above gives
        // two.
        block.write(line);
    }
}

void ReportTemplate::writeRuleLine(PrintDevice& device)
{
    if (gPrintJobSettings.getDividingLines() == kDividingLines)
        lineBetweenCodes(device, mRuleLine);
}

void ReportTemplate::writeColumnTitles(PrintDevice& device)
{
    if (gPrintJobSettings.getDividingLines() != kDividingLines)
        return;
    writeRuleLine(device);
    String line("|");
    CountPtr<ReportColumn> column;
    for (auto* p = mColumns.firstPos(); mColumns.getPos(p, column); p = mColumns.nextPos(p)) {
        // A negative width is taken as 0, since the cast would make it a huge unsigned number.
        line += padded(column->getTitle(), static_cast<uint32_t>(column->getWidth() > 0 ? column->getWidth() : 0));
        line += "|";
    }
    lineBetweenCodes(device, line);
    writeRuleLine(device);
}

void ReportTemplate::writeHeaderBox(PrintDevice& device)
{
    if (mDestination == kPrintUsbTextPrinter || gPrintJobSettings.getDividingLines() != kDividingLines)
        return;
    const SetupSettings& settings = *gSetupSettings;
    // One text on either side is enough to replace the built-in content of that header line.
    const bool first = !settings.getLeft1().isEmpty() || !settings.getRight1().isEmpty();
    const bool second = !settings.getLeft2().isEmpty() || !settings.getRight2().isEmpty();
    if (mLineWidth == 32) {
        writeRuleLine(device);
        lineBetweenCodes(device, String("|    Tarvo Feature Printout   |"));
        writeRuleLine(device);
        if (!first) {
            String date("| Date: ");
            date += getDateText();
            date += "            |";
            lineBetweenCodes(device, date);
            String time("| Time: ");
            time += getTimeText();
            time += "           |";
            lineBetweenCodes(device, time);
        }
        if (!second) {
            lineBetweenCodes(device, String("| Job:  __________            |"));
            lineBetweenCodes(device, String("| Part: ____________          |"));
            lineBetweenCodes(device, String("| Operator: ______________    |"));
        }
        return;
    }
    writeRuleLine(device);
    lineBetweenCodes(device,
                     String("|                          Tarvo Feature Printout                              |"));
    writeRuleLine(device);
    String line("|");
    if (first) {
        line += padded(settings.getLeft1(), kHeaderColumn);
        line += padded(settings.getRight1(), kHeaderColumn);
    } else {
        // The blanks are fixed, so the closing bar lines up only while the date and time texts
        // keep their usual length.
        line += " Date: ";
        line += getDateText();
        line += "                                    Time: ";
        line += getTimeText();
        line += "        ";
    }
    line += "|";
    lineBetweenCodes(device, line);
    line = String("|");
    if (second) {
        line += padded(settings.getLeft2(), kHeaderColumn);
        line += padded(settings.getRight2(), kHeaderColumn);
    } else {
        line += " Job:  __________          Part: ____________        Operator: ______________ ";
    }
    line += "|";
    lineBetweenCodes(device, line);
    // Unlike the two lines above, this one has no built-in content and is left out when both texts
    // are empty.
    if (!settings.getLeft3().isEmpty() || !settings.getRight3().isEmpty()) {
        line = String("|");
        line += padded(settings.getLeft3(), kHeaderColumn);
        line += padded(settings.getRight3(), kHeaderColumn);
        line += "|";
        lineBetweenCodes(device, line);
    }
}

void ReportTemplate::print(PrintDevice& device, int32_t destination, int32_t templateIndex)
{
    mDestination = destination;
    const int32_t marked = getMarkedFeatureCount();
    device.writePreForm();
    // Needed before the first helper runs, as the header box and the titles already draw the rule
    // line.
    buildRuleLine();
    device.resetLineCount();
    writeHeaderBox(device);
    // The titles begin with a rule line, which also closes the header box.
    writeColumnTitles(device);
    CountPtr<Feature> feature;
    PrintService service;
    for (int32_t index = 0; gFeatureList.isValid() && gFeatureList->getAt(index, feature); ++index) {
        // A false result ends the table early, but the form is still closed and the steps after it
        // still run.
        if (!service.step(index == 0))
            break;
        // With no feature marked all are candidates: 2 marked out of 10 leave 2, none marked
        // leaves 10.
        if (marked > 0 && !feature->isMarked())
            continue;
        if (destination == kPrintUsbPrinter && feature->getTypeCode() == kVideoImageType)
            continue;
        // A buffer for each feature makes its height known before any line reaches the device.
        PrintDeviceBuffered block;
        int32_t k = 0;
        CountPtr<ReportColumn> column;
        for (auto* p = mColumns.firstPos(); mColumns.getPos(p, column); p = mColumns.nextPos(p), ++k) {
            block.setColumn(k, column->getWidth(), column->getFlag());
            column->writeCells(block, feature);
        }
        const int32_t lines = block.rowLineCount();
        // The extra line is for the rule below the block, so a block of 5 lines asks for room for
        // 6. If that does not fit, the whole block moves to a new page under repeated titles
        // instead of being split.
        if (!device.fits(lines + 1)) {
            device.newPage();
            writeColumnTitles(device);
        }
        if (block.output(device))
            writeRuleLine(device);
    }
    device.writePostForm();
    if (destination == kPrintUsbPrinter) {
        // Here a mark is required: with nothing marked the table covers all other features, yet no
        // image is printed.
        for (int32_t index = 0; gFeatureList.isValid() && gFeatureList->getAt(index, feature); ++index) {
            if (feature->isMarked() && feature->getTypeCode() == kVideoImageType)
                printClient().printFeatureImage(feature);
        }
    }
    // Reached for every destination, also when the feature loop stopped early.
    recordReportStep(destination, templateIndex);
}
