// Every text in its field, in every language the Languages page offers: the operator of a
// touch-probe, a video, a CNC and an optical-edge unit walks every page of the setup centre at
// level 2. On the touch-probe unit they open the probe window's two pages and the Teach Probe
// window and measure a plane with three touches; on the video unit they measure a circle, open
// its tabs, begin an angle and a skew, record, edit and run a program to its end from the Program
// tab (its questions, name keyboard and end box drawn before they are answered), press PRINT (also
// asked where to, and with no printer), open the Extra and Archive tabs with an image taken and
// turn the Extra menu configurator's pages. Every text drawn on the way is kept with its place, and each
// language's text of the same key is laid out there with the same font (TextFit.h); each box is a
// scene of its own. Texts planted too long for their places are found: a button's label, a tab's
// label, a measuring title, a box's question, a fit name past the screen's edge and a value (the
// plane's angle, or a length) past its pane's. The probe pages are also shown in English, German
// and Czech, each in a run of its own language, and left as pictures in <build>/test-output.
#include "ShellRoad.h"
#include "TextFit.h"

#include "features/core/FeatureList.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/ScreenColor.h"
#include "measure/MeasureState.h"
#include "misc/SetupSettings.h"
#include "misc/SystemProjection.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "platform/host/PngDump.h"
#include "probes/core/ProbeHolderManager.h"
#include "probes/core/ProbeSettings.h"
#include "probes/windows/ProbeTeachWindow.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStepProgramSettings.h"
#include "programs/core/ProgramStore.h"
#include "screens/core/MainHandlers.h"
#include "screens/core/MainHelpWindow.h"
#include "screens/core/MainTabsWindow.h"
#include "screens/core/MainWindow.h"
#include "screens/core/PrintSession.h"
#include "screens/shell/ExtraMenuConfigurator.h"
#include "services/PartPrograms.h"
#include "services/UnitState.h"
#include "setup/SetupWindow.h"
#include "support/TestSupport.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/MainKeybdWindow.h"
#include "ui/MessageBoxWindow.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

