/*
 * Edits two error tables, gNlec and gNlec3d, one station at a time. load() fills the controls from
 * the table and station on show, and storeShownValues() writes them back; save() adds the writing
 * to SRAM. The commands at the end reach the page through its global pointer. Handlers that change
 * the station, grid, value kind or interpolation first store the boxes under the old state, then
 * change it, then call refresh(); any other order would file the shown numbers under the wrong
 * station, table or kind.
 */
#include "setup/NlecPage.h"

#include "clientex/BusNames.h"
#include "errorcomp/BusNames.h"
#include "errorcomp/Nlec.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "screens/core/BusNames.h"
#include "screens/core/MainState.h"
#include "setup/BusNames.h"
#include "setup/PageParts.h"
#include "ui/ButtonFace.h"
#include "ui/CheckBoxButton.h"
#include "ui/CycleListButton.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"
#include "ui/PaintScheduler.h"
#include "ui/TextEditBox.h"

#include <cmath>
#include <initializer_list>
#include <new>

// Set by the constructor and handed to releasePagePointer() by the destructor. The commands below
// do nothing while it is null.
SetupCenterNlecWindow* gSetupNlecWindow = nullptr;

namespace {

using Nlec = SetupCenterNlecWindow;

constexpr int32_t kNlecFont = 14;
constexpr int32_t kNlecValueLeft = 210;
// The handlers pass this key to the page's own keyPress() before they read the boxes.
constexpr int32_t kNlecEnterKey = 16;

// Entry 0 stands for actual positions and entry 1 for errors; load() and errorTypeChanged() both
// depend on this order.
const char* const kNlecValueKinds[] = {"Actual", "Error", nullptr};
// Entry 0 shows gNlec and entry 1 shows gNlec3d, matching mGrid.
const char* const kNlecGrids[] = {"Lower", "Upper", nullptr};

CountPtr<Control> nlecLabel(int32_t left, int32_t row, int32_t width, const char* key,
                            int32_t justification = DeviceContext::kRight)
{
    return pageLabel(ScrRect(left, row + 1, width, 30, ScrRect::kOriginSize), key, justification, kNlecFont);
}

CountPtr<Control> nlecBox(int32_t left, int32_t top, int32_t width, int32_t editType, int32_t length,
                          const char* minimum = nullptr, bool readOnly = false)
{
    return CountPtr<Control>(new (std::nothrow) EditBox(ScrRect(left, top, width, 26, ScrRect::kOriginSize), 0,
                                                        editType, length, false, false, kNlecFont, DeviceContext::kLeft,
                                                        0, 1, nullptr, nullptr, readOnly, true, minimum, nullptr));
}

CountPtr<Control> nlecText(int32_t top)
{
    return CountPtr<Control>(new (std::nothrow)
                                 TextEditBox(ScrRect(kNlecValueLeft, top, 200, 26, ScrRect::kOriginSize), ScrContext(),
                                             0, 256, false, 1, 1, true, nullptr, false, false, false, nullptr, false));
}

CountPtr<Control> nlecChoice(int32_t left, int32_t top, const char* const* items, const char* command)
{
    return CountPtr<Control>(new (std::nothrow)
                                 CycleListButton(ScrRect(left, top, 200, 30, ScrRect::kOriginSize), 0, items, 0,
                                                 DeviceContext::kLeft, kNlecFont, command, 0, nullptr, 0));
}

// A null command, as the enabled box has, means that ticking it starts no handler; its state is
// picked up at the next store.
CountPtr<Control> nlecCheck(int32_t left, int32_t top, const char* command)
{
    return CountPtr<Control>(new (std::nothrow) CheckBoxButton(ScrRect(left, top, 25, 25, ScrRect::kOriginSize), 0,
                                                               kNlecFont, 0, false, 1, command));
}

// The last pointer argument, enabled, is null for buttons without a condition; the import button
// passes the USB drive's command name there.
CountPtr<Control> nlecButton(const ScrRect& rect, const char* command, const char* key, int32_t fontSize, int32_t level,
                             const char* enabled, bool multiline = false)
{
    return CountPtr<Control>(new (std::nothrow) TextButtonIcon(rect, 0, command, nullptr, key, DeviceContext::kCentre,
                                                               fontSize, 0, 0xFFFF, nullptr, multiline, false, level,
                                                               nullptr, enabled, false, false));
}

CountPtr<Control> wideButton(int32_t top, const char* command, const char* key, const char* enabled)
{
    return nlecButton(ScrRect(430, top, 180, 60, ScrRect::kOriginSize), command, key, 16, 1, enabled, true);
}

CountPtr<Control> useFeatureButton(int32_t top, const char* command)
{
    return nlecButton(ScrRect(342, top, 106, 49, ScrRect::kOriginSize), command, "UseFeature", 12, 0, nullptr);
}

// A whole number typed into a digits box; false when emptied.
bool nlecWhole(Control* box, long& value)
{
    // value is left as it was on a false return, so callers can preset it with the number to keep.
    QuickString text;
    if (box == nullptr || !SetupPage::typedValue(*box, text))
        return false;
    value = text.toLong();
    return true;
}

// Copies at most 255 characters and always adds the terminator, cutting longer text. Taking the
// array by reference keeps its size in the type; with a plain pointer sizeof would give the
// pointer's size.
void nlecNarrow(const String& text, char (&buffer)[256])
{
    uint32_t i = 0;
    for (; i < text.length() && i + 1 < sizeof buffer; ++i)
        buffer[i] = static_cast<char>(text[i]);
    buffer[i] = '\0';
}

// Decides whether the Z controls are built, and together with mInterpolated whether the second
// table can be shown.
bool nlecHasZ() { return gSystemConfig.isZAxisEnabled(); }

}  // namespace

