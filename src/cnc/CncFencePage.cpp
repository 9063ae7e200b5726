/*
 * Builds the setup page that edits the CNC axes' software limits, and runs the two-position teach
 * behind its Teach buttons. Controls are held in arrays indexed by axis number, while their place
 * on the screen follows the order given by cncColumns(), so code that walks all four axes has to
 * accept empty slots. load() fills the boxes from the settings and the current magnification, and
 * save() carries them back. Button presses arrive as a command and reach handleButton() through
 * the global page pointer. A teach runs nested inside that call: the taught limits go into the
 * settings, and the boxes pick them up on a reload.
 */
#include "cnc/CncFencePage.h"
#include "cnc/BusNames.h"

#include "axisbd/core/CncBd.h"
#include "cnc/CncPageParts.h"
#include "cnc/CncSettings.h"
#include "devices/Sound.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/RefFrame.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "posvec/PosVec.h"
#include "screens/core/MainWindow.h"
#include "string/QuickString.h"
#include "string/String.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/CheckBoxButton.h"
#include "ui/DeepControl.h"
#include "ui/DesktopWindow.h"
#include "ui/EditBox.h"
#include "ui/MessageBoxWindow.h"
#include "ui/ToolkitIcons.h"
#include "video/core/Magnification.h"

#include <new>

// Set at the end of the page's constructor and given up in its destructor. It can be null whenever
// the command arrives, so users test it first.
CncSoftwareFenceSetupWindow* gSoftwareFenceSetupWindow = nullptr;

namespace {

using FencePage = CncSoftwareFenceSetupWindow;

constexpr int32_t kFenceFont = 14;
constexpr int32_t kFenceFirstColumn = 115;
constexpr int32_t kFenceColumnStep = 130;

// The left edge of a screen column, not of an axis number: column 0 is at 115, column 2 at 115 + 2
// * 130 = 375.
int32_t fenceColumn(int32_t column) { return kFenceFirstColumn + kFenceColumnStep * column; }

CountPtr<Control> fenceLabel(int32_t left, int32_t top, int32_t width, const char* key, int32_t font = kFenceFont,
                             int32_t justification = DeviceContext::kRight)
{
    return setupPageLabel(ScrRect(left, top, width, 30, ScrRect::kOriginSize), key, justification, font);
}

CountPtr<Control> fenceHeading(int32_t top, const char* key)
{
    return fenceLabel(7, top, 634 - 8, key, 20, DeviceContext::kCentre);
}

// Axis 3 is the rotary one, so its box takes an angle and the others a length. The same numeric
// range applies to both kinds.
CountPtr<Control> fenceBox(int32_t left, int32_t top, int32_t axis)
{
    return cncNumberBox(ScrRect(left, top, 100, 26, ScrRect::kOriginSize),
                        axis == 3 ? EditBox::kAngle : EditBox::kLength, 12, kFenceFont, "-100000.0", "100000.0");
}

// With a null command a press changes just the box, and save() reads it later; with a command the
// press also reaches handleButton() under the given id.
CountPtr<Control> fenceCheckBox(int32_t left, int32_t top, int16_t id, const char* command)
{
    return CountPtr<Control>(new (std::nothrow) CheckBoxButton(ScrRect(left, top, 25, 25, ScrRect::kOriginSize), id,
                                                               kFenceFont, 0, false, kCncEditLevel, command));
}

// Null for an axis outside 0 to 3 and for a slot that was never filled, which is what lets callers
// loop over all four axes without asking which of them exist.
Control* at(const std::array<CountPtr<Control>, 4>& row, int32_t axis)
{
    return axis >= 0 && axis < 4 && row[static_cast<size_t>(axis)].isValid() ? &*row[static_cast<size_t>(axis)]
                                                                             : nullptr;
}

void setShown(Control* control, bool shown)
{
    if (control != nullptr)
        control->setHidden(!shown);
}

// True guarantees that mag can be dereferenced; a list that answers yes but leaves the pointer
// empty counts as no magnification.
bool currentMagnification(CountPtr<Magnification>& mag)
{
    return gMagnificationList.getCurrentMag(mag) && mag.isValid();
}

// The rotary position of the current coordinate system; 0 without one.
double rotaryPosition()
{
    // The frame is fetched just to learn whether one exists; the angle itself comes from the
    // converter.
    CountPtr<RefFrame> frame;
    return findCurrentRefFrame(frame) ? gCoordinateConverter.getCurrentQ() : 0.0;
}

}  // namespace

