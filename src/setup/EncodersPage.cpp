/*
 * Edits the encoder settings of all axes through one set of controls. mEntries keeps the text of
 * every field for every axis, and the controls show the axis in mShownAxis. load() fills mEntries
 * from the settings, showAxis() puts the selected axis into the controls, and storeShownAxis()
 * takes the controls back into mEntries. A change of axis must store before it shows, since
 * mShownAxis names the old axis until then. save() writes every axis, shown or not; bus commands
 * reach the page through gSetupEncodersWindow.
 */
#include "setup/EncodersPage.h"

#include "axisbd/windows/BusNames.h"
#include "devices/AxisMotion.h"
#include "devices/DeviceBringUp.h"
#include "geometry/core/Datum.h"
#include "graphicsapi/core/DeviceContext.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "screens/core/BusNames.h"
#include "screens/core/MainState.h"
#include "setup/BusNames.h"
#include "setup/PageParts.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/CycleListButton.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"
#include "ui/PaintScheduler.h"
#include "ui/ToolkitIcons.h"

#include <cmath>
#include <new>

// Set by the constructor and given up by the destructor. The free functions and commands at the
// end of the file test it for null.
SetupCenterEncodersWindow* gSetupEncodersWindow = nullptr;

namespace {

using Page = SetupCenterEncodersWindow;

// Q's index in the arrays held per axis. It stays 3 without a Z axis, although Q is then the third
// item of the axis list.
constexpr int32_t kEncQAxis = 3;
constexpr double kEncMmPerInch = 25.4;
constexpr int32_t kEncFont = 12;
constexpr int32_t kEncValueLeft = 235;

const char* const kAxesXY[] = {"ListX", "ListY", nullptr};
const char* const kAxesXYZ[] = {"ListX", "ListY", "ListZ", nullptr};
const char* const kAxesXYQ[] = {"ListX", "ListY", "ListQ", nullptr};
const char* const kAxesXYZQ[] = {"ListX", "ListY", "ListZ", "ListQ", nullptr};
const char* const kUnits[] = {"ListMM", "ListInch", nullptr};
const char* const kScaleTypes[] = {"ListTTL", "ListAnalog", nullptr};
const char* const kRefMarks[] = {"ListNone", "ListManual", "ListSingle", "ListAbsolute", nullptr};
const char* const kImpedances[] = {"ListCurrentIn", "ListDirectIn", "ListDivideBy2", "ListDivideBy5", nullptr};
const char* const kEncNoYes[] = {"ListNo", "ListYes", nullptr};

// The items follow the axes that exist, so a list index is not always an axis number;
// getSelectedAxis() translates it.
const char* const* axisItems()
{
    const bool z = gSystemConfig.isZAxisEnabled();
    const bool q = gSystemConfig.isQAxisEnabled();
    return z ? (q ? kAxesXYZQ : kAxesXYZ) : (q ? kAxesXYQ : kAxesXY);
}

CountPtr<Control> encLabel(int32_t top, const char* key, int32_t width = 225, int32_t height = 25,
                           int32_t font = kEncFont)
{
    return pageLabel(ScrRect(10, top, width, height, ScrRect::kOriginSize), key, DeviceContext::kRight, font);
}

// Lists whose change affects other controls pass a command: the axis, the scale type and the
// reference mark. The others pass null, and their choice is picked up when the shown axis is
// stored.
CountPtr<Control> encChoice(int32_t top, int32_t width, const char* const* items, const char* command,
                            int32_t level = 1, int32_t height = 25, int32_t font = kEncFont)
{
    return CountPtr<Control>(new (std::nothrow)
                                 CycleListButton(ScrRect(kEncValueLeft, top, width, height, ScrRect::kOriginSize), 0,
                                                 items, 0, DeviceContext::kLeft, font, command, 0, nullptr, level));
}

CountPtr<Control> encBox(int32_t top, int32_t width, int32_t editType, int32_t length)
{
    return CountPtr<Control>(new (std::nothrow) EditBox(ScrRect(kEncValueLeft, top, width, 21, ScrRect::kOriginSize), 0,
                                                        editType, length, false, false, kEncFont, DeviceContext::kLeft,
                                                        0, 1, nullptr, nullptr, false, false, nullptr, nullptr));
}

// A two-character Chinese or Japanese word is wider than the 40-pixel Calibrate face at the label's
// size.
constexpr int32_t kSmallestButtonLabel = 12;

CountPtr<Control> encButton(const ScrRect& rect, ScrBitmap* face, const char* command, const char* key)
{
    auto* button = new (std::nothrow) TextButtonIcon(rect, 0, command, face, key, DeviceContext::kCentre, 16, 0, 0xFFFF,
                                                     nullptr, false, false, 1, nullptr, nullptr, false, false);
    // The allocation does not throw and may return null, so the button is tested before the
    // label's limit is set.
    if (button != nullptr)
        button->setLabelSmallest(kSmallestButtonLabel);
    return CountPtr<Control>(button);
}

// A button as large as the message box's buttons, at a point.
CountPtr<Control> encWideButton(int32_t left, int32_t top, const char* command, const char* key)
{
    // The button takes its size from the bitmap, so the caller gives just the corner.
    ScrBitmap* face = &gMessageBoxButtonBitmap;
    return encButton(
        ScrRect(left, top, static_cast<int32_t>(face->width), static_cast<int32_t>(face->height), ScrRect::kOriginSize),
        face, command, key);
}

// Tells the fields held as a list index from those held as typed text. A new list field must be
// added here, or storeShownAxis() and showAxis() would treat it as an edit box.
bool isChoice(Page::Field field)
{
    switch (field) {
    case Page::kScaleType:
    case Page::kRefMark:
    case Page::kReversed:
    case Page::kImpedance:
    case Page::kUnit:
    case Page::kAxisErrors:
        return true;
    default:
        return false;
    }
}

// A whole count of a double, limited to the 32-bit range.
long wholeCount(double value)
{
    if (!std::isfinite(value))
        return 0;
    // The limits come before the cast, because converting a double outside the integer's range is
    // undefined.
    return static_cast<long>(std::fmax(-2147483648.0, std::fmin(2147483647.0, std::trunc(value))));
}

// Counts of a distance over a resolution, truncated; a quotient within rounding noise of a whole
// number is that number, so that a length shown from counts gives the same counts back.
bool slewCounts(double distance, double resolution, int32_t& counts)
{
    const double quotient = distance / resolution;
    // A resolution of 0 makes the quotient infinite or not a number and ends here too. counts is
    // left untouched whenever false is returned.
    if (!std::isfinite(quotient) || std::fabs(quotient) > 2147483647.0)
        return false;
    // 0.3 over 0.1 gives 2.9999999999999996, which truncation alone would make 2; being close
    // enough to 3, it becomes 3. A quotient of 2.7 is still cut to 2. The tolerance grows with the
    // count: 0.000001 at 1 count, 0.001 at 1000, and above 500000 counts it is wide enough that
    // every quotient is rounded.
    const double nearest = std::round(quotient);
    const double whole =
        std::fabs(quotient - nearest) <= 1e-6 * std::fmax(1.0, std::fabs(nearest)) ? nearest : std::trunc(quotient);
    counts = static_cast<int32_t>(whole);
    return true;
}

// Indexed by axis number, so the order must keep Q at kEncQAxis.
const char kAxisLetters[] = "XYZQ";

}  // namespace

