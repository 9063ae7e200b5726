/*
 * Opens and closes the two picker windows and serves the commands and events around them. A prompt
 * command toggles a picker; its buttons run the set command, which stores the choice, closes the
 * picker and raises a change event whose handler repaints the control with the picker's id. Each
 * picker has an open flag and a counted holder that must change together, because the commands
 * decide by the flag while the desktop removal works through the holder. The selected reference
 * lives here, the projection in gSystemProjection.
 */
#include "geometry/windows/SelectorWindows.h"
#include "geometry/windows/BusNames.h"

#include <cstdio>

#include "geometry/windows/SelectorIcons.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrBitmap.h"
#include "misc/SystemProjection.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "ui/ButtonFace.h"
#include "ui/DesktopWindow.h"
#include "ui/PaintScheduler.h"

int32_t gSelectedRef = 1;
// Tested by the prompt and set commands in place of the holder, so whoever opens or closes the
// picker must update it as well.
bool gRefWindowOpen = false;
bool gProjectionWindowOpen = false;

namespace {

constexpr uint16_t kWhite = 0xFFFF;
constexpr int16_t kButtonWidth = 38;
constexpr int16_t kButtonHeight = 36;
constexpr int32_t kEventPriority = 128;

// Top to bottom: the reference index or projection code each button selects.
constexpr int16_t kRefOrder[] = {2, 0, 1, 3, 4, 5};
// The top button carries kNone and shows the automatic picture; the second carries k3D and shows
// the picture for no projection. The pairing comes from the table in projectionBitmap.
constexpr int16_t kProjectionOrder[] = {Projection::kNone, Projection::k3D, Projection::kXY, Projection::kYZ,
                                        Projection::kZX};

// The open picker, held so that closing takes this very window off the desktop even when
// another one has been put above it meanwhile.
CountPtr<Control> gRefWindow;
CountPtr<Control> gProjectionWindow;

// The holder takes its count before the desktop gets the window, so the same object can be handed
// to removeChild later.
void openPicker(CountPtr<Control>& holder, Control* window)
{
    holder = window;
    if (gDesktop.isValid())
        gDesktop->addChild(holder);
    gPaintScheduler.requestPaintIfNecessary();
}

// Does no harm when nothing is open: an empty holder skips the removal and is just set to null
// again. The open flag is left to the caller.
void closePicker(CountPtr<Control>& holder)
{
    if (gDesktop.isValid() && holder.isValid())
        gDesktop->removeChild(holder);
    holder = nullptr;
    gPaintScheduler.requestPaintIfNecessary();
}

void closeRefWindow()
{
    gRefWindowOpen = false;
    closePicker(gRefWindow);
}

void closeProjectionWindow()
{
    closePicker(gProjectionWindow);
    gProjectionWindowOpen = false;
}

// An empty argument list yields 0, so Set Ref without an argument selects reference 0 and Set
// Projection selects k3D.
int16_t shortArgument(ParamList& input)
{
    int16_t value = 0;
    if (input.count() > 0)
        input.getShort(0, value);
    return value;
}

// A second prompt closes the picker without touching the selection or raising an event.
int32_t promptForRef(ParamList&, ParamList&, ParamList&)
{
    if (gRefWindowOpen)
        closePicker(gRefWindow);
    else
        openPicker(gRefWindow, new RefWindow);
    gRefWindowOpen = !gRefWindowOpen;
    return 1;
}

int32_t setRef(ParamList& input, ParamList&, ParamList&)
{
    // Stored before the event is raised, since the repainted button asks getRefBitmap for the
    // picture of this value.
    gSelectedRef = shortArgument(input);
    // The picker has the same id, WID_REF, as the button that the event's handler looks for. It
    // must leave the desktop first, or the search could find the picker instead.
    if (gRefWindowOpen)
        closeRefWindow();
    EVT_SetEventName(evt::kRefStateChanged, ParamList());
    return 1;
}

// The answer a picture button reads: the picture in cell 0 (the long 0 when there is none,
// since cell 1 cannot be set alone) and, in cell 1, no command to run after painting.
void answerPicture(ParamList& output, ScrBitmap* picture)
{
    if (picture != nullptr)
        output.setPointer(0, picture);
    else
        output.setLong(0, 0);
    output.setPointer(1, "");
}

int32_t getRefBitmap(ParamList&, ParamList& output, ParamList&)
{
    answerPicture(output, refBitmap(gSelectedRef));
    return 1;
}

int32_t promptForProjection(ParamList&, ParamList&, ParamList&)
{
    if (gProjectionWindowOpen)
        closePicker(gProjectionWindow);
    else
        openPicker(gProjectionWindow, new ProjectionWindow);
    gProjectionWindowOpen = !gProjectionWindowOpen;
    return 1;
}

// A code outside 0..4 would throw later from the vector classes in every fit and conversion.
int32_t setProjection(ParamList& input, ParamList&, ParamList&)
{
    int16_t code = shortArgument(input);
    // A refused code, such as 5, leaves the projection as it was, the picker open and the event
    // unraised; the 0 returned tells the caller.
    if (code < Projection::k3D || code > Projection::kNone) {
        char text[80];
        std::snprintf(text, sizeof text, "Set Projection: projection code %d refused", code);
        logLine(text);
        return 0;
    }
    gSystemProjection.setCode(code);
    // As in setRef, the picker goes before the event because it shares WID_PROJECTION with the
    // control to repaint.
    if (gProjectionWindowOpen)
        closeProjectionWindow();
    EVT_SetEventName(evt::kProjectionStateChanged, ParamList());
    return 1;
}

int32_t getProjectionBitmap(ParamList&, ParamList& output, ParamList&)
{
    answerPicture(output, projectionBitmap(gSystemProjection.getCode()));
    return 1;
}

// Paints at once through flush, so the new picture appears without waiting for the next paint
// round. The message is logged when the control is not found and also when there is no desktop.
void repaintControl(int16_t id, const char* missing)
{
    CountPtr<Control> control;
    if (gDesktop.isValid() && gDesktop->findChildById(id, control)) {
        control->setDirty(true);
        gPaintScheduler.requestPaintIfNecessary();
        gPaintScheduler.flush();
        return;
    }
    logLine(missing);
}

int32_t onRefStateChanged(ParamList&, ParamList&)
{
    repaintControl(WID_REF, "could not find WID_REF window");
    return 0;
}

int32_t onProjectionStateChanged(ParamList&, ParamList&)
{
    repaintControl(WID_PROJECTION, "could not find WID_PROJECTION window");
    return 0;
}

}  // namespace

