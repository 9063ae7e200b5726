// The faces and presses of the projection, coordinate-system and probe buttons of the pad. A face
// command runs after its button has drawn its own bitmap and draws over it with a fresh screen
// context; a missing rectangle draws nothing. Every command answers 1; refusals are silent.
#include "errorcomp/ErrorMap3d.h"
#include "geometry/core/Datum.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/ScrRect.h"
#include "misc/SystemProjection.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "probes/core/ProbeUse.h"
#include "programs/core/ProgramManager.h"
#include "screens/core/PadCommands.h"
#include "screens/core/PadDropDowns.h"
#include "screens/core/PadIcons.h"
#include "screens/core/ScreenClients.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"

#include <cstdio>
#include <new>

namespace {

// These are colour scheme numbers for setColor, unlike kProbePadColor below, which is a raw 16-bit
// colour.
constexpr int32_t kLockedScheme = 6;
constexpr int32_t kUnqualifiedScheme = 18;
// Equals 0x8C01, the pad's colour, which keyOf in PadIcons.cpp also gives PadFrame as its key; the
// two values must change together.
constexpr uint16_t kProbePadColor = 35841;

// The button's rectangle travels as a pointer in slot 1 of the input list. A list with fewer than
// two entries leaves p null and a parameter error is turned into null, so callers have a single
// test to make before drawing.
const ScrRect* buttonRect(ParamList& input)
{
    void* p = nullptr;
    try {
        if (input.count() > 1)
            input.getPointer(1, p);
    } catch (const ParamError&) {
        return nullptr;
    }
    return static_cast<const ScrRect*>(p);
}

// While a program runs the button shows as locked: grey face and the locked colours.
void drawLockState(ScrContext& context, const ScrRect& rect)
{
    // The colour chosen here stays set in the context after the return. Callers therefore run this
    // before drawing their label, which takes that colour, and the grey face cannot cover what
    // they draw later.
    if (gProgramManager.isRunning()) {
        context.setColor(kLockedScheme);
        drawBitmap(context, padIcon(PadIcon::DropDownGrey), static_cast<uint32_t>(rect.getLeft()),
                   static_cast<uint32_t>(rect.getTop() - 1), false, false, 0, false);
    } else {
        context.setColor(0);
    }
}

}  // namespace

int32_t getCurrentProjectionCommand(ParamList& input, ParamList&, ParamList&)
{
    const ScrRect* rect = buttonRect(input);
    if (rect == nullptr)
        return 1;
    static const char* const kLabels[] = {"3DAxisLabel", "YZAxisLabel", "ZXAxisLabel", "XYAxisLabel", "Auto"};
    ScrContext context;
    context.setFont(0);
    context.setFontSize(15);
    context.setJustification(DeviceContext::kCentre);
    drawLockState(context, *rect);
    // Codes 0 to 4 index kLabels directly, so code 3 shows "XYAxisLabel" and code 4 "Auto".
    // Another code gives an empty label instead of reading past the table; the bound has to grow
    // with the table.
    const int32_t code = gSystemProjection.getCode();
    const String label = code >= 0 && code <= 4 ? currentText(kLabels[code]) : String("");
    drawText(context, label, rect->getLeft(), rect->getRight(), rect->getTop() - 1, rect->getBottom() - 10, false,
             false, 0);
    return 1;
}

int32_t getCurrentUcsCommand(ParamList& input, ParamList&, ParamList&)
{
    const ScrRect* rect = buttonRect(input);
    if (rect == nullptr)
        return 1;
    ScrContext context;
    context.setFont(0);
    context.setFontSize(20);
    context.setJustification(DeviceContext::kCentre);
    drawLockState(context, *rect);
    // The axes go on after drawLockState, otherwise the grey face of a running program would be
    // painted over them.
    drawBitmap(context, padIcon(PadIcon::CoordinateAxes), static_cast<uint32_t>(rect->getLeft() + 4),
               static_cast<uint32_t>(rect->getTop() + 8), false, true, 0, true);
    // Without a datum the number falls back to 0, and 0 is shown as "T"; other frames show their
    // number. Sixteen characters hold any 32-bit value, at most 11 characters with its sign, and
    // the terminator.
    const int32_t number = gDatum.isValid() ? gDatum->getCurrentFrameNumber() : 0;
    char text[16];
    if (number == 0)
        std::snprintf(text, sizeof text, "T");
    else
        std::snprintf(text, sizeof text, "%d", static_cast<int>(number));
    int32_t x = rect->getLeft() + 30;
    int32_t y = rect->getTop() + 30;
    drawString(context, String(text), x, y);
    return 1;
}