SetupCenterNlecWindow::SetupCenterNlecWindow()
{
    const bool z = nlecHasZ();
    // Without a Z axis the page starts as not interpolated, whatever the settings say.
    mInterpolated = z && gSetupSettings.isValid() && gSetupSettings->isInterpolatedNlec();
    // The Z offset row takes 30 pixels. With it the last offset is at 379 and the grid rows start
    // at 426, without it they are at 349 and 396, so the gap is 47 either way.
    const int32_t gridRow = z ? 426 : 396;

    addPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    addPart(*this, nlecLabel(10, 15, 200, "SerialNumber"));
    mBoxes[kSerial] = nlecText(15);
    addPart(*this, nlecLabel(10, 45, 200, "Comment"));
    mBoxes[kComment] = nlecText(45);
    addPart(*this, nlecLabel(10, 105, 200, "EditStationX"));
    mBoxes[kStationX] = nlecBox(kNlecValueLeft, 105, 60, EditBox::kWholeNumber, 3, "1");
    addPart(*this, nlecLabel(345, 105, 200, "SetupEnabled"));
    mEnabled = nlecCheck(550, 105, nullptr);
    addPart(*this, nlecLabel(10, 165, 200, "EditStationY"));
    mBoxes[kStationY] = nlecBox(kNlecValueLeft, 165, 60, EditBox::kWholeNumber, 3, "1");
    addPart(*this, nlecLabel(80, 212, 120, "Nominal", DeviceContext::kCentre));
    mKind = nlecChoice(kNlecValueLeft, 212, kNlecValueKinds, cmd::kHandleNlecErrorTypeChange.text);
    addPart(*this, nlecLabel(10, 242, 70, "X"));
    // The nominal boxes are read-only: load() computes them from the station, and
    // storeShownValues() never reads them.
    mBoxes[kNominalX] = nlecBox(80, 242, 120, EditBox::kLength, 10, nullptr, true);
    mBoxes[kValueX] = nlecBox(kNlecValueLeft, 242, 120, EditBox::kLength, 10);
    addPart(*this, nlecLabel(10, 272, 70, "Y"));
    mBoxes[kNominalY] = nlecBox(80, 272, 120, EditBox::kLength, 10, nullptr, true);
    mBoxes[kValueY] = nlecBox(kNlecValueLeft, 272, 120, EditBox::kLength, 10);
    addPart(*this, nlecLabel(10, 319, 200, "Mach0XOffset"));
    mBoxes[kOffsetX] = nlecBox(kNlecValueLeft, 319, 120, EditBox::kLength, 10);
    addPart(*this, nlecLabel(10, 349, 200, "Mach0YOffset"));
    mBoxes[kOffsetY] = nlecBox(kNlecValueLeft, 349, 120, EditBox::kLength, 10);
    // Without a Z axis these pointers stay empty. They are still passed to addPart() below, and
    // the other methods test each control before using it.
    if (z) {
        addPart(*this, nlecLabel(345, 153, 200, "InterpolatedNlec"));
        mInterpolation = nlecCheck(550, 153, cmd::kHandleNlecInterpolatedChange.text);
        mGridLabel = nlecLabel(400, 182, 135, "GridPosition");
        mGridChoice = nlecChoice(540, 182, kNlecGrids, cmd::kHandleNlecGridChange.text);
        mZLabel = nlecLabel(10, 379, 200, "Mach0ZOffset");
        mBoxes[kOffsetZ] = nlecBox(kNlecValueLeft, 379, 120, EditBox::kLength, 10);
    }
    addPart(*this, nlecLabel(10, gridRow, 110, "XGridSize"));
    mBoxes[kColumns] = nlecBox(120, gridRow, 48, EditBox::kWholeNumber, 3);
    addPart(*this, nlecLabel(180, gridRow, 110, "XCellSize"));
    mBoxes[kCellX] = nlecBox(290, gridRow, 120, EditBox::kLength, 10);
    addPart(*this, nlecLabel(10, gridRow + 30, 110, "YGridSize"));
    mBoxes[kRows] = nlecBox(120, gridRow + 30, 48, EditBox::kWholeNumber, 3);
    addPart(*this, nlecLabel(180, gridRow + 30, 110, "YCellSize"));
    mBoxes[kCellY] = nlecBox(290, gridRow + 30, 120, EditBox::kLength, 10);

    // The focus order is the order of the boxes on the page.
    for (Box b : {kSerial, kComment, kStationX, kStationY, kNominalX, kValueX, kNominalY, kValueY, kOffsetX, kOffsetY,
                  kOffsetZ, kColumns, kCellX, kRows, kCellY})
        addPart(*this, mBoxes[b]);
    for (const CountPtr<Control>* control : {&mEnabled, &mKind, &mInterpolation, &mGridLabel, &mGridChoice, &mZLabel})
        addPart(*this, *control);
    addPart(*this, wideButton(15, cmd::kCalibrateNlec.text, "CalibrateFromFeatures", nullptr));
    addPart(*this, wideButton(gridRow, cmd::kImportNlecData.text, "ImportExport", cmd::kUsbDriveInstalled.text));
    // These rectangles are given as left, top, right and bottom, so each button is 40 wide and 60
    // high; the boxes above use a width and height instead.
    addPart(*this, nlecButton(ScrRect(285, 85, 325, 145), cmd::kIncNlecXStation.text, "Inc", 12, 1, nullptr));
    addPart(*this, nlecButton(ScrRect(351, 85, 391, 145), cmd::kDecNlecXStation.text, "Dec", 12, 1, nullptr));
    addPart(*this, nlecButton(ScrRect(285, 145, 325, 205), cmd::kIncNlecYStation.text, "Inc", 12, 1, nullptr));
    addPart(*this, nlecButton(ScrRect(351, 145, 391, 205), cmd::kDecNlecYStation.text, "Dec", 12, 1, nullptr));
    addPart(*this, useFeatureButton(245, cmd::kGetActualNlecData.text));
    addPart(*this, useFeatureButton(332, cmd::kGetOffsetNlecData.text));
    gSetupNlecWindow = this;
    // Needs the controls in place, as it fills whichever of them exist.
    load();
}

