/*
 * Turns typed values, the current position or a feature's centre into encoder counts and sends
 * them to the CNC board as absolute moves. The two windows share a base that handles keys, touches
 * and painting and calls back into gotoPosition and fillHere. Both windows save their boxes to
 * gCncSettings first and compute the target from there, so the settings are the one source for the
 * move and for the next opening. Four-axis moves pass through sendCounts, and a program step is
 * recorded only after it has accepted the counts.
 */
#include "cnc/GotoWindows.h"

#include "axisbd/core/CncBd.h"
#include "cnc/CncSettings.h"
#include "devices/InputEvents.h"
#include "devices/Sound.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/RefFrame.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/ParamList.h"
#include "posvec/PosVec.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStepGoto.h"
#include "string/QuickString.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/CheckBoxButton.h"
#include "ui/DesktopWindow.h"
#include "ui/EditBox.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/ToolkitIcons.h"

#include <cmath>

namespace {

constexpr double kTurn = 2.0 * M_PI;
constexpr int32_t kWidth = 400;
constexpr int16_t kRowTop = 20;
constexpr int16_t kRowStep = 30;
constexpr int16_t kLabelLeft = 10;
constexpr int16_t kBoxLeft = 160;
constexpr int16_t kRelativeLabelLeft = 80;
constexpr int16_t kCheckLeft = 235;
constexpr int16_t kButtonLefts[3] = {32, 152, 272};
constexpr int16_t kButtonsBelowRelative = 60;

const char* const kAxisLabels[3] = {"ListX", "ListY", "ListZ"};

CountPtr<Control> label(int16_t left, int16_t top, const char* key)
{
    return CountPtr<Control>(new TextButtonIcon(ScrRect(left, top, 150, 30, ScrRect::kOriginSize), 0, "", nullptr, key,
                                                0, 14, 0, 0xFFFF, nullptr, false, false, 0, nullptr, nullptr, false,
                                                false));
}

CountPtr<Control> valueBox(int16_t top, int32_t editType)
{
    return CountPtr<Control>(new EditBox(ScrRect(kBoxLeft, top, 100, 26, ScrRect::kOriginSize), 0, editType, 20, false,
                                         false, 14, 0, 0, 0, nullptr, nullptr, false, false, nullptr, nullptr));
}

CountPtr<Control> button(int32_t index, int16_t top, const char* key)
{
    return CountPtr<Control>(new TextButtonIcon(ScrRect(kButtonLefts[index], top, MessageBoxWindow::kButtonWidth,
                                                        MessageBoxWindow::kButtonHeight, ScrRect::kOriginSize),
                                                0, nullptr, &gMessageBoxButtonBitmap, key, 2, 12, 0, 0xFFFF, nullptr,
                                                false, false, 0, nullptr, nullptr, false, false));
}

// An empty or unreadable box reads as 0.
double boxValue(const CountPtr<Control>& box)
{
    if (!box.isValid())
        return 0.0;
    const double value = box->getValueText().toDouble();
    return std::isfinite(value) ? value : 0.0;
}

void showBox(const CountPtr<Control>& box, double value)
{
    if (box.isValid())
        box->setValueText(QuickString(value));
}

// The point must already be relative to the window, as the control rectangles are; a control that
// is missing or has no rectangle is never hit.
bool touched(const CountPtr<Control>& control, const ScrPoint& point)
{
    return control.isValid() && control->getRect() != nullptr && control->getRect()->containsTouch(point);
}

// While a program runs no step is added, so the moves made during a run do not go back into the
// program manager as new steps.
void recordGoto(const PosVec& position, double q)
{
    if (!gProgramManager.isRunning())
        gProgramManager.addStep(new ProgramStepGoto(position, q));
}

// Without a Q resolution the Q "counts" are the angle itself.
bool qResolutionKnown() { return gSetupSettings.isValid() && gSetupSettings->getEncoderResolution(3) != 0.0; }

// All four counts must be finite and the board present before anything is sent, so one bad axis
// cancels the whole move. The result tells the callers whether they may record a step.
bool sendCounts(double x, double y, double z, double q)
{
    if (gCncBd == nullptr || !qResolutionKnown() || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) ||
        !std::isfinite(q))
        return false;
    gCncBd->motion().absoluteGoto(x, y, z, q);
    return true;
}

