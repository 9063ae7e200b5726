/*
 * Turns the counted paint requests into at most one queued event, so three full and two partial
 * requests give a single full paint.
 */
#include "ui/PaintScheduler.h"
#include "ui/BusNames.h"

#include "graphicsapi/core/ScrContext.h"
#include "module/CommandBus.h"

PaintScheduler gPaintScheduler;

void PaintScheduler::flush()
{
    if (mDisplayOn) {
        // A full paint covers whatever the dirty controls would have drawn.
        if (mPaintRequests > 0)
            EVT_SetEventName(evt::kPaint);
        else if (mPaintIfNecessaryRequests > 0)
            EVT_SetEventName(evt::kPaintIfNecessary);
    }
    // Forgotten with the display off too; displayOn counts a full request of its own.
    mPaintRequests = 0;
    mPaintIfNecessaryRequests = 0;
}

void PaintScheduler::displayOn()
{
    mDisplayOn = true;
    ++mPaintRequests;
    flush();
}

void PaintScheduler::displayOff()
{
    mDisplayOn = false;
    ScrContext context;
    context.clearScreen(0);
}
