/*
 * Builds the joystick page, moves its values to and from gCncSettings, shows live voltages and
 * runs the calibration. Two idle callbacks do the work in the background: one refreshes the
 * voltage row as long as the page exists, the other runs during a calibration and widens the
 * extremes held in gJoystickTeachValues. teachJoystickCommand() drives the calibration through two
 * message boxes, stores the result and reloads the setup page. Controls are kept by axis number,
 * while their place on the screen follows the column.
 */
#include "cnc/CncJoystickPage.h"
#include "cnc/BusNames.h"

#include "axisbd/core/CncBd.h"
#include "cnc/CncPageParts.h"
#include "cnc/CncSettings.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/TimerCmdList.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "screens/core/MainWindow.h"
#include "string/QuickString.h"
#include "string/String.h"
#include "text/TextList.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/TextEditBox.h"

#include <new>

// Indexed by axis. teachJoystickCommand() resets the values, trackJoystickExtremes() widens them
// from the idle loop and storeJoystickTeach() copies them to the settings, so they have to outlive
// each of these calls.
std::array<JoystickTeachValues, 4> gJoystickTeachValues;

namespace {

using JoyPage = CncJoystickSetupWindow;

constexpr int32_t kJoyFont = 14;
constexpr int32_t kJoyFirstColumn = 165;
constexpr int32_t kJoyColumnStep = 110;
constexpr int32_t kJoyFirstRow = 20;
// Beyond any reading, so that the first reading replaces both.
constexpr double kJoyStartMin = 10.0;
// The minimum starting above the maximum also marks a channel that has had no reading, which
// storeJoystickTeach() tests for.
constexpr double kJoyStartMax = -10.0;

// Takes the position on the page, not the axis number: if axes 0 and 2 are shown, axis 2 is column
// 1 and starts at 165 + 110 = 275.
int32_t columnLeft(int32_t column) { return kJoyFirstColumn + kJoyColumnStep * column; }

CountPtr<Control> joyLabel(int32_t left, int32_t top, int32_t width, const char* key)
{
    return setupPageLabel(ScrRect(left, top, width, 30, ScrRect::kOriginSize), key, DeviceContext::kLeft, kJoyFont);
}

// Serves both the percentages the user types and, as read-only boxes, the calibration voltages
// that load() puts in.
CountPtr<Control> joyBox(int32_t left, int32_t top, bool readOnly)
{
    return cncNumberBox(ScrRect(left, top, 60, 26, ScrRect::kOriginSize), EditBox::kWholeNumber, 3, kJoyFont, "1",
                        "100", readOnly);
}

CountPtr<Control> voltageBox(int32_t left, int32_t top, int32_t axis)
{
    ScrContext context;
    return CountPtr<Control>(new (std::nothrow) TextEditBox(ScrRect(left, top, 60, 26, ScrRect::kOriginSize), context,
                                                            static_cast<int16_t>(axis), 10, false, 1, kCncEditLevel,
                                                            true, nullptr, false, false, false, nullptr, true));
}

// The setter is passed in so that one function covers the deadband and the three percentages. A
// box from which typedLong() gets no number leaves the stored value as it is.
void storeWhole(Control* box, int32_t axis, void (CncSettings::*setter)(int32_t, int32_t))
{
    int32_t value = 0;
    if (typedLong(box, value))
        (gCncSettings.*setter)(axis, value);
}

void joystickSetupIdleCallback(void* page)
{
    if (page != nullptr)
        static_cast<JoyPage*>(page)->showCurrentVoltages();
}

// The zeros are written first, so that without a board the caller still gets defined values. The
// result is what tells a real 0 V from no reading at all.
bool readVoltages(double volts[4])
{
    for (int32_t axis = 0; axis < 4; ++axis)
        volts[axis] = 0.0;
    return gCncBd != nullptr && gCncBd->readJoystickVoltages(volts);
}

// A failed read is dropped, or its zeros would count as stick positions. The two tests must stay
// independent: a first reading of 0.3 V has to replace both 10 and -10, and a later -4.8 V then
// lowers the minimum alone.
void trackJoystickExtremes(void*)
{
    double volts[4];
    if (!readVoltages(volts))
        return;
    for (int32_t axis = 0; axis < 4; ++axis) {
        JoystickTeachValues& v = gJoystickTeachValues[static_cast<size_t>(axis)];
        if (volts[axis] < v.min)
            v.min = volts[axis];
        if (volts[axis] > v.max)
            v.max = volts[axis];
    }
}

int32_t askJoystickTeach(const char* key)
{
    return showMessageBox(currentText(key), MessageBoxWindow::kOkCancel, MessageBoxWindow::kKindBlue, 10, nullptr, true,
                          400, 170);
}

// CNC control and the tracking callback come back however the calibration ends.
class JoystickTeachScope {
public:
    // The old state is read in the initialiser, before the body switches control off. The
    // destructor hands that value back, so control that was off beforehand stays off.
    JoystickTeachScope() : mCncWasOn(gCncSettings.isCncEnabled()) { gCncSettings.enableCnc(false); }
    ~JoystickTeachScope()
    {
        // Tracking ends before CNC control is given back.
        if (mTracking)
            removeIdleCallback(trackJoystickExtremes);
        gCncSettings.enableCnc(mCncWasOn);
    }
    // A copy would restore CNC control and remove the callback in its own destructor, possibly
    // while the calibration is still running.
    JoystickTeachScope(const JoystickTeachScope&) = delete;
    JoystickTeachScope& operator=(const JoystickTeachScope&) = delete;

