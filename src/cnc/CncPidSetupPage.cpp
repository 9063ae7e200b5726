/*
 * Lets the user tune and try out one servo axis at a time, with mAxis deciding which axis the
 * boxes stand for. The constructor makes the boxes once; showAxis fills them from gCncSettings and
 * swaps the linear boxes for rotary ones when Q is shown. The selector and the buttons come back
 * as bus commands through gCncPidSetupWindow, and both save first, so the entries are stored under
 * the axis they were filled for. The live fields are refreshed separately by the idle callback.
 * The test homes are kept in the global gTestHomePosition, the test directions in the page.
 */
#include "cnc/CncPidSetupPage.h"
#include "cnc/BusNames.h"

#include "axisbd/core/AxisBd.h"
#include "axisbd/core/CncBd.h"
#include "cnc/CncPageParts.h"
#include "cnc/CncSettings.h"
#include "cnc/CncTestMotion.h"
#include "geometry/core/CoordinateConverter.h"
#include "graphicsapi/core/DeviceContext.h"
#include "misc/TimerCmdList.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "posvec/PosVec.h"
#include "string/QuickString.h"
#include "text/TextList.h"
#include "ui/CycleListButton.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"

#include <new>

// The page that the bus commands act on. The constructor sets it, and the command functions do
// nothing while it is null.
CncPidSetupWindow* gCncPidSetupWindow = nullptr;