// Named: the e2e programs build their files as one unit.
namespace textFitRoad {

constexpr int32_t kPrint = 3;
constexpr int32_t kDigit1 = 5;
constexpr int32_t kEnter = 16;
constexpr int32_t kFinish = 17;
constexpr int32_t kQuit = 19;

// One road: its steps, each taken from one idle call once the one before it holds.
struct Road {
    std::vector<std::function<bool()>> steps;  // true when the step is taken
    size_t at = 0;
    int waited = 0;
    bool done = false;
    std::string stoppedAt;
    std::vector<const char*> okKeys;  // the questions answered OK
    std::vector<String> boxTexts;     // every box's message, as it was drawn
};

Road gRoad;

void roadIdle(void*)
{
    if (MessageBoxWindow* box = MessageBoxWindow::innermost()) {
        // A box is answered once it has been drawn (the next idle call), so that its texts are
        // checked where it puts them.
        // Each box is a scene of its own: it covers the screen it was opened on.
        static const MessageBoxWindow* seen = nullptr;
        if (box != seen) {
            seen = box;
            textFit::nextScene();
            return;
        }
        seen = nullptr;
        gRoad.boxTexts.push_back(box->getMessageText());
        textFit::nextScene();
        // "Teach the probe?" is answered Yes, a question the road goes on through OK, every
        // other question No.
        int32_t answer = MessageBoxWindow::kAnswerNo;
        if (box->getMessageText() == currentText("TeachProbePrompt"))
            answer = MessageBoxWindow::kAnswerYes;
        for (const char* key : gRoad.okKeys)
            if (box->getMessageText() == currentText(key))
                answer = MessageBoxWindow::kAnswerOk;
        box->setAnswer(answer);
        box->close(false);
        return;
    }
    // The keyboard, once drawn, takes a program's name: "12".
    if (MainKeybdWindow* keyboard = openKeyboard(); keyboard != nullptr && keyboard->isRunning()) {
        static int calls = 0;
        if (++calls < 2) {
            textFit::nextScene();
            return;
        }
        calls = 0;
        textFit::nextScene();
        shellRoad::key(kDigit1);
        shellRoad::key(kDigit1 + 1);
        shellRoad::key(kEnter);
        return;
    }
    if (gRoad.done || !gMainStarted || isMainStartupPending())
        return;
    if (gRoad.at >= gRoad.steps.size()) {
        gRoad.done = true;
        return;
    }
    if (gRoad.steps[gRoad.at]()) {
        ++gRoad.at;
        gRoad.waited = 0;
        textFit::nextScene();
    } else if (++gRoad.waited > 300) {
        gRoad.stoppedAt = "step " + std::to_string(gRoad.at);
        gRoad.done = true;
    }
}

void command(const char* name, int16_t value)
{
    ParamList input;
    input.setShort(0, static_cast<uint16_t>(value));
    ParamList output;
    CMD_Execute(name, input, output);
}

void typeCode(const char* digits)
{
    for (const char* d = digits; *d != '\0'; ++d)
        shellRoad::key(4 + (*d - '0'));
    shellRoad::key(kEnter);
}

// Setup at level 2, then every item of the list in turn, then out.
void walkSetup(std::vector<std::function<bool()>>& steps)
{
    steps.push_back([] {
        CMD_Execute("Setup");
        return gSetupActive;
    });
    steps.push_back([] {
        command("Select Setup Item", SetupWindow::kFirstRow + 1);  // the supervisor
        return true;
    });
    steps.push_back([] {
        typeCode("614392");
        return gSystemConfig.getPasswordLevel() == 2;
    });
    steps.push_back([] {
        command("Page Scroll Setup", 0);
        command("Page Scroll Setup", 0);
        command("Select Setup Item", SetupWindow::kFirstRow);
        return gSetupCurrentItem == 0;
    });
    steps.push_back([] {
        const int16_t before = gSetupCurrentItem;
        textFit::nextScene();
        command("Scroll Setup", 1);
        return gSetupCurrentItem == before || gSetupCurrentItem + 1 >= static_cast<int16_t>(gSetupItems.count());
    });
    steps.push_back([] {
        shellRoad::key(kFinish);
        return !gSetupActive;
    });
}

// The About box from the question mark, then closed.
void walkAbout(std::vector<std::function<bool()>>& steps)
{
    steps.push_back([] {
        CMD_Post("Help", ParamList(), ParamList());
        return true;
    });
    steps.push_back([] { return gHelpOpen; });
    steps.push_back([] {
        shellRoad::key(kQuit);
        return !gHelpOpen;
    });
}

// Each tab of the main screen in turn, from the left, and back to the rightmost.
void walkMainTabs(std::vector<std::function<bool()>>& steps)
{
    for (int x : {495, 605, 715})
        steps.push_back([x] {
            shellRoad::touch(x, 495);
            return true;
        });
}

// One point taken as the operator takes it: the stage moved there, and once the board's counts
// have followed, ENTER. True on the call that pressed ENTER.
bool pointTakenAt(int x, int y)
{
    static bool moved = false;
    if (!moved) {
        shellRoad::stageTo(x, y);
        moved = true;
        return false;
    }
    if (!shellRoad::countsAtStage())
        return false;
    moved = false;
    shellRoad::key(kEnter);
    return true;
}

// The tool box, then a circle measured through three stage positions with ENTER, then FINISH; then each of its tabs
// (VIDEO, DRO, VIEW, TOL), the Program tab with its name keyboard, POWER's countdown and back.
void walkMeasuredCircle(std::vector<std::function<bool()>>& steps)
{
    static const int kAt[3][2] = {{140, 75}, {100, 35}, {60, 75}};
    static int point = 0;
    // The crosshair's tool box, opened by a touch above the crosshair and closed by a tool.
    steps.push_back([] {
        shellRoad::touch(459, 232);
        return true;
    });
    steps.push_back([] {
        shellRoad::touch(281, 180);  // the plain crosshair
        return true;
    });
    steps.push_back([] { return !gUnitState.modalActive(); });
    steps.push_back([] {
        point = 0;
        shellRoad::touch(336, 554);  // the circle
        return gMeasuring;
    });
    steps.push_back([] { return pointTakenAt(kAt[point][0], kAt[point][1]) && ++point == 3; });
    steps.push_back([] {
        shellRoad::key(kFinish);
        return true;
    });
    steps.push_back([] { return !gMeasuring && gFeatureList.isValid() && gFeatureList->getCount() > 0; });
    for (int x : {190, 315, 440, 66})
        steps.push_back([x] {
            shellRoad::touch(x, 73);
            return true;
        });
    // An angle's and a skew's measuring titles, each measurement begun from its tool and left.
    for (int16_t tool : {5, 7}) {
        steps.push_back([tool] {
            command("Do TB Action", tool);
            return gMeasuring;
        });
        steps.push_back([] {
            shellRoad::key(kQuit);
            return !gMeasuring;
        });
    }
    steps.push_back([] {
        shellRoad::touch(605, 495);  // the Program tab
        return true;
    });
    steps.push_back([] {
        shellRoad::touch(715, 495);  // back to Measure
        return true;
    });
}

// What PRINT shows beside its title: with setup's print button set to ask, the window that asks
// where to and which report (drawn, then FINISH); with the printer gone (its folder cannot be
// made), the box that says so. The print button and the printer are put back.
void walkPrintBoxes(std::vector<std::function<bool()>>& steps)
{
    static int32_t button = 0;
    static std::string printer;
    static bool hadPrinter = false;
    static int drawn = 0;
    static size_t boxes = 0;
    // The print before has ended: one asked for while it runs is refused.
    steps.push_back([] { return !PrintSession::running(); });
    steps.push_back([] {
        const char* saved = std::getenv("TARVO_PRINT");
        hadPrinter = saved != nullptr;
        printer = saved != nullptr ? saved : "";
        setenv("TARVO_PRINT", "/dev/null/print", 1);
        button = gSetupSettings->getPrintButton();
        gSetupSettings->setPrintButton(2);
        boxes = gRoad.boxTexts.size();
        drawn = 0;
        shellRoad::key(kPrint);
        return true;
    });
    // Answered once it has been drawn, as a box is.
    steps.push_back([] { return gUnitState.modalActive() && ++drawn == 2; });
    steps.push_back([] {
        shellRoad::key(kFinish);
        return true;
    });
    steps.push_back(
        [] { return !gUnitState.modalActive() && gRoad.boxTexts.size() > boxes && !PrintSession::running(); });
    steps.push_back([] {
        gSetupSettings->setPrintButton(button);
        if (hadPrinter)
            setenv("TARVO_PRINT", printer.c_str(), 1);
        else
            unsetenv("TARVO_PRINT");
        return true;
    });
}

// The Extra menu's configurator, from the setup centre: drawn, its pages turned on and back, then
// Done, which leaves it for the setup centre, and out.
void walkExtraMenuConfigurator(std::vector<std::function<bool()>>& steps)
{
    static int drawn = 0;
    steps.push_back([] {
        CMD_Execute("Setup");
        return gSetupActive;
    });
    steps.push_back([] {
        drawn = 0;
        CMD_Post("ConfigureExtraMenu", ParamList(), ParamList());
        return true;
    });
    for (int16_t button : {1, 0, 3}) {
        steps.push_back([] { return gExtraMenuConfigurator != nullptr && ++drawn >= 2; });
        steps.push_back([button] {
            drawn = 0;
            command("EmiConfigButton", button);  // Next>, <Back, Done
            return true;
        });
    }
    steps.push_back([] { return gExtraMenuConfigurator == nullptr && gSetupActive; });
    steps.push_back([] {
        shellRoad::key(kFinish);
        return !gSetupActive;
    });
}

// The Program tab's bar through a program's life: recording asked for (its question, the name
// keyboard), a point recorded, the recording finished, the program edited twice (its questions)
// and run to its end (its prompt, then its end box); then PRINT (and its window and box), the Extra tab's two pages and
// the Archive tab with an image taken and the archive's view.
void walkProgramBar(std::vector<std::function<bool()>>& steps)
{
    auto tab = [&steps](int x) {
        steps.push_back([x] {
            shellRoad::touch(x, 495);
            return true;
        });
    };
    auto noBox = [&steps] { steps.push_back([] { return !gUnitState.modalActive(); }); };
    tab(605);
    steps.push_back([] {
        command("Do TB Action", 0);  // record
        return gProgramManager.isRecording();
    });
    tab(715);
    steps.push_back([] {
        command("Do TB Action", 0);  // a point
        return gMeasuring;
    });
    steps.push_back([] {
        shellRoad::key(kEnter);
        shellRoad::key(kFinish);
        return !gMeasuring;
    });
    tab(605);
    steps.push_back([] {
        command("Do TB Action", 1);  // finish the recording
        return !gProgramManager.isRecording() && gProgramStore.getProgramCount() == 1;
    });
    // Edited once as it was recorded; then, its fixturing mode set to Temporary on its settings
    // page as the operator sets it, edited again: that edit asks whether its changes are to be
    // temporary.
    for (int edit = 0; edit < 2; ++edit) {
        noBox();
        steps.push_back([] {
            command("Do TB Action", 2);  // edit
            return gProgramManager.isEditing();
        });
        if (edit == 0)
            steps.push_back([] {
                CountPtr<ProgramStep> first;
                if (!gProgramManager.steps().isValid() || !gProgramManager.steps()->get(0, first))
                    return false;
                auto* settings = dynamic_cast<ProgramStepProgramSettings*>(&*first);
                if (settings == nullptr)
                    return false;
                settings->getEditControl(4)->setValueText(QuickString("0"));
                settings->save();
                return settings->getFixturingMode() == 0 && gProgramStore.saveProgram();
            });
        steps.push_back([] {
            command("Do TB Action", 1);  // done editing
            return !gProgramManager.isEditing();
        });
    }
    noBox();
    steps.push_back([] {
        command("Do TB Action", 0);  // run
        return gProgramManager.isRunning();
    });
    // The run's point is taken once its prompt is up (a few calls after the run begins); the
    // run then ends and tells so in its box.
    steps.push_back([] {
        if (gProgramManager.isRunning() && gMeasuring)
            pointTakenAt(120, 90);
        return !gProgramManager.isRunning();
    });
    noBox();
    tab(715);
    steps.push_back([] {
        shellRoad::key(kPrint);
        return true;
    });
    noBox();
    walkPrintBoxes(steps);
    // The Extra tab (the strip's leftmost of five) and its next page, then the Archive tab.
    auto tabOf = [&steps](int x, int16_t kind) {
        steps.push_back([x, kind] {
            shellRoad::touch(x, 495);
            return currentMainTabKind() == kind;
        });
    };
    tabOf(275, kTabUser);
    tabOf(275, kTabUser);
    tabOf(715, kTabMeasure);
    tabOf(385, kTabArchive);
    steps.push_back([] {
        command("Do TB Action", 0);  // an image taken
        return true;
    });
    noBox();
    steps.push_back([] {
        command("Do TB Action", 1);  // the archive's view
        return true;
    });
    noBox();
    tab(715);
}

// The pixels of the panel as <build>/test-output/<name>.png.
void writeShot(const std::string& name)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            pixels.push_back(hostPixel(colorToRgb(gFrameBuffer.frameLayer()[gFrameBuffer.frameIndex(x, y)])));
    const char* buildDir = std::getenv("TARVO_BUILD_DIR");
    const std::string folder = std::string(buildDir != nullptr ? buildDir : ".") + "/test-output";
    mkdir(folder.c_str(), 0755);
    EXPECT_TRUE(writePngFile((folder + "/" + name + ".png").c_str(), pixels.data(), kScreenWidth, kScreenHeight));
}

