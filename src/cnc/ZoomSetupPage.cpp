/*
 * Lays out the zoom setup page and carries its values to and from gZoom. The constructor places
 * the controls, registers two bus commands and fills the page; the commands reach it later through
 * gZoomSetupWindow and end in nextPosition or handleButton. save reads the controls into gZoom's
 * setters, and load overwrites the controls with what gZoom holds. Both work on the table entry
 * that mPositionNumber selects, so a step to another position has to save before the number
 * changes and load after it.
 */
#include "cnc/ZoomSetupPage.h"
#include "cnc/BusNames.h"

#include "cnc/CncPageParts.h"
#include "cnc/Zoom.h"
#include "graphicsapi/core/DeviceContext.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "screens/core/MainState.h"
#include "string/QuickString.h"
#include "string/String.h"
#include "ui/ButtonFace.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"

#include <cstdio>
#include <new>

ZoomSetupWindow* gZoomSetupWindow = nullptr;

namespace {

using ZoomPage = ZoomSetupWindow;

// Slot n of the number block lies at 50 + 30 * (n / 2): slots 4 and 5 share the top 110.
constexpr int32_t kZoomRowTop = 50;
constexpr int32_t kZoomRowStep = 30;
constexpr int32_t kZoomLeftLabel = 10;
constexpr int32_t kZoomRightLabel = 320;
constexpr int32_t kZoomControlOffset = 185;
constexpr int32_t kZoomBlockGap = 60;
// The position block's labels stand in from the left edge, leaving the New button room.
constexpr int32_t kZoomPositionLabel = 100;
// The step time the board can run; another value is not stored.
constexpr double kShortestStep = 0.0001;
constexpr double kLongestStep = 2.0;

// The list index counts from 0 and the number of limits from 1, so save adds 1 to the choice and
// load takes 1 off.
const char* const kZoomLimitList[] = {"ListStop1", "ListStop2", nullptr};

// The number rows in reading order: label key, box, column (0 left, 1 right).
struct ZoomNumberRow {
    const char* label;
    ZoomPage::Box box;
};
// The order here sets only the place on the page; the box member ties a row to its setting. Seven
// rows fill slots 0 to 6, which leaves slot 7, on the right, to the first check row.
const ZoomNumberRow kZoomNumberRows[] = {
    {"ZoomMaxVel", ZoomPage::kMaxVelocity},        {"SingleStepTime", ZoomPage::kStepTime},
    {"MaxCounts", ZoomPage::kMaxCounts},           {"ZoomTimeout", ZoomPage::kTimeout},
    {"BacklashCounts", ZoomPage::kBacklashCounts}, {"ParkPosition", ZoomPage::kParkPosition},
    {"LimitBacklash", ZoomPage::kLimitBacklash},
};
// After the last number box: the check boxes and the selector (check -1), in reading order.
struct ZoomCheckRow {
    const char* label;
    int32_t check;
};
const ZoomCheckRow kZoomCheckRows[] = {
    {"BacklashUp", ZoomPage::kBacklashUp},       {"NumLimits", -1},
    {"MotorReversed", ZoomPage::kMotorReversed}, {"SwappedLimits", ZoomPage::kSwappedLimits},
    {"Limit1High", ZoomPage::kLimit1High},       {"StepAndDir", ZoomPage::kStepAndDir},
    {"Limit2High", ZoomPage::kLimit2High},
};

int32_t slotLeft(int32_t slot) { return slot % 2 == 0 ? kZoomLeftLabel : kZoomRightLabel; }

// A whole number to its setter; an emptied box keeps the stored value.
void storeLong(Control* box, void (Zoom::*setter)(int32_t))
{
    int32_t value = 0;
    if (typedLong(box, value))
        (gZoom.*setter)(value);
}

String numberText(int32_t value)
{
    // The longest 32-bit value, -2147483648, needs 11 characters and the terminator, so 16 is
    // enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(value));
    return String(text);
}

}  // namespace

