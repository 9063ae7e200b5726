/*
 * Edits one magnification of gMagnificationList at a time, through one of two panels picked when
 * the page is built. The constructor creates the rows and calls load(), which fills them from the
 * list's current magnification; save() finds its target by the number shown on the page and
 * creates that entry if the list has none. Rows the machine does not need stay null in mFields,
 * and the show and take helpers skip them, so loading and saving need no configuration checks of
 * their own. The Halvane values have no boxes and travel from load() to save() in the global
 * gSetupMagHalvaneValues.
 */
#include "setup/MagnificationsPage.h"

#include "cnc/BusNames.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/ScrContext.h"
#include "measure/CreateIcons.h"
#include "misc/SystemConfig.h"
#include "module/ParamList.h"
#include "probes/core/BusNames.h"
#include "probes/windows/BusNames.h"
#include "screens/core/MainState.h"
#include "setup/BusNames.h"
#include "setup/PageParts.h"
#include "setup/PageRows.h"
#include "string/QuickString.h"
#include "string/String.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/CycleListButton.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/TextEditBox.h"
#include "ui/ToolkitIcons.h"
#include "video/core/AutoFocus.h"
#include "video/core/BusNames.h"
#include "video/core/Magnification.h"
#include "video/core/SetupMagValues.h"
#include "video/windows/BusNames.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

SetupCenterMagWindow* gSetupMagWindow = nullptr;

namespace {

constexpr int32_t kBoxLeft = 265;
// One code serves both as the key that keyPress() looks for and as the key it passes on to the
// auto-focus teach.
constexpr int32_t kMagEnterKey = 16;
// The position in each of these lists is the value that is shown and stored, so the order matters:
// 0 is No and 1 is Yes here, and the teach methods follow mTeachMethod in the same way. The null
// entry ends the list.
const char* const kMagNoYes[] = {"ListNo", "ListYes", nullptr};
const char* const kTeachMethods[] = {"OeListAuto", "OeListDouble", nullptr};
const char* const kCirclePointChoices[] = {"List4", "List8", nullptr};

CountPtr<Control> box(int32_t editType, int32_t y, int32_t width = 120)
{
    return CountPtr<Control>(new (std::nothrow) EditBox(ScrRect(kBoxLeft, y, width, 26, ScrRect::kOriginSize), 0,
                                                        editType, 10, false, false, 14, DeviceContext::kLeft, 0, 1,
                                                        nullptr, nullptr, false, true, nullptr, nullptr));
}

CountPtr<Control> choice(const char* const* items, int32_t y, int32_t width, int32_t level)
{
    return CountPtr<Control>(new (std::nothrow)
                                 CycleListButton(ScrRect(kBoxLeft, y, width, 30, ScrRect::kOriginSize), 0, items, 0,
                                                 DeviceContext::kLeft, 14, nullptr, 0, nullptr, level));
}

// A button with a blank key face, as large as its face.
CountPtr<Control> keyButton(int32_t x, int32_t y, ScrBitmap* face, const char* key, const char* command,
                            const char* altEnabled, int32_t fontSize)
{
    // The face's width and height are read while the button is being made, so the pointer must not
    // be null and the bitmap must already have its size.
    return CountPtr<Control>(new (std::nothrow) TextButtonIcon(
        ScrRect(x, y, static_cast<int32_t>(face->width), static_cast<int32_t>(face->height), ScrRect::kOriginSize), 0,
        command, face, key, DeviceContext::kCentre, fontSize, 0, 0xFFFF, nullptr, false, false, 1, altEnabled, nullptr,
        false, false));
}

CountPtr<Control> calibrationButton(int32_t x, int32_t y, const char* key, const char* command, const char* altEnabled)
{
    return keyButton(x, y, &gMessageBoxButtonBitmap, key, command, altEnabled, 12);
}

// Skips a row that was not built. The value is written with fifteen decimals, so 0.00123 becomes
// "0.001230000000000"; a text longer than the buffer is cut at 63 characters rather than
// overrunning it.
void showNumber(Control* control, double value)
{
    if (control == nullptr)
        return;
    char text[64];
    std::snprintf(text, sizeof text, "%.15f", value);
    control->setValueText(QuickString(text));
}

void showWhole(Control* control, long value)
{
    if (control == nullptr)
        return;
    char text[32];
    std::snprintf(text, sizeof text, "%ld", value);
    control->setValueText(QuickString(text));
}

// A typed number into the value; an emptied box keeps it.
void takeNumber(Control* control, double& value)
{
    QuickString text;
    // The value is written only if the row exists and typedValue reports an entry. A caller can
    // therefore preset a fallback, as savePanel() does for the zoom position.
    if (control != nullptr && SetupPage::typedValue(*control, text))
        value = typedNumber(text);
}

// The page is marked dirty before the flush, so that the flush has something to paint and the new
// values appear at once.
void repaintPage(Control& page)
{
    page.setDirty(true);
    gPaintScheduler.requestPaintIfNecessary();
    gPaintScheduler.flush();
}

}  // namespace

