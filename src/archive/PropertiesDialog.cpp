/*
 * Runs the modal dialog in which the markup's drawing properties are chosen. showProperties hands
 * the archive's values to a dialog that works on its own copy. A button press travels as a
 * command, becomes an event and reaches handleButton through onPropEvent. Enter, Finish or a touch
 * outside the dialog writes the copy back to the archive, while Quit drops it. Buttons with drawn
 * content are painted by the draw command, which finds the open dialog through gOpenProperties.
 */
#include "archive/PropertiesDialog.h"
#include "archive/BusNames.h"

#include "archive/ArchiveDialogIcons.h"
#include "archive/VideoArchive.h"
#include "devices/Sound.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "ui/ButtonControl.h"
#include "ui/ButtonFace.h"
#include "ui/DesktopWindow.h"
#include "ui/GraphicalItem.h"

#include <algorithm>
#include <new>

namespace {

constexpr int32_t kDialogEnter = 16;
constexpr int32_t kDialogFinish = 17;
constexpr int32_t kDialogQuit = 19;
// Side lengths of the colour swatches: the colour of the chosen target is shown large, the others
// small.
constexpr int16_t kLarge = 70;
constexpr int16_t kSmall = 50;

// The dialog that is open, for "VA Draw Attribute"; null while none is.
VideoArchiveProperties* gOpenProperties = nullptr;

// The overlay of an attribute button (1-4) for the property's value.
ScrBitmap* overlayOf(int32_t id, int32_t value)
{
    // A value outside the known range falls back to entry 0, so a stray property cannot index past
    // a table.
    static ScrBitmap* const widths[] = {&gVAWidth0Bitmap, &gVAWidth1Bitmap, &gVAWidth2Bitmap};
    static ScrBitmap* const ends[] = {&gVAEnds0Bitmap, &gVAEnds1Bitmap, &gVAEnds2Bitmap};
    static ScrBitmap* const shapes[] = {&gVAShape0Bitmap, &gVAShape1Bitmap, &gVAShape2Bitmap, &gVAShape3Bitmap};
    static ScrBitmap* const texts[] = {&gVATextSize0Bitmap, &gVATextSize1Bitmap, &gVATextSize2Bitmap};
    switch (id) {
    case 1:
        return widths[value == 1 || value == 2 ? value : 0];
    case 2:
        return ends[value == 1 || value == 2 ? value : 0];
    case 3:
        // Shapes count from 1, so value 3 picks entry 2; value 1 and anything out of range pick
        // entry 0.
        return shapes[value >= 2 && value <= 4 ? value - 1 : 0];
    default:
        return texts[value == 1 || value == 2 ? value : 0];
    }
}

ScrBitmap* targetFace(bool selected) { return selected ? &gVATargetSelectedBitmap : &gVATargetFaceBitmap; }

// The registered parameters hold the bare address of the dialog, which is valid only until the
// destructor unregisters the event.
int32_t onPropEvent(ParamList& arguments, ParamList& registered)
{
    VideoArchiveProperties* dialog = nullptr;
    int16_t id = 0;
    if (registered.getPointer(0, dialog) && dialog != nullptr && arguments.getShort(0, id))
        dialog->handleButton(id);
    return 0;
}

CountPtr<Control> swatchButton(const ScrRect& rect, int32_t id, uint16_t face)
{
    return CountPtr<Control>(new (std::nothrow)
                                 ButtonControl(rect, static_cast<int16_t>(id), cmd::kVaPropButton.text, face, 0, 8,
                                               false, "", 0, "", "", false, cmd::kVaDrawAttribute.text, true));
}

CountPtr<Control> iconButton(const ScrRect& rect, int32_t id, ScrBitmap* face, ScrBitmap* overlay,
                             const char* overlayCommand)
{
    return CountPtr<Control>(new (std::nothrow) CompoundButtonIcon(
        rect, static_cast<int16_t>(id), cmd::kVaPropButton.text, face, overlay, 0xFFFF, overlayCommand));
}

// Gives null for a button that could not be allocated as well as for a control of another class,
// so the answer must be tested before use.
CompoundButtonIcon* asIcon(const CountPtr<Control>& control)
{
    return control.isValid() ? dynamic_cast<CompoundButtonIcon*>(&*control) : nullptr;
}

ButtonControl* asButton(const CountPtr<Control>& control)
{
    return control.isValid() ? dynamic_cast<ButtonControl*>(&*control) : nullptr;
}

// Draws the cross three times, each one pixel further right, to make it thicker. Coordinates are
// passed unsigned, so a negative start is skipped rather than wrapped to a huge number.
void crossLines(ScrContext& dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    for (int32_t j = 0; j < 3; ++j) {
        if (x0 + j < 0 || y0 < 0 || y1 < 0)
            continue;
        dc.drawLine(uint32_t(x0 + j), uint32_t(y0), uint32_t(x1 + j), uint32_t(y1), 0x00F8, 1, 0);
        dc.drawLine(uint32_t(x0 + j), uint32_t(y1), uint32_t(x1 + j), uint32_t(y0), 0x00F8, 1, 0);
    }
}

}  // namespace