ZoomSetupWindow::ZoomSetupWindow()
{
    // The commands carry no page, so they find it through this pointer and do nothing while it is
    // null.
    gZoomSetupWindow = this;
    // The bus keeps a name's first registration; each run of the program starts its own.
    CMD_Register(cmd::kIncrementZoomPosition, incrementZoomPositionCommand);
    CMD_Register(cmd::kZoomButtonHandler, zoomButtonCommand);
    addCncPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));

    // The slot runs on through both tables: even slots stand left, odd ones right.
    int32_t slot = 0;
    for (const ZoomNumberRow& row : kZoomNumberRows) {
        const int32_t left = slotLeft(slot);
        const int32_t top = kZoomRowTop + kZoomRowStep * (slot / 2);
        addCncPart(*this, cncLabel(left, top, 180, 30, row.label));
        // The text limits repeat kShortestStep and kLongestStep, which save checks again; a change
        // to one pair needs the same change to the other.
        mBoxes[row.box] = row.box == kStepTime
                              ? cncBox(left + kZoomControlOffset, top, EditBox::kDecimalText, 6, "0.0001", "2.0")
                              : cncBox(left + kZoomControlOffset, top, EditBox::kWholeNumber, 6, nullptr, nullptr);
        addCncPart(*this, mBoxes[row.box]);
        ++slot;
    }
    // The last number row may hold a check box on its right; the next full row stands apart.
    int32_t top = kZoomRowTop + kZoomRowStep * ((slot - 1) / 2);
    for (const ZoomCheckRow& row : kZoomCheckRows) {
        // A new row begins only at an even slot. Slot 7 stays at 140 beside the last number box,
        // slot 8 drops by the block gap to 200, and slots 10 and 12 follow at 230 and 260.
        if (slot % 2 == 0)
            top += slot == 8 ? kZoomBlockGap : kZoomRowStep;
        const int32_t left = slotLeft(slot);
        addCncPart(*this, cncLabel(left, top, 180, 30, row.label));
        // The check for -1 comes before the index, so the selector's row never reaches into
        // mChecks. Being a reference, control fills the page's own member, which save and load
        // read later.
        CountPtr<Control>& control = row.check < 0 ? mNumLimits : mChecks[row.check];
        control = row.check < 0 ? cncChoice(ScrRect(left + kZoomControlOffset, top, 100, 26, ScrRect::kOriginSize),
                                            kZoomLimitList, kCncTextSize)
                                : cncCheckBox(left + kZoomControlOffset, top);
        addCncPart(*this, control);
        ++slot;
    }

    top += kZoomBlockGap;
    addCncPart(*this, cncLabel(kZoomPositionLabel, top, 180, 30, "ZoomPosition"));
    // Any level steps through the positions.
    mPositionButton = CountPtr<Control>(new (std::nothrow) TextButtonIcon(
        ScrRect(kZoomPositionLabel + kZoomControlOffset, top, 100, 30, ScrRect::kOriginSize), 0,
        cmd::kIncrementZoomPosition.text, nullptr, numberText(1), DeviceContext::kCentre, kCncTextSize, 0, 0xFFFF,
        nullptr, false));
    addCncPart(*this, mPositionButton);
    top += kZoomRowStep + 10;
    // The third argument is the id that handleButton switches on: 0 New, 1 Goto, 2 Home, 3 Stop.
    addCncPart(*this, cncButton(0, top, 0, cmd::kZoomButtonHandler.text, "New"));
    addCncPart(*this, cncLabel(kZoomPositionLabel, top, 180, 30, "Counts"));
    mCounts = cncBox(kZoomPositionLabel + kZoomControlOffset, top, EditBox::kWholeNumber, 6, "0", "65535");
    addCncPart(*this, mCounts);
    const int32_t right = kZoomPositionLabel + kZoomControlOffset + 110;
    addCncPart(*this, cncButton(right, top, 1, cmd::kZoomButtonHandler.text, "Goto"));
    addCncPart(*this, cncButton(right + 100, top, 2, cmd::kZoomButtonHandler.text, "Home"));
    addCncPart(*this, cncButton(right + 100, top + 55, 3, cmd::kZoomButtonHandler.text, "Stop!"));
    // Comes last because it fills the controls created above.
    load();
}

ZoomSetupWindow::~ZoomSetupWindow() { releasePagePointer(gZoomSetupWindow, this); }

// Writes the counts box to the entry shown. With an empty table, position 1 is index 0, which
// equals the count, so a valid number here appends the first entry.
void ZoomSetupWindow::storeCounts()
{
    // The table holds 16 bits: a larger entry is refused rather than cut to its low bits.
    int32_t counts = 0;
    if (typedLong(countsBox(), counts) && counts >= 0 && counts <= 0xFFFF)
        gZoom.setPosition(mPositionNumber - 1, uint16_t(counts));
}

// Stores each value on its own: a box that does not parse, or a step time or counts value out of
// range, leaves its stored setting alone while the others still go through.
void ZoomSetupWindow::save()
{
    acceptInput();
    storeLong(box(kMaxVelocity), &Zoom::setMaxVelocity);
    storeLong(box(kMaxCounts), &Zoom::setMaxCounts);
    // Shared by the step time and the timeout; each setter runs only after its own box has parsed,
    // so one value cannot slip into the other setting.
    double seconds = 0.0;
    if (typedDouble(box(kStepTime), seconds) && seconds >= kShortestStep && seconds <= kLongestStep)
        gZoom.setStepDuration(seconds);
    storeLong(box(kBacklashCounts), &Zoom::setBacklashCounts);
    storeLong(box(kLimitBacklash), &Zoom::setLimitBacklash);
    if (Control* limits = limitsChoice())
        gZoom.setNumLimits(choiceToStore(*limits, gZoom.getNumLimits() - 1) + 1);
    storeLong(box(kParkPosition), &Zoom::setParkPosition);
    if (typedDouble(box(kTimeout), seconds))
        gZoom.setTimeout(seconds);
    gZoom.setBacklashDir(isCheckedBox(checkBox(kBacklashUp)));
    gZoom.setSwappedLimits(isCheckedBox(checkBox(kSwappedLimits)));
    // The first argument picks the limit, not the level: false is limit 1, true is limit 2.
    gZoom.setLimitActiveState(false, isCheckedBox(checkBox(kLimit1High)));
    gZoom.setLimitActiveState(true, isCheckedBox(checkBox(kLimit2High)));
    gZoom.setMotorReversed(isCheckedBox(checkBox(kMotorReversed)));
    gZoom.setStepAndDir(isCheckedBox(checkBox(kStepAndDir)));
    storeCounts();
    // While gSetupActive is set, saving only stores. Otherwise it also asks for a move, which the
    // button handlers below have to allow for.
    if (!gSetupActive)
        gZoom.moveToCurrentMag();
}