CncSoftwareFenceSetupWindow::CncSoftwareFenceSetupWindow()
{
    // The command is bound to a free function that looks up the page pointer, not to this object,
    // so a press that arrives after the page has gone does nothing.
    CMD_Register(cmd::kSoftwareFenceButton, softwareFenceButtonCommand);
    addCncPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    const CncColumns columns = cncColumns();
    const int32_t teachLeft = fenceColumn(columns.count);
    // Builds one section: three rows 30 apart and one column per CNC axis. letters and labels say
    // where to keep the controls that must be hidden later. The default section passes nulls
    // because its letters and row labels stay visible; the magnification section passes its
    // members for refreshMagFence() to use.
    const auto buildSection = [&](Section& section, int32_t top, std::array<CountPtr<Control>, 4>* letters,
                                  CountPtr<Control>& teach, int16_t teachId, std::array<CountPtr<Control>*, 3> labels) {
        const char* const keys[] = {"Enable", "Max", "Min"};
        for (int32_t r = 0; r < 3; ++r) {
            CountPtr<Control> label = fenceLabel(10, top + 30 * r, 100, keys[r]);
            addCncPart(*this, label);
            if (labels[static_cast<size_t>(r)] != nullptr)
                *labels[static_cast<size_t>(r)] = label;
        }
        // c decides the position and axis the array slot. If the columns held axes 0, 1 and 3,
        // axis 3 would be drawn in column 2 at 375 but kept in slot 3, and slot 2 would stay
        // empty.
        for (int32_t c = 0; c < columns.count; ++c) {
            const int32_t axis = columns.axes[c];
            const auto a = static_cast<size_t>(axis);
            CountPtr<Control> letter = fenceLabel(fenceColumn(c), top, 25, cncAxisKey(axis));
            addCncPart(*this, letter);
            if (letters != nullptr)
                (*letters)[a] = letter;
            // The id 0 equals kDefaultTeach, but without a command it does not reach
            // handleButton(), so there is no clash.
            section.enable[a] = fenceCheckBox(fenceColumn(c) + 30, top, 0, nullptr);
            section.max[a] = fenceBox(fenceColumn(c), top + 30, axis);
            section.min[a] = fenceBox(fenceColumn(c), top + 60, axis);
            for (const CountPtr<Control>* part : {&section.enable[a], &section.max[a], &section.min[a]})
                addCncPart(*this, *part);
        }
        // The button takes the column after the last axis, level with the Max row: with three axes
        // that is 115 + 3 * 130 = 505.
        teach = cncButton(teachLeft, top + 30, teachId, cmd::kSoftwareFenceButton.text, "Teach");
        addCncPart(*this, teach);
    };

    mDefaultHeading = fenceHeading(15, "DefaultFence");
    addCncPart(*this, mDefaultHeading);
    buildSection(mDefault, 60, nullptr, mDefaultTeach, kDefaultTeach, {nullptr, nullptr, nullptr});

    mMagHeading = fenceHeading(240, "MagFence");
    addCncPart(*this, mMagHeading);
    mCurrentMagLabel = fenceLabel(10, 285, 305, "CurrentMag");
    addCncPart(*this, mCurrentMagLabel);
    // Created without text; refreshMagFence() puts the current magnification's label on it.
    mCurrentMag = CountPtr<Control>(new (std::nothrow) TextButtonIcon(
        ScrRect(315, 285, 100, 30, ScrRect::kOriginSize), kCurrentMag, cmd::kSoftwareFenceButton.text, nullptr,
        String(""), DeviceContext::kCentre, kFenceFont, 0, 0xFFFF, nullptr, false));
    addCncPart(*this, mCurrentMag);
    mUseMagFenceLabel = fenceLabel(10, 315, 305, "UseMagFence");
    addCncPart(*this, mUseMagFenceLabel);
    mUseMagFence = fenceCheckBox(315, 315, kUseMagFence, cmd::kSoftwareFenceButton.text);
    addCncPart(*this, mUseMagFence);
    buildSection(mMag, 375, &mMagLetters, mMagTeach, kMagTeach, {&mMagEnableLabel, &mMagMaxLabel, &mMagMinLabel});

    // Published once all controls exist, so that a button command cannot reach a half-built page.
    gSoftwareFenceSetupWindow = this;
    load();
}