// setRef stores its argument without a range check, so the test here is what keeps getRefBitmap
// inside the table; outside 0 to 5 the answer becomes the long 0.
ScrBitmap* refBitmap(int32_t index)
{
    static ScrBitmap* const kPictures[] = {&gRefBallBitmap, &gRefTBitmap,   &gRefArrowBitmap,
                                           &gRefOneBitmap,  &gRefTwoBitmap, &gRefThreeBitmap};
    return index >= 0 && index <= 5 ? kPictures[index] : nullptr;
}

ScrBitmap* projectionBitmap(int32_t code)
{
    // Indexed by projection code, so the order must follow the codes: 0 k3D, 1 YZ, 2 ZX, 3 XY, 4
    // kNone.
    static ScrBitmap* const kPictures[] = {&gProjectionNoneBitmap, &gProjectionYZBitmap, &gProjectionZXBitmap,
                                           &gProjectionXYBitmap, &gProjectionAutoBitmap};
    return code >= Projection::k3D && code <= Projection::kNone ? kPictures[code] : nullptr;
}

// SelectorWindow

SelectorWindow::SelectorWindow(const ScrRect& rect, int16_t id) : Window(rect, id) {}

SelectorWindow::~SelectorWindow() = default;

// Must be called from the derived constructor, not from SelectorWindow's own: pictureOf is pure
// virtual and resolves to the derived class once that constructor's body runs.
void SelectorWindow::addButtons(const int16_t* ids, int32_t count, const char* command)
{
    for (int32_t i = 0; i < count; ++i) {
        // Buttons stack without gaps, the third one at 2 * 36 = 72. Six of them need 216 of
        // RefWindow's 222 pixels of height, five need 180 of ProjectionWindow's 186.
        ScrRect rect(3, static_cast<int16_t>(i * kButtonHeight), kButtonWidth, kButtonHeight, ScrRect::kOriginSize);
        addChild(CountPtr<Control>(new ButtonIcon(rect, ids[i], command, pictureOf(ids[i]), true, kWhite, false,
                                                  nullptr, 0, nullptr, nullptr, false)));
    }
    setDirty(true);
}