// Replaces whatever the controls show, so edits that should survive must be saved first. An entry
// that save refused gives way here to the stored value.
void ZoomSetupWindow::load()
{
    acceptInput();
    clearChildFocus();
    if (Control* first = box(kMaxVelocity))
        first->setFocus(true);
    setBoxText(box(kMaxVelocity), QuickString(long(gZoom.getMaxVelocity())));
    setBoxText(box(kStepTime), QuickString(gZoom.getStepDuration()));
    setBoxText(box(kMaxCounts), QuickString(long(gZoom.getMaxCounts())));
    setBoxText(box(kTimeout), QuickString(gZoom.getTimeout()));
    setBoxText(box(kBacklashCounts), QuickString(long(gZoom.getBacklashCounts())));
    setBoxText(box(kParkPosition), QuickString(long(gZoom.getParkPosition())));
    setBoxText(box(kLimitBacklash), QuickString(long(gZoom.getLimitBacklash())));
    if (Control* limits = limitsChoice())
        showChoice(*limits, gZoom.getNumLimits() - 1);
    setCheckedBox(checkBox(kBacklashUp), gZoom.getBacklashDir());
    setCheckedBox(checkBox(kSwappedLimits), gZoom.getSwappedLimits());
    setCheckedBox(checkBox(kLimit1High), gZoom.getLimitActiveState(false));
    setCheckedBox(checkBox(kLimit2High), gZoom.getLimitActiveState(true));
    setCheckedBox(checkBox(kMotorReversed), gZoom.getMotorReversed());
    setCheckedBox(checkBox(kStepAndDir), gZoom.getStepAndDir());
    if (Control* button = positionButton())
        button->setText(numberText(mPositionNumber));
    // getPosition answers 0 outside the table, so an empty table shows 0 for position 1.
    setBoxText(countsBox(), QuickString(static_cast<unsigned short>(gZoom.getPosition(mPositionNumber - 1))));
    setDirty(true);
}

// Saves under the old number, steps and wraps: with three positions, 3 becomes 4, exceeds the
// count and returns to 1. An empty table also comes back to 1.
void ZoomSetupWindow::nextPosition()
{
    save();
    ++mPositionNumber;
    if (mPositionNumber > gZoom.getNumPositions())
        mPositionNumber = 1;
    load();
}

void ZoomSetupWindow::handleButton(int16_t id)
{
    switch (id) {
    case 0:
        // Saving comes first because it writes the shown entry and may itself lengthen the table.
        // The new entry then goes in at index = count: with three entries, index 3 is written and
        // position 4 is shown.
        save();
        gZoom.setPosition(gZoom.getNumPositions(), 0);
        mPositionNumber = gZoom.getNumPositions();
        load();
        // load has put the focus on the velocity box; it moves to the counts, the value a new
        // position still needs.
        clearChildFocus();
        if (Control* counts = countsBox())
            counts->setFocus(true);
        break;
    case 1:
        // The save may request a move to the current magnification, so the requested position has
        // to be sent after it.
        save();
        gZoom.moveToPosition(mPositionNumber - 1);
        break;
    case 2:
        save();
        // Stops a move the save may have begun. The board takes the drive settings at initialize,
        // so that has to come between saving and homing for the home to run with the new values.
        gZoom.stop();
        gZoom.initialize();
        gZoom.home();
        break;
    case 3:
        // Does not save, so a stop neither stores half-typed values nor requests another move.
        gZoom.stop();
        break;
    default:
        break;
    }
}

CountPtr<Control> makeZoomSetupPage() { return CountPtr<Control>(new (std::nothrow) ZoomSetupWindow()); }

int32_t incrementZoomPositionCommand(ParamList&, ParamList&, ParamList&)
{
    if (gZoomSetupWindow != nullptr)
        gZoomSetupWindow->nextPosition();
    return 0;
}

int32_t zoomButtonCommand(ParamList& input, ParamList&, ParamList&)
{
    // Without a readable id in argument 0 the command does nothing and still returns 0.
    int16_t id = 0;
    if (gZoomSetupWindow != nullptr && input.getShort(0, id))
        gZoomSetupWindow->handleButton(id);
    return 0;
}
