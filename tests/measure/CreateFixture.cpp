#include "CreateFixture.h"

#include "features/core/FeatureFactory.h"
#include "features/core/PartModelService.h"
#include "geometry/core/RefFrame.h"
#include "measure/CreateIcons.h"
#include "measure/Measurement.h"
#include "measure/ProgramStepCreateFeature.h"
#include "partprograms/ProgramControl.h"
#include "programs/core/ProgramStore.h"
#include "screens/core/MainTopLeftWindow.h"
#include "support/ScopedUnitState.h"
#include "support/ScreensListening.h"
#include "ui/CycleListButton.h"
#include "ui/DesktopWindow.h"

std::vector<ShownWindow> gShownWindows;
std::vector<std::string> gBoxTexts;

namespace {

const void* gLastWindow = nullptr;

// A bitmap's pixel, also once the screen keeps it in video memory (rows padded to eight
// pixels, filler first, in reverse order unless the display is inverted).
uint16_t artPixel(const ScrBitmap& bitmap, int32_t row, int32_t column)
{
    const int32_t w = int32_t(bitmap.width), h = int32_t(bitmap.height);
    if (!gFrameBuffer.videoMemory().contains(bitmap.pixels))
        return bitmap.pixels[row * w + column];
    const int32_t w8 = (w + 7) / 8 * 8;
    const int32_t i = row * w8 + column + (w8 - w);
    return gFrameBuffer.invertedDisplay() ? bitmap.pixels[i] : bitmap.pixels[h * w8 - 1 - i];
}

// The first column inside the box's frame whose pixel differs from the fill.
int32_t firstInk(const ScrRect& box)
{
    const uint16_t fill = UiTest::framePixel(box.getLeft() + 2, box.getTop() + 2);
    for (int32_t x = box.getLeft() + 2; x < box.getRight() - 1; ++x)
        for (int32_t y = box.getTop() + 2; y < box.getBottom() - 1; ++y)
            if (UiTest::framePixel(x, y) != fill)
                return x;
    return -1;
}

void snapshot(CreateFeatureWindow& window, ShownWindow& shown)
{
    shown.rect = *window.getRect();
    ControlIterator it(*window.getChildren());
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next()) {
        if (auto* box = dynamic_cast<EditBox*>(&*child)) {
            if (box->hasFocus())
                shown.focused = static_cast<int32_t>(shown.values.size());
            shown.values.push_back(box->getValue());
            shown.boxes.push_back(*box->getRect());
            ScrRect onScreen(*box->getRect());
            onScreen.offset(shown.rect.getLeft(), shown.rect.getTop());
            shown.inkLeft.push_back(firstInk(onScreen));
        } else if (auto* button = dynamic_cast<CycleListButton*>(&*child)) {
            shown.radiusIndex = button->getIndex();
            // The frame is centred on the button.
            ScrRect rect(*button->getRect());
            rect.offset(shown.rect.getLeft(), shown.rect.getTop());
            const int32_t left = (rect.getLeft() + rect.getRight()) / 2 - int32_t(gCreateButtonFrameBitmap.width / 2);
            const int32_t middle = (rect.getTop() + rect.getBottom()) / 2;
            shown.framePixel = UiTest::framePixel(left + 1, middle);
            const int32_t row =
                middle - ((rect.getTop() + rect.getBottom()) / 2 - int32_t(gCreateButtonFrameBitmap.height / 2));
            shown.frameArtPixel = artPixel(gCreateButtonFrameBitmap, row, 1);
        }
    }
    shown.panelPixel = UiTest::framePixel(shown.rect.getRight() - 20, shown.rect.getTop() + 20);
    // The title pane's text while the window is up.
    int32_t size = 0;
    shown.title = plainText(MainDroTitleWindow::promptText(size));
    shown.pointsEntered = gPointsEntered;
}

