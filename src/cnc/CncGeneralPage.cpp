/*
 * Builds a setup page of labelled rows from one table and moves the values between the controls
 * and gCncSettings; the first-move warning is the exception and lives in gProgramManager. The
 * constructor makes the controls and ends with load(), which fills them, while save() reads them
 * back and then calls applyGeneralSettings(). The Row enum is both the index into the table and
 * the way to find a control later, so enum and table must keep the same order.
 */
#include "cnc/CncGeneralPage.h"

#include "cnc/CncPageParts.h"
#include "cnc/CncSettings.h"
#include "graphicsapi/core/DeviceContext.h"
#include "misc/SystemConfig.h"
#include "programs/core/ProgramManager.h"
#include "string/QuickString.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"

#include <new>

namespace {

using GeneralPage = CncGeneralSetupWindow;

constexpr int32_t kGeneralFont = 14;
constexpr int32_t kGeneralControlLeft = 465;

struct GeneralRow {
    const char* key;
    enum Kind { kCheck, kNumber, kChoice } kind;
};

// The position in this table is the Row value: entry 6, CncDebugState, belongs to kDebugging and
// entry 7, InhibitDelay, to kInhibitDelay. A row added here but not at the same place in the enum
// gives the rows after it the wrong label and kind of control.
const GeneralRow kGeneralRows[GeneralPage::kRowCount] = {
    {"OpenLoopMode", GeneralRow::kCheck},          {"OpenLoopLevel", GeneralRow::kCheck},
    {"InhibitAmpStop", GeneralRow::kCheck},        {"AmpInhibitLevel", GeneralRow::kCheck},
    {"WarnOnFirstMove", GeneralRow::kCheck},       {"DisableFollowingErrors", GeneralRow::kCheck},
    {"CncDebugState", GeneralRow::kCheck},         {"InhibitDelay", GeneralRow::kNumber},
    {"ConZoneDebTime", GeneralRow::kNumber},       {"ConZoneTimeout", GeneralRow::kNumber},
    {"DefaultFixturingMode", GeneralRow::kChoice}, {"VedMoveDelay", GeneralRow::kNumber},
};

// The closing null ends the list, as cncChoice() is given no count.
const char* const kFixturingModes[] = {"Temporary", "Permanent", "None", nullptr};

CountPtr<Control> generalControl(GeneralRow::Kind kind, int32_t top)
{
    switch (kind) {
    case GeneralRow::kCheck:
        return cncCheckBox(kGeneralControlLeft, top);
    case GeneralRow::kNumber:
        return cncNumberBox(ScrRect(kGeneralControlLeft, top, 60, 26, ScrRect::kOriginSize), EditBox::kDecimalText, 4,
                            kGeneralFont, "0.0", "100.0");
    case GeneralRow::kChoice:
        break;
    }
    return cncChoice(ScrRect(kGeneralControlLeft, top, 120, 30, ScrRect::kOriginSize), kFixturingModes, kGeneralFont);
}

// A delay or time box to its setter; an emptied box keeps the stored value.
void storeSeconds(Control* box, void (CncSettings::*setter)(double))
{
    double value = 0.0;
    if (typedDouble(box, value))
        (gCncSettings.*setter)(value);
}

}  // namespace

// Rows run down from 60 in steps of 30, with an extra 30 ahead of kInhibitDelay to set the check
// boxes apart: kDebugging stands at 240 and kInhibitDelay at 300.
CncGeneralSetupWindow::CncGeneralSetupWindow()
{
    addCncPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    const bool ved = gSystemConfig.isVedEnabled();
    int32_t top = 60;
    for (int32_t r = 0; r < kRowCount; ++r) {
        // The skipped row keeps its null pointers in mControls and mLabels. As it is the last row,
        // leaving it out makes no gap.
        if (r == kVedMoveDelay && !ved)
            continue;
        if (r == kInhibitDelay)
            top += 30;
        const GeneralRow& row = kGeneralRows[r];
        mLabels[r] = setupPageLabel(ScrRect(10, top, 450, 30, ScrRect::kOriginSize), row.key, DeviceContext::kRight,
                                    kGeneralFont);
        mControls[r] = generalControl(row.kind, top);
        addCncPart(*this, mLabels[r]);
        addCncPart(*this, mControls[r]);
        top += 30;
    }
    load();
}

