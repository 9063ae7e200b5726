#pragma once
// The user-interface toolkit: everything on the touch screen is a Control in one tree below the
// desktop. Words used here:
// - parent frame: the coordinates of the window that holds a control; a control's rectangle is
//   given in it, and the window's own top-left corner is its (0, 0);
// - origin: the absolute screen position of the parent frame, taken when the control is added;
// - dirty: the control must be drawn again at the next "Paint If Necessary";
// - paint mode: 0 for ordinary painting, 1 for the live-position update "Paint DRO Update";
// - touch flag: the third value of a touch sample, handed on unchanged.
//
// The screen is retained: a control marks itself dirty and counts a paint request with
// gPaintScheduler, and the paint events draw what is dirty. The base class answers every
// operation the way a passive element needs it: it takes no input, draws nothing and holds no
// value. Controls live on the heap and are shared through CountPtr<Control>.

#include "containers/CountPtr.h"
#include "containers/DeQueue.h"
#include "graphicsapi/core/Forward.h"
#include "graphicsapi/core/ScrPoint.h"
#include "graphicsapi/core/ScrRect.h"
#include "string/QuickString.h"
#include "string/String.h"

#include <cstdint>

class Control;

using ControlList = DeQueue<CountPtr<Control>>;

class Control {
public:
    Control();
    Control(const ScrRect& rect, int16_t id);
    Control(const Control& other);
    Control& operator=(const Control& other);

    virtual ~Control();
    // Does not mark the control dirty.
    virtual void setRect(const ScrRect& rect);
    virtual bool keyPress(int32_t key);
    virtual void keyRelease(int32_t key);
    virtual bool touchPress(const ScrPoint& point, int32_t touchFlag);
    virtual bool touchMove(const ScrPoint& point, int32_t touchFlag);
    virtual void touchRelease(const ScrPoint& point);
    // (x, y) is the absolute screen position of the parent frame's (0, 0).
    virtual void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode);
    // The area is in some frame F; (dx, dy) turns the parent frame into F.
    virtual void invalidateRect(const ScrRect& area, int16_t dx, int16_t dy);
    virtual void paintIfNecessary(DeviceContext& context, int16_t x, int16_t y, int32_t mode);
    // The live update of a control behind a box: only the live values paint (none by default).
    virtual void paintLiveBehind(DeviceContext&, int16_t, int16_t) {}
    virtual ScrRect* getRect();
    virtual void setDirty(bool dirty);
    virtual bool isDirty();
    virtual int16_t getId();
    virtual void setId(int16_t id);
    // Non-null only for a control with children.
    virtual ControlList* getChildren();
    virtual bool findChildById(int16_t id, CountPtr<Control>& out);
    virtual ScrRect& getBounds(ScrRect& out);
    virtual bool acceptsInvalidate();
    // Whether a change (a mask chosen by the screens) concerns what the control shows.
    virtual bool update(int32_t changeMask);
    virtual void updateAndInvalidate(int32_t changeMask);
    // Does not mark the control dirty.
    virtual void setFocus(bool focused);
    virtual bool hasFocus();
    virtual bool focusNext();
    virtual bool canFocus();
    // Commits pending typed input.
    virtual bool acceptInput();
    virtual void setValueText(const QuickString& text);
    virtual QuickString getValueText();
    virtual void setValue(double value);
    virtual double getValue();
    virtual void save();
    virtual void load();
    // Hiding and showing flush the paint scheduler but count no request of their own.
    virtual void hide();
    virtual void show();
    virtual bool isHidden();
    virtual void setHidden(bool hidden);
    virtual void setMode(int32_t mode);
    virtual int32_t getMode();
    virtual void setChecked(bool checked);
    virtual bool isChecked();
    virtual void setText(const String& text);
    // Whole pixels from a point of the parent frame to the rectangle; 0 inside or on the edge.
    virtual uint32_t distanceTo(const ScrPoint& point);
    virtual void clearChildFocus();
    virtual void focusFirst();
    virtual void setOrigin(int16_t x, int16_t y);
    virtual int16_t getOriginX();
    virtual int16_t getOriginY();
    virtual bool isFullScreen();

    // Controls compare by identity, so list removal and CountPtr equality mean "the same control".
    bool operator==(const Control& other) const { return this == &other; }
    bool operator!=(const Control& other) const { return this != &other; }

    void init(const ScrRect& rect, int16_t id, bool dirty, bool focused, bool hidden, int16_t originX, int16_t originY);
    void copyFrom(Control& other);

protected:
    ScrRect mRect;
    bool mDirty = true;
    int16_t mId = 0;
    bool mFocused = false;
    bool mHidden = false;
    int16_t mOriginX = 0;
    int16_t mOriginY = 0;
};

class ParamList;

// A bitmap answered in a cell: a pointer cell, or a long 0 for none (a long cannot hold an
// address on a 64-bit host, so a non-zero long is refused with ParamError).
void* readBitmapAnswer(ParamList& output, uint32_t index);

// Asks a named command for a bitmap: the id goes in as a short in cell 0; the command answers
// the bitmap in cell 0 (readBitmapAnswer) and the name of a command to run after painting as a
// text pointer in cell 1, which is copied into paintCommand. An empty name asks nothing. An
// answer that cannot be read is logged and counts as no bitmap and no paint command.
ScrBitmap* fetchBitmapByCommand(int16_t id, const QuickString& command, QuickString& paintCommand);
