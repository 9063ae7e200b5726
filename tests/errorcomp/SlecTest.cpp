/*
 * Checks the axis error tables of gSlecSet, from the arithmetic of one table to the three forms
 * that store them: an SRAM block, slec.xml and the older slec.txt. A table pairs standard
 * positions with observed ones; two or more pairs form an error curve, a single pair a scale
 * factor. The storage tests fill the live tables, save them, alter the stored bytes or text and
 * load again. Their common rule is that refused input leaves the live tables as they were, so they
 * put marker values there before a bad load and look for them afterwards.
 */
#include "errorcomp/Slec.h"

#include "CorrectionFixture.h"
#include "errorcomp/StoredBlock.h"
#include "storage/SramApi.h"
#include "support/TestSupport.h"

#include <cmath>

namespace {

// gSlecSet is global, so tables left by one test would leak into the next. The base fixture is set
// up before the first reset and torn down after the last one.
class SlecTest : public CorrectionTest {
protected:
    void SetUp() override
    {
        CorrectionTest::SetUp();
        gSlecSet.reset();
    }
    void TearDown() override
    {
        gSlecSet.reset();
        CorrectionTest::TearDown();
    }
    // Pairs go in through insertPair, so they end up sorted by standard. The table is enabled here
    // because a disabled one returns positions unchanged.
    static Slec table(std::initializer_list<Slec::Pair> pairs)
    {
        Slec t('X');
        t.setEnabled(1);
        for (const Slec::Pair& p : pairs)
            t.insertPair(p.standard, p.observed);
        return t;
    }
};

TEST_F(SlecTest, errorCurveIsLinearBetweenPairsAndHeldBeyond)
{
    // The error is observed minus standard: 0.01 at 0 and 0.03 at 100. Halfway it is 0.02, so 50
    // corrects to 49.98; at -10 and 150 the error of the nearer end is held.
    const Slec t = table({{0, 0.01}, {100, 100.03}});
    EXPECT_NEAR(t.errorAt(50), 0.02, 1e-12);
    EXPECT_NEAR(t.correct(50), 49.98, 1e-12);
    // The tolerance is wider because a first-order inverse is only close: adding the error at
    // 49.98, which is 0.019996, gives 49.999996.
    EXPECT_NEAR(t.correctInverse(49.98), 50.0, 1e-3);
    EXPECT_NEAR(t.errorAt(-10), 0.01, 1e-12);
    EXPECT_NEAR(t.errorAt(150), 0.03, 1e-12);
    // The errors here are 0.01 and 0.0195. Interpolating at 0.0002 would give 0.0138, so the
    // expected 0.01 shows that standards this close hold the lower pair's error.
    EXPECT_NEAR(table({{0, 0.01}, {0.0005, 0.02}}).errorAt(0.0002), 0.01, 1e-12) << "standards 0.0005 apart";
    Slec off = t;
    off.setEnabled(0);
    EXPECT_EQ(off.correct(50), 50.0);
}

TEST_F(SlecTest, aSinglePairIsAScaleFactorWithinTenPercent)
{
    struct Case {
        const char* name;
        Slec::Pair pair;
        double at200;
    };
    // The factor is standard over observed: 100 / 100.05 takes 200 to about 199.9. With 100 / 80
    // the factor is 1.25, more than ten percent from 1, and the position passes unchanged.
    const Case cases[] = {{"100 / 100.05", {100, 100.05}, 200 * 100 / 100.05},
                          {"1.25 is ignored", {100, 80}, 200},
                          {"observed below 0.0001", {100, 0.00005}, 200}};
    for (const Case& c : cases) {
        const Slec t = table({c.pair});
        EXPECT_NEAR(t.correct(200), c.at200, 1e-12) << c.name;
    }
    EXPECT_NEAR(table({{100, 100.05}}).correctInverse(200 * 100 / 100.05), 200, 1e-12);
}

TEST_F(SlecTest, pairsInsertSortedAndSaveCutsAtTheFirstUnsortedPair)
{
    Slec t = table({{0, 0}, {50, 50}, {100, 100}});
    // The return value is the index where the pair landed. An equal standard goes after the one
    // already stored, so the new 50 is at index 2 and the old one stays at 1.
    EXPECT_EQ(t.insertPair(50, 50.1), 2);
    double s = 0, o = 0;
    EXPECT_EQ(t.getPair(2, s, o), 2);
    EXPECT_EQ(o, 50.1);
    // An index equal to the count would append. The refused append still returns that index, so
    // only the unchanged count of 4 tells the refusal; an index past the count returns -1.
    EXPECT_EQ(t.setPair(t.getCount(), 90, 200), t.getCount()) << "below a stored standard: refused";
    EXPECT_EQ(t.getCount(), 4);
    EXPECT_EQ(t.setPair(9, 1, 1), -1);

    // Pairs replaced through setPair keep their place: an unsorted table, here from its stored form.
    Slec& x = gSlecSet.axis(0);
    const double standards[] = {0, 10, 5, 20};
    uint8_t block[Slec::kBlockBytes] = {};
    x.toBlock(block);
    // In a table's block the letter is at 0, the count at 4, the offset at 12 and the pairs from
    // 20, 16 bytes each with the standard first. toBlock has already filled in the letter that
    // fromBlock checks.
    storedBlock::putI32(block + 4, 4);
    for (int i = 0; i < 4; ++i)
        storedBlock::putDouble(block + 20 + 16 * i, standards[i]);
    ASSERT_TRUE(x.fromBlock(block));
    ASSERT_TRUE(gSlecSet.saveToSram());
    // The standard 5 after 10 breaks the order, so saving keeps 0 and 10 and drops everything from
    // 5 on, including 20. The live table is cut too, not just the stored copy.
    EXPECT_EQ(x.getCount(), 2);
    EXPECT_EQ(x.getPair(1, s, o), 1);
    EXPECT_EQ(s, 10.0);
    // An index beyond the last axis gives the last table, Q.
    EXPECT_EQ(&gSlecSet.axis(7), &gSlecSet.axis(3));
    EXPECT_EQ(gSlecSet.axis(7).getLetter(), 'Q');
}

TEST_F(SlecTest, storedBlockRoundTripsAndRefusesOutsideValues)
{
    gSlecSet.axis(1).setEnabled(1);
    gSlecSet.axis(1).setOffset(2.5);
    gSlecSet.axis(1).insertPair(10, 10.02);
    ASSERT_TRUE(gSlecSet.saveToSram());
    uint8_t* block = new uint8_t[SlecSet::kBlockBytes];
    ASSERT_TRUE(sramRead(10, "slec", block, SlecSet::kBlockBytes));
    // The tables lie one after another in the block, so Y, axis 1, starts one table size in. Its
    // first observed value is at 20 + 8 = 28.
    const uint8_t* y = block + Slec::kBlockBytes;
    EXPECT_EQ(storedBlock::getI32(y), 'Y');
    EXPECT_EQ(storedBlock::getI32(y + 4), 1);
    EXPECT_EQ(storedBlock::getDouble(y + 12), 2.5);
    EXPECT_EQ(storedBlock::getDouble(y + 28), 10.02);

    gSlecSet.reset();
    ASSERT_TRUE(gSlecSet.loadFromSram());
    // With a single pair the factor applies to the whole position and the offset of 2.5 plays no
    // part: 12.5 becomes about 12.475.
    EXPECT_NEAR(gSlecSet.axis(1).correct(12.5), 12.5 * 10 / 10.02, 1e-12);

    struct Case {
        const char* name;
        uint32_t at;
        int32_t value;
    };
    const Case cases[] = {{"count 1001", Slec::kBlockBytes + 4, 1001}, {"count -1", 4, -1}, {"letter A", 0, 'A'}};
    for (const Case& c : cases) {
        ASSERT_TRUE(sramRead(10, "slec", block, SlecSet::kBlockBytes));
        storedBlock::putI32(block + c.at, c.value);
        ASSERT_TRUE(sramWrite(10, "slec", block, SlecSet::kBlockBytes));
        LogCapture log;
        EXPECT_FALSE(gSlecSet.loadFromSram()) << c.name;
        EXPECT_TRUE(log.contains("Refused the stored slec tables")) << c.name;
        // Y still has the pair from the good load above, so nothing of a refused block reaches the
        // live tables.
        EXPECT_EQ(gSlecSet.axis(1).getCount(), 1) << c.name;
    }
    ASSERT_TRUE(sramRead(10, "slec", block, SlecSet::kBlockBytes));
    storedBlock::putI32(block + Slec::kBlockBytes + 4, 1);
    storedBlock::putDouble(block + 3 * Slec::kBlockBytes + 20 + 16 * 999, std::nan(""));
    ASSERT_TRUE(sramWrite(10, "slec", block, SlecSet::kBlockBytes));
    EXPECT_FALSE(gSlecSet.loadFromSram()) << "a value not finite, even beyond the count";
    delete[] block;

    sramRemove(10, "slec");
    gSlecSet.axis(0).setEnabled(1);
    // X is enabled first so that the reset can be seen. The load that follows succeeds only
    // because loadOrInit also stored the fresh tables.
    gSlecSet.loadOrInit();
    EXPECT_FALSE(gSlecSet.axis(0).isEnabled()) << "nothing stored: reset and saved";
    EXPECT_TRUE(gSlecSet.loadFromSram());
}

TEST_F(SlecTest, setCorrectsReferencedAxesAndInvertsToFirstOrder)
{
    Slec& x = gSlecSet.axis(0);
    x.setEnabled(1);
    x.insertPair(0, 0.01);
    x.insertPair(100, 100.03);
    Slec& q = gSlecSet.axis(3);
    q.setEnabled(1);
    q.insertPair(100, 100.05);
    double vx = 50, vy = 5, vz = 5, vq = 200;
    gSlecSet.correctAxes(vx, vy, vz, vq);
    EXPECT_NEAR(vx, 49.98, 1e-12);
    EXPECT_NEAR(vq, 200 * 100 / 100.05, 1e-12) << "a scale factor needs no reference";
    double ix = 49.98, iy = 0, iz = 0, iq = 0;
    // correct4 runs the opposite way to correctAxes: it takes the corrected 49.98 back to about
    // 50.
    gSlecSet.correct4(ix, iy, iz, iq);
    EXPECT_NEAR(ix, 50.0, 1e-3);
    EXPECT_TRUE(gSlecSet.anyActive());
    EXPECT_FALSE(gSlecSet.axesReady()) << "Q is enabled and not referenced";

    gDatum = new Datum;
    // With a new Datum X no longer counts as referenced, so its curve is skipped and the value
    // must be exactly 50.
    vx = 50;
    gSlecSet.correctAxes(vx, vy, vz, vq);
    EXPECT_EQ(vx, 50.0) << "X not referenced";
}

TEST_F(SlecTest, xmlFileRoundTripsAndBeginsWithTheTablesFirstElement)
{
    Slec& x = gSlecSet.axis(0);
    x.setEnabled(1);
    x.setOffset(1.5);
    x.insertPair(0, 0.01);
    x.insertPair(100, 100.03);
    ASSERT_TRUE(gSlecSet.saveXml());
    EXPECT_EQ(links.keys, std::vector<std::string>{"SaveSlecSuccess"});
    EXPECT_EQ(events.log, std::vector<std::string>{"reading"}) << "the page's edits are written too";
    const std::string xml = readUsb("slec.xml");
    EXPECT_EQ(xml.substr(0, xml.find('\n')), "<Slec><X><Enable>1</Enable>");
    EXPECT_EQ(xml.substr(xml.size() - 8), "</Slec>\n");

    gSlecSet.reset();
    ASSERT_TRUE(gSlecSet.loadXml());
    EXPECT_EQ(links.keys.back(), "LoadSlecSuccess");
    EXPECT_EQ(events.log, (std::vector<std::string>{"reading", "changed"})) << "the page shows the loaded tables";
    EXPECT_EQ(gSlecSet.axis(0).getCount(), 2);
    EXPECT_EQ(gSlecSet.axis(0).getOffset(), 1.5);
    // The offset is taken off before the curve is read: 51.5 - 1.5 = 50, where the error is 0.02,
    // giving 51.48.
    EXPECT_NEAR(gSlecSet.axis(0).correct(51.5), 51.48, 1e-12) << "the curve starts at the offset";
    EXPECT_EQ(gSlecSet.axis(2).getCount(), 0);
}

TEST_F(SlecTest, aRefusedXmlFileLeavesTheTables)
{
    gSlecSet.axis(1).setEnabled(1);
    gSlecSet.axis(1).insertPair(5, 5.01);
    ASSERT_TRUE(gSlecSet.writeXmlFile());
    const std::string good = readUsb("slec.xml");
    struct Case {
        const char* name;
        std::string from;
        std::string to;
    };
    // The search text starts at the Y tag because the other tables have the same Enable, Offset
    // and Count lines; a shorter text would match X first.
    const Case cases[] = {{"Count 1001", "<Y><Enable>1</Enable>\n<Offset>0.0000000000000000</Offset>\n<Count>1",
                           "<Y><Enable>1</Enable>\n<Offset>0.0000000000000000</Offset>\n<Count>1001"},
                          {"a bad number in Q", "<Q><Enable>0", "<Q><Enable>x"},
                          {"cut in the Z element", "<Z>", "<Z"}};
    for (const Case& c : cases) {
        std::string text = good;
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.name;
        text.replace(at, c.from.size(), c.to);
        if (c.to == "<Z")
            text = text.substr(0, at + 2);
        writeUsb("slec.xml", text);
        // The file holds an offset of 0 for X, which comes before each damaged place. If elements
        // were applied as they are read, the 7.0 would be lost.
        gSlecSet.axis(0).setOffset(7.0);
        EXPECT_FALSE(gSlecSet.readFiles()) << c.name;
        EXPECT_EQ(gSlecSet.axis(0).getOffset(), 7.0) << c.name;
        EXPECT_EQ(gSlecSet.axis(1).getCount(), 1) << c.name;
    }
    std::string empty = good;
    const std::string count = "<Count>1</Count>";
    empty.replace(empty.find(count), count.size(), "<Count>0</Count>");
    const std::size_t element = empty.find("<Element_0>");
    // The 13 is the length of the closing tag with its newline, so the whole element goes. Y has
    // the only pair, so the first match is the right one.
    empty.erase(element, empty.find("</Element_0>\n") + 13 - element);
    writeUsb("slec.xml", empty);
    EXPECT_TRUE(gSlecSet.readFiles()) << "Count 0 reads no element";
    EXPECT_EQ(gSlecSet.axis(1).getCount(), 0);
}

// A value the tag file cannot write fails the save and leaves the drive's file readable as it was.
TEST_F(SlecTest, aValueThatIsNotFiniteFailsTheSaveAndKeepsTheFile)
{
    gSlecSet.axis(1).insertPair(5, 5.01);
    ASSERT_TRUE(gSlecSet.writeXmlFile());
    const std::string good = readUsb("slec.xml");
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        SCOPED_TRACE(bad);
        gSlecSet.axis(2).setOffset(bad);
        LogCapture log;
        EXPECT_FALSE(gSlecSet.writeXmlFile());
        EXPECT_TRUE(log.contains("SlecSet: a value that is not finite, slec.xml not written"));
        EXPECT_EQ(readUsb("slec.xml"), good);
    }
    gSlecSet.axis(2).setOffset(0.0);
    EXPECT_TRUE(gSlecSet.readFiles());
}

