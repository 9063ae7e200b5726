/*
 * Lets the user nudge the crosshair over the live picture and stores the result as offsets from
 * the base centre. "VedXhairCal" with 0 leaves setup for the main screen and posts itself with 1,
 * which saves the current place, runs the pad and then toggles setup. The pad's buttons all send
 * "VedXhairCalMove", told apart by their ids, while its keys store or put back the place. Overlay
 * centre and conversion centre are two records of one position and have to be changed together.
 */
#include "video/windows/CrosshairCalibration.h"
#include "ui/SetupFrameClient.h"
#include "video/windows/BusNames.h"

#include "devices/InputEvents.h"
#include "devices/Sound.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "storage/SramApi.h"
#include "string/String.h"
#include "ui/ButtonFace.h"
#include "ui/DesktopWindow.h"
#include "ui/ToolkitIcons.h"
#include "video/core/VideoDraw.h"
#include "video/core/VideoGeometry.h"
#include "video/core/VideoSettings.h"

#include <new>

namespace {

// Where the crosshair was when the pad opened; Zero moves it to the base.
struct CrosshairPlace {
    int32_t overlayX = 0;
    int32_t overlayY = 0;
    double centreX = 0.0;
    double centreY = 0.0;
};
// Filled before the pad runs, replaced by Zero, and read by CANCEL and QUIT.
CrosshairPlace gSavedCrosshair;

CrosshairPlace currentPlace()
{
    return CrosshairPlace{gVideoDraw.centreX(), gVideoDraw.centreY(), gVideoGeometry.centreX, gVideoGeometry.centreY};
}

void placeCrosshair(const CrosshairPlace& place)
{
    gVideoDraw.setCentre(place.overlayX, place.overlayY);
    gVideoGeometry.centreX = place.centreX;
    gVideoGeometry.centreY = place.centreY;
}

int16_t buttonWidth() { return static_cast<int16_t>(gMessageBoxButtonBitmap.width); }
int16_t buttonHeight() { return static_cast<int16_t>(gMessageBoxButtonBitmap.height); }
int16_t padWidth() { return static_cast<int16_t>(3 * buttonWidth() + 20); }
int16_t padHeight() { return static_cast<int16_t>(3 * buttonHeight() + 6); }

CountPtr<Control> moveButton(int16_t id, int32_t x, int32_t y, const char* face)
{
    // All five buttons carry the same command, so the id alone tells vedXhairCalMove which way to
    // go.
    return CountPtr<Control>(new TextButtonIcon(
        ScrRect(static_cast<int16_t>(x), static_cast<int16_t>(y), buttonWidth(), buttonHeight(), ScrRect::kOriginSize),
        id, cmd::kVedXhairCalMove.text, &gMessageBoxButtonBitmap, face, DeviceContext::kCentre, 16, 25, 0xFFFF, nullptr,
        false, false, 0, nullptr, nullptr, false, true));
}

// The layouts not in use take the stored offsets too, so that a change of layout keeps them.
void applyStoredOffsets()
{
    for (VideoDraw* draw : {&gVideoDraw, &gMainVideoDraw, &gFullVideoDraw})
        draw->applyDrawOffset();
    for (VideoGeometry* geometry : {&gVideoGeometry, &gMainVideoGeometry, &gFullVideoGeometry})
        geometry->applyCrosshairOffset();
}

}  // namespace

XhairCalWindow::XhairCalWindow()
    : ModalWindow(ScrRect(150, 300, padWidth(), padHeight(), ScrRect::kOriginSize), 1005, false, 0.0)
{
    // Lays the buttons out as a cross with Zero in the middle. The pad's size comes from the same
    // button bitmap, so with buttons 60 wide the pad is 3 * 60 + 20 = 200 wide.
    const int32_t w = buttonWidth(), h = buttonHeight();
    addChild(moveButton(kUp, w + 10, 5, "^"));
    addChild(moveButton(kDown, w + 10, 2 * h + 12, "v"));
    addChild(moveButton(kLeft, 10, h + 5, "<"));
    addChild(moveButton(kRight, 2 * w + 12, h + 5, ">"));
    addChild(moveButton(kZero, padWidth() / 2 - w / 2 + 2, padHeight() / 2 - h / 2, "0"));
}