void touchInProbeWindow(int x, int y)
{
    const ScrRect& rect = *gProbeWindow->getRect();
    shellRoad::touch(rect.getLeft() + x, rect.getTop() + y);
}

// The probe window from the probe button, its properties page, then Teach Probe; shots named
// after the language.
void walkProbeWindow(std::vector<std::function<bool()>>& steps, const std::string& shots)
{
    steps.push_back([] {
        gProbeSettings.setQualificationSphereDiameter(10.0);
        gProbeSettings.setQualSphere(0.0, 0.0, 0.0);
        gProbeHolderManager->createHolder(1);  // the star
        CMD_Post("Change Probe Button", ParamList(), ParamList());
        return true;
    });
    steps.push_back([] { return gProbeWindow != nullptr; });
    steps.push_back([] {
        touchInProbeWindow(150, 10);
        return gProbeWindowPage == 1;
    });
    steps.push_back([shots] {
        if (!shots.empty())
            writeShot("probe-properties-" + shots);
        touchInProbeWindow(170 + 40, 40 + 12);  // "Teach Probe"
        return true;
    });
    steps.push_back([] { return gProbeWindow != nullptr && gProbeHolderManager->isCalibrating(); });
    steps.push_back([shots] {
        if (!shots.empty())
            writeShot("teach-probe-" + shots);
        shellRoad::key(kQuit);
        return true;
    });
    steps.push_back([] {
        if (gProbeWindow != nullptr)
            shellRoad::key(kQuit);
        return gProbeWindow == nullptr;
    });
}

