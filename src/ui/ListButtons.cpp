/*
 * Paints list rows, the DRO button and text entries from live answers, so the buttons keep no row
 * data between paints. For a row or text entry, paint hands the id and a local String to the
 * command through askRow, reads the remaining cells of the answer, and then draws background,
 * marks and text. The DRO button asks no command and takes its colours from the list pane's state.
 * Each paint ends by clearing the dirty flag, including the early returns for hidden buttons.
 */
#include "ui/ListButtons.h"

#include "graphicsapi/core/DrawPrimitives.h"

#include "module/CommandBus.h"
#include "services/UnitState.h"
#include "text/TextList.h"
#include "ui/ListPaneView.h"
#include "ui/ToolkitIcons.h"
#include "ui/UiDrawing.h"
#include "ui/UiLinks.h"

namespace {

constexpr uint16_t kListWhite = FeatureButton::kWhite;
constexpr uint16_t kLightYellow = FeatureButton::kLightYellow;
constexpr uint16_t kLightGrey = FeatureButton::kLightGrey;
constexpr int32_t kListSymbolFont = 2;
// fillRectKeyed: paint the pixels equal to the key.
constexpr int32_t kReplaceKey = 1;

void eraseListBox(DeviceContext& context, const ScrRect& box)
{
    fillRect(context, box.getLeft(), box.getRight(), box.getTop(), box.getBottom(), context.getBackgroundColor());
}

// What "Get Feature Info" answers for one row.
struct RowInfo {
    // The defaults mean "nothing to draw", and readRowInfo relies on this when it resets a row.
    // The bitmaps are borrowed pointers that are not freed here.
    ScrBitmap* result = nullptr;
    ScrBitmap* icon = nullptr;
    bool marked = false;
    bool parent = false;
    int32_t marker = 0;
};

bool readFlag(ParamList& output, uint32_t index)
{
    int32_t value = 0;
    // getLong can throw ParamError, so callers keep this call inside a try block.
    output.getLong(index, value);
    return value != 0;
}

// Runs an info or text command with the id and a String to fill. An answer that cannot be read
// is logged and shows as "nothing", so a faulty handler cannot stop the pane from painting.
void askRow(const QuickString& command, int16_t id, String& text, ParamList& output)
{
    ParamList input;
    // Cell 0 carries the id as an unsigned short, so an id of -1 arrives as 65535. Cell 1 carries
    // the address of the caller's String, which the command fills in place.
    input.setShort(0, static_cast<uint16_t>(id));
    input.setPointer(1, &text);
    CMD_Execute(command.c_str(), input, output);
}

RowInfo readRowInfo(const QuickString& command, ParamList& output)
{
    RowInfo info;
    try {
        info.result = static_cast<ScrBitmap*>(readBitmapAnswer(output, 0));
        info.icon = static_cast<ScrBitmap*>(readBitmapAnswer(output, 1));
        info.marked = readFlag(output, 2);
        info.parent = readFlag(output, 4);
        // The marker cell is optional: an answer of five cells leaves the marker at 0, and one of
        // six or more supplies it.
        if (output.count() > 5)
            output.getLong(5, info.marker);
    } catch (const ParamError&) {
        logBadAnswer(command.c_str(), "row info");
        // Drops the cells already read, so a row is never drawn from half an answer. If cell 4
        // fails, the bitmaps from cells 0 and 1 go too. The name is held by the caller and is
        // still drawn.
        info = RowInfo();
    }
    return info;
}

}  // namespace

// FeatureButton

FeatureButton::FeatureButton() = default;

FeatureButton::FeatureButton(const ScrRect& rect, int16_t id, const char* pressCommand, const char* infoCommand)
    : DynamicButtonIcon(rect, id, pressCommand, infoCommand, kListWhite)
{}

FeatureButton::~FeatureButton() = default;

// Only bit 0 counts: masks 1 and 3 answer true, mask 2 answers false.
bool FeatureButton::update(int32_t changeMask) { return (changeMask & 1) != 0; }

