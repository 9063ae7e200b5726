// The printed report: the built-in and small templates over real features and formulas, laid out
// in each separator mode on a device that keeps the text, and recorded as a program step.
#include "ReportFixture.h"

#include "devices/Clock.h"
#include "devices/DeviceHost.h"
#include "devices/InputEvents.h"
#include "devices/Keypad.h"
#include "features/core/FeatureList.h"
#include "features/core/VideoImageFeature.h"
#include "hpprinter/PrintedFiles.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "partprograms/ProgramControl.h"
#include "programs/core/ProgramManager.h"
#include "reports/PrintDevice.h"
#include "reports/PrintJob.h"
#include "reports/PrintJobSettings.h"
#include "reports/ProgramStepReport.h"
#include "reports/ReportTemplate.h"
#include "reports/ReportsService.h"
#include "screens/core/MainTopLeftWindow.h"
#include "services/Reports.h"
#include "storage/TokenFile.h"
#include "support/TestSupport.h"
#include "support/fakes/RecordingPrintClient.h"
#include "tolerances/core/BiDirTol.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Keeps the text written and counts lines and page breaks like a file.
class PageDevice : public PrintDevice {
public:
    // The lines are counted from the same bytes that are kept, so the page breaks a test sees
    // follow from the text it reads. A null text is taken as empty.
    void write(const String& text) override
    {
        QuickString bytes(text);
        const char* c = bytes.c_str() != nullptr ? bytes.c_str() : "";
        countLines(c);
        written += c;
    }
    // The base call keeps the page count in step. The marker is added to the kept text without
    // being counted as a line, and it lets a test find the break.
    void newPage() override
    {
        PrintDevice::newPage();
        written += "<page>\n";
    }
    // Example: "a\n\rb\n\r" splits at each 10 into "a", "\rb" and "\r". Without their leading
    // carriage return these are "a", "b" and "", and the last one is dropped, as it is only the
    // tail of the final line end. Just one such line is dropped, so other blank lines still count.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        std::istringstream in(written);
        // The default line end is 10 13: the carriage return opens the next line.
        for (std::string line; std::getline(in, line);)
            out.push_back(line.size() > 0 && line.front() == '\r' ? line.substr(1) : line);
        if (!out.empty() && out.back().empty())
            out.pop_back();
        return out;
    }
    std::string written;
};

class ReportPrintTest : public ReportFormulaTest {
protected:
    void SetUp() override
    {
        // The base goes first: it makes the settings objects and registers the formulas that the
        // templates evaluate.
        ReportFormulaTest::SetUp();
        mOldList = gFeatureList;
        // A list of the test's own, so only features added by the test are printed.
        gFeatureList = new FeatureList;
        mOldJob = gPrintJobSettings;
        gPrintJobSettings.setDividingLines(kDividingLines);
        // Long enough that the short reports here stay on one page unless a test sets less.
        gPrintJobSettings.setLinesPerPage(60);
        gReportManager.createBuiltInTemplates();
        // A QUIT key left waiting by an earlier test would stop the rows of the first print.
        gInputEvents.clear();
        // The keys reach their handlers as on the unit.
        mOldKeypad = gKeypadManager;
        gKeypadManager = &mKeypad;
    }
    void TearDown() override
    {
        // The global pointer has to leave mKeypad before the fixture, and mKeypad with it, is
        // destroyed.
        gKeypadManager = mOldKeypad;
        gInputEvents.clear();
        gReportManager.removeAll();
        gPrintJobSettings = mOldJob;
        gMarkedFeatureIds.removeAll();
        gFeatureList = mOldList;
        ReportFormulaTest::TearDown();
    }
    // Gives the feature its id as its name as well, replacing the 1 that every circle from the
    // factory starts with. The added feature is returned so a test can mark it or ask for its
    // name.
    static CountPtr<Feature> addCircle(int32_t id, const PosVec& centre, double radius)
    {
        CountPtr<Feature> f = circle(centre, radius);
        f->setId(id);
        f->setName(String(std::to_string(id).c_str()));
        gFeatureList->add(f);
        return f;
    }
    // A template of (width, entries) columns, each entry "function" or "function=label".
    static CountPtr<ReportTemplate> small(std::initializer_list<std::pair<int32_t, std::vector<std::string>>> columns)
    {
        CountPtr<ReportTemplate> report(new ReportTemplate);
        for (const auto& [width, entries] : columns) {
            CountPtr<ReportColumn> column(new ReportColumn);
            column->setWidth(width);
            column->setTitle(String("T"));
            for (const std::string& entry : entries) {
                // For "rptx=X" the sign is at 4, so the function is "rptx" and the label "X".
                // Without a sign eq is npos: substr(0, npos) takes the whole entry as the
                // function, and the label is left empty.
                const auto eq = entry.find('=');
                column->addFormula(String(eq == std::string::npos ? "" : entry.substr(eq + 1).c_str()),
                                   QuickString(entry.substr(0, eq).c_str()));
            }
            report->addColumn(column);
        }
        return report;
    }
    // Expected lengths go through the formatter and are not typed in, so these tests check where a
    // value stands and not how its digits are written.
    static std::string linear(double mm) { return defaultLinearText(mm); }
    static std::string nameOf(CountPtr<Feature> f) { return eval(f, "name").text; }

