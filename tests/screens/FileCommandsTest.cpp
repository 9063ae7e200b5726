#include "AnsweredBoxes.h"
#include "UiFixture.h"

#include "errorcomp/AcfGrid.h"
#include "errorcomp/Nlec.h"
#include "errorcomp/Slec.h"
#include "screens/core/FileCommands.h"
#include "screens/core/MainWindow.h"
#include "screens/core/SelectionWindows.h"
#include "storage/FileIoUsb.h"
#include "storage/SramApi.h"
#include "support/TestSupport.h"
#include "text/TextList.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string driveFile(const char* name)
{
    char path[4096];
    return FileIoUsb::completeName(name, path, sizeof path) ? std::string(path) : std::string();
}

std::vector<char> driveFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The setup frame as the file commands see it: it takes keys, stores and reloads its pages.
struct RecordingSetupFrame : Control {
    std::vector<std::string> seen;
    RecordingSetupFrame() : Control(ScrRect(0, 0, 799, 599), 0) {}
    bool keyPress(int32_t key) override
    {
        seen.push_back("key " + std::to_string(key));
        return true;
    }
    void save() override { seen.push_back("save"); }
    void load() override { seen.push_back("load"); }
};

int32_t runFileCommand(int32_t (*command)(ParamList&, ParamList&, ParamList&), int16_t choice = -1)
{
    ParamList input;
    if (choice >= 0)
        input.setShort(0, static_cast<uint16_t>(choice));
    ParamList output;
    ParamList registered;
    return command(input, output, registered);
}

class FileCommands : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        mOldText = gCurrentText;
        mOldEnglish = gEnglishText;
        gCurrentText = CountPtr<TextList>();
        gEnglishText = CountPtr<TextList>();
        mBoxes.install();
        std::filesystem::remove(driveFile("settings.bin"));
    }
    void TearDown() override
    {
        std::filesystem::remove(driveFile("settings.bin"));
        gSetupFrame = CountPtr<Control>();
        gNlec.reset();
        mBoxes.uninstall();
        // A load that closes the program leaves its message up until the unit ends.
        clearTitleMessages();
        gCurrentText = mOldText;
        gEnglishText = mOldEnglish;
        UiTest::TearDown();
    }

    AnsweredBoxes mBoxes;
    CountPtr<TextList> mOldText;
    CountPtr<TextList> mOldEnglish;
};

using Texts = std::vector<std::string>;

TEST_F(FileCommands, savingAsksOnlyBeforeOverwritingAndNoKeepsTheOldFile)
{
    ASSERT_TRUE(sramWrite(40, "Marker", int32_t(1)));
    EXPECT_EQ(runFileCommand(saveSettingsCommand), 1);
    EXPECT_EQ(mBoxes.texts(), Texts({"SaveSettingsSuccess"}));
    EXPECT_EQ(mBoxes.asked[0].buttonSet, MessageBoxWindow::kOk);
    EXPECT_EQ(mBoxes.asked[0].titleMessages, 1);  // "SavingSettings" while it works
    EXPECT_EQ(titleMessageCount(), 0);
    const std::vector<char> first = driveFileBytes(driveFile("settings.bin"));
    ASSERT_EQ(first.size(), 2097152u);

    ASSERT_TRUE(sramWrite(40, "Marker", int32_t(2)));
    mBoxes.asked.clear();
    mBoxes.script = {MessageBoxWindow::kAnswerNo};
    EXPECT_EQ(runFileCommand(saveSettingsCommand), 1);
    EXPECT_EQ(mBoxes.texts(), Texts({"OverwriteSettingsQuery"}));
    EXPECT_EQ(mBoxes.asked[0].buttonSet, MessageBoxWindow::kYesNo);
    EXPECT_TRUE(driveFileBytes(driveFile("settings.bin")) == first);

    mBoxes.asked.clear();
    mBoxes.script = {MessageBoxWindow::kAnswerYes, MessageBoxWindow::kAnswerOk};
    runFileCommand(saveSettingsCommand);
    EXPECT_EQ(mBoxes.texts(), Texts({"OverwriteSettingsQuery", "SaveSettingsSuccess"}));
    EXPECT_FALSE(driveFileBytes(driveFile("settings.bin")) == first);
    EXPECT_EQ(titleMessageCount(), 0);
}

