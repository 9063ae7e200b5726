/*
 * Builds a setup page from a table of rows, fills its controls from several settings stores and
 * writes them back on save. The constructor makes a label and a control for each row, keeps the
 * control in mValues under its Value, and calls load() once they exist. load() and save() reach
 * the controls through control(), which is null for a row left out. The video settings travel as
 * one VedSetupRecord, while the lamp, camera type and archive settings go to their own stores. The
 * image number is only shown here; setImageNumberCommand changes it and reloads the page.
 */
#include "setup/VedPage.h"
#include "setup/BusNames.h"
#include "video/windows/BusNames.h"

#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageStore.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/LampSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "screens/core/MainWindow.h"
#include "setup/PageParts.h"
#include "setup/PageRows.h"
#include "setup/SetupWindow.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/TextField.h"
#include "video/core/VideoSettings.h"

#include <new>

namespace {

using VedValue = SetupCenterVedWindow::Value;

// Rows start at 25 and go down by 30. With light control the last one stands at 445, which leaves
// room for its 26-pixel control inside the 494-pixel page.
constexpr int32_t kVedFirstLine = 25;
constexpr int32_t kVedLineStep = 30;
constexpr int32_t kVedValueLeft = 265;
constexpr int32_t kVedSideLeft = 400;

// rowChoice gets no item count, so the null entry has to close the list.
const char* const kCameraTypes[] = {"Ntsc", "NtscYc", "Pal", "PalYc", nullptr};

enum class VedKind { Number, Decimal, Angle, NoYes, CameraType, Field };

// The table's order sets the place on screen, while value sets the slot in mValues, so rows can be
// moved without touching load() or save(). Only the Number kind hands minimum and maximum to its
// box; on other kinds they would have no effect.
struct VedRow {
    const char* label;
    VedValue value;
    VedKind kind;
    int32_t maxLength;
    const char* minimum;
    const char* maximum;
};

// In screen order.
constexpr VedRow kVedRows[] = {
    {"VedMinCount", VedValue::kMinCount, VedKind::Number, 3, nullptr, nullptr},
    {"LightStepDelay", VedValue::kLightStepDelay, VedKind::Decimal, 10, nullptr, nullptr},
    {"VedContrastThreshold", VedValue::kContrast, VedKind::Number, 3, "0", "100"},
    {"LockContrastThreshold", VedValue::kLockContrast, VedKind::NoYes, 0, nullptr, nullptr},
    {"VedDroZeroEnable", VedValue::kDroZeroing, VedKind::NoYes, 0, nullptr, nullptr},
    {"VedTeachEnable", VedValue::kUserTeach, VedKind::NoYes, 0, nullptr, nullptr},
    {"VedImageControlEnable", VedValue::kImageControl, VedKind::NoYes, 0, nullptr, nullptr},
    {"FocusFilter", VedValue::kFocusFilter, VedKind::Number, 3, "5", "25"},
    {"CameraSkew", VedValue::kCameraSkew, VedKind::Angle, 10, nullptr, nullptr},
    {"CameraType", VedValue::kCameraType, VedKind::CameraType, 0, nullptr, nullptr},
    {"ArchiveCrosshair", VedValue::kArchiveCrosshair, VedKind::NoYes, 0, nullptr, nullptr},
    {"JpegQuality", VedValue::kJpegQuality, VedKind::Number, 3, "0", "100"},
    {"ImageNumber", VedValue::kImageNumber, VedKind::Field, 0, nullptr, nullptr},
    {"ActiveCrosshairRadius", VedValue::kCrosshairRadius, VedKind::Number, 2, "20", "40"},
};

// Picks the control by the row's kind. All kinds share the left edge 265, and the choices and the
// field are 120 wide, so they end at 385 and leave the column at 400 free for side buttons.
CountPtr<Control> makeVedValue(const VedRow& row, int32_t top)
{
    switch (row.kind) {
    case VedKind::Number:
        return rowBox(kVedValueLeft, top, EditBox::kWholeNumber, row.maxLength, row.minimum, row.maximum);
    case VedKind::Decimal:
        return rowBox(kVedValueLeft, top, EditBox::kDecimalText, row.maxLength);
    case VedKind::Angle:
        return rowBox(kVedValueLeft, top, EditBox::kHalfAngle, row.maxLength);
    case VedKind::NoYes:
        return rowChoice(kVedValueLeft, top, 120, 26, kNoYesItems);
    case VedKind::CameraType:
        return rowChoice(kVedValueLeft, top, 120, 26, kCameraTypes);
    case VedKind::Field: {
        ScrContext context;
        context.setFontSize(kRowLabelSize);
        context.setJustification(DeviceContext::kLeft);
        context.setColor(0);
        return CountPtr<Control>(new (std::nothrow)
                                     TextField(ScrRect(kVedValueLeft, top, 120, 26, ScrRect::kOriginSize), String(""),
                                               context, false, false, false, 0, nullptr, false, false));
    }
    }
    // Reached only by a kind without a case above; the caller then gets an empty pointer.
    return CountPtr<Control>();
}

// The small button beside a row, from (400, line - 20) to (440, line + 40).
// A two-character Chinese or Japanese word is wider than the 40-pixel face at the label's size.
constexpr int32_t kSmallestSideLabel = 12;

// The button runs a command by its text and is not held in mValues, so load() and save() never
// touch it. It is 60 high against a row step of 30: for a line at 265 it covers 245 to 305.
CountPtr<Control> sideButton(int32_t line, const char* command, const char* key)
{
    auto* button = new (std::nothrow)
        TextButtonIcon(ScrRect(kVedSideLeft, line - 20, kVedSideLeft + 40, line + 40), 0, command, nullptr, key,
                       DeviceContext::kCentre, 16, 0, 0xFFFF, nullptr, false, false, 1, nullptr, nullptr, false, false);
    if (button != nullptr)
        button->setLabelSmallest(kSmallestSideLabel);
    return CountPtr<Control>(button);
}

// A negative value is shown as 0, since the cast to unsigned would turn -1 into a huge number.
void showWhole(Control* box, int32_t value)
{
    if (box != nullptr)
        box->setValueText(QuickString(static_cast<unsigned long>(value < 0 ? 0 : value)));
}

// A whole number typed, only within the limits given.
bool typedWithin(Control* box, int32_t low, int32_t high, int32_t& out)
{
    // The typed number goes into a local first, so out changes only on success and the caller's
    // setting survives a refused entry. Both limits are allowed: with 0 and 100, 100 passes and
    // 101 does not.
    int32_t value = 0;
    if (box == nullptr || !typedWhole(*box, value) || value < low || value > high)
        return false;
    out = value;
    return true;
}

}  // namespace

