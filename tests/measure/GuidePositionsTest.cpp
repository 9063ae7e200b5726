// Guide positions over the real measurement, title pane and program manager: the file on the USB
// folder, the nearest target, the point measurements it starts, QUIT and the drive event.
#include "MeasureFixture.h"
#include "support/TestSupport.h"

#include "clientex/UsbDrive.h"
#include "geometry/core/MathPoint.h"
#include "measure/Finish.h"
#include "measure/GuidePositions.h"
#include "measure/Measurement.h"
#include "misc/DisplaySettings.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/shell/ProgramListCommands.h"
#include "storage/File.h"
#include "storage/FileIoUsb.h"
#include "support/ScopedUnitState.h"
#include "support/fakes/MeasurementListenerRelay.h"
#include "text/TextList.h"

#include <string>
#include <vector>

namespace {

// Each test writes a guide file, raises the drive event and runs the event queue; only then is the
// guidance active with a point measurement open. The guidance and the drive flag are globals, so
// TearDown has to put them back for the next test.
class GuidePositionsTest : public MeasureTest {
protected:
    void SetUp() override
    {
        MeasureTest::SetUp();
        // In the progress text # stands for the current number and $ for the total, which gives
        // "Probe Point 1 of 3".
        gCurrentText->add("Progress", "", " # of $");
        gCurrentText->add("ProbePoint", "", "Probe Point");
        gCurrentText->add("AbortGuidePositions", "", "AbortGuidePositions");
        mDrive = gUsbDriveInstalled;
        gUsbDriveInstalled = 1;
        gDisplaySettings = new DisplaySettings();
        // An entered point then finishes its measurement by itself as soon as enough points are
        // in, so these tests press ENTER and never call the finish.
        setAutoFinish(true);
    }
    void TearDown() override
    {
        gGuidePositions.clear();
        char path[512];
        // The file would otherwise still be there when a later test raises the drive event.
        if (FileIoUsb::completeName(GuidePositions::kFileName, path, sizeof path))
            fileRemove(path);
        gUsbDriveInstalled = mDrive;
        MeasureTest::TearDown();
    }
    // ASSERT needs a function returning void, and it leaves only this helper. A caller goes on
    // after a failed write, with the test already marked as failed.
    static void writeGuideFile(const std::string& text)
    {
        File file;
        ASSERT_TRUE(file.open(GuidePositions::kFileName, "w", File::kUsb));
        file.write(text.data(), 1, uint32_t(text.size()));
        ASSERT_TRUE(file.finish());
    }
    // Builds one line in the layout of the guide file. %g keeps six significant digits, enough for
    // the values used here, and writes 2e6 as 2e+06.
    static std::string line(double x, double y, double z)
    {
        char text[96];
        std::snprintf(text, sizeof text, "X\t%g \tY\t%g \tZ\t%g \n", x, y, z);
        return text;
    }
    static PosVec target()
    {
        PosVec out;
        return gGuidePositions.getTarget(out);
    }
    static std::string title()
    {
        int32_t size = 0;
        const String text = MainDroTitleWindow::promptText(size);
        std::string out;
        // Narrows each character to char, which is enough for the plain ASCII texts added in
        // SetUp.
        for (uint32_t i = 0; i < text.length(); ++i)
            out += char(text[i]);
        return out;
    }
    // The drive event, as the main screens handle it.
    static void driveChanged()
    {
        // Calls the handler directly with empty parameters; what it starts is complete only after
        // the caller has run the events.
        ParamList none, registered;
        usbDriveInstalledEvent(none, registered);
    }

public:
    // The two roads by which guidance ends under a measurement.
    void measureTheLastPosition() { ASSERT_TRUE(pressEnterAt(PosVec(1, 0, 0))); }
    // Public, like measureTheLastPosition, because a test class derived from the fixture cannot
    // form a pointer to a protected member through the base class name.
    void takeTheDriveOut()
    {
        // The flag changes before the event is raised, because the handling of the event depends
        // on whether a drive is present.
        gUsbDriveInstalled = 0;
        driveChanged();
    }

protected:
    uint32_t mDrive = 0;
    // Initialised with the fixture object, before SetUp puts a new DisplaySettings into the
    // global, so it holds the earlier one.
    KeepGlobal<CountPtr<DisplaySettings>> mKeepDisplay{gDisplaySettings};
};

TEST_F(GuidePositionsTest, theNearestPositionIsMeasuredNextAndEachPointKeepsItsTarget)
{
    // From the origin the distances are 10, 10 and about 7.07, so the last line of the file
    // becomes the first target.
    writeGuideFile(line(10, 0, 0) + line(0, 10, 0) + line(5, 5, 0));
    driveChanged();
    runEvents();
    ASSERT_TRUE(gGuidePositions.isActive());
    EXPECT_EQ(gGuidePositions.getTotal(), 3);
    EXPECT_EQ(target(), PosVec(5, 5, 0)) << "the nearest to the stage at 0";
    ASSERT_TRUE(gMeasuring);
    ASSERT_TRUE(gMeasuredFeature.isValid());
    EXPECT_EQ(gMeasuredFeature->getType(), 7);
    EXPECT_EQ(title(), "Probe Point 1 of 3");

    // From (5, 5, 0) both are as near: the earlier one in the file.
    const PosVec expected[] = {PosVec(5, 5, 0), PosVec(10, 0, 0), PosVec(0, 10, 0)};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(target(), expected[i]);
        EXPECT_EQ(title(), "Probe Point " + std::to_string(i + 1) + " of 3");
        ASSERT_TRUE(pressEnterAt(expected[i]));
        runEvents();
    }
    EXPECT_FALSE(gGuidePositions.isActive());
    EXPECT_FALSE(gMeasuring) << "the last target's measurement was cancelled";
    ASSERT_EQ(gFeatureList->getCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        CountPtr<Feature> point;
        ASSERT_TRUE(gFeatureList->getAt(i, point));
        // The local pointer keeps the result alive while math points into it.
        const CountPtr<MathFeat> result = point->getMathFeat();
        auto* math = dynamic_cast<MathPoint*>(&*result);
        ASSERT_NE(math, nullptr);
        PosVec kept;
        // The position kept with the point is the target it was measured for, so the list repeats
        // the order of guidance and not the order of the file.
        ASSERT_TRUE(math->getDisplayedGuidePos(kept)) << i;
        EXPECT_EQ(kept, expected[i]);
    }
}