// A plane measured with three touches of the probe, tilted so that its angles are not zero,
// then its VIEW tab (the rows with its angles) and back to the two-dimensional tools.
void walkMeasuredPlane(std::vector<std::function<bool()>>& steps)
{
    static const PosVec kOnPlane[3] = {PosVec(40, 0, -20), PosVec(0, 40, -23), PosVec(-40, -40, -17)};
    static int waited = 0;
    steps.push_back([] {
        shellRoad::touch(715, 495);  // the Measure tab again: its three-dimensional tools
        return gMeasureTab3D != 0;
    });
    steps.push_back([] {
        command("Do TB Action", 1);  // the plane
        return gMeasuring;
    });
    for (const PosVec& at : kOnPlane)
        steps.push_back([at] {
            if (waited == 0)
                shellRoad::probeTouch(at);
            if (++waited < 20)
                return false;
            waited = 0;
            return true;
        });
    steps.push_back([] {
        shellRoad::key(kFinish);
        return true;
    });
    steps.push_back([] { return !gMeasuring && gFeatureList.isValid() && gFeatureList->getCount() > 0; });
    for (int x : {190, 66})  // VIEW, DRO (a unit without video has no VIDEO button)
        steps.push_back([x] {
            shellRoad::touch(x, 73);
            return true;
        });
    steps.push_back([] {
        shellRoad::touch(715, 495);
        return gMeasureTab3D == 0;
    });
}

