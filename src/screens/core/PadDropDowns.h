#pragma once
// The choosers that hang below three of the top-right pad's buttons: optical-edge probe type,
// projection and user coordinate system (the magnification's is the video's,
// video/windows/MagnificationChooser.h, built of the pieces below). Each lists its choices as
// stacked boxes with the current one highlighted, takes one touch, applies the choice and closes
// itself by running its pad button's press command again (which closes an open chooser); QUIT
// closes it without a choice. A touch beyond the chooser's grown rectangle is refused and the
// chooser stays.
//
// The optical-edge chooser covers the pad button as well once placed; the rectangle that place
// pushes on gModalRects is taken out again by identity whenever the chooser goes, however it goes.

#include "containers/CountPtr.h"
#include "module/BusName.h"
#include "ui/ModalWindow.h"

#include <cstdint>

class ScrRect;

// The choosers' shared pieces: the key that closes one, the colour scheme of the current choice
// and the shading of a row's box.
constexpr int32_t kChooserQuitKey = 19;
constexpr int32_t kChooserCurrentScheme = 4;
constexpr int32_t kChooserShading = 5;
// Runs a pad button's command (with empty lists), which closes its open chooser.
void runPadCommand(CommandName name);
// A row's box in a scheme's colours.
void schemeBox(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t scheme);
// The rectangle of origin and size, copied into the chooser and pushed on the modal stack.
CountPtr<ScrRect> pushPlacedRect(Control& chooser, int32_t left, int32_t top, int32_t width, int32_t height);
// Takes a placed rectangle back out of gModalRects by identity and forgets it.
void withdrawRect(CountPtr<ScrRect>& rect);
// The row picked at y in a list from top to bottom: the last at or below its bottom, the first at
// or above its top, otherwise the row of rows of the height laid from rowsTop.
int32_t pickedRow(int32_t y, int32_t top, int32_t bottom, int32_t rowsTop, int32_t height, int32_t count);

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

// Applies an optical-edge probe type (0 to 3). While a program runs or a measurement holds points
// only a type of the present family is taken: 0 and 1 with the optical edge active, else 2 and 3;
// another is refused with "NoMixedProbes". False when refused.
bool selectOeProbe(int32_t type);

// The open modal chooser (held by its press command while it runs) and the two kept ones.
extern CountPtr<Control> gProjectionDropDown;
extern CountPtr<Control> gRefFrameDropDown;
extern CountPtr<Control> gOeProbeDropDown;