    // Keeps the result of the registration, so that the destructor removes the callback only if it
    // was added.
    void startTracking() { mTracking = addIdleCallback(trackJoystickExtremes, nullptr); }

private:
    bool mCncWasOn;
    bool mTracking = false;
};

// The calibration of the channels that were read; a channel without a centre or without an
// extreme keeps what it had, since a silent board would store 0 V and an untracked channel the
// start values.
void storeJoystickTeach(bool centreRead)
{
    for (int32_t axis = 0; axis < 4; ++axis) {
        const JoystickTeachValues& v = gJoystickTeachValues[static_cast<size_t>(axis)];
        // centreRead stands for all four channels, so a failed centre read skips every one of
        // them. A channel still at its start values has 10 > -10 and is skipped too, while after a
        // single reading both extremes are equal and the channel is stored.
        if (!centreRead || v.min > v.max) {
            gOtLog << "Joystick teach: no readings for axis " << axis << ", calibration kept" << '\n';
            continue;
        }
        gCncSettings.setJoyCalMin(axis, v.min);
        gCncSettings.setJoyCalMax(axis, v.max);
        gCncSettings.setJoyCalCenter(axis, v.center);
    }
}

}  // namespace

// The layout is made by moving top down between rows. The helpers below capture it by reference
// and use its value at the time of the call, so a row's label and its controls must be added
// before top changes again.
CncJoystickSetupWindow::CncJoystickSetupWindow()
{
    CMD_Register(cmd::kTeachJoystick, teachJoystickCommand);
    addCncPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    const CncColumns columns = cncColumns();
    // The share row takes up space only if axis 2 or 3 has a column. With it the reversed row
    // stands at 125, without it at 95.
    const bool shares = columns.has(2) || columns.has(3);
    int32_t top = kJoyFirstRow;
    const auto rowLabel = [&](const char* key) { addCncPart(*this, joyLabel(10, top, 150, key)); };
    // The column c sets the position, but the control is filed under its axis, which lets
    // control() find it without knowing the columns.
    const auto letterRow = [&](Field field) {
        for (int32_t c = 0; c < columns.count; ++c) {
            const int32_t axis = columns.axes[c];
            addCncPart(*this, joyLabel(columnLeft(c), top, 25, cncAxisKey(axis)));
            mControls[field][static_cast<size_t>(axis)] = cncCheckBox(columnLeft(c) + 30, top);
        }
    };
    // The kCurrent row gets its own kind of box and takes no notice of readOnly.
    const auto boxRow = [&](Field field, bool readOnly) {
        for (int32_t c = 0; c < columns.count; ++c) {
            const int32_t axis = columns.axes[c];
            mControls[field][static_cast<size_t>(axis)] =
                field == kCurrent ? voltageBox(columnLeft(c), top, axis) : joyBox(columnLeft(c), top, readOnly);
        }
    };

    rowLabel("Enable");
    letterRow(kEnable);
    top += 30;
    rowLabel("Deadband");
    boxRow(kDeadband, false);
    if (shares) {
        top += 30;
        rowLabel("ShareWith");
        if (columns.has(2))
            mZShare = cncChoice(ScrRect(columnLeft(columns.columnOf(2)) + 10, top, 60, 30, ScrRect::kOriginSize),
                                cncShareList(2, columns), kJoyFont);
        if (columns.has(3))
            mQShare = cncChoice(ScrRect(columnLeft(columns.columnOf(3)) + 10, top, 60, 30, ScrRect::kOriginSize),
                                cncShareList(3, columns), kJoyFont);
    }
    top += 45;
    rowLabel("SetupAxisReversed");
    letterRow(kReversed);
    const struct {
        const char* key;
        Field field;
    } percents[] = {{"Normal", kNormal}, {"Fine", kFine}, {"Expo", kExpo}};
    for (const auto& row : percents) {
        top += 30;
        rowLabel(row.key);
        boxRow(row.field, false);
    }
    top += 60;
    mTeach = cncButton(250, top, 0, cmd::kTeachJoystick.text, "Teach");
    top += 75;
    const struct {
        const char* key;
        Field field;
    } volts[] = {{"Maxv", kMax}, {"Centerv", kCenter}, {"Minv", kMin}};
    for (const auto& row : volts) {
        rowLabel(row.key);
        boxRow(row.field, true);
        top += 30;
    }
    top += 15;
    rowLabel("Currentv");
    boxRow(kCurrent, true);

    // Entries for axes without a column are empty and are passed on as well, as are share
    // selectors that are not shown, so addCncPart() has to accept an empty pointer.
    for (const auto& field : mControls)
        for (const CountPtr<Control>& part : field)
            addCncPart(*this, part);
    addCncPart(*this, mZShare);
    addCncPart(*this, mQShare);
    addCncPart(*this, mTeach);

    addIdleCallback(joystickSetupIdleCallback, this);
    load();
}