    CountPtr<FeatureList> mOldList;
    PrintJobSettings mOldJob;
    KeypadManager mKeypad;
    KeypadManager* mOldKeypad = nullptr;
};

namespace {

// 3 July 2009, 14:05:09 on the clock chip.
uint8_t printClockRegister(int32_t reg)
{
    static const uint8_t kRegisters[7] = {0x09, 0x05, 0x62, 0x00, 0x03, 0x07, 0x09};
    // A register number outside 0 to 6 reads as 0 and does not run past the table.
    return reg >= 0 && reg < 7 ? kRegisters[reg] : 0;
}

}  // namespace

// The box's date line carries the clock's date and time in the display's formats.
TEST_F(ReportPrintTest, theHeaderBoxDateLineHasTheClocksDateAndTime)
{
    // The chip is replaced globally, so the call at the end of the test takes the replacement out
    // again.
    setClockChip(printClockRegister, nullptr);
    for (bool euro : {true, false}) {
        gDisplaySettings->setEuroTime(euro);
        PageDevice device;
        gReportManager.getTemplate(0)->print(device, kPrintFile, 0);
        const std::vector<std::string> lines = device.lines();
        ASSERT_GE(lines.size(), 4u);
        // The two lengths differ by 2 because "2:05:09 PM" has ten characters and "14:05:09" has
        // eight; the line is not padded to make up for it.
        EXPECT_EQ(lines[3].size(), euro ? 78u : 80u) << lines[3];
        EXPECT_NE(lines[3].find("Date: 07-03-2009"), std::string::npos) << lines[3];
        EXPECT_NE(lines[3].find(euro ? "Time: 14:05:09 " : "Time: 2:05:09 PM "), std::string::npos) << lines[3];
    }
    setClockChip(nullptr, nullptr);
}

TEST_F(ReportPrintTest, StandardReportPrintsTheBoxTitlesAndOneBlockPerFeature)
{
    CountPtr<Feature> c = addCircle(1, PosVec(1.5, -2.25, 0.0), 3.0);
    PageDevice device;
    gReportManager.getTemplate(0)->print(device, kPrintFile, 0);
    const std::vector<std::string> lines = device.lines();
    // Eight lines come before the first block, numbered 0 to 7 below, so at least nine are needed
    // before any of them may be indexed.
    ASSERT_GE(lines.size(), 9u);
    const std::string rule = "+-+--------+-------------+----------+----------+----------+----------+---------+";
    EXPECT_EQ(lines[0], rule);
    EXPECT_EQ(lines[1], "|                          Tarvo Feature Printout                              |");
    EXPECT_EQ(lines[2], rule);
    EXPECT_EQ(lines[4], "| Job:  __________          Part: ____________        Operator: ______________ |");
    EXPECT_EQ(lines[5], rule);
    EXPECT_EQ(lines[6], "|T|Name    |Actual/APD   |Nom/Zone  |  Dev     |  Min     |Max/EPD   |---/+++  |");
    EXPECT_EQ(lines[7], rule);
    EXPECT_EQ(lines.back(), rule);
    // The block: name on its first line, X, Y and the diameter in the position column.
    std::string block;
    // Starts behind the rule under the titles and stops before the closing rule, so that block
    // holds the feature's lines alone.
    for (size_t i = 8; i + 1 < lines.size(); ++i) {
        // The column widths 1, 8, 13, 10, 10, 10, 10 and 9 add up to 71, and nine bars make 80.
        EXPECT_EQ(lines[i].size(), 80u) << lines[i];
        block += lines[i] + "\n";
    }
    // The name cell is filled with blanks to the column's 8 characters: "Cir 1" has five, so three
    // follow. The bars on both sides make sure the whole cell is matched.
    EXPECT_NE(block.find("|" + std::string(nameOf(c)).append(8 - nameOf(c).size(), ' ') + "|"), std::string::npos)
        << block;
    // A label takes three characters, which is why "X" and "Y" carry two blanks and "dia" none.
    // The radius of 3.0 has to come out as a diameter of 6.0.
    for (const std::string& value : {"X  " + linear(1.5), "Y  " + linear(-2.25), "dia" + linear(6.0)}) {
        std::string cell = value;
        cell.resize(13, ' ');
        EXPECT_NE(block.find("|" + cell + "|"), std::string::npos) << value << "\n" << block;
    }
}

