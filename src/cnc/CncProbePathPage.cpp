/*
 * Builds a page of four labelled number boxes and carries their values to and from gCncSettings.
 * The constructor creates the boxes and ends with load, which fills them from the settings; save
 * parses each box, hands good values to the setters and then applies the group once. A box that
 * could not be created is skipped throughout.
 */
#include "cnc/CncProbePathPage.h"

#include "cnc/CncPageParts.h"
#include "cnc/CncSettings.h"
#include "string/QuickString.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"

#include <new>

namespace {

// Indexed by Box, so the rows must stay in the order of that enum.
const CncBoxRow kProbePathRows[CncProbePathSetupWindow::kBoxCount] = {
    {"ProbingVelocity", EditBox::kWholeNumber, 3, "1", "100"},
    {"NonProbingVelocity", EditBox::kWholeNumber, 3, "1", "100"},
    {"Approach", EditBox::kLength, 4, "0.0", "50.0"},
    {"Search", EditBox::kLength, 4, "0.0", "100.0"},
};

}  // namespace

CncProbePathSetupWindow::CncProbePathSetupWindow()
{
    addCncPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    for (int32_t row = 0; row < kBoxCount; ++row) {
        const CncBoxRow& r = kProbePathRows[row];
        const int32_t top = 30 + 30 * row;
        addCncPart(*this, cncLabel(10, top, 200, 30, r.label));
        mBoxes[row] = cncBox(215, top, r);
        addCncPart(*this, mBoxes[row]);
    }
    load();
}

void CncProbePathSetupWindow::load()
{
    acceptInput();
    clearChildFocus();
    if (Control* first = box(kProbingVelocity))
        first->setFocus(true);
    // Same order as Box again, since the loop below pairs texts[row] with mBoxes[row].
    const QuickString texts[kBoxCount] = {
        QuickString(long(gCncSettings.getProbingSpeed())), QuickString(long(gCncSettings.getNonProbingSpeed())),
        QuickString(gCncSettings.getApproachDistance()), QuickString(gCncSettings.getSearchDistance())};
    for (int32_t row = 0; row < kBoxCount; ++row)
        if (mBoxes[row].isValid())
            mBoxes[row]->setValueText(texts[row]);
}

void CncProbePathSetupWindow::save()
{
    // Takes in a value still being typed before the boxes are read.
    acceptInput();
    // One variable serves both speeds: it is stored only after typedLong succeeds, so a box that
    // does not parse leaves its setting unchanged and never receives the other's number.
    int32_t speed = 0;
    if (mBoxes[kProbingVelocity].isValid() && typedLong(*mBoxes[kProbingVelocity], speed))
        gCncSettings.setProbingSpeed(speed);
    if (mBoxes[kNonProbingVelocity].isValid() && typedLong(*mBoxes[kNonProbingVelocity], speed))
        gCncSettings.setNonProbingSpeed(speed);
    double distance = 0.0;
    if (mBoxes[kApproach].isValid() && typedDouble(*mBoxes[kApproach], distance))
        gCncSettings.setApproachDistance(distance);
    if (mBoxes[kSearch].isValid() && typedDouble(*mBoxes[kSearch], distance))
        gCncSettings.setSearchDistance(distance);
    gCncSettings.applyProbePathSettings();
}

CountPtr<Control> makeCncProbePathPage() { return CountPtr<Control>(new (std::nothrow) CncProbePathSetupWindow()); }