// The callback was registered with this page's address and would go on using it after the page is
// gone.
CncJoystickSetupWindow::~CncJoystickSetupWindow() { removeIdleCallback(joystickSetupIdleCallback); }

// The axis is range-checked here, but field is used as an index unchecked and must be below
// kFieldCount.
Control* CncJoystickSetupWindow::control(Field field, int32_t axis) const
{
    if (axis < 0 || axis >= 4)
        return nullptr;
    const CountPtr<Control>& part = mControls[field][static_cast<size_t>(axis)];
    return part.isValid() ? &*part : nullptr;
}

// For axes 0 and 1 part refers to the Q selector, so the axis test in the return is what keeps it
// from being handed out for them.
Control* CncJoystickSetupWindow::shareChoice(int32_t axis) const
{
    const CountPtr<Control>& part = axis == 2 ? mZShare : mQShare;
    return (axis == 2 || axis == 3) && part.isValid() ? &*part : nullptr;
}

// Axes without a column keep their stored values. The calibration rows are not read back, since
// those values change through teachJoystickCommand().
void CncJoystickSetupWindow::save()
{
    acceptInput();
    CncSettings& s = gCncSettings;
    const CncColumns columns = cncColumns();
    for (int32_t c = 0; c < columns.count; ++c) {
        const int32_t axis = columns.axes[c];
        s.setEnableJoyAxis(axis, isCheckedBox(control(kEnable, axis)));
        storeWhole(control(kDeadband, axis), axis, &CncSettings::setJoyDeadband);
        s.setReverseJoyAxis(axis, isCheckedBox(control(kReversed, axis)));
        storeWhole(control(kNormal, axis), axis, &CncSettings::setJoyNormalPercent);
        storeWhole(control(kFine, axis), axis, &CncSettings::setJoyFinePercent);
        storeWhole(control(kExpo, axis), axis, &CncSettings::setJoyExpoPercent);
    }
    if (Control* z = shareChoice(2))
        s.setZJoyShare(choiceToStore(*z, s.getZJoyShare()));
    if (Control* q = shareChoice(3))
        s.setQJoyShare(choiceToStore(*q, s.getQJoyShare()));
    // Called once after the loop, so that the settings of all shown axes are complete by then.
    s.applyJoystickSettings();
}

