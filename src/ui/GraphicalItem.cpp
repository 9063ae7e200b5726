/*
 * Draws passive decorations in a window. Painting the base only clears the dirty flag, while the
 * line item may first ask its query command and then fills its rectangle with one colour.
 * Assigning either kind takes the shared part through Control::copyFrom, to which the line item
 * adds its colour and command.
 */
#include "ui/GraphicalItem.h"

#include "graphicsapi/core/DrawPrimitives.h"

#include "module/CommandBus.h"
#include "ui/UiLinks.h"

// GraphicalItem

GraphicalItem::GraphicalItem() = default;

GraphicalItem::GraphicalItem(const ScrRect& rect, int16_t id) : Control(rect, id) {}

GraphicalItem::GraphicalItem(const GraphicalItem& other) : Control(other) {}

GraphicalItem& GraphicalItem::operator=(const GraphicalItem& other)
{
    if (&other != this)
        Control::copyFrom(const_cast<GraphicalItem&>(other));
    return *this;
}

GraphicalItem::~GraphicalItem() = default;

bool GraphicalItem::keyPress(int32_t) { return false; }

bool GraphicalItem::touchPress(const ScrPoint&, int32_t) { return false; }

void GraphicalItem::paint(DeviceContext&, int16_t, int16_t, int32_t) { Control::setDirty(false); }

// LineGraphicalItem

LineGraphicalItem::LineGraphicalItem(const ScrRect& rect, int16_t id, uint16_t colour, const char* queryCommand)
    : GraphicalItem(rect, id), mColour(colour), mCommand(queryCommand)
{}

// The base is built empty because copyFrom then fills in the Control part along with the colour
// and command.
LineGraphicalItem::LineGraphicalItem(const LineGraphicalItem& other) : GraphicalItem() { copyFrom(other); }

LineGraphicalItem& LineGraphicalItem::operator=(const LineGraphicalItem& other)
{
    if (&other != this)
        copyFrom(other);
    return *this;
}

LineGraphicalItem::~LineGraphicalItem() = default;

void LineGraphicalItem::copyFrom(const LineGraphicalItem& other)
{
    Control::copyFrom(const_cast<LineGraphicalItem&>(other));
    mColour = other.mColour;
    mCommand = other.mCommand;
}

bool LineGraphicalItem::queryAllowsDrawing()
{
    // Without a command there is nothing to ask, so the line is drawn whenever it is not hidden.
    if (mCommand.length() == 0)
        return true;
    ParamList input;
    ParamList output;
    CMD_Execute(mCommand.c_str(), input, output);
    int32_t answer = 0;
    try {
        output.getLong(0, answer);
    } catch (const ParamError&) {
        logBadAnswer(mCommand.c_str(), "state");
        answer = 0;
    }
    return answer == 0;
}

void LineGraphicalItem::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    // The hidden test comes first, so a hidden line does not run its query.
    if (!isHidden() && queryAllowsDrawing()) {
        ScrRect r(mRect);
        r.offset(x, y);
        fillRect(context, r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), mColour);
    }
    // Cleared even when nothing was drawn; otherwise a suppressed line would stay dirty.
    Control::setDirty(false);
}
