// The built-in report templates as the start-up builds them from the real English texts.
#include "reports/ReportTemplate.h"
#include "text/EnglishText.h"
#include "text/TextList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A null c_str() becomes an empty string here, because building a std::string from a null pointer
// is undefined. The characters are copied into the result before the temporary QuickString goes
// away.
std::string narrow(const String& text) { return QuickString(text).c_str() != nullptr ? QuickString(text).c_str() : ""; }

// The fixture swaps the global text lists and the contents of gReportManager for fresh ones around
// each test, so a test may empty the manager or change the selection without disturbing its
// neighbours.
class ReportTemplateTest : public ::testing::Test {
protected:
    // The order matters: the old globals are saved first, the new list is in gEnglishText before
    // it is loaded, and both text pointers name the loaded list before any template is built from
    // it. Emptying the manager first keeps the template count and indices independent of what was
    // there before.
    void SetUp() override
    {
        mOldCurrent = gCurrentText;
        mOldEnglish = gEnglishText;
        mOldSelected = gReportManager.getSelectedIndex();
        gEnglishText = new TextList;
        loadEnglishText();
        gCurrentText = gEnglishText;
        gReportManager.removeAll();
        gReportManager.createBuiltInTemplates();
    }
    // The templates go while the test's texts are still in place, and only then are the earlier
    // lists put back. The selection is restored as a plain index, with the manager empty at that
    // moment.
    void TearDown() override
    {
        gReportManager.removeAll();
        gReportManager.setSelectedTemplate(mOldSelected);
        gCurrentText = mOldCurrent;
        gEnglishText = mOldEnglish;
    }

    // The title line the layout prints: "|" and each title padded to its width and "|".
    static std::string titleLine(const ReportTemplate& report)
    {
        std::string line = "|";
        CountPtr<ReportColumn> column;
        for (auto* p = report.columns().firstPos(); report.columns().getPos(p, column);
             p = report.columns().nextPos(p)) {
            std::string title = narrow(column->getTitle());
            // Taking the larger of the two sizes keeps a title that is longer than its column
            // whole, so such a title makes this line longer than the rule line instead of being
            // cut unnoticed.
            title.resize(std::max<size_t>(title.size(), static_cast<size_t>(column->getWidth())), ' ');
            line += title + "|";
        }
        return line;
    }

    CountPtr<TextList> mOldCurrent;
    CountPtr<TextList> mOldEnglish;
    int32_t mOldSelected = 0;
};

TEST_F(ReportTemplateTest, BuiltInTemplatesHaveTheirNamesWidthsAndLines)
{
    struct Case {
        const char* name;
        int32_t lineWidth;
        // This is the sum of the column widths plus one bar per column plus the opening bar. For
        // the Standard Report that is 71 + 8 + 1 = 80. It is independent of lineWidth: the Export
        // Report prints 112 characters with a line width of 80.
        size_t printedWidth;  // rule and title line with dividing lines
        int32_t columns;
        const char* firstTitle;
    };
    const Case cases[] = {
        {"Standard Report", 80, 80, 8, "T"},     {"Tolerance Report", 80, 82, 8, "T"},
        {"Export Report", 80, 112, 9, "T"},      {"Legacy Export", 80, 215, 16, "Type"},
        {"32 Column Report", 32, 31, 2, "Name"}, {"Actual Report", 80, 80, 7, "No."},
    };
    ASSERT_EQ(gReportManager.templateCount(), 6u);
    for (int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(cases[i].name);
        CountPtr<ReportTemplate> report;
        ASSERT_TRUE(gReportManager.getTemplate(i, report));
        EXPECT_EQ(narrow(report->getName()), cases[i].name);
        EXPECT_EQ(report->getLineWidth(), cases[i].lineWidth);
        EXPECT_EQ(report->columns().count(), cases[i].columns);
        // The rule line is built from the columns, so it is built here before it is read.
        // Comparing it and the title line with the same number also shows that no title overflows
        // its column.
        report->buildRuleLine();
        EXPECT_EQ(narrow(report->getRuleLine()).size(), cases[i].printedWidth);
        EXPECT_EQ(titleLine(*report).size(), cases[i].printedWidth);
        CountPtr<ReportColumn> column;
        ASSERT_TRUE(report->columns().getPos(report->columns().firstPos(), column));
        EXPECT_EQ(narrow(column->getTitle()), cases[i].firstTitle);
        for (auto* p = report->columns().firstPos(); report->columns().getPos(p, column);
             p = report->columns().nextPos(p))
            EXPECT_EQ(column->getFlag(), 1);
    }
}

