/*
 * Paints the desktop in answer to the queued paint events, each handler through a screen context
 * of its own. Two globals steer them: gScreenPainted, raised by the full paint, and gModalActive,
 * which spares the screen from clearing and lets the live update run before any full paint.
 */
#include "ui/PaintEvents.h"
#include "ui/BusNames.h"

#include "graphicsapi/core/ScrContext.h"
#include "module/CommandBus.h"
#include "ui/DesktopWindow.h"
#include "ui/PaintScheduler.h"

bool gScreenPainted = false;

namespace {

constexpr int32_t kBackgroundScheme = 5;

}  // namespace

int32_t paintEventHandler(ParamList&, ParamList&)
{
    ScrContext context;
    context.setColor(kBackgroundScheme);
    if (!gModalActive)
        context.clearScreen(kPaintBackground);
    if (gDesktop.isValid()) {
        // The local reference keeps the desktop alive should gDesktop be reassigned while it
        // paints.
        CountPtr<DesktopWindow> desktop = gDesktop;
        desktop->paint(context, 0, 0, 0);
    }
    // Raised even when there was no desktop to paint, so the partial paints still test gDesktop
    // themselves.
    gScreenPainted = true;
    return 0;
}

int32_t paintIfNecessaryEventHandler(ParamList&, ParamList&)
{
    if (!gScreenPainted || !gDesktop.isValid())
        return 0;
    ScrContext context;
    CountPtr<DesktopWindow> desktop = gDesktop;
    desktop->paintIfNecessary(context, 0, 0, 0);
    return 0;
}

int32_t paintDroUpdateEventHandler(ParamList&, ParamList&)
{
    // A box's own paint draws the screen it stands on, the first start's too.
    if (!(gScreenPainted || gModalActive) || !gPaintScheduler.isDisplayOn() || !gDesktop.isValid())
        return 0;
    ScrContext context;
    CountPtr<DesktopWindow> desktop = gDesktop;
    desktop->paintIfNecessary(context, 0, 0, kLivePaintMode);
    return 0;
}

int32_t paintModalWindowEventHandler(ParamList&, ParamList&)
{
    if (!gModalActive || !gDesktop.isValid())
        return 0;
    ScrContext context;
    CountPtr<DesktopWindow> desktop = gDesktop;
    desktop->paint(context, 0, 0, 0);
    return 0;
}

void registerPaintEvents(uint32_t* ids)
{
    // The order here is the order of the ids handed out, ids[0] for the full paint up to ids[3]
    // for the modal one, so the caller's array needs room for four.
    uint32_t got[4] = {
        EVT_Register(evt::kPaint, 255, false, paintEventHandler),
        EVT_Register(evt::kPaintIfNecessary, 192, false, paintIfNecessaryEventHandler),
        EVT_Register(evt::kPaintDroUpdate, 192, false, paintDroUpdateEventHandler),
        EVT_Register(evt::kPaintModalWindow, 192, false, paintModalWindowEventHandler),
    };
    if (ids != nullptr) {
        for (int i = 0; i < 4; ++i)
            ids[i] = got[i];
    }
}