TEST_F(ReportPrintTest, AnEmptyListPrintsTheBoxAndTitlesBetweenTheFormCodes)
{
    // The form codes are decimal character numbers separated by blanks: 27 and 64 are escape and
    // "@", and 12 is a form feed.
    gSetupSettings->setPreForm(String("27 64"));
    gSetupSettings->setPostForm(String("12"));
    // A print leaves a program step only while a program is being recorded, so recording starts
    // before it and the step is fetched before recording ends.
    gProgramManager.beginRecording();
    PageDevice device;
    gReportManager.getTemplate(0)->print(device, kPrintFile, 2);
    CountPtr<ProgramStep> step;
    gProgramManager.lastStep(step);
    gProgramControl.finishRecording(true);
    ASSERT_GE(device.written.size(), 3u);
    EXPECT_EQ(device.written.substr(0, 2), "\x1b@");
    // The carriage return is the second half of the last line's end, 10 13; the form feed follows
    // it directly.
    EXPECT_EQ(device.written.substr(device.written.size() - 2), "\r\f");
    std::vector<std::string> lines = device.lines();
    EXPECT_EQ(lines.size(), 9u) << device.written;  // the box 5, the titles 3, the form feed
    // Guards against an empty step, which must not be dereferenced, and against a step of another
    // type, for which the cast gives null. The ASSERT below then stops the test before recorded is
    // used.
    auto* recorded = step.isValid() ? dynamic_cast<ProgramStepReport*>(&*step) : nullptr;
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->getFeatureIds().count(), 0u);
    // Template 0 was printed, but the step holds the 2 that was passed as the last argument. The
    // caller has to pass the index that a replay should use.
    EXPECT_EQ(recorded->getTemplateIndex(), 2);
}

TEST_F(ReportPrintTest, HeaderTextsReplaceTheDateAndJobLines)
{
    gSetupSettings->setLeft1(String("Shop 7"));
    gSetupSettings->setRight3(String("Batch 12"));
    PageDevice device;
    gReportManager.getTemplate(0)->print(device, kPrintFile, 0);
    std::vector<std::string> lines = device.lines();
    ASSERT_GE(lines.size(), 6u);
    // Each half of the line is 39 characters wide. "Shop 7" has six, so 33 blanks fill its half,
    // 39 blanks stand for the empty right half, and two bars make 80.
    EXPECT_EQ(lines[3], "|Shop 7" + std::string(33 + 39, ' ') + "|");
    // One line further down than the job line of the standard box, as three header lines now
    // replace the two. "Batch 12" opens the right half, and its eight characters and 31 blanks
    // fill the 39.
    EXPECT_EQ(lines[5], "|" + std::string(39, ' ') + "Batch 12" + std::string(31, ' ') + "|");

    // The narrow box leaves out the date and time; the text printer has no box at all.
    PageDevice narrow;
    // The header texts set above are still in force, yet this box shows the job line.
    gReportManager.getTemplate(4)->print(narrow, kPrintFile, 4);
    lines = narrow.lines();
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[1], "|    Tarvo Feature Printout   |");
    EXPECT_EQ(lines[3], "| Job:  __________            |");
    EXPECT_EQ(lines[6].size(), 31u);
    PageDevice text;
    gReportManager.getTemplate(0)->print(text, kPrintUsbTextPrinter, 0);
    lines = text.lines();
    ASSERT_GE(lines.size(), 2u);
    // The titles are already on the second line, where the full box would have its heading.
    EXPECT_EQ(lines[1], "|T|Name    |Actual/APD   |Nom/Zone  |  Dev     |  Min     |Max/EPD   |---/+++  |");
}