TEST_F(SlecTest, olderTextFileIsReadSortedAndRefusedWhole)
{
    const std::string misc = "[Misc]\nXOn=(LONG4)1\nXStartOfs=(DBL8)0.5\nYOn=(LONG4)0\nYStartOfs=(DBL8)0\n"
                             "ZOn=(STR)0\nZStartOfs=(STR)0\nQOn=(LONG4)0\nQStartOfs=(DBL8)0\n";
    // P2, with the larger standard, comes first both here and in the list below, so neither order
    // can pass for sorting.
    const std::string pairs = "[P2]\nStandard=(DBL8)100\nObserved=(DBL8)100.03\n"
                              "[P1]\nStandard=(DBL8)0\nObserved=(DBL8)0.01\n";
    writeUsb("slec.txt", "{SlecTemp}\n" + misc + "[XList]\nA=(STR)P2\nB=(STR)P1\n" + pairs);
    ASSERT_TRUE(gSlecSet.readFiles());
    const Slec& x = gSlecSet.axis(0);
    ASSERT_EQ(x.getCount(), 2);
    double s = 0, o = 0;
    x.getPair(0, s, o);
    EXPECT_EQ(s, 0.0) << "sorted by standard";
    EXPECT_EQ(x.getOffset(), 0.5);
    EXPECT_TRUE(x.isEnabled());

    writeUsb("slec.txt", "{SlecTemp}\n" + misc + "[XList]\nA=(STR)P9\n" + pairs);
    EXPECT_FALSE(gSlecSet.readFiles()) << "a listed section that does not exist";
    EXPECT_EQ(gSlecSet.axis(0).getCount(), 2) << "a refused file changes nothing";
    writeUsb("slec.txt", "{Other}\n" + misc);
    EXPECT_FALSE(gSlecSet.readFiles());
    EXPECT_EQ(gSlecSet.axis(0).getCount(), 2);
    EXPECT_FALSE(gSlecSet.loadXml());
    EXPECT_EQ(links.keys.back(), "LoadSlecFailure");
    // Cut at each byte of its last line: refused as cut, the tables as they were.
    const std::string whole = "{SlecTemp}\n" + misc + "[XList]\nA=(STR)P2\nB=(STR)P1\n" + pairs;
    const std::string lastLine = "Observed=(DBL8)0.01\n";
    // The cuts run from the whole last line missing to just its newline missing. A cut after "0.0"
    // still leaves a readable number, so the missing line end has to give it away.
    for (std::size_t at = whole.size() - lastLine.size(); at < whole.size(); ++at) {
        writeUsb("slec.txt", whole.substr(0, at));
        bool cut = false;
        EXPECT_FALSE(gSlecSet.readFiles(cut)) << at;
        EXPECT_TRUE(cut) << at;
        EXPECT_EQ(gSlecSet.axis(0).getCount(), 2) << at;
    }
    // The drive still holds the last cut, which lacks only the final newline. It is reported under
    // its own key, apart from the general LoadSlecFailure.
    EXPECT_FALSE(gSlecSet.loadXml());
    EXPECT_EQ(links.keys.back(), "SlecFileCut");
}

}  // namespace