SetupCenterNlecWindow::~SetupCenterNlecWindow() { releasePagePointer(gSetupNlecWindow, this); }

// The one place that turns mGrid into a table. It returns the global table itself, so changes made
// through the reference take effect at once.
T_nlec& SetupCenterNlecWindow::shownTable() const { return mGrid == 1 ? gNlec3d : gNlec; }

bool SetupCenterNlecWindow::nominal(double& x, double& y) const
{
    x = 0.0;
    y = 0.0;
    // Stations are counted from 1 on the page and from 0 in the table, and the table takes the row
    // first: station X 3, Y 2 is row 1, column 2.
    return nlecCheckStation(mStationY - 1, mStationX - 1, x, y, &shownTable());
}

// Hides the controls that mean something only with two grids. The interpolation box itself is not
// among them, since it is the way to bring them back.
void SetupCenterNlecWindow::setZRowsHidden(bool hidden)
{
    for (const CountPtr<Control>* control : {&mGridLabel, &mGridChoice, &mZLabel, &mBoxes[kOffsetZ]})
        if (control->isValid())
            (*control)->setHidden(hidden);
}

// Shows the current state without changing a table. The focus always ends on the serial number, so
// a caller that wants it elsewhere must move it afterwards, as focusNext() does.
void SetupCenterNlecWindow::load()
{
    acceptInput();
    clearChildFocus();
    if (Control* serial = box(kSerial))
        serial->setFocus(true);
    if (nlecHasZ()) {
        // The grid must be settled before shownTable() is called below. Without interpolation it
        // falls back to 0, so the second table is never shown while its choice is hidden.
        setZRowsHidden(!mInterpolated);
        if (!mInterpolated)
            mGrid = 0;
        if (Control* interpolation = interpolationBox())
            interpolation->setChecked(mInterpolated);
        if (Control* grid = gridChoice())
            showChoice(*grid, mGrid);
    } else {
        mGrid = 0;
    }
    const T_nlec& table = shownTable();
    if (Control* enabled = enabledBox())
        enabled->setChecked(table.isEnabled());
    if (Control* kind = kindChoice())
        showChoice(*kind, mShowActual ? 0 : 1);
    if (Control* serial = box(kSerial))
        serial->setText(String(table.getSerialNumber()));
    if (Control* comment = box(kComment))
        comment->setText(String(table.getComment()));
    if (Control* x = box(kStationX))
        x->setValueText(QuickString(mStationX));
    if (Control* y = box(kStationY))
        y->setValueText(QuickString(mStationY));
    uint32_t rows = 0;
    uint32_t columns = 0;
    table.getGridSize(rows, columns);
    if (Control* r = box(kRows))
        r->setValueText(QuickString(static_cast<long>(rows)));
    if (Control* c = box(kColumns))
        c->setValueText(QuickString(static_cast<long>(columns)));
    double cellX = 0.0;
    double cellY = 0.0;
    table.getBlockSize(cellX, cellY);
    if (Control* cx = box(kCellX))
        cx->setValueText(QuickString(cellX));
    if (Control* cy = box(kCellY))
        cy->setValueText(QuickString(cellY));
    const PosVec origin = table.getOrigin();
    const double offsets[3] = {origin.x(), origin.y(), origin.z()};
    // b - kOffsetX is used as an index, which requires the three offset constants to follow one
    // another in the order X, Y, Z.
    for (Box b : {kOffsetX, kOffsetY, kOffsetZ})
        if (Control* offset = box(b))
            offset->setValueText(QuickString(offsets[b - kOffsetX]));
    double nominalX = 0.0;
    double nominalY = 0.0;
    nominal(nominalX, nominalY);
    if (Control* nx = box(kNominalX))
        nx->setValueText(QuickString(nominalX));
    if (Control* ny = box(kNominalY))
        ny->setValueText(QuickString(nominalY));
    double dx = 0.0;
    double dy = 0.0;
    // The table holds errors. In actual mode the nominal position is added for display: an error
    // of 0.02 at nominal 100 is shown as 100.02.
    table.getStation(mStationY - 1, mStationX - 1, dx, dy);
    if (Control* vx = box(kValueX))
        vx->setValueText(QuickString(mShowActual ? dx + nominalX : dx));
    if (Control* vy = box(kValueY))
        vy->setValueText(QuickString(mShowActual ? dy + nominalY : dy));
    setDirty(true);
}