CncSoftwareFenceSetupWindow::~CncSoftwareFenceSetupWindow() { releasePagePointer(gSoftwareFenceSetupWindow, this); }

Control* CncSoftwareFenceSetupWindow::enableBox(bool magFence, int32_t axis) const
{
    return at((magFence ? mMag : mDefault).enable, axis);
}

Control* CncSoftwareFenceSetupWindow::maxBox(bool magFence, int32_t axis) const
{
    return at((magFence ? mMag : mDefault).max, axis);
}

Control* CncSoftwareFenceSetupWindow::minBox(bool magFence, int32_t axis) const
{
    return at((magFence ? mMag : mDefault).min, axis);
}

// Two conditions: one of the two edge-detection options is enabled, and there is a current
// magnification to own the fence.
bool CncSoftwareFenceSetupWindow::hasMagSection() const
{
    CountPtr<Magnification> mag;
    return (gSystemConfig.isVedEnabled() || gSystemConfig.isOeEnabled()) && currentMagnification(mag);
}

// Overwrites the boxes with the stored values, so anything typed but not saved is replaced. The
// focus is cleared and then given to the default Max box of the first column.
void CncSoftwareFenceSetupWindow::load()
{
    acceptInput();
    clearChildFocus();
    const CncColumns columns = cncColumns();
    if (columns.count > 0)
        if (Control* first = maxBox(false, columns.axes[0]))
            first->setFocus(true);
    for (int32_t c = 0; c < columns.count; ++c) {
        const int32_t axis = columns.axes[c];
        setCheckedBox(enableBox(false, axis), gCncSettings.getEnableSoftFence(false, axis));
        setBoxText(maxBox(false, axis), QuickString(gCncSettings.getSoftFenceMax(false, axis)));
        setBoxText(minBox(false, axis), QuickString(gCncSettings.getSoftFenceMin(false, axis)));
    }
    refreshMagFence();
}

void CncSoftwareFenceSetupWindow::refreshMagFence()
{
    CountPtr<Magnification> mag;
    // mag is filled by the second call, since hasMagSection() keeps its own pointer. When section
    // is false mag may be empty, so each later use of it is guarded by section.
    const bool section = hasMagSection() && currentMagnification(mag);
    // These depend on the section alone. The default heading is among them: it appears only when
    // there is a second fence to tell it from.
    for (Control* always : {defaultHeading(), magHeading(), part(mCurrentMagLabel), currentMagButton(),
                            part(mUseMagFenceLabel), useMagFenceBox()})
        setShown(always, section);
    // The second level: limits, letters and the teach button appear only while the magnification's
    // own fence is in use, whereas the use box stays visible so that it can be switched on again.
    const bool use = section && mag->mFence.mUse;
    for (Control* detail : {part(mMagEnableLabel), part(mMagMaxLabel), part(mMagMinLabel), part(mMagTeach)})
        setShown(detail, use);
    for (int32_t axis = 0; axis < 4; ++axis)
        for (Control* detail : {at(mMagLetters, axis), enableBox(true, axis), maxBox(true, axis), minBox(true, axis)})
            setShown(detail, use);
    // The values are filled in even while the detail controls are hidden, because save() reads
    // those boxes whether or not they are shown; stale contents would otherwise be stored in the
    // current magnification.
    if (section) {
        if (Control* button = currentMagButton())
            button->setText(String(mag->mLabel));
        setCheckedBox(useMagFenceBox(), mag->mFence.mUse);
        for (int32_t axis = 0; axis < 4; ++axis) {
            if (enableBox(true, axis) == nullptr)
                continue;
            const auto a = static_cast<size_t>(axis);
            setCheckedBox(enableBox(true, axis), mag->mFence.mEnable[a]);
            setBoxText(maxBox(true, axis), QuickString(mag->mFence.mMax[a]));
            setBoxText(minBox(true, axis), QuickString(mag->mFence.mMin[a]));
        }
    }
    setDirty(true);
}

