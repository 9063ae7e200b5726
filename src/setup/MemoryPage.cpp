/*
 * Draws the memory page as plain text rather than as child controls: the constructor adds just the
 * frame, and paint() reads the figures and draws them through the helpers above it. Each section
 * is a title followed by one or two columns of label and value pairs. The helpers share the
 * context's font size and justification, so one that changes the size puts it back to 16 before it
 * returns. The heap section is placed by moving the same top coordinate down past the first
 * section.
 */
#include "setup/MemoryPage.h"

#include "containers/MemoryAllocator.h"
#include "graphicsapi/core/DeviceContext.h"
#include "setup/PageRows.h"
#include "storage/SramApi.h"
#include "text/TextList.h"
#include "ui/DeepControl.h"
#include "ui/UiLinks.h"

#include <cstdio>
#include <new>

namespace {

// Height of a text box and also the distance from one row to the next, so rows touch without
// overlapping.
constexpr int32_t kMemoryBoxHeight = 35;
constexpr int32_t kMemoryTitleSize = 20;
constexpr int32_t kMemoryFigureSize = 16;
// At this size a value is drawn whether or not it fits.
constexpr int32_t kMemoryFigureSmallest = 8;

// One row of a column: key is looked up with currentText() when drawn, while value is already
// formatted and is drawn as it stands.
struct MemoryFigure {
    const char* key;
    String value;
};

String figureText(long value)
{
    // Large enough for a 64-bit long: the sign, 19 digits and the terminator take 21 characters.
    char text[24];
    std::snprintf(text, sizeof text, "%ld", value);
    return String(text);
}

void drawFigureBox(DeviceContext& context, const String& text, int32_t justification, int32_t left, int32_t right,
                   int32_t top)
{
    context.setJustification(justification);
    uiLinks().drawTextLine(context, text, left, right, top, top + kMemoryBoxHeight, true, false);
}

// A section title that ends at the page's right edge.
void drawSectionTitle(DeviceContext& context, const char* key, int32_t left, int32_t right, int32_t top)
{
    // The title is drawn at 20; the rows that follow rely on finding 16 set again.
    context.setFontSize(kMemoryTitleSize);
    drawFigureBox(context, currentText(key), DeviceContext::kLeft, left, right, top);
    context.setFontSize(kMemoryFigureSize);
}

// A figure cut at its box's edge reads as another number (the heap's nine digits do not fit the
// size's box at the figures' size): one that does not fit whole is drawn smaller.
void drawFigureValue(DeviceContext& context, const String& value, int32_t left, int32_t right, int32_t top)
{
    context.setJustification(DeviceContext::kLeft);
    const int32_t length = static_cast<int32_t>(value.length());
    int32_t size = kMemoryFigureSize;
    // The measuring call's result is compared with the text's length, so the loop ends once every
    // character fits. The sizes tried are 16, 14, 12 and 10; after 10 fails, 8 is set and drawn
    // without being measured.
    while (size > kMemoryFigureSmallest &&
           uiLinks().drawTextLine(context, value, left, right, top, top + kMemoryBoxHeight, true, true) < length)
        context.setFontSize(size -= 2);
    drawFigureBox(context, value, DeviceContext::kLeft, left, right, top);
    // Without this the next row's label would be drawn at the reduced size.
    context.setFontSize(kMemoryFigureSize);
}

// Rows 35 apart below top: label right-justified, value left-justified just after it.
void drawFigureColumn(DeviceContext& context, const MemoryFigure* figures, int32_t rows, int32_t labelLeft,
                      int32_t labelRight, int32_t valueRight, int32_t top)
{
    for (int32_t i = 0; i < rows; ++i) {
        // The first row lies one box below the title: with top at 50 the rows start at 85, 120,
        // 155 and 190.
        const int32_t rowTop = top + (i + 1) * kMemoryBoxHeight;
        drawFigureBox(context, currentText(figures[i].key), DeviceContext::kRight, labelLeft, labelRight, rowTop);
        drawFigureValue(context, figures[i].value, labelRight + 1, valueRight, rowTop);
    }
}

}  // namespace

String percentFreeText(uint32_t free, uint32_t size)
{
    // Keeps the division below from running with a zero divisor.
    if (size == 0)
        return String("");
    char text[32];
    // The conversion to double comes before the multiplication, as free * 100 would overflow 32
    // bits from 42949673 bytes on. For example, 1 free of 3 gives 33.33.
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(free) * 100.0 / static_cast<double>(size));
    return String(text);
}

SetupCenterMemoryWindow::SetupCenterMemoryWindow()
{
    addIfMade(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
}

void SetupCenterMemoryWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    // The base class paints first, so the figures land on top of the frame.
    Window::paint(context, x, y, mode);
    ScrRect* rect = getRect();
    // The page's own rectangle is shifted by the x and y passed in, and every position below is
    // derived from these edges.
    const int32_t left = rect->getLeft() + x;
    const int32_t right = rect->getRight() + x;
    int32_t top = rect->getTop() + y + 50;
    // Colour, font size and justification are all changed below; the matching popState() must be
    // reached on every path.
    context.pushState();
    context.setColor(0);

    const uint32_t size = sramGetCapacity();
    const uint32_t free = sramGetFreeSize();
    const MemoryFigure statics[] = {{"Size", figureText(static_cast<long>(size))},
                                    {"Used", figureText(static_cast<long>(size) - static_cast<long>(free))},
                                    {"Free", figureText(static_cast<long>(free))},
                                    {"PercentFree", percentFreeText(free, size)}};
    drawSectionTitle(context, "StaticMemory", left + 235, right, top);
    drawFigureColumn(context, statics, 4, left + 135, left + 285, right - 20, top);

    if (gHeap != nullptr) {
        const uint32_t heapSize = gHeap->getTotalSize();
        const uint32_t heapFree = gHeap->getFreeSize();
        int32_t freeRuns = 0, freeLists = 0, allocations = 0, usedLists = 0;
        // The results arrive with the free counts first, while the table below lists the used ones
        // first. Runs and allocations are shown as nodes.
        gHeap->getStatistics(freeRuns, freeLists, allocations, usedLists);
        const MemoryFigure sizes[] = {{"Size", figureText(static_cast<long>(heapSize))},
                                      {"Used", figureText(static_cast<long>(heapSize) - static_cast<long>(heapFree))},
                                      {"Free", figureText(static_cast<long>(heapFree))},
                                      {"PercentFree", percentFreeText(heapFree, heapSize)}};
        const MemoryFigure counts[] = {{"UsedLists", figureText(usedLists)},
                                       {"UsedNodes", figureText(allocations)},
                                       {"FreeLists", figureText(freeLists)},
                                       {"FreeNodes", figureText(freeRuns)}};
        // Moves down by 210: the first section's last row ends 175 below its title, which leaves a
        // gap of 35 before the second title.
        top += 4 * kMemoryBoxHeight + 70;
        drawSectionTitle(context, "DynamicMemory", left + 235, right, top);
        // The sizes' values reach to the gap before the counts' labels: a heap's size has ten digits.
        drawFigureColumn(context, sizes, 4, left + 35, left + 185, left + 305, top);
        drawFigureColumn(context, counts, 4, left + 306, left + 456, right - 20, top);
    }
    context.popState();
    setDirty(false);
}

// With no memory left, the nothrow new gives null and the returned pointer is empty instead of an
// exception being thrown.
CountPtr<Control> makeMemoryPage() { return CountPtr<Control>(new (std::nothrow) SetupCenterMemoryWindow); }