// Writes the controls into the table on show, in memory. mStationX, mStationY, mGrid and
// mShowActual must still describe what the boxes display, so callers change them only after this
// returns.
void SetupCenterNlecWindow::storeShownValues()
{
    acceptInput();
    if (nlecHasZ() && gSetupSettings.isValid())
        gSetupSettings->setInterpolatedNlec(mInterpolated);
    if (!nlecHasZ() || !mInterpolated)
        mGrid = 0;
    // One check box serves both tables, so that they are switched on and off together.
    if (Control* enabled = enabledBox()) {
        gNlec.setEnabled(enabled->isChecked());
        gNlec3d.setEnabled(enabled->isChecked());
    }
    T_nlec& table = shownTable();
    char text[256];
    // getText() is called on the text box type; the cast gives null for a box that does not exist,
    // and the table then keeps its text.
    if (auto* serial = dynamic_cast<TextEditBox*>(box(kSerial))) {
        nlecNarrow(serial->getText(), text);
        table.setSerialNumber(text);
    }
    if (auto* comment = dynamic_cast<TextEditBox*>(box(kComment))) {
        nlecNarrow(comment->getText(), text);
        table.setComment(text);
    }
    // Stays 0 in error mode, so the subtraction below takes nothing away. In actual mode it undoes
    // the addition made by load(): 100.02 at nominal 100 is stored as 0.02.
    double nominalX = 0.0;
    double nominalY = 0.0;
    if (mShowActual)
        nominal(nominalX, nominalY);
    double dx = 0.0;
    double dy = 0.0;
    // Read first so that an emptied box keeps its stored error when the pair is written back.
    table.getStation(mStationY - 1, mStationX - 1, dx, dy);
    double shown = 0.0;
    if (boxValue(box(kValueX), shown))
        dx = shown - nominalX;
    if (boxValue(box(kValueY), shown))
        dy = shown - nominalY;
    // Stored before the grid size changes, because the station's indices belong to the grid that
    // was on show.
    table.setStation(mStationY - 1, mStationX - 1, dx, dy);
    uint32_t rows = 0;
    uint32_t columns = 0;
    table.getGridSize(rows, columns);
    // Preset with the current size, which an emptied box therefore leaves alone. A negative entry
    // in either box drops both sizes.
    long typedRows = rows;
    long typedColumns = columns;
    nlecWhole(box(kRows), typedRows);
    nlecWhole(box(kColumns), typedColumns);
    if (typedRows >= 0 && typedColumns >= 0)
        table.setGridSize(static_cast<uint32_t>(typedRows), static_cast<uint32_t>(typedColumns));
    double cellX = 0.0;
    double cellY = 0.0;
    table.getBlockSize(cellX, cellY);
    boxValue(box(kCellX), cellX);
    boxValue(box(kCellY), cellY);
    table.setBlockSize(cellX, cellY);
    PosVec origin = table.getOrigin();
    double x = origin.x();
    double y = origin.y();
    // The Z offset is taken from the table and its box only while interpolating; otherwise 0 is
    // stored.
    double z = 0.0;
    boxValue(box(kOffsetX), x);
    boxValue(box(kOffsetY), y);
    if (nlecHasZ() && mInterpolated) {
        z = origin.z();
        boxValue(box(kOffsetZ), z);
    }
    table.setOrigin(PosVec(x, y, z));
}

