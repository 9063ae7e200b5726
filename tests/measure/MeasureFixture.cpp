/*
 * Builds the surroundings of a measurement test and puts the borrowed settings back afterwards.
 * SetUp swaps in a fresh datum, list and main window, resets the shared measurement state and
 * installs recorders beside or in place of the real parts; the recorders write to file-level
 * lists, which the take functions hand over and empty. The helpers then drive the real
 * measurement, either by handing points in directly or by way of the main window's ENTER. TearDown
 * undoes this in an order that keeps the list and datum until the queued events have run.
 */
#include "MeasureFixture.h"

#include "constructions/ConstructionManager.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/RefFrame.h"
#include "measure/MeasureService.h"
#include "measure/Measurement.h"
#include "measure/PointEntry.h"
#include "misc/SetupSettings.h"
#include "misc/TimerCmdList.h"
#include "partprograms/ProgramControl.h"
#include "storage/FileIoUsb.h"
#include "storage/SramApi.h"
#include "string/QuickString.h"
#include "support/ScopedUnitState.h"
#include "support/ScreensListening.h"
#include "ui/FailureNotices.h"
#include "video/core/LiveVideo.h"
#include "video/core/MultiEdge.h"
#include "video/core/VideoDraw.h"
#include "video/core/VideoSettings.h"

#include <filesystem>
#include <fstream>

namespace {

std::vector<std::string> gBoxes;
int32_t gBoxAnswer = MessageBoxWindow::kAnswerNo;

// Runs as an idle callback, so a test that opens a box needs no code of its own to close it. A box
// that is not running is passed over, which keeps one that is already closed from being recorded
// again.
void answerBoxes(void*)
{
    MessageBoxWindow* box = MessageBoxWindow::innermost();
    if (box == nullptr || !box->isRunning())
        return;
    gBoxes.push_back(plainText(box->getMessageText()));
    box->setAnswer(gBoxAnswer);
    box->close(false);
}

std::vector<std::pair<std::string, int32_t>> gViewEvents;
std::vector<uint32_t> gTones;

// Keeps the frequency of each tone and drops the other two arguments.
struct ToneRecorder : Beeper {
    void beep(uint32_t hertz, uint32_t, int32_t) override { gTones.push_back(hertz); }
} gToneRecorder;

// One handler serves three events: the number stored at registration says which one was raised, so
// 1 is recorded as "Show DRO Event". The flag stays -1 when the event carries no arguments.
int32_t recordViewEvent(ParamList& arguments, ParamList& registered)
{
    int32_t which = 0;
    registered.getInt(0, which);
    int32_t flag = -1;
    if (arguments.count() > 0)
        arguments.getLong(0, flag);
    // The order must match kRecorded in SetUp, whose index is the number registered with the
    // handler.
    static const char* const kNames[] = {"Show FL Event", "Show DRO Event", "Begin Measurement Event"};
    gViewEvents.emplace_back(kNames[which], flag);
    return 0;
}

// The English texts of the keys the measurement shows.
void addTexts()
{
    static const char* const kTexts[][2] = {
        {"MinPointsNeeded", "# more points are required to complete this measurement."},
        {"NoMorePoints", "You've entered the maximum number of points for this feature."},
        {"NeedMorePoints", "You need to enter more points before finishing the measurement."},
        {"CannotDelFeatures", "The selected features cannot be deleted because other features depend on them."},
        {"MeasurementFailure", "The attempted measurement has failed.  Please try again."},
    };
    // Tests compare the box texts word for word, so a change to one of these must be made there
    // too.
    for (const auto& text : kTexts)
        gCurrentText->add(text[0], "", text[1]);
}

}  // namespace

// GCC's use-after-free warning cannot follow the two handles of one block through the tree's
// insert (see containers/CountPtr.h).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
[[gnu::noinline]] static void addRefFrame(long id) { gRefFrames.insert(id, CountPtr<RefFrame>(new RefFrame)); }
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif

void MeasureTest::SetUp()
{
    ScreenTest::SetUp();
    takeFontsAndTexts();
    struct Event {
        const char* name;
        EventHandler handler;
    };
    static const Event kEvents[] = {{"Begin Measurement Event", beginMeasurementEvent},
                                    {"Show FL Event", showFlEvent},
                                    {"Show DRO Event", showDroEvent},
                                    {"Undo Construction Event", undoConstructionEvent}};
    // The ids are collected in mEvents.
    for (const Event& event : kEvents)
        mEvents.push_back(EVT_Register(event.name, 128, true, event.handler));
    // This id is also kept by itself, so that a derived fixture can end this one subscription.
    mCncEventId = EVT_Register("Cnc Event Callback", 128, true, measureCncEvent);
    mEvents.push_back(mCncEventId);
    static const char* const kRecorded[] = {"Show FL Event", "Show DRO Event", "Begin Measurement Event"};
    // These come on top of the real handlers above, so an event still has its effect while it is
    // recorded.
    for (int32_t i = 0; i < 3; ++i) {
        ParamList registered;
        registered.setInt(0, i);
        mEvents.push_back(EVT_Register(kRecorded[i], 128, true, recordViewEvent, registered));
    }
    registerFailureCommands();
    addTexts();
    gConstructionManager.registerAll();
    // The constructions take their parents in the current frame.
    gRefFrames.removeAll();
    addRefFrame(0L);
    addRefFrame(1L);
    gCurrentRefFrame = 1;
    gViewEvents.clear();
    gTones.clear();
    // The old device is remembered before the recording one takes its place; TearDown puts it
    // back.
    mOldAudio = gAudioDevice;
    mAudio.setEnabled(true);
    mAudio.setBeeper(&gToneRecorder);
    gAudioDevice = &mAudio;
    mOldSendOnEdge = gSetupSettings->getSendOnEdge();
    gSetupSettings->setSendOnEdge(QuickString("1"));
    // The print file lies on disk and can outlast a test, so it is emptied before the test as well
    // as after it.
    mOutput.printed.clear();
    addIdleCallback(answerBoxes, nullptr);
    gBoxes.clear();
    // A test that needs another answer calls answerBoxesWith, and the choice holds only until the
    // next SetUp.
    gBoxAnswer = MessageBoxWindow::kAnswerNo;
    mScreensListening.emplace();
    mMeasureInstalled.emplace(&measureService(), ::measure, setMeasure);
    mSteps.emplace();
    mOldTool = gVideoProbe.getToolMode();
    // The datum and the list are replaced, not emptied, so nothing from an earlier test stays
    // listed.
    gDatum = new Datum;
    gFeatureList = new FeatureList;
    gMeasuredFeature = CountPtr<Feature>();
    gLastFeature = CountPtr<Feature>();
    testUnit().setMeasuring(false);
    gMeasurement.setCreateMode(false);
    gMeasurement.stopRepeating();
    gMeasurement.setConstructionSelect(false);
    gParentCount = 0;
    gPointsEntered = 0;
    gMeasurement.setPointsNeeded(0);
    gMeasurement.setLastType(15);
    gMeasurement.takePoints(CountPtr<ProbedPointList>());
    gMeasurement.takeFirstLegPoints(CountPtr<ProbedPointList>());
    testUnit().setViewMode(1);
    // Undo starts empty once the state is reset, so undoLast in a test can only reach that test's
    // own steps.
    clearUndo();
    gMainWindow = new MainWindow;
    gDesktop->addChild(gMainWindow);
}

void MeasureTest::TearDown()
{
    removeIdleCallback(answerBoxes);
    clearUndo();
    // Runs what is still queued while the main window, the feature list and the datum exist; later
    // the handlers would meet empty handles.
    runEvents();
    gMainWindow = CountPtr<Control>();
    gMeasuredFeature = CountPtr<Feature>();
    gLastFeature = CountPtr<Feature>();
    gMeasurement.takePoints(CountPtr<ProbedPointList>());
    gMeasurement.takeFirstLegPoints(CountPtr<ProbedPointList>());
    testUnit().setMeasuring(false);
    gMeasurement.setCreateMode(false);
    gMeasurement.stopRepeating();
    gMeasurement.setConstructionSelect(false);
    gParentCount = 0;
    gPointsEntered = 0;
    mOutput.printed.clear();
    // The setting is read as a number but written as text, hence the conversion.
    gSetupSettings->setSendOnEdge(QuickString(std::to_string(mOldSendOnEdge).c_str()));
    gAudioDevice = mOldAudio;
    mSteps.reset();
    mScreensListening.reset();
    gProgramControl.stop();
    mMeasureInstalled.reset();
    // The video core's state as the test found it.
    gVideoProbe.setToolMode(mOldTool, false);
    gPlayback.active = false;
    clearKeptPointMarkers();
    // Writes back the counts that setVedCount remembered, and only for the keys a test changed.
    for (const auto& [key, count] : mVedCounts)
        sramWrite(vedKeys::kSection, key.c_str(), count);
    mVedCounts.clear();
    giveBackFontsAndTexts();
    ScreenTest::TearDown();
    // Released last, after the base class has taken down its screens.
    gFeatureList = CountPtr<FeatureList>();
    gDatum = CountPtr<Datum>();
    gRefFrames.removeAll();
}