SetupCenterEncodersWindow::SetupCenterEncodersWindow()
{
    addPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));

    addPart(*this, encLabel(10, "SetupAxis", 225, 50, 24));
    mAxisChoice = encChoice(10, 200, axisItems(), cmd::kReloadEncoderSetup.text, 0, 50, 24);
    addPart(*this, mAxisChoice);

    // Kept in a member because showAxis() changes its text to the one for counts while Q is shown.
    mResolutionLabel = encLabel(60, "SetupResolution");
    addPart(*this, mResolutionLabel);
    mValues[kResolution] = encBox(60, 144, EditBox::kSignedDecimalText, 12);
    addPart(*this, mValues[kResolution]);
    // The unit list and the counts label below share one place on the page. The list is added here
    // and the label is just made; showAxis() exchanges them, so that one of the two is a child at
    // a time.
    mValues[kUnit] = CountPtr<Control>(new (std::nothrow)
                                           CycleListButton(ScrRect(385, 60, 200, 25, ScrRect::kOriginSize), 0, kUnits,
                                                           0, DeviceContext::kLeft, kEncFont, nullptr, 0, nullptr, 1));
    addPart(*this, mValues[kUnit]);
    mCountsLabel =
        pageLabel(ScrRect(385, 60, 200, 25, ScrRect::kOriginSize), "Counts2", DeviceContext::kLeft, kEncFont);

    addPart(*this, encLabel(85, "SetupScaleType"));
    mValues[kScaleType] = encChoice(84, 100, kScaleTypes, cmd::kEncoderTypeChange.text);
    addPart(*this, mValues[kScaleType]);

    // The three teaching controls are built for every axis, and showAxis() hides them unless Q is
    // shown.
    mQTeachLabel = encLabel(110, "QTeachDistance");
    addPart(*this, mQTeachLabel);
    mQTeachBox = encBox(110, 120, EditBox::kUnsignedAngle, 10);
    addPart(*this, mQTeachBox);
    mQTeachButton = encWideButton(365, 90, cmd::kTeachQResolution.text, "Teach");
    addPart(*this, mQTeachButton);

    // These labels, their five values and the calibrate button appear and disappear together in
    // updateAnalogControls(), so all of them are kept in members.
    mAnalogLabels[0] = encLabel(135, "SetupImpedance");
    mValues[kImpedance] = encChoice(135, 200, kImpedances, nullptr);
    mAnalogLabels[1] = encLabel(163, "SetupGain0Deg");
    mValues[kGain0] = encBox(163, 48, EditBox::kWholeNumber, 3);
    mAnalogLabels[2] = encLabel(188, "SetupGain90Deg");
    mValues[kGain90] = encBox(188, 48, EditBox::kWholeNumber, 3);
    // This rectangle is given by its edges and not by origin and size: 325 to 365 makes the face
    // 40 wide.
    mCalibrate = encButton(ScrRect(325, 185, 365, 245), nullptr, cmd::kCalibrateEncoder.text, "Calibrate");
    mAnalogLabels[3] = encLabel(213, "SetupOffset0Deg");
    mValues[kOffset0] = encBox(213, 60, EditBox::kWholeNumber, 4);
    mAnalogLabels[4] = encLabel(238, "SetupOffset90Deg");
    mValues[kOffset90] = encBox(238, 60, EditBox::kWholeNumber, 4);
    for (const CountPtr<Control>& row : mAnalogLabels)
        addPart(*this, row);
    for (Field field : {kImpedance, kGain0, kGain90, kOffset0, kOffset90})
        addPart(*this, mValues[field]);
    addPart(*this, mCalibrate);

    addPart(*this, encLabel(285, "SetupRefMarks", 200));
    mValues[kRefMark] = encChoice(286, 100, kRefMarks, cmd::kRefMarkChange.text);
    addPart(*this, mValues[kRefMark]);
    addPart(*this, encButton(ScrRect(361, 285, 56, 49, ScrRect::kOriginSize), nullptr, cmd::kSetMzPos.text, "Set"));
    // Kept in a member so that updateRefMarkControls() can hide it; the button beside it stays
    // visible.
    mTeachRefMark = encWideButton(442, 285, cmd::kTeachRefMark.text, "Teach");
    addPart(*this, mTeachRefMark);

    addPart(*this, encLabel(313, "SetupMZOffset"));
    mValues[kMzOffset] = encBox(313, 120, EditBox::kLength, 10);
    addPart(*this, mValues[kMzOffset]);
    addPart(*this, encLabel(360, "SetupAxisReversed"));
    mValues[kReversed] = encChoice(361, 200, kEncNoYes, nullptr);
    addPart(*this, mValues[kReversed]);
    addPart(*this, encLabel(385, "SetupAxisErrorsOn"));
    mValues[kAxisErrors] = encChoice(385, 200, kEncNoYes, nullptr);
    addPart(*this, mValues[kAxisErrors]);
    addPart(*this, encLabel(413, "SlewLimit"));
    mValues[kSlewLimit] = encBox(413, 144, EditBox::kLength, 12);
    addPart(*this, mValues[kSlewLimit]);

    // Set before load(), which ends by flushing the pending paints, so the page can already be
    // found by then.
    gSetupEncodersWindow = this;
    load();
}

