/*
 * Edits the SLEC table of one axis, one station at a time, as a pair of standard and observed
 * values plus an offset and an on/off state. The axis and station kept in gSetupSettings decide
 * what is shown; showCurrentStation fills the boxes and remembers the station and pair it showed.
 * Saving compares the boxes with that memory and writes changes to gSlecSet, so it must run before
 * the axis or station moves on. Two commands reach the page through gSetupSlecWindow while setup
 * is active.
 */
#include "setup/SlecPage.h"

#include "clientex/BusNames.h"
#include "errorcomp/Slec.h"
#include "geometry/core/CoordinateConverter.h"
#include "graphicsapi/core/DeviceContext.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "screens/core/BusNames.h"
#include "screens/core/MainState.h"
#include "setup/BusNames.h"
#include "setup/PageParts.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/CycleListButton.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"

#include <cmath>
#include <initializer_list>
#include <new>

SetupCenterSLECWindow* gSetupSlecWindow = nullptr;

namespace {

constexpr int32_t kSlecFont = 14;
constexpr int32_t kSlecValueLeft = 160;
constexpr int32_t kSlecButtonLeft = 300;
constexpr int32_t kSlecEnterKey = 16;
// The highest number that fits the station box, which takes four characters.
constexpr int32_t kLastStation = 9999;

const char* const kSlecOffOn[] = {"ListOff", "ListOn", nullptr};

// The axis entries the machine has, each with its table number.
struct SlecAxisList {
    // Room for four axes and a null end mark; entries from count on stay null.
    const char* items[5] = {};
    int32_t tables[4] = {};
    int32_t count = 0;
};

// An entry's position and its table number differ when Z is absent but Q is present: X, Y and Q
// stand at 0, 1 and 2, while their tables are 0, 1 and 3. Code that talks to the choice needs the
// position, code that talks to gSlecSet the table number.
SlecAxisList slecAxisList()
{
    SlecAxisList list;
    const auto add = [&list](const char* key, int32_t table) {
        list.items[list.count] = key;
        list.tables[list.count] = table;
        ++list.count;
    };
    add("ListX", 0);
    add("ListY", 1);
    if (gSystemConfig.isZAxisEnabled())
        add("ListZ", 2);
    if (gSystemConfig.isQAxisEnabled())
        add("ListQ", 3);
    return list;
}

// The entry position of a table number; -1 when the choice does not list it.
int32_t slecEntryOf(int32_t table)
{
    // With X, Y and Q only, table 3 gives 2 and table 2 gives -1.
    const SlecAxisList list = slecAxisList();
    for (int32_t i = 0; i < list.count; ++i)
        if (list.tables[i] == table)
            return i;
    return -1;
}

// The choice keeps the lists' texts: one list per machine kind, made once.
const char* const* slecAxisItems()
{
    static const char* const kXY[] = {"ListX", "ListY", nullptr};
    static const char* const kXYZ[] = {"ListX", "ListY", "ListZ", nullptr};
    static const char* const kXYQ[] = {"ListX", "ListY", "ListQ", nullptr};
    static const char* const kXYZQ[] = {"ListX", "ListY", "ListZ", "ListQ", nullptr};
    // These tests and the order of the texts must agree with slecAxisList, because the position
    // picked in the choice is looked up there.
    const bool z = gSystemConfig.isZAxisEnabled();
    const bool q = gSystemConfig.isQAxisEnabled();
    return z ? (q ? kXYZQ : kXYZ) : (q ? kXYQ : kXY);
}

CountPtr<Control> slecLabel(int32_t top, const char* key)
{
    // Left 10 plus width 150 ends the right-aligned text at 160, where the value column begins.
    return pageLabel(ScrRect(10, top, 150, 30, ScrRect::kOriginSize), key, DeviceContext::kRight, kSlecFont);
}

CountPtr<Control> slecChoice(int32_t top, const char* const* items, const char* command)
{
    return CountPtr<Control>(new (std::nothrow)
                                 CycleListButton(ScrRect(kSlecValueLeft, top, 96, 30, ScrRect::kOriginSize), 0, items,
                                                 0, DeviceContext::kLeft, kSlecFont, command, 0, nullptr, 1));
}

CountPtr<Control> slecBox(int32_t top, int32_t width, int32_t editType, int32_t length)
{
    return CountPtr<Control>(new (std::nothrow) EditBox(
        ScrRect(kSlecValueLeft, top, width, 26, ScrRect::kOriginSize), 0, editType, length, false, false, kSlecFont,
        DeviceContext::kLeft, 0, 1, nullptr, nullptr, false, true, nullptr, nullptr));
}

CountPtr<Control> slecButton(int32_t top, const char* command, const char* key, int32_t level, const char* enabled)
{
    return CountPtr<Control>(new (std::nothrow) TextButtonIcon(
        ScrRect(kSlecButtonLeft, top, 106, 49, ScrRect::kOriginSize), 0, command, nullptr, key, DeviceContext::kCentre,
        12, 0, 0xFFFF, nullptr, false, false, level, nullptr, enabled, false, false));
}

int32_t slecClampedStation(int32_t station)
{
    // For example -5 becomes 0 and 12000 becomes 9999.
    return station < 0 ? 0 : (station > kLastStation ? kLastStation : station);
}

}  // namespace