SetupCenterVedWindow::SetupCenterVedWindow()
{
    addIfMade(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    const bool lights = gSystemConfig.isLightControlAvailable();
    int32_t line = kVedFirstLine;
    for (const VedRow& row : kVedRows) {
        // Skipping the row also skips the step at the end of the loop, so the rows below move up
        // by 30 and its slot in mValues stays empty.
        if (row.value == VedValue::kLightStepDelay && !lights)
            continue;
        addIfMade(*this, rowLabel(10, line, row.label));
        // The same control is held in mValues and handed to the page, so load() and save() can
        // find it by Value without searching the page's children.
        mValues[row.value] = makeVedValue(row, line);
        addIfMade(*this, mValues[row.value]);
        if (row.value == VedValue::kMinCount)
            addIfMade(*this, pageLabel(ScrRect(kVedSideLeft, line, 125, 30, ScrRect::kOriginSize), "Percent",
                                       DeviceContext::kLeft, kRowLabelSize));
        if (row.value == VedValue::kCameraSkew)
            addIfMade(*this, sideButton(line, cmd::kVedCalibrateCameraSkew.text, "Calibrate"));
        if (row.value == VedValue::kImageNumber)
            addIfMade(*this, sideButton(line, cmd::kVaSetImageNumber.text, "Set"));
        // The camera skew row takes a double step because of its tall button: with the row at 265
        // the button ends at 305, and the next row starts at 325 instead of 295.
        line += row.value == VedValue::kCameraSkew ? 2 * kVedLineStep : kVedLineStep;
    }
    // Has to follow the loop, because load() passes over controls that do not exist yet. Called
    // from a constructor, it runs this class's own load().
    load();
}

SetupCenterVedWindow::~SetupCenterVedWindow()
{
    for (CountPtr<Control>& value : mValues)
        value = CountPtr<Control>();
}

// Shows the stored values again and drops what was typed but not saved. It runs at construction
// and may run again later, so it clears the old focus before putting it on the contrast box.
void SetupCenterVedWindow::load()
{
    acceptInput();
    clearChildFocus();
    if (Control* contrast = control(kContrast))
        contrast->setFocus(true);
    showWhole(control(kLightStepDelay), gLampSettings.getLightStepDelay());
    showNoYes(control(kImageControl), gLampSettings.isImageControlAllowed());
    if (Control* camera = control(kCameraType))
        showChoice(*camera, gSystemConfig.getCameraType());
    VedSetupRecord record;
    readVedSetup(record);
    showWhole(control(kMinCount), record.mMinCount);
    showWhole(control(kContrast), record.mContrastThreshold);
    showWhole(control(kFocusFilter), record.mFocusThreshold);
    showWhole(control(kCrosshairRadius), record.mActiveCrosshairRadius);
    showNoYes(control(kLockContrast), record.mLockContrast);
    showNoYes(control(kDroZeroing), record.mAllowDroZeroing);
    showNoYes(control(kUserTeach), record.mAllowTeaching);
    if (Control* skew = control(kCameraSkew))
        skew->setValueText(QuickString(record.mCameraSkew));
    showNoYes(control(kArchiveCrosshair), gVideoArchiveImageStore.getArchiveCrosshair());
    if (Control* quality = control(kJpegQuality))
        quality->setValueText(QuickString(static_cast<int>(gVideoArchive.getJpegQuality())));
    // This row is a TextField, so it takes its text through setText. save() does not read it back.
    if (Control* number = control(kImageNumber))
        number->setText(String(QuickString(static_cast<unsigned long>(gVideoArchiveImageStore.getNextId())).c_str()));
}

// Each setting is checked by itself, so one refused box does not keep the others from being
// stored.
void SetupCenterVedWindow::save()
{
    acceptInput();
    int32_t number = 0;
    // Without light control the row is missing and control() gives null, so the stored delay stays
    // as it is.
    if (Control* delay = control(kLightStepDelay); delay != nullptr && typedWhole(*delay, number) && number >= 0)
        gLampSettings.setLightStepDelay(number);
    gLampSettings.setAllowImageControl(chosen(control(kImageControl)));
    // Kept from before the page writes: choiceToStore needs it as the current type, and the end of
    // save() compares against it to see whether the type changed.
    const int32_t cameraBefore = gSystemConfig.getCameraType();
    if (Control* camera = control(kCameraType))
        gSystemConfig.setCameraType(choiceToStore(*camera, cameraBefore));

    // Read afresh rather than kept from load(), so fields whose boxes are refused, and fields the
    // page does not show, go back with their current values.
    VedSetupRecord record;
    readVedSetup(record);
    if (Control* points = control(kMinCount); points != nullptr && typedWhole(*points, number))
        record.mMinCount = number;
    // The limits here repeat those in kVedRows as numbers; change both together. With 120 in the
    // contrast box the record keeps its old threshold.
    if (typedWithin(control(kContrast), 0, 100, number))
        record.mContrastThreshold = number;
    if (typedWithin(control(kFocusFilter), 5, 25, number))
        record.mFocusThreshold = number;
    if (typedWithin(control(kCrosshairRadius), 20, 40, number))
        record.mActiveCrosshairRadius = number;
    record.mAllowDroZeroing = chosen(control(kDroZeroing));
    record.mAllowTeaching = chosen(control(kUserTeach));
    record.mLockContrast = chosen(control(kLockContrast));
    // getValue() belongs to EditBox, so the plain control has to be cast. kNoValue means the box
    // holds no angle, and the recorded skew then stays.
    if (auto* skew = dynamic_cast<EditBox*>(control(kCameraSkew)); skew != nullptr) {
        const double radians = skew->getValue();
        if (radians != EditBox::kNoValue)
            record.mCameraSkew = radians;
    }
    gVideoArchiveImageStore.setArchiveCrosshair(chosen(control(kArchiveCrosshair)));
    if (typedWithin(control(kJpegQuality), 0, 100, number))
        gVideoArchive.setJpegQuality(number);
    storeVedSetup(record);

    // Last on purpose: the restart must not come before the record and the other settings are
    // stored. The type is read back from the configuration, so choosing the same type again does
    // not restart.
    if (gSystemConfig.getCameraType() != cameraBefore) {
        restartForNewConfiguration();
    }
}

CountPtr<Control> makeVedPage() { return CountPtr<Control>(new (std::nothrow) SetupCenterVedWindow); }

// The entry box opens with the current next number and returns the typed one in the same String.
// Cancelling it, or answering no to the warning, leaves the store alone.
int32_t setImageNumberCommand(ParamList&, ParamList&, ParamList&)
{
    const uint32_t next = gVideoArchiveImageStore.getNextId();
    String entry(QuickString(static_cast<unsigned long>(next)).c_str());
    if (showMessageBox(currentText("EnterImageId"), MessageBoxWindow::kEntryOkCancel, MessageBoxWindow::kKindBlue,
                       EditBox::kWholeNumber, &entry, false, 400, 170) == MessageBoxWindow::kAnswerOk) {
        // Compared unsigned, as the store keeps it; a number that is none reads 0.
        const auto id = static_cast<uint32_t>(QuickString(entry).toLong());
        // The warning is asked only for a lower number, as the first test settles the rest. With
        // 120 next, 120 and 200 are stored at once and 50 asks first.
        if (id >= next ||
            showMessageBox(currentText("ImageNumberWarning"), MessageBoxWindow::kYesNo, MessageBoxWindow::kKindYellow,
                           10, nullptr, true, 400, 170) == MessageBoxWindow::kAnswerYes) {
            gVideoArchiveImageStore.setNextId(id);
            SetupWindow::loadCurrentPage();
        }
    }
    // Done after a cancel too, since the message boxes have covered the page. The frame is tested
    // first, as it may not exist when the command runs.
    if (gSetupFrame.isValid())
        gSetupFrame->setDirty(true);
    gPaintScheduler.requestPaintIfNecessary();
    return 1;
}

// Binds the command that the page's Set button sends, so it has to run before that button can
// work.
void registerSetupCommands() { CMD_Register(cmd::kVaSetImageNumber, setImageNumberCommand); }