void FeatureButton::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    const QuickString& command = getBitmapCommand();
    ScrRect box(mRect);
    box.offset(x, y);
    // This test comes before the hidden test, so a button without a command leaves its area
    // untouched even when hidden.
    if (command.length() == 0) {
        Control::setDirty(false);
        return;
    }
    // A hidden row is erased without running its command.
    if (isHidden()) {
        eraseListBox(context, box);
        Control::setDirty(false);
        return;
    }

    String name;
    ParamList output;
    askRow(command, getId(), name, output);
    RowInfo info = readRowInfo(command, output);

    uint16_t fill = kListWhite;
    int32_t scheme = 0;
    ListPaneView& pane = listPaneView();
    if (pane.isListShown()) {
        // A program step is highlighted only while the program is being edited and the cursor is
        // on it; with editing off, every step takes the grey look. In the feature list the current
        // row turns yellow and the others keep the white default.
        bool current = pane.isProgramShown() ? gUnitState.programEditing() && pane.isProgramCursorRow(getId())
                                             : pane.isCurrentFeatureRow(getId());
        if (current) {
            fill = kLightYellow;
            scheme = 4;
        } else if (pane.isProgramShown()) {
            fill = kLightGrey;
            scheme = 7;
        }
    }

    const int32_t left = box.getLeft(), right = box.getRight(), top = box.getTop(), bottom = box.getBottom();
    context.pushState();
    fillRect(context, left, right, top, bottom, fill);
    context.setColor(scheme);
    // For a box at left 100 and top 50 the pen starts at (104, 66). The pass/fail icon then goes
    // to (106, 65), and the row's icon to x = 131 after the step of 27.
    int32_t penX = left + 4;
    int32_t penY = top + 16;
    context.setFontSize(18);
    context.setJustification(DeviceContext::kRight);

    // The check mark stands in for the pass/fail icon: never both.
    if (info.marked) {
        // The inner push keeps the symbol font and encoding to this one character; without it the
        // name below would be drawn with them.
        context.pushState();
        context.setFont(kListSymbolFont);
        context.setEncoding(kEncodingUnicode);
        int32_t markX = penX - 7;
        int32_t markY = penY + 10;
        drawString(context, String("c"), markX, markY);
        context.popState();
    } else if (info.result != nullptr) {
        context.drawBitmap(info.result, penX + 2, penY - 1, true, true, fill, false);
    }
    if (info.parent)
        context.drawBitmap(&gParentMarkIcon, right + gParentMarkIcon.width - 14, top + 9, false, true, fill, false);
    penX += 27;
    if (info.icon != nullptr)
        context.drawBitmap(info.icon, penX, penY, true, true, fill, false);
    if (!name.isEmpty()) {
        context.setFontSize(16);
        // The name is laid out over the whole box, not from the pen, so its place does not depend
        // on which icons were drawn.
        drawText(context, name, left, right - 3, top, bottom, true, false, 0);
    }
    // Values other than 1 and 2 draw nothing. The square runs from left + 1 to left + 11 and from
    // top + 10 to top + 20, so its middle is left + 6, top + 15, the same point that is passed for
    // the rounded outline.
    if (info.marker == 1)
        drawRoundedOutline(context, 5, left + 6, top + 15, kMarkerColour, 0, 0);
    else if (info.marker == 2)
        drawRectOutline(context, left + 1, left + 11, top + 10, top + 20, kMarkerColour, 1);
    context.popState();
    Control::setDirty(false);
}

// DROButton

DROButton::DROButton() = default;

DROButton::DROButton(const ScrRect& rect, int16_t id, const char* pressCommand, const char* bitmapCommand)
    : DynamicButtonIcon(rect, id, pressCommand, bitmapCommand, kListWhite)
{}

DROButton::~DROButton() = default;

bool DROButton::update(int32_t changeMask) { return (changeMask & 1) != 0; }

