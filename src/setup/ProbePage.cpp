/*
 * Shows the touch probe settings and stores what was typed or chosen. A table in screen order
 * gives each row its label, kind and position, and its value field says which slot of mValues the
 * control goes to, as the enum has another order. Times and lengths come back through readers that
 * report false for input not to be stored, which leaves the setting as it was. load and save both
 * force the hard probe on for the crosshair holder.
 */
#include "setup/ProbePage.h"

#include "probes/core/ProbeHolderManager.h"
#include "probes/core/ProbeSettings.h"
#include "setup/PageParts.h"
#include "setup/PageRows.h"
#include "ui/CheckBoxButton.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"

#include <cmath>
#include <new>

namespace {

using ProbeValue = SetupCenterProbeWindow::Value;

// Position of ListProbeCrosshair in kHolderItems, counted from 0; the two must move together.
constexpr int32_t kCrosshairHolder = 6;
// In seconds, and the same limit as the text "60.0" given to the time boxes.
constexpr double kLongestTime = 60.0;
constexpr int32_t kCheckScheme = 22;

// In the order of the kinds stored in "mProbeHolder".
const char* const kHolderItems[] = {"ListProbeSingle", "ListProbeStar", "ListProbeFriction",  "ListProbeMH8",
                                    "ListProbeMH20I",  "ListProbeMIH",  "ListProbeCrosshair", nullptr};

enum class ProbeKind { Choice, NoYes, Check, Time, Length };

struct ProbeRow {
    const char* label;
    ProbeValue value;
    ProbeKind kind;
    int32_t top;
};

// In screen order.
constexpr ProbeRow kProbeRows[] = {
    {"ProbeHolder", ProbeValue::kHolder, ProbeKind::Choice, 20},
    {"HardProbe", ProbeValue::kHardProbe, ProbeKind::Check, 50},
    {"ProbeActiveLevel", ProbeValue::kActiveLevel, ProbeKind::NoYes, 110},
    {"DebounceTime", ProbeValue::kDebounce, ProbeKind::Time, 140},
    {"ProbeToProbeDelay", ProbeValue::kDelay, ProbeKind::Time, 170},
    {"DirectionThreshold", ProbeValue::kThreshold, ProbeKind::Length, 200},
    {"QualificationSphereSize", ProbeValue::kSphereDiameter, ProbeKind::Length, 245},
    {"QualifyAtStartup", ProbeValue::kQualifyAtStartup, ProbeKind::NoYes, 275},
    {"ProbeAutoSensing", ProbeValue::kAutoSensing, ProbeKind::NoYes, 320},
    {"ProbeAutoSensingDistance", ProbeValue::kAutoSensingDistance, ProbeKind::Length, 350},
    {"FindQualSphereAtStartup", ProbeValue::kFindSphere, ProbeKind::NoYes, 380},
    {"StackLength", ProbeValue::kStackLength, ProbeKind::Length, 410},
    {"SetupMaxForm", ProbeValue::kMaxForm, ProbeKind::Length, 440},
};

// Time boxes take signed decimal text of up to 4 characters, enough for "60.0"; the range is
// tested again in typedTime. Length boxes are given no limit texts.
CountPtr<Control> makeProbeValue(const ProbeRow& row)
{
    switch (row.kind) {
    case ProbeKind::Choice:
        return rowChoice(260, row.top, 200, 30, kHolderItems);
    case ProbeKind::NoYes:
        return rowChoice(260, row.top, 200, 30, kNoYesItems);
    case ProbeKind::Check:
        return CountPtr<Control>(new (std::nothrow) CheckBoxButton(ScrRect(260, row.top, 25, 25, ScrRect::kOriginSize),
                                                                   0, 12, kCheckScheme, false, 1, nullptr));
    case ProbeKind::Time:
        return rowBox(265, row.top, EditBox::kSignedDecimalText, 4, "0.0", "60.0");
    case ProbeKind::Length:
        return rowBox(265, row.top, EditBox::kUnsignedLength, 10);
    }
    return CountPtr<Control>();
}

// A time typed (the decimal comma taken as a point), only within 0 to 60 s.
bool typedTime(Control* box, double& seconds)
{
    QuickString text;
    if (box == nullptr || !SetupPage::typedValue(*box, text))
        return false;
    const double value = typedNumber(text);
    // Both ends are allowed: 0 and 60 are stored, -0.5 and 60.1 are refused. seconds is written
    // only past this test.
    if (!std::isfinite(value) || value < 0.0 || value > kLongestTime)
        return false;
    seconds = value;
    return true;
}

// A length typed, in millimetres; an emptied box gives none.
bool typedLength(Control* box, double& millimetres)
{
    // The cast gives null for a missing control as well as for one that is not an EditBox, so a
    // single test covers both.
    auto* edit = dynamic_cast<EditBox*>(box);
    if (edit == nullptr)
        return false;
    const double value = edit->getValue();
    // getValue reports an empty box by kNoValue, which must not be stored as a length.
    if (value == EditBox::kNoValue || !std::isfinite(value))
        return false;
    millimetres = value;
    return true;
}

void showProbeNumber(Control* box, double value)
{
    if (box != nullptr)
        box->setValueText(QuickString(value));
}

}  // namespace