SetupCenterEncodersWindow::~SetupCenterEncodersWindow() { releasePagePointer(gSetupEncodersWindow, this); }

int32_t SetupCenterEncodersWindow::getSelectedAxis()
{
    if (!mAxisChoice.isValid())
        return 0;
    // Without a Z axis the third item is Q, so index 2 becomes axis 3. An index outside the axes
    // falls back to 0, which keeps the result valid as an array index.
    const int32_t index = mAxisChoice->getValueText().toLong();
    if (index == 2 && !gSystemConfig.isZAxisEnabled())
        return kEncQAxis;
    return index >= 0 && index < kAxes ? index : 0;
}

void SetupCenterEncodersWindow::storeShownAxis()
{
    acceptInput();
    for (int32_t f = 0; f < kFieldCount; ++f) {
        const Field field = static_cast<Field>(f);
        Control* value = control(field);
        if (value == nullptr)
            continue;
        // The target is chosen by mShownAxis and not by the axis list, which already names the new
        // axis when a change of axis brought us here.
        QuickString& target = mEntries[f][mShownAxis];
        if (isChoice(field)) {
            target = QuickString(choiceToStore(*value, target.toLong()));
        } else {
            // When typedValue() yields nothing, the entry keeps its former text, so an emptied box
            // does not erase a setting.
            QuickString text;
            if (typedValue(*value, text))
                target = text;
        }
    }
}

