/*
 * Sets up a machine without hardware for part-program tests and plays its operator. SetUp installs
 * test devices, a scripted keyboard and fresh global stores; TearDown undoes that, deletes the
 * programs written and checks that no TestStep is left alive. The recording helper goes through
 * the same global control and manager as the tests, and the message helpers read back the texts
 * kept by the recording links. TestStep answers execute() with a preset result and notes the ticks
 * it was run at.
 */
#include "ProgramFixture.h"

#include "geometry/core/CoordinateConverter.h"
#include "misc/AccessCodes.h"
#include "misc/DisplaySettings.h"
#include "partprograms/ProgramLibrary.h"
#include "programs/core/ProgramStepProgramSettings.h"
#include "programs/core/ProgramStore.h"
#include "storage/TokenFile.h"
#include "ui/MessageBoxWindow.h"

#include <cstring>

namespace {

// The call is counted before the outcome is known, so a cancel counts too. An empty queue means
// cancel: the request's text is left untouched and false is returned.
bool scriptedKeybd(const KeybdRequest& request)
{
    ++ProgramTest::sKeybdCalls;
    if (ProgramTest::sNames.empty() || request.text == nullptr)
        return false;
    *request.text = ProgramTest::sNames.front().c_str();
    ProgramTest::sNames.pop_front();
    return true;
}

}  // namespace

bool TestStep::save(TokenFile& file)
{
    TokenScope scope(file, "TestStep");
    return scope.entered() && file.writeInt("answer", static_cast<int32_t>(mAnswer)) &&
           file.writeInt("feature", mFeatureId);
}

bool TestStep::load(TokenFile& file)
{
    TokenScope scope(file, "TestStep");
    int32_t answer = 0;
    // The range is checked before the cast, and mAnswer is set last, after both reads have
    // succeeded. The comma makes the result true whatever value was assigned.
    return scope.entered() && file.read("answer", &answer, 4) && answer >= kNext && answer <= kStop &&
           file.read("feature", &mFeatureId, 4) && (mAnswer = static_cast<Answer>(answer), true);
}

void TestStep::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    setRunTick(tick);
    ticks.push_back(tick);
    // With waitTicks at 2, two calls give a plain result and the third gives the preset answer;
    // the ticks of all three are noted.
    if (waitTicks > 0) {
        --waitTicks;
        result = new ExecuteStepResult;
        return;
    }
    switch (mAnswer) {
    case kNext:
        result = new ExecuteStepResultNextStep;
        break;
    case kPlain:
        result = new ExecuteStepResult;
        break;
    case kEmpty:
        result = nullptr;
        break;
    case kStop:
        result = new ExecuteStepResultStopProgram;
        break;
    }
}

void ProgramTest::SetUp()
{
    // Cheap digests for the default access codes the setup settings make.
    CodeDigest::setIterations(16);
    UiTest::SetUp();
    mTypist.emplace(scriptedKeybd);
    registerMessageBoxCommands();
    registerProgramLibrary();
    registerStepKind("TestStep", TestStep::make);
    gDisplaySettings = new DisplaySettings();
    for (int32_t axis = 0; axis < 3; ++axis)
        gSetupSettings->setEncoderResolution(axis, 0.001);
    gDatum = new Datum;
    gCoordinateConverter = CoordinateConverter();
    installStartupRefFrames();
    gPalletRefFrames.removeAll();
    gProgramRefFrames.removeAll();
    mDevices.measurement = &mMeasure;
    mMotionInstalled.emplace(&mDevices, runMotion, setRunMotion);
    mAxisBoardInstalled.emplace(&mDevices, axisBoard, setAxisBoard);
    mVideoInstalled.emplace(&mDevices, video, setVideo);
    gProgramStore.resetStore();
    gProgramControl.resetRun();
    // Comes before the end message is turned off, since loading afterwards would bring back the
    // stored value.
    gProgramManager.loadSettings();
    // A run that ends would leave its end message queued for the next modal loop.
    gProgramManager.setShowEndMessage(false);
    gProgramCursor.reset();
    gProgramCursor.setVisibleRows(10);
    clearUndo();
    gInUndo = 0;
    sNames.clear();
    sKeybdCalls = 0;
}

