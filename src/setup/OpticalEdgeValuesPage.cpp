/*
 * Edits values that live in two places: the debounce pair in gSetupSettings and five analogue
 * values in the record of the current magnification. load() fills the boxes from both. save()
 * stores the debounce values first, then changes a local copy of the record field by field and
 * hands it over as a whole. The Field enum, kOeRows and the list in analogueField() must keep the
 * same order, because one index serves all three.
 */
#include "setup/OpticalEdgeValuesPage.h"

#include "graphicsapi/core/DeviceContext.h"
#include "misc/SetupSettings.h"
#include "module/OtLog.h"
#include "probes/windows/OeSetup.h"
#include "services/AxisBoard.h"
#include "setup/PageParts.h"
#include "setup/PageRows.h"
#include "string/QuickString.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"
#include "video/core/Magnification.h"

#include <cstdio>
#include <new>

namespace {

// One edit row. minimum and maximum are the limits given to the edit box as text, and most repeats
// the maximum as a number for the check in save(), so the two must change together. The debounce
// rows carry no limits; that check starts at the screen pot.
struct OeRow {
    const char* label;
    int32_t top;
    int32_t editType;
    int32_t maxLength;
    const char* minimum;
    const char* maximum;
    int32_t most;
};

constexpr OeRow kOeRows[SetupCenterOeWindow::kFieldCount] = {
    {"DebounceTime", 60, EditBox::kSignedDecimalText, 5, nullptr, nullptr, 0},
    {"DebounceDistance", 90, EditBox::kUnsignedLength, 10, nullptr, nullptr, 0},
    {"ScreenPot", 225, EditBox::kWholeNumber, 4, "0", "255", 255},
    {"ReferencePot", 255, EditBox::kWholeNumber, 4, "0", "255", 255},
    {"ScreenOffset", 285, EditBox::kWholeNumber, 4, "0", "4095", 4095},
    {"ScreenGain", 315, EditBox::kWholeNumber, 4, "0", "4095", 4095},
    {"ReferenceGain", 345, EditBox::kWholeNumber, 4, "0", "4095", 4095},
};

// The record's fields in the page's row order, from the screen pot on.
int32_t* analogueField(MagOeData& data, int32_t field)
{
    int32_t* fields[] = {&data.mScreenPot, &data.mReferencePot, &data.mScreenOffset, &data.mScreenGain,
                         &data.mReferenceGain};
    // The field must lie from kScreenPot to kReferenceGain. For example kScreenOffset is 4 and
    // kScreenPot is 2, so index 2 gives mScreenOffset.
    return fields[field - SetupCenterOeWindow::kScreenPot];
}

// Writes fixed notation with fifteen decimals, so 0.25 becomes 0.250000000000000.
void showDecimals(Control* box, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.15f", value);
    if (box != nullptr)
        box->setValueText(QuickString(text));
}

}  // namespace

SetupCenterOeWindow::SetupCenterOeWindow()
{
    addPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    addPart(*this,
            pageLabel(ScrRect(100, 180, 250, 30, ScrRect::kOriginSize), "CurrentValues", DeviceContext::kRight, 20));
    for (int32_t i = 0; i < kFieldCount; ++i) {
        const OeRow& row = kOeRows[i];
        addPart(*this, rowLabel(10, row.top, row.label));
        mBoxes[i] = new (std::nothrow)
            EditBox(ScrRect(265, row.top, 120, 26, ScrRect::kOriginSize), 0, row.editType, row.maxLength, false, false,
                    14, DeviceContext::kLeft, 0, 1, nullptr, nullptr, false, true, row.minimum, row.maximum);
        addPart(*this, mBoxes[i]);
    }
    load();
}

void SetupCenterOeWindow::load()
{
    acceptInput();
    if (gSetupSettings.isValid()) {
        showDecimals(field(kDebounceDistance), gSetupSettings->getOeDebounceDistance());
        showDecimals(field(kDebounceTime), gSetupSettings->getOeDebounceTime());
    }
    CountPtr<Magnification> mag;
    // Without a current magnification the five analogue boxes stay as they were, while the
    // debounce boxes are already filled.
    if (!gMagnificationList.getCurrentMag(mag)) {
        gOtLog << "SetupCenterOeWindow load error\n";
        return;
    }
    for (int32_t i = kScreenPot; i < kFieldCount; ++i)
        if (Control* box = field(static_cast<Field>(i)))
            box->setValueText(QuickString(static_cast<int32_t>(*analogueField(mag->mOeData, i))));
}

void SetupCenterOeWindow::save()
{
    acceptInput();
    if (gSetupSettings.isValid()) {
        QuickString text;
        // An emptied distance box keeps the stored distance.
        if (Control* box = field(kDebounceDistance);
            box != nullptr && typedValue(*box, text) && gSetupSettings->setOeDebounceDistance(box->getValue()))
            handOeDebounceDistanceToBoard();
        // The time goes through typedNumber(), so a decimal comma is accepted: "1,5" is stored as
        // 1.5.
        const QuickString time = field(kDebounceTime) != nullptr ? field(kDebounceTime)->getValueText() : QuickString();
        if (gSetupSettings->setOeDebounceTime(typedNumber(time)))
            handOeDebounceTimeToBoard();
    }
    MagOeData record;
    // Starts from the values in use, so a field skipped below goes back unchanged.
    getCurMagOeData(record);
    for (int32_t i = kScreenPot; i < kFieldCount; ++i) {
        Control* box = field(static_cast<Field>(i));
        QuickString text;
        long value = -1;
        // An emptied box, or a value outside the box's limits, keeps the magnification's value.
        if (box == nullptr || !typedValue(*box, text) || std::sscanf(text.c_str(), "%ld", &value) != 1 || value < 0 ||
            value > kOeRows[i].most)
            continue;
        *analogueField(record, i) = static_cast<int32_t>(value);
    }
    if (!OeChangeCurMagOeData(record))
        gOtLog << "SetupCenterOeWindow save error\n";
}

// The conditions run left to right: the counts are asked for only on a CNC board, and nothing is
// sent when they cannot be had.
void handOeDebounceDistanceToBoard()
{
    int32_t counts = 0;
    if (gSetupSettings.isValid() && axisBoard().isCncBoard() && gSetupSettings->getOeDebounceCounts(counts))
        axisBoard().setOpticalEdgeDebounceDistance(counts);
}

// Unlike the distance, the time goes to whichever board is in use and needs no conversion.
void handOeDebounceTimeToBoard()
{
    if (gSetupSettings.isValid())
        axisBoard().setOpticalEdgeDebounceTime(gSetupSettings->getOeDebounceTime());
}

CountPtr<Control> makeOpticalEdgeValuesPage() { return CountPtr<Control>(new (std::nothrow) SetupCenterOeWindow); }
