#pragma once
// The top left of the main screen, from the screen's left edge to the top-right pad: the title
// pane, which tells the operator what to do next, the top status bar, and under them the row of
// view-mode buttons. Any part of the program can put a message in the title while a long
// operation runs; the messages form a stack whose most recent one shows.

#include "containers/CountPtr.h"
#include "ui/FillControl.h"
#include "ui/Window.h"

#include <cstdint>

class String;

// The left edge of the top-right pad: 401 in the touch-probe machine class, 461 with the optical
// edge, else 467 plus the width of the pad's first icon.
int32_t getTopRightPadLeft();

// The title pane (window id 1025).
class MainDroTitleWindow : public Window {
public:
    explicit MainDroTitleWindow(const ScrRect& rect);
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

    // The text the pane shows when no message is pending.
    static String promptText(int32_t& fontSize);
};

class MainDroTopLeftWindow : public Window {
public:
    MainDroTopLeftWindow();

    // The mode word the main window gives its panes (view mode x 256, + 4 archived image,
    // + 2 measuring, + 1 creating).
    void setMode(int32_t modeWord);

    // The view-mode button of that mode (0, 1, 2 or 4), built or not; null for other modes.
    Control* viewButton(int32_t mode) const;

private:
    bool showButton(CountPtr<Control>& button, bool shown);

    CountPtr<Control> mButton1;
    CountPtr<Control> mButton0;
    CountPtr<Control> mButton2;
    CountPtr<Control> mButton4;
    int32_t mModeKey = 0;
};

// The title's message stack. Each call paints the title pane at once when it exists.
void pushTitleMessage(String text);
void popTitleMessage();
void clearTitleMessages();
int32_t titleMessageCount();
// The message the title shows (the last pushed); false while the stack is empty.
bool topTitleMessage(String& out);

// The board latched an optical-edge point (gLatchedPointSeen) and the title says "Last Edge".
bool hasLastEdge();
void refreshTitleForLastEdge();