// The idle step of the nested loops: boxes are answered, each new window recorded.
void watchWindows()
{
    if (MessageBoxWindow* box = MessageBoxWindow::innermost()) {
        gBoxTexts.push_back(plainText(box->getMessageText()));
        box->close(false);
        return;
    }
    if (!gDesktop.isValid())
        return;
    CountPtr<Control> child, top;
    bool anyOpen = false;
    ControlIterator it(*gDesktop->getChildren());
    for (it.first(); it.get(child); it.next()) {
        top = child;
        anyOpen = anyOpen || dynamic_cast<CreateFeatureWindow*>(&*child) != nullptr;
    }
    // Once every window has gone, the next one is new even where the heap gives its place again.
    if (!anyOpen)
        gLastWindow = nullptr;
    auto* window = top.isValid() ? dynamic_cast<CreateFeatureWindow*>(&*top) : nullptr;
    if (window == nullptr || window == gLastWindow)
        return;
    gLastWindow = window;
    gShownWindows.emplace_back();
    snapshot(*window, gShownWindows.back());
}

}  // namespace

void CreateTest::SetUp()
{
    UiTest::SetUp();
    takeFontsAndTexts();
    if (HasFatalFailure())
        return;
    EVT_Register("Show FL Event", 128, true, showFlEvent);
    EVT_Register("Show DRO Event", 128, true, showDroEvent);
    EVT_Register("Restart Create Feature", 128, true, restartCreateFeature);
    for (const char* key :
         {"CreateCircle", "CreateCircles", "CreatePoint", "CreatePoints", "IncorrectCreateData", "Featurelistfull"})
        gCurrentText->insert(key, String(key));
    gDisplaySettings = new DisplaySettings();
    gDatum = new Datum;
    installStartupRefFrames();
    gFeatureList = new FeatureList;
    // Recorded programs are saved as files holding the part and read back by their kinds.
    mPartModelInstalled.emplace(&partModelService(), partModel, setPartModel);
    registerCreateSteps();
    gConstructionManager.registerAll();
    gMainWindow = CountPtr<Control>(new MainWindow);
    gDesktop->addChild(gMainWindow);
    mScreensListening.emplace();
    mSteps.emplace(watchWindows);
    gShownWindows.clear();
    gBoxTexts.clear();
    gLastWindow = nullptr;
    clearUndo();
    testUnit().setMeasuring(false);
    gMeasurement.setCreateMode(false);
    gMeasurement.stopRepeating();
    mOldProjection = gSystemProjection.getCode();
    mFull3D = gSystemConfig.isFull3D();
    mZAxis = gSystemConfig.isZAxisEnabled();
    gSystemConfig.setZAxisEnabled(true);
    gSystemProjection.setCode(Projection::kXY);
}

void CreateTest::TearDown()
{
    gProgramControl.stopIfRunning();
    gProgramStore.resetStore();
    gProgramControl.resetRun();
    mPartModelInstalled.reset();
    clearUndo();
    mSteps.reset();
    mScreensListening.reset();
    gSystemConfig.setFull3D(mFull3D);
    gSystemConfig.setZAxisEnabled(mZAxis);
    gSystemProjection.setCode(mOldProjection);
    testUnit().setMeasuring(false);
    gMeasurement.setCreateMode(false);
    gMeasurement.stopRepeating();
    gMeasuredFeature = CountPtr<Feature>();
    gLastFeature = CountPtr<Feature>();
    gMainWindow = CountPtr<Control>();
    gFeatureList = CountPtr<FeatureList>();
    UiTest::TearDown();
    gDatum = CountPtr<Datum>();
    gRefFrames.removeAll();
    gDisplaySettings = CountPtr<DisplaySettings>();
    giveBackFontsAndTexts();
}

void CreateTest::create(int32_t typeCode)
{
    gMeasurement.setCreateMode(true);
    beginMeasurement(typeCode, false);
    runLoop();
}

void CreateTest::startRecording()
{
    gProgramControl.record();
    ASSERT_TRUE(gProgramManager.isRecording());
    // What starting the recording raised is delivered before the operator opens a window: a view
    // change takes the focus from the box being typed into.
    dispatch();
}