// One report is printed in each of the four modes and compared line by line, so a change to a
// separator, a label or the blank filling shows up in the mode it belongs to.
TEST_F(ReportPrintTest, SeparatorModesLayTheCellsOut)
{
    // Three valid entries beside one: three lines, the short column blank below its first. The
    // function's own label fills the unlabelled entry.
    addCircle(1, PosVec(1.5, -2.25, 0.0), 3.0);
    const std::string x = linear(1.5), y = linear(-2.25), d = linear(6.0);
    // Expects a text that holds something other than blanks, as the linear values here do.
    auto trim = [](std::string s) {
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    };
    // Fills on the right and never cuts. The size is compared first because n - s.size() is
    // unsigned and would wrap to a huge count for a longer text.
    auto pad = [](std::string s, size_t n) { return s.append(s.size() < n ? n - s.size() : 0, ' '); };
    struct Case {
        int32_t mode;
        std::vector<std::string> lines;
    };
    // A separator follows every cell, the last one too, so a blank second cell gives ",," or two
    // tabs. CSV and tab leave the labels out; CSV also trims the blanks before a number, while tab
    // keeps them.
    const Case cases[] = {
        {kDividingLines,
         {"|" + pad("X  " + x, 14) + "|" + pad("Y  " + y, 14) + "|", "|" + pad("Y  " + y, 14) + "|" + pad("", 14) + "|",
          "|" + pad("dia" + d, 14) + "|" + pad("", 14) + "|"}},
        {kDividingCsv, {trim(x) + "," + trim(y) + ",", trim(y) + ",,", trim(d) + ",,"}},
        {kDividingTab, {x + "\t" + y + "\t", y + "\t\t", d + "\t\t"}},
        {kDividingNone,
         {pad("X  " + x, 14) + " " + pad("Y  " + y, 14) + " ", pad("Y  " + y, 14) + " " + pad("", 14) + " ",
          pad("dia" + d, 14) + " " + pad("", 14) + " "}},
    };
    // The second column's entry has no label of its own, so the "Y" expected for it has to come
    // from the function.
    CountPtr<ReportTemplate> report = small({{14, {"rptx=X", "rpty=Y", "rptdia=dia"}}, {14, {"rpty"}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        gPrintJobSettings.setDividingLines(c.mode);
        PageDevice device;
        report->print(device, kPrintFile, 0);
        std::vector<std::string> lines = device.lines();
        // The other three modes print neither box, titles nor rules, so there the whole output is
        // the block.
        if (c.mode == kDividingLines) {
            // The box 5 lines, the titles 3, the block, its rule line.
            ASSERT_EQ(lines.size(), 12u) << device.written;
            EXPECT_EQ(lines[11], "+--------------+--------------+");
            lines = std::vector<std::string>(lines.begin() + 8, lines.begin() + 11);
        }
        EXPECT_EQ(lines, c.lines) << device.written;
    }
}

// Read as the operator reads the page: every value of a column ends at the column's right edge,
// an angle (in degrees, minutes and seconds, whose seconds mark the output drops, or in decimal
// degrees, whose degree sign the report drops) as a length does.
TEST_F(ReportPrintTest, AnglesEndWhereTheLengthsOfTheirColumnEnd)
{
    addCircle(1, PosVec(1.5, -2.25, 0.0), 3.0);
    CountPtr<Feature> inclined = line(PosVec(0.0, 0.0, 0.0), PosVec(1.0, 0.5, 0.0));
    inclined->setId(2);
    inclined->setName(String("2"));
    const double degree = std::acos(-1.0) / 180.0;
    const double angle = inclined->values().getAngle();
    // The nominal is half a degree away from the measured angle, inside the zone of one degree to
    // each side, so the tolerance has a deviation to print that is not zero.
    inclined->tolerances().add(share(new LineAngleTol(2, 5, 0, angle, angle + 0.5 * degree, degree, degree, 0)));
    gFeatureList->add(inclined);
    CountPtr<Feature> tilted = plane(UnitVec(0.0, std::sin(100 * degree), std::cos(100 * degree)));
    tilted->setId(3);
    tilted->setName(String("3"));
    gFeatureList->add(tilted);
    // The optional last group takes a second point with its digits, so an angle in degrees,
    // minutes and seconds is matched to its end and not only up to the minutes.
    const std::regex number("-?[0-9]+[.][0-9]+([.][0-9]+)?");
    for (int32_t index : {0, 1})
        for (bool dms : {true, false}) {
            SCOPED_TRACE(std::string(index == 0 ? "Standard Report" : "Tolerance Report") + (dms ? ", DMS" : ", DD"));
            gDisplaySettings->setDms(dms);
            PageDevice device;
            gReportManager.getTemplate(index)->print(device, kPrintFile, 0);
            const std::vector<std::string> lines = device.lines();
            // The line's and the plane's angle lines (the plane has no tolerance), "<" by label or ID.
            int angles = 0;
            for (size_t i = 8; i < lines.size(); ++i) {
                // Skips the rule lines, which start with a plus sign and hold no cells.
                if (lines[i].empty() || lines[i][0] != '|')
                    continue;
                angles += lines[i].find('<') != std::string::npos;
                // Each cell between two bars: its text, with its right edge at the next bar.
                for (size_t left = 0, right; (right = lines[i].find('|', left + 1)) != std::string::npos;
                     left = right) {
                    const std::string cell = lines[i].substr(left + 1, right - left - 1);
                    std::smatch found;
                    // Names, labels and blank cells hold no decimal number and are passed over.
                    if (!std::regex_search(cell, found, number))
                        continue;
                    // Where the number ends, position plus length, has to be the cell's own
                    // length: a single blank or mark behind the number fails.
                    EXPECT_EQ(size_t(found.position(0) + found.length(0)), cell.size()) << "'" << cell << "'\n"
                                                                                        << device.written;
                }
            }
            // Counting the angle lines keeps the test from passing when no angle was printed at
            // all. The first report shows the line's and the plane's; the second shows the line's
            // alone.
            EXPECT_EQ(angles, index == 0 ? 2 : 1) << device.written;
        }
}

// Traces: the start takes 8 lines and each block 3, so 17 lines hold all three blocks exactly and
// 14 hold two. With 13, one block leaves 2 free lines, and the other two follow on page two. With
// 10, the first block already finds only 2 free lines and moves on; page two has room for titles
// and two blocks, 9 lines, and the third needs another break.
TEST_F(ReportPrintTest, ABlockThatDoesNotFitStartsAPageWithTitles)
{
    for (int32_t id = 1; id <= 3; ++id)
        addCircle(id, PosVec(id, 0.0, 0.0), 1.0);
    CountPtr<ReportTemplate> report = small({{14, {"rptx=X", "rpty=Y"}}});
    struct Case {
        int32_t linesPerPage;
        int32_t breaks;
    };
    // Box 5 and titles 3 lines; each block 2 lines and its rule line: it needs 3 free lines.
    for (const Case& c : {Case{60, 0}, Case{17, 0}, Case{14, 1}, Case{13, 1}, Case{10, 2}}) {
        SCOPED_TRACE(c.linesPerPage);
        gPrintJobSettings.setLinesPerPage(c.linesPerPage);
        PageDevice device;
        report->print(device, kPrintFile, 0);
        std::vector<std::string> lines = device.lines();
        int32_t breaks = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] != "<page>")
                continue;
            ++breaks;
            // Three title lines must follow the marker, so the index of the title text below stays
            // inside the list.
            ASSERT_LT(i + 3, lines.size());
            // The titles come again on each new page, between their two rules; the box does not,
            // or this line would be its heading.
            EXPECT_EQ(lines[i + 2], "|T             |");
        }
        EXPECT_EQ(breaks, c.breaks) << device.written;
    }
}