// Button ids 1 to 4 change properties 0 to 3, ids 5 to 7 choose the target whose colour index is
// in properties 4 to 6, and ids 8 to 16 are the nine colours. handleButton and drawAttribute
// depend on these ranges.
VideoArchiveProperties::VideoArchiveProperties(const int32_t properties[kMarkupPropertyCount])
    : ModalWindow(ScrRect(450, 360, 0, 0, ScrRect::kCentred), kId, false, 0.0)
{
    for (int k = 0; k < kMarkupPropertyCount; ++k)
        mProperties[k] = properties[k];
    for (int32_t i = 0; i < 4; ++i) {
        mAttributes[i] = iconButton(ScrRect(20, 20 + 85 * i, 68, 66, ScrRect::kOriginSize), i + 1, &gVAPropFaceBitmap,
                                    overlayOf(i + 1, mProperties[i]), "");
        addChild(mAttributes[i]);
    }
    addChild(
        CountPtr<Control>(new (std::nothrow) LineGraphicalItem(ScrRect(100, 14, 102, getMaxY() - 12), 0, 0x18C6, "")));
    for (int32_t i = 0; i < 3; ++i) {
        mTargets[i] = iconButton(ScrRect(120, 60 + 85 * i, 69, 66, ScrRect::kOriginSize), i + 5, targetFace(i == 0),
                                 nullptr, cmd::kVaDrawAttribute.text);
        addChild(mTargets[i]);
    }
    for (int32_t i = 0; i < 9; ++i) {
        // The first target starts out selected, so its colour index, property 4, decides which
        // swatch is large.
        const int32_t s = i == mProperties[4] ? kLarge : kSmall;
        // The position is a centre less half the size, so both sizes share one centre. Swatch 5 is
        // centred at 390, 177: large it starts at 355, 142 and small at 365, 152.
        mSwatches[i] =
            swatchButton(ScrRect(240 + 75 * (i % 3) - s / 2, 92 + 85 * (i / 3) - s / 2, s, s, ScrRect::kOriginSize),
                         i + 8, VideoArchive::getColor(0, i));
        addChild(mSwatches[i]);
    }
    ParamList registered;
    registered.setPointer(0, this);
    mSubscription = EVT_Register(evt::kVideoArchivePropEvent, 128, false, onPropEvent, registered);
    gOpenProperties = this;
}

VideoArchiveProperties::~VideoArchiveProperties()
{
    EVT_Unregister(mSubscription);
    // Clears the pointer only if it still names this dialog, so one opened later keeps its entry.
    if (gOpenProperties == this)
        gOpenProperties = nullptr;
}

void VideoArchiveProperties::resizeSwatch(int32_t index, int16_t size)
{
    if (ButtonControl* button = asButton(swatch(index)))
        button->resizeCentred(size, size);
}

// Swatch 1 is the only one recoloured, with the colour that index 1 has for the current target.
void VideoArchiveProperties::recolourNoneSwatch()
{
    if (ButtonControl* button = asButton(mSwatches[1]))
        button->setFaceColor(VideoArchive::getColor(mTarget, 1));
}

void VideoArchiveProperties::handleButton(int32_t id)
{
    if (id >= 1 && id <= 4) {
        // A reference, so the step changes the dialog's copy in place. Shapes run 1, 2, 3, 4 and
        // back to 1, the others 0, 1, 2 and back to 0; a value out of range restarts the cycle.
        int32_t& value = mProperties[id - 1];
        if (id == 3)
            value = value >= 1 && value < 4 ? value + 1 : 1;
        else
            value = value >= 0 && value < 2 ? value + 1 : 0;
        if (CompoundButtonIcon* button = asIcon(mAttributes[id - 1]))
            button->setOverlayBitmap(overlayOf(id, value));
    } else if (id >= 5 && id <= 7) {
        // Read before mTarget changes, because targetIndex follows the current target. Going from
        // a target with colour 3 to one with colour 5 shrinks swatch 3 and enlarges swatch 5.
        const int32_t oldIndex = targetIndex();
        if (CompoundButtonIcon* old = asIcon(mTargets[mTarget]))
            old->setBitmap(targetFace(false));
        mTarget = id - 5;
        if (CompoundButtonIcon* chosen = asIcon(mTargets[mTarget]))
            chosen->setBitmap(targetFace(true));
        const int32_t newIndex = targetIndex();
        if (oldIndex != newIndex) {
            resizeSwatch(oldIndex, kSmall);
            resizeSwatch(newIndex, kLarge);
        }
        // Needed even when both targets use the same index, since the colour of swatch 1 depends
        // on the target.
        recolourNoneSwatch();
        for (const CountPtr<Control>& target : mTargets)
            target->setDirty(true);
    } else if (id >= 8 && id <= 16) {
        const int32_t oldIndex = targetIndex();
        targetIndex() = id - 8;
        recolourNoneSwatch();
        // Choosing the current colour again changes nothing, so it also skips the repaint below.
        if (oldIndex == id - 8)
            return;
        resizeSwatch(oldIndex, kSmall);
        resizeSwatch(id - 8, kLarge);
        mTargets[mTarget]->setDirty(true);
    }
    setDirty(true);
}

