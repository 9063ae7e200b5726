/*
 * Builds and paints the pad in the screen's upper right corner and the thin strip under it. The
 * constructor walks a running x from left to right: each helper places one button and moves x on,
 * and the configuration decides which squares take part. Nothing is placed again later, so a
 * configuration change needs a new pad. The magnification commands must be handed over before that
 * construction, because they are read there.
 */
#include "screens/core/MainTopRightWindow.h"

#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrBitmap.h"
#include "misc/SystemConfig.h"
#include "screens/core/BusNames.h"
#include "screens/core/PadIcons.h"
#include "ui/ButtonFace.h"
#include "ui/Dimple.h"

#include <new>

namespace {

constexpr uint16_t kPadColor = 0x8C01;
constexpr uint16_t kTopRightStripColor = 0x5995;
constexpr int16_t kPadId = 1001;
constexpr int16_t kUndoAndUnitsId = 1002;
constexpr int16_t kStripId = 1009;
// Pictures span x to x + 60, so a step of 66 leaves a small gap before the next button.
constexpr int32_t kPictureStep = 66;
constexpr int32_t kSquareGap = 6;
// The bit in the update flags that marks a change of length unit.
constexpr int32_t kLengthChange = 2;

const char* gMagPress = nullptr;
const char* gMagLabel = nullptr;

int32_t frameWidth() { return static_cast<int32_t>(padIcon(PadIcon::PadFrame)->width); }
int32_t frameHeight() { return static_cast<int32_t>(padIcon(PadIcon::PadFrame)->height); }

// Adds the built button; a button the heap refused is left out.
void addButton(Window& pad, Control* button)
{
    if (button != nullptr)
        pad.addChild(CountPtr<Control>(button));
}

void addPicture(Window& pad, int32_t& x, int16_t id, const char* press, const char* face)
{
    // The running x moves on even when the button could not be made, so the buttons after it keep
    // their places.
    addButton(pad, new (std::nothrow) NoDimple(ScrRect(x, 6, x + 60, 71), id, press, face, kPadColor));
    x += kPictureStep;
}

// Right and bottom are the last pixels inside, hence the minus one: a frame 60 wide and 60 high at
// x = 76 gives (76, 10, 135, 69).
ScrRect squareRect(int32_t x) { return ScrRect(x, 10, x + frameWidth() - 1, 10 + frameHeight() - 1); }

void addSquare(Window& pad, int32_t& x, const char* press, ScrBitmap* second, const char* face)
{
    addButton(pad, new (std::nothrow) CompoundButtonIcon(squareRect(x), 0, press, padIcon(PadIcon::PadFrame), second,
                                                         kPadColor, face));
    x += frameWidth() + kSquareGap;
}

}  // namespace

void setMagnificationPadCommands(const char* press, const char* label)
{
    // Only the pointers are kept. The constructor reads them once, so a later call reaches only a
    // pad built after it.
    gMagPress = press;
    gMagLabel = label;
}

int32_t getTopRightPadX()
{
    if (gSystemConfig.isFull3D())
        return 401;
    if (gSystemConfig.isOeEnabled())
        return 461;
    return 467 + frameWidth();
}

MainTopRightWindow::MainTopRightWindow() : Window(ScrRect(getTopRightPadX(), 0, 799, 79), kPadId)
{
    const bool threeD = gSystemConfig.isFull3D();
    const bool edge = gSystemConfig.isOeEnabled();
    int32_t x = 10;
    // Undo and the inch/mm button carry the same id, so the id alone does not tell them apart.
    addPicture(*this, x, kUndoAndUnitsId, cmd::kUndo.text, cmd::kGetUndoBitmap.text);
    if (edge)
        addSquare(*this, x, cmd::kOeProbeChangeButton.text, padIcon(PadIcon::EdgeProbe), cmd::kGetEdgeXhairBitmap.text);
    if (edge || gSystemConfig.isVedEnabled()) {
        // Both commands are needed: with just one of them the square is made as if neither had
        // been given.
        const bool attached = gMagPress != nullptr && gMagLabel != nullptr;
        addButton(*this, new (std::nothrow) TextButtonIcon(squareRect(x), 0, attached ? gMagPress : nullptr,
                                                           padIcon(PadIcon::PadFrame), attached ? gMagLabel : "",
                                                           DeviceContext::kCentre, 20, 0, kPadColor, nullptr, false,
                                                           attached, 0, nullptr, nullptr, false, !attached));
        x += frameWidth() + kSquareGap;
    }
    if (threeD) {
        addSquare(*this, x, cmd::kChangeProbeButton.text, nullptr, cmd::kGetCurrentProbe.text);
        addSquare(*this, x, cmd::kUcsChangeButton.text, nullptr, cmd::kGetCurrentUcs.text);
        addSquare(*this, x, cmd::kProjectionChangeButton.text, nullptr, cmd::kGetCurrentProjection.text);
    }
    addPicture(*this, x, kUndoAndUnitsId, cmd::kToggleInchMm.text, cmd::kGetInchMmBitmap.text);
    addPicture(*this, x, 0, cmd::kHelp.text, cmd::kGetQuestionMarkBitmap.text);
}

void MainTopRightWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    ScrRect r(mRect);
    r.offset(x, y);
    // The box is drawn before the children, since it fills the area on which the buttons are then
    // painted.
    drawCornerBox(context, r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), kPadColor, 0, 1, 16);
    Window::paint(context, x, y, mode);
    setDirty(false);
}

// Rows 80 to 94 close the gap between the pad, which ends at 79, and the centre area, which starts
// at 95.
MainTopRightPadWindow::MainTopRightPadWindow() : Window(ScrRect(getTopRightPadX() + 1, 80, 799, 94), kStripId) {}

void MainTopRightPadWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    ScrRect r(mRect);
    r.offset(x, y);
    fillRect(context, r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), kTopRightStripColor);
    Window::paint(context, x, y, mode);
    setDirty(false);
}

// Other flags may be set as well: 6 contains the bit 2 and gives true, 5 does not and gives false.
bool MainTopRightPadWindow::update(int32_t flags) { return (flags & kLengthChange) != 0; }
