/*
 * Passes input, painting, invalidation, focus and visibility on to a list of children, and keeps
 * the nested modal count. Keys and touches walk from the topmost child down, so the control on top
 * is asked first; painting walks from the bottom up, so upper children cover lower ones. Each
 * level shifts coordinates by its own top-left corner: touch points have it subtracted, while
 * paint and invalidation offsets have it added. Adding a child also gives it an absolute origin,
 * which a control needs to paint outside a normal paint walk.
 */
#include "ui/Window.h"

#include "ui/UiLinks.h"

const bool& gModalActive = gUnitState.modalActiveRef();
int32_t gModalDepth = 0;

// The toolkit's only write of gUnitState.modalActive, with the key only this file makes.
class ModalKey {};

class ModalState {
public:
    static void set(bool on) { UnitState::setModalActive(ModalKey(), on); }
};

void enterModal()
{
    ModalState::set(true);
    ++gModalDepth;
}

// Only the last leave clears the flag: after two enters, the first leave takes the depth to 1 and
// the state stays modal.
void leaveModal()
{
    // An unmatched leave must not make the depth negative. From -1 the next enter would reach 0,
    // and its leave would return here with the flag still set.
    if (gModalDepth <= 0)
        return;
    if (--gModalDepth == 0)
        ModalState::set(false);
}

Window::Window() = default;

Window::Window(const ScrRect& rect, int16_t id) : Control(rect, id) {}

Window::Window(const Window& other) : Control(other) {}

// Assigns the Control part only; the target keeps the children it already has.
Window& Window::operator=(const Window& other)
{
    Control::operator=(other);
    return *this;
}

Window::~Window() { mChildren.removeAll(); }

bool Window::keyPress(int32_t key)
{
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    for (it.last(); it.get(child); it.prev()) {
        if (child->keyPress(key))
            return true;
    }
    return false;
}

// Goes to every child, since no record is kept of which one took the press.
void Window::keyRelease(int32_t key)
{
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    for (it.last(); it.get(child); it.prev())
        child->keyRelease(key);
}

// Children under the point are tried first, from the top down, and one that refuses lets the walk
// go on to those below. Only when none of them takes the touch is the nearest child asked, and its
// answer is final.
bool Window::routeTouch(const ScrPoint& point, int32_t touchFlag, bool move)
{
    ScrPoint q(point.getX() - mRect.getLeft(), point.getY() - mRect.getTop());
    // Starting at the zone makes it an exclusive limit: with 5, a child at distance 4 can be
    // chosen and one at 5 cannot. With 0 there is no nearest child.
    uint32_t best = static_cast<uint32_t>(uiTouchZone());
    CountPtr<Control> nearest;
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    for (it.last(); it.get(child); it.prev()) {
        uint32_t d = child->distanceTo(q);
        if (d == 0) {
            if (move ? child->touchMove(q, touchFlag) : child->touchPress(q, touchFlag))
                return true;
        } else if (d < best) {
            // Strictly nearer only: of two at the same distance the upper one, met first, stays.
            best = d;
            nearest = child;
        }
    }
    if (!nearest.isValid())
        return false;
    return move ? nearest->touchMove(q, touchFlag) : nearest->touchPress(q, touchFlag);
}

bool Window::touchPress(const ScrPoint& point, int32_t touchFlag) { return routeTouch(point, touchFlag, false); }

bool Window::touchMove(const ScrPoint& point, int32_t touchFlag) { return routeTouch(point, touchFlag, true); }

// Not routed by position: each child hears the release, even if the finger has left it since the
// press.
void Window::touchRelease(const ScrPoint& point)
{
    ScrPoint q(point.getX() - mRect.getLeft(), point.getY() - mRect.getTop());
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    for (it.last(); it.get(child); it.prev())
        child->touchRelease(q);
}

void Window::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    if (isHidden()) {
        // Clears the window's own flag only; the qualified call bypasses the override that walks
        // the children.
        Control::setDirty(false);
        return;
    }
    Control::paint(context, x, y, mode);
    int16_t cx = static_cast<int16_t>(x + mRect.getLeft());
    int16_t cy = static_cast<int16_t>(y + mRect.getTop());
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next())
        child->paint(context, cx, cy, mode);
}

void Window::invalidateRect(const ScrRect& area, int16_t dx, int16_t dy)
{
    if (acceptsInvalidate())
        Control::invalidateRect(area, dx, dy);
    // A window that is dirty, from this call or from before, does not ask its children.
    if (isDirty())
        return;
    int16_t cdx = static_cast<int16_t>(dx + mRect.getLeft());
    int16_t cdy = static_cast<int16_t>(dy + mRect.getTop());
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next())
        child->invalidateRect(area, cdx, cdy);
}

void Window::paintIfNecessary(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    if (isHidden())
        return;
    // The window comes before its children, so that its own painting cannot cover theirs.
    Control::paintIfNecessary(context, x, y, mode);
    int16_t cx = static_cast<int16_t>(x + mRect.getLeft());
    int16_t cy = static_cast<int16_t>(y + mRect.getTop());
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next())
        child->paintIfNecessary(context, cx, cy, mode);
}

void Window::paintLiveBehind(DeviceContext& context, int16_t x, int16_t y)
{
    if (isHidden())
        return;
    int16_t cx = static_cast<int16_t>(x + mRect.getLeft());
    int16_t cy = static_cast<int16_t>(y + mRect.getTop());
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next())
        child->paintLiveBehind(context, cx, cy);
}

