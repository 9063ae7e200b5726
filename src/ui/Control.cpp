/*
 * Supplies the default behaviour and shared state of a control, plus the reading of bitmaps
 * answered by commands. Rectangle, dirty flag, focus, visibility and origin live here;
 * invalidateRect and updateAndInvalidate can set the dirty flag but not clear it, and
 * paintIfNecessary turns it into a paint call. Changes of visibility mark the control dirty first
 * and then flush the scheduler. The bitmap helpers stand apart from this state and turn a
 * command's output cells into pointers, refusing answers of the wrong type.
 */
#include "ui/Control.h"

#include "graphicsapi/core/ScrBitmap.h"
#include "module/CommandBus.h"
#include "ui/PaintScheduler.h"
#include "ui/UiLinks.h"

#include <cstdint>

Control::Control() = default;

// During construction the virtual setDirty reached through init is Control's own, so a subclass
// override does not run yet.
Control::Control(const ScrRect& rect, int16_t id) { init(rect, id, true, false, false, 0, 0); }

Control::Control(const Control& other) { copyFrom(const_cast<Control&>(other)); }

Control& Control::operator=(const Control& other)
{
    if (&other != this)
        copyFrom(const_cast<Control&>(other));
    return *this;
}

Control::~Control() = default;

void Control::init(const ScrRect& rect, int16_t id, bool dirty, bool focused, bool hidden, int16_t originX,
                   int16_t originY)
{
    mRect = rect;
    mId = id;
    setDirty(dirty);
    mFocused = focused;
    mHidden = hidden;
    mOriginX = originX;
    mOriginY = originY;
}

// Reads the source through its virtual getters, which are not const; that is why the copy
// constructor and the assignment cast const away. The id and the dirty flag are copied too, so a
// copy of a dirty control is itself due for painting.
void Control::copyFrom(Control& other)
{
    init(*other.getRect(), other.getId(), other.isDirty(), other.hasFocus(), other.isHidden(), other.getOriginX(),
         other.getOriginY());
}

void Control::setRect(const ScrRect& rect) { mRect = rect; }
bool Control::keyPress(int32_t) { return false; }
void Control::keyRelease(int32_t) {}
bool Control::touchPress(const ScrPoint&, int32_t) { return false; }
bool Control::touchMove(const ScrPoint&, int32_t) { return false; }
void Control::touchRelease(const ScrPoint&) {}

void Control::paint(DeviceContext&, int16_t, int16_t, int32_t) { setDirty(false); }

// Works on a moved copy, so mRect stays in the parent frame. With a left edge of 10 and a dx of
// 100, the copy's left edge is compared at 110. An area that misses the control leaves an already
// dirty one dirty.
void Control::invalidateRect(const ScrRect& area, int16_t dx, int16_t dy)
{
    if (!acceptsInvalidate())
        return;
    ScrRect moved(mRect);
    moved.offset(dx, dy);
    if (moved.intersects(area))
        setDirty(true);
}

void Control::paintIfNecessary(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    // Tests the field itself, so overriding isDirty() does not change whether a control is painted
    // here.
    if (!mDirty)
        return;
    // Cleared first, so that a control marking itself dirty while painting is painted again.
    setDirty(false);
    paint(context, x, y, mode);
}

ScrRect* Control::getRect() { return &mRect; }
void Control::setDirty(bool dirty) { mDirty = dirty; }
bool Control::isDirty() { return mDirty; }
int16_t Control::getId() { return mId; }
void Control::setId(int16_t id) { mId = id; }
ControlList* Control::getChildren() { return nullptr; }
bool Control::findChildById(int16_t, CountPtr<Control>&) { return false; }

// Fills the caller's rectangle and returns that same object, so the result lives only as long as
// the argument.
ScrRect& Control::getBounds(ScrRect& out)
{
    out = mRect;
    return out;
}

bool Control::acceptsInvalidate() { return true; }
bool Control::update(int32_t) { return false; }

// The base update() answers false, so nothing becomes dirty here until a subclass overrides it.
void Control::updateAndInvalidate(int32_t changeMask)
{
    if (update(changeMask))
        setDirty(true);
}

void Control::setFocus(bool focused) { mFocused = focused; }
bool Control::hasFocus() { return mFocused; }
bool Control::focusNext() { return false; }
bool Control::canFocus() { return false; }
bool Control::acceptInput() { return false; }
void Control::setValueText(const QuickString&) {}
QuickString Control::getValueText() { return QuickString(); }
void Control::setValue(double) {}
double Control::getValue() { return 0.0; }
void Control::save() {}
void Control::load() {}

// Gives up the focus as well, which setHidden(true) leaves as it is. The dirty mark must come
// before the flush so that the flush finds it.
void Control::hide()
{
    mHidden = true;
    mFocused = false;
    setDirty(true);
    gPaintScheduler.flush();
}

void Control::show()
{
    mHidden = false;
    setDirty(true);
    gPaintScheduler.flush();
}

bool Control::isHidden() { return mHidden; }

void Control::setHidden(bool hidden)
{
    mHidden = hidden;
    setDirty(true);
    gPaintScheduler.flush();
}

void Control::setMode(int32_t) {}
int32_t Control::getMode() { return 0; }
void Control::setChecked(bool) {}
bool Control::isChecked() { return false; }
void Control::setText(const String&) {}

// Goes through the virtual getRect(), so a subclass that answers another rectangle is measured by
// that one.
uint32_t Control::distanceTo(const ScrPoint& point) { return getRect()->distanceTo(point); }

void Control::clearChildFocus() {}
void Control::focusFirst() {}

void Control::setOrigin(int16_t x, int16_t y)
{
    mOriginX = x;
    mOriginY = y;
}

int16_t Control::getOriginX() { return mOriginX; }
int16_t Control::getOriginY() { return mOriginY; }

// Only the size counts, not the position.
bool Control::isFullScreen() { return mRect.getWidth() == 800 && mRect.getHeight() == 600; }

void* readBitmapAnswer(ParamList& output, uint32_t index)
{
    Param cell;
    if (output.getParam(index, cell) && cell.tag() == Param::kPointer) {
        void* p = nullptr;
        output.getPointer(index, p);
        return p;
    }
    // A long cannot hold an address on this host: 0 is "none", anything else is refused.
    int32_t value = 0;
    output.getLong(index, value);
    // A long 0 passes as no bitmap, while a long 5 throws.
    if (value != 0)
        throw ParamError(ParamError::kWrongType);
    return nullptr;
}

ScrBitmap* fetchBitmapByCommand(int16_t id, const QuickString& command, QuickString& paintCommand)
{
    if (command.length() == 0)
        return nullptr;
    ParamList input;
    input.setShort(0, static_cast<uint16_t>(id));
    ParamList output;
    // Runs outside the try block, so an exception from the command itself reaches the caller; only
    // unreadable answers are caught below.
    CMD_Execute(command.c_str(), input, output);
    void* bitmap = nullptr;
    void* name = nullptr;
    try {
        bitmap = readBitmapAnswer(output, 0);
        output.getPointer(1, name);
    } catch (const ParamError&) {
        logBadAnswer(command.c_str(), "bitmap");
        return nullptr;
    }
    // Assigned only once both cells have been read. On an empty command name or a bad answer the
    // caller's string keeps what it held, so pass in an empty one.
    paintCommand = static_cast<const char*>(name);
    return static_cast<ScrBitmap*>(bitmap);
}