TEST_F(ReportPrintTest, AWideBlockIsWrittenWhole)
{
    // 300 columns of 80: one line of 24,301 characters, beyond any fixed block or line buffer.
    addCircle(1, PosVec(1.5, 0.0, 0.0), 1.0);
    CountPtr<ReportTemplate> report(new ReportTemplate);
    for (int32_t k = 0; k < 300; ++k) {
        CountPtr<ReportColumn> column(new ReportColumn);
        column->setWidth(80);
        column->addFormula(String(""), QuickString("rptx"));
        report->addColumn(column);
    }
    // This mode prints no box and no titles, so the one wide line is all there is to count.
    gPrintJobSettings.setDividingLines(kDividingNone);
    PageDevice device;
    report->print(device, kPrintFile, 0);
    std::vector<std::string> lines = device.lines();
    ASSERT_EQ(lines.size(), 1u);
    // Each of the 300 cells is 80 characters and a blank behind it.
    EXPECT_EQ(lines[0].size(), 300u * 81u);
    // The last cell starts behind 299 cells of 81 characters. Finding its label there shows that
    // the line was neither cut nor shifted on the way.
    EXPECT_EQ(lines[0].substr(299 * 81, 3), "X  ");
}

TEST_F(ReportPrintTest, MarkedFeaturesAloneAreRecordedAndQuitStopsTheRows)
{
    addCircle(1, PosVec(1.0, 0.0, 0.0), 1.0);
    CountPtr<Feature> second = addCircle(2, PosVec(2.0, 0.0, 0.0), 1.0);
    CountPtr<Feature> third = addCircle(3, PosVec(3.0, 0.0, 0.0), 1.0);
    // As soon as some features are marked, the others drop out of the report: feature 1 is in
    // neither the rows nor the recorded ids.
    second->setMarked(true);
    third->setMarked(true);
    CountPtr<ReportTemplate> report = small({{14, {"rptx"}}});
    gPrintJobSettings.setDividingLines(kDividingCsv);
    gProgramManager.beginRecording();
    PageDevice device;
    report->print(device, kPrintFile, 3);
    CountPtr<ProgramStep> step;
    gProgramManager.lastStep(step);
    gProgramControl.finishRecording(true);
    // CSV trims the value, so the blanks before the number are taken off the expected text as
    // well. Each row ends in its separator and then 10 13.
    EXPECT_EQ(device.written, linear(2.0).erase(0, linear(2.0).find_first_not_of(' ')) + ",\n\r" +
                                  linear(3.0).erase(0, linear(3.0).find_first_not_of(' ')) + ",\n\r");
    auto* recorded = step.isValid() ? dynamic_cast<ProgramStepReport*>(&*step) : nullptr;
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->getAction(), 0);
    EXPECT_EQ(recorded->getDestination(), kPrintFile);
    EXPECT_EQ(recorded->getTemplateIndex(), 3);
    long id = 0;
    ASSERT_EQ(recorded->getFeatureIds().count(), 2u);
    // get reports success by its result and writes the id through its second argument, so the id
    // is compared only after a successful read.
    EXPECT_TRUE(recorded->getFeatureIds().get(0, id) && id == 2);
    EXPECT_TRUE(recorded->getFeatureIds().get(1, id) && id == 3);

    // QUIT waiting: no rows, the post-form codes still written.
    gSetupSettings->setPostForm(String("12"));
    // A waiting key is placed in three steps: reserve a slot, fill it, commit it. The slot has to
    // be filled before the commit, which hands the event over to readers, and a negative slot must
    // not be filled.
    int32_t slot = gInputEvents.reserve();
    ASSERT_GE(slot, 0);
    gInputEvents.slot(slot) = InputEvent{InputEvent::KeyPress, deviceTickCount(), kKeyQuit, 0, 0, 0};
    gInputEvents.commit(slot);
    PageDevice stopped;
    report->print(stopped, kPrintFile, 0);
    // The marks are still set, so rows would appear here if QUIT had not stopped them.
    EXPECT_EQ(stopped.written, "\f");
}