TEST_F(ReportTemplateTest, RuleLineFollowsTheColumnWidths)
{
    ReportTemplate report;
    // Two different widths make a swapped or dropped column visible. The result has 1 + 1 + 1 + 8
    // + 1 = 12 characters, and the columns need no titles for it.
    for (int32_t width : {1, 8}) {
        CountPtr<ReportColumn> column(new ReportColumn);
        column->setWidth(width);
        report.addColumn(column);
    }
    report.buildRuleLine();
    EXPECT_EQ(narrow(report.getRuleLine()), "+-+--------+");
}

TEST_F(ReportTemplateTest, IndexOutsideTheListSelectsTheStandardReport)
{
    // These are the first index past the six templates, a negative one and one far outside. The
    // lookup by index reports failure for them, while the selected template falls back to the
    // first.
    for (int32_t index : {6, -1, 1000}) {
        CountPtr<ReportTemplate> out;
        EXPECT_FALSE(gReportManager.getTemplate(index, out));
        gReportManager.setSelectedTemplate(index);
        EXPECT_EQ(narrow(gReportManager.getSelectedTemplate()->getName()), "Standard Report") << index;
    }
    // A valid index after the bad ones shows that the fallback does not stick.
    gReportManager.setSelectedTemplate(4);
    EXPECT_EQ(narrow(gReportManager.getSelectedTemplate()->getName()), "32 Column Report");
    // With an empty list even index 0 yields an invalid pointer, so the lookup by index has no
    // fallback of its own.
    gReportManager.removeAll();
    EXPECT_FALSE(gReportManager.getTemplate(0).isValid());
}

TEST_F(ReportTemplateTest, EntriesCarryTheStartUpLabels)
{
    // The position column of the Standard Report and the size column of the Actual Report,
    // whose distances carry the axis labels.
    struct Case {
        // All three indices count from zero in the order of creation: {0, 2, 17} is the eighteenth
        // entry in the third column of the Standard Report. Inserting a template, column or entry
        // ahead of one of these shifts the numbers.
        int32_t report;
        int32_t column;
        int32_t entry;
        const char* function;
        const char* label;
    };
    const Case cases[] = {
        {0, 2, 0, "rptx", "X"},         {0, 2, 1, "rptr", "R"},         {0, 2, 17, "rptangle", "<"},
        {0, 2, 22, "rptconcen", "Con"}, {0, 4, 14, "rptblankform", ""}, {5, 5, 6, "rptxdist", "X"},
        {1, 4, 3, "GTF_nomr", ""},      {1, 4, 21, "GTF_nomform", ""},  {4, 1, 8, "rptldist", "dl"},
    };
    for (const Case& c : cases) {
        CountPtr<ReportTemplate> report = gReportManager.getTemplate(c.report);
        CountPtr<ReportColumn> column;
        auto* p = report->columns().firstPos();
        // The lists are walked by position, so the index is reached by stepping from the first
        // one. The assertion after each walk stops the test before an entry that was not found is
        // used.
        for (int32_t k = 0; k < c.column; ++k)
            p = report->columns().nextPos(p);
        ASSERT_TRUE(report->columns().getPos(p, column));
        CountPtr<ReportFormula> formula;
        auto* f = column->formulas().firstPos();
        for (int32_t k = 0; k < c.entry; ++k)
            f = column->formulas().nextPos(f);
        ASSERT_TRUE(column->formulas().getPos(f, formula)) << c.function;
        EXPECT_STREQ(formula->getFunctionName().c_str(), c.function);
        EXPECT_EQ(narrow(formula->getLabel()), c.label) << c.function;
    }
}

}  // namespace