bool SelectorWindow::keyPress(int32_t key)
{
    // ENTER, FINISH, CANCEL and QUIT.
    if (key < 16 || key > 19)
        return false;
    closeSelf();
    return true;
}

// Reports the touch as handled even when it missed the buttons, so the touch that closes the
// picker does not also act on what lies beneath.
bool SelectorWindow::touchPress(const ScrPoint& point, int32_t touchFlag)
{
    if (!Window::touchPress(point, touchFlag))
        closeSelf();
    return true;
}

void SelectorWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    // The background goes first so that the buttons, painted by the base class, lie over it.
    if (!isHidden()) {
        ScrRect r(mRect);
        r.offset(x, y);
        fillRect(context, r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), kWhite);
        drawFrame(context, r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), 0, false, 0, 0, 1, 0);
    }
    Window::paint(context, x, y, mode);
}

// RefWindow

RefWindow::RefWindow() : SelectorWindow(ScrRect(441, 76, 482, 298), WID_REF)
{
    addButtons(kRefOrder, 6, cmd::kSetRef.text);
}

RefWindow::~RefWindow() = default;

ScrBitmap* RefWindow::pictureOf(int16_t id) const { return refBitmap(id); }

void RefWindow::closeSelf() { closeRefWindow(); }

// ProjectionWindow

ProjectionWindow::ProjectionWindow() : SelectorWindow(ScrRect(491, 76, 532, 262), WID_PROJECTION)
{
    addButtons(kProjectionOrder, 5, cmd::kSetProjection.text);
}

ProjectionWindow::~ProjectionWindow() = default;

ScrBitmap* ProjectionWindow::pictureOf(int16_t id) const { return projectionBitmap(id); }

void ProjectionWindow::closeSelf() { closeProjectionWindow(); }

void registerSelectorCommands()
{
    CMD_Register(cmd::kPromptForRef, promptForRef);
    CMD_Register(cmd::kSetRef, setRef);
    CMD_Register(cmd::kGetRefBitmap, getRefBitmap);
    CMD_Register(cmd::kPromptForProjection, promptForProjection);
    CMD_Register(cmd::kSetProjection, setProjection);
    CMD_Register(cmd::kGetProjectionBitmap, getProjectionBitmap);
    EVT_Register(evt::kRefStateChanged, kEventPriority, true, onRefStateChanged);
    EVT_Register(evt::kProjectionStateChanged, kEventPriority, true, onProjectionStateChanged);
}

// The handlers above have internal linkage; these forwarders make them callable from other source
// files.
int32_t promptForRefCommand(ParamList& input, ParamList& output, ParamList& registered)
{
    return promptForRef(input, output, registered);
}

int32_t setRefCommand(ParamList& input, ParamList& output, ParamList& registered)
{
    return setRef(input, output, registered);
}

int32_t getRefBitmapCommand(ParamList& input, ParamList& output, ParamList& registered)
{
    return getRefBitmap(input, output, registered);
}

int32_t promptForProjectionCommand(ParamList& input, ParamList& output, ParamList& registered)
{
    return promptForProjection(input, output, registered);
}

int32_t setProjectionCommand(ParamList& input, ParamList& output, ParamList& registered)
{
    return setProjection(input, output, registered);
}

int32_t getProjectionBitmapCommand(ParamList& input, ParamList& output, ParamList& registered)
{
    return getProjectionBitmap(input, output, registered);
}

int32_t onRefStateChangedEvent(ParamList& arguments, ParamList& registered)
{
    return onRefStateChanged(arguments, registered);
}

int32_t onProjectionStateChangedEvent(ParamList& arguments, ParamList& registered)
{
    return onProjectionStateChanged(arguments, registered);
}
