#pragma once
// The drop-downs of the top-right pad in their least form: a white framed column under the pad
// button that opened it. The magnification and projection drop-downs run modally and close on
// a key (ENTER to QUIT) or a touch outside; the coordinate-system and probe-mode drop-downs stay
// on the desktop until their button is pressed again. Each is held in its global while open.

#include "containers/CountPtr.h"
#include "ui/ModalWindow.h"

class MagDropDownWindow : public ModalWindow {
public:
    MagDropDownWindow();
    ~MagDropDownWindow() override;
    bool keyPress(int32_t key) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
};

class ProjectionDropDownWindow : public ModalWindow {
public:
    ProjectionDropDownWindow();
    ~ProjectionDropDownWindow() override;
    bool keyPress(int32_t key) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
};

class RefFrameDropDownWindow : public Window {
public:
    RefFrameDropDownWindow();
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
};

class OeProbeDropDownWindow : public Window {
public:
    OeProbeDropDownWindow();
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
};

// Held while open (the coordinate-system and probe-mode ones for the life of the program).
extern CountPtr<Control> gMagDropDown;
extern CountPtr<Control> gProjectionDropDown;
extern CountPtr<Control> gRefFrameDropDown;
extern CountPtr<Control> gOeProbeDropDown;