// Takes ownership of the window. The local reference keeps it alive until runModal has returned,
// even if the desktop lets go of it when it closes.
void runWindow(ModalWindow* window)
{
    CountPtr<Control> held(window);
    if (gDesktop.isValid())
        gDesktop->addChild(held);
    window->runModal();
    gPaintScheduler.requestPaintIfNecessary();
}

}  // namespace

// The counts start as NAN, so a component the converter left unset would be stopped by the finite
// check in sendCounts.
bool gotoPartPosition(const PosVec& part, double q)
{
    double x = NAN, y = NAN, z = NAN;
    if (!gCoordinateConverter.partToCounts(part, x, y, z))
        return false;
    return sendCounts(x, y, z, gCoordinateConverter.qAngleToCounts(q));
}

// Builds only the shared part; the derived constructors add their value rows afterwards and then
// call load, which needs mRelative to exist. The buttons follow from relativeTop: the position
// window passes 20 + 3 * 30 = 110, which puts them at 170, and the rotary window passes 50, which
// puts them at 110.
GotoWindow::GotoWindow(int32_t height, int16_t relativeTop)
    : ModalWindow(ScrRect(kWidth, height, 0, 0, ScrRect::kCentred), 0, false, 0.0)
{
    addChild(label(kRelativeLabelLeft, relativeTop, "RelativeMove"));
    mRelative = CountPtr<Control>(new CheckBoxButton(ScrRect(kCheckLeft, relativeTop, 25, 25, ScrRect::kOriginSize), 0,
                                                     14, 0, false, 0, nullptr));
    addChild(mRelative);
    const int16_t buttonsTop = int16_t(relativeTop + kButtonsBelowRelative);
    mOk = button(0, buttonsTop, "Ok");
    mCancel = button(1, buttonsTop, "Cancel");
    mHere = button(2, buttonsTop, "Here");
    addChild(mOk);
    addChild(mCancel);
    addChild(mHere);
}

GotoWindow::~GotoWindow() = default;

// The children see the key first. An ENTER that a box takes therefore only finishes its entry, and
// the window moves and closes on an ENTER that nobody took.
bool GotoWindow::keyPress(int32_t key)
{
    if (Window::keyPress(key))
        return true;
    if (key == kKeyEnter || key == kKeyFinish) {
        gotoPosition();
        close(true);
        return true;
    }
    if (key == kKeyCancel || key == kKeyQuit) {
        close(true);
        return true;
    }
    return ModalWindow::keyPress(key);
}

// The touch arrives in the coordinates of mRect's parent, so the window's corner is subtracted
// before the buttons are tested. Ok hands ENTER to Window::keyPress rather than to this class's
// own keyPress, which would move and close by itself if no box took the key, and the move would
// then be made twice. Touches outside the three buttons go on to ModalWindow with the point
// unchanged.
bool GotoWindow::touchPress(const ScrPoint& point, int32_t touchFlag)
{
    const ScrPoint inside(point.getX() - mRect.getLeft(), point.getY() - mRect.getTop());
    if (touched(mOk, inside)) {
        playSound(kKeyClick);
        // The entry in progress counts.
        Window::keyPress(kKeyEnter);
        gotoPosition();
        close(true);
        return true;
    }
    if (touched(mCancel, inside)) {
        playSound(kKeyClick);
        close(true);
        return true;
    }
    if (touched(mHere, inside)) {
        playSound(kKeyClick);
        fillHere();
        gPaintScheduler.requestPaintIfNecessary();
        return true;
    }
    return ModalWindow::touchPress(point, touchFlag);
}

// The panel is drawn before Window::paint so that the controls land on top of it. The font size
// and justification are set between pushState and popState to keep them from reaching the
// controls. A hidden window only blanks its area and returns with its dirty flag unchanged.
void GotoWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    ScrRect rect(mRect);
    rect.offset(x, y);
    if (isHidden()) {
        context.fillRect(uint32_t(rect.getLeft()), uint32_t(rect.getRight()), uint32_t(rect.getTop()),
                         uint32_t(rect.getBottom()), context.getBackgroundColor());
        return;
    }
    context.pushState();
    context.setFontSize(16);
    context.setJustification(1);
    drawRoundedPanel(context, rect.getLeft(), rect.getRight(), rect.getTop(), rect.getBottom(), 0, 1, 15);
    context.popState();
    Window::paint(context, x, y, mode);
    setDirty(false);
}