void CncSoftwareFenceSetupWindow::save()
{
    acceptInput();
    const CncColumns columns = cncColumns();
    for (int32_t c = 0; c < columns.count; ++c) {
        const int32_t axis = columns.axes[c];
        gCncSettings.setEnableSoftFence(false, axis, isCheckedBox(enableBox(false, axis)));
        double value = 0.0;
        // A limit is stored only when typedDouble() reports a number; otherwise the earlier
        // setting stays. Max and Min are judged separately, so one can change without the other.
        if (typedDouble(maxBox(false, axis), value))
            gCncSettings.setSoftFenceMax(false, axis, value);
        if (typedDouble(minBox(false, axis), value))
            gCncSettings.setSoftFenceMin(false, axis, value);
    }
    CountPtr<Magnification> mag;
    if (hasMagSection() && currentMagnification(mag)) {
        // A reference into the magnification, so the assignments below change it directly and
        // saveMag() then stores the result.
        MagFence& fence = mag->mFence;
        fence.mUse = isCheckedBox(useMagFenceBox());
        for (int32_t c = 0; c < columns.count; ++c) {
            const int32_t axis = columns.axes[c];
            const auto a = static_cast<size_t>(axis);
            fence.mEnable[a] = isCheckedBox(enableBox(true, axis));
            typedDouble(maxBox(true, axis), fence.mMax[a]);
            typedDouble(minBox(true, axis), fence.mMin[a]);
        }
        gMagnificationList.saveMag(mag);
    }
    // Once both fences are stored, so that the board gets the one in force now.
    gCncSettings.applySoftFenceSettings();
}

void CncSoftwareFenceSetupWindow::handleButton(int16_t id)
{
    switch (id) {
    case kDefaultTeach:
    case kMagTeach:
        // Off, so that the machine can be moved beyond the old limits.
        if (gCncBd != nullptr)
            for (int32_t axis = 0; axis < 4; ++axis)
                gCncBd->motion().setupSoftwareFence(axis, false, 0, 0);
        // Returns only when the whole procedure is over, including any further selection window
        // opened by Back. The re-apply below relies on that; if this call returned early, the
        // fence would come back while the machine was still being positioned.
        runSoftFenceTeach(id == kMagTeach);
        // However the teach ended, the machine is fenced again.
        gCncSettings.applySoftFenceSettings();
        break;
    case kCurrentMag: {
        gMagnificationList.nextMag();
        CountPtr<Control> pad;
        if (gDesktop.isValid() && gDesktop->findChildById(kTopRightPadId, pad) && pad.isValid()) {
            ScrContext context;
            pad->paint(context, 0, 0, 0);
        }
        break;
    }
    case kUseMagFence: {
        // The flag is flipped in the magnification, not in the box: refreshMagFence() then reads
        // it back and sets the box and the hidden controls to match. Storing it and sending the
        // fence to the board are left to save().
        CountPtr<Magnification> mag;
        if (currentMagnification(mag))
            mag->mFence.mUse = !mag->mFence.mUse;
        refreshMagFence();
        break;
    }
    default:
        break;
    }
}

// Argument 0 carries the button id. Without a page or a readable id the press is ignored, and the
// result is 0 either way.
int32_t softwareFenceButtonCommand(ParamList& input, ParamList&, ParamList&)
{
    int16_t id = 0;
    if (gSoftwareFenceSetupWindow != nullptr && input.getShort(0, id))
        gSoftwareFenceSetupWindow->handleButton(id);
    return 0;
}

CountPtr<Control> makeCncSoftwareFencePage()
{
    return CountPtr<Control>(new (std::nothrow) CncSoftwareFenceSetupWindow);
}