void configure(bool full3D)
{
    gSystemConfig.setFull3D(full3D);
    gSystemConfig.setVedEnabled(!full3D);
    gSystemConfig.setOeEnabled(false);
    gSystemConfig.setCncEnabled(false);
}

void configure3D(void*)
{
    if (shellRoad::answerNo() || !gMainStarted || shellRoad::configured())
        return;
    configure(true);
    shellRoad::configured() = true;
}

// A video unit with lights and debugging on, so that the lamp and debug pages are listed too.
void configureVideo(void*)
{
    if (shellRoad::answerNo() || !gMainStarted || shellRoad::configured())
        return;
    configure(false);
    gSystemConfig.setBottomLightEnabled(true);
    gSystemConfig.setTopLightEnabled(true);
    gSystemConfig.setDebugEnabled(true);
    shellRoad::configured() = true;
}

// An optical-edge unit without video: its magnification and edge value pages.
void configureOpticalEdge(void*)
{
    if (shellRoad::answerNo() || !gMainStarted || shellRoad::configured())
        return;
    configure(false);
    gSystemConfig.setVedEnabled(false);
    gSystemConfig.setOeEnabled(true);
    shellRoad::configured() = true;
}

// A video unit under CNC: the CNC setup pages too.
void configureCnc(void*)
{
    if (shellRoad::answerNo() || !gMainStarted || shellRoad::configured())
        return;
    configure(false);
    gSystemConfig.setCncEnabled(true);
    shellRoad::configured() = true;
}

bool runRoad(std::vector<std::function<bool()>> steps, int32_t ticks)
{
    gRoad = Road();
    gRoad.steps = std::move(steps);
    gRoad.okKeys = {"ProgramRecordWarning", "ProgramEditWarning", "ProgramTempEditWarning"};
    shellRoad::run(roadIdle, ticks, 400000);
    EXPECT_TRUE(gRoad.done) << "the road stopped at " << gRoad.at << " of " << gRoad.steps.size();
    EXPECT_TRUE(gRoad.stoppedAt.empty()) << gRoad.stoppedAt;
    return gRoad.done && gRoad.stoppedAt.empty();
}

// The failures of the places the road recorded, checked at its end while the fonts are up.
std::vector<textFit::Failure> gFailures;
std::vector<textFit::Failure> gPlantedFailures;
std::vector<textFit::Failure> gBoxFailures;

// The text's place in the standard box (400 x 170, as the units' notices and questions are)
// without buttons, the most room a box gives its text, drawn by the box itself: a message that
// does not fit there is cut in every box.
std::vector<textFit::Place> standardBoxPlaces()
{
    std::vector<textFit::Place> boxes;
    for (int32_t set : {MessageBoxWindow::kNoButtons}) {
        textFit::nextScene();
        const size_t before = textFit::recordedPlaces().size();
        CountPtr<Control> held(new (std::nothrow) MessageBoxWindow(ScrRect(400, 170, 0, 0, ScrRect::kCentred),
                                                                   String("."), set, 0, 10, nullptr, 0, false));
        ScrContext context;
        held->paint(context, 0, 0, 0);
        static_cast<MessageBoxWindow&>(*held).close(false);
        for (size_t i = before; i < textFit::recordedPlaces().size(); ++i)
            if (textFit::recordedPlaces()[i].kind == TextPlace::kLines)
                boxes.push_back(textFit::recordedPlaces()[i]);
    }
    return boxes;
}

