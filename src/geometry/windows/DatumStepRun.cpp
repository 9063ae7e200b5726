// How the coordinate-system steps run, rebuild and draw themselves in the program editor.
#include "containers/CountPtr.h"
#include "devices/BusNames.h"
#include "geometry/core/Datum.h"
#include "geometry/core/DatumFeatureList.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/RefFrame.h"
#include "geometry/windows/DatumClient.h"
#include "geometry/windows/DatumOperations.h"
#include "geometry/windows/DatumSteps.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "programs/core/ProgramManager.h"
#include "services/CoordinateSystem.h"
#include "text/TextList.h"
#include "ui/UiLinks.h"

namespace {

// The key code that lets a waiting DRO step go on.
constexpr int32_t kEnter = 16;

bool haveDatum() { return gDatum.isValid(); }

// The feature's result; false when the feature or its result is gone.
bool featureResult(int32_t id, CountPtr<MathFeat>& result)
{
    DatumFeatureList& features = datumFeatureList();
    // The search runs from the end, so the later entry wins if an id occurs twice. It stops at the
    // first match even when that entry has no result, and then answers false.
    for (int32_t index = features.featureCount() - 1; index >= 0; --index) {
        int32_t featureId = 0;
        CountPtr<MathFeat> found;
        if (features.featureAt(index, featureId, found) && featureId == id) {
            result = found;
            return result.isValid();
        }
    }
    return false;
}

void answerNext(CountPtr<ExecuteStepResult>& result) { result = new ExecuteStepResultNextStep; }
// The plain result keeps the run on this step, and execute is entered again on a later tick.
void answerWait(CountPtr<ExecuteStepResult>& result) { result = new ExecuteStepResult; }

// The steps that act at once: on to the next step, or the run stops.
void executeNow(bool performed, CountPtr<ExecuteStepResult>& result)
{
    if (performed) {
        answerNext(result);
        return;
    }
    // A failed step stops the run and does not answer with the next step, so nothing after it runs
    // in the wrong frame.
    datumClient().stopRun();
    answerWait(result);
}

const char* axisText(int32_t code)
{
    // Indexed by axis set, 0 to 6. Code 8 is handled apart, and any other code gives an empty
    // text.
    static const char* const kTexts[7] = {" X ", " Y ", " Z ", " X/Y ", " Y/Z ", " Z/X ", " X/Y/Z "};
    if (code == 8)
        return " Q ";
    return code >= 0 && code <= 6 ? kTexts[code] : "";
}

String prompt(const char* first, int32_t code, const char* second)
{
    String text = lookupText(first);
    text += axisText(code);
    text += lookupText(second);
    return text;
}

void showPrompt(const String& text) { datumClient().showPrompt(text); }

// A replayed zero of several axes is one zero per axis, each making its own frame.
void zeroAxisByAxis(int32_t code)
{
    // The rows follow the axis sets and -1 fills unused places. Code 4 zeroes Y and then Z, code 5
    // Z and then X.
    static const int32_t kAxes[7][3] = {{0, -1, -1}, {1, -1, -1}, {2, -1, -1}, {0, 1, -1},
                                        {1, 2, -1},  {2, 0, -1},  {0, 1, 2}};
    if (code < 0 || code > 6)
        return;
    for (int32_t axis : kAxes[code])
        if (axis >= 0)
            coordinateSystem().zeroAxes(axis);
}

bool currentFrameExists()
{
    CountPtr<RefFrame> current;
    return findCurrentRefFrame(current);
}

// Without display settings the value is left blank, as it is for angles.
String lengthText(double mm) { return gDisplaySettings.isValid() ? gDisplaySettings->formatLinear(mm) : String(""); }
String angleText(double angle)
{
    return gDisplaySettings.isValid() ? gDisplaySettings->formatAngle(angle) : String("");
}

// The value lines of a step page: label, then the value right-justified up to x 540.
class StepLines {
public:
    StepLines(DeviceContext& context, const ScrRect& rect, int16_t x, int16_t y, int32_t dx = 20, int32_t dy = 65)
        : mContext(context), mRect(rect)
    {
        mRect.offset(x, y);
        // Paired with popState in the destructor: font, justification and colour last as long as
        // this object and do not leak into later drawing.
        mContext.pushState();
        mContext.setFontSize(48);
        mContext.setJustification(DeviceContext::kRight);
        mContext.setColor(12);
        mPenY = mRect.getTop() + dy;
        mPenX = mRect.getLeft() + dx;
    }
    ~StepLines() { mContext.popState(); }