TEST_F(GuidePositionsTest, theFileIsReadUpToItsFirstLineThatIsNotAPosition)
{
    // A total of 0 means that the guidance must not start; first is then not compared.
    struct Case {
        const char* name;
        std::string text;
        bool inch;
        int32_t total;
        PosVec first;
    };
    // A line that cannot be used ends the reading and is not skipped, so good lines after it do
    // not count: the case with nan gives 1, not 2. The inch case is stored in millimetres, 1, 2
    // and 0.5 becoming 25.4, 50.8 and 12.7. In the overlong line the 300 zeros before the 3 leave
    // the value valid, so its length alone is what rejects it.
    const Case cases[] = {
        {"an empty line ends it", line(1, 0, 0) + line(2, 0, 0) + line(3, 0, 0) + "\n" + line(4, 0, 0), false, 3,
         PosVec(1, 0, 0)},
        {"inch values", "X\t1 \tY\t2 \tZ\t0.5 \n", true, 1, PosVec(25.4, 50.8, 12.7)},
        {"any white space", "X 1\tY   2 Z\t3\n", false, 1, PosVec(1, 2, 3)},
        {"CR LF line ends", "X\t1 \tY\t2 \tZ\t3 \r\n\r\n" + line(4, 0, 0), false, 1, PosVec(1, 2, 3)},
        {"not a number", line(1, 0, 0) + "X\tnan \tY\t0 \tZ\t0 \n" + line(2, 0, 0), false, 1, PosVec(1, 0, 0)},
        {"beyond reach", line(1, 0, 0) + line(2e6, 0, 0), false, 1, PosVec(1, 0, 0)},
        {"no Z", line(1, 0, 0) + "X\t1 \tY\t2\n", false, 1, PosVec(1, 0, 0)},
        {"a line too long", line(1, 0, 0) + "X\t1 \tY\t2 \tZ\t" + std::string(300, '0') + "3 \n" + line(2, 0, 0), false,
         1, PosVec(1, 0, 0)},
        {"a bad first line", "X\t1 \tQ\t2 \tZ\t0 \n" + line(1, 0, 0), false, 0, PosVec()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the drive event, because the unit applies while the file is being read.
        gDisplaySettings->setInch(c.inch);
        writeGuideFile(c.text);
        driveChanged();
        runEvents();
        EXPECT_EQ(gGuidePositions.isActive(), c.total > 0);
        EXPECT_EQ(gGuidePositions.getTotal(), c.total);
        if (c.total > 0) {
            EXPECT_NEAR(target().x(), c.first.x(), 1e-12);
            EXPECT_NEAR(target().y(), c.first.y(), 1e-12);
            EXPECT_NEAR(target().z(), c.first.z(), 1e-12);
        }
        // Quits the measurement left open by this case, so that the next one starts with nothing
        // in progress.
        gGuidePositions.stop();
        runEvents();
        EXPECT_FALSE(gMeasuring);
    }
}

TEST_F(GuidePositionsTest, aLongFileStopsAtItsBoundWithALogLine)
{
    std::string text;
    // The <= writes one line more than the bound, the smallest file that goes over it.
    for (uint32_t i = 0; i <= GuidePositions::kMaxPositions; ++i)
        text += line(i, 0, 0);
    writeGuideFile(text);
    // Created before the drive event, since the line is logged while the file is read.
    LogCapture log;
    driveChanged();
    runEvents();
    EXPECT_EQ(gGuidePositions.getTotal(), int32_t(GuidePositions::kMaxPositions));
    EXPECT_TRUE(log.contains("GuidePositions: more than 10000 positions"));
}

TEST_F(GuidePositionsTest, quitAsksAndOnlyYesEndsTheGuidance)
{
    writeGuideFile(line(1, 0, 0) + line(2, 0, 0));
    driveChanged();
    runEvents();
    ASSERT_TRUE(gMeasuring);
    // Drops boxes from the start of the guidance, so the next check sees only the question asked
    // by QUIT.
    takeBoxes();
    // The answer is set before the key is pressed, because the question comes up during the press.
    // With No, both the guidance and its measurement carry on.
    answerBoxesWith(MessageBoxWindow::kAnswerNo);
    EXPECT_TRUE(press(19));
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"AbortGuidePositions"});
    EXPECT_TRUE(gGuidePositions.isActive());
    EXPECT_TRUE(gMeasuring);

    answerBoxesWith(MessageBoxWindow::kAnswerYes);
    press(19);
    runEvents();
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"AbortGuidePositions"});
    EXPECT_FALSE(gGuidePositions.isActive());
    // Yes also discards the positions, so the total returns to 0 along with the active state.
    EXPECT_EQ(gGuidePositions.getTotal(), 0);
    EXPECT_FALSE(gMeasuring);
}

