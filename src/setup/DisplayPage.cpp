/*
 * Shows the display settings as rows of edit boxes and lists and writes them back on save. The
 * values live in two objects, gDisplaySettings and gSetupSettings, and both load() and save()
 * leave the settings alone unless both exist. mValues holds one control per setting and stays null
 * for a row that is not built, so code reaches the controls through value() and tests for null.
 * Lists stand for their settings by item index, edit boxes by number or text.
 */
#include "setup/DisplayPage.h"

#include "graphicsapi/core/DeviceContext.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "screens/core/BusNames.h"
#include "setup/PageParts.h"
#include "ui/ButtonFace.h"
#include "ui/CycleListButton.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"

#include <cmath>
#include <new>

namespace {

using Display = SetupCenterDisplayWindow;

constexpr int32_t kDisplayFont = 14;
constexpr int32_t kDisplayValueLeft = 285;
// The decimal-degree resolution is stored in radians and shown in degrees: 0.01 in the box is
// stored as about 0.000174533. load() divides by this factor and save() multiplies by it.
constexpr double kRadiansPerDegreeShown = 0.0174532925199433;

// The order of items in these lists matters, because the index is what load() shows and save()
// stores. In the two-item lists index 1 stands for true, for instance a comma as radix; the
// start-up units use the index 0, 1 or 2 itself.
const char* const kStartupUnitsList[] = {"ListMM", "ListInch", "Last", nullptr};
const char* const kRadixList[] = {"ListDecimalPoint", "ListComma", nullptr};
const char* const kAngularList[] = {"ListDD", "ListDMS", nullptr};
const char* const kTimeList[] = {"ListTime12", "ListTime24", nullptr};
const char* const kDateList[] = {"ListDateMDY", "ListDateDMY", nullptr};
const char* const kModeList[] = {"DualView", "SingleView", nullptr};
const char* const kDisplayNoYes[] = {"ListNo", "ListYes", nullptr};

// Rows count from 1, so the first starts at 30 and the twelfth at 360.
int32_t displayRowTop(int32_t row) { return 30 * row; }

CountPtr<Control> displayBox(int32_t row, int32_t editType, int32_t length, int32_t width)
{
    return CountPtr<Control>(new (std::nothrow) EditBox(
        ScrRect(kDisplayValueLeft, displayRowTop(row), width, 26, ScrRect::kOriginSize), 0, editType, length, false,
        false, kDisplayFont, DeviceContext::kLeft, 0, 0, nullptr, nullptr, false, true, nullptr, nullptr));
}

CountPtr<Control> displayChoice(int32_t row, const char* const* items)
{
    return CountPtr<Control>(new (std::nothrow) CycleListButton(
        ScrRect(kDisplayValueLeft, displayRowTop(row), 200, 30, ScrRect::kOriginSize), 0, items, 0,
        DeviceContext::kLeft, kDisplayFont, nullptr, 0, nullptr, 0));
}

// Asked when the row is built, when the extra menu's button is placed and when the setting is
// saved, so that the three agree.
bool lastFeatRowBuilt() { return !(gSystemConfig.isZAxisEnabled() && gSystemConfig.isQAxisEnabled()); }

// The value text of a list is its item index. A missing control counts as index 0, the first item.
int32_t displayIndex(Control* choice)
{
    return choice != nullptr ? static_cast<int32_t>(choice->getValueText().toLong()) : 0;
}

}  // namespace

SetupCenterDisplayWindow::SetupCenterDisplayWindow()
{
    struct Row {
        int32_t row;
        const char* label;
        Value value;
    };
    // The row number here places the label, while the number passed to displayBox() or
    // displayChoice() below places the value. A row that moves needs both changed.
    const Row rows[] = {
        {1, "MetricDisplayRes", kMetricRes},  {2, "InchDisplayRes", kInchRes},
        {3, "DMSDisplayRes", kDmsRes},        {4, "DDDisplayRes", kDdRes},
        {5, "StartupUnits", kStartupUnits},   {6, "Radix", kRadix},
        {7, "AngularUnits", kAngularUnits},   {8, "TimeFormat", kTimeFormat},
        {9, "DateFormat", kDateFormat},       {10, "DisplayModeSwitching", kDisplayMode},
        {11, "SetupAlphaBlend", kAlphaBlend}, {12, "SetupDisplayLastFeat", kLastFeat},
    };
    mValues[kMetricRes] = displayBox(1, EditBox::kPlainDecimal, 8, 120);
    mValues[kInchRes] = displayBox(2, EditBox::kPlainDecimal, 8, 120);
    mValues[kDmsRes] = displayBox(3, EditBox::kDmsAngle, 10, 120);
    mValues[kDdRes] = displayBox(4, EditBox::kPlainDecimal, 8, 120);
    mValues[kStartupUnits] = displayChoice(5, kStartupUnitsList);
    mValues[kRadix] = displayChoice(6, kRadixList);
    mValues[kAngularUnits] = displayChoice(7, kAngularList);
    mValues[kTimeFormat] = displayChoice(8, kTimeList);
    mValues[kDateFormat] = displayChoice(9, kDateList);
    mValues[kDisplayMode] = displayChoice(10, kModeList);
    // A row that is not built leaves a gap, because the rows after it keep their fixed places.
    if (gSystemConfig.isVedEnabled())
        mValues[kAlphaBlend] = displayBox(11, EditBox::kWholeNumber, 3, 48);
    if (lastFeatRowBuilt())
        mValues[kLastFeat] = displayChoice(12, kDisplayNoYes);
    // The button moves with the last row: when row 12 is built it takes 360 to 390, and the button
    // starts at 420 instead of 390.
    if (gSetupSettings.isValid() && gSetupSettings->isShowExtraTab())
        mValues[kExtraMenu] = new (std::nothrow)
            TextButtonIcon(ScrRect(255, lastFeatRowBuilt() ? 420 : 390, 180, 60, ScrRect::kOriginSize), 0,
                           cmd::kConfigureExtraMenu.text, nullptr, "ConfigureExtraMenu", DeviceContext::kCentre,
                           kDisplayFont, 0, 0xFFFF, nullptr, true, false, 1, nullptr, nullptr, false, false);

    addPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    // The label is made just for a row whose value exists, so an unbuilt row shows no stray label.
    for (const Row& r : rows) {
        if (!mValues[r.value].isValid())
            continue;
        addPart(*this, pageLabel(ScrRect(10, displayRowTop(r.row), 275, 30, ScrRect::kOriginSize), r.label,
                                 DeviceContext::kRight, kDisplayFont));
        addPart(*this, mValues[r.value]);
    }
    // The button carries its own text and has no label, so it is not in the table of rows.
    addPart(*this, mValues[kExtraMenu]);
    load();
}