// mVideo is read from the configuration once and then decides the panel, the first focus, and what
// load and save touch. A later change of the configuration does not reach a page that already
// exists.
SetupCenterMagWindow::SetupCenterMagWindow() : mVideo(gSystemConfig.isVedEnabled())
{
    gSetupMagWindow = this;
    addPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    addPart(*this, rowLabel(10, 20, "SetupMagId"));
    mFields[kNumber] = new (std::nothrow)
        TextButtonIcon(ScrRect(kBoxLeft, 20, 48, 30, ScrRect::kOriginSize), 0, cmd::kSetupSelectNextMag.text, nullptr,
                       String("1"), DeviceContext::kCentre, 14, 0, 0xFFFF, nullptr, false);
    addPart(*this, mFields[kNumber]);
    addPart(*this, keyButton(330, 30, &gCreateButtonFrameBitmap, "New", cmd::kNewMag.text, nullptr, 12));
    addPart(*this, keyButton(400, 30, &gMessageBoxButtonBitmap, "Delete", cmd::kDeleteMag.text, nullptr, 12));
    addPart(*this, rowLabel(10, 50, "SetupMagLabel"));
    mFields[kLabel] =
        new (std::nothrow) TextEditBox(ScrRect(kBoxLeft, 50, 48, 30, ScrRect::kOriginSize), ScrContext(), 0, 3, false,
                                       1, 1, true, nullptr, false, false, false, nullptr, false);
    addPart(*this, mFields[kLabel]);
    if (mVideo)
        buildVideoPanel();
    else
        buildOePanel();
    // Comes last because load() writes into the controls through field(), and a row not yet in
    // mFields would be skipped without notice.
    load();
}

SetupCenterMagWindow::~SetupCenterMagWindow() { releasePagePointer(gSetupMagWindow, this); }

// The same control is held twice: by the page as a part, and by mFields so that field() can find
// it. A null label builds the control alone, as for the Y pixel size, which sits under the label
// of the X row.
void SetupCenterMagWindow::addRow(Field which, int32_t y, const char* label, const CountPtr<Control>& control)
{
    if (label != nullptr)
        addPart(*this, rowLabel(10, y, label));
    mFields[which] = control;
    addPart(*this, control);
}

void SetupCenterMagWindow::buildVideoPanel()
{
    addRow(kPixelX, 120, "SetupMagPixelSize", box(EditBox::kFullLength, 120));
    addPart(*this, calibrationButton(400, 93, "TeachX", cmd::kVedPixelCalX.text, cmd::kVedTeachEnable.text));
    addPart(*this, calibrationButton(400, 147, "TeachY", cmd::kVedPixelCalY.text, cmd::kVedTeachEnable.text));
    addPart(*this, calibrationButton(505, 120, "Teach", cmd::kVedPixelCal.text, cmd::kVedTeachEnable.text));
    addRow(kPixelY, 150, nullptr, box(EditBox::kFullLength, 150));
    // Holds the top of the lowest row so far, and everything below is placed relative to it. With
    // a zoom it moves from 210 to 240, which puts the offsets heading at 285 and the three offset
    // rows at 315, 345 and 375; without one they all sit 30 higher.
    int32_t last = 210;
    addRow(kArtifact, last, "VedArtifactDiameter", box(EditBox::kLength, last));
    if (gSystemConfig.isZoomAvailable()) {
        last = 240;
        addRow(kZoom, last, "ZoomPosition", box(EditBox::kWholeNumber, last, 48));
    }
    addPart(*this, calibrationButton(505, last, "HalvaneCal", cmd::kHalvaneCal.text, cmd::kVedTeachEnable.text));
    addPart(*this, pageLabel(ScrRect(10, last + 45, 634 - 100, 30, ScrRect::kOriginSize), "SetupMagOffsets",
                             DeviceContext::kLeft, 14));
    addRow(kOffsetX, last + 75, "SetupMagXOffset", box(EditBox::kLength, last + 75));
    addRow(kOffsetY, last + 105, "SetupMagYOffset", box(EditBox::kLength, last + 105));
    addRow(kOffsetZ, last + 135, "SetupMagZOffset", box(EditBox::kLength, last + 135));
    int32_t warn = last + 180;
    // The focus distance takes the place of the warning row and pushes it down by 30: with a zoom,
    // the distance is at 420 and the warning at 450. Without Z CNC the warning itself is at 420.
    if (gSystemConfig.isZCncEnabled(true)) {
        addRow(kFocusDistance, warn, "AutoFocusMax", box(EditBox::kUnsignedLength, warn));
        addPart(*this, calibrationButton(400, last + 169, "Teach", cmd::kAutoFocusTeach.text, nullptr));
        warn += 30;
    }
    addRow(kWarn, warn, "WarnOnMagChange", choice(kMagNoYes, warn, 100, 0));
}