namespace {

using Page = CncPidSetupWindow;

constexpr int32_t kPidFirstRow = 70;
constexpr int32_t kPidRowStep = 30;
constexpr int32_t kPidRows = 7;
constexpr int32_t kPidLiveTop = 370;
constexpr int32_t kPidLeftLabel = 10, kPidLeftBox = 195, kPidRightLabel = 330, kPidRightBox = 515;
constexpr int32_t kPidLabelWidth = 180, kPidLabelHeight = 30;

// The selector's lists by the switches X and Y (1), Z (2), Q (4); without any, X and Y both mean X.
const char* const kPidNone[] = {"ListX", "ListY", nullptr};
const char* const kPidZ[] = {"ListZ", nullptr};
const char* const kPidXyz[] = {"ListX", "ListY", "ListZ", nullptr};
const char* const kPidQ[] = {"ListQ", nullptr};
const char* const kPidXyq[] = {"ListX", "ListY", "ListQ", nullptr};
const char* const kPidZq[] = {"ListZ", "ListQ", nullptr};
const char* const kPidXyzq[] = {"ListX", "ListY", "ListZ", "ListQ", nullptr};
// Indexed by the mask built in the constructor: axes {0, 1, 3} give 1 + 4 = 5, which is X, Y, Q.
// Each list must name its axes in the order packCncAxes packs them, because the selector's
// position is used as an index into mAxes.
const char* const* const kPidLists[8] = {kPidNone, kPidNone, kPidZ, kPidXyz, kPidQ, kPidXyq, kPidZq, kPidXyzq};

struct PairRow {
    const char* label;
    int32_t length;
    const char* minimum;
    const char* maximum;
    int32_t rotaryType;
};
// Indexed by Pair, so the rows must keep the order of that enum. The limits serve both boxes of a
// pair; rotaryType is the edit type of the Q box, while the linear box is always a length. Only
// the test distance may be negative, hence its signed angle type.
const PairRow kPairRows[Page::kPairCount] = {
    {"MaxVelocity", 12, "0", "10000.0", EditBox::kUnsignedAngle},
    {"Acceleration", 12, "0", "10000.0", EditBox::kUnsignedAngle},
    {"Jerk", 12, "0", "10000000.0", EditBox::kUnsignedAngle},
    {"MaxFollowError", 10, "0", "10000.0", EditBox::kUnsignedAngle},
    {"ConZone", 10, "0", "10.0", EditBox::kUnsignedAngle},
    {"TestDistance", 12, "-10000.0", "10000.0", EditBox::kAngle},
};

const char* const kCheckLabels[Page::kCheckCount] = {"ReverseMotor", "StepperMotor", "Enable"};

struct LiveRow {
    const char* label;
    bool right;
};
// Indexed by live field number. Two fields share a line, left then right, so the flags have to
// alternate: field 5 stands at 370 + 30 * (5 / 2) = 430 in the right column. mLive has seven
// slots, which kLiveFieldCount must not exceed.
const LiveRow kLiveRows[kLiveFieldCount] = {
    {"CurrentPos", false},     {"CurrentVelocity", true}, {"AverageVelocity", false}, {"MaximumVelocity", true},
    {"CurFollowError", false}, {"MaxFollowError", true},  {"CurrentVoltage", false},
};

struct PidButton {
    const char* key;
    int32_t left;
    int32_t fontSize;
};
// The index is the id sent with the button command, so the order must match the Button enum.
const PidButton kPidButtons[] = {{"Test", 30, 14}, {"SetHome", 140, 14}, {"DriftTest", 250, 14}, {"Stop!", 445, 16}};

int32_t rowTop(int32_t row) { return kPidFirstRow + kPidRowStep * row; }

CountPtr<Control> pidLabel(int32_t left, int32_t top, const char* key)
{
    return cncLabel(left, top, kPidLabelWidth, kPidLabelHeight, key);
}

// The default case here and in storePair stands for the test distance; a new Pair needs its own
// case in both, or it would read and write that setting. The gain and check helpers below work the
// same way, with the integral limit and the CNC enable as their defaults.
double pairValue(Page::Pair pair, int32_t axis)
{
    switch (pair) {
    case Page::kVelocity:
        return gCncSettings.getVelocity(axis);
    case Page::kAcceleration:
        return gCncSettings.getAcceleration(axis);
    case Page::kJerk:
        return gCncSettings.getJerk(axis);
    case Page::kFollowLimit:
        return gCncSettings.getFollowLimit(axis);
    case Page::kConZone:
        return gCncSettings.getConZone(axis);
    default:
        return gCncSettings.getTestDistance(axis);
    }
}

void storePair(Page::Pair pair, int32_t axis, double value)
{
    switch (pair) {
    case Page::kVelocity:
        return gCncSettings.setVelocity(axis, value);
    case Page::kAcceleration:
        return gCncSettings.setAcceleration(axis, value);
    case Page::kJerk:
        return gCncSettings.setJerk(axis, value);
    case Page::kFollowLimit:
        return gCncSettings.setFollowLimit(axis, value);
    case Page::kConZone:
        return gCncSettings.setConZone(axis, value);
    default:
        return gCncSettings.setTestDistance(axis, value);
    }
}

int32_t gainValue(Page::Gain gain, int32_t axis)
{
    switch (gain) {
    case Page::kProportional:
        return gCncSettings.getProportional(axis);
    case Page::kDerivative:
        return gCncSettings.getDerivative(axis);
    case Page::kIntegral:
        return gCncSettings.getIntegral(axis);
    default:
        return gCncSettings.getIntegralLimit(axis);
    }
}

void storeGain(Page::Gain gain, int32_t axis, int32_t value)
{
    switch (gain) {
    case Page::kProportional:
        return gCncSettings.setProportional(axis, value);
    case Page::kDerivative:
        return gCncSettings.setDerivative(axis, value);
    case Page::kIntegral:
        return gCncSettings.setIntegral(axis, value);
    default:
        return gCncSettings.setIntegralLimit(axis, value);
    }
}

bool checkValue(Page::Check check, int32_t axis)
{
    switch (check) {
    case Page::kReverse:
        return gCncSettings.getCncReverse(axis);
    case Page::kStepper:
        return gCncSettings.getUseStepper(axis);
    default:
        return gCncSettings.getCncEnable(axis);
    }
}

void storeCheck(Page::Check check, int32_t axis, bool value)
{
    switch (check) {
    case Page::kReverse:
        return gCncSettings.setCncReverse(axis, value);
    case Page::kStepper:
        return gCncSettings.setUseStepper(axis, value);
    default:
        return gCncSettings.setCncEnable(axis, value);
    }
}

void enableOneAxis(int32_t axis)
{
    // The other three flags go out as false, so a test runs with CNC control requested for the
    // tested axis alone.
    const bool axes[4] = {axis == 0, axis == 1, axis == 2, axis == 3};
    switchCncOn(axes);
}

// The board counts of the axis at the target; false when there is no coordinate system to
// convert it in.
bool axisTargetCounts(int32_t axis, double target, double& counts)
{
    if (axis == 3)
        return testAngleToCounts(target, counts);
    // The conversion takes a whole X, Y, Z position, so it starts from the current one and only
    // the tested component is replaced. The counts of the other two axes are computed as well but
    // dropped.
    PosVec position;
    gCoordinateConverter.getPartPosition(position);
    position.setComponent(axis, target);
    double all[3];
    if (!testPositionToCounts(position, all))
        return false;
    counts = all[axis];
    return true;
}

}  // namespace