// X and Y share one switch, so they appear together or not at all. Each axis keeps its own row
// even when others are absent: Z is at 20 + 2 * 30 = 80 with or without X and Y above it.
GotoPositionWindow::GotoPositionWindow() : GotoWindow(kHeight, kRowTop + 3 * kRowStep)
{
    const bool axisShown[3] = {gSystemConfig.isXyCncEnabled(true), gSystemConfig.isXyCncEnabled(true),
                               gSystemConfig.isZCncEnabled(true)};
    for (int32_t axis = 0; axis < 3; ++axis) {
        if (!axisShown[axis])
            continue;
        const int16_t top = int16_t(kRowTop + kRowStep * axis);
        addChild(label(kLabelLeft, top, kAxisLabels[axis]));
        mBoxes[axis] = valueBox(top, EditBox::kLength);
        addChild(mBoxes[axis]);
    }
    load();
    setDirty(true);
}

GotoPositionWindow::~GotoPositionWindow() = default;

// Y needs no focus case of its own, because its box exists only when the X box does.
void GotoPositionWindow::load()
{
    if (mBoxes[0].isValid())
        mBoxes[0]->setFocus(true);
    else if (mBoxes[2].isValid())
        mBoxes[2]->setFocus(true);
    for (int32_t axis = 0; axis < 3; ++axis)
        showBox(mBoxes[axis], gCncSettings.getGotoValue(axis));
    mRelative->setChecked(gCncSettings.isGotoRelative());
}

// An axis without a box is skipped, so its remembered value survives instead of being overwritten
// with 0.
void GotoPositionWindow::save()
{
    for (int32_t axis = 0; axis < 3; ++axis)
        if (mBoxes[axis].isValid())
            gCncSettings.setGotoValue(axis, boxValue(mBoxes[axis]));
    gCncSettings.setGotoRelative(mRelative->isChecked());
}

// The target starts as the current part position, so an axis without a box stays where it is. With
// X at 10 and 5 typed, a relative move goes to 15 and an absolute one to 5. The recorded step
// holds the resulting position, not the typed offset, so a relative move is stored as its absolute
// target.
void GotoPositionWindow::gotoPosition()
{
    save();
    PosVec p;
    gCoordinateConverter.getPartPosition(p);
    const double q = gCoordinateConverter.getCurrentQ();
    const bool relative = gCncSettings.isGotoRelative();
    for (int32_t axis = 0; axis < 3; ++axis) {
        if (!mBoxes[axis].isValid())
            continue;
        const double value = gCncSettings.getGotoValue(axis);
        p.setComponent(axis, relative ? p.getComponent(axis) + value : value);
    }
    if (gotoPartPosition(p, q))
        recordGoto(p, q);
}

void GotoPositionWindow::fillHere()
{
    PosVec p;
    gCoordinateConverter.getPartPosition(p);
    for (int32_t axis = 0; axis < 3; ++axis)
        showBox(mBoxes[axis], p.getComponent(axis));
}

GotoRotaryPositionWindow::GotoRotaryPositionWindow() : GotoWindow(kHeight, kRowTop + kRowStep)
{
    addChild(label(kLabelLeft, kRowTop, "ListQ"));
    mBox = valueBox(kRowTop, EditBox::kSignedAngle);
    addChild(mBox);
    load();
    setDirty(true);
}

GotoRotaryPositionWindow::~GotoRotaryPositionWindow() = default;

void GotoRotaryPositionWindow::load()
{
    mBox->setFocus(true);
    showBox(mBox, gCncSettings.getGotoValue(3));
    mRelative->setChecked(gCncSettings.isGotoRelative());
}

void GotoRotaryPositionWindow::save()
{
    gCncSettings.setGotoValue(3, boxValue(mBox));
    gCncSettings.setGotoRelative(mRelative->isChecked());
}

