/*
 * Serves the program pane, some debug and display commands and three events by reading or changing
 * global objects. The list asks for a name and a selected mark row by row; a selection goes to the
 * program store and is then announced as an event. The store buttons are painted straight from the
 * drive flag and the store's current choice, so a drive event resets the store first and repaints
 * afterwards. Pointers are fetched from the parameter cells under a catch, so a bad cell skips
 * that part of the work instead of failing the command.
 */
#include "screens/shell/ProgramListCommands.h"
#include "programs/core/BusNames.h"

#include "archive/VideoArchive.h"
#include "clientex/UsbDrive.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/ScrRect.h"
#include "measure/GuidePositions.h"
#include "measure/Measurement.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/LogHistory.h"
#include "module/ParamList.h"
#include "programs/core/ProgramIcons.h"
#include "programs/core/ProgramStore.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "serial/DataOutput.h"
#include "string/String.h"
#include "ui/DesktopWindow.h"
#include "ui/UiLinks.h"
#include "ui/Window.h"

namespace {

constexpr int32_t kProgramView = 5;
constexpr int32_t kArchiveViewMode = 6;
constexpr int32_t kCircle = 1;

// The String of cell 1, or null when there is none or the cell holds something else.
String* textCell(ParamList& input)
{
    String* text = nullptr;
    // A cell of another type makes getPointer throw ParamError; that ends as null, and the caller
    // skips its write and carries on.
    try {
        if (input.count() > 1)
            input.getPointer(1, text);
    } catch (const ParamError&) {
        return nullptr;
    }
    return text;
}

void paintDesktopNow()
{
    if (!gDesktop.isValid())
        return;
    ScrContext context;
    gDesktop->paint(context, 0, 0, 0);
}

// Button 6, the store's drive letter on a white band, and button 7, the icon of the store a copy
// goes to (the one not selected). Without a drive there is no other store: button 6 puts the
// store back to the settings image and button 7 stays blank.
void drawStoreButton(int16_t id, const ScrRect& rect)
{
    ScrContext context;
    // Both far edges are inclusive: a rectangle at left 100 with width 60 ends at right 159.
    const int32_t left = rect.getLeft();
    const int32_t right = rect.getLeft() + rect.getWidth() - 1;
    const int32_t top = rect.getTop();
    const int32_t bottom = rect.getTop() + rect.getHeight() - 1;
    const bool drive = gUsbDriveInstalled != 0;
    const bool usb = gProgramStore.isUsbStore();
    if (id == 6) {
        if (!drive) {
            gProgramStore.setUsbStore(false);
            return;
        }
        fillRect(context, static_cast<uint32_t>(left + 5), static_cast<uint32_t>(right - 10),
                 static_cast<uint32_t>(top), static_cast<uint32_t>(bottom), 0xFFFF);
        context.pushState();
        context.setFont(0);
        context.setFontSize(30);
        context.setColor(0);
        context.setJustification(2);
        uiLinks().drawTextLine(context, String(usb ? "A:" : "C:"), left, right, top, bottom, true, false);
        context.popState();
    } else if (id == 7) {
        fillRect(context, static_cast<uint32_t>(left), static_cast<uint32_t>(right), static_cast<uint32_t>(top),
                 static_cast<uint32_t>(bottom), 0xFFFF);
        // The white fill above runs in either case, so an icon painted before the drive went is
        // wiped.
        if (drive)
            context.drawBitmap(usb ? &gCopyToInternalStoreBitmap : &gCopyToUsbStoreBitmap,
                               static_cast<uint32_t>((left + right) / 2), static_cast<uint32_t>((top + bottom) / 2),
                               true, true, 0xFFFF, false);
    }
}

}  // namespace

int32_t getProgramInfoCommand(ParamList& input, ParamList& output, ParamList&)
{
    const int16_t row = readShortOr(input, 0, 0);
    if (String* text = textCell(input))
        *text = gProgramStore.getProgramNameAtRow(row);
    // The mark is answered even when cell 1 gave no String. It is 1 for the selected row and 0 for
    // the others.
    output.setLong(0, row == gProgramStore.getSelectedProgramRow() ? 1 : 0);
    return 1;
}

int32_t selectProgramCommand(ParamList& input, ParamList&, ParamList&)
{
    const int16_t row = readShortOr(input, 0, 0);
    // A row without a name leaves the selection alone. The event below goes out either way,
    // carrying the caller's own input.
    if (gProgramStore.getProgramNameAtRow(row).length() > 0)
        gProgramStore.selectListRow(row);
    EVT_SetEventName(evt::kShowProgEvent, input);
    return 1;
}

int32_t progDrawTabButtonCommand(ParamList& input, ParamList&, ParamList&)
{
    // A missing id becomes -1, which matches neither button, so nothing is painted.
    const int16_t id = readShortOr(input, 0, -1);
    ScrRect* rect = nullptr;
    try {
        if (input.count() > 1)
            input.getPointer(1, rect);
    } catch (const ParamError&) {
        rect = nullptr;
    }
    // Outside the program view even button 6's reset of the store does not run.
    if (rect != nullptr && gViewMode == kProgramView)
        drawStoreButton(id, *rect);
    return 1;
}

// A drive that comes or goes puts the program store back to the settings image.
int32_t usbDriveInstalledEvent(ParamList&, ParamList&)
{
    gGuidePositions.restart();
    gProgramStore.setUsbStore(false);
    // The archive moves only when the drive has gone and the archive was still on it; a drive that
    // arrives leaves the archive where it is.
    if (gSystemConfig.isVedEnabled() && gUsbDriveInstalled == 0 && gVideoArchive.isUsbDrive())
        gVideoArchive.selectInternalDrive();
    if (gViewMode == kProgramView || gViewMode == kArchiveViewMode || gVideoArchive.isShowingImageFeature())
        paintDesktopNow();
    return 0;
}

int32_t clearDebugWindowCommand(ParamList&, ParamList&, ParamList&)
{
    clearLogHistory();
    return 0;
}

int32_t isDebugEnabledCommand(ParamList&, ParamList& output, ParamList&)
{
    output.setLong(0, gSystemConfig.isDebugEnabled() ? 1 : 0);
    return 0;
}

int32_t togglePositionDisplayModeCommand(ParamList&, ParamList&, ParamList&)
{
    if (!gDisplaySettings.isValid())
        return 0;
    // Mode 0 goes to 1, and both 1 and 2 go back to 0, so this toggle can leave mode 2 but never
    // enters it. A different mode stays as it is.
    const int32_t mode = gDisplaySettings->getDisplayMode();
    if (mode == 0)
        gDisplaySettings->setDisplayMode(1);
    else if (mode == 1 || mode == 2)
        gDisplaySettings->setDisplayMode(0);
    return 0;
}

int32_t repaintAllCommand(ParamList&, ParamList&, ParamList&)
{
    paintDesktopNow();
    return 1;
}

int32_t measureCircleEvent(ParamList&, ParamList&)
{
    // The event is dropped, not queued, while one of the three flags is set.
    if (!gMeasuring && !gSetupActive && !gModalActive)
        beginMeasurement(kCircle, false);
    return 0;
}

int32_t sendAllEvent(ParamList&, ParamList&)
{
    sendMarkedFeatures();
    return 0;
}