SetupCenterSLECWindow::SetupCenterSLECWindow()
{
    addPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    addPart(*this, slecLabel(85, "SetupSLECAxis"));
    // The choice carries the reload command, which comes back to reloadAxis through the page
    // pointer.
    mAxis = slecChoice(85, slecAxisItems(), cmd::kReloadSlecSetup.text);
    addPart(*this, mAxis);
    addPart(*this, slecLabel(115, "SetupSLECEnabled"));
    // No command here: the new state waits in the choice until the next save.
    mEnable = slecChoice(115, kSlecOffOn, nullptr);
    addPart(*this, mEnable);
    addPart(*this, slecLabel(175, "SetupSLECStation"));
    mStationBox = slecBox(175, 60, EditBox::kWholeNumber, 4);
    addPart(*this, mStationBox);
    addPart(*this, slecLabel(205, "SetupSLECStandard"));
    mStandard = slecBox(205, 120, EditBox::kLength, 10);
    addPart(*this, mStandard);
    addPart(*this, slecLabel(235, "SetupSLECObserved"));
    mObserved = slecBox(235, 120, EditBox::kLength, 10);
    addPart(*this, mObserved);
    addPart(*this, slecLabel(295, "SetupSLECMZOffset"));
    mOffset = slecBox(295, 120, EditBox::kLength, 10);
    addPart(*this, mOffset);
    addPart(*this, slecButton(55, cmd::kSaveSlec.text, "Save", 1, cmd::kUsbDriveInstalled.text));
    addPart(*this, slecButton(115, cmd::kLoadSlec.text, "Load", 1, cmd::kUsbDriveInstalled.text));
    addPart(*this, slecButton(208, cmd::kSlecUseFeature.text, "UseFeature", 0, nullptr));
    gSetupSlecWindow = this;
    // Comes last, because showCurrentStation gives up when one of the parts it fills is absent.
    load();
}

// A page that rebuilds the list from its own save can die after its successor has set the pointer,
// so the page passes itself along instead of simply clearing it.
SetupCenterSLECWindow::~SetupCenterSLECWindow() { releasePagePointer(gSetupSlecWindow, this); }

int32_t SetupCenterSLECWindow::shownAxis() const
{
    const int32_t stored = gSetupSettings.isValid() ? gSetupSettings->getSlecAxis() : 0;
    // The stored axis may not exist on this machine: a stored 2 without a Z axis is shown as 0.
    // The setting itself is left alone. Showing and saving both ask here, so they work on the same
    // table.
    return slecEntryOf(stored) >= 0 ? stored : 0;
}

void SetupCenterSLECWindow::load()
{
    acceptInput();
    clearChildFocus();
    // The station box gets the focus because focusNext changes station only while that box has it.
    if (Control* station = stationBox())
        station->setFocus(true);
    showCurrentStation();
}

