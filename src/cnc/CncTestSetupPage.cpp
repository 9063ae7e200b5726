/*
 * Builds the CNC test page with one column per shown axis and runs its four buttons. A press
 * arrives as a bus command, which finds the page through gCncTestSetupWindow and passes the id to
 * handleButton; that saves the page first and then moves, sets the home or stops. Live values take
 * a separate path: an idle callback registered with the page's address refreshes them through
 * showLiveValues. The destructor has to undo both the callback and the global pointer.
 */
#include "cnc/CncTestSetupPage.h"
#include "cnc/BusNames.h"

#include "axisbd/core/AxisBd.h"
#include "axisbd/core/CncBd.h"
#include "cnc/CncPageParts.h"
#include "cnc/CncSettings.h"
#include "geometry/core/CoordinateConverter.h"
#include "misc/TimerCmdList.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "posvec/PosVec.h"
#include "string/QuickString.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"

#include <new>

CncTestSetupWindow* gCncTestSetupWindow = nullptr;

namespace {

constexpr int32_t kTestColumnStep = 110;
constexpr int32_t kTestDistanceTop = 320;
// The live rows from the top, 30 apart from 80, in the order of LiveField.
const char* const kTestLiveLabels[kLiveFieldCount] = {"CurrentPos",      "CurrentVelocity", "AverageVelocity",
                                                      "MaximumVelocity", "CurFollowError",  "MaxFollowError",
                                                      "CurrentVoltage"};
struct TestButton {
    const char* key;
    int32_t left;
    int32_t fontSize;
};
// The position in this table is the id the button sends, so the order must match the cases in
// handleButton.
const TestButton kTestButtons[] = {{"Test", 80, 14}, {"Random", 200, 14}, {"SetHome", 320, 14}, {"Stop!", 510, 16}};

}  // namespace

CncTestSetupWindow::CncTestSetupWindow()
{
    gCncTestSetupWindow = this;
    // The bus keeps a name's first registration; each run of the program starts its own.
    CMD_Register(cmd::kCncTestButtonHandler, cncTestButtonCommand);
    mAxisCount = cncPageAxes(mAxes);

    addCncPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    addCncPart(*this, cncLabel(10, 20, 180, 30, "Enable"));
    // Columns are placed by k but the controls are stored by axis. With X, Y and Q shown, Q is the
    // third column (k = 2, left 235 + 220 = 455) and its check box is mEnable[3]. Slots of axes
    // that are not shown stay empty.
    for (int32_t k = 0; k < mAxisCount; ++k) {
        const int32_t axis = mAxes[k];
        addCncPart(*this, cncLabel(205 + kTestColumnStep * k, 20, 25, 30, cncAxisKey(axis)));
        mEnable[axis] = cncCheckBox(235 + kTestColumnStep * k, 20);
        addCncPart(*this, mEnable[axis]);
    }
    for (int32_t field = 0; field < kLiveFieldCount; ++field) {
        const int32_t top = 80 + 30 * field;
        addCncPart(*this, cncLabel(10, top, 180, 30, kTestLiveLabels[field]));
        for (int32_t k = 0; k < mAxisCount; ++k) {
            mLive[field][mAxes[k]] = cncLiveField(195 + kTestColumnStep * k, top);
            addCncPart(*this, mLive[field][mAxes[k]]);
        }
    }
    addCncPart(*this, cncLabel(10, kTestDistanceTop, 180, 30, "TestDistance"));
    for (int32_t k = 0; k < mAxisCount; ++k) {
        const int32_t axis = mAxes[k];
        // The limits are the same for every axis, but Q takes an angle where the others take a
        // length.
        mDistance[axis] = cncBox(195 + kTestColumnStep * k, kTestDistanceTop,
                                 axis == 3 ? EditBox::kAngle : EditBox::kLength, 12, "-10000.0", "10000.0");
        addCncPart(*this, mDistance[axis]);
    }
    for (int16_t id = 0; id < 4; ++id)
        addCncPart(*this, cncButton(kTestButtons[id].left, kTestDistanceTop + 40, id, cmd::kCncTestButtonHandler.text,
                                    kTestButtons[id].key, kTestButtons[id].fontSize));

    // Registered once the live fields exist, because the callback fills them.
    addIdleCallback(testPageIdleCallback, this);
    load();
}

CncTestSetupWindow::~CncTestSetupWindow()
{
    // The callback holds this page's address, so it must be gone before the page is.
    removeIdleCallback(testPageIdleCallback);
    releasePagePointer(gCncTestSetupWindow, this);
}

void CncTestSetupWindow::load()
{
    acceptInput();
    for (int32_t k = 0; k < mAxisCount; ++k) {
        const int32_t axis = mAxes[k];
        if (mDistance[axis].isValid())
            mDistance[axis]->setValueText(QuickString(gCncSettings.getTestDistance(axis)));
        if (mEnable[axis].isValid())
            mEnable[axis]->setChecked(gCncSettings.getCncEnable(axis));
    }
}

