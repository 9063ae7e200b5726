/*
 * Prints through gUsbPrinter and checks the files that land in the print folder, the PDF of a job
 * and the PNG picture of a page, and the arguments handed to lp. Text is judged with poppler's
 * tools, pictures by their dots. A printout outside beginDocument and endDocument makes a job of
 * its own, and job numbers run on within the folder, which is why the tests can name job-0001 or
 * job-0002. gUsbPrinter is global, so the fixture swaps in a fresh folder and recording services
 * for each test.
 */
#include "hpprinter/UsbPrinter.h"

#include "hpprinter/PrintedFiles.h"
#include "hpprinter/RecordingServices.h"
#include "platform/printkit/PrintKit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

class UsbPrinterTest : public ::testing::Test {
protected:
    // Members go in reverse order: the log first, then the services are put back, and last the
    // folder, which ends any open document.
    PrintFolder folder;
    UsbPrinterServicesScope scope;
    LogCapture log;

    std::string onlyPdf()
    {
        // The full name serves as the prefix, so other jobs in the folder aren't counted.
        std::vector<std::string> pdfs = filesIn(folder.path(), "job-0001.pdf");
        EXPECT_EQ(pdfs.size(), 1u);
        return folder.file("job-0001.pdf");
    }
};

// "word" yMin of every word of a PDF page, from pdftotext's bounding boxes.
std::vector<std::pair<std::string, double>> wordTops(const std::string& pdf)
{
    std::vector<std::pair<std::string, double>> words;
    std::istringstream html(runTool("pdftotext -bbox '" + pdf + "' -"));
    std::string line;
    while (std::getline(html, line)) {
        // A word line holds the attributes xMin, yMin, xMax and yMax and then the text. The 6
        // below skips the attribute's name, equals sign and quote, and atof stops at the closing
        // quote; the 2 skips the end of the opening tag. Lines for pages and the rest of the
        // markup are passed over.
        auto at = line.find("yMin=\"");
        auto word = line.find("\">");
        auto end = line.find("</word>");
        if (line.find("<word") == std::string::npos || at == std::string::npos || end == std::string::npos)
            continue;
        words.emplace_back(line.substr(word + 2, end - word - 2), std::atof(line.c_str() + at + 6));
    }
    return words;
}

// The inked dots of the rows from top to bottom, over the left quarter of the page.
int inkIn(const PngPicture& picture, int top, int bottom)
{
    int ink = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < 600; ++x)
            ink += picture.isInk(x, y) ? 1 : 0;
    return ink;
}

int pdfPages(const std::string& pdf)
{
    const std::string info = runTool("pdfinfo '" + pdf + "'");
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

}  // namespace

TEST_F(UsbPrinterTest, thePrinterAnswersItsModelFontAndPage)
{
    String model;
    EXPECT_TRUE(getPrinterName(model));
    char name[64] = {};
    model.getChars(name, sizeof name);
    EXPECT_STREQ(name, "Deskjet 6500");
    EXPECT_TRUE(gUsbPrinter.hasPrinterFonts());
    EXPECT_EQ(gUsbPrinter.getPageWidth(), 2400);
    EXPECT_EQ(gUsbPrinter.getPageHeight(), 3300);
    gUsbPrinter.listPrinters();
    EXPECT_TRUE(log.contains("Printer supported: Deskjet 6540"));
    EXPECT_TRUE(log.contains("Currently attached Printer model = Deskjet 6500"));
}

TEST_F(UsbPrinterTest, textLinesStepBySixthsOfAnInchAndEmptyLinesCount)
{
    // The empty line yields no word but still moves B down: two steps of 12 points.
    ASSERT_TRUE(gUsbPrinter.printTextPage("A\n\nB"));
    auto words = wordTops(onlyPdf());
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].first, "A");
    EXPECT_EQ(words[1].first, "B");
    // 48 units of 1/144 inch: 24 points.
    EXPECT_NEAR(words[1].second - words[0].second, 24.0, 0.5);
    EXPECT_LT(words[0].second, 12.0);
}