void SetupCenterSLECWindow::showCurrentStation()
{
    if (!gSetupSettings.isValid() || axisChoice() == nullptr || enableChoice() == nullptr || stationBox() == nullptr ||
        standardBox() == nullptr || observedBox() == nullptr || offsetBox() == nullptr)
        return;
    const int32_t axis = shownAxis();
    const Slec& table = gSlecSet.axis(axis);
    showChoice(*axisChoice(), slecEntryOf(axis));
    showChoice(*enableChoice(), table.isEnabled() ? 1 : 0);
    mStation = slecClampedStation(gSetupSettings->getSlecCurStation(axis));
    stationBox()->setValueText(QuickString(static_cast<long>(mStation)));
    double standard = 0.0;
    double observed = 0.0;
    table.getPair(mStation, standard, observed);
    // The reference for storePair, which writes the pair only when a box differs from these.
    mShownStandard = standard;
    mShownObserved = observed;
    standardBox()->setValueText(QuickString(standard));
    observedBox()->setValueText(QuickString(observed));
    offsetBox()->setValueText(QuickString(table.getOffset()));
}

// False means one thing only, a standard out of order; an unchanged pair counts as success and
// writes nothing.
bool SetupCenterSLECWindow::storePair(int32_t axis)
{
    Slec& table = gSlecSet.axis(axis);
    double standard = mShownStandard;
    double observed = mShownObserved;
    boxValue(standardBox(), standard);
    boxValue(observedBox(), observed);
    if (standard == mShownStandard && observed == mShownObserved)
        return true;
    // Writing the table cuts it at the first standard not above its predecessor's, losing that
    // station and every later one.
    const int32_t count = table.getCount();
    double before = 0.0;
    double after = 0.0;
    double unused = 0.0;
    // With standards 0, 10 and 20 in stations 0 to 2, station 1 accepts 15 but refuses 0 and 20,
    // since equal values fail too. Station 3 would be an append and must exceed 20. Station 0 has
    // no predecessor, so mStation is tested before getPair is asked for the one below.
    const bool hasBefore = mStation > 0 && table.getPair(mStation - 1, before, unused) >= 0;
    const bool hasAfter = table.getPair(mStation + 1, after, unused) >= 0;
    // An append must lie above the last station, an edit between its neighbours.
    if (mStation <= count && ((hasBefore && !(standard > before)) || (hasAfter && !(standard < after))))
        return false;
    table.setPair(mStation, standard, observed);
    return true;
}

void SetupCenterSLECWindow::save()
{
    acceptInput();
    if (!gSetupSettings.isValid() || enableChoice() == nullptr || standardBox() == nullptr ||
        observedBox() == nullptr || offsetBox() == nullptr)
        return;
    const int32_t axis = shownAxis();
    Slec& table = gSlecSet.axis(axis);
    table.setEnabled(choiceToStore(*enableChoice(), table.isEnabled() ? 1 : 0));
    // The result is kept for later instead of returning at once, so the on/off state and the
    // offset are stored even when the pair is refused.
    const bool inOrder = storePair(axis);
    double offset = 0.0;
    if (boxValue(offsetBox(), offset))
        table.setOffset(offset);
    gSlecSet.saveToSram();
    if (!inOrder) {
        // Keeps setup open when this save came from the FINISH key, so that the user can correct
        // the standard.
        gSetupLeaveAllowed = false;
        showMessageBox(currentText("SlecOrderRefused"), MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindYellow,
                       EditBox::kLength, nullptr, true, 400, 170);
    }
}

