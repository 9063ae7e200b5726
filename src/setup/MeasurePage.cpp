/*
 * Lays out the measuring settings from a table and moves them between the controls and
 * gSetupSettings. The constructor walks the table from top to bottom, builds the rows that suit
 * the machine and then calls load(). Rows left out stay null in mValues, which load() and save()
 * test for each value instead of asking the configuration again. The NIST check box is the
 * exception in storage: it is kept under its own setup key rather than in gSetupSettings.
 */
#include "setup/MeasurePage.h"

#include "graphicsapi/core/DeviceContext.h"
#include "misc/SetupKeys.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "setup/PageParts.h"
#include "ui/CheckBoxButton.h"
#include "ui/CycleListButton.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"
#include "video/core/VideoSettings.h"

#include <initializer_list>
#include <new>

namespace {

using Measure = SetupCenterMeasureWindow;

constexpr int32_t kMeasureFont = 14;
constexpr int32_t kMeasureLevel = 1;
// Serves both as the height of the panel and as the limit that the check box row is tested
// against.
constexpr int32_t kPageBottom = 494;

// The position in the list is the number that is loaded and saved, so entries must not change
// places. The null entry ends each list.
const char* const kAnnotationList[] = {"ListForwardAnnot", "ListBackwardAnnot", nullptr};
const char* const kDistancesList[] = {"ListSigned", "ListAbsolute", nullptr};
const char* const kMeasureNoYes[] = {"ListNo", "ListYes", nullptr};

// Selects the control that the constructor builds for a row. Counts and factors differ in how they
// are read back too: counts as whole numbers through typedWhole, factors as text through
// typedFactor.
enum class Kind { kChoice, kCount, kFactor, kLength, kCheck };

CountPtr<Control> measureBox(int32_t left, int32_t top, int32_t editType, int32_t length)
{
    return CountPtr<Control>(new (std::nothrow) EditBox(
        ScrRect(left, top, 96, 26, ScrRect::kOriginSize), 0, editType, length, false, false, kMeasureFont,
        DeviceContext::kLeft, 0, kMeasureLevel, nullptr, nullptr, false, true, nullptr, nullptr));
}

CountPtr<Control> measureChoice(int32_t top, const char* const* items)
{
    return CountPtr<Control>(new (std::nothrow) CycleListButton(ScrRect(210, top, 200, 30, ScrRect::kOriginSize), 0,
                                                                items, 0, DeviceContext::kLeft, kMeasureFont, nullptr,
                                                                0, nullptr, kMeasureLevel));
}

// The width is tied to the column: a left of 10 gives a label from 4 to 210, where the values
// start, and a left of 250 gives one from 244 to 450, ten short of the right column's boxes at
// 460.
CountPtr<Control> measureLabel(int32_t left, int32_t top, const char* key)
{
    // Right-justified up to the values at 210; reaching further left holds the longest labels.
    return pageLabel(ScrRect(left - 6, top, 206, 30, ScrRect::kOriginSize), key, DeviceContext::kRight, kMeasureFont);
}

// The typed factor with its decimal comma taken as a point, or false for an emptied box.
bool typedFactor(Control* box, QuickString& text)
{
    if (box == nullptr || !SetupPage::typedValue(*box, text))
        return false;
    // "2,5" becomes "2.5". The setters take the factor as text, so the comma has to be replaced
    // before they get it.
    text.replaceChar(',', '.');
    return true;
}

// A row that was not built counts as off. Callers that store the result must therefore test for
// null first, or a missing row would be saved as No.
bool isOn(Control* choice) { return choice != nullptr && choice->getValueText().toLong() != 0; }

}  // namespace