CncGeneralSetupWindow::~CncGeneralSetupWindow() = default;

void CncGeneralSetupWindow::save()
{
    acceptInput();
    CncSettings& s = gCncSettings;
    // The debugging box is read even while load() has it hidden; it then still holds the stored
    // value, so saving does not change the setting.
    s.setEnableDebugging(isCheckedBox(control(kDebugging)));
    s.setOpenLoopMode(isCheckedBox(control(kOpenLoopMode)));
    s.setOpenLoopLevel(isCheckedBox(control(kOpenLoopLevel)));
    s.setAmpInhibitWhenStopped(isCheckedBox(control(kInhibitAmpStop)));
    s.setAmpInhibitLevel(isCheckedBox(control(kAmpInhibitLevel)));
    gProgramManager.setWarnOnFirstMove(isCheckedBox(control(kWarnOnFirstMove)));
    storeSeconds(control(kInhibitDelay), &CncSettings::setAmpInhibitDelay);
    storeSeconds(control(kConZoneDebounce), &CncSettings::setConZoneDebounceTime);
    storeSeconds(control(kConZoneTimeout), &CncSettings::setConZoneTimeout);
    if (Control* mode = control(kFixturingMode))
        s.setDefaultFixturingMode(choiceToStore(*mode, s.getDefaultFixturingMode()));
    s.setDisableFollowErrAtStart(isCheckedBox(control(kDisableFollowingErrors)));
    // The constructor builds this row under the same condition; without the test storeSeconds()
    // would be handed a null box.
    if (gSystemConfig.isVedEnabled())
        storeSeconds(control(kVedMoveDelay), &CncSettings::setVedMoveDelay);
    // Has to follow the setters, or the old values would be applied.
    s.applyGeneralSettings();
}

// Overwrites the controls with the stored values, so typing that was not saved is lost.
void CncGeneralSetupWindow::load()
{
    acceptInput();
    clearChildFocus();
    if (Control* delay = control(kInhibitDelay))
        delay->setFocus(true);
    const CncSettings& s = gCncSettings;
    setCheckedBox(control(kDebugging), s.getEnableDebugging());
    setCheckedBox(control(kOpenLoopMode), s.getOpenLoopMode());
    setCheckedBox(control(kOpenLoopLevel), s.getOpenLoopLevel());
    setCheckedBox(control(kInhibitAmpStop), s.getAmpInhibitWhenStopped());
    setCheckedBox(control(kAmpInhibitLevel), s.getAmpInhibitLevel());
    setCheckedBox(control(kWarnOnFirstMove), gProgramManager.isWarnOnFirstMove());
    setCheckedBox(control(kDisableFollowingErrors), s.getDisableFollowErrAtStart());
    setBoxText(control(kInhibitDelay), QuickString(s.getAmpInhibitDelay()));
    setBoxText(control(kConZoneDebounce), QuickString(s.getConZoneDebounceTime()));
    setBoxText(control(kConZoneTimeout), QuickString(s.getConZoneTimeout()));
    if (Control* mode = control(kFixturingMode))
        showChoice(*mode, s.getDefaultFixturingMode());
    if (gSystemConfig.isVedEnabled())
        setBoxText(control(kVedMoveDelay), QuickString(s.getVedMoveDelay()));
    // The debugging row is built in any case and its visibility is settled anew by each load;
    // while hidden it still takes up its 30 units of height.
    const bool debug = gSystemConfig.isDebugEnabled();
    for (Control* part : {label(kDebugging), control(kDebugging)})
        if (part != nullptr)
            part->setHidden(!debug);
    setDirty(true);
}

CountPtr<Control> makeCncGeneralPage() { return CountPtr<Control>(new (std::nothrow) CncGeneralSetupWindow); }