void SetupCenterEncodersWindow::showAxis()
{
    mShownAxis = getSelectedAxis();
    const bool q = mShownAxis == kEncQAxis;
    // For Q the resolution and slew limit are whole counts and the offset is an angle; for the
    // other axes they are a decimal number and lengths. The modes are switched before the texts
    // are set below, so that each text arrives in a box already in its own mode.
    if (Control* resolution = control(kResolution))
        resolution->setMode(q ? EditBox::kWholeNumber : EditBox::kSignedDecimalText);
    if (Control* offset = control(kMzOffset))
        offset->setMode(q ? EditBox::kSignedAngle : EditBox::kLength);
    if (Control* slew = control(kSlewLimit))
        slew->setMode(q ? EditBox::kWholeNumber : EditBox::kLength);
    for (int32_t f = 0; f < kFieldCount; ++f) {
        Control* value = control(static_cast<Field>(f));
        if (value == nullptr)
            continue;
        const QuickString& text = mEntries[f][mShownAxis];
        if (isChoice(static_cast<Field>(f)))
            showChoice(*value, text.toLong());
        else
            value->setValueText(text);
    }
    // The hidden control is removed before the other is added, as both occupy the same place. The
    // hasChild() tests matter because this also runs when the kind of axis stays the same, say
    // from X to Y, and nothing is to be exchanged.
    CountPtr<Control> shownUnit = q ? mCountsLabel : mValues[kUnit];
    CountPtr<Control> hiddenUnit = q ? mValues[kUnit] : mCountsLabel;
    if (hiddenUnit.isValid() && hasChild(hiddenUnit))
        removeChild(hiddenUnit);
    if (shownUnit.isValid() && !hasChild(shownUnit))
        addChild(shownUnit);
    for (const CountPtr<Control>* teach : {&mQTeachLabel, &mQTeachBox, &mQTeachButton})
        if (teach->isValid())
            (*teach)->setHidden(!q);
    if (mResolutionLabel.isValid())
        mResolutionLabel->setText(currentText(q ? "Counts" : "SetupResolution"));
    // Both read the lists filled above, so they must follow that loop; earlier they would judge by
    // the previous axis.
    updateAnalogControls();
    updateRefMarkControls();
    setDirty(true);
    gPaintScheduler.flush();
}

