/*
 * Edits one field of the video setup record. load reads the record and shows its radius; save
 * reads it afresh, replaces the radius if the typed one passes, and stores the whole record, so
 * the other fields go back as they were read.
 */
#include "setup/ProgrammingPage.h"

#include "setup/PageRows.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"
#include "video/core/VideoSettings.h"

#include <new>

namespace {

// Same limits as the texts given to the box in the constructor.
constexpr int32_t kSmallestRadius = 10;
constexpr int32_t kLargestRadius = 50;

}  // namespace

SetupCenterProgrammingWindow::SetupCenterProgrammingWindow()
{
    addIfMade(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    addIfMade(*this, rowLabel(10, 25, "StitchRadius"));
    mRadius = rowBox(265, 25, EditBox::kWholeNumber, 2, "10", "50");
    addIfMade(*this, mRadius);
    load();
}

SetupCenterProgrammingWindow::~SetupCenterProgrammingWindow() { mRadius = CountPtr<Control>(); }

void SetupCenterProgrammingWindow::load()
{
    acceptInput();
    if (!mRadius.isValid())
        return;
    mRadius->setFocus(true);
    VedSetupRecord record;
    readVedSetup(record);
    mRadius->setValueText(QuickString(static_cast<unsigned long>(record.mStitchRadius)));
}

void SetupCenterProgrammingWindow::save()
{
    acceptInput();
    VedSetupRecord record;
    readVedSetup(record);
    int32_t radius = 0;
    // 10 and 50 are accepted; 9, 51 or an emptied box leave the record's radius as read.
    if (mRadius.isValid() && typedWhole(*mRadius, radius) && radius >= kSmallestRadius && radius <= kLargestRadius)
        record.mStitchRadius = radius;
    storeVedSetup(record);
}

CountPtr<Control> makeProgrammingPage() { return CountPtr<Control>(new (std::nothrow) SetupCenterProgrammingWindow); }