// A folder in the file's place is no settings file to overwrite: no question, and the failed
// write is reported.
TEST_F(FileCommands, aSaveThatCannotWriteSaysSo)
{
    std::filesystem::create_directory(driveFile("settings.bin"));
    mBoxes.script = {MessageBoxWindow::kAnswerOk};
    runFileCommand(saveSettingsCommand);
    EXPECT_EQ(mBoxes.texts(), Texts({"SaveSettingsFailure"}));
    std::filesystem::remove(driveFile("settings.bin"));
}

TEST_F(FileCommands, loadingTakesOnlyAWholeImageAndThenClosesTheProgram)
{
    ASSERT_TRUE(sramWrite(40, "Marker", int32_t(7)));
    runFileCommand(saveSettingsCommand);
    ASSERT_TRUE(sramWrite(40, "Marker", int32_t(8)));

    mBoxes.asked.clear();
    runFileCommand(loadSettingsCommand);  // No: nothing happens
    EXPECT_EQ(mBoxes.texts(), Texts({"LoadSettingsQuery"}));
    EXPECT_EQ(sramRead(40, "Marker", int32_t(0)), 8);
    EXPECT_FALSE(mHost.quitPending()) << "the program stays";

    // A short file is refused whole: the image in use stays and the unit runs on.
    std::vector<char> whole = driveFileBytes(driveFile("settings.bin"));
    {
        std::ofstream out(driveFile("settings.bin"), std::ios::binary | std::ios::trunc);
        out.write(whole.data(), 1000000);
    }
    mBoxes.asked.clear();
    mBoxes.script = {MessageBoxWindow::kAnswerYes};
    EXPECT_EQ(runFileCommand(loadSettingsCommand), 1);
    EXPECT_EQ(mBoxes.texts(), Texts({"LoadSettingsQuery", "LoadSettingsFailure"}));
    EXPECT_EQ(mBoxes.asked[1].titleMessages, 0);
    EXPECT_EQ(sramRead(40, "Marker", int32_t(0)), 8);
    EXPECT_FALSE(mHost.quitPending()) << "the program stays";

    std::filesystem::remove(driveFile("settings.bin"));
    mBoxes.asked.clear();
    mBoxes.script = {MessageBoxWindow::kAnswerYes};
    runFileCommand(loadSettingsCommand);
    EXPECT_EQ(mBoxes.texts(), Texts({"LoadSettingsQuery", "LoadSettingsFailure"}));
    EXPECT_FALSE(mHost.quitPending()) << "the program stays";

    {
        std::ofstream out(driveFile("settings.bin"), std::ios::binary | std::ios::trunc);
        out.write(whole.data(), static_cast<std::streamsize>(whole.size()));
    }
    mBoxes.asked.clear();
    mBoxes.script = {MessageBoxWindow::kAnswerYes};
    runFileCommand(loadSettingsCommand);
    EXPECT_EQ(mBoxes.texts(), Texts({"LoadSettingsQuery"}));
    EXPECT_EQ(sramRead(40, "Marker", int32_t(0)), 7);
    EXPECT_TRUE(mHost.quitPending()) << "the panel window is closed";
}

TEST_F(FileCommands, theImageReportGoesToTheLogUnderAWaitingText)
{
    LogCapture log;
    EXPECT_EQ(runFileCommand(dumpSramCommand), 1);
    EXPECT_FALSE(log.lines().empty());
    EXPECT_EQ(titleMessageCount(), 0);
    EXPECT_TRUE(mBoxes.asked.empty());
}