TEST_F(UsbPrinterTest, aDocumentsPagesMakeOnePdfWithRealTextAndAPicturePerPage)
{
    const std::string wide(100, 'W');
    gUsbPrinter.beginDocument();
    // The bell character is dropped and its neighbours close up to Secondline. The escape ends at
    // 07 because l is no hex digit.
    ASSERT_TRUE(gUsbPrinter.printTextPage("First page line\nSecond\x07line"));
    ASSERT_TRUE(gUsbPrinter.printTextPage(("Page two\n" + wide).c_str()));
    gUsbPrinter.endDocument();
    const std::string pdf = onlyPdf();
    const std::string info = runTool("pdfinfo '" + pdf + "'");
    EXPECT_EQ(pdfPages(pdf), 2);
    EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;
    const std::string text = runTool("pdftotext -layout '" + pdf + "' -");
    for (const std::string& line :
         {std::string("First page line"), std::string("Secondline"), std::string("Page two"), wide})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    for (const char* png : {"job-0001-p1.png", "job-0001-p2.png"}) {
        PngPicture picture;
        ASSERT_TRUE(readPng(folder.file(png), picture)) << png;
        EXPECT_EQ(picture.width, 2400);
        EXPECT_EQ(picture.height, 3300);
    }
    // The next printout numbers on.
    ASSERT_TRUE(gUsbPrinter.printTextPage("later"));
    EXPECT_EQ(filesIn(folder.path(), "job-0002.pdf").size(), 1u);
}

// A text page's picture is black and white, one bit a dot: its text is ink, the rest paper.
TEST_F(UsbPrinterTest, aTextPagesPictureIsOneBitGreyWithTheTextInInk)
{
    ASSERT_TRUE(gUsbPrinter.printTextPage("MMMMMMMMMM\n\nMMMMMMMMMM"));
    const std::string png = folder.file("job-0001-p1.png");
    std::ifstream in(png, std::ios::binary);
    // The raw header is read because readPng turns the picture into RGB. 8 bytes of signature, 8
    // of chunk length and type and 8 of width and height come before the bit depth at 24 and the
    // colour type at 25.
    char header[26] = {};
    ASSERT_TRUE(in.read(header, sizeof header));
    EXPECT_EQ(header[24], 1) << "bit depth";
    EXPECT_EQ(header[25], 0) << "colour type grey";
    PngPicture picture;
    ASSERT_TRUE(readPng(png, picture));
    ASSERT_EQ(picture.width, 2400);
    // Lines at 24 points: the first from the top, the third 100 dots lower, none between.
    EXPECT_GT(inkIn(picture, 0, 50), 1000);
    // A line is 12 points, 50 dots at 300 dots an inch; the band stays 5 dots clear of both
    // neighbours.
    EXPECT_EQ(inkIn(picture, 55, 95), 0);
    EXPECT_GT(inkIn(picture, 100, 150), 1000);
    EXPECT_EQ(inkIn(picture, 200, 3300), 0);
}

// Every page starts on blank paper: after a page inked from the top, in the same document (also
// after a colour page) and in the next printout, a page of only a third line shows only that.
TEST_F(UsbPrinterTest, aPagesPictureShowsNothingOfTheEarlierPages)
{
    const char* full = "MMMMMMMMMM\nMMMMMMMMMM\nMMMMMMMMMM";
    const char* third = "\n\nMMMMMMMMMM";
    std::vector<uint8_t> black(3 * 16, 0);
    const uint8_t flag = 1;
    // Pages run full, third, colour, third, full, so pages 2 and 4 and the next job's page each
    // follow an inked one. Their two empty lines leave rows 0 to 99 blank, where left-over ink
    // would show.
    gUsbPrinter.beginDocument();
    ASSERT_TRUE(gUsbPrinter.printTextPage(full));
    ASSERT_TRUE(gUsbPrinter.printTextPage(third));
    ASSERT_TRUE(gUsbPrinter.printGraphicPage(16, 1, &flag, black.data(), nullptr));
    ASSERT_TRUE(gUsbPrinter.printTextPage(third));
    ASSERT_TRUE(gUsbPrinter.printTextPage(full));
    gUsbPrinter.endDocument();
    ASSERT_TRUE(gUsbPrinter.printTextPage(third));
    for (const char* png : {"job-0001-p2.png", "job-0001-p4.png", "job-0002-p1.png"}) {
        PngPicture picture;
        ASSERT_TRUE(readPng(folder.file(png), picture)) << png;
        EXPECT_EQ(inkIn(picture, 0, 95), 0) << png;
        EXPECT_GT(inkIn(picture, 100, 150), 1000) << png;
    }
}