// The sentences' failures in the boxes' places.
std::vector<textFit::Failure> checkSentences(const std::vector<textFit::Place>& boxes,
                                             const std::vector<textFit::Language>& languages, bool tell)
{
    std::vector<textFit::Failure> failures;
    const std::vector<std::string> sentences = textFit::sentenceKeys();
    for (const textFit::Place& box : boxes) {
        const std::vector<textFit::Place> inBox = textFit::placesInBox(box, sentences);
        if (tell)
            std::printf("box text %d..%d x %d..%d: %zu of %zu sentences fit in English\n", box.left, box.right, box.top,
                        box.bottom, inBox.size(), sentences.size());
        for (textFit::Failure& f : textFit::check(inBox, languages))
            failures.push_back(f);
    }
    return failures;
}

std::vector<textFit::Failure> gPlantedBoxFailures;
std::string gPlantedValue;  // the value planted too long (as it was drawn), if a walk drew one

// With boxes, the sentences are checked in the standard box too (they are the same on every
// unit: once is enough).
void checkAtEnd(std::vector<std::function<bool()>>& steps, bool boxes)
{
    steps.push_back([boxes] {
        const std::vector<textFit::Place> boxPlaces = boxes ? standardBoxPlaces() : std::vector<textFit::Place>();
        textFit::stopRecording();
        std::vector<textFit::Language> languages = textFit::offeredLanguages();
        std::set<std::string> keys;
        gFailures = textFit::check(textFit::recordedPlaces(), languages, &keys);
        std::printf("text places checked: %zu, of %zu keys\n", textFit::recordedPlaces().size(), keys.size());
        // A sentence is the message of a box somewhere in the program: where its English fits
        // the box, each language's must too.
        gBoxFailures = checkSentences(boxPlaces, languages, true);
        gPlantedBoxFailures.clear();
        if (boxes) {
            // A German notice planted eight lines long, a line more than any box holds.
            std::vector<textFit::Language> planted = languages;
            for (textFit::Language& language : planted) {
                if (language.code != "de")
                    continue;
                language.texts = new TextList;
                language.texts->init();
                String text;
                for (int i = 0; i < 8; ++i)
                    text += String("Der Touchscreen muss kalibriert werden. ");
                language.texts->insert("TsNeedsCalibration", text);
            }
            gPlantedBoxFailures = checkSentences(boxPlaces, planted, false);
        }
        // A Czech text planted too long for the probe page's button, a German tab label too long
        // for its tab even at the smallest size a tab's label takes, and a German question too
        // long for its box.
        for (textFit::Language& language : languages) {
            if (language.code != "cs" && language.code != "de")
                continue;
            language.texts = new TextList;
            language.texts->init();
            if (language.code == "cs") {
                language.texts->insert("ProbeTeach", String("Naucit sondu dotykem kouli"));
            } else {
                language.texts->insert("ProgramTab", String("Programmaufzeichnung"));
                // And the question before a program is edited, a line more than its box holds.
                String question;
                for (int i = 0; i < 4; ++i)
                    question += String("Das Bearbeiten aendert dieses Programm dauerhaft. ");
                question += String("Fortfahren?");
                language.texts->insert("ProgramEditWarning", question);
                // The two program boxes walked last: the temporary edit's question and the run's end.
                String temporary;
                String end;
                for (int i = 0; i < 5; ++i)
                    temporary += String("Die Aenderungen an diesem Programm sind nur voruebergehend. ");
                for (int i = 0; i < 15; ++i)
                    end += String("Das Programm ist beendet. ");
                language.texts->insert("ProgramTempEditWarning", temporary);
                language.texts->insert("ProgEndMsg", end);
                // PRINT's window and box, and the Extra menu configurator's page button.
                language.texts->insert("SetupPrintDestination", String("Ausgabeziel des Protokolls:"));
                String noPrinter;
                for (int i = 0; i < 6; ++i)
                    noPrinter += String("Es wurde kein gueltiger Drucker gefunden. ");
                language.texts->insert("NoPrinterFound", noPrinter);
                language.texts->insert("Next>", String("Naechste Seite >"));
            }
        }
        // A French angle title planted too long for the title even at its smallest size.
        for (textFit::Language& language : languages)
            if (language.code == "fr") {
                language.texts = new TextList;
                language.texts->init();
                language.texts->insert("ProbeAngle1", String("Angle palpeur (premiere branche de l'angle a mesurer)"));
            }
        // A Spanish fit name planted too long for the feature's rows, which end at the screen's
        // edge; and a value of those rows (a plane's angle, say) planted past its pane's edge.
        for (textFit::Language& language : languages)
            if (language.code == "es") {
                language.texts = new TextList;
                language.texts->init();
                language.texts->insert("ConLSBFCircle",
                                       String("Circulo de mejor ajuste por minimos cuadrados de Gauss"));
            }
        std::vector<textFit::Place> places = textFit::recordedPlaces();
        // The value is an angle where the walk drew one (a plane's), else a length.
        gPlantedValue.clear();
        auto isValue = [](const textFit::Place& place, char16_t mark) {
            const size_t first = place.text.find_first_not_of(u' ');
            return place.smallest > 0 && first != std::u16string::npos && place.text[first] >= u'0' &&
                   place.text[first] <= u'9' && place.text.find(mark) != std::u16string::npos;
        };
        for (char16_t mark : {u'\u00B0', u'.'}) {
            for (textFit::Place& place : places)
                if (gPlantedValue.empty() && isValue(place, mark)) {
                    gPlantedValue = textFit::narrowed(place.text);
                    place.text += u"\u00B059'59\" 98765432198765432198765";
                }
            if (!gPlantedValue.empty())
                break;
        }
        gPlantedFailures = textFit::check(places, languages);
        return true;
    });
}

