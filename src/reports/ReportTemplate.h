#pragma once
// Report templates: the layouts that turn the feature list into a printed table. A template is a
// list of columns, a column a list of formula entries, each naming a report formula function
// whose value is one line of the column's cell. The manager holds the six built-in templates;
// a template's index in it is the number that selects it everywhere.

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "containers/DeQueue.h"
#include "string/QuickString.h"
#include "string/String.h"

#include <cstdint>

class Feature;
class PrintDevice;
class PrintDeviceBuffered;

class ReportFormula {
public:
    ReportFormula() = default;
    ReportFormula(const String& label, const QuickString& functionName);
    virtual ~ReportFormula() = default;

    const String& getLabel() const { return mLabel; }
    const QuickString& getFunctionName() const { return mFunctionName; }
    // A label a function returns at print time replaces the stored one, for later prints too.
    void setLabel(const String& label) { mLabel = label; }

private:
    String mLabel;
    QuickString mFunctionName;
};

class ReportColumn {
public:
    virtual ~ReportColumn() = default;

    void setTitle(const String& title) { mTitle = title; }
    void setWidth(int32_t width) { mWidth = width; }
    void setFlag(int32_t flag) { mFlag = flag; }
    const String& getTitle() const { return mTitle; }
    int32_t getWidth() const { return mWidth; }
    int32_t getFlag() const { return mFlag; }
    void addFormula(const String& label, const QuickString& functionName);
    const DeQueue<CountPtr<ReportFormula>>& formulas() const { return mFormulas; }
    // One line per valid formula value of the feature into the block's current column.
    void writeCells(PrintDeviceBuffered& block, CountPtr<Feature>& feature);

private:
    String mTitle;
    int32_t mWidth = 12;
    int32_t mFlag = 1;
    DeQueue<CountPtr<ReportFormula>> mFormulas;
};

class ReportTemplate {
public:
    virtual ~ReportTemplate() = default;

    void setName(const String& name) { mName = name; }
    const String& getName() const { return mName; }
    void setLineWidth(int32_t width) { mLineWidth = width; }
    int32_t getLineWidth() const { return mLineWidth; }
    void addColumn(const CountPtr<ReportColumn>& column) { mColumns.append(column); }
    const DeQueue<CountPtr<ReportColumn>>& columns() const { return mColumns; }

    // "+", then for each column as many "-" as its width and a "+".
    void buildRuleLine();
    const String& getRuleLine() const { return mRuleLine; }

    // The feature list (the marked features when any are marked) on the opened device, in the
    // print job's separator mode; then the report step of this print is recorded. The template
    // index is only stored in that step.
    void print(PrintDevice& device, int32_t destination, int32_t templateIndex);
    void writeRuleLine(PrintDevice& device);
    void writeHeaderBox(PrintDevice& device);
    void writeColumnTitles(PrintDevice& device);

private:
    int32_t mDestination = 0;
    String mName;
    DeQueue<CountPtr<ReportColumn>> mColumns;
    String mRuleLine;
    int32_t mLineWidth = 80;
};

class ReportManager {
public:
    void addTemplate(const CountPtr<ReportTemplate>& report) { mTemplates.append(report); }
    // False when the index is not present.
    bool getTemplate(int32_t index, CountPtr<ReportTemplate>& out) const;
    // The template at the index, else the one at 0; empty while the list is empty.
    CountPtr<ReportTemplate> getTemplate(int32_t index) const;
    CountPtr<ReportTemplate> getSelectedTemplate() const { return getTemplate(mSelectedTemplate); }
    void setSelectedTemplate(int32_t index) { mSelectedTemplate = index; }
    int32_t getSelectedIndex() const { return mSelectedTemplate; }
    uint32_t templateCount() const { return mTemplates.count(); }

    // The six built-in templates, their texts in the current language; once at start-up. Does
    // not clear the list first.
    void createBuiltInTemplates();
    // Empties the list (tests put the manager back as they found it).
    void removeAll() { mTemplates.removeAll(); }

private:
    Array<CountPtr<ReportTemplate>> mTemplates;
    int32_t mSelectedTemplate = 0;
};

extern ReportManager gReportManager;
