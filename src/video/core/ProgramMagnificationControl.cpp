/*
 * Implements a program step that stores a magnification index and switches to it when the program
 * runs. The first execute after prepareForRun makes the switch and tells the listener; later calls
 * only ask whether the zoom still moves, and the step hands over to the next one once it stands
 * still. Without prepareForRun a second run would skip the switch, because mExecuted stays set.
 * The same index is drawn by paint, offered for change by touchPress and kept in the "MagStep"
 * record by load and save.
 */
#include "video/core/ProgramMagnificationControl.h"

#include "containers/Array.h"
#include "devices/Sound.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "programs/core/ProgramIcons.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramRun.h"
#include "storage/TokenFile.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/PaintScheduler.h"
#include "video/core/BusNames.h"
#include "video/core/Magnification.h"
#include "video/core/StateSteps.h"
#include "video/core/VideoCoreListener.h"
#include "video/core/VideoMotionClient.h"

#include <cstring>

const char* const ProgramMagnificationControl::kTypeName = "ProgramStepMagnification";

ProgramMagnificationControl::ProgramMagnificationControl() = default;

ProgramMagnificationControl::ProgramMagnificationControl(int32_t index) : mIndex(index)
{
    // Runs before this step is in the program, because recordMagnificationStep constructs the step
    // first and adds it afterwards; the step therefore cannot remove itself.
    removeStateStepsSinceMeasurement(kTypeName);
}

ProgramStep* ProgramMagnificationControl::create() { return new ProgramMagnificationControl; }

void ProgramMagnificationControl::setIndex(int32_t index)
{
    CountPtr<Magnification> mag;
    // The lookup serves only as a range check. A negative index must be caught before the cast,
    // which would turn it into a huge unsigned one.
    if (index >= 0 && gMagnificationList.getMag(static_cast<uint32_t>(index), mag))
        mIndex = index;
}

String ProgramMagnificationControl::getDisplayName() { return lookupText("ProgStepMag"); }

ScrBitmap* ProgramMagnificationControl::getIcon() { return &gMagnificationStepBitmap; }

void ProgramMagnificationControl::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    if (!mExecuted) {
        mExecuted = true;
        setRunTick(tick);
        gProgramRun.setModalShown(true);
        if (mIndex >= 0)
            gMagnificationList.setCurrentMag(static_cast<uint32_t>(mIndex));
        videoCoreListener().magnificationChanged();
        gPaintScheduler.requestPaintIfNecessary();
        gProgramRun.setModalShown(false);
    }
    // The zoom follows "MagChangeEvent" to the new position: the step runs again until it stops.
    if (videoMotionClient().isZoomMoving())
        return;
    result = new ExecuteStepResultNextStep;
}

bool ProgramMagnificationControl::rebuild(bool apply, int32_t, int32_t)
{
    // With apply the step is only noted as pending and the magnification is not set here.
    // Otherwise it is set at once, without the listener call that execute makes.
    if (apply)
        notePendingStep(*this);
    else if (mIndex >= 0) {
        gMagnificationList.setCurrentMag(static_cast<uint32_t>(mIndex));
    }
    return true;
}

void ProgramMagnificationControl::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    context.pushState();
    ScrRect r(mRect);
    r.offset(x, y);
    context.setFontSize(20);
    context.setColor(0);
    context.setFont(0);
    int32_t penX = r.getLeft() + 25;
    int32_t penY = r.getTop() + 50;
    const int32_t lineY = penY;
    drawString(context, currentText("Magnification"), penX, penY);
    penX += 5;
    // Kept relative to the step's own corner, because touchPress subtracts that corner from the
    // point. The top lies at 50 - 30 = 20 below the step's top, so the 60 by 60 area surrounds the
    // text line.
    mTouchRect = ScrRect(penX - 25 - r.getLeft(), lineY - 30 - r.getTop(), 60, 60, ScrRect::kOriginSize);
    // The symbol font's colon shows that the label opens a choice.
    context.setFont(gMagnificationList.getCount() > 1 ? 2 : 0);
    penY = lineY;
    drawString(context, String(":"), penX, penY);
    context.setFont(0);
    penX += 10;
    penY = lineY;
    CountPtr<Magnification> mag;
    if (mIndex >= 0 && gMagnificationList.getMag(static_cast<uint32_t>(mIndex), mag))
        drawString(context, String(mag->mLabel), penX, penY);
    context.popState();
    Control::setDirty(false);
}

bool ProgramMagnificationControl::touchPress(const ScrPoint& point, int32_t)
{
    const ScrPoint local(point.getX() - mRect.getLeft(), point.getY() - mRect.getTop());
    // With fewer than two magnifications there is nothing to choose; paint uses the same limit for
    // the colon.
    if (gMagnificationList.getCount() < 2 || !mTouchRect.containsTouch(local))
        return false;
    playSound(1);
    Array<CountPtr<String>> labels;
    for (uint32_t i = 0; i < gMagnificationList.getCount(); ++i) {
        CountPtr<Magnification> mag;
        if (gMagnificationList.getMag(i, mag))
            labels.append(CountPtr<String>(new String(mag->mLabel)));
    }
    videoCoreListener().chooseMagnification(labels, mIndex, cmd::kChangeMagButton.text);
    gPaintScheduler.requestPaintIfNecessary();
    return true;
}

bool ProgramMagnificationControl::load(TokenFile& file)
{
    TokenScope scope(file, "MagStep");
    int32_t index = 0;
    if (!scope.entered() || !readStepValue(file, "index", index))
        return false;
    // Taken over only after a complete read, so a failed load keeps the earlier index.
    mIndex = index;
    return true;
}

bool ProgramMagnificationControl::save(TokenFile& file)
{
    TokenScope scope(file, "MagStep");
    return scope.entered() && file.writeInt("index", mIndex);
}

void recordMagnificationStep()
{
    gProgramManager.addStep(
        new ProgramMagnificationControl(static_cast<int32_t>(gMagnificationList.getCurrentIndex())));
}

void registerMagnificationStep()
{
    registerStepKind(ProgramMagnificationControl::kTypeName, ProgramMagnificationControl::create);
}
