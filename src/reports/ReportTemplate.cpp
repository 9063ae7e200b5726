#include "reports/ReportTemplate.h"

#include "reports/TemplateRows.h"
#include "text/TextList.h"

ReportManager gReportManager;

ReportFormula::ReportFormula(const QuickString& label, const QuickString& functionName)
    : mLabel(label), mFunctionName(functionName)
{}

ReportFormula::ReportFormula(const String& label, const QuickString& functionName)
    : mLabel(label), mFunctionName(functionName)
{}

void ReportColumn::addFormula(const QuickString& label, const QuickString& functionName)
{
    mFormulas.append(CountPtr<ReportFormula>(new ReportFormula(label, functionName)));
}

void ReportColumn::addFormula(const String& label, const QuickString& functionName)
{
    mFormulas.append(CountPtr<ReportFormula>(new ReportFormula(label, functionName)));
}

void ReportTemplate::buildRuleLine()
{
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
    if (index < 0)
        return false;
    return mTemplates.get(static_cast<uint32_t>(index), out);
}

CountPtr<ReportTemplate> ReportManager::getTemplate(int32_t index) const
{
    CountPtr<ReportTemplate> report;
    if (!getTemplate(index, report))
        getTemplate(0, report);
    return report;
}

void ReportManager::createBuiltInTemplates()
{
    CountPtr<ReportTemplate> report;
    CountPtr<ReportColumn> column;
    for (uint32_t i = 0; i < kTemplateRowCount; ++i) {
        const TemplateRow& row = kTemplateRows[i];
        if (row.kind == 'T') {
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
            report->addColumn(column);
        } else {
            column->addFormula(row.label != nullptr ? currentText(row.label) : String(), QuickString(row.text));
        }
    }
    if (report.isValid())
        addTemplate(report);
}