void SetupCenterMagWindow::buildOePanel()
{
    constexpr int32_t kBase = 140;
    addRow(kTeachEdge, kBase - 37, "OeTeachEdge", choice(kTeachMethods, kBase - 37, 100, 1));
    // Gives the list a valid start value even when there is no current magnification, in which
    // case load() returns before it reaches the panel.
    showChoice(*mFields[kTeachEdge], getCurMagOeTeachMethod());
    addRow(kEdgeZone, kBase - 5, "OeEdgeZone", box(EditBox::kLength, kBase - 5));
    addPart(*this, calibrationButton(400, kBase, "OeTeach", cmd::kOeTeach.text, cmd::kOeTeachEnable.text));
    addPart(*this, calibrationButton(500, kBase, "OeInstall", cmd::kOeInstall.text, cmd::kOeTeachEnable.text));
    addRow(kOeArtifact, 170, "VedArtifactSize", box(EditBox::kLength, 170));
    addRow(kCrossX, 230, "OeSetupCrossCalOffsetX", box(EditBox::kLength, 230));
    addPart(*this, calibrationButton(400, 230, "OeCrossCal", cmd::kOeCrossCal.text, cmd::kOeTeachEnable.text));
    addPart(*this, calibrationButton(500, 230, "OeDistCal", cmd::kOeDistanceCal.text, cmd::kOeTeachEnable.text));
    addRow(kCrossY, 260, "OeSetupCrossCalOffsetY", box(EditBox::kLength, 260));
    // The warning row closes the panel: at 290 without CNC, or at 380 below the two
    // automatic-circle rows at 320 and 350.
    int32_t warn = 290;
    if (gSystemConfig.isCncEnabled()) {
        addRow(kCirclePoints, 320, "AutoCirclePts", choice(kCirclePointChoices, 320, 250, 1));
        addRow(kCircleDiameter, 350, "AutoCircleMax", box(EditBox::kLength, 350));
        warn = 380;
    }
    addRow(kWarn, warn, "WarnOnMagChange", choice(kMagNoYes, warn, 100, 0));
}

// Enter is taken only while the auto-focus teach is waiting for a key; it is then handed over and
// reported as handled. At other times Enter goes the same way as other keys, to Window::keyPress.
bool SetupCenterMagWindow::keyPress(int32_t key)
{
    if (key == kMagEnterKey && gAutoFocus.isTeachWaiting()) {
        gAutoFocus.setTeachKey(kMagEnterKey);
        return true;
    }
    return Window::keyPress(key);
}