void SetupCenterDisplayWindow::load()
{
    acceptInput();
    clearChildFocus();
    // The focus is set before the settings are tested, so the first box has it even when there is
    // nothing to load.
    if (Control* metric = value(kMetricRes))
        metric->setFocus(true);
    if (!gDisplaySettings.isValid() || !gSetupSettings.isValid())
        return;
    const DisplaySettings& d = *gDisplaySettings;
    // Both helpers pass over rows that are not built, so the calls below need no conditions of
    // their own.
    const auto text = [this](Value which, const QuickString& shown) {
        if (Control* control = value(which))
            control->setValueText(shown);
    };
    const auto choice = [this](Value which, int32_t index) {
        if (Control* control = value(which))
            showChoice(*control, index);
    };
    text(kMetricRes, QuickString(d.getMmDisplayRes()));
    text(kInchRes, QuickString(d.getInchDisplayRes()));
    text(kDdRes, QuickString(d.getDdDisplayRes() / kRadiansPerDegreeShown));
    choice(kRadix, d.isEuroRadix() ? 1 : 0);
    choice(kAngularUnits, d.isDms() ? 1 : 0);
    // Unlike the decimal degrees, this resolution goes to its box and back without conversion.
    text(kDmsRes, QuickString(d.getDmsDisplayRes()));
    choice(kTimeFormat, d.isEuroTime() ? 1 : 0);
    choice(kDateFormat, d.isEuroDate() ? 1 : 0);
    choice(kStartupUnits, d.getStartupUnits());
    choice(kDisplayMode, gSetupSettings->isSingleDisplayMode() ? 1 : 0);
    choice(kLastFeat, gSetupSettings->isDisplayLastFeat() ? 1 : 0);
    text(kAlphaBlend, QuickString(static_cast<int>(gSetupSettings->getAlphaBlendValue())));
}

void SetupCenterDisplayWindow::save()
{
    acceptInput();
    if (!gDisplaySettings.isValid() || !gSetupSettings.isValid())
        return;
    DisplaySettings& d = *gDisplaySettings;
    SetupSettings& s = *gSetupSettings;
    // Shared by the boxes below and used just after boxValue() returned true, so a box without a
    // value cannot hand on the number of the one before it.
    double number = 0.0;
    if (boxValue(value(kMetricRes), number))
        d.setMmDisplayRes(number);
    if (boxValue(value(kInchRes), number))
        d.setInchDisplayRes(number);
    if (boxValue(value(kDdRes), number))
        d.setDdDisplayRes(number * kRadiansPerDegreeShown);
    d.setEuroRadix(displayIndex(value(kRadix)) != 0);
    d.setDms(displayIndex(value(kAngularUnits)) != 0);
    if (boxValue(value(kDmsRes), number))
        d.setDmsDisplayRes(number);
    d.setEuroTime(displayIndex(value(kTimeFormat)) != 0);
    d.setEuroDate(displayIndex(value(kDateFormat)) != 0);
    // With three items the index is stored as a number and not as a flag.
    if (Control* units = value(kStartupUnits))
        d.setStartupUnits(choiceToStore(*units, d.getStartupUnits()));
    s.setSingleDisplayMode(displayIndex(value(kDisplayMode)) != 0);
    if (lastFeatRowBuilt() && value(kLastFeat) != nullptr)
        s.setDisplayLastFeat(displayIndex(value(kLastFeat)) != 0);
    QuickString typed;
    // The null test must come before typedValue(), which takes the control by reference.
    if (gSystemConfig.isVedEnabled() && value(kAlphaBlend) != nullptr && typedValue(*value(kAlphaBlend), typed))
        s.setAlphaBlendValue(static_cast<int32_t>(typed.toLong()));
    acceptInput();
    // Leaves the focus on the first box, as load() does.
    clearChildFocus();
    if (Control* metric = value(kMetricRes))
        metric->setFocus(true);
}

CountPtr<Control> makeDisplayPage() { return CountPtr<Control>(new (std::nothrow) SetupCenterDisplayWindow); }