void SetupCenterEncodersWindow::reloadAxis()
{
    storeShownAxis();
    showAxis();
}

void SetupCenterEncodersWindow::updateAnalogControls()
{
    // The analog rows need both a board of this class and the list's second item, the analog type,
    // which has index 1. With any other board they stay hidden whatever the list says.
    const Control* type = control(kScaleType);
    const bool analog =
        isBoardRevisionClass8() && type != nullptr && const_cast<Control*>(type)->getValueText().toLong() != 0;
    for (const CountPtr<Control>& row : mAnalogLabels)
        if (row.isValid())
            row->setHidden(!analog);
    for (Field field : {kImpedance, kGain0, kGain90, kOffset0, kOffset90})
        if (Control* value = control(field))
            value->setHidden(!analog);
    if (mCalibrate.isValid())
        mCalibrate->setHidden(!analog);
    setDirty(true);
}

void SetupCenterEncodersWindow::updateRefMarkControls()
{
    Control* refMark = control(kRefMark);
    // Index 3 is the absolute type, the last item of the list; for the first three, and for a
    // missing list, the button is hidden.
    if (mTeachRefMark.isValid())
        mTeachRefMark->setHidden(refMark == nullptr || refMark->getValueText().toLong() < 3);
    setDirty(true);
}

void SetupCenterEncodersWindow::load()
{
    acceptInput();
    clearChildFocus();
    if (Control* resolution = control(kResolution))
        resolution->setFocus(true);
    // Without settings the entries and controls stay as they are, and showAxis() is not run.
    if (!gSetupSettings.isValid())
        return;
    const SetupSettings& s = *gSetupSettings;
    for (int32_t a = 0; a < kAxes; ++a) {
        const bool q = a == kEncQAxis;
        const bool inch = s.getUnits(a) == 1;
        // Held in millimetres per count. An axis set to inches shows it divided by 25.4, so
        // 0.00254 appears as 0.0001. Q shows its taught counts instead.
        double resolution = s.getEncoderResolution(a);
        mEntries[kResolution][a] = q ? QuickString(wholeCount(s.getQTeachCounts()))
                                     : QuickString(inch ? resolution / kEncMmPerInch : resolution);
        mEntries[kScaleType][a] = QuickString(static_cast<int>(s.getEncoderType(a)));
        mEntries[kRefMark][a] = QuickString(static_cast<int>(s.getRefMarkType(a)));
        // The zero offset belongs to the datum and not to the settings; without a datum it is
        // shown as 0.
        mEntries[kMzOffset][a] = QuickString(gDatum.isValid() ? gDatum->getZeroOffset(a) : 0.0);
        // The settings hold the slew limit in counts. A linear axis shows it as a length, by the
        // resolution in millimetres even when the axis is set to inches: 100000 counts of 0.005
        // give 500. Q shows the counts themselves, read as unsigned, so a stored -1 appears as
        // 4294967295.
        mEntries[kSlewLimit][a] = q ? QuickString(static_cast<unsigned long>(static_cast<uint32_t>(s.getSlewLimit(a))))
                                    : QuickString(static_cast<double>(s.getSlewLimit(a)) * resolution);
        mEntries[kReversed][a] = QuickString(s.isAxisReversed(a));
        mEntries[kImpedance][a] = QuickString(static_cast<int>(s.getImpedance(a)));
        mEntries[kUnit][a] = QuickString(static_cast<int>(s.getUnits(a)));
        mEntries[kAxisErrors][a] = QuickString(s.isAxisErrorOn(a));
        mEntries[kGain0][a] = QuickString(static_cast<int>(s.getGain0Deg(a)));
        mEntries[kGain90][a] = QuickString(static_cast<int>(s.getGain90Deg(a)));
        mEntries[kOffset0][a] = QuickString(static_cast<int>(s.getOffset0Deg(a)));
        mEntries[kOffset90][a] = QuickString(static_cast<int>(s.getOffset90Deg(a)));
        // Taken back from the text and not from the setting, so it carries the same rounding as
        // the entry. saveAxis() can then use a plain comparison to see whether the resolution was
        // changed.
        mLoadedResolution[a] = typedNumber(mEntries[kResolution][a]);
        mLoadedInch[a] = mEntries[kUnit][a].toBool();
    }
    // One teaching distance serves the page, so it is loaded once, outside the entries held per
    // axis.
    if (mQTeachBox.isValid())
        mQTeachBox->setValueText(QuickString(s.getQTeachDistance()));
    showAxis();
}