bool SetupCenterSLECWindow::focusNext()
{
    Control* station = stationBox();
    if (station != nullptr && station->hasFocus() && gSetupSettings.isValid()) {
        QuickString typed;
        const bool given = typedValue(*station, typed);
        const auto wanted = static_cast<int32_t>(typed.toLong());
        if (given && wanted != mStation) {
            // Saves while mStation still names the old station. If the station moved first, the
            // values in the boxes would be written to the wrong one. Typing the number already
            // shown skips all of this.
            save();
            gSetupSettings->setSlecCurStation(shownAxis(), slecClampedStation(wanted));
            showCurrentStation();
            clearChildFocus();
            // Restored so that the focusNext call at the end moves on from the station box.
            station->setFocus(true);
            repaintValues();
        }
    }
    return Window::focusNext();
}

void SetupCenterSLECWindow::repaintValues()
{
    for (Control* control : {axisChoice(), enableChoice(), stationBox(), standardBox(), observedBox(), offsetBox()})
        if (control != nullptr)
            control->setDirty(true);
    gPaintScheduler.flush();
}

void SetupCenterSLECWindow::reloadAxis()
{
    // The choice already shows the new axis, but shownAxis still reads the stored one, so the
    // boxes are saved to the axis they belong to. The setting must change only after this.
    save();
    if (axisChoice() == nullptr || !gSetupSettings.isValid())
        return;
    const SlecAxisList list = slecAxisList();
    const auto entry = static_cast<int32_t>(axisChoice()->getValueText().toLong());
    // The position is turned into a table number: entry 2 is table 3 on a machine with Q and no Z.
    // A position outside the list falls back to X.
    gSetupSettings->setSlecAxis(entry >= 0 && entry < list.count ? list.tables[entry] : 0);
    showCurrentStation();
    repaintValues();
}

void SetupCenterSLECWindow::useFeature()
{
    keyPress(kSlecEnterKey);
    if (standardBox() == nullptr || observedBox() == nullptr || offsetBox() == nullptr)
        return;
    double observed = 0.0;
    // A missing or zero observed value starts out equal to the standard, so the save below has a
    // complete pair to store.
    if (!boxValue(observedBox(), observed) || observed == 0.0)
        observedBox()->setValueText(QuickString(standardBox()->getValue()));
    // The typed pair has to be in gSlecSet before calibrate works on that station.
    save();
    const int32_t axis = shownAxis();
    // Only X, Y and Z have a stage coordinate to take; for Q the work ends with the pair saved.
    if (axis > 2)
        return;
    PosVec stage;
    // The offset comes from the part's origin: the point (0, 0, 0) is converted to a stage
    // position and the coordinate of this axis is used.
    if (!CoordinateConverter().partToSlecStagePosition(PosVec(0.0, 0.0, 0.0), stage, axis))
        return;
    const double zero = axis == 0 ? stage.x() : (axis == 1 ? stage.y() : stage.z());
    offsetBox()->setValueText(QuickString(zero));
    offsetBox()->setDirty(true);
    double offset = 0.0;
    // Set directly, since the save above ran with the earlier offset and calibrate follows at
    // once.
    if (boxValue(offsetBox(), offset))
        gSlecSet.axis(axis).setOffset(offset);
    double value = 0.0;
    if (!gSlecSet.calibrate(axis, mStation, value))
        return;
    // Put into the box, where storePair reads it at the next save. When calibrate fails the box
    // keeps its value, though the new offset stays.
    observedBox()->setValueText(QuickString(value));
    observedBox()->setDirty(true);
    gPaintScheduler.requestPaintIfNecessary();
}

CountPtr<Control> makeSlecPage() { return CountPtr<Control>(new (std::nothrow) SetupCenterSLECWindow); }

namespace {

// The page lives on in the item list after setup is closed, so the pointer alone does not show
// that it may be used.
SetupCenterSLECWindow* activeSlecPage() { return gSetupActive ? gSetupSlecWindow : nullptr; }

}  // namespace

int32_t reloadSlecSetupCommand(ParamList&, ParamList&, ParamList&)
{
    if (SetupCenterSLECWindow* page = activeSlecPage())
        page->reloadAxis();
    return 0;
}

int32_t slecUseFeatureCommand(ParamList&, ParamList&, ParamList&)
{
    if (SetupCenterSLECWindow* page = activeSlecPage())
        page->useFeature();
    return 0;
}