int32_t getCurrentProbeCommand(ParamList& input, ParamList& output, ParamList&)
{
    // The white face is handed out before the checks, so the caller gets a bitmap even when there
    // is no rectangle or no current holder.
    output.setPointer(0, padIcon(PadIcon::DropDownWhite));
    const ScrRect* rect = buttonRect(input);
    if (rect == nullptr || !hasCurrentHolder())
        return 1;
    ScrContext context;
    const bool qualified = isCurrentTipQualified();
    // The red and white faces are both 57 x 66, so the one drawn here covers the other completely.
    // The qualification is asked once and decides both the face and the label's scheme, which
    // keeps the two in step.
    drawBitmap(context, padIcon(qualified ? PadIcon::DropDownWhite : PadIcon::DropDownRed),
               static_cast<uint32_t>(rect->getLeft()), static_cast<uint32_t>(rect->getTop() - 1), false, false,
               kProbePadColor, false);
    context.setColor(qualified ? 0 : kUnqualifiedScheme);
    // The label lies on the face's picture, not on cells of its scheme's background.
    context.setTransparent(true);
    ScrContext copy(context);
    drawHolderLabel(copy, rect->getLeft() + 2, rect->getTop() + 18);
    return 1;
}

int32_t ucsChangeButtonCommand(ParamList&, ParamList&, ParamList&)
{
    if (gProgramManager.isRunning() || !gDesktop.isValid())
        return 1;
    // The chooser is created at its first use and kept in the global, so closing it only takes it
    // off the desktop. The nothrow form yields null when memory is short, which the next test
    // turns into a press without effect.
    if (!gRefFrameDropDown.isValid())
        gRefFrameDropDown = new (std::nothrow) RefFrameDropDownWindow;
    if (!gRefFrameDropDown.isValid())
        return 1;
    // Being a child of the desktop is what counts as open; no separate flag is kept. Closing marks
    // the whole desktop dirty because whatever lay beneath the chooser must be repainted, while
    // opening marks only the chooser.
    if (gDesktop->hasChild(gRefFrameDropDown)) {
        gDesktop->removeChild(&*gRefFrameDropDown);
        gDesktop->setDirty(true);
        gPaintScheduler.requestPaint();
    } else {
        gDesktop->addChild(gRefFrameDropDown);
        gRefFrameDropDown->setDirty(true);
        gPaintScheduler.requestPaintIfNecessary();
    }
    gPaintScheduler.flush();
    return 1;
}

void changeProbeButton() { probePaneClient().changeProbe(); }

int32_t changeProbeButtonCommand(ParamList&, ParamList&, ParamList&)
{
    changeProbeButton();
    return 1;
}

int32_t resetProbeDataCommand(ParamList&, ParamList&, ParamList&)
{
    ProbePaneClient& probes = probePaneClient();
    if (!hasProbeManager())
        return 1;
    resetProbeData();
    if (!gErrorMap3d.isEnabled()) {
        clearQualSpherePosition();
        gOtLog << "future development: warn the user to reset the error comp offsets" << '\n';
    }
    // The probe data has already been reset at this point, so the answer only decides whether the
    // probe window's button is run as well. The tests run left to right: without an open probe
    // window and a current holder the question is not asked.
    if (probes.isProbeWindowOpen() && hasCurrentHolder() &&
        showMessageBox(currentText("DisqualifyAll"), 1, 0, 10, nullptr, true, 400, 170) == MessageBoxWindow::kAnswerYes)
        probes.probeWindowButton(1);
    return 1;
}
