#pragma once
// Three modal windows that take a few typed values: RotateAxisWindow turns the coordinate system
// about a machine axis picked on a picture by a typed angle (a skew line at that angle in the
// plane across the axis), OffsetLineWindow and OffsetPlaneWindow store an offset on the current
// feature (a setup axis or coordinate plane, and the offset values). FINISH applies, QUIT and a
// touch outside the window leave everything as it was.
//
// Commands: "Rotate Axis" (three-dimensional class only), "Offset Line", "Offset Plane".

#include <cstdint>

#include "containers/CountPtr.h"
#include "ui/ModalWindow.h"

class ParamList;
struct ScrBitmap;

class RotateAxisWindow : public ModalWindow {
public:
    RotateAxisWindow();
    ~RotateAxisWindow() override;

    bool keyPress(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

    // 0 X, 1 Y, 2 Z.
    int32_t getAxis() const { return mAxis; }
    ScrBitmap* axisPicture() const;

private:
    int32_t mAxis = 0;
    CountPtr<Control> mAngleBox;
};

// What the two offset windows share: a sunken panel, the selector and the value boxes, and
// FINISH handing the values to the current feature.
class OffsetWindow : public ModalWindow {
public:
    ~OffsetWindow() override;
    bool keyPress(int32_t key) override;

protected:
    OffsetWindow(const ScrRect& rect, const char* selectorLabel, const char* const* choices, int32_t boxes);

    CountPtr<Control> mSelector;
    CountPtr<Control> mBoxes[3];
    int32_t mBoxCount;
};

class OffsetLineWindow : public OffsetWindow {
public:
    OffsetLineWindow();
    ~OffsetLineWindow() override;
};

class OffsetPlaneWindow : public OffsetWindow {
public:
    OffsetPlaneWindow();
    ~OffsetPlaneWindow() override;
};

void registerRotateOffsetCommands();
// Each window run until it closes; the rotation only on the three-dimensional class.
void openRotateAxisWindow();
void openOffsetLineWindow();
void openOffsetPlaneWindow();

int32_t rotateAxisCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t offsetLineCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t offsetPlaneCommand(ParamList& input, ParamList& output, ParamList& registered);
