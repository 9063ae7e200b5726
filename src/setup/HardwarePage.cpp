/*
 * Draws the hardware information page as a two-column list of labels and values. The constructor
 * adds nothing but the background; paint collects the rows from the system configuration, the
 * board information and the axis board, then draws them in one loop. Since the list is rebuilt at
 * each paint, optional rows can drop out and the ones below move up.
 */
#include "setup/HardwarePage.h"

#include "axisbd/core/AxisBd.h"
#include "devices/DeviceBringUp.h"
#include "graphicsapi/core/DeviceContext.h"
#include "misc/SystemConfig.h"
#include "setup/PageParts.h"
#include "text/TextList.h"
#include "ui/DeepControl.h"
#include "ui/UiLinks.h"

#include <cstdio>
#include <new>

namespace {

constexpr int32_t kHwRowHeight = 35;

// "%20.15f", tidied; decimals > 0 keeps at most that many (cut).
String numberText(double value, int decimals)
{
    // The format pads to 20 characters, so 1.25 becomes three spaces and 1.250000000000000 before
    // trimNumber tidies it. A value too long for the buffer is cut by snprintf, not written past
    // its end.
    char text[64];
    std::snprintf(text, sizeof text, "%20.15f", value);
    String out(text);
    trimNumber(out, decimals);
    return out;
}

struct HwRow {
    String label;
    String value;
};

}  // namespace

SetupCenterHardwareWindow::SetupCenterHardwareWindow()
{
    addPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
}

void SetupCenterHardwareWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    // The base class paints first so that the background lies under the text. The offset is
    // applied to a copy of the rectangle, which leaves the window's own position unchanged.
    Window::paint(context, x, y, mode);
    ScrRect r(mRect);
    r.offset(x, y);
    String version = currentText("SoftVer");
    version += ":";
    const bool slewBoard = gAxisBd != nullptr && gAxisBd->isEmbeddedBoard();
    // Twelve is the exact maximum: eight fixed rows, counting the blank one, and four encoder
    // types. Another row needs a larger array; the twelfth already ends at 50 + 12 * 35 = 470 of
    // the page's 494.
    HwRow rows[12];
    int32_t count = 0;
    rows[count++] = {version, String(gSystemConfig.getSoftwareVersion())};
    rows[count++] = {currentText("BootloaderVer"), gBoardInfo.scale};
    rows[count++] = {currentText("FpgaVersion"), slewBoard ? numberText(gAxisBd->getFpgaVersion(), 0) : String("0")};
    rows[count++] = {currentText("MotherBoardRev"),
                     numberText(gAxisBd != nullptr ? gAxisBd->getBoardRevision() : 0.0, 2)};
    rows[count++] = {currentText("SerialNumber"), gBoardInfo.serialNumber};
    rows[count++] = {currentText("FlashSize"), gBoardInfo.memory};
    rows[count++] = {String(), String()};
    rows[count++] = {currentText("InstalledEncoderCard"), gBoardInfo.description};
    // The X signal type decides for the whole group: if it is empty, no encoder types are listed,
    // whatever the other axes hold.
    if (gBoardInfo.signalType[0].length() > 0) {
        rows[count++] = {currentText("XEncoderType"), gBoardInfo.signalType[0]};
        rows[count++] = {currentText("YEncoderType"), gBoardInfo.signalType[1]};
        if (gSystemConfig.isZAxisEnabled())
            rows[count++] = {currentText("ZEncoderType"), gBoardInfo.signalType[2]};
        if (gSystemConfig.isQAxisEnabled())
            rows[count++] = {currentText("QEncoderType"), gBoardInfo.signalType[3]};
    }
    context.pushState();
    context.setColor(0);
    context.setFontSize(16);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t top = r.getTop() + 50 + i * kHwRowHeight;
        context.setJustification(DeviceContext::kRight);
        uiLinks().drawTextLine(context, rows[i].label, r.getLeft() + 20, r.getLeft() + 270, top, top + kHwRowHeight,
                               true, false);
        context.setJustification(DeviceContext::kLeft);
        uiLinks().drawTextLine(context, rows[i].value, r.getLeft() + 271, r.getRight() - 20, top, top + kHwRowHeight,
                               true, false);
    }
    context.popState();
    setDirty(false);
}

CountPtr<Control> makeHardwarePage() { return CountPtr<Control>(new (std::nothrow) SetupCenterHardwareWindow); }