CncPidSetupWindow::CncPidSetupWindow()
{
    gCncPidSetupWindow = this;
    // The bus keeps a name's first registration; each run of the program starts its own.
    CMD_Register(cmd::kLoadCncPidSetup, loadCncPidSetupCommand);
    CMD_Register(cmd::kPidButtonHandler, pidButtonCommand);
    mAxisCount = cncPageAxes(mAxes);
    // Without any CNC axis the page still needs a valid index for its settings, so it falls back
    // to X.
    mAxis = mAxisCount > 0 ? mAxes[0] : 0;

    addCncPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    addCncPart(*this, cncLabel(10, 10, 325, 50, "SetupAxis", 24));
    int32_t mask = 0;
    // Axis 1 adds nothing to the mask because Y is only ever packed together with X, whose bit
    // already stands for both.
    for (int32_t i = 0; i < mAxisCount; ++i)
        mask |= mAxes[i] == 0 ? 1 : mAxes[i] == 2 ? 2 : mAxes[i] == 3 ? 4 : 0;
    // Unlike the editing controls, the selector is made with level 0 instead of kCncEditLevel, so
    // choosing an axis is not tied to the right to edit. Its command leads to selectAxis.
    mSelector = CountPtr<Control>(new (std::nothrow) CycleListButton(ScrRect(335, 10, 200, 50, ScrRect::kOriginSize), 0,
                                                                     kPidLists[mask], 0, DeviceContext::kLeft, 24,
                                                                     cmd::kLoadCncPidSetup.text, 0, nullptr, 0));
    addCncPart(*this, mSelector);

    for (int32_t pair = 0; pair < kPairCount; ++pair) {
        const PairRow& row = kPairRows[pair];
        // The test distance stands below the drift offset.
        const int32_t top = rowTop(pair == kTestDistance ? kPidRows - 1 : pair);
        // Both boxes of a pair are made at the same spot, and at most one of them is on the page
        // at a time. The other stays alive through its CountPtr here, ready for the next axis
        // change.
        mLinear[pair] = cncBox(kPidLeftBox, top, EditBox::kLength, row.length, row.minimum, row.maximum);
        mRotary[pair] = cncBox(kPidLeftBox, top, row.rotaryType, row.length, row.minimum, row.maximum);
    }
    for (int32_t gain = 0; gain < kGainCount; ++gain)
        mGains[gain] = cncBox(kPidRightBox, rowTop(gain), kCncGainRows[gain]);
    mDrift = cncBox(kPidLeftBox, rowTop(5), EditBox::kSignedDecimalText, 10, "-10.0", "10.0");
    for (int32_t check = 0; check < kCheckCount; ++check)
        mChecks[check] = cncCheckBox(kPidRightBox, rowTop(4 + check));

    // Left: the five pairs, the drift offset, the test distance; right: the gains, then the checks.
    const Pair leftPairs[kPidRows] = {kVelocity, kAcceleration, kJerk,        kFollowLimit,
                                      kConZone,  kPairCount,    kTestDistance};
    for (int32_t row = 0; row < kPidRows; ++row) {
        const int32_t top = rowTop(row);
        // kPairCount is no real pair but marks the drift offset's row, and must be tested for
        // before it is used as an index into kPairRows or mLinear.
        const Pair pair = leftPairs[row];
        addCncPart(*this, pidLabel(kPidLeftLabel, top, pair == kPairCount ? "DriftOffset" : kPairRows[pair].label));
        if (pair == kPairCount) {
            addCncPart(*this, mDrift);
        } else {
            // The rotary box of the pair joins the page only while Q is shown.
            addCncPart(*this, mLinear[pair]);
        }
        // The right column holds the four gains in rows 0 to 3 and the three checks in rows 4 to
        // 6, so row 5 shows check 1, the stepper switch.
        addCncPart(*this, pidLabel(kPidRightLabel, top,
                                   row < kGainCount ? kCncGainRows[row].label : kCheckLabels[row - kGainCount]));
        addCncPart(*this, row < kGainCount ? mGains[row] : mChecks[row - kGainCount]);
    }
    const int32_t buttonTop = rowTop(kPidRows - 1) + 50;
    for (int16_t id = 0; id < 4; ++id)
        addCncPart(*this, cncButton(kPidButtons[id].left, buttonTop, id, cmd::kPidButtonHandler.text,
                                    kPidButtons[id].key, kPidButtons[id].fontSize));
    for (int32_t field = 0; field < kLiveFieldCount; ++field) {
        const int32_t top = kPidLiveTop + kPidRowStep * (field / 2);
        const bool right = kLiveRows[field].right;
        addCncPart(*this, pidLabel(right ? kPidRightLabel : kPidLeftLabel, top, kLiveRows[field].label));
        mLive[field] = cncLiveField(right ? kPidRightBox : kPidLeftBox, top);
        addCncPart(*this, mLive[field]);
    }

    addIdleCallback(pidPageIdleCallback, this);
    // Loading comes last because it fills the boxes made above and adds or removes the rotary
    // ones. It also sets mLoaded, without which save stores nothing.
    load();
}