void Window::setDirty(bool dirty)
{
    Control::setDirty(dirty);
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next())
        child->setDirty(dirty);
}

ControlList* Window::getChildren() { return &mChildren; }

bool Window::findChildById(int16_t id, CountPtr<Control>& out)
{
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next()) {
        // A child's own id is compared before its subtree is searched, so with duplicate ids the
        // first match in that order wins.
        if (child->getId() == id) {
            out = child;
            return true;
        }
        if (child->getChildren() != nullptr && child->findChildById(id, out))
            return true;
    }
    return false;
}

ScrRect& Window::getBounds(ScrRect& out)
{
    out = mRect;
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next()) {
        ScrRect bounds;
        child->getBounds(bounds);
        // The child answers in this window's frame; the shift brings it into the parent's. In a
        // window at left 100, a child at 10 counts from 110. Children outside the window enlarge
        // the result.
        bounds.offset(mRect.getLeft(), mRect.getTop());
        out.unionWith(bounds);
    }
    return out;
}

void Window::updateAndInvalidate(int32_t changeMask)
{
    Control::updateAndInvalidate(changeMask);
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next())
        child->updateAndInvalidate(changeMask);
}

// Moves the focus to the next focusable child, wrapping at the end. Nested windows are asked
// first; one that holds the focus among its children wraps within itself and returns true, so the
// focus stays inside it.
bool Window::focusNext()
{
    bool found = false;
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next()) {
        if (child->focusNext())
            return true;
        // Tested before the focus check below, so that the child losing the focus in this turn
        // cannot get it straight back.
        if (found && child->canFocus()) {
            child->setFocus(true);
            child->setDirty(true);
            return true;
        }
        if (child->hasFocus()) {
            child->setFocus(false);
            child->setDirty(true);
            found = true;
        }
    }
    if (!found)
        return false;
    // Wrap around to the first focusable child.
    for (it.first(); it.get(child); it.next()) {
        if (child->canFocus()) {
            child->setFocus(true);
            child->setDirty(true);
            return true;
        }
    }
    // Still true when no child can take the focus, because one has lost it.
    return true;
}

// A child with a child list is asked whatever its own focus; a plain control only when focused.
// The plain control that accepts loses the focus and is marked dirty.
bool Window::acceptInput()
{
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next()) {
        if (child->getChildren() != nullptr) {
            if (child->acceptInput())
                return true;
        } else if (child->hasFocus() && child->acceptInput()) {
            child->setFocus(false);
            child->setDirty(true);
            return true;
        }
    }
    return false;
}

void Window::save()
{
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next())
        child->save();
}

void Window::load()
{
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next())
        child->load();
}

void Window::hide()
{
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next())
        child->setHidden(true);
    Control::hide();
}

// Unhides every direct child, including one that was hidden on its own before the window was
// hidden.
void Window::show()
{
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next())
        child->setHidden(false);
    Control::show();
}

void Window::setHidden(bool hidden)
{
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next())
        child->setHidden(hidden);
    Control::setHidden(hidden);
}

void Window::clearChildFocus()
{
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next())
        child->setFocus(false);
}

// Does not take the focus from a child that already has it; clearChildFocus does that.
void Window::focusFirst()
{
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next()) {
        if (child->canFocus()) {
            child->setFocus(true);
            return;
        }
    }
}

void Window::addChild(CountPtr<Control> child)
{
    if (!child.isValid())
        return;
    mChildren.append(child);
    // The window's origin plus its corner is the absolute position of the children's frame: origin
    // 100 and left 20 give 120. It is computed here once, at the time of adding.
    child->setOrigin(static_cast<int16_t>(getOriginX() + mRect.getLeft()),
                     static_cast<int16_t>(getOriginY() + mRect.getTop()));
}

void Window::invalidateChildren(const ScrRect& area)
{
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    // The offsets are 0 because the area is already in the frame of the children's rectangles.
    for (it.first(); it.get(child); it.next())
        child->invalidateRect(area, 0, 0);
}

void Window::removeTopChild()
{
    CountPtr<Control> top;
    if (!mChildren.removeLast(top))
        return;
    ScrRect bounds;
    // The counted reference in top keeps the control alive after its removal from the list.
    top->getBounds(bounds);
    invalidateChildren(bounds);
}

void Window::removeChild(CountPtr<Control> child)
{
    if (!child.isValid())
        return;
    ScrRect bounds;
    child->getBounds(bounds);
    if (mChildren.remove(child))
        invalidateChildren(bounds);
}

void Window::removeChild(Control* child)
{
    if (child == nullptr)
        return;
    ControlIterator it(mChildren);
    CountPtr<Control> entry;
    for (it.first(); it.get(entry); it.next()) {
        if (&*entry == child) {
            it.remove();
            return;
        }
    }
}

// The validity test must come first, as the second operand dereferences the pointer.
bool Window::hasChild(CountPtr<Control> child) { return child.isValid() && hasChild(&*child); }

bool Window::hasChild(Control* child)
{
    if (child == nullptr)
        return false;
    ControlIterator it(mChildren);
    CountPtr<Control> entry;
    for (it.first(); it.get(entry); it.next()) {
        if (&*entry == child)
            return true;
    }
    return false;
}

// The by-value pointer holds a reference while the control is out of the list. Removal through
// this overload also invalidates the area the child covered, and the direct append leaves its
// origin unchanged.
bool Window::bringToFront(CountPtr<Control> child)
{
    if (!hasChild(child))
        return false;
    removeChild(child);
    mChildren.append(child);
    return true;
}