TEST_F(UsbPrinterTest, rasterRowsWithoutALineFlagGoOutBlank)
{
    const int32_t width = 16;
    // The middle row is black too, so a blank one can come from its flag alone; it still takes its
    // place, and the third row lands at y = 2.
    std::vector<uint8_t> rgb(3 * width * 3, 0);  // three black rows
    const uint8_t flags[] = {1, 0, 1};
    ASSERT_TRUE(gUsbPrinter.printGraphicPage(width, 3, flags, rgb.data(), nullptr));
    PngPicture picture;
    ASSERT_TRUE(readPng(folder.file("job-0001-p1.png"), picture));
    EXPECT_TRUE(picture.isInk(0, 0) && picture.isInk(15, 0));
    EXPECT_FALSE(picture.isInk(0, 1) || picture.isInk(15, 1));
    EXPECT_TRUE(picture.isInk(0, 2) && picture.isInk(15, 2));
    EXPECT_FALSE(picture.isInk(16, 0) || picture.isInk(0, 3));
    EXPECT_EQ(pdfPages(onlyPdf()), 1);
}

TEST_F(UsbPrinterTest, theSpoolerGetsEachPdfWithoutAShell)
{
    StandInLp lp(folder);
    // A refused name sets no spooler, so the page below must print without lp being run. A name
    // starting with a dash would read as an option to lp.
    EXPECT_FALSE(gUsbPrinter.setSpooler("-x"));
    EXPECT_TRUE(log.contains("Printer spooler refused: -x"));
    EXPECT_FALSE(gUsbPrinter.setSpooler("desk;rm"));
    ASSERT_TRUE(gUsbPrinter.printTextPage("not spooled"));
    EXPECT_FALSE(std::ifstream(lp.record).good());

    ASSERT_TRUE(gUsbPrinter.setSpooler("desk"));
    ASSERT_TRUE(gUsbPrinter.printTextPage("spooled"));
    EXPECT_EQ(lp.arguments(), "-d desk -- " + folder.file("job-0002.pdf"));
    EXPECT_TRUE(log.contains("Spooler: lp -d desk - OK"));
}

