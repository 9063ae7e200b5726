#pragma once
// The Teach Probe window of a three-dimensional touch-probe machine: a small modal window in which
// the operator picks the current tip of the current holder (page 0, the holder's selector), edits
// its offset and diameter and starts teaching (page 1, the holder's properties), and follows a
// running qualification. The holder draws the tabs and the selector and builds the properties
// page; the window routes keys, touches and painting. At most one is open: gProbeWindow.

#include "ui/ModalWindow.h"

class ProbeWindow : public ModalWindow {
public:
    // 280 x 260 centred on the screen; registers itself in gProbeWindow.
    ProbeWindow();
    ~ProbeWindow() override;

    bool keyPress(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    bool touchMove(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    // Saves the holders, ends the holder's teaching and the title messages; the next opening
    // shows page 0. Always repaints what lies below.
    void close(bool repaint) override;

    // Page 0 for 0, page 1 for anything else, rebuilt by the current holder and repainted.
    void showPage(int32_t page);
    // Ends the window normally: the edits kept, an unqualified tip taught next.
    void accept();
    void repaintNow();

private:
    // The holder's selector: true when it took the point (window pixels).
    bool selectorTakes(const ScrPoint& point, int32_t touchFlag);
};

// The open probe window; null when none is open.
extern ProbeWindow* gProbeWindow;

// The window made on gProbeWindowPage and put on the desktop; empty while one is open or
// without a desktop.
CountPtr<Control> openProbeWindow();
// Opens the window and runs it modally; returns when it closes.
void runProbeWindow();