TEST_F(GuidePositionsTest, aDriveEventCancelsTheMeasurementAndReadsTheFileAgain)
{
    writeGuideFile(line(1, 0, 0) + line(2, 0, 0) + line(3, 0, 0));
    driveChanged();
    runEvents();
    ASSERT_TRUE(pressEnterAt(PosVec(1, 0, 0)));
    runEvents();
    EXPECT_EQ(gGuidePositions.getCurrentNumber(), 2);
    // Holding the second point's feature keeps its memory in use. A new feature cannot then get
    // the same address, which makes the comparison of addresses below reliable.
    const CountPtr<Feature> secondPoint = gMeasuredFeature;

    driveChanged();
    runEvents();
    EXPECT_TRUE(gGuidePositions.isActive());
    // Reading the file again forgets the progress: the number goes from 2 back to 1 and the
    // position already measured is a target once more.
    EXPECT_EQ(gGuidePositions.getCurrentNumber(), 1);
    EXPECT_EQ(gGuidePositions.getTotal(), 3);
    EXPECT_EQ(target(), PosVec(1, 0, 0));
    EXPECT_NE(&*gMeasuredFeature, &*secondPoint) << "a new measurement of the first target";

    // The drive gone: the guidance ends with its measurement.
    gUsbDriveInstalled = 0;
    driveChanged();
    runEvents();
    EXPECT_FALSE(gGuidePositions.isActive());
    EXPECT_FALSE(gMeasuring);
}

