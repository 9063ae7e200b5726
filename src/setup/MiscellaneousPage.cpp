/*
 * Moves touch-screen, display and message settings between the page's controls and their owners:
 * the setup settings, the image controller and the program manager. The constructor builds the
 * controls, publishes the page in a global pointer and calls load(); save() goes the other way,
 * taking over only entries that can be used. A save that changes the stored grid size ends by
 * starting a calibration. A finished calibration comes back through applyTouchCalibration(), which
 * leaves the pressure in its box for the next save().
 */
#include "setup/MiscellaneousPage.h"
#include "screens/core/BusNames.h"

#include "devices/InputEvents.h"
#include "devices/TouchScreen.h"
#include "graphicsapi/core/DeviceContext.h"
#include "misc/SetupSettings.h"
#include "programs/core/ProgramManager.h"
#include "setup/PageParts.h"
#include "setup/TouchScreenCalibration.h"
#include "ui/ButtonFace.h"
#include "ui/CycleListButton.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"
#include "ui/PaintScheduler.h"
#include "video/core/ImageController.h"

#include <initializer_list>
#include <limits>
#include <new>

SetupCenterMiscellaneousWindow* gSetupMiscellaneousWindow = nullptr;

namespace {

using Misc = SetupCenterMiscellaneousWindow;

constexpr int32_t kMiscFont = 14;
// The labels start at 10 and are 275 wide, so their right-justified text ends exactly where the
// values begin.
constexpr int32_t kMiscValueLeft = 285;

// The order matters: load() selects entry 1 for a setting that is on, and isYes() takes any number
// but 0 as yes. The null ends the list.
const char* const kMiscNoYes[] = {"ListNo", "ListYes", nullptr};

CountPtr<Control> miscBox(int32_t top, int32_t editType, int32_t length, int32_t width, int32_t level,
                          const char* minimum = nullptr, const char* maximum = nullptr)
{
    return CountPtr<Control>(new (std::nothrow) EditBox(
        ScrRect(kMiscValueLeft, top, width, 26, ScrRect::kOriginSize), 0, editType, length, false, false, kMiscFont,
        DeviceContext::kLeft, 0, level, nullptr, nullptr, false, true, minimum, maximum));
}

CountPtr<Control> miscChoice(int32_t row)
{
    // A choice is 30 high against a box's 26, so starting two pixels higher centres both on the
    // same line: for row 150 it covers 148 to 178, where a box would cover 150 to 176.
    return CountPtr<Control>(
        new (std::nothrow) CycleListButton(ScrRect(kMiscValueLeft, row - 2, 50, 30, ScrRect::kOriginSize), 0,
                                           kMiscNoYes, 0, DeviceContext::kLeft, kMiscFont, nullptr, 0, nullptr, 1));
}

// A missing control reads as no, which is why save() checks for null before it asks; otherwise an
// unbuilt row would switch its setting off.
bool isYes(Control* choice) { return choice != nullptr && choice->getValueText().toLong() != 0; }

// The same limits as the "3" and "4" given to the two grid boxes, checked again before a size is
// stored.
bool isGridSize(int32_t size) { return size >= 3 && size <= 4; }

}  // namespace