void ProgramTest::TearDown()
{
    gProgramStore.resetStore();
    gProgramControl.resetRun();
    // The programs the test wrote into the settings image.
    FileNameList stored;
    File::listFiles("Programs", stored, File::kSram);
    for (uint32_t i = 0; i < stored.count(); ++i) {
        CountPtr<String> name;
        char fileName[64];
        if (stored.get(i, name) && name.isValid()) {
            // The listed names lack the extension: Alpha, 5 characters, gets .prg and its closing
            // zero in bytes 5 to 9.
            const uint32_t length = name->getChars(fileName, sizeof fileName - 4);
            std::memcpy(fileName + length, ".prg", 5);
            File::remove(fileName, File::kSram);
        }
    }
    clearUndo();
    gInUndo = 0;
    // The installed devices go in the reverse order of their installation.
    mVideoInstalled.reset();
    mAxisBoardInstalled.reset();
    mMotionInstalled.reset();
    mTypist.reset();
    gDatum = nullptr;
    gRefFrames.removeAll();
    gPalletRefFrames.removeAll();
    gProgramRefFrames.removeAll();
    UiTest::TearDown();
    gDisplaySettings = nullptr;
    CodeDigest::setIterations(CodeDigest::kIterations);
    // Checked after the stores and the undo list are cleared, as these may hold the last reference
    // to a step.
    EXPECT_EQ(TestStep::sLive, 0) << "every step is deleted with its last holder";
    // A leak is charged to the test that caused it and not to the ones that follow.
    TestStep::sLive = 0;
}

// The manager takes over the steps. A failed ASSERT leaves this helper alone, and the calling test
// runs on.
void ProgramTest::recordProgram(const char* name, const std::vector<ProgramStep*>& steps)
{
    sNames.push_back(name);
    gProgramControl.record();
    ASSERT_TRUE(gProgramManager.isRecording());
    for (ProgramStep* step : steps)
        gProgramManager.addStep(step);
    gProgramControl.finishRecording(true);
    ASSERT_TRUE(gProgramManager.isIdle());
}

std::vector<std::string> ProgramTest::messages() const
{
    std::vector<std::string> shown;
    // Multiline texts are taken as the messages; other text sent to the links is left out.
    for (const RecordingLinks::Text& text : mLinks.texts)
        if (text.multiline)
            shown.push_back(text.text);
    return shown;
}

int ProgramTest::countMessages(const std::string& key) const
{
    int count = 0;
    for (const std::string& text : messages())
        count += text == key ? 1 : 0;
    return count;
}

CountPtr<ProgramStep> ProgramTest::readStepRecord(const char* tag, const std::function<void(TokenFile&)>& write,
                                                  bool& loaded)
{
    TokenFile out;
    EXPECT_TRUE(out.open("record", "wb", File::kHeap));
    write(out);
    out.close();
    // The bytes are copied out and outlive the reader, which is given a pointer to them.
    const std::vector<uint8_t> bytes(out.getData(), out.getData() + out.getSize());
    TokenFile in;
    EXPECT_TRUE(in.open("record", "rb", File::kHeap, bytes.data(), uint32_t(bytes.size())));
    CountPtr<ProgramStep> step = makeStep(String(tag));
    // EXPECT is used because ASSERT cannot leave a function that returns a value; an invalid step
    // therefore ends as loaded = false instead of being dereferenced.
    EXPECT_TRUE(step.isValid());
    loaded = step.isValid() && step->load(in);
    in.close();
    return step;
}

// Index 0 is the settings step. Without a program the pointer comes back empty, so a caller has to
// know the step exists before dereferencing it.
CountPtr<ProgramStep> ProgramTest::stepAt(int32_t index)
{
    CountPtr<ProgramSteps> steps;
    CountPtr<ProgramStep> step;
    if (gProgramManager.getSteps(steps))
        steps->get(static_cast<uint32_t>(index), step);
    return step;
}

int32_t ProgramTest::stepCount()
{
    CountPtr<ProgramSteps> steps;
    return gProgramManager.getSteps(steps) ? static_cast<int32_t>(steps->count()) : 0;
}

int32_t settingsStepTick()
{
    CountPtr<ProgramSteps> steps;
    CountPtr<ProgramStep> step;
    // The tests run left to right, so the step is not touched unless it was found; -1 stands for
    // no program or no first step.
    if (!gProgramManager.getSteps(steps) || !steps->get(0, step) || !step.isValid())
        return -1;
    return step->getRunTick();
}