SetupCenterProbeWindow::SetupCenterProbeWindow()
{
    addIfMade(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    for (const ProbeRow& row : kProbeRows) {
        addIfMade(*this, rowLabel(10, row.top, row.label));
        // Stored by value and not by row number, because control() looks the slot up by the enum.
        mValues[row.value] = makeProbeValue(row);
        addIfMade(*this, mValues[row.value]);
    }
    load();
}

SetupCenterProbeWindow::~SetupCenterProbeWindow()
{
    for (CountPtr<Control>& value : mValues)
        value = CountPtr<Control>();
}

void SetupCenterProbeWindow::load()
{
    acceptInput();
    ProbeSettings& s = gProbeSettings;
    // Loading can itself change a setting: with the crosshair holder the hard probe is switched on
    // before the check box below shows it.
    if (s.getProbeHolder() == kCrosshairHolder)
        s.setHardProbe(true);
    if (Control* holder = control(kHolder))
        showChoice(*holder, s.getProbeHolder());
    if (Control* hard = control(kHardProbe)) {
        hard->setChecked(s.getHardProbe());
        hard->setDirty(true);
    }
    showNoYes(control(kActiveLevel), s.getActiveLevel());
    showNoYes(control(kQualifyAtStartup), s.getQualifyAtStartup());
    showNoYes(control(kAutoSensing), s.getProbeAutoSensing());
    showNoYes(control(kFindSphere), s.getFindQualSphereAtStartup());
    showProbeNumber(control(kDebounce), s.getDebounceTime());
    showProbeNumber(control(kDelay), s.getDelayTime());
    showProbeNumber(control(kThreshold), s.getDirectionThreshold());
    showProbeNumber(control(kSphereDiameter), s.getQualificationSphereDiameter());
    showProbeNumber(control(kAutoSensingDistance), s.getProbeAutoSensingDistance());
    showProbeNumber(control(kStackLength), s.getStackLength());
    showProbeNumber(control(kMaxForm), s.getMaxFormError());
}

void SetupCenterProbeWindow::save()
{
    acceptInput();
    ProbeSettings& s = gProbeSettings;
    // Kept from before setProbeHolder, since the comparison below needs the old kind.
    const int32_t stored = s.getProbeHolder();
    const int32_t kind = control(kHolder) != nullptr ? choiceToStore(*control(kHolder), stored) : stored;
    // A new holder is created just when the kind differs, because that replaces the configured
    // holders, and saving an unchanged page must not lose them.
    if (gProbeHolderManager.isValid() && kind != stored)
        gProbeHolderManager->createHolder(static_cast<uint32_t>(kind));
    s.setProbeHolder(kind);
    if (Control* hard = control(kHardProbe))
        s.setHardProbe(hard->isChecked());
    s.setActiveLevel(chosen(control(kActiveLevel)));
    // Shared by the readers below; they write it only when they return true, so no setter gets the
    // number of an earlier box.
    double number = 0.0;
    if (typedTime(control(kDebounce), number))
        s.setDebounceTime(number);
    if (typedTime(control(kDelay), number))
        s.setDelayTime(number);
    if (typedLength(control(kThreshold), number))
        s.setDirectionThreshold(number);
    if (typedLength(control(kSphereDiameter), number))
        s.setQualificationSphereDiameter(number);
    s.setQualifyAtStartup(chosen(control(kQualifyAtStartup)));
    s.setProbeAutoSensing(chosen(control(kAutoSensing)));
    s.setFindQualSphereAtStartup(chosen(control(kFindSphere)));
    if (typedLength(control(kAutoSensingDistance), number))
        s.setProbeAutoSensingDistance(number);
    if (typedLength(control(kStackLength), number))
        s.setStackLength(number);
    if (typedLength(control(kMaxForm), number))
        s.setMaxFormError(number);
    // Must follow the check box above, whose state would otherwise switch the hard probe off for a
    // crosshair.
    if (s.getProbeHolder() == kCrosshairHolder)
        s.setHardProbe(true);
}

CountPtr<Control> makeProbePage() { return CountPtr<Control>(new (std::nothrow) SetupCenterProbeWindow); }