SetupCenterMeasureWindow::SetupCenterMeasureWindow()
{
    const bool full3d = gSystemConfig.isFull3D();
    const bool z = gSystemConfig.isZAxisEnabled();
    const bool oe = gSystemConfig.isOeEnabled();
    const bool debug = gSystemConfig.isDebugEnabled();
    // One line of the left column. A row whose built flag is false is skipped before y moves on,
    // so it leaves no gap; items is used by choice rows only.
    struct Row {
        Value value;
        const char* label;
        Kind kind;
        bool built;
        const char* const* items;
    };
    // The order here is the order on the page. Lock features appears only where the magic and
    // auto-save rows do not, as their conditions are opposites.
    const Row rows[] = {
        {kAnnotation, "SetupAnnotation", Kind::kChoice, true, kAnnotationList},
        {kMinPoint, "SetupFWDPoint", Kind::kCount, true, nullptr},
        {kMinLine, "SetupFWDLine", Kind::kCount, true, nullptr},
        {kMinCircle, "SetupFWDCircle", Kind::kCount, true, nullptr},
        {kMinArc, "SetupFWDArc", Kind::kCount, true, nullptr},
        {kMinLevel, "SetupMinLevelPts", Kind::kCount, z, nullptr},
        {kMinSkew, "SetupMinSkewPts", Kind::kCount, true, nullptr},
        {kMagic, "ProbeHitStartsMagic", Kind::kChoice, full3d, kMeasureNoYes},
        {kAutoSave, "AutoSaveCS", Kind::kChoice, full3d, kMeasureNoYes},
        {kLockFeatures, "LockFeatures", Kind::kChoice, !full3d, kMeasureNoYes},
        {kDistances, "SetupDistances", Kind::kChoice, true, kDistancesList},
        {kPointFiltration, "EnablePointFiltration", Kind::kChoice, true, kMeasureNoYes},
        {kQuantization, "QuantizationFactor", Kind::kFactor, true, nullptr},
        {kSigma, "SigmaFactor", Kind::kFactor, true, nullptr},
        {kProportion, "ProportionFactor", Kind::kFactor, true, nullptr},
        {kCrosshairTimeout, "OeCrosshairTimeout", Kind::kFactor, oe, nullptr},
        {kCrosshairDistance, "OeCrosshairDistance", Kind::kLength, oe, nullptr},
        {kNist, "NistTest", Kind::kCheck, debug, nullptr},
    };
    addPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, kPageBottom))));
    // Each built row adds 30 before it is placed, so the first one lands at 10.
    int32_t y = -20;
    for (const Row& r : rows) {
        if (!r.built)
            continue;
        // Taken before y moves on, so this is one below the top of the new row. Some choice rows
        // and the check box set their own label position further down.
        int32_t labelTop = y + 31;
        y += 30;
        switch (r.kind) {
        case Kind::kChoice: {
            // Choices sit one below the row's top unless named here; these small shifts move
            // single rows without affecting y, so the rows that follow keep their places.
            int32_t top = y + 1;
            if (r.value == kMagic || r.value == kAutoSave || r.value == kLockFeatures)
                top = y + 2;
            else if (r.value == kPointFiltration)
                top = y - 2;
            if (r.value == kDistances)
                labelTop = y;
            else if (r.value == kPointFiltration)
                labelTop = y - 1;
            mValues[r.value] = measureChoice(top, r.items);
            break;
        }
        case Kind::kCount:
            mValues[r.value] = measureBox(210, y + 1, EditBox::kWholeNumber, 8);
            break;
        case Kind::kFactor:
            mValues[r.value] = measureBox(210, y + 1, EditBox::kDecimalText, 8);
            break;
        case Kind::kLength:
            mValues[r.value] = measureBox(210, y + 1, EditBox::kLength, 10);
            break;
        case Kind::kCheck:
            // Sixty below the row before, unless that would put it past the page.
            if (y + 30 + 31 <= kPageBottom)
                y += 30;
            labelTop = y + 1;
            mValues[r.value] = new (std::nothrow) CheckBoxButton(ScrRect(210, y, 25, 25, ScrRect::kOriginSize), 0,
                                                                 kMeasureFont, 0, false, kMeasureLevel, nullptr);
            break;
        }
        addPart(*this, measureLabel(10, labelTop, r.label));
        addPart(*this, mValues[r.value]);
    }
    if (full3d) {
        struct Right {
            Value value;
            const char* label;
            int32_t top;
        };
        // The tops of 40 to 130 match the point, line, circle and arc rows of the left column, so
        // the two columns line up. Moving or adding a row above those four would call for new
        // numbers here.
        for (const Right& r : {Right{kMinSphere, "SetupFWDSphere", 40}, Right{kMinPlane, "SetupFWDPlane", 70},
                               Right{kMinCone, "SetuFWDCone", 100}, Right{kMinCylinder, "SetupFWDCylinder", 130}}) {
            mValues[r.value] = measureBox(460, r.top + 1, EditBox::kWholeNumber, 8);
            addPart(*this, measureLabel(250, r.top + 1, r.label));
            addPart(*this, mValues[r.value]);
        }
    }
    // Must follow both columns, since load() passes over a value whose control does not exist yet.
    load();
}