TEST_F(UsbPrinterTest, thePrinterSectionOfTarvoIniNamesTheSpoolerAndThePrintersModel)
{
    StandInLp lp(folder);
    // Jobs left on the drive from earlier days: the next one follows the highest number, whatever
    // their count; page pictures do not count.
    for (const char* earlier : {"job-0007.pdf", "job-0041.pdf", "job-0900-p1.png"})
        std::ofstream(folder.file(earlier)) << "earlier";
    const std::string ini = std::string(testProgramHome()) + "/tarvo.ini";
    // Stops before the test would overwrite an ini file that is already there.
    ASSERT_FALSE(std::ifstream(ini).good()) << "the test program's unit folder holds no tarvo.ini";
    struct Case {
        const char* name;
        const char* section;
        const char* model;
        const char* spooledJob;
    };
    // 41 is the highest PDF number above, so the first case prints job-0042; 900 belongs to a
    // picture.
    const Case cases[] = {
        {"a Deskjet 6540's identification and a destination",
         "[Printer]\nSpooler=desk\nDeviceId=MFG:HP;MDL:Deskjet 6540;CMD:PCL;CLS:PRINTER;\n", "Deskjet 6540",
         "job-0042.pdf"},
        {"an identification without a model, refused", "[Printer]\nDeviceId=MFG:HP;CLS:PRINTER;\n", "Deskjet 6500",
         nullptr},
        {"no section", "[Video]\ndx9_on=1\n", "Deskjet 6500", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(ini) << c.section;
        // Without this, the arguments of the first case would still be read in the later ones,
        // which expect none: their sections name no spooler, and loading them has to drop the
        // earlier one.
        std::remove(lp.record.c_str());
        gUsbPrinter.loadSettings();
        // The identification is asked when the printer is first attached, as at the unit's start.
        RecordingServices attached;
        TarvoSystemServices* before = gUsbPrinter.exchangeServices(&attached);
        String model;
        EXPECT_TRUE(getPrinterName(model));
        char name[64] = {};
        model.getChars(name, sizeof name);
        EXPECT_STREQ(name, c.model);
        EXPECT_TRUE(gUsbPrinter.printTextPage("spooled?"));
        // attached dies with this pass, so the printer must let go of it first.
        gUsbPrinter.exchangeServices(before);
        EXPECT_EQ(lp.arguments(), c.spooledJob != nullptr ? "-d desk -- " + folder.file(c.spooledJob) : "");
    }
    EXPECT_TRUE(log.contains("Printer device identification refused: MFG:HP;CLS:PRINTER;"));
    // Left behind, the file would fail the check at the top on the next run. The identification is
    // static and would reach later tests, so it is set again as well.
    std::remove(ini.c_str());
    TarvoSystemServices::setDeviceId("");
}

TEST_F(UsbPrinterTest, anUnwritablePrintFolderIsReportedOnceAndFails)
{
    {
        // A plain file where a folder is needed stops the creation whatever the user's rights.
        std::ofstream blocker(folder.file("plain"));
    }
    setenv("TARVO_PRINT", folder.file("plain/print").c_str(), 1);
    gUsbPrinter.beginDocument();
    EXPECT_FALSE(gUsbPrinter.printTextPage("one"));
    EXPECT_FALSE(gUsbPrinter.printTextPage("two"));
    gUsbPrinter.endDocument();
    // 32 is the kit's I/O error. The three failed calls together may leave one box.
    EXPECT_EQ(gUsbPrinter.printText("three"), 32);
    ASSERT_EQ(scope.services.boxes.size(), 1u);
    // The text key itself: no language is loaded here.
    EXPECT_EQ(scope.services.boxes[0].first, "NoPrinterFound");
    EXPECT_TRUE(log.contains("Problem creating PrintJob, Error: I/O Error"));
}

// A relative $TARVO_PRINT is the folder a shell user means: from the one the program started in.
TEST_F(UsbPrinterTest, aRelativePrintFolderIsTakenFromTheCurrentFolder)
{
    char* started = getcwd(nullptr, 0);
    ASSERT_NE(started, nullptr);
    ASSERT_EQ(chdir(folder.path().c_str()), 0);
    setenv("TARVO_PRINT", "jobs", 1);
    // The current folder belongs to the whole process, so it is put back before the result is
    // checked. getcwd allocates when given null, hence the free.
    const bool printed = gUsbPrinter.printTextPage("here");
    EXPECT_EQ(chdir(started), 0);
    std::free(started);
    EXPECT_TRUE(printed);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.file("jobs/job-0001.pdf")));
}

TEST_F(UsbPrinterTest, aPlantedFifoIsRefusedRatherThanWaitedOn)
{
    // Opening a fifo to write would wait for a reader, and there is none here; the picture is
    // given up and the page still counts as printed.
    ASSERT_EQ(mkfifo(folder.file("job-0001-p1.png").c_str(), 0600), 0);
    EXPECT_TRUE(gUsbPrinter.printTextPage("the PDF still comes"));
    EXPECT_TRUE(log.contains("Not a regular file: " + folder.file("job-0001-p1.png")));
    EXPECT_EQ(pdfPages(onlyPdf()), 1);
}