namespace {

std::string printFilePath()
{
    char path[4096];
    // An empty path stands for a name that could not be completed.
    return FileIoUsb::completeName("otprint.txt", path, sizeof path) ? std::string(path) : std::string();
}

}  // namespace

// A missing file, or one that cannot be opened, counts as no points, because the first getline
// already fails.
size_t PrintedPoints::size() const
{
    std::ifstream in(printFilePath());
    size_t points = 0;
    std::string line;
    while (std::getline(in, line))
        points += !line.empty() && line[0] == 'X' ? 1 : 0;
    return points;
}

// Removing a file that does not exist is no error, so this may be called at any time.
void PrintedPoints::clear() { std::filesystem::remove(printFilePath()); }

std::vector<std::string> MeasureTest::takeBoxes()
{
    std::vector<std::string> boxes;
    // The swap hands over the recorded texts and leaves the recorder empty in one step.
    boxes.swap(gBoxes);
    return boxes;
}

void MeasureTest::answerBoxesWith(int32_t answer) { gBoxAnswer = answer; }

std::vector<std::pair<std::string, int32_t>> MeasureTest::takeViewEvents()
{
    std::vector<std::pair<std::string, int32_t>> events;
    events.swap(gViewEvents);
    return events;
}

std::vector<uint32_t> MeasureTest::takeTones()
{
    std::vector<uint32_t> tones;
    tones.swap(gTones);
    return tones;
}

// Plays the pattern just to learn its tones and then puts the earlier recording back. With {a}
// recorded and a pattern of b and c, it returns {b, c} and the recorder holds {a} again.
std::vector<uint32_t> MeasureTest::tonesOf(int32_t pattern)
{
    const std::vector<uint32_t> before = takeTones();
    playSound(pattern);
    std::vector<uint32_t> tones = takeTones();
    gTones = before;
    return tones;
}

void MeasureTest::enterAt(const PosVec& position)
{
    // The point entry takes the position from the ENTER road through the video layer's edge point
    // when video edges are enabled; without them, from the stage. The tests hand it in directly.
    MeasuredPoint entry;
    entry.position[0] = position.x();
    entry.position[1] = position.y();
    entry.position[2] = position.z();
    entry.gated = false;
    addPoint(entry);
}

void MeasureTest::measure(int32_t type, const std::vector<PosVec>& points)
{
    beginMeasurement(type, false);
    // The begin event has to be handled before the first point, or the point would meet a
    // measurement that has not begun.
    runEvents();
    for (const PosVec& point : points)
        enterAt(point);
}

bool MeasureTest::pressEnterAt(const PosVec& position)
{
    gSystemConfig.setVideoPresent(true);
    gSystemConfig.setVedEnabled(true);
    setVideoTool(videoTool::kCrosshair);
    // The crosshair tool enters the stage's position at the crosshair.
    double counts[3] = {0.0, 0.0, 0.0};
    // Works backwards from the wanted position to the axis counts, so that the datum, read in the
    // normal way, gives that position.
    gDatum->positionToCounts(position, counts[0], counts[1], counts[2]);
    for (int32_t axis = 0; axis < 3; ++axis)
        gDatum->setAxisCount(axis, counts[axis]);
    return press(16);
}

void MeasureTest::setVideoTool(int32_t mode)
{
    gSystemConfig.setVideoPresent(true);
    gSystemConfig.setVedEnabled(true);
    gVideoProbe.setToolMode(mode, false);
}

void MeasureTest::setVedCount(const char* key, int32_t count)
{
    // Only the first change of a key saves its old value. A stored 10 that is set to 4 and then to
    // 6 is still remembered as 10, which is what TearDown writes back.
    if (mVedCounts.find(key) == mVedCounts.end())
        mVedCounts.emplace(key, sramRead(vedKeys::kSection, key, int32_t{16}));
    sramWrite(vedKeys::kSection, key, count);
}