CncPidSetupWindow::~CncPidSetupWindow()
{
    // The callback was registered with a plain pointer to this page, so it has to go before the
    // page does; a later idle tick would otherwise use a destroyed object.
    removeIdleCallback(pidPageIdleCallback);
    releasePagePointer(gCncPidSetupWindow, this);
}

Control* CncPidSetupWindow::pairBox(Pair pair) const { return part(mAxis == 3 ? mRotary[pair] : mLinear[pair]); }

void CncPidSetupWindow::load()
{
    acceptInput();
    int32_t position = 0;
    for (int32_t i = 0; i < mAxisCount; ++i)
        if (mAxes[i] == mAxis)
            position = i;
    // The selector's value is its list position as text, not an axis number. With mAxes {0, 1, 3}
    // and Q shown, the position is 2.
    if (mSelector.isValid())
        mSelector->setValueText(QuickString(position));
    showAxis();
    // The shown velocity box: for Q the rotary one, as the linear box is not on the page then.
    clearChildFocus();
    if (Control* box = pairBox(kVelocity))
        box->setFocus(true);
}

void CncPidSetupWindow::showAxis()
{
    const bool rotary = mAxis == 3;
    for (int32_t pair = 0; pair < kPairCount; ++pair) {
        const CountPtr<Control>& gone = rotary ? mLinear[pair] : mRotary[pair];
        const CountPtr<Control>& shown = rotary ? mRotary[pair] : mLinear[pair];
        if (gone.isValid())
            removeChild(gone);
        // A change between two linear axes, such as X to Y, finds the right boxes already in
        // place; the check keeps them from being added a second time.
        if (shown.isValid() && !hasChild(shown))
            addChild(shown);
        if (shown.isValid())
            shown->setValueText(QuickString(pairValue(static_cast<Pair>(pair), mAxis)));
    }
    for (int32_t gain = 0; gain < kGainCount; ++gain)
        if (mGains[gain].isValid())
            mGains[gain]->setValueText(QuickString(long(gainValue(static_cast<Gain>(gain), mAxis))));
    if (mDrift.isValid())
        mDrift->setValueText(QuickString(gCncSettings.getDriftOffset(mAxis)));
    for (int32_t check = 0; check < kCheckCount; ++check)
        if (mChecks[check].isValid())
            mChecks[check]->setChecked(checkValue(static_cast<Check>(check), mAxis));
    // From here on the boxes hold the settings of mAxis, so save may write them back.
    mLoaded = true;
}

void CncPidSetupWindow::selectAxis()
{
    // Must run before mAxis changes: save picks both the boxes and the settings by mAxis, and
    // would otherwise store the old axis's values under the new one.
    save();
    const int32_t position = mSelector.isValid() ? mSelector->getValueText().toLong() : 0;
    // When no axis is under CNC, mAxisCount is 0 while the list still offers X and Y, so either
    // position ends up as axis 0. The range check also keeps an unexpected position from reading
    // past the packed axes.
    mAxis = position >= 0 && position < mAxisCount ? mAxes[position] : 0;
    showAxis();
    setDirty(true);
    gPaintScheduler.requestPaintIfNecessary();
}