bool XhairCalWindow::keyPress(int32_t key)
{
    if (key == kKeyEnter || key == kKeyFinish) {
        // Stores differences from the base, not positions: an overlay centre of 323 on a base of
        // 320 is stored as 3. The moves have already changed the live centres, so only the storing
        // is left to do here.
        storeCrosshairCalibration(
            gVideoDraw.centreX() - gVideoDraw.baseCentreX(), gVideoDraw.centreY() - gVideoDraw.baseCentreY(),
            gVideoGeometry.centreX - gVideoGeometry.mBaseX, gVideoGeometry.centreY - gVideoGeometry.mBaseY);
        // Has to follow the storing, since it applies the stored offsets.
        applyStoredOffsets();
        playSound(1);
        close(true);
    } else if (key == kKeyCancel || key == kKeyQuit) {
        placeCrosshair(gSavedCrosshair);
        playSound(1);
        close(true);
    }
    // Other keys are swallowed too, so none goes further while the pad is up.
    return true;
}

void XhairCalWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    if (isHidden())
        return;
    // Drawn before the panel, so that the pad covers the crosshair where they overlap.
    gVideoDraw.drawStraightCrosshair(gVedCrosshairColor);
    // A copy, since offset would otherwise shift the window's own rectangle at every paint.
    ScrRect rect(mRect);
    rect.offset(x, y);
    drawRoundedPanel(context, rect.getLeft(), rect.getRight(), rect.getTop(), rect.getBottom(), 0, 1, 15);
    Window::paint(context, x, y, mode);
    setDirty(false);
}

void startCrosshairCalibration()
{
    // Showing the main screen ends the setup centre's cover.
    sramSave();
    showMainScreen();
    if (MainWindow* main = mainWindow())
        main->setViewMode(0, false);
    // The pad opens once the screen has changed.
    ParamList next, output;
    // The stage number that vedXhairCalCommand reads from index 0.
    next.setLong(0, 1);
    CMD_Post(cmd::kVedXhairCal, next, output);
}

int32_t vedXhairCalCommand(ParamList& input, ParamList&, ParamList&)
{
    // Stays -1 when no stage is given, and then the command does nothing.
    int32_t stage = -1;
    input.getLong(0, stage);
    if (stage == 0) {
        startCrosshairCalibration();
    } else if (stage == 1) {
        // Must be taken before the pad runs, because the moves change the live place at once.
        gSavedCrosshair = currentPlace();
        CountPtr<Control> pad(new (std::nothrow) XhairCalWindow);
        if (pad.isValid() && gDesktop.isValid()) {
            gDesktop->addChild(pad);
            static_cast<ModalWindow&>(*pad).runModal();
        }
        // Reached after the pad has closed, and also when it could not be opened, so the user gets
        // back to setup either way.
        setupFrameClient().toggleSetup();
    }
    return 1;
}

int32_t vedXhairCalMove(ParamList& input, ParamList&, ParamList&)
{
    int16_t id = 0;
    input.getShort(0, id);
    // The crosshair is drawn at the current centre, so the old one must be erased before the
    // centre moves or it would stay on the overlay.
    gVideoDraw.drawStraightCrosshair(VideoDraw::kEraseColour);
    CrosshairPlace place = currentPlace();
    switch (id) {
    case XhairCalWindow::kUp:
        gOtLog << "Up\n";
        // The two centres move in opposite directions: from overlay y 240 and picture centre y
        // 240.0, one step up gives 239 and 241.0. The other three moves follow the same rule.
        place.overlayY -= 1, place.centreY += 1.0;
        break;
    case XhairCalWindow::kDown:
        gOtLog << "Down\n";
        place.overlayY += 1, place.centreY -= 1.0;
        break;
    case XhairCalWindow::kLeft:
        gOtLog << "Left\n";
        place.overlayX -= 1, place.centreX += 1.0;
        break;
    case XhairCalWindow::kRight:
        gOtLog << "Right\n";
        place.overlayX += 1, place.centreX -= 1.0;
        break;
    case XhairCalWindow::kZero:
        gOtLog << "Zero\n";
        place = CrosshairPlace{gVideoDraw.baseCentreX(), gVideoDraw.baseCentreY(), gVideoGeometry.mBaseX,
                               gVideoGeometry.mBaseY};
        // Makes the base the place to return to: after Zero and a few steps, CANCEL goes back to
        // the base and not to where the pad opened.
        gSavedCrosshair = place;
        break;
    default:
        break;
    }
    // An unknown id leaves place as it was, so the crosshair is just redrawn on the same spot.
    placeCrosshair(place);
    gVideoDraw.drawStraightCrosshair(gVedCrosshairColor);
    if (gDesktop.isValid())
        gDesktop->setDirty(true);
    return 1;
}
