/*
 * Shows the clock as six labelled rows and writes it back when an entry has changed. load() reads
 * the clock into mLoaded and puts those numbers into the controls, entered() turns a control back
 * into a number, and save() compares the two sets before it writes. Values pass between them in
 * the form the controls use: the full year, the month counted from 0 and the hour from 0 to 23.
 * The clock's own form appears just where its fields are read or written.
 */
#include "setup/ClockPage.h"

#include "devices/Clock.h"
#include "graphicsapi/core/DeviceContext.h"
#include "setup/PageParts.h"
#include "ui/CycleListButton.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"

#include <new>

namespace {

using Clock = SetupCenterClockWindow;

constexpr int32_t kClockFont = 14;
const char* const kMonths[] = {"January", "February",  "March",   "April",    "May",      "June", "July",
                               "August",  "September", "October", "November", "December", nullptr};

struct ClockRow {
    Clock::Field field;
    const char* label;
    int32_t width;
    int32_t length;
};
// The position in this table sets the row's place on the page, while the field picks its slot in
// mFields. The month's length of 0 goes unused, because that row becomes a list and not an edit
// box.
constexpr ClockRow kClockRows[Clock::kFieldCount] = {{Clock::kYear, "SetupYear", 70, 4},
                                                     {Clock::kMonth, "SetupMonth", 200, 0},
                                                     {Clock::kDay, "Date", 42, 2},
                                                     {Clock::kHours, "SetupHours", 42, 2},
                                                     {Clock::kMinutes, "SetupMinutes", 42, 2},
                                                     {Clock::kSeconds, "SetupSeconds", 42, 2}};

int32_t clampClock(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : (value > high ? high : value);
}

}  // namespace

SetupCenterClockWindow::SetupCenterClockWindow()
{
    addPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    for (int32_t r = 0; r < kFieldCount; ++r) {
        const ClockRow& row = kClockRows[r];
        // Rows lie 30 apart from 100 down, so the day, at r = 2, starts at 160.
        const int32_t y = 100 + 30 * r;
        addPart(*this,
                pageLabel(ScrRect(10, y, 250, 30, ScrRect::kOriginSize), row.label, DeviceContext::kRight, kClockFont));
        if (row.field == kMonth)
            mFields[row.field] =
                new (std::nothrow) CycleListButton(ScrRect(260, y, row.width, 30, ScrRect::kOriginSize), 0, kMonths, 0,
                                                   DeviceContext::kLeft, kClockFont, nullptr, 0, nullptr, 0);
        else
            mFields[row.field] = new (std::nothrow) EditBox(
                ScrRect(260, y, row.width, 26, ScrRect::kOriginSize), 0, EditBox::kWholeNumber, row.length, false,
                false, kClockFont, DeviceContext::kLeft, 0, 0, nullptr, nullptr, false, false, nullptr, nullptr);
        addPart(*this, mFields[row.field]);
    }
    // Needs the controls made above, so it comes last.
    load();
}

void SetupCenterClockWindow::load()
{
    acceptInput();
    clearChildFocus();
    if (Control* year = field(kYear))
        year->setFocus(true);
    // The clock counts years from 2000 and months from 1, the list counts from 0: 24 and 3 become
    // 2024 and index 2, March.
    mLoaded[kYear] = readClockField(6) + 2000;
    mLoaded[kMonth] = readClockField(5) - 1;
    mLoaded[kDay] = readClockField(4);
    mLoaded[kHours] = hourFrom12(readClockField(2), readClockField(7) != 0);
    mLoaded[kMinutes] = readClockField(1);
    mLoaded[kSeconds] = readClockField(0);
    for (int32_t f = 0; f < kFieldCount; ++f)
        if (Control* control = field(static_cast<Field>(f)))
            control->setValueText(QuickString(static_cast<int>(mLoaded[f])));
}

int32_t SetupCenterClockWindow::entered(Field which)
{
    Control* control = field(which);
    QuickString text;
    if (control == nullptr || !typedValue(*control, text))
        return mLoaded[which];
    // The cap comes before the cast, so that a huge entry cannot turn negative.
    const unsigned long value = text.toULong();
    return value > 9999 ? 9999 : static_cast<int32_t>(value);
}

void SetupCenterClockWindow::save()
{
    acceptInput();
    int32_t values[kFieldCount];
    bool changed = false;
    for (int32_t f = 0; f < kFieldCount; ++f) {
        values[f] = entered(static_cast<Field>(f));
        changed = changed || values[f] != mLoaded[f];
    }
    if (!changed)
        return;
    // Year and month are limited first because the day's limit depends on them: day 31 with
    // February 2023 is written as 28.
    const int32_t year = clampClock(values[kYear], 2006, 2099);
    const int32_t month = clampClock(values[kMonth] + 1, 1, 12);
    int32_t hour12 = 12;
    bool afternoon = false;
    hourTo12(clampClock(values[kHours], 0, 23), hour12, afternoon);
    writeClockField(6, year - 2000);
    writeClockField(5, month);
    writeClockField(4, clampClock(values[kDay], 1, daysInMonth(year, month)));
    writeClockField(2, hour12);
    writeClockField(7, afternoon ? 1 : 0);
    writeClockField(1, clampClock(values[kMinutes], 0, 59));
    writeClockField(0, clampClock(values[kSeconds], 0, 59));
    // The entries are kept as typed, before limiting, so a second save without new typing finds no
    // change.
    for (int32_t f = 0; f < kFieldCount; ++f)
        mLoaded[f] = values[f];
    acceptInput();
}

CountPtr<Control> makeClockPage() { return CountPtr<Control>(new (std::nothrow) SetupCenterClockWindow); }