// Writes one axis from mEntries to the settings and the datum. The caller must have stored the
// shown axis and checked that gSetupSettings is valid, which save() does.
void SetupCenterEncodersWindow::saveAxis(int32_t a)
{
    SetupSettings& s = *gSetupSettings;
    const auto text = [&](Field field) -> const QuickString& { return mEntries[field][a]; };
    const auto whole = [&](Field field) { return static_cast<uint16_t>(text(field).toLong()); };
    const bool q = a == kEncQAxis;
    const bool inch = text(kUnit).toBool();
    const double entered = typedNumber(text(kResolution));
    // A linear axis needs a length per count: without one every count reads 0 mm.
    const bool refused = !q && (entered == 0.0 || !std::isfinite(entered));
    // Reporting stays off while the axis is changed; save() switches it on again, by the setting,
    // after the last axis is written.
    setAxisErrorReporting(a, false);
    if (refused) {
        char line[48] = "Encoder resolution 0 refused for axis ";
        // sizeof counts the closing zero, so one less is the index just after the trailing space.
        // The text takes 38 characters, which with the letter and the new closing zero fills 40 of
        // the 48.
        const size_t end = sizeof("Encoder resolution 0 refused for axis ") - 1;
        line[end] = kAxisLetters[a];
        line[end + 1] = '\0';
        logLine(line);
    } else {
        // An entry in inches goes back to millimetres, 0.0001 to 0.00254; Q's number is passed on
        // as typed.
        s.setEncoderResolution(a, q ? entered : (inch ? entered * kEncMmPerInch : entered));
    }
    s.setEncoderType(a, whole(kScaleType));
    s.setRefMarkType(a, text(kRefMark).toLong());
    // A refused resolution also leaves the zero offset and the slew limit as they were. The
    // remaining settings of the axis are still written.
    const double offset = typedNumber(text(kMzOffset));
    if (!refused && gDatum.isValid() && std::isfinite(offset))
        gDatum->setZeroOffset(a, offset);
    // Undoes the unsigned display in load(): 4294967295 comes back as -1 on the usual 32-bit
    // conversion.
    if (q) {
        // The length shown was made with the loaded resolution, so it is turned back into counts
        // just while resolution and unit are unchanged. Otherwise 500 at 0.005, which is 100000
        // counts, would become 500000 at a new resolution of 0.001. After such a change the stored
        // counts stay, and a slew limit typed in the same visit is not taken.
        s.setSlewLimit(a, static_cast<int32_t>(text(kSlewLimit).toULong()));
    } else if (!refused && entered == mLoadedResolution[a] && inch == mLoadedInch[a]) {
        int32_t counts = 0;
        // When the length gives no valid count, the stored limit is kept.
        if (slewCounts(typedNumber(text(kSlewLimit)), inch ? entered * kEncMmPerInch : entered, counts))
            s.setSlewLimit(a, counts);
    }
    s.setAxisReversed(a, text(kReversed).toBool());
    s.setImpedance(a, whole(kImpedance));
    s.setGain0Deg(a, whole(kGain0));
    s.setGain90Deg(a, whole(kGain90));
    s.setOffset0Deg(a, whole(kOffset0));
    s.setOffset90Deg(a, whole(kOffset90));
    s.setUnits(a, QuickString(inch ? "1" : "0"));
    s.setAxisErrorOn(a, text(kAxisErrors).toBool());
}