TEST_F(FileCommands, theGridImportOffersThreeChoicesAndReloadsTheSetupPageWhateverIsChosen)
{
    RecordingSetupFrame* frame = new RecordingSetupFrame;
    gSetupFrame = CountPtr<Control>(frame);
    CMD_Register("Handle Nlec Import", handleNlecImportCommand);
    std::filesystem::remove(driveFile("nlec.txt"));
    uint32_t rows = 0, columns = 0;

    // Saving asks nothing; the file holds the table of 2 x 3.
    gNlec.reset();
    gNlec.setLoaded();
    gNlec.setEnabled(true);
    gNlec.setGridSize(2, 3);
    gNlec.setBlockSize(10, 10);
    gDesktop->addChild(CountPtr<Control>(new RecordingSetupFrame));  // taken off as the choice window
    EXPECT_EQ(runFileCommand(handleNlecImportCommand, 2), 1);
    EXPECT_EQ(mBoxes.texts(), Texts({"SaveNlecSuccess"}));
    EXPECT_EQ(mBoxes.asked[0].titleMessages, 0);
    EXPECT_EQ(gDesktop->getChildren()->count(), 0);
    EXPECT_EQ(frame->seen, Texts({"load"}));
    ASSERT_TRUE(std::filesystem::exists(driveFile("nlec.txt")));

    gNlec.setGridSize(4, 4);
    frame->seen.clear();
    mBoxes.asked.clear();
    EXPECT_EQ(runFileCommand(importNlecDataCommand), 1);
    EXPECT_EQ(frame->seen, Texts({"key 16", "save"}));
    ControlList* children = gDesktop->getChildren();
    CountPtr<Control> top;
    ASSERT_TRUE(children->getPos(children->lastPos(), top));
    Control* choices = &*top;
    ASSERT_NE(dynamic_cast<ButtonSelectionWindow*>(choices), nullptr);
    CountPtr<Control> first;
    CountPtr<Control> third;
    ASSERT_TRUE(choices->findChildById(0, first));
    EXPECT_TRUE(choices->findChildById(2, third));
    EXPECT_FALSE(choices->findChildById(3, third));

    // A touch on the first button answers through the command; the choice window is gone before
    // the question, and No changes nothing but the page is reloaded.
    const ScrRect* r = choices->getRect();
    const ScrRect* b = first->getRect();
    gDesktop->touchPress(
        ScrPoint(r->getLeft() + (b->getLeft() + b->getRight()) / 2, r->getTop() + (b->getTop() + b->getBottom()) / 2),
        0);
    EXPECT_EQ(mBoxes.texts(), Texts({"LoadNlecQuery"}));
    EXPECT_EQ(mBoxes.asked[0].buttonSet, MessageBoxWindow::kYesNo);
    EXPECT_NE(mBoxes.asked[0].belowBox, choices);
    EXPECT_EQ(gDesktop->getChildren()->count(), 0);
    EXPECT_EQ(frame->seen, Texts({"key 16", "save", "load"}));
    gNlec.getGridSize(rows, columns);
    EXPECT_EQ(rows, 4u);

    struct Case {
        int16_t choice;
        std::vector<int32_t> script;
        Texts asked;
    } cases[] = {
        {0, {MessageBoxWindow::kAnswerYes}, {"LoadNlecQuery", "LoadNlecSuccess"}},
        {1, {MessageBoxWindow::kAnswerYes}, {"LoadAcfQuery", "LoadAcfFailure"}},
        {1, {MessageBoxWindow::kAnswerNo}, {"LoadAcfQuery"}},
        {5, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        mBoxes.asked.clear();
        mBoxes.script.assign(c.script.begin(), c.script.end());
        frame->seen.clear();
        gDesktop->addChild(CountPtr<Control>(new RecordingSetupFrame));
        EXPECT_EQ(runFileCommand(handleNlecImportCommand, c.choice), 1);
        EXPECT_EQ(mBoxes.texts(), c.asked);
        EXPECT_EQ(frame->seen, Texts({"load"}));
        EXPECT_EQ(gDesktop->getChildren()->count(), 0);
    }
    gNlec.getGridSize(rows, columns);
    EXPECT_EQ(rows, 2u);
    EXPECT_EQ(columns, 3u);
    EXPECT_EQ(titleMessageCount(), 0);

    // A file cut before its last station is refused and the box says so; any other refusal gets
    // the plain failure. The table of 2 x 3 stays either way.
    std::vector<std::string> lines;
    {
        std::ifstream in(driveFile("nlec.txt"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 47u);
    std::vector<std::string> badBlock = lines;
    badBlock[32] = "0.1 0.1";
    struct Refusal {
        const char* name;
        std::vector<std::string> text;
        const char* told;
    } refusals[] = {
        {"cut after its fifth station", std::vector<std::string>(lines.begin(), lines.end() - 2), "NlecFileCut"},
        {"a block size out of range", badBlock, "LoadNlecFailure"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        {
            std::ofstream out(driveFile("nlec.txt"), std::ios::binary);
            for (const std::string& line : r.text)
                out << line << "\r\n";
        }
        mBoxes.asked.clear();
        mBoxes.script.assign({MessageBoxWindow::kAnswerYes});
        gDesktop->addChild(CountPtr<Control>(new RecordingSetupFrame));
        EXPECT_EQ(runFileCommand(handleNlecImportCommand, 0), 1);
        EXPECT_EQ(mBoxes.texts(), Texts({"LoadNlecQuery", r.told}));
        gNlec.getGridSize(rows, columns);
        EXPECT_EQ(rows, 2u);
        EXPECT_EQ(columns, 3u);
    }
}

// The correction files the unit reads, each cut at every byte of its last row (its line end among
// them) and loaded through the unit's own command: refused with the box that says the file is cut,
// the data in use unchanged; the whole file loads.
TEST_F(FileCommands, aCorrectionFileCutInItsLastRowIsRefusedWithTheBoxThatSaysSo)
{
    CMD_Register("Handle Nlec Import", handleNlecImportCommand);
    KeepGlobal<AcfGrid> keepAcf(gAcfGrid);
    KeepGlobal<SlecSet> keepSlec(gSlecSet);
    auto slurp = [](const char* name) {
        std::vector<char> bytes = driveFileBytes(driveFile(name));
        return std::string(bytes.begin(), bytes.end());
    };
    auto put = [](const char* name, const std::string& text) {
        std::ofstream out(driveFile(name), std::ios::binary);
        out << text;
    };
    auto choose = [](int16_t choice) {
        gDesktop->addChild(CountPtr<Control>(new RecordingSetupFrame));  // taken off as the choice window
        runFileCommand(handleNlecImportCommand, choice);
    };
    struct CutFile {
        const char* name;
        std::string lastRow;  // what the file ends with
        std::function<void()> load;
        Texts cutTold;
        Texts wholeTold;
        std::function<bool()> inUseIsTheFiles;  // the data in use holds the file's last row
    };

    // NLEC: the unit's own 3 x 3 file; station (3, 3) the last.
    gNlec.reset();
    gNlec.setLoaded();
    gNlec.setGridSize(3, 3);
    gNlec.setBlockSize(10, 10);
    gNlec.setStation(2, 2, 0.0012, -0.0045);
    std::filesystem::remove(driveFile("nlec.txt"));
    choose(2);
    ASSERT_EQ(mBoxes.texts(), Texts({"SaveNlecSuccess"}));
    const std::string nlec = slurp("nlec.txt");
    gNlec.setStation(2, 2, 0.5, 0.5);

    // ACF: a grid of 2 x 2 as a calibration writes it.
    put("nlec.acf", "ACF grid\n10 10\n2 2\n0 0\n10 0\n0 10\n10.0021 10.0034\n");
    gAcfGrid.makePerfect(2, 2, 10, 10);

    // SLEC: the unit's own tag file, Q's table last.
    gSlecSet.reset();
    gSlecSet.axis(3).setEnabled(1);
    gSlecSet.axis(3).insertPair(0, 0.001);
    gSlecSet.axis(3).insertPair(100, 100.0034);
    std::filesystem::remove(driveFile("slec.xml"));
    runFileCommand(saveSlecCommand);
    const std::string slec = slurp("slec.xml");
    gSlecSet.reset();
    auto qObserved = [] {
        double standard = 0, observed = 0;
        gSlecSet.axis(3).getPair(1, standard, observed);
        return gSlecSet.axis(3).getCount() == 2 && observed == 100.0034;
    };

    const CutFile files[] = {
        {"nlec.txt",
         nlec.substr(nlec.rfind("Station (3, 3)")),
         [&] { choose(0); },
         {"LoadNlecQuery", "NlecFileCut"},
         {"LoadNlecQuery", "LoadNlecSuccess"},
         [] {
             double dx = 0, dy = 0;
             gNlec.getStation(2, 2, dx, dy);  // a station holds floats
             return dx == double(0.0012f) && dy == double(-0.0045f);
         }},
        {"nlec.acf",
         "10.0021 10.0034\n",
         [&] { choose(1); },
         {"LoadAcfQuery", "AcfFileCut"},
         {"LoadAcfQuery", "rasterdata", "LoadAcfSuccess"},
         [] { return gAcfGrid.getPosition(1, 1).x() == 10.0021 && gAcfGrid.getPosition(1, 1).y() == 10.0034; }},
        {"slec.xml",
         slec.substr(slec.rfind("<Element_1>")),
         [&] { runFileCommand(loadSlecCommand); },
         {"SlecFileCut"},
         {"LoadSlecSuccess"},
         qObserved},
    };
    for (const CutFile& f : files) {
        SCOPED_TRACE(f.name);
        const std::string whole = slurp(f.name);
        ASSERT_GT(whole.size(), f.lastRow.size());
        ASSERT_EQ(whole.substr(whole.size() - f.lastRow.size()), f.lastRow);
        for (std::size_t cut = whole.size() - f.lastRow.size(); cut < whole.size(); ++cut) {
            SCOPED_TRACE(cut);
            put(f.name, whole.substr(0, cut));
            mBoxes.asked.clear();
            mBoxes.script.assign({MessageBoxWindow::kAnswerYes});
            f.load();
            EXPECT_EQ(mBoxes.texts(), f.cutTold);
            EXPECT_FALSE(f.inUseIsTheFiles());
        }
        put(f.name, whole);
        mBoxes.asked.clear();
        mBoxes.script.assign({MessageBoxWindow::kAnswerYes});
        f.load();
        EXPECT_EQ(mBoxes.texts(), f.wholeTold);
        EXPECT_TRUE(f.inUseIsTheFiles());
        // The drive is the other tests' too: a file left there would be found by their imports.
        std::filesystem::remove(driveFile(f.name));
    }
}

// A file of two grids (1 x 1, then 3 x 1) cut at each of its line ends, through the unit's
// command: the operator sees a format box for each grid read whole, then the cut box or the
// success. At the line end between the grids the file is a whole file of one grid, and is taken.
TEST_F(FileCommands, aFileOfTwoGridsCutAtEachLineEndShowsAFormatBoxPerGridRead)
{
    CMD_Register("Handle Nlec Import", handleNlecImportCommand);
    KeepGlobal<AcfGrid> keepAcf(gAcfGrid);
    const std::string twoGrids = "T\r\n0 0\n1 1\r0 2\n0\n2 0\n3 1\r\n0 2\n0 0\n2 0\n";
    const Texts cut = {"LoadAcfQuery", "AcfFileCut"};
    const Texts cutAfterOne = {"LoadAcfQuery", "rasterdata", "AcfFileCut"};
    struct Case {
        std::size_t cut;
        Texts told;
        int32_t columns;  // of the grid in use afterwards
    } cases[] = {
        {2, cut, 2},
        {3, cut, 2},
        {7, cut, 2},
        {11, cut, 2},
        {15, {"LoadAcfQuery", "rasterdata", "LoadAcfSuccess"}, 1},
        {17, cutAfterOne, 2},
        {21, cutAfterOne, 2},
        {25, cut, 2},  // a CR where the first line ends with CR LF may be a file cut between the two
        {26, cutAfterOne, 2},
        {30, cutAfterOne, 2},
        {34, cutAfterOne, 2},
        {38, {"LoadAcfQuery", "rasterdata", "rasterdata", "LoadAcfSuccess"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cut);
        ASSERT_TRUE(c.cut == twoGrids.size() || twoGrids[c.cut - 1] == '\r' || twoGrids[c.cut - 1] == '\n');
        gAcfGrid.makePerfect(2, 2, 10, 10);
        std::ofstream(driveFile("nlec.acf"), std::ios::binary) << twoGrids.substr(0, c.cut);
        mBoxes.asked.clear();
        mBoxes.script.assign({MessageBoxWindow::kAnswerYes});
        gDesktop->addChild(CountPtr<Control>(new RecordingSetupFrame));  // taken off as the choice window
        runFileCommand(handleNlecImportCommand, 1);
        EXPECT_EQ(mBoxes.texts(), c.told);
        int32_t columns = 0, rows = 0;
        gAcfGrid.getSize(columns, rows);
        EXPECT_EQ(columns, c.columns);
    }
    std::filesystem::remove(driveFile("nlec.acf"));
}

TEST_F(FileCommands, theLinearTablesGoToTheirFileAndBack)
{
    std::filesystem::remove(driveFile("slec.xml"));
    EXPECT_EQ(runFileCommand(saveSlecCommand), 0);
    EXPECT_TRUE(std::filesystem::exists(driveFile("slec.xml")));
    EXPECT_EQ(runFileCommand(loadSlecCommand), 0);
    EXPECT_EQ(mBoxes.asked.size(), 2u);
}

}  // namespace