SetupCenterMiscellaneousWindow::SetupCenterMiscellaneousWindow()
{
    // Ties a label to its control. The top here places the label alone; the control gets its own
    // top where it is created, so moving a row means changing both numbers.
    struct Row {
        int32_t top;
        const char* label;
        Value value;
        bool raised;  // the label one pixel higher
    };
    // The controls are added in this order, which follows the page from top to bottom and not the
    // order of the enum.
    const Row rows[] = {
        {30, "AutoDroThreshold", kAutoDroThreshold, false},
        {90, "SetupScreenTsGridRows", kGridRows, false},
        {120, "SetupScreenTsGridCols", kGridCols, false},
        {150, "SetupShowTsCursor", kCursor, true},
        {210, "SetupTsRepeatDelay", kRepeatDelay, true},
        {240, "SetupPressure", kPressure, false},
        {270, "TouchZone", kTouchZone, false},
        {330, "SetupBacklight", kBrightness, false},
        {360, "ShowExtraTab", kExtraTab, true},
        {390, "ShowProgEndMsg", kEndMessage, true},
    };
    mValues[kAutoDroThreshold] = miscBox(30, EditBox::kUnsignedLength, 6, 120, 1);
    mValues[kGridRows] = miscBox(90, EditBox::kWholeNumber, 4, 48, 1, "3", "4");
    mValues[kGridCols] = miscBox(120, EditBox::kWholeNumber, 4, 48, 1, "3", "4");
    mValues[kCursor] = miscChoice(150);
    // Takes decimals because the delay is shown in seconds, though it is stored in whole
    // milliseconds.
    mValues[kRepeatDelay] = miscBox(210, EditBox::kDecimalText, 5, 72, 1);
    mValues[kPressure] = miscBox(240, EditBox::kWholeNumber, 6, 72, 1);
    mValues[kTouchZone] = miscBox(270, EditBox::kWholeNumber, 6, 72, 1);
    mValues[kBrightness] = miscBox(330, EditBox::kWholeNumber, 4, 48, 0);
    mValues[kExtraTab] = miscChoice(360);
    mValues[kEndMessage] = miscChoice(390);
    // Held as its own type at first, because setLabelSmallest() is called on the button before it
    // is stored as a plain Control.
    auto* calibrate = new (std::nothrow)
        TextButtonIcon(ScrRect(355, 90, 395, 150), 0, cmd::kCalibrateTouchScreen.text, nullptr, "Calibrate",
                       DeviceContext::kCentre, 16, 0, 0xFFFF, nullptr, false, false, 0, nullptr, nullptr, false, false);
    // A two-character Chinese or Japanese word is wider than the 40-pixel face at the label's size.
    if (calibrate != nullptr)
        calibrate->setLabelSmallest(12);
    mValues[kCalibrate] = calibrate;

    addPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    for (const Row& r : rows) {
        addPart(*this, pageLabel(ScrRect(10, r.raised ? r.top - 1 : r.top, 275, 30, ScrRect::kOriginSize), r.label,
                                 DeviceContext::kRight, kMiscFont));
        addPart(*this, mValues[r.value]);
    }
    // The button has no label row in the table, so it is added by itself.
    addPart(*this, mValues[kCalibrate]);
    gSetupMiscellaneousWindow = this;
    // Must come after the controls exist: load() skips each value whose control is missing.
    load();
}

SetupCenterMiscellaneousWindow::~SetupCenterMiscellaneousWindow()
{
    // Gets both the global and this page, since a page built later overwrites the global and may
    // still be in use when this one is destroyed.
    releasePagePointer(gSetupMiscellaneousWindow, this);
}

void SetupCenterMiscellaneousWindow::load()
{
    acceptInput();
    clearChildFocus();
    // The focus is set even when there are no settings to show.
    if (Control* threshold = value(kAutoDroThreshold))
        threshold->setFocus(true);
    if (!gSetupSettings.isValid())
        return;
    const SetupSettings& s = *gSetupSettings;
    // These three helpers pass over rows that were not built, so the list below needs no checks of
    // its own.
    const auto text = [this](Value which, const QuickString& shown) {
        if (Control* control = value(which))
            control->setValueText(shown);
    };
    const auto whole = [&text](Value which, int32_t shown) { text(which, QuickString(static_cast<int>(shown))); };
    const auto choice = [this](Value which, bool on) {
        if (Control* control = value(which))
            showChoice(*control, on ? 1 : 0);
    };
    text(kAutoDroThreshold, fifteenDecimals(s.getAutoDroThreshold()));
    whole(kBrightness, gImageController.getBacklight());
    whole(kGridRows, s.getTsGridRows());
    whole(kGridCols, s.getTsGridCols());
    choice(kCursor, s.isShowTsCursor());
    choice(kExtraTab, s.isShowExtraTab());
    choice(kEndMessage, gProgramManager.isShowEndMessage());
    // A stored 250 milliseconds is shown as 0.25; save() multiplies by 1000 again.
    text(kRepeatDelay, fifteenDecimals(s.getTsRepeatDelay() / 1000.0));
    whole(kPressure, s.getTsPressure());
    // A negative zone is shown as 0.
    whole(kTouchZone, s.getTouchZone() < 0 ? 0 : s.getTouchZone());
}