// Ids 5 to 7 show each target's colour as a filled area, a bar and a letter. Id 9 is the swatch of
// index 1, crossed out only while the first target is chosen. Other ids draw nothing here.
void VideoArchiveProperties::drawAttribute(int32_t id, const ScrRect& r)
{
    ScrContext dc;
    switch (id) {
    case 5:
        // Raised to 0 before the unsigned conversion, which would turn a negative edge into a huge
        // one.
        fillRect(dc, uint32_t(std::max(0, r.getLeft() + 15)), uint32_t(std::max(0, r.getRight() - 15)),
                 uint32_t(std::max(0, r.getTop() + 15)), uint32_t(std::max(0, r.getBottom() - 15)),
                 VideoArchive::getColor(0, mProperties[4]));
        if (mProperties[4] == 1)
            crossLines(dc, r.getLeft() + 15, r.getTop() + 15, r.getRight() - 17, r.getBottom() - 15);
        break;
    case 6: {
        const int32_t middle = (r.getTop() + r.getBottom()) / 2;
        fillRect(dc, uint32_t(std::max(0, r.getLeft() + 10)), uint32_t(std::max(0, r.getRight() - 10)),
                 uint32_t(std::max(0, middle - 2)), uint32_t(std::max(0, middle + 2)),
                 VideoArchive::getColor(1, mProperties[5]));
        break;
    }
    case 7: {
        dc.setFont(0);
        dc.setFontSize(40);
        dc.setColor(26);
        dc.setDrawColor(VideoArchive::getColor(2, mProperties[6]));
        int32_t x = r.getLeft() + 15;
        int32_t y = r.getBottom() - 15;
        drawString(dc, String("A"), x, y);
        break;
    }
    case 9:
        if (mTarget == 0)
            crossLines(dc, r.getLeft() + 2, r.getTop() + 3, r.getRight() - 4, r.getBottom() - 3);
        break;
    default:
        break;
    }
}

// Answers true for every key, so none is passed on as unhandled while the dialog is open.
bool VideoArchiveProperties::keyPress(int32_t key)
{
    if (key == kDialogEnter || key == kDialogFinish) {
        playSound(1);
        gVideoArchive.setProperties(mProperties);
        close(true);
    } else if (key == kDialogQuit) {
        playSound(1);
        close(true);
    }
    return true;
}

// A touch outside works like Enter and keeps the changes; one inside goes on to the window's own
// handling.
bool VideoArchiveProperties::touchPress(const ScrPoint& point, int32_t touchFlag)
{
    if (mRect.containsTouch(point))
        return Window::touchPress(point, touchFlag);
    playSound(1);
    gVideoArchive.setProperties(mProperties);
    close(true);
    return true;
}

void VideoArchiveProperties::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    if (mHidden)
        return;
    // The panel comes first, as it would otherwise cover what the window paints.
    drawRoundedPanel(context, mRect.getLeft() + x, mRect.getRight() + x, mRect.getTop() + y, mRect.getBottom() + y, 0,
                     1, 15);
    Window::paint(context, x, y, mode);
    setDirty(false);
}

int32_t vaPropButtonCommand(ParamList& input, ParamList&, ParamList&)
{
    // The command's parameters go on unchanged as the event, so the button id stays at position 0,
    // where onPropEvent reads it.
    EVT_SetEventName(evt::kVideoArchivePropEvent, input);
    return 1;
}

int32_t vaDrawAttributeCommand(ParamList& input, ParamList&, ParamList&)
{
    int16_t id = 0;
    ScrRect* rect = nullptr;
    if (input.getShort(0, id) && input.getPointer(1, rect) && rect != nullptr)
        gVideoArchive.drawAttribute(id, *rect);
    return 1;
}

void VideoArchive::drawAttribute(int32_t id, const ScrRect& rect)
{
    // A draw command that arrives while no dialog is open draws nothing.
    if (gOpenProperties != nullptr)
        gOpenProperties->drawAttribute(id, rect);
}

void VideoArchive::showProperties()
{
    playSound(kKeyClick);
    // Stays set for as long as runModal keeps the dialog open, and is cleared below even if no
    // dialog could be made.
    mArchiveHold = 1;
    int32_t values[kMarkupPropertyCount];
    getProperties(values);
    // This counted pointer keeps the dialog alive until runModal has returned, whatever the
    // desktop does with its child on closing.
    CountPtr<Control> dialog(new (std::nothrow) VideoArchiveProperties(values));
    if (dialog.isValid() && gDesktop.isValid()) {
        gDesktop->addChild(dialog);
        static_cast<ModalWindow&>(*dialog).runModal();
    }
    mArchiveHold = 0;
}