void SetupCenterNlecWindow::save()
{
    storeShownValues();
    // Both tables are written, not just the one on show: the enabled mark goes to each of them,
    // and the other grid may have been edited before a switch.
    gNlec.saveToSram();
    gNlec3d.saveToSram3d();
}

void SetupCenterNlecWindow::refresh()
{
    load();
    setDirty(true);
    gPaintScheduler.requestPaintIfNecessary();
}

// Leaving a station box is what makes a typed station number count. With the focus anywhere else
// this is the plain move to the next control.
bool SetupCenterNlecWindow::focusNext()
{
    Control* x = box(kStationX);
    Control* y = box(kStationY);
    // Remembered here because refresh() below moves the focus to the serial number.
    Control* focused = x != nullptr && x->hasFocus() ? x : (y != nullptr && y->hasFocus() ? y : nullptr);
    if (focused == nullptr)
        return Window::focusNext();
    // Files the shown values under the old station. The station boxes keep their typed text, which
    // is read afterwards.
    storeShownValues();
    uint32_t rows = 0;
    uint32_t columns = 0;
    shownTable().getGridSize(rows, columns);
    long typed = 0;
    // Accepts 1 up to the number of columns. Another number is ignored, and refresh() puts the old
    // station back into the box; with 5 columns, 0 and 6 are both refused.
    if (nlecWhole(x, typed) && typed >= 1 && typed <= static_cast<long>(columns))
        mStationX = static_cast<int32_t>(typed);
    if (nlecWhole(y, typed) && typed >= 1 && typed <= static_cast<long>(rows))
        mStationY = static_cast<int32_t>(typed);
    refresh();
    // The focus moves on from the station box typed into.
    clearChildFocus();
    focused->setFocus(true);
    return Window::focusNext();
}