// The teach window: 280 wide, half the screen high, centred.
CncSoftFenceTeachSelectAxes::CncSoftFenceTeachSelectAxes(bool magFence)
    : ModalWindow(ScrRect(280, 300, 0, 0, ScrRect::kCentred), 0, false, 0.0), mMagnificationFence(magFence)
{
    addCncPart(*this, setupPageLabel(ScrRect(10, 20, 280 - 11, 30, ScrRect::kOriginSize), "SelectAxes",
                                     DeviceContext::kCentre, kFenceFont));
    const CncColumns columns = cncColumns();
    int32_t top = 80;
    for (int32_t c = 0; c < columns.count; ++c, top += 30) {
        const int32_t axis = columns.axes[c];
        addCncPart(*this, setupPageLabel(ScrRect(10, top, 120, 30, ScrRect::kOriginSize), cncAxisKey(axis),
                                         DeviceContext::kRight, kFenceFont));
        mAxisChecks[static_cast<size_t>(axis)] = cncCheckBox(135, top);
        addCncPart(*this, mAxisChecks[static_cast<size_t>(axis)]);
    }
    // After the loop top is one row past the last check box, so this puts the buttons 60 below
    // that last row. With three axes the rows are at 80, 110 and 140, top ends at 170 and the
    // buttons go to 200.
    const int32_t buttonsTop = top - 30 + 60;
    // The buttons carry no command; touchPress() finds them by their rectangles.
    const auto button = [&](int32_t left, int16_t id, const char* key) {
        return CountPtr<Control>(
            new (std::nothrow) TextButtonIcon(ScrRect(left, buttonsTop, MessageBoxWindow::kButtonWidth,
                                                      MessageBoxWindow::kButtonHeight, ScrRect::kOriginSize),
                                              id, nullptr, &gMessageBoxButtonBitmap, key, DeviceContext::kCentre, 16, 0,
                                              0xFFFF, nullptr, false, false, 0, nullptr, nullptr, false, false));
    };
    mCancel = button(32, kCancelId, "Cancel");
    mNext = button(157, kNextId, "Next>");
    addCncPart(*this, mCancel);
    addCncPart(*this, mNext);
}

Control* CncSoftFenceTeachSelectAxes::axisBox(int32_t axis) const { return at(mAxisChecks, axis); }

// ENTER and FINISH act like Next, CANCEL and QUIT like Cancel. The window closes before teach()
// starts, so it is out of the way of the message boxes, yet its check boxes are still read
// afterwards.
bool CncSoftFenceTeachSelectAxes::keyPress(int32_t key)
{
    switch (key) {
    case 16:  // ENTER
    case 17:  // FINISH
        close(true);
        teach();
        return true;
    case 18:  // CANCEL
    case 19:  // QUIT
        close(true);
        return true;
    default:
        return ModalWindow::keyPress(key);
    }
}

bool CncSoftFenceTeachSelectAxes::touchPress(const ScrPoint& point, int32_t touchFlag)
{
    // The buttons' rectangles are relative to the window, so its origin is taken off first. With
    // the window's left edge at 180, a touch at 220 becomes 40 and is compared with Cancel, which
    // starts at 32.
    const ScrPoint inside(point.getX() - getRect()->getLeft(), point.getY() - getRect()->getTop());
    if (mNext.isValid() && mNext->getRect()->containsTouch(inside)) {
        playSound(kKeyClick);
        close(true);
        teach();
        return true;
    }
    if (mCancel.isValid() && mCancel->getRect()->containsTouch(inside)) {
        playSound(kKeyClick);
        close(true);
        return true;
    }
    // Touches elsewhere, such as on the axis check boxes, are left to the base class.
    return ModalWindow::touchPress(point, touchFlag);
}

void CncSoftFenceTeachSelectAxes::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    context.pushState();
    ScrRect rect(*getRect());
    rect.offset(x, y);
    if (isHidden()) {
        context.fillRect(static_cast<uint32_t>(rect.getLeft()), static_cast<uint32_t>(rect.getRight()),
                         static_cast<uint32_t>(rect.getTop()), static_cast<uint32_t>(rect.getBottom()),
                         context.getBackgroundColor());
    } else {
        // The panel has to come before Window::paint(), or it would cover the controls. The state
        // pushed above is popped on both branches.
        drawRoundedPanel(context, rect.getLeft(), rect.getRight(), rect.getTop(), rect.getBottom(), 0, 1, 15);
        Window::paint(context, x, y, mode);
    }
    context.popState();
    setDirty(false);
}