void CncPidSetupWindow::save()
{
    if (!mLoaded)
        return;
    // A value still being typed counts: the selector and the buttons do not take it themselves.
    acceptInput();
    for (int32_t pair = 0; pair < kPairCount; ++pair) {
        double value = 0.0;
        Control* box = pairBox(static_cast<Pair>(pair));
        // An emptied or unreadable box is skipped and its setting stays as it was; the other boxes
        // are still stored. The gains and the drift offset below follow the same rule.
        if (box != nullptr && typedDouble(*box, value))
            storePair(static_cast<Pair>(pair), mAxis, value);
    }
    for (int32_t gain = 0; gain < kGainCount; ++gain) {
        int32_t value = 0;
        if (mGains[gain].isValid() && typedLong(*mGains[gain], value))
            storeGain(static_cast<Gain>(gain), mAxis, value);
    }
    double drift = 0.0;
    if (mDrift.isValid() && typedDouble(*mDrift, drift))
        gCncSettings.setDriftOffset(mAxis, drift);
    for (int32_t check = 0; check < kCheckCount; ++check)
        if (mChecks[check].isValid())
            storeCheck(static_cast<Check>(check), mAxis, mChecks[check]->isChecked());
    // Applied once, after all the setters, so the motion settings go out as a complete set instead
    // of field by field.
    gCncSettings.applyMotionSettings();
}

void CncPidSetupWindow::handleButton(int16_t id)
{
    // The entries are stored before the button acts, so Test already uses a distance that was
    // typed just before the press.
    save();
    switch (id) {
    case kTest: {
        enableOneAxis(mAxis);
        // Each press heads for the opposite end. With home 10 and distance 5, the first press goes
        // to 15 and flips the flag to true, the second goes back to 10. The flag is kept per axis,
        // so testing another axis in between does not disturb it.
        const bool direction = !mTestDirection[mAxis];
        const double target = gTestHomePosition[mAxis] + (direction ? gCncSettings.getTestDistance(mAxis) : 0.0);
        double counts = 0.0;
        // Without a coordinate system the target has no counts: nothing moves, the direction stays.
        if (!axisTargetCounts(mAxis, target, counts))
            return;
        // Stored only once the target could be converted, so a press that led nowhere is repeated
        // in the same direction next time.
        mTestDirection[mAxis] = direction;
        if (gCncBd != nullptr)
            gCncBd->motion().absoluteGotoAxis(mAxis, counts);
        return;
    }
    case kSetHome:
        // The home is taken in the same terms axisTargetCounts expects: an angle for Q, a part
        // coordinate for X, Y and Z. Each axis has its own slot, so setting one home leaves the
        // others alone.
        if (mAxis == 3) {
            gTestHomePosition[3] = gCoordinateConverter.getCurrentQ();
        } else {
            PosVec here;
            gCoordinateConverter.getPartPosition(here);
            gTestHomePosition[mAxis] = here.getComponent(mAxis);
        }
        return;
    // The zero voltage has to follow the save at the top, since a save ends the drift test. The
    // stored drift offset itself is not changed here.
    case kDriftTest:
        if (gCncBd != nullptr)
            gCncBd->motion().setDriftVoltage(mAxis, 0.0);
        showMessageBox(lookupText("DriftTestMsg"), MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindGrey, 10,
                       nullptr, true, 400, 170);
        return;
    case kStop:
        // Unlike Test, which works on the shown axis, this takes no notice of mAxis.
        switchCncOff();
        return;
    default:
        return;
    }
}

void CncPidSetupWindow::updateLiveValues()
{
    if (!cncLiveValuesShown(this))
        return;
    // Gathered as plain pointers in the order of kLiveRows, with null for a field that could not
    // be made.
    Control* fields[kLiveFieldCount];
    for (int32_t field = 0; field < kLiveFieldCount; ++field)
        fields[field] = part(mLive[field]);
    showLiveValues(mAxis, fields);
}

CountPtr<Control> makeCncPidSetupPage() { return CountPtr<Control>(new (std::nothrow) CncPidSetupWindow()); }

int32_t loadCncPidSetupCommand(ParamList&, ParamList&, ParamList&)
{
    if (gCncPidSetupWindow != nullptr)
        gCncPidSetupWindow->selectAxis();
    return 0;
}

int32_t pidButtonCommand(ParamList& input, ParamList&, ParamList&)
{
    // Parameter 0 carries the button's id. If it cannot be read, no button runs; the initial 0 is
    // not used as an id, though it equals kTest.
    int16_t id = 0;
    if (gCncPidSetupWindow != nullptr && input.getShort(0, id))
        gCncPidSetupWindow->handleButton(id);
    return 0;
}

void pidPageIdleCallback(void* userData)
{
    // userData is the page pointer handed to addIdleCallback in the constructor, so the cast must
    // keep to that same type.
    if (userData != nullptr)
        static_cast<CncPidSetupWindow*>(userData)->updateLiveValues();
}
