/*
 * Lays out one column for each CNC axis of the machine and moves the positioner settings between
 * the boxes and gCncSettings. Controls are stored by field and axis number, while the screen
 * position comes from the column, so the code keeps translating between the two. The constructor
 * makes the boxes, adds them, registers the idle callback and then loads. From then on the
 * callback refreshes the live counts until the destructor removes it. save() stores the shown axes
 * first and sends the positioner settings once at the end.
 */
#include "cnc/CncDigPosPage.h"

#include "axisbd/core/CncBd.h"
#include "cnc/CncPageParts.h"
#include "cnc/CncSettings.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/TimerCmdList.h"
#include "string/QuickString.h"
#include "string/String.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"
#include "ui/TextEditBox.h"

#include <new>

namespace {

using DpPage = CncDigitalPositionerSetupWindow;

constexpr int32_t kDpFont = 14;

// The left edge of a column: column 0 starts at 165 and column 3 at 495, so a box 60 wide ends at
// 555, inside the panel's 634.
int32_t dpColumn(int32_t column) { return 165 + 110 * column; }

CountPtr<Control> dpLabel(int32_t left, int32_t top, int32_t width, const char* key)
{
    return setupPageLabel(ScrRect(left, top, width, 30, ScrRect::kOriginSize), key, DeviceContext::kRight, kDpFont);
}

// The page pointer is the one given at registration, so the callback must be removed before the
// page goes away.
void digitalPositionerIdleCallback(void* page)
{
    if (page != nullptr)
        static_cast<DpPage*>(page)->showCurrentValues();
}

// The setter is passed as a member pointer so that the four number fields share one path. When
// typedLong finds no usable number, the setter is not called and the stored value stays.
void storeDpWhole(Control* box, int32_t axis, void (CncSettings::*setter)(int32_t, int32_t))
{
    int32_t value = 0;
    if (typedLong(box, value))
        (gCncSettings.*setter)(axis, value);
}

}  // namespace

CncDigitalPositionerSetupWindow::CncDigitalPositionerSetupWindow()
{
    addCncPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    const CncColumns columns = cncColumns();
    // Adds the axis letters at once but only stores the check boxes; they are added to the page
    // further down with the other controls. The box sits 30 to the right of the column's edge,
    // past the letter.
    const auto letterRow = [&](int32_t top, Field field) {
        for (int32_t c = 0; c < columns.count; ++c) {
            const int32_t axis = columns.axes[c];
            addCncPart(*this, dpLabel(dpColumn(c), top, 25, cncAxisKey(axis)));
            mControls[field][static_cast<size_t>(axis)] = cncCheckBox(dpColumn(c) + 30, top);
        }
    };
    int32_t top = 20;
    addCncPart(*this, dpLabel(10, top, 150, "Enable"));
    letterRow(top, kEnable);
    if (columns.has(2) || columns.has(3)) {
        // The share row appears only with Z or Q, and the rows below move with it. With it the
        // reversed row is at 50 + 60 = 110, without it at 20 + 60 = 80.
        top = 50;
        addCncPart(*this, dpLabel(10, top, 150, "ShareWith"));
        // An axis the machine lacks gets no box, its pointer stays empty and shareChoice returns
        // null for it.
        for (int32_t axis : {2, 3}) {
            if (!columns.has(axis))
                continue;
            (axis == 2 ? mZShare : mQShare) =
                cncChoice(ScrRect(dpColumn(columns.columnOf(axis)) + 10, top, 60, 30, ScrRect::kOriginSize),
                          cncShareList(axis, columns), kDpFont);
        }
    }
    top += 60;
    addCncPart(*this, dpLabel(10, top, 150, "SetupAxisReversed"));
    letterRow(top, kReversed);
    // The speeds and the acceleration are percentages that start at 1, while debounce may be 0.
    // The upper limit of 100 is the same for all four rows.
    const struct {
        const char* key;
        Field field;
        const char* minimum;
    } rows[] = {
        {"Normal", kNormal, "1"}, {"Fine", kFine, "1"}, {"Accel", kAccel, "1"}, {"DebounceCounts", kDebounce, "0"}};
    for (const auto& row : rows) {
        top += 30;
        addCncPart(*this, dpLabel(10, top, 150, row.key));
        for (int32_t c = 0; c < columns.count; ++c)
            mControls[row.field][static_cast<size_t>(columns.axes[c])] =
                cncNumberBox(ScrRect(dpColumn(c), top, 60, 26, ScrRect::kOriginSize), EditBox::kWholeNumber, 3, kDpFont,
                             row.minimum, "100");
    }
    top += 75;
    addCncPart(*this, dpLabel(10, top, 150, "CurrentValues"));
    ScrContext context;
    for (int32_t c = 0; c < columns.count; ++c) {
        const int32_t axis = columns.axes[c];
        mControls[kCurrent][static_cast<size_t>(axis)] = CountPtr<Control>(new (std::nothrow) TextEditBox(
            ScrRect(dpColumn(c), top, 60, 26, ScrRect::kOriginSize), context, static_cast<int16_t>(axis), 10, false, 1,
            kCncEditLevel, true, nullptr, false, false, false, nullptr, true));
    }
    // Goes field by field, so the controls are added row after row and not column after column.
    // The slots of axes without a column are empty and are passed on as well.
    for (const auto& field : mControls)
        for (const CountPtr<Control>& part : field)
            addCncPart(*this, part);
    addCncPart(*this, mZShare);
    addCncPart(*this, mQShare);
    // Registered only after the current value boxes exist, since the callback writes to them.
    addIdleCallback(digitalPositionerIdleCallback, this);
    load();
}