void CncTestSetupWindow::save()
{
    // Every button press comes through save, so any of them ends a running random test before the
    // settings under it change.
    if (gRandomMoveTest.isRunning())
        gRandomMoveTest.stop();
    // A distance still being typed counts: the buttons do not take it themselves.
    acceptInput();
    for (int32_t k = 0; k < mAxisCount; ++k) {
        const int32_t axis = mAxes[k];
        double distance = 0.0;
        // Text that does not parse leaves the stored distance as it was.
        if (mDistance[axis].isValid() && typedDouble(*mDistance[axis], distance))
            gCncSettings.setTestDistance(axis, distance);
        if (mEnable[axis].isValid())
            gCncSettings.setCncEnable(axis, mEnable[axis]->isChecked());
    }
    // Comes after the loop because setCncEnable only stores; the board hears nothing until this
    // call.
    gCncSettings.enableCnc(true);
}

void CncTestSetupWindow::handleButton(int16_t id)
{
    save();
    bool enabled[4] = {};
    // Read back from the settings and not from the check boxes, so an axis that is not under CNC
    // counts as off even when ticked.
    for (int32_t k = 0; k < mAxisCount; ++k)
        enabled[mAxes[k]] = gCncSettings.getCncEnable(mAxes[k]);
    switch (id) {
    case kTest: {
        // Test alternates between two targets: with home 10 and distance 25 the presses go to 35,
        // 10, 35 and so on. The flipped value stays local until the targets have converted.
        const bool direction = !mTestDirection;
        PosVec position;
        // Starting from the present position keeps an axis that is not enabled where it is.
        gCoordinateConverter.getPartPosition(position);
        for (int32_t axis = 0; axis < 3; ++axis)
            if (enabled[axis])
                position.setComponent(axis,
                                      gTestHomePosition[axis] + (direction ? gCncSettings.getTestDistance(axis) : 0.0));
        const double q = enabled[3] ? gTestHomePosition[3] + (direction ? gCncSettings.getTestDistance(3) : 0.0)
                                    : gCoordinateConverter.getCurrentQ();
        double counts[4];
        // Without a coordinate system the targets have no counts: nothing moves, the direction stays.
        if (!testPositionToCounts(position, counts) || !testAngleToCounts(q, counts[3]))
            return;
        mTestDirection = direction;
        // The axes are switched on before the move is commanded.
        switchCncOn(enabled);
        if (gCncBd != nullptr)
            gCncBd->motion().absoluteGoto(counts[0], counts[1], counts[2], counts[3]);
        return;
    }
    case kRandom:
        // The check boxes only decide what is switched on here; start takes its ranges from all
        // shown axes.
        switchCncOn(enabled);
        gRandomMoveTest.start();
        return;
    case kSetHome: {
        PosVec here;
        gCoordinateConverter.getPartPosition(here);
        // Home is taken for all four axes, whatever is enabled. The array is shared, so live
        // positions measured from it restart at zero everywhere.
        for (int32_t axis = 0; axis < 3; ++axis)
            gTestHomePosition[axis] = here.getComponent(axis);
        gTestHomePosition[3] = gCoordinateConverter.getCurrentQ();
        return;
    }
    case kStop:
        switchCncOff();
        return;
    default:
        return;
    }
}

void CncTestSetupWindow::updateLiveValues()
{
    // Returns before the board is queried, so a page whose values are not shown costs no waiting
    // and adds no samples to the averages.
    if (!cncLiveValuesShown(this))
        return;
    for (int32_t k = 0; k < mAxisCount; ++k) {
        Control* fields[kLiveFieldCount];
        for (int32_t field = 0; field < kLiveFieldCount; ++field)
            fields[field] = part(mLive[field][mAxes[k]]);
        showLiveValues(mAxes[k], fields);
    }
}

CountPtr<Control> makeCncTestSetupPage() { return CountPtr<Control>(new (std::nothrow) CncTestSetupWindow()); }

int32_t cncTestButtonCommand(ParamList& input, ParamList&, ParamList&)
{
    int16_t id = 0;
    // A press that arrives after the page is gone, or without an id, is dropped; the command
    // returns 0 either way.
    if (gCncTestSetupWindow != nullptr && input.getShort(0, id))
        gCncTestSetupWindow->handleButton(id);
    return 0;
}

void testPageIdleCallback(void* userData)
{
    // The cast must name the same type that the constructor passed as this, since a void pointer
    // carries no type to check.
    if (userData != nullptr)
        static_cast<CncTestSetupWindow*>(userData)->updateLiveValues();
}