void DROButton::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    ScrRect box(mRect);
    box.offset(x, y);
    if (isHidden()) {
        eraseListBox(context, box);
        Control::setDirty(false);
        return;
    }
    // The face stops 4 pixels above the box. For a box bottom of 100 it ends at 96, the inner fill
    // at 91 and the keyed fill at 99.
    const int32_t left = box.getLeft(), right = box.getRight(), top = box.getTop(), bottom = box.getBottom() - 4;
    context.pushState();
    context.setFontSize(17);
    context.setJustification(DeviceContext::kCentre);

    int32_t scheme = 4;
    // These are the colours for a visible DRO: white is the key and is changed to yellow. With the
    // list shown, yellow is the key and becomes grey for a program or white for features.
    uint16_t inner = kListWhite, key = kListWhite, changed = kLightYellow;
    ListPaneView& pane = listPaneView();
    if (pane.isListShown()) {
        inner = kLightYellow;
        key = kLightYellow;
        scheme = pane.isProgramShown() ? 7 : 0;
        changed = pane.isProgramShown() ? kLightGrey : kListWhite;
    }
    context.setColor(scheme);
    // Painting the middle in the key colour wipes out the old label. The keyed fill that follows
    // turns this area into the new colour together with the rest, so inner and key must stay
    // equal.
    fillRect(context, left + 5, right - 5, top + 5, bottom - 5, inner);
    // The previous face and any adjoining highlight of the key colour take the new colour; lines
    // and texts of other colours stay.
    fillRectKeyed(context, left - 3, right + 3, top, bottom + 3, changed, key, kReplaceKey);
    drawLine(context, left + 2, top, right - 1, top, kTopLine);
    // Without a current text list the button keeps its background and top line but gets no label.
    if (gCurrentText.isValid()) {
        String label = gCurrentText->getText("Pos");
        if (!label.isEmpty())
            drawText(context, label, left + 1, right, top + 2, bottom, true, false, 0);
    }
    context.popState();
    Control::setDirty(false);
}

// TextListButton

TextListButton::TextListButton() = default;

TextListButton::TextListButton(const ScrRect& rect, int16_t id, const char* pressCommand, const char* textCommand,
                               int32_t justification, int32_t fontSize)
    : DynamicButtonIcon(rect, id, pressCommand, textCommand, kListWhite), mJustification(justification),
      mFontSize(fontSize)
{}

TextListButton::TextListButton(const TextListButton& other)
    : DynamicButtonIcon(other), mJustification(other.mJustification), mFontSize(other.mFontSize)
{}

TextListButton& TextListButton::operator=(const TextListButton& other)
{
    if (&other != this) {
        // The base part is assigned by its own operator; only the two text settings are added
        // here.
        DynamicButtonIcon::operator=(other);
        mJustification = other.mJustification;
        mFontSize = other.mFontSize;
    }
    return *this;
}

TextListButton::~TextListButton() = default;

void TextListButton::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    const QuickString& command = getBitmapCommand();
    ScrRect box(mRect);
    box.offset(x, y);
    if (command.length() == 0) {
        Control::setDirty(false);
        return;
    }
    if (isHidden()) {
        eraseListBox(context, box);
        Control::setDirty(false);
        return;
    }
    String text;
    ParamList output;
    askRow(command, getId(), text, output);
    bool selected = false;
    try {
        // If the read throws, selected keeps its false value, and the entry is drawn unselected
        // with whatever text the command supplied.
        selected = readFlag(output, 0);
    } catch (const ParamError&) {
        logBadAnswer(command.c_str(), "selection");
    }

    const int32_t left = box.getLeft(), right = box.getRight(), top = box.getTop(), bottom = box.getBottom();
    context.pushState();
    // The background is filled even when the text is empty, so an entry that has lost its text
    // does not leave the old one on screen.
    fillRect(context, left, right, top, bottom, selected ? kLightYellow : kListWhite);
    context.setColor(selected ? 4 : 0);
    context.setFontSize(mFontSize);
    context.setJustification(mJustification);
    if (!text.isEmpty())
        uiLinks().drawTextLine(context, text, left, right - 10, top, bottom, true, false);
    context.popState();
    Control::setDirty(false);
}