void SetupCenterMeasureWindow::load()
{
    acceptInput();
    clearChildFocus();
    if (Control* point = value(kMinPoint))
        point->setFocus(true);
    // Without settings the focus is set but the controls keep the state they were built with.
    if (!gSetupSettings.isValid())
        return;
    const SetupSettings& s = *gSetupSettings;
    // This helper and the two after it skip a value without a control, which lets the list below
    // name every setting whatever the machine has.
    const auto count = [this](Value which, int32_t shown) {
        if (Control* control = value(which))
            control->setValueText(QuickString(static_cast<int>(shown)));
    };
    const auto choice = [this](Value which, int32_t index) {
        if (Control* control = value(which))
            showChoice(*control, index);
    };
    const auto number = [this](Value which, double shown) {
        if (Control* control = value(which))
            control->setValueText(fifteenDecimals(shown));
    };
    choice(kAnnotation, s.getAnnotation());
    count(kMinPoint, s.getFwdPoint());
    count(kMinLine, s.getFwdLine());
    count(kMinCircle, s.getFwdCircle());
    count(kMinArc, s.getFwdArc());
    count(kMinLevel, s.getMinLevelPts());
    count(kMinSkew, s.getMinSkewPts());
    count(kMinPlane, s.getFwdPlane());
    count(kMinSphere, s.getFwdSphere());
    count(kMinCone, s.getFwdCone());
    count(kMinCylinder, s.getFwdCylinder());
    choice(kAutoSave, s.isAutoSaveRF() ? 1 : 0);
    choice(kMagic, s.isAllowMagicOnTp() ? 1 : 0);
    choice(kLockFeatures, s.isLockFeatures() ? 1 : 0);
    choice(kDistances, s.getDistancesSinAbs());
    choice(kPointFiltration, s.isPointFiltrationEnabled());
    number(kQuantization, s.getQuantizationFactor());
    number(kSigma, s.getSigmaFactor());
    number(kProportion, s.getProportionFactor());
    number(kCrosshairTimeout, s.getCrosshairTimeout());
    number(kCrosshairDistance, s.getCrosshairDistance());
    // A stored value other than 0 shows as checked, while save() writes back only 1 or 0.
    if (Control* nist = value(kNist))
        nist->setChecked(SetupKeys::kNistTest.read() != 0);
}

void SetupCenterMeasureWindow::save()
{
    acceptInput();
    if (!gSetupSettings.isValid())
        return;
    SetupSettings& s = *gSetupSettings;
    // The setters for the annotation and the distances take the list position as text, hence the
    // conversion; the point filtration further down takes the number itself.
    if (Control* annotation = value(kAnnotation))
        s.setAnnotation(QuickString(static_cast<int>(choiceToStore(*annotation, s.getAnnotation()))));
    // Shared by all the counts. Each setter runs only if its own typedWhole succeeded, so a number
    // left over from an earlier row is not stored under the next one.
    int32_t n = 0;
    if (typedWhole(value(kMinPoint), n))
        s.setFwdPoint(n);
    if (typedWhole(value(kMinLine), n))
        s.setFwdLine(n);
    if (typedWhole(value(kMinCircle), n))
        s.setFwdCircle(n);
    if (typedWhole(value(kMinArc), n))
        s.setFwdArc(n);
    if (typedWhole(value(kMinLevel), n))
        s.setMinLevelPts(n);
    if (typedWhole(value(kMinSkew), n))
        s.setMinSkewPts(n);
    if (Control* distances = value(kDistances))
        s.setDistancesSinAbs(QuickString(static_cast<int>(choiceToStore(*distances, s.getDistancesSinAbs()))));
    if (typedWhole(value(kMinPlane), n))
        s.setFwdPlane(n);
    if (typedWhole(value(kMinSphere), n))
        s.setFwdSphere(n);
    if (typedWhole(value(kMinCone), n))
        s.setFwdCone(n);
    if (typedWhole(value(kMinCylinder), n))
        s.setFwdCylinder(n);
    // The null test keeps the stored setting on machines without this row, because isOn() would
    // answer false for it. The next two choices need the same test for the same reason.
    if (value(kAutoSave) != nullptr)
        s.setAutoSaveRF(isOn(value(kAutoSave)));
    if (value(kMagic) != nullptr)
        s.setAllowMagicOnTp(isOn(value(kMagic)));
    if (value(kLockFeatures) != nullptr)
        s.setLockFeatures(isOn(value(kLockFeatures)));
    if (Control* filtration = value(kPointFiltration))
        s.setPointFiltrationEnabled(choiceToStore(*filtration, s.isPointFiltrationEnabled()));
    QuickString text;
    if (typedFactor(value(kQuantization), text))
        s.setQuantizationFactor(text);
    if (typedFactor(value(kSigma), text))
        s.setSigmaFactor(text);
    if (typedFactor(value(kProportion), text))
        s.setProportionFactor(text);
    if (typedFactor(value(kCrosshairTimeout), text))
        s.setCrosshairTimeout(text);
    // This is a length box and not a factor, so its text is passed on as typedValue delivers it.
    if (Control* distance = value(kCrosshairDistance); distance != nullptr && typedValue(*distance, text))
        s.setCrosshairDistance(text);
    // Stands after all the count setters, so that it runs once the newly typed counts are in the
    // settings.
    raiseVedPointCounts();
    if (Control* nist = value(kNist))
        SetupKeys::kNistTest.write(nist->isChecked() ? 1 : 0);
}

// If the allocation fails, the pointer is made from null instead of an exception being thrown.
CountPtr<Control> makeMeasurePage() { return CountPtr<Control>(new (std::nothrow) SetupCenterMeasureWindow); }