std::string report(const std::vector<textFit::Failure>& failures)
{
    std::map<std::string, int> perLanguage;
    std::string text;
    for (const textFit::Failure& f : failures) {
        ++perLanguage[f.language];
        text += f.language + ": " + f.what + "\n";
    }
    for (const auto& [language, count] : perLanguage)
        text += language + " " + std::to_string(count) + " failures\n";
    return text;
}

// The planted failures of the language that name what.
int plantedFound(const std::string& language, const std::string& what)
{
    int n = 0;
    for (const textFit::Failure& f : gPlantedFailures)
        n += f.language == language && f.what.find(what) != std::string::npos ? 1 : 0;
    return n;
}

struct KeptUnit {
    KeepGlobal<SystemProjection> projection{gSystemProjection};
    KeepGlobal<ProbeSettings> probeSettings{gProbeSettings};
    shellRoad::KeptLatch latch;
    KeepGlobal<CountPtr<Control>> keyboard{gKeybdWindow};  // the name keyboard stays after it closed
};

// A fresh unit made by its first start's answers, then the walk with every text kept and
// checked at its end.
void walkAndCheck(void (*configure)(void*), const std::function<void(std::vector<std::function<bool()>>&)>& walk,
                  bool boxes = false)
{
    shellRoad::configured() = false;
    shellRoad::run(configure, 20);
    ASSERT_TRUE(shellRoad::configured());
    gMainStarted = false;

    std::vector<std::function<bool()>> steps;
    steps.push_back([] {
        textFit::startRecording();
        return true;
    });
    walk(steps);
    checkAtEnd(steps, boxes);
    const bool walked = runRoad(std::move(steps), 4000);
    textFit::stopRecording();
    gMainStarted = false;
    ASSERT_TRUE(walked);
    EXPECT_GT(textFit::recordedPlaces().size(), 200U);
    EXPECT_TRUE(gFailures.empty()) << report(gFailures);
    EXPECT_TRUE(gBoxFailures.empty()) << report(gBoxFailures);
}

void walkTouchProbeUnit()
{
    KeptUnit kept;
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    walkAndCheck(
        configure3D,
        [](std::vector<std::function<bool()>>& steps) {
            walkMainTabs(steps);
            walkAbout(steps);
            walkSetup(steps);
            walkProbeWindow(steps, "en");
            walkMeasuredPlane(steps);
        },
        true);
    ASSERT_EQ(gPlantedBoxFailures.size(), 1U) << report(gPlantedBoxFailures);
    EXPECT_EQ(gPlantedBoxFailures[0].language, "de");
    EXPECT_NE(gPlantedBoxFailures[0].what.find("TsNeedsCalibration"), std::string::npos) << gPlantedBoxFailures[0].what;
    // The plane's angle was drawn and checked: the value planted is one.
    EXPECT_NE(gPlantedValue.find("\u00B0"), std::string::npos) << gPlantedValue;
    // The value, the tab label, the probe page's button and the destination's label of setup's
    // print page, each once.
    ASSERT_EQ(gPlantedFailures.size(), 4U) << report(gPlantedFailures);
    EXPECT_EQ(plantedFound("en", "\"" + gPlantedValue), 1) << report(gPlantedFailures);
    EXPECT_EQ(plantedFound("de", "ProgramTab"), 1) << report(gPlantedFailures);
    EXPECT_EQ(plantedFound("cs", "ProbeTeach"), 1) << report(gPlantedFailures);
    EXPECT_EQ(plantedFound("de", "SetupPrintDestination"), 1) << report(gPlantedFailures);

    // The probe pages in German and Czech, each language chosen for a run of its own.
    for (int32_t code : {1, 4}) {
        std::vector<std::function<bool()>> choose;
        choose.push_back([code] {
            gSetupSettings->setLanguage(code);
            return true;
        });
        ASSERT_TRUE(runRoad(std::move(choose), 20));
        gMainStarted = false;
        std::vector<std::function<bool()>> shots;
        shots.push_back([code] { return &*gCurrentText == &*(code == 1 ? gGermanText : gCzechText); });
        walkProbeWindow(shots, code == 1 ? "de" : "cs");
        ASSERT_TRUE(runRoad(std::move(shots), 400));
        gMainStarted = false;
    }
}