// The remainder keeps the sign of the difference and is smaller than a full turn, so a single
// correction brings it within half a turn. In degrees, a target of 350 from a current 10 gives
// 340, then -20, and the result is -10. Both comparisons are strict, which leaves a difference of
// exactly half a turn in its own direction.
double GotoRotaryPositionWindow::nearestQAngle(double target, double current)
{
    // One reduction instead of a turn per pass: a huge typed angle answers at once.
    double d = std::fmod(target - current, kTurn);
    if (d > M_PI)
        d -= kTurn;
    else if (d < -M_PI)
        d += kTurn;
    return current + d;
}

// A relative entry is added to the current angle before the short way is chosen, so it names a
// final direction and not a distance to travel. In degrees, 270 relative from 30 gives 300, which
// becomes -60: the axis turns 90 backwards.
void GotoRotaryPositionWindow::gotoPosition()
{
    save();
    const double current = gCoordinateConverter.getCurrentQ();
    double target = gCncSettings.getGotoValue(3);
    if (gCncSettings.isGotoRelative())
        target += current;
    target = nearestQAngle(target, current);
    const double counts = gCoordinateConverter.qAngleToCounts(target);
    // Only axis 3 is commanded here, so X, Y and Z get no new target, unlike in the four-axis
    // move.
    if (gCncBd != nullptr && qResolutionKnown() && std::isfinite(counts))
        gCncBd->motion().absoluteGotoAxis(3, counts);
}

void GotoRotaryPositionWindow::fillHere() { showBox(mBox, gCoordinateConverter.getCurrentQ()); }

void openGotoPositionDialog() { runWindow(new GotoPositionWindow); }

void openGotoRotaryDialog()
{
    if (gSystemConfig.isQCncEnabled())
        runWindow(new GotoRotaryPositionWindow);
}

int32_t gotoPositionDialogCommand(ParamList&, ParamList&, ParamList&)
{
    openGotoPositionDialog();
    return 0;
}

int32_t gotoRotaryDialogCommand(ParamList&, ParamList&, ParamList&)
{
    openGotoRotaryDialog();
    return 0;
}

// The position just read is itself the target, so the main effect is the recorded step, which is
// how a taught program picks up where the stage stands.
void gotoHere()
{
    PosVec p;
    gCoordinateConverter.getPartPosition(p);
    const double q = gCoordinateConverter.getCurrentQ();
    if (gotoPartPosition(p, q))
        recordGoto(p, q);
}

// Works from the world position of the centre and so bypasses gotoPartPosition, which expects part
// coordinates. The Q angle is the current one. Apart from the message for no usable feature, each
// failure returns silently with nothing sent or recorded.
void gotoSelectedFeature()
{
    const CountPtr<Feature> feature = gLastFeature;
    if (!feature.isValid() || !feature->hasPosition()) {
        showMessageBox(lookupText("NoSelectedGotoFeats"), MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindYellow,
                       10, nullptr, true, 400, 170);
        return;
    }
    const CountPtr<MathFeat> result = feature->getMathFeat();
    if (!result.isValid())
        return;
    PosVec world;
    if (!result->getCenter(world))
        return;
    // The centre comes in the frame the feature was measured in. Without such a frame it is taken
    // as world coordinates already.
    const CountPtr<RefFrame> measureFrame = result->getMeasureFrame();
    if (measureFrame.isValid())
        measureFrame->frameToWorld(world);
    const double q = gCoordinateConverter.getCurrentQ();
    double x = NAN, y = NAN, z = NAN;
    if (!gCoordinateConverter.uncorrectStagePosition(world, x, y, z) ||
        !sendCounts(x, y, z, gCoordinateConverter.qAngleToCounts(q)))
        return;
    // The stage was sent world coordinates, but the step gets the centre in the feature's display
    // frame. The conversion works on a copy made after the move was accepted.
    PosVec shown = world;
    const CountPtr<RefFrame> displayFrame = result->getDisplayFrame();
    if (displayFrame.isValid())
        displayFrame->worldToFrame(shown);
    recordGoto(shown, q);
}

// The command returns 0 whether or not a move was sent, so a caller cannot learn the outcome from
// it.
int32_t gotoHereCommand(ParamList&, ParamList&, ParamList&)
{
    gotoHere();
    return 0;
}

int32_t gotoSelectedFeatureCommand(ParamList&, ParamList&, ParamList&)
{
    gotoSelectedFeature();
    return 0;
}