void SetupCenterMagWindow::load()
{
    acceptInput();
    clearChildFocus();
    if (Control* first = field(mVideo ? kPixelX : kEdgeZone))
        first->setFocus(true);
    // The warning belongs to the whole list and not to one magnification, so it is shown before
    // the lookup below can end the method.
    if (Control* warn = field(kWarn))
        showChoice(*warn, gMagnificationList.getWarnOnMagChange() ? 1 : 0);
    // Cleared before the lookup, so that values of a magnification shown earlier do not linger
    // when there is no current one.
    if (mVideo)
        for (double& value : gSetupMagHalvaneValues)
            value = 0.0;
    CountPtr<Magnification> mag;
    if (!gMagnificationList.getCurrentMag(mag))
        return;
    // Indexes count from 0 and the button shows them from 1, so index 2 reads "3". save() reads
    // this text back to find its target, so both sides must keep the same shift.
    if (Control* number = field(kNumber))
        number->setText(String(std::to_string(mag->mIndex + 1).c_str()));
    if (Control* label = field(kLabel))
        label->setText(String(mag->mLabel));
    // These are working copies; save() writes them back into the magnification in the same order
    // of circle X, circle Y, square X, square Y.
    if (mVideo) {
        gSetupMagHalvaneValues[0] = mag->mHalvaneCircleX;
        gSetupMagHalvaneValues[1] = mag->mHalvaneCircleY;
        gSetupMagHalvaneValues[2] = mag->mHalvaneSquareX;
        gSetupMagHalvaneValues[3] = mag->mHalvaneSquareY;
    }
    loadPanel(*mag);
    repaintPage(*this);
}

void SetupCenterMagWindow::loadPanel(const Magnification& mag)
{
    if (mVideo) {
        showNumber(field(kPixelX), mag.mPixelSizeX);
        showNumber(field(kPixelY), mag.mPixelSizeY);
        showNumber(field(kOffsetX), mag.mOffset.x());
        showNumber(field(kOffsetY), mag.mOffset.y());
        showNumber(field(kOffsetZ), mag.mOffset.z());
        showNumber(field(kArtifact), mag.mArtifactDiameter);
        showNumber(field(kFocusDistance), mag.mAutoFocusMaxDist);
        // The zoom position is stored from 0 and shown from 1: a stored 4 appears as "5", and
        // savePanel() takes the one off again.
        showWhole(field(kZoom), static_cast<long>(mag.mZoomPosition) + 1);
        return;
    }
    if (Control* teach = field(kTeachEdge))
        showChoice(*teach, mag.mOeData.mTeachMethod);
    showNumber(field(kEdgeZone), mag.mOeData.mEdgeZone);
    showNumber(field(kOeArtifact), mag.mOeData.mArtifactSize);
    showNumber(field(kCrossX), mag.mOeData.mXCcOffset);
    showNumber(field(kCrossY), mag.mOeData.mYCcOffset);
    if (Control* points = field(kCirclePoints))
        showChoice(*points, mag.mAcUse8Pts ? 1 : 0);
    showNumber(field(kCircleDiameter), mag.mAcMaxDiameter);
}

// Writes the page to the magnification whose number it shows. The steps run from lookup to label
// check to values, and saveMag() comes last, so a refused label leaves the list's entry as it was.
void SetupCenterMagWindow::save()
{
    acceptInput();
    // Stored before the checks that follow, so the choice is kept even if the number or the label
    // stops the rest.
    if (Control* warn = field(kWarn))
        gMagnificationList.setWarnOnMagChange(std::strcmp(warn->getValueText().c_str(), "0") != 0);
    // The target comes from the button's text and not from the list's current entry. The 0 stands
    // if the button is absent or its text is no number, and the range check then ends the save.
    long number = 0;
    if (auto* button = dynamic_cast<TextButtonIcon*>(field(kNumber)))
        std::sscanf(QuickString(button->getText()).c_str(), "%ld", &number);
    if (number < 1 || number > static_cast<long>(MagnificationList::kMaxMags))
        return;
    const auto index = static_cast<uint32_t>(number - 1);
    CountPtr<Magnification> mag;
    // A number without an entry gets a new magnification. It must be given its index here, since
    // the rest of the method treats it like one that was found.
    if (!gMagnificationList.getMag(index, mag)) {
        mag = new (std::nothrow) Magnification;
        if (!mag.isValid())
            return;
        mag->mIndex = static_cast<int32_t>(index);
    }
    char label[Magnification::kLabelSize] = {};
    auto* labelBox = dynamic_cast<TextEditBox*>(field(kLabel));
    const QuickString typed = labelBox != nullptr ? QuickString(labelBox->getText()) : QuickString();
    // An empty label box yields a default made of "M" and the shown number, such as "M3" for index
    // 2. Either text is cut to fit kLabelSize with its closing zero.
    if (typed.length() > 0)
        std::snprintf(label, sizeof label, "%s", typed.c_str());
    else
        std::snprintf(label, sizeof label, "M%ld", number);
    if (gMagnificationList.isLabelUsed(label, index)) {
        // The label in place of the text's "#".
        const String text = currentText("MagNameTaken");
        String message;
        for (uint32_t i = 0; i < text.length(); ++i) {
            if (text[i] == '#')
                message += label;
            else
                message += text[i];
        }
        showMessageBox(message, MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindBlue, EditBox::kLength, nullptr,
                       true, 400, 170);
        // Signals that the page must not be left while the label clashes. The page itself never
        // sets the flag back to true.
        gSetupLeaveAllowed = false;
        return;
    }
    mag->setLabel(label);
    if (mVideo) {
        mag->mHalvaneCircleX = gSetupMagHalvaneValues[0];
        mag->mHalvaneCircleY = gSetupMagHalvaneValues[1];
        mag->mHalvaneSquareX = gSetupMagHalvaneValues[2];
        mag->mHalvaneSquareY = gSetupMagHalvaneValues[3];
    }
    savePanel(*mag);
    gMagnificationList.saveMag(mag);
}

