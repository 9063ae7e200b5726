#pragma once
// A control that holds other controls. Children are kept bottom first, topmost last; their
// rectangles are in the window's own frame. A window turns its input, painting, invalidation,
// focus, visibility and persistence into the same operations on its children. There is no
// clipping: a child draws wherever its rectangle lies.
//
// Touches are forgiving: a touch that no child under the point takes goes to the nearest child
// closer than the "TouchZone" setting, the upper one of two at equal distance.
//
// Walks use the list's registered iterators, so a handler that removes its own control (a button
// closing its dialog) ends the walk there instead of leaving it on a freed node.

#include "containers/BiDirectionIterator.h"
#include "services/UnitState.h"
#include "ui/Control.h"

using ControlIterator = BiDirectionIterator<ControlList, CountPtr<Control>, ControlList::Node>;

class Window : public Control {
public:
    Window();
    Window(const ScrRect& rect, int16_t id);
    // Children are never copied.
    Window(const Window& other);
    Window& operator=(const Window& other);
    ~Window() override;

    bool keyPress(int32_t key) override;
    void keyRelease(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    bool touchMove(const ScrPoint& point, int32_t touchFlag) override;
    void touchRelease(const ScrPoint& point) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void invalidateRect(const ScrRect& area, int16_t dx, int16_t dy) override;
    void paintIfNecessary(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void paintLiveBehind(DeviceContext& context, int16_t x, int16_t y) override;
    // The whole subtree takes the flag.
    void setDirty(bool dirty) override;
    ControlList* getChildren() override;
    // Depth first from the bottom child; the window's own id is not compared.
    bool findChildById(int16_t id, CountPtr<Control>& out) override;
    // The area the window and all its descendants cover, in the parent frame.
    ScrRect& getBounds(ScrRect& out) override;
    void updateAndInvalidate(int32_t changeMask) override;
    bool focusNext() override;
    bool acceptInput() override;
    void save() override;
    void load() override;
    void hide() override;
    void show() override;
    void setHidden(bool hidden) override;
    void clearChildFocus() override;
    void focusFirst() override;

    // Appends the control as the topmost child and sets its origin to this window's absolute
    // top-left corner. Nothing is marked dirty.
    virtual void addChild(CountPtr<Control> child);
    // Removes the topmost child and marks dirty what lay under it.
    virtual void removeTopChild();
    // Removes the first entry of the control and marks dirty what lay under it.
    virtual void removeChild(CountPtr<Control> child);
    // Removes the first entry of the control; nothing is invalidated.
    virtual void removeChild(Control* child);
    virtual bool hasChild(CountPtr<Control> child);
    virtual bool hasChild(Control* child);
    // The child becomes the topmost one; false when it is not a child.
    virtual bool bringToFront(CountPtr<Control> child);

    int32_t getMaxX() { return mRect.getWidth() - 1; }
    int32_t getMaxY() { return mRect.getHeight() - 1; }
    void removeAllChildren() { mChildren.removeAll(); }
    int32_t childCount() const { return mChildren.count(); }

protected:
    bool routeTouch(const ScrPoint& point, int32_t touchFlag, bool move);
    void invalidateChildren(const ScrRect& area);

    ControlList mChildren;
};

// The modal state shared by modal windows and pads that behave modally: whether one is open and
// how many. The "Paint" handler does not clear the screen while one is open.
// gUnitState.modalActive under the toolkit's name.
extern const bool& gModalActive;
extern int32_t gModalDepth;

void enterModal();
// Does nothing when no modal state is open.
void leaveModal();
