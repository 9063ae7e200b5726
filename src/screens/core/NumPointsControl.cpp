/*
 * Paints the count pane and enters height points at the current position. Painting asks texts()
 * for its strings each time, and texts() reads the global measurement state, so a change shows
 * once the pane is painted again. refreshPointPrompt() forces that by marking the panes dirty and
 * flushing the scheduler; enterVideoHeightPoint() calls it before showing its prompt and entering
 * the point.
 */
#include "screens/core/NumPointsControl.h"
#include "screens/core/ScreenClients.h"

#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/CoordinateConverter.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "measure/Finish.h"
#include "measure/Measurement.h"
#include "measure/PointEntry.h"
#include "misc/SystemConfig.h"
#include "posvec/PosVec.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/MainWindow.h"
#include "string/String.h"
#include "text/CountedText.h"
#include "text/TextList.h"
#include "ui/PaintScheduler.h"

#include <cstdio>

namespace {

constexpr int32_t kNeededScheme = 17;

String numberText(const char* format, int32_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return String(text);
}

// The points entered reach what the finish needs, by the measurement's own rule.
bool pointsSuffice()
{
    // The call requires a place for the missing count, which is not used here. Without a measured
    // feature the answer is false and the rule is not asked.
    int32_t missing = 0;
    return gMeasuredFeature.isValid() && hasEnoughPoints(missing);
}

}  // namespace

NumPointsControl::~NumPointsControl() = default;

void NumPointsControl::texts(String& count, String& label, String& needed, bool& enough)
{
    needed = String();
    enough = true;
    // A construction returns from this branch, so needed stays empty and enough stays true, and
    // paint() takes its one-number layout.
    if (gMeasurement.constructionSelect()) {
        count = numberText("%d", gParentCount);
        label = countedText(gParentCount, "NumFeature", "NumFeatures");
        return;
    }
    count = numberText("%d", gPointsEntered);
    label = countedText(gPointsEntered, "Point", "Points");
    if (isAutoFinishOn()) {
        needed = currentText("OfNeeded");
        // The '#' in the text marks where the number goes: a text "of #" with 3 points needed
        // becomes "of 3".
        needed.strReplace('#', numberText("%d", gMeasurement.pointsNeeded()));
        enough = pointsSuffice();
    }
}

void NumPointsControl::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    DeepControl::paint(context, x, y, mode);
    const int32_t px = mRect.getLeft() + x + 27;
    const int32_t py = mRect.getTop() + y + 58;
    String count;
    String label;
    String needed;
    bool enough = true;
    texts(count, label, needed, enough);
    context.setColor(0);
    context.setFont(1);
    context.setFontSize(37);
    context.setJustification(DeviceContext::kCentre);
    // An empty needed text selects the layout: one large centred count, or a smaller count
    // right-aligned to px + 35 with the needed text starting there.
    if (needed.length() == 0) {
        drawText(context, count, px - 10, px + 70, py - 55, py + 10, false, false, 0);
    } else {
        context.setFontSize(30);
        context.setJustification(DeviceContext::kRight);
        drawText(context, count, px - 20, px + 35, py - 55, py + 10, false, false, 0);
        context.setFont(0);
        context.setFontSize(12);
        context.setJustification(DeviceContext::kLeft);
        context.setColor(enough ? 0 : kNeededScheme);
        drawText(context, needed, px + 35, px + 90, py - 35, py + 10, false, false, 0);
    }
    const int32_t labelY = py + 27;
    context.setFont(0);
    context.setFontSize(14);
    context.setJustification(DeviceContext::kCentre);
    context.setColor(0);
    drawText(context, label, px - 10, px + 70, labelY - 25, labelY, false, false, 0);
    setDirty(false);
}

void refreshPointPrompt()
{
    // Called for its effect on the needed count, as the result is dropped; it comes before the
    // repaint so that the panes show the new count.
    if (gMeasuredFeature.isValid())
        getNeededPointCount(gMeasuredFeature->getType());
    markWindowDirty(WID_POINT_COUNT);
    markWindowDirty(WID_MAIN_TITLE);
    gPaintScheduler.requestPaintIfNecessary();
    gPaintScheduler.flush();
}

bool enterVideoHeightPoint()
{
    if (!gSystemConfig.isZAxisEnabled() || !gSystemConfig.isVedEnabled())
        return false;
    refreshPointPrompt();
    repaintPointCount();
    clearTitleMessages();
    pushTitleMessage(currentText("HeightPrompt"));
    PosVec part;
    gCoordinateConverter.getPartPosition(part);
    // Straight down, without gradient data.
    DevicePoint record;
    record.position[0] = part.x();
    record.position[1] = part.y();
    record.position[2] = part.z();
    record.direction[0] = 0.0;
    record.direction[2] = -1.0;
    // Repainting is left to the call below, after the point is entered.
    record.repaint = false;
    enterDevicePoint(record);
    repaintPointCount();
    clearTitleMessages();
    videoPaneClient().continueTargets();
    return true;
}