void SetupCenterMagWindow::savePanel(Magnification& mag)
{
    if (mVideo) {
        takeNumber(field(kPixelX), mag.mPixelSizeX);
        takeNumber(field(kPixelY), mag.mPixelSizeY);
        // takeNumber writes through a reference to a double, so the offset is split into three and
        // put together again afterwards. An emptied box thus keeps its own component while the
        // other two can change.
        double offset[3] = {mag.mOffset.x(), mag.mOffset.y(), mag.mOffset.z()};
        takeNumber(field(kOffsetX), offset[0]);
        takeNumber(field(kOffsetY), offset[1]);
        takeNumber(field(kOffsetZ), offset[2]);
        mag.mOffset = PosVec(offset[0], offset[1], offset[2]);
        takeNumber(field(kArtifact), mag.mArtifactDiameter);
        takeNumber(field(kFocusDistance), mag.mAutoFocusMaxDist);
        // Shown from 1: a typed position below 1 keeps the stored one.
        double zoom = 0.0;
        // The preset 0 covers both an emptied box and a machine without the zoom row, as it fails
        // the lower limit. The upper limit keeps the conversion to an unsigned number in range.
        // The fraction is dropped: 5.7 becomes 5 and is stored as 4.
        takeNumber(field(kZoom), zoom);
        if (zoom >= 1.0 && zoom <= 1000.0)
            mag.mZoomPosition = static_cast<uint32_t>(zoom) - 1;
        return;
    }
    if (Control* teach = field(kTeachEdge))
        mag.mOeData.mTeachMethod = choiceToStore(*teach, mag.mOeData.mTeachMethod);
    takeNumber(field(kEdgeZone), mag.mOeData.mEdgeZone);
    takeNumber(field(kOeArtifact), mag.mOeData.mArtifactSize);
    takeNumber(field(kCrossX), mag.mOeData.mXCcOffset);
    takeNumber(field(kCrossY), mag.mOeData.mYCcOffset);
    if (Control* points = field(kCirclePoints))
        mag.mAcUse8Pts = choiceToStore(*points, mag.mAcUse8Pts ? 1 : 0) != 0;
    takeNumber(field(kCircleDiameter), mag.mAcMaxDiameter);
}

void SetupCenterMagWindow::selectNextMag()
{
    // With a single magnification there is no other to show: the entries not yet saved stay.
    if (gMagnificationList.getCount() < 2)
        return;
    // The list must step first, because load() shows whichever magnification is current. load()
    // also replaces the contents of the boxes, and nothing is saved on the way.
    gMagnificationList.nextMag();
    load();
}

int32_t getCurMagOeTeachMethod()
{
    CountPtr<Magnification> mag;
    if (!gMagnificationList.getCurrentMag(mag))
        return 0;
    // The result is used as an index into the two teach methods, so a stored value outside them,
    // such as 3, is reported as 0.
    const int32_t method = mag->mOeData.mTeachMethod;
    return method == 0 || method == 1 ? method : 0;
}

int32_t cmdSetupSelectNextMag(ParamList&, ParamList&, ParamList&)
{
    if (gSetupActive && gSetupMagWindow != nullptr)
        gSetupMagWindow->selectNextMag();
    return 0;
}

CountPtr<Control> makeMagnificationsPage() { return CountPtr<Control>(new (std::nothrow) SetupCenterMagWindow); }