CncDigitalPositionerSetupWindow::~CncDigitalPositionerSetupWindow()
{
    // Without this the next idle tick would call a page that no longer exists. The callback is
    // removed by function alone, with no page named.
    removeIdleCallback(digitalPositionerIdleCallback);
}

Control* CncDigitalPositionerSetupWindow::control(Field field, int32_t axis) const
{
    // The axis is checked because callers pass plain numbers; the field is not, so kFieldCount
    // must not be passed.
    if (axis < 0 || axis >= 4)
        return nullptr;
    const CountPtr<Control>& part = mControls[field][static_cast<size_t>(axis)];
    return part.isValid() ? &*part : nullptr;
}

Control* CncDigitalPositionerSetupWindow::shareChoice(int32_t axis) const
{
    // Every axis other than 2 first picks the Q box; the test on the next line then turns away all
    // but 2 and 3.
    const CountPtr<Control>& part = axis == 2 ? mZShare : mQShare;
    return (axis == 2 || axis == 3) && part.isValid() ? &*part : nullptr;
}

void CncDigitalPositionerSetupWindow::save()
{
    acceptInput();
    CncSettings& s = gCncSettings;
    // Only axes with a column are written, so the stored settings of the others stay as they are.
    const CncColumns columns = cncColumns();
    for (int32_t c = 0; c < columns.count; ++c) {
        const int32_t axis = columns.axes[c];
        s.setEnableDpAxis(axis, isCheckedBox(control(kEnable, axis)));
        s.setReverseDpAxis(axis, isCheckedBox(control(kReversed, axis)));
        storeDpWhole(control(kNormal, axis), axis, &CncSettings::setDpNormalPercent);
        storeDpWhole(control(kFine, axis), axis, &CncSettings::setDpFinePercent);
        storeDpWhole(control(kAccel, axis), axis, &CncSettings::setDpAccelPercent);
        storeDpWhole(control(kDebounce, axis), axis, &CncSettings::setDpDebounceCounts);
    }
    if (Control* z = shareChoice(2))
        s.setZDpShare(choiceToStore(*z, s.getZDpShare()));
    if (Control* q = shareChoice(3))
        s.setQDpShare(choiceToStore(*q, s.getQDpShare()));
    // Sent after the last setter, so the board gets the complete new group and not a mix of old
    // and new values.
    s.applyDigitalPositionerSettings();
}

void CncDigitalPositionerSetupWindow::load()
{
    acceptInput();
    clearChildFocus();
    const CncSettings& s = gCncSettings;
    const CncColumns columns = cncColumns();
    // Focus goes to the normal speed box of the first column, whichever axis that is. With no
    // columns nothing gets the focus.
    if (columns.count > 0)
        if (Control* first = control(kNormal, columns.axes[0]))
            first->setFocus(true);
    for (int32_t c = 0; c < columns.count; ++c) {
        const int32_t axis = columns.axes[c];
        setCheckedBox(control(kEnable, axis), s.getEnableDpAxis(axis));
        setCheckedBox(control(kReversed, axis), s.getReverseDpAxis(axis));
        setBoxText(control(kNormal, axis), QuickString(static_cast<long>(s.getDpNormalPercent(axis))));
        setBoxText(control(kFine, axis), QuickString(static_cast<long>(s.getDpFinePercent(axis))));
        setBoxText(control(kAccel, axis), QuickString(static_cast<long>(s.getDpAccelPercent(axis))));
        setBoxText(control(kDebounce, axis), QuickString(static_cast<long>(s.getDpDebounceCounts(axis))));
    }
    if (Control* z = shareChoice(2))
        showChoice(*z, s.getZDpShare());
    if (Control* q = shareChoice(3))
        showChoice(*q, s.getQDpShare());
    setDirty(true);
}

void CncDigitalPositionerSetupWindow::showCurrentValues()
{
    // Tested before the board is read, so a page that is not on show costs no board access on idle
    // ticks.
    if (!cncLiveValuesShown(this))
        return;
    int32_t counts[4] = {};
    uint16_t word = 0;
    // Without a board, or after a failed read, every count is set to zero, which also clears
    // counts a failed read may have written already.
    if (gCncBd == nullptr || !gCncBd->readDigitalPositionerCounts(counts, word))
        for (int32_t& count : counts)
            count = 0;
    // Walks all four axes without asking for the columns; control() returns null for an axis that
    // has no box.
    for (int32_t axis = 0; axis < 4; ++axis)
        if (Control* box = control(kCurrent, axis))
            box->setText(String(static_cast<long>(counts[axis])));
}

CountPtr<Control> makeCncDigitalPositionerPage()
{
    return CountPtr<Control>(new (std::nothrow) CncDigitalPositionerSetupWindow);
}