// Must be called with first set before it is called without: the second call only widens the range
// that the first one started. X at 120 and then at -35 gives a maximum of 120 and a minimum of
// -35, and the same in the opposite order, so the operator may start at either end.
void CncSoftFenceTeachSelectAxes::takePosition(int32_t number, bool first)
{
    PosVec p;
    gCoordinateConverter.getWorldStagePosition(p);
    gOtLog << "World Pos " << number << ": X = " << p.getComponent(0) << ", Y = " << p.getComponent(1)
           << ", Z = " << p.getComponent(2) << '\n';
    const CncColumns columns = cncColumns();
    for (int32_t c = 0; c < columns.count; ++c) {
        const int32_t axis = columns.axes[c];
        const auto a = static_cast<size_t>(axis);
        const double v = axis == 3 ? rotaryPosition() : p.getComponent(axis);
        if (first) {
            // Both limits restart from this position, so going Back and taking the first position
            // again discards the earlier one.
            mTaughtMin[a] = v;
            mTaughtMax[a] = v;
            continue;
        }
        if (v > mTaughtMax[a])
            mTaughtMax[a] = v;
        if (v < mTaughtMin[a])
            mTaughtMin[a] = v;
    }
}

// Steps through the message boxes until kDone. Nothing is stored before Finish is answered in the
// second box, so leaving at any earlier point keeps the old limits. Next and Finish also mark the
// moment at which the position is read, so the machine has to be in place before they are pressed.
void CncSoftFenceTeachSelectAxes::teach()
{
    enum Step { kChooseAgain, kFirst, kSecond, kDone };
    Step step = kFirst;
    while (step != kDone) {
        switch (step) {
        case kChooseAgain:
            // This window is already closed, so Back opens a new one, which runs its own teach()
            // to the end. This one then stops, whatever the new one did.
            runSoftFenceTeach(mMagnificationFence);
            step = kDone;
            break;
        case kFirst: {
            const int32_t answer = showMessageBox(currentText("SoftFenceTeach1"), MessageBoxWindow::kCancelBackNext,
                                                  MessageBoxWindow::kKindBlue, 10, nullptr, true, 400, 170);
            if (answer == MessageBoxWindow::kAnswerNext) {
                takePosition(1, true);
                step = kSecond;
            } else {
                step = answer == MessageBoxWindow::kAnswerBack ? kChooseAgain : kDone;
            }
            break;
        }
        case kSecond: {
            const int32_t answer = showMessageBox(currentText("SoftFenceTeach3"), MessageBoxWindow::kCancelBackFinish,
                                                  MessageBoxWindow::kKindBlue, 10, nullptr, true, 400, 170);
            if (answer == MessageBoxWindow::kAnswerFinish) {
                takePosition(2, false);
                const CncColumns columns = cncColumns();
                for (int32_t c = 0; c < columns.count; ++c) {
                    const int32_t axis = columns.axes[c];
                    // Positions were taken for every CNC axis; the marks are applied only here,
                    // when storing. The enable flags are not changed by teaching.
                    if (!isCheckedBox(axisBox(axis)))
                        continue;
                    gCncSettings.setSoftFenceMax(mMagnificationFence, axis, mTaughtMax[static_cast<size_t>(axis)]);
                    gCncSettings.setSoftFenceMin(mMagnificationFence, axis, mTaughtMin[static_cast<size_t>(axis)]);
                }
                // Without a reload the page's boxes would still hold the old limits, and the next
                // save() would write them back over the taught ones.
                if (gSetupFrame.isValid())
                    gSetupFrame->load();
                step = kDone;
            } else {
                step = answer == MessageBoxWindow::kAnswerBack ? kFirst : kDone;
            }
            break;
        }
        case kDone:
            break;
        }
    }
}

void runSoftFenceTeach(bool magFence)
{
    if (!gDesktop.isValid())
        return;
    auto* window = new (std::nothrow) CncSoftFenceTeachSelectAxes(magFence);
    if (window == nullptr)
        return;
    // Keeps the window alive until this function returns. keyPress() and touchPress() close it and
    // then call teach(), which still uses its members, so the desktop's reference alone must not
    // be relied on.
    CountPtr<Control> held(window);
    gDesktop->addChild(held);
    window->runModal();
}
