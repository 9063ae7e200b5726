#include "MeasureFixture.h"

#include "measure/MeasureScreenLinks.h"
#include "misc/TimerCmdList.h"
#include "screens/MainMeasureLinks.h"

namespace {

std::vector<std::string> gBoxes;
int32_t gBoxAnswer = MessageBoxWindow::kAnswerNo;

void answerBoxes(void*)
{
    MessageBoxWindow* box = MessageBoxWindow::innermost();
    if (box == nullptr || !box->isRunning())
        return;
    gBoxes.push_back(plainText(box->getMessageText()));
    box->setAnswer(gBoxAnswer);
    box->close(false);
}

}  // namespace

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
    for (const Event& event : kEvents)
        mEvents.push_back(EVT_Register(event.name, 128, true, event.handler));
    addIdleCallback(answerBoxes, nullptr);
    gBoxes.clear();
    gBoxAnswer = MessageBoxWindow::kAnswerNo;
    setMeasureVideoLinks(&mVideo);
    setMeasureCreateLinks(&mCreate);
    setMainMeasureLinks(&measureScreenLinks());
    gDatum = new Datum;
    gFeatureList = new FeatureList;
    gMeasuredFeature = CountPtr<Feature>();
    gLastFeature = CountPtr<Feature>();
    gMeasuring = false;
    gCreateMode = false;
    gRepeatMeasurement = false;
    gConstructionSelect = false;
    gParentCount = 0;
    gPointsEntered = 0;
    gPointsNeeded = 0;
    gLastMeasureType = 15;
    gMeasurePoints = CountPtr<ProbedPointList>();
    gFirstLegPoints = CountPtr<ProbedPointList>();
    gViewMode = 1;
    clearUndo();
    gMainWindow = new MainWindow;
    gDesktop->addChild(gMainWindow);
}

void MeasureTest::TearDown()
{
    removeIdleCallback(answerBoxes);
    clearUndo();
    runEvents();
    gMainWindow = CountPtr<Control>();
    gMeasuredFeature = CountPtr<Feature>();
    gLastFeature = CountPtr<Feature>();
    gMeasurePoints = CountPtr<ProbedPointList>();
    gFirstLegPoints = CountPtr<ProbedPointList>();
    gMeasuring = false;
    gCreateMode = false;
    gRepeatMeasurement = false;
    gConstructionSelect = false;
    gParentCount = 0;
    gPointsEntered = 0;
    setMeasureVideoLinks(nullptr);
    setMeasureCreateLinks(nullptr);
    setMainMeasureLinks(nullptr);
    gProgramManager.stop();
    giveBackFontsAndTexts();
    ScreenTest::TearDown();
    gFeatureList = CountPtr<FeatureList>();
    gDatum = CountPtr<Datum>();
}

std::vector<std::string> MeasureTest::takeBoxes()
{
    std::vector<std::string> boxes;
    boxes.swap(gBoxes);
    return boxes;
}

void MeasureTest::answerBoxesWith(int32_t answer) { gBoxAnswer = answer; }