// A USB printer report leaves the image features out of its rows and prints the marked ones'
// pictures after its pages, in list order; no other destination asks for pictures.
TEST_F(ReportPrintTest, AUsbPrinterReportPrintsTheMarkedImageFeaturesPicturesAfterItsRows)
{
    CountPtr<Feature> circle = addCircle(1, PosVec(1.0, 0.0, 0.0), 1.0);
    const struct {
        int32_t id;
        bool marked;
    } images[] = {{2, true}, {3, false}, {4, true}};
    for (const auto& image : images) {
        CountPtr<Feature> feature(new VideoImageFeature);
        feature->setId(image.id);
        feature->setName(String(std::to_string(image.id).c_str()));
        feature->setMarked(image.marked);
        gFeatureList->add(feature);
    }
    // The circle has to be marked too, or the marked images would push it out of the report.
    circle->setMarked(true);
    CountPtr<ReportTemplate> report = small({{14, {"name"}}});
    gPrintJobSettings.setDividingLines(kDividingCsv);
    const struct {
        const char* name;
        int32_t destination;
        std::vector<int32_t> pictures;
        std::vector<std::string> rows;
    } cases[] = {
        {"USB printer", kPrintUsbPrinter, {2, 4}, {"Cir 1,"}},
        {"file", kPrintFile, {}, {"Cir 1,", "Img 2,", "Img 4,"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new client for each case, so pictures from the case before are not counted again.
        RecordingPrintClient printer;
        PageDevice device;
        report->print(device, c.destination, 0);
        EXPECT_EQ(printer.images, c.pictures);
        EXPECT_EQ(device.lines(), c.rows);
    }
}

}  // namespace

namespace {

// Needs TARVO_USB in the environment: it names the directory that stands for the USB drive, which
// is created when it is not there yet.
std::string driveFile(const char* name)
{
    std::filesystem::create_directories(std::getenv("TARVO_USB"));
    return std::string(std::getenv("TARVO_USB")) + "/" + name;
}

// A file that cannot be opened gives an empty string, so a report that was not written shows up as
// a failed text search in the test.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The bytes are copied out because the heap file and its buffer end with this function.
std::vector<uint8_t> writeStep(ProgramStepReport& step)
{
    TokenFile file;
    EXPECT_TRUE(file.open("step", "wb", File::kHeap));
    EXPECT_TRUE(step.save(file));
    file.close();
    return std::vector<uint8_t>(file.getData(), file.getData() + file.getSize());
}

// Gives false both when the file does not open and when the step refuses its record. The file is
// closed before the load result is returned, whatever it is.
bool readStep(const std::vector<uint8_t>& bytes, ProgramStepReport& step)
{
    TokenFile file;
    if (!file.open("step", "rb", File::kHeap, bytes.data(), uint32_t(bytes.size())))
        return false;
    const bool ok = step.load(file);
    file.close();
    return ok;
}

}  // namespace

class PrintJobTest : public ReportPrintTest {
protected:
    void SetUp() override
    {
        ReportPrintTest::SetUp();
        mFile = driveFile("otprint.txt");
        // A file left from an earlier run would make the checks on whether a report was written
        // meaningless.
        std::filesystem::remove(mFile);
    }
    void TearDown() override
    {
        std::filesystem::remove(mFile);
        clearTitleMessages();
        ReportPrintTest::TearDown();
    }
    std::string mFile;
};

// One setup is used three times with a single setting changed each time, so what prints or does
// not print follows from that setting: first the button at 1, then at 0, then a destination out of
// range.
TEST_F(PrintJobTest, ThePrintButtonSettingDecidesWhetherAndWhatPrints)
{
    addCircle(1, PosVec(1.5, 0.0, 0.0), 1.0);
    gSetupSettings->setPrintDestination(kPrintFile);
    gSetupSettings->setReportList(1);
    gSetupSettings->setDividingLines(kDividingLines);
    gSetupSettings->setPrintButton(1);
    // A message that is already there shows whether the job touched the title: it survives when
    // nothing is printed and is gone after a real print.
    pushTitleMessage(String("earlier"));
    runPrintJob();
    EXPECT_FALSE(std::filesystem::exists(mFile)) << "None prints nothing";
    EXPECT_EQ(titleMessageCount(), 1) << "and shows no waiting text";

    gSetupSettings->setPrintButton(0);
    runPrintJob();
    EXPECT_EQ(titleMessageCount(), 0);
    EXPECT_EQ(gReportManager.getSelectedIndex(), 1);
    const std::string text = readAll(mFile);
    // These are the titles of template 1, so the report list setting, and not the template at 0,
    // chose what was printed.
    EXPECT_NE(text.find("|T|Name          |ID      |Actual    |Nominal   |"), std::string::npos) << text;

    // A destination outside 0-3 prints nothing.
    std::filesystem::remove(mFile);
    gSetupSettings->setPrintDestination(7);
    runPrintJob();
    EXPECT_FALSE(std::filesystem::exists(mFile));
}

// A print asked for while one runs (here when the printer takes the running report's text, as
// from a step between its pages) is refused, or, as a program's report step, waits for its end:
// the running print stays one whole report, and nothing else prints meanwhile.
TEST_F(PrintJobTest, PrintDuringAPrintIsRefusedOrWaits)
{
    addCircle(1, PosVec(1.5, 0.0, 0.0), 1.0);
    PrintFolder folder;
    // Prints to the file, while the running print goes to the serial device. A file on the drive
    // would therefore be proof that the step did not wait.
    ProgramStepReport step(0, kPrintFile, 0);
    const uint16_t pixels[4] = {};
    // A result that says to go on to the next step means the report step is done. An empty result
    // or one of another type means it is still waiting.
    auto ranOn = [](const CountPtr<ExecuteStepResult>& result) {
        return result.isValid() && dynamic_cast<ExecuteStepResultNextStep*>(&*result) != nullptr;
    };
    struct Case {
        const char* name;
        std::function<bool()> heldBack;
    };
    const Case cases[] = {
        {"PRINT again",
         [] {
             // The log is captured inside the callback, so the refusal has to come from this
             // second call and not from the print around it.
             LogCapture log;
             runPrintJob();
             return log.contains("Print refused: a print job is running");
         }},
        {"the feature view's page", [&] { return !reportsService().printScreenPage(pixels, 2, 2, 2); }},
        {"a program's report step",
         [&] {
             CountPtr<ExecuteStepResult> result;
             step.execute(result, 0);
             return !ranOn(result);
         }},
    };
    gSetupSettings->setPrintDestination(kPrintSerialDevice);
    gSetupSettings->setReportList(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrintClient printer;
        bool asked = false;
        bool heldBack = false;
        // Runs in the middle of the outer print. The flag is set before the second print is asked
        // for, so text sent by that print could not start a third one, and later text of the outer
        // print does not ask again.
        printer.onPrintText = [&] {
            if (!asked) {
                asked = true;
                heldBack = c.heldBack();
            }
        };
        runPrintJob();
        EXPECT_TRUE(heldBack);
        // Every full report has the heading once, so a count of 1 shows that the running report
        // arrived and that no other was mixed into its text.
        size_t boxes = 0;
        for (size_t at = printer.printed.find("Tarvo Feature Printout"); at != std::string::npos;
             at = printer.printed.find("Tarvo Feature Printout", at + 1))
            ++boxes;
        EXPECT_EQ(boxes, 1u);
        EXPECT_TRUE(folder.pdfs().empty()) << "no page printed meanwhile";
        EXPECT_FALSE(std::filesystem::exists(mFile)) << "no report written meanwhile";
    }
    // The waiting step prints once the print has ended.
    CountPtr<ExecuteStepResult> result;
    // The same step object that was held back is run again, so waiting must not have used it up.
    step.execute(result, 1);
    EXPECT_TRUE(ranOn(result));
    EXPECT_NE(readAll(mFile).find("Tarvo Feature Printout"), std::string::npos);
}

TEST_F(PrintJobTest, ReportStepKeepsItsRecordAndReplaysWithTheSettingsOfNow)
{
    CountPtr<Feature> first = addCircle(4, PosVec(1.0, 0.0, 0.0), 1.0);
    addCircle(5, PosVec(2.0, 0.0, 0.0), 1.0);
    CountPtr<Feature> third = addCircle(6, PosVec(3.0, 0.0, 0.0), 1.0);
    first->setMarked(true);
    third->setMarked(true);
    ProgramStepReport step(0, kPrintFile, 4);
    // Takes the ids 4 and 6 into the step now; marks changed later have no effect on it.
    step.takeMarkedFeatures();
    std::vector<uint8_t> bytes = writeStep(step);
    // Starts with zeros and no ids, so the values checked below can only come from the record.
    ProgramStepReport back(0, 0, 0);
    {
        // The list of ids ends where its keys end: no fault to log.
        LogCapture log;
        ASSERT_TRUE(readStep(bytes, back));
        for (const std::string& line : log.lines())
            EXPECT_EQ(line.find("token find"), std::string::npos) << line;
    }
    EXPECT_EQ(back.getDestination(), kPrintFile);
    EXPECT_EQ(back.getTemplateIndex(), 4);
    ASSERT_EQ(back.getFeatureIds().count(), 2u);
    long id = 0;
    // Index 1 is the second id kept, feature 6, because the unmarked feature 5 was not taken.
    EXPECT_TRUE(back.getFeatureIds().get(1, id) && id == 6);

    // The print of an earlier job left tab mode; the settings now say CSV.
    gFeatureList->unmarkAll();
    gPrintJobSettings.setDividingLines(kDividingTab);
    // The two settings differ on purpose: a replay that did not copy the setup setting into the
    // job would print tabs.
    gSetupSettings->setDividingLines(kDividingCsv);
    CountPtr<ExecuteStepResult> result;
    back.execute(result, 1);
    EXPECT_NE(dynamic_cast<ExecuteStepResultNextStep*>(&*result), nullptr);
    EXPECT_TRUE(first->isMarked());
    const std::string text = readAll(mFile);
    EXPECT_EQ(text.find('\t'), std::string::npos) << text;
    EXPECT_EQ(text.find("|"), std::string::npos) << text;
    EXPECT_NE(text.find(nameOf(third) + ","), std::string::npos) << text;
    CountPtr<Feature> unmarked;
    // Positions count from 0, so this is feature 5, the one that was not marked when the step was
    // made.
    ASSERT_TRUE(gFeatureList->getAt(1, unmarked));
    EXPECT_EQ(text.find(nameOf(unmarked) + ","), std::string::npos) << text;
}

TEST_F(PrintJobTest, ReportStepRecordWithoutItsKeysFailsToLoad)
{
    // Despite its name, kept is the key held back: each round writes the other two, so every key
    // is missing once.
    for (const char* kept : {"template", "destination", "action"}) {
        SCOPED_TRACE(kept);
        TokenFile file;
        ASSERT_TRUE(file.open("step", "wb", File::kHeap));
        {
            // The scope has to end before the file is closed, which is why it has a block of its
            // own.
            TokenScope scope(file, "ReportStep");
            for (const char* key : {"template", "destination", "action"})
                if (std::string(key) != kept)
                    file.writeInt(key, 1);
        }
        file.close();
        std::vector<uint8_t> bytes(file.getData(), file.getData() + file.getSize());
        ProgramStepReport step(0, 0, 0);
        EXPECT_FALSE(readStep(bytes, step));
    }
}

// The getters give the window's choices only after FINISH. Moving the lists alone changes nothing,
// so QUIT and any other key leave both at the 0 they opened with.
TEST_F(PrintJobTest, SelectionWindowTakesBothChoicesOrCancels)
{
    struct Case {
        int32_t key;
        bool cancelled;
        int32_t destination;
        int32_t report;
    };
    // The window opens on destination 0 and report 0; the lists are moved to "File" and "Tolerance".
    for (const Case& c : {Case{kKeyFinish, false, kPrintFile, 1}, Case{kKeyQuit, true, 0, 0}, Case{5, false, 0, 0}}) {
        SCOPED_TRACE(c.key);
        PrintSelectionWindow window(0, 0);
        window.destinationList()->setValueText(QuickString("2"));
        window.reportList()->setValueText(QuickString("1"));
        // The window takes the key in all three cases, also key 5, which does nothing in it.
        EXPECT_TRUE(window.keyPress(c.key));
        EXPECT_EQ(window.isCancelled(), c.cancelled);
        EXPECT_EQ(window.getDestination(), c.destination);
        EXPECT_EQ(window.getReport(), c.report);
        // On columns 0 to 799, equal margins on both sides mean that the left and right edges add
        // up to 799.
        EXPECT_EQ(window.getRect()->getLeft() + window.getRect()->getRight(), 799) << "centred";
        EXPECT_EQ(window.getRect()->getTop(), 245);
        // FINISH and QUIT end the window themselves; after key 5 it is still open and has to be
        // closed here.
        if (c.key == 5)
            window.close(false);
    }
}