TEST_F(GuidePositionsTest, aFinishedCircleAdvancesWithoutATarget)
{
    writeGuideFile(line(1, 0, 0) + line(2, 0, 0));
    driveChanged();
    runEvents();
    // Starts a circle while the guidance waits for a point. Two points leave it open, and the
    // third, entered by ENTER, finishes it automatically.
    measure(1, {PosVec(10, 0, 0), PosVec(0, 10, 0)});
    ASSERT_TRUE(pressEnterAt(PosVec(-10, 0, 0)));
    runEvents();
    ASSERT_EQ(gFeatureList->getCount(), 1);
    // The finished circle uses up the first position, and the guidance opens a point measurement
    // for the second.
    EXPECT_EQ(gGuidePositions.getCurrentNumber(), 2);
    EXPECT_EQ(target(), PosVec(2, 0, 0));
    ASSERT_TRUE(gMeasuredFeature.isValid());
    EXPECT_EQ(gMeasuredFeature->getType(), 7);
}

}  // namespace

// Hears the guidance's quit notice without passing it on: what quits the measurement is the
// measurement's own work, not an answer of the screens.
class HearsGuidanceQuit final : public MeasurementListenerRelay {
public:
    // Records gMeasuring at the moment of the notice. Once the events have run it is false in any
    // case, so the order of notice and quit could not be told afterwards.
    void guidanceQuitsMeasurement() override
    {
        ++told;
        measuringWhenTold = gMeasuring;
    }
    int told = 0;
    bool measuringWhenTold = false;
};

TEST_F(GuidePositionsTest, theGuidanceEndQuitsItsMeasurementItselfAndTellsThePanesFirst)
{
    struct Road {
        const char* name;
        void (GuidePositionsTest::*end)();
    };
    const Road roads[] = {
        {"the last position measured", &GuidePositionsTest::measureTheLastPosition},
        {"the drive taken out", &GuidePositionsTest::takeTheDriveOut},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // Set on each pass, because taking the drive out leaves the flag at 0 and the guidance
        // would not start in a pass that followed.
        gUsbDriveInstalled = 1;
        writeGuideFile(line(1, 0, 0));
        driveChanged();
        runEvents();
        ASSERT_TRUE(gGuidePositions.isActive());
        ASSERT_TRUE(gMeasuring);
        // The list carries over from one pass to the next, so the check at the end of the loop
        // works from this count.
        const int32_t listed = gFeatureList->getCount();
        // Created once the guidance is running and destroyed at the end of the pass, so it counts
        // only the notices of this one ending.
        HearsGuidanceQuit listener;
        (this->*road.end)();
        runEvents();
        EXPECT_EQ(listener.told, 1);
        EXPECT_TRUE(listener.measuringWhenTold) << "the panes hear of it before the quit";
        EXPECT_FALSE(gGuidePositions.isActive());
        EXPECT_FALSE(gMeasuring) << "the measurement was left running";
        EXPECT_TRUE(takeBoxes().empty()) << "the guidance's own end asks nothing";
        // The comparison adds 1 only where the last position was measured: the list goes from 0 to
        // 1 on the first road and stays at 1 on the second.
        EXPECT_EQ(gFeatureList->getCount(), listed + (road.end == &GuidePositionsTest::measureTheLastPosition));
    }
}

TEST_F(GuidePositionsTest, anEndWithNoMeasurementInProgressTellsNothing)
{
    writeGuideFile(line(1, 0, 0));
    driveChanged();
    runEvents();
    ASSERT_TRUE(gGuidePositions.isActive());
    // The point's measurement quit by hand with the guidance kept on.
    testUnit().setMeasuring(false);
    HearsGuidanceQuit listener;
    gGuidePositions.stop();
    runEvents();
    // The notice announces that a measurement is about to be quit. With none in progress stop()
    // ends the guidance silently.
    EXPECT_EQ(listener.told, 0);
    EXPECT_FALSE(gGuidePositions.isActive());
}