// A video unit's setup centre (its video, magnification, programming, lamp and debug pages) at
// level 2.
void walkVideoUnit()
{
    KeptUnit kept;
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    // The archive's drive of its own: the image taken stays off the drive the other tests share.
    TempDir usb;
    const KeepEnv drive("TARVO_USB", usb.path());
    // The print boxes' walk takes the printer away; put back also when the walk stops early.
    const KeepEnv print("TARVO_PRINT");
    walkAndCheck(configureVideo, [](std::vector<std::function<bool()>>& steps) {
        walkMainTabs(steps);
        walkMeasuredCircle(steps);
        walkProgramBar(steps);
        walkSetup(steps);
        walkExtraMenuConfigurator(steps);
    });
    // The program's two last boxes were drawn and so checked: the temporary edit's question and
    // the run's end.
    for (const char* key : {"ProgramTempEditWarning", "ProgEndMsg", "NoPrinterFound"}) {
        bool drawn = false;
        for (const String& text : gRoad.boxTexts)
            drawn = drawn || text == currentText(key);
        EXPECT_TRUE(drawn) << key;
    }
    // Each planted text is found: once where one place shows it, twice for the destination's label
    // (on setup's print page and in PRINT's window), once or more for the fit name.
    ASSERT_FALSE(gPlantedValue.empty());
    struct Plant {
        const char* language;
        std::string what;
        int times;  // 0: at least once
    };
    const Plant plants[] = {
        {"de", "ProgramTab", 1},  {"es", "ConLSBFCircle", 0},         {"en", "\"" + gPlantedValue, 1},
        {"fr", "ProbeAngle1", 1}, {"de", "ProgramEditWarning", 1},    {"de", "ProgramTempEditWarning", 1},
        {"de", "ProgEndMsg", 1},  {"de", "SetupPrintDestination", 2}, {"de", "NoPrinterFound", 1},
        {"de", "Next>", 1},
    };
    for (const Plant& plant : plants) {
        const int n = plantedFound(plant.language, plant.what);
        if (plant.times == 0)
            EXPECT_GE(n, 1) << plant.what << "\n" << report(gPlantedFailures);
        else
            EXPECT_EQ(n, plant.times) << plant.what << "\n" << report(gPlantedFailures);
    }
}

void walkCncUnit()
{
    KeptUnit kept;
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    walkAndCheck(configureCnc, [](std::vector<std::function<bool()>>& steps) {
        steps.push_back([] { return gSystemConfig.isCncEnabled(); });
        walkMainTabs(steps);
        walkSetup(steps);
    });
}

void walkOpticalEdgeUnit()
{
    KeptUnit kept;
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    walkAndCheck(configureOpticalEdge, [](std::vector<std::function<bool()>>& steps) {
        steps.push_back([] { return gSystemConfig.isOeEnabled(); });
        walkMainTabs(steps);
        walkSetup(steps);
    });
}

}  // namespace textFitRoad

TEST(TextFitRoad, everyTextOfEveryOfferedLanguageFitsItsPlaceOnATouchProbeUnit) { textFitRoad::walkTouchProbeUnit(); }

TEST(TextFitRoad, everyTextOfEveryOfferedLanguageFitsItsPlaceOnAVideoUnit) { textFitRoad::walkVideoUnit(); }

TEST(TextFitRoad, everyTextOfEveryOfferedLanguageFitsItsPlaceOnAnOpticalEdgeUnit)
{
    textFitRoad::walkOpticalEdgeUnit();
}

TEST(TextFitRoad, everyTextOfEveryOfferedLanguageFitsItsPlaceOnACncUnit) { textFitRoad::walkCncUnit(); }