// Moves one station along X or Y, stopping at both ends without wrapping: with 5 columns, Inc at
// station 5 and Dec at station 1 stay where they are.
void SetupCenterNlecWindow::stepStation(bool xDirection, bool up)
{
    keyPress(kNlecEnterKey);
    storeShownValues();
    uint32_t rows = 0;
    uint32_t columns = 0;
    // Read after storing, so a grid size typed just before the button was pressed already sets the
    // limit.
    shownTable().getGridSize(rows, columns);
    int32_t& station = xDirection ? mStationX : mStationY;
    const auto last = static_cast<int32_t>(xDirection ? columns : rows);
    if (up && station < last)
        ++station;
    else if (!up && station > 1)
        --station;
    refresh();
}

// Fills the value boxes from a calibration result for the station on show. The table is not
// touched; the numbers enter it at the next store. If either check fails, the boxes keep what they
// had.
void SetupCenterNlecWindow::getActualData()
{
    keyPress(kNlecEnterKey);
    // Puts a newly typed cell size or offset into the table before the nominal position and cell
    // size are read from it.
    storeShownValues();
    double cellX = 0.0;
    double cellY = 0.0;
    shownTable().getBlockSize(cellX, cellY);
    double nominalX = 0.0;
    double nominalY = 0.0;
    if (!nominal(nominalX, nominalY))
        return;
    double x = 0.0;
    double y = 0.0;
    if (!nlecCheckCalibration(nominalX, nominalY, cellX, cellY, x, y, &shownTable()))
        return;
    Control* vx = box(kValueX);
    Control* vy = box(kValueY);
    if (vx == nullptr || vy == nullptr)
        return;
    // x and y are positions, so error mode shows the difference: 50.01 at nominal 50 becomes 0.01.
    vx->setValueText(QuickString(mShowActual ? x : x - nominalX));
    vy->setValueText(QuickString(mShowActual ? y : y - nominalY));
    gPaintScheduler.requestPaintIfNecessary();
}