    void line(const char* key, const String& value, int32_t labelFont = 0)
    {
        // The pen is copied because drawing the label moves it on to where the value's box begins.
        // mPenX stays at the left edge for the next line, and only mPenY advances, by 50 a line.
        int32_t penX = mPenX;
        int32_t penY = mPenY;
        mContext.setFont(labelFont);
        drawString(mContext, lookupText(key), penX, penY);
        penX += 2;
        mContext.setFont(1);
        uiLinks().drawTextLine(mContext, value, penX, mRect.getLeft() + 540, penY - 48, penY + 7, false, false);
        mPenY += 50;
    }
    // One line per axis of the code, each with its value.
    void axes(int32_t code, const double values[3])
    {
        static const char* const kKeys[3] = {"ListX", "ListY", "ListZ"};
        for (int32_t axis = 0; axis < 3; ++axis)
            if (axisSetHasAxis(code, axis))
                line(kKeys[axis], lengthText(values[axis]));
    }

private:
    DeviceContext& mContext;
    ScrRect mRect;
    int32_t mPenX = 0;
    int32_t mPenY = 0;
};

const double kZeros[3] = {0.0, 0.0, 0.0};

}  // namespace

// Zero on a feature.

bool ProgramStepZero::perform()
{
    CountPtr<MathFeat> result;
    if (!haveDatum() || !featureResult(mId, result))
        return false;
    // Its own answer: a refused zero must stop the run, not go on in the old frame.
    return coordinateSystem().zeroOnFeature(mId, result, mWatz);
}

void ProgramStepZero::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    setRunTick(tick);
    executeNow(perform(), result);
}

// Without apply there is nothing to redo and the step counts as good; with it, the zero is done
// again and its failure is passed on.
bool ProgramStepZero::rebuild(bool apply, int32_t, int32_t) { return apply ? perform() : true; }

void ProgramStepZero::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    // The temporary ends with this statement, so the drawing state is restored before the step is
    // marked as painted.
    StepLines(context, mRect, x, y).axes(mWatz, kZeros);
    Control::setDirty(false);
}

// Level.

bool ProgramStepLevel::perform()
{
    logLine("Performing level");
    CountPtr<MathFeat> result;
    if (!haveDatum() || !featureResult(mId, result))
        return false;
    // Code 6 leaves the signed axis to primaryOnFeat, which picks it from the feature as it is
    // measured in this run.
    return coordinateSystem().primaryOnFeat(mId, result, 6);
}

void ProgramStepLevel::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    setRunTick(tick);
    executeNow(perform(), result);
}

bool ProgramStepLevel::rebuild(bool apply, int32_t, int32_t)
{
    logLine("generateContext");
    if (!apply) {
        logLine("generateContext fail");
        return true;
    }
    return perform();
}

void ProgramStepLevel::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    StepLines(context, mRect, x, y, 25, 50).line("ListZ", lengthText(0.0));
    Control::setDirty(false);
}

// Skew.

bool ProgramStepSkew::perform()
{
    CountPtr<MathFeat> result;
    if (!haveDatum() || !featureResult(mId, result))
        return false;
    // The program file names the feature by id: one that is no line cannot be skewed on.
    const MathLine* source = dynamic_cast<const MathLine*>(&*result);
    if (source == nullptr)
        return false;
    // A copy, because the projection may be replaced below and the feature's own result must not
    // change. The CountPtr owns it, and the raw pointer is good for as long as line lives.
    MathLine* copy = new MathLine(*source);
    CountPtr<MathFeat> line(copy);
    // The automatic choice is repeated with the axis stored at recording, so skew takes the same
    // quarter-turn branch.
    if (!mRotated)
        return coordinateSystem().skew(mId, line, 6, false, mLargestAxis);
    // A stored k3D leaves the line's own projection in force; any other stored code replaces it.
    if (mProjection != Projection::k3D)
        copy->setProjection(mProjection);
    // The rotated form needs an explicit axis, the first of the line's plane: Y (1) for YZ, Z (2)
    // for ZX, X (0) for XY. A line without such a plane cannot turn the frame, and the step fails.
    int32_t code = 0;
    switch (copy->getProjectionCode()) {
    case Projection::kYZ:
        code = 1;
        break;
    case Projection::kZX:
        code = 2;
        break;
    case Projection::kXY:
        code = 0;
        break;
    default:
        return false;
    }
    return coordinateSystem().skew(mId, line, code, true, -1);
}

void ProgramStepSkew::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    setRunTick(tick);
    executeNow(perform(), result);
}

bool ProgramStepSkew::rebuild(bool apply, int32_t, int32_t) { return apply ? perform() : true; }

void ProgramStepSkew::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    StepLines(context, mRect, x, y).line("ThetaAxisLabel", lengthText(0.0), 2);
    Control::setDirty(false);
}

// DRO zero: prompt, wait for ENTER, zero where the machine stands then.

bool ProgramStepDroZero::keyPress(int32_t key)
{
    // ENTER counts only in phase 1, once execute has shown the prompt. Phase 2 makes the next
    // execute do the zero; other keys are left for others to handle.
    if (mPhase != 1 || key != kEnter)
        return false;
    mPhase = 2;
    return true;
}

bool ProgramStepDroZero::needsReference() { return haveDatum() && gDatum->allAxesZeroed(); }