void SetupCenterMiscellaneousWindow::save()
{
    acceptInput();
    if (!gSetupSettings.isValid())
        return;
    SetupSettings& s = *gSetupSettings;
    double threshold = 0.0;
    if (boxValue(value(kAutoDroThreshold), threshold))
        s.setAutoDroThreshold(threshold);
    // Remembered before the setters run, as the comparison at the end decides whether to
    // calibrate.
    const int32_t rowsBefore = s.getTsGridRows();
    const int32_t colsBefore = s.getTsGridCols();
    int32_t n = 0;
    // An entry outside 3 to 4 is dropped and the stored size stays. Rows and columns are judged
    // separately, so one can change without the other.
    if (typedWhole(value(kGridRows), n) && isGridSize(n))
        s.setTsGridRows(n);
    if (typedWhole(value(kGridCols), n) && isGridSize(n))
        s.setTsGridCols(n);
    if (value(kCursor) != nullptr)
        s.setShowTsCursor(isYes(value(kCursor)));
    if (value(kExtraTab) != nullptr)
        s.setShowExtraTab(isYes(value(kExtraTab)));
    if (value(kEndMessage) != nullptr)
        gProgramManager.setShowEndMessage(isYes(value(kEndMessage)));
    QuickString typed;
    if (Control* delay = value(kRepeatDelay); delay != nullptr && typedValue(*delay, typed)) {
        const double milliseconds = typedNumber(typed) * 1000.0;
        // The range is checked before the cast, because converting a double that does not fit an
        // int32_t is undefined. A negative or too large delay leaves the old one in place.
        if (milliseconds >= 0.0 && milliseconds <= std::numeric_limits<int32_t>::max())
            s.setTsRepeatDelay(static_cast<int32_t>(milliseconds));
    }
    if (typedWhole(value(kBrightness), n))
        gImageController.setBacklight(n);
    if (typedWhole(value(kPressure), n))
        s.setTsPressure(n);
    if (typedWhole(value(kTouchZone), n))
        s.setTouchZone(n);
    // Runs after the touch setters above, so that it works from the new values.
    applyTouchSettings();
    acceptInput();
    clearChildFocus();
    if (Control* rows = value(kGridRows))
        rows->setFocus(true);
    // Compares what is stored, not what was typed: a rejected size or the same size entered again
    // starts no calibration.
    if (s.getTsGridRows() != rowsBefore || s.getTsGridCols() != colsBefore) {
        calibrateTouchScreenFromSetup();
        // A FINISH that caused this save does not leave setup after the calibration.
        gSetupLeaveAllowed = false;
    }
}

bool SetupCenterMiscellaneousWindow::keyPress(int32_t key)
{
    // The window and its children get the key first; WIDE2 starts a calibration only if none of
    // them used it.
    if (Window::keyPress(key))
        return true;
    if (key != kKeyWide2)
        return false;
    calibrateTouchScreen();
    gPaintScheduler.requestPaintIfNecessary();
    return true;
}

void SetupCenterMiscellaneousWindow::applyTouchCalibration(const uint8_t* grid, int32_t pressure)
{
    if (!gSetupSettings.isValid())
        return;
    gSetupSettings->setTsCalibrated();
    gSetupSettings->setTsOffsets(grid);
    // Comes after the flag and the grid are stored, so that both are in place when the settings
    // are applied.
    applyTouchSettings();
    // From here the pressure takes the same way as a typed one: save() reads the box and stores
    // it.
    if (Control* box = value(kPressure))
        box->setValueText(QuickString(static_cast<int>(pressure)));
}

CountPtr<Control> makeMiscellaneousPage()
{
    return CountPtr<Control>(new (std::nothrow) SetupCenterMiscellaneousWindow);
}