void SetupCenterEncodersWindow::save()
{
    // The controls hold the latest edits of the shown axis, which would be lost if the entries
    // were written first.
    storeShownAxis();
    if (!gSetupSettings.isValid())
        return;
    for (int32_t a = 0; a < kAxes; ++a)
        saveAxis(a);
    if (mQTeachBox.isValid()) {
        // A box without a value, or with one that is not finite, leaves the stored distance
        // unchanged.
        const double angle = mQTeachBox->getValue();
        if (std::isfinite(angle) && angle != EditBox::kNoValue)
            gSetupSettings->setQTeachDistance(angle);
    }
    // The flags are cleared after every axis is written and before reporting resumes, so errors
    // flagged up to this point are not reported as new ones.
    clearAxisErrorFlags();
    for (int32_t a = 0; a < kAxes; ++a)
        setAxisErrorReporting(a, gSetupSettings->isAxisErrorOn(a));
}

CountPtr<Control> makeEncodersPage() { return CountPtr<Control>(new (std::nothrow) SetupCenterEncodersWindow); }

// Both tests are needed, because the page object may exist while the setup is not active.
bool isEncoderPageOpen() { return gSetupActive && gSetupEncodersWindow != nullptr; }

// Answers 0, the X axis, when there is no page, so callers that must tell the two apart ask
// isEncoderPageOpen() first.
int32_t selectedEncoderAxis() { return gSetupEncodersWindow != nullptr ? gSetupEncodersWindow->getSelectedAxis() : 0; }

// Unlike the commands below, this and loadEncoderPage() need just the page, not an active setup.
void saveEncoderPage()
{
    if (gSetupEncodersWindow != nullptr)
        gSetupEncodersWindow->save();
}

void loadEncoderPage()
{
    if (gSetupEncodersWindow != nullptr)
        gSetupEncodersWindow->load();
}

namespace {

// The page the commands act on; null makes them do nothing, and they return 0 either way.
SetupCenterEncodersWindow* activePage() { return gSetupActive ? gSetupEncodersWindow : nullptr; }

}  // namespace

// Sent by the axis list. The edits of the axis shown so far go into mEntries, not yet into the
// settings.
int32_t reloadEncoderSetupCommand(ParamList&, ParamList&, ParamList&)
{
    if (SetupCenterEncodersWindow* page = activePage())
        page->reloadAxis();
    return 0;
}

// Just shows or hides controls; the new scale type itself enters mEntries at the next change of
// axis or save.
int32_t encoderTypeChangeCommand(ParamList&, ParamList&, ParamList&)
{
    if (SetupCenterEncodersWindow* page = activePage())
        page->updateAnalogControls();
    return 0;
}

int32_t refMarkChangeCommand(ParamList&, ParamList&, ParamList&)
{
    if (SetupCenterEncodersWindow* page = activePage())
        page->updateRefMarkControls();
    return 0;
}
