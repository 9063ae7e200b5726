#pragma once
// The choosers that hang below four of the top-right pad's buttons: magnification, optical-edge
// probe type, projection and user coordinate system. Each lists its choices as stacked boxes with
// the current one highlighted, takes one touch, applies the choice and closes itself by running
// its pad button's press command again (which closes an open chooser); QUIT closes it without a
// choice. A touch beyond the chooser's grown rectangle is refused and the chooser stays.
//
// The magnification and optical-edge choosers cover the pad button as well once placed; the
// rectangle that place pushes on gModalRects is taken out again by identity whenever the chooser
// goes, however it goes.

#include "containers/CountPtr.h"
#include "ui/ModalWindow.h"

class ScrRect;

class MagDropDownWindow : public ModalWindow {
public:
    MagDropDownWindow();
    ~MagDropDownWindow() override;
    // The final rectangle over the pad button and one row per magnification.
    void place();
    bool keyPress(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void close(bool repaint) override;

private:
    void closeByCommand();

    int32_t mRowHeight = 54;
    CountPtr<ScrRect> mPlacedRect;
};

class OeProbeDropDownWindow : public Window {
public:
    OeProbeDropDownWindow();
    ~OeProbeDropDownWindow() override;
    void place();
    // Takes the placed rectangle back out of gModalRects; the press command calls it when the
    // chooser leaves the desktop.
    void withdraw();
    bool keyPress(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

private:
    CountPtr<ScrRect> mPlacedRect;
};

class ProjectionDropDownWindow : public ModalWindow {
public:
    ProjectionDropDownWindow();
    ~ProjectionDropDownWindow() override;
    bool keyPress(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
};

class RefFrameDropDownWindow : public Window {
public:
    RefFrameDropDownWindow();
    bool keyPress(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
};

// Applies an optical-edge probe type (0 to 3). While a program runs or a measurement is under
// way only a type of the present family is taken: 0 and 1 with the optical edge active, else 2
// and 3. False when refused.
bool selectOeProbe(int32_t type);

// The open modal choosers (held by their press commands while they run) and the two kept ones.
extern CountPtr<Control> gMagDropDown;
extern CountPtr<Control> gProjectionDropDown;
extern CountPtr<Control> gRefFrameDropDown;
extern CountPtr<Control> gOeProbeDropDown;