// Fills every row but kCurrent, which is left to showCurrentVoltages().
void CncJoystickSetupWindow::load()
{
    acceptInput();
    clearChildFocus();
    const CncSettings& s = gCncSettings;
    const CncColumns columns = cncColumns();
    if (columns.count > 0)
        if (Control* first = control(kDeadband, columns.axes[0]))
            first->setFocus(true);
    for (int32_t c = 0; c < columns.count; ++c) {
        const int32_t axis = columns.axes[c];
        setCheckedBox(control(kEnable, axis), s.getEnableJoyAxis(axis));
        setCheckedBox(control(kReversed, axis), s.getReverseJoyAxis(axis));
        setBoxText(control(kDeadband, axis), QuickString(static_cast<long>(s.getJoyDeadband(axis))));
        setBoxText(control(kNormal, axis), QuickString(static_cast<long>(s.getJoyNormalPercent(axis))));
        setBoxText(control(kFine, axis), QuickString(static_cast<long>(s.getJoyFinePercent(axis))));
        setBoxText(control(kExpo, axis), QuickString(static_cast<long>(s.getJoyExpoPercent(axis))));
        setBoxText(control(kMax, axis), QuickString(s.getJoyCalMax(axis)));
        setBoxText(control(kCenter, axis), QuickString(s.getJoyCalCenter(axis)));
        setBoxText(control(kMin, axis), QuickString(s.getJoyCalMin(axis)));
    }
    if (Control* z = shareChoice(2))
        showChoice(*z, s.getZJoyShare());
    if (Control* q = shareChoice(3))
        showChoice(*q, s.getQJoyShare());
    setDirty(true);
}

void CncJoystickSetupWindow::showCurrentVoltages()
{
    // Tested before the read, so the board is not asked for voltages that nobody sees.
    if (!cncLiveValuesShown(this))
        return;
    double volts[4];
    // The result can be ignored here: without a board the boxes simply get the zeros that
    // readVoltages() wrote.
    readVoltages(volts);
    for (int32_t axis = 0; axis < 4; ++axis) {
        Control* box = control(kCurrent, axis);
        if (box == nullptr)
            continue;
        String text;
        text = volts[axis];
        trimNumber(text, 2);
        box->setText(text);
    }
}

// The first box is answered with the stick at its centre, and the extremes are collected while the
// second one is open. Cancelling either returns before storeJoystickTeach(), so the stored
// calibration stays. The scope is declared first so that each return undoes its changes.
int32_t teachJoystickCommand(ParamList&, ParamList&, ParamList&)
{
    JoystickTeachScope scope;
    if (askJoystickTeach("JoystickTeach1") != MessageBoxWindow::kAnswerOk)
        return 0;
    double volts[4];
    const bool centreRead = readVoltages(volts);
    // The extremes only ever widen during tracking, so they must be reset before it starts;
    // otherwise the range of an earlier calibration would be carried over.
    for (int32_t axis = 0; axis < 4; ++axis)
        gJoystickTeachValues[static_cast<size_t>(axis)] = {kJoyStartMin, kJoyStartMax, volts[axis]};
    scope.startTracking();
    if (askJoystickTeach("JoystickTeach2") != MessageBoxWindow::kAnswerOk)
        return 0;
    storeJoystickTeach(centreRead);
    // The settings have changed behind the boxes; without a reload an open joystick page would go
    // on showing the old calibration voltages.
    if (gSetupFrame.isValid()) {
        gSetupFrame->load();
        gSetupFrame->setDirty(true);
    }
    gPaintScheduler.requestPaintIfNecessary();
    return 0;
}

CountPtr<Control> makeCncJoystickPage() { return CountPtr<Control>(new (std::nothrow) CncJoystickSetupWindow); }