void SetupCenterNlecWindow::getOffsetData()
{
    keyPress(kNlecEnterKey);
    storeShownValues();
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    if (!nlecCheckFeatures(x, y, z))
        return;
    const double values[3] = {x, y, z};
    // Only the boxes are filled. Calling refresh() here would reload the table's old offsets over
    // the new ones.
    for (Box b : {kOffsetX, kOffsetY, kOffsetZ})
        if (Control* offset = box(b); offset != nullptr && (b != kOffsetZ || nlecHasZ()))
            offset->setValueText(QuickString(values[b - kOffsetX]));
    gPaintScheduler.requestPaintIfNecessary();
}

void SetupCenterNlecWindow::errorTypeChanged()
{
    keyPress(kNlecEnterKey);
    // The choice has already changed, but mShowActual still holds the old kind, which is the one
    // the boxes were filled with. A shown 100.02 is thus turned back into an error before the kind
    // switches.
    storeShownValues();
    if (Control* kind = kindChoice())
        mShowActual = kind->getValueText().toLong() == 0;
    refresh();
}

void SetupCenterNlecWindow::gridChanged()
{
    keyPress(kNlecEnterKey);
    // mGrid still names the old grid here, so the boxes go into the table they came from.
    storeShownValues();
    if (Control* grid = gridChoice())
        mGrid = grid->getValueText().toLong() == 1 ? 1 : 0;
    refresh();
}

void SetupCenterNlecWindow::interpolatedChanged()
{
    keyPress(kNlecEnterKey);
    storeShownValues();
    // Flips the member instead of reading the check box, which load() then sets to match. The
    // setting itself follows at the next store, and switching off also takes the page back to the
    // first grid.
    mInterpolated = !mInterpolated;
    refresh();
}

CountPtr<Control> makeNlecPage() { return CountPtr<Control>(new (std::nothrow) SetupCenterNlecWindow); }

namespace {

// Makes one command function for each page method given as the template argument. The command does
// nothing unless setup is active and the page exists, and it returns 0 in either case.
template <void (SetupCenterNlecWindow::*Operation)()>
int32_t onNlecPage(ParamList&, ParamList&, ParamList&)
{
    if (gSetupActive && gSetupNlecWindow != nullptr)
        (gSetupNlecWindow->*Operation)();
    return 0;
}

// Same conditions as above, written separately because stepStation() takes arguments and does not
// fit the template.
int32_t stepNlecStation(bool xDirection, bool up)
{
    if (gSetupActive && gSetupNlecWindow != nullptr)
        gSetupNlecWindow->stepStation(xDirection, up);
    return 0;
}

}  // namespace

// The first argument selects X, the second counts up.
int32_t incNlecXStationCommand(ParamList&, ParamList&, ParamList&) { return stepNlecStation(true, true); }
int32_t decNlecXStationCommand(ParamList&, ParamList&, ParamList&) { return stepNlecStation(true, false); }
int32_t incNlecYStationCommand(ParamList&, ParamList&, ParamList&) { return stepNlecStation(false, true); }
int32_t decNlecYStationCommand(ParamList&, ParamList&, ParamList&) { return stepNlecStation(false, false); }

// The remaining commands pass their lists on only to match the template's signature; the page
// methods take none of them.
int32_t getActualNlecDataCommand(ParamList& in, ParamList& out, ParamList& reg)
{
    return onNlecPage<&Nlec::getActualData>(in, out, reg);
}
int32_t getOffsetNlecDataCommand(ParamList& in, ParamList& out, ParamList& reg)
{
    return onNlecPage<&Nlec::getOffsetData>(in, out, reg);
}
int32_t nlecErrorTypeChangeCommand(ParamList& in, ParamList& out, ParamList& reg)
{
    return onNlecPage<&Nlec::errorTypeChanged>(in, out, reg);
}
int32_t nlecGridChangeCommand(ParamList& in, ParamList& out, ParamList& reg)
{
    return onNlecPage<&Nlec::gridChanged>(in, out, reg);
}
int32_t nlecInterpolatedChangeCommand(ParamList& in, ParamList& out, ParamList& reg)
{
    return onNlecPage<&Nlec::interpolatedChanged>(in, out, reg);
}