bool ProgramStepDroZero::rebuild(bool apply, int32_t, int32_t)
{
    // A rebuild has no operator to place the machine, so it asks the datum to advance its frame
    // and does not zero at whatever position the machine has now.
    return apply ? haveDatum() && gDatum->advanceFrame() : true;
}

void ProgramStepDroZero::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    setRunTick(tick);
    if (!haveDatum()) {
        datumClient().stopRun();
        answerNext(result);
        return;
    }
    // The phases run over several calls: 0 shows the prompt, 1 waits for keyPress, and 2, reached
    // only through ENTER, does the zero below.
    if (mPhase == 0) {
        EVT_SendEventName(evt::kShowDroEvent);
        showPrompt(gSystemConfig.isFull3D() ? lookupText("DroZeroText3D")
                                            : prompt("DroZeroText1", mWatz, "DroZeroText2"));
        mPhase = 1;
        // The recorded target is a part position, so it is marked only when all axes already have
        // a zero to measure it from. The rotary axis has no such position.
        if (mWatz != 8 && gDatum->allAxesZeroed())
            datumClient().showWaitPosition(mPartZeroPos);
        answerWait(result);
        return;
    }
    if (mPhase == 1) {
        answerWait(result);
        return;
    }
    // The mark and the prompt go first, so they are gone even when the zero cannot be done.
    datumClient().clearWaitMarks();
    datumClient().clearPrompts();
    // Q needs no frame, so it is zeroed without the test for a current one. For the other codes a
    // missing frame stops the run.
    if (mWatz == 8)
        coordinateSystem().zeroAxes(8);
    else if (!currentFrameExists())
        datumClient().stopRun();
    else
        zeroAxisByAxis(mWatz);
    answerNext(result);
}

void ProgramStepDroZero::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    StepLines lines(context, mRect, x, y);
    if (mWatz == 8)
        lines.line("ListQ", angleText(0.0));
    else
        lines.axes(mWatz, kZeros);
    Control::setDirty(false);
}

// DRO preset: as the zero, with the preset values.

bool ProgramStepDroPreset::keyPress(int32_t key)
{
    if (mPhase != 1 || key != kEnter)
        return false;
    mPhase = 2;
    return true;
}

bool ProgramStepDroPreset::needsReference() { return haveDatum() && gDatum->allAxesZeroed(); }

bool ProgramStepDroPreset::rebuild(bool apply, int32_t, int32_t)
{
    return apply ? haveDatum() && gDatum->advanceFrame() : true;
}

bool ProgramStepDroPreset::perform()
{
    if (!haveDatum())
        return false;
    if (mWatz == 8) {
        coordinateSystem().presetQ(8, &mQval);
        return true;
    }
    coordinateSystem().preset(mWatz, mPval);
    // preset returns nothing, so the outcome is judged afterwards. With more than two frames in
    // gRefFrames a current one must exist; with fewer the step counts as performed.
    return gRefFrames.count() > 2 ? currentFrameExists() : true;
}

void ProgramStepDroPreset::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    setRunTick(tick);
    // The same three phases as the DRO zero. A missing datum does not end the step here: the
    // prompt still appears, and perform fails after ENTER and stops the run.
    if (mPhase == 0) {
        showPrompt(prompt("DroPresetText1", mWatz, "DroPresetText2"));
        mPhase = 1;
        // haveDatum comes before allAxesZeroed because this path can be reached without a datum.
        if (mWatz != 8 && haveDatum() && gDatum->allAxesZeroed())
            datumClient().showWaitPosition(mPartPresetPos);
        answerWait(result);
        return;
    }
    if (mPhase == 1) {
        answerWait(result);
        return;
    }
    datumClient().clearWaitMarks();
    datumClient().clearPrompts();
    if (!perform())
        datumClient().stopRun();
    answerNext(result);
}

void ProgramStepDroPreset::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    StepLines lines(context, mRect, x, y);
    // The page shows the values stored in the step, not the position the machine has.
    if (mWatz == 8)
        lines.line("ListQ", angleText(mQval));
    else
        lines.axes(mWatz, mPval);
    Control::setDirty(false);
}

// Saving and selecting a UCS.

void ProgramStepUcs::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    setRunTick(tick);
    // Saving and selecting act at once and wait for no key. A refusal stops the program through
    // the step's own result, without going through the client's stopRun.
    if (perform())
        answerNext(result);
    else
        result = new ExecuteStepResultStopProgram;
}

bool ProgramStepUcs::rebuild(bool apply, int32_t, int32_t)
{
    // The answer of perform is dropped, so a refused save or selection does not make the rebuild
    // fail.
    if (apply)
        perform();
    return true;
}

// The same call serves the user and the step: a refusal shows its box in both cases, and while a
// program runs no further step is recorded.
bool ProgramStepSaveUcs::perform() { return saveCoordinateSystem(); }

bool ProgramStepSelectUcs::perform() { return selectCoordinateSystem(mUcsId); }
