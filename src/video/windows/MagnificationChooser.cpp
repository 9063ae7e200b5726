/*
 * Runs the drop-down that picks the magnification and answers the query for the current one. "Mag
 * Change Button" works as a toggle: the first call opens the chooser and stays in its modal run,
 * and a second call arriving during that run finds it in gMagDropDown and closes it. The chooser's
 * own touches and quit key close it through the same command. The rectangle taken by place has to
 * be withdrawn again, which close and the destructor both do.
 */
#include "video/windows/MagnificationChooser.h"

#include "devices/Sound.h"
#include "features/core/MeasuredFeature.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/SystemConfig.h"
#include "module/ParamList.h"
#include "programs/core/ProgramManager.h"
#include "screens/core/MainTopRightWindow.h"
#include "screens/core/PadCommands.h"
#include "screens/core/PadDropDowns.h"
#include "screens/core/PadIcons.h"
#include "string/String.h"
#include "ui/DesktopWindow.h"
#include "video/core/Magnification.h"
#include "video/windows/BusNames.h"

#include <new>

// Set only while a chooser is up; this is how a nested command tells an open chooser from none.
CountPtr<Control> gMagDropDown;

MagDropDownWindow::MagDropDownWindow()
    : ModalWindow(ScrRect(getTopRightPadX() + 80, 61, 51, 50, ScrRect::kOriginSize), 0, false, 0.0)
{}

// Covers a window destroyed without a close; after a close, this withdraws the same member a
// second time.
MagDropDownWindow::~MagDropDownWindow() { withdrawRect(mPlacedRect); }

void MagDropDownWindow::place()
{
    // Gives up an earlier placement first, so that placing again does not leave two behind.
    withdrawRect(mPlacedRect);
    const int32_t padX = getTopRightPadX();
    const int32_t left = gSystemConfig.isOeEnabled() ? padX + 146 : padX + 80;
    const int32_t count = static_cast<int32_t>(gMagnificationList.getCount());
    // One row more than there are magnifications, as the top row is not a list entry: 3 entries at
    // a row height of 30 need 120.
    mPlacedRect = pushPlacedRect(*this, left, 0, 51, mRowHeight * ((count > 0 ? count : 0) + 1));
}

void MagDropDownWindow::close(bool repaint)
{
    withdrawRect(mPlacedRect);
    ModalWindow::close(repaint);
}

void MagDropDownWindow::closeByCommand()
{
    // The command does nothing while a program runs or a measurement is under way, which is when
    // the direct close below is needed.
    runPadCommand(cmd::kMagChangeButton);
    // The command closes an open chooser; one it could not reach must not hold the run.
    if (isRunning())
        close(true);
}

bool MagDropDownWindow::keyPress(int32_t key)
{
    if (key != kChooserQuitKey)
        return false;
    closeByCommand();
    return true;
}

bool MagDropDownWindow::touchPress(const ScrPoint& point, int32_t)
{
    if (!mRect.containsTouch(point))
        return false;
    playSound(1);
    const int32_t count = static_cast<int32_t>(gMagnificationList.getCount());
    const int32_t y = point.getY();
    const int32_t top = mRect.getTop();
    // The top row reselects the current magnification, but only with video available; list entries
    // start one row lower.
    if (y > top && y < mRect.getBottom() && gSystemConfig.isVideoAvailable() && y < top + mRowHeight)
        gMagnificationList.reselectCurrentMag();
    else if (count > 0) {
        const int32_t index = pickedRow(y, top, mRect.getBottom(), top + mRowHeight, mRowHeight, count);
        if (index >= 0)
            gMagnificationList.setCurrentMag(static_cast<uint32_t>(index));
    }
    // Any touch inside closes the chooser, even one that picked no row.
    closeByCommand();
    return true;
}

void MagDropDownWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    if (isHidden()) {
        Control::setDirty(false);
        return;
    }
    const int32_t current = getCurMagIndex();
    // Without a current magnification no rows are drawn at all.
    if (current >= 0) {
        ScrRect r(mRect);
        r.offset(x, y);
        context.pushState();
        context.setFont(0);
        context.setFontSize(14);
        context.setJustification(DeviceContext::kCentre);
        const int32_t count = static_cast<int32_t>(gMagnificationList.getCount());
        for (int32_t i = 0; i < count; ++i) {
            // Skips the top row: with a row height of 30, entry 2 starts 90 below the window's
            // top.
            const int32_t top = r.getTop() + (i + 1) * mRowHeight;
            String label;
            // An entry without a label still gets an empty box, so the rows below keep their
            // places and match the touch positions.
            if (!getMagLabel(i, label)) {
                drawShadedBox(context, r.getLeft(), r.getRight(), top, top + mRowHeight, 0, 0xFFFF, kChooserShading, 0);
                continue;
            }
            const int32_t scheme = i == current ? kChooserCurrentScheme : 0;
            schemeBox(context, r.getLeft(), r.getRight(), top, top + mRowHeight, scheme);
            context.setColor(scheme);
            drawText(context, label, r.getLeft() + 1, r.getRight() - 1, top + 1, top + mRowHeight - 1, true, false, 0);
        }
        context.popState();
    }
    Window::paint(context, x, y, mode);
    setDirty(false);
}

int32_t magChangeButtonCommand(ParamList&, ParamList&, ParamList&)
{
    // The magnification must not change under a running program or a measurement, so the button is
    // ignored then.
    if (gProgramManager.isRunning() || isMeasuring())
        return 1;
    if (gMagnificationList.getCount() > 1) {
        if (auto* open = gMagDropDown.isValid() ? dynamic_cast<ModalWindow*>(&*gMagDropDown) : nullptr) {
            // Ends the run started by the earlier call, which then clears gMagDropDown itself.
            open->close(true);
            return 1;
        }
        auto* window = new (std::nothrow) MagDropDownWindow;
        if (window == nullptr || !gDesktop.isValid())
            return 1;
        // Set before the run, because closing the chooser by command depends on finding it here.
        gMagDropDown = window;
        window->place();
        gDesktop->addChild(gMagDropDown);
        window->setDirty(true);
        window->runModal();
        // The modal run is over, so the next press opens a new chooser.
        gMagDropDown = nullptr;
    } else if (gSystemConfig.isVideoAvailable()) {
        // With one magnification or none there is nothing to choose, so the button just reselects.
        gMagnificationList.reselectCurrentMag();
    }
    return 1;
}

// The frame icon goes out in any case. The name is written into the caller's String, passed as a
// pointer at input index 1; without a label that String and output 1 are left untouched.
int32_t getCurrentMagCommand(ParamList& input, ParamList& output, ParamList&)
{
    output.setPointer(0, padIcon(PadIcon::PadFrame));
    String name;
    if (getMagLabel(getCurMagIndex(), name)) {
        if (String* label = pointerAt<String>(input, 1))
            *label = name;
        if (gSystemConfig.isVideoAvailable())
            output.setLong(1, getCurMagHalvaneType());
    }
    return 1;
}
