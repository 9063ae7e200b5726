#pragma once
// Moving a CNC stage to a position the operator names: the go-to window (X, Y and Z typed,
// absolute or relative to where the stage stands), the rotary window (Q alone, the short way
// round), the current position and the centre of the selected feature. Every move but the rotary
// one is handed to the program manager as a go-to step, which it keeps only while recording.
//
// Typed values are millimetres and radians (the boxes' value text; the boxes show the display
// unit), remembered in gCncSettings while the program runs. A move whose counts cannot be made
// (no coordinate system, a resolution of 0, a value that is not finite) sends nothing and
// records nothing.

#include "containers/CountPtr.h"
#include "ui/ModalWindow.h"

#include <cstdint>

class ParamList;
class PosVec;

class GotoPositionWindow : public ModalWindow {
public:
    static constexpr int32_t kWidth = 400;
    static constexpr int32_t kHeight = 235;

    GotoPositionWindow();
    ~GotoPositionWindow() override;

    bool keyPress(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    // The boxes to and from the remembered values.
    void save() override;
    void load() override;
    // Saves, then moves X, Y and Z (those under CNC) to the typed target; Q stays.
    void gotoPosition();

private:
    void fillHere();

    CountPtr<Control> mBoxes[3];  // X, Y, Z; empty for an axis not under CNC
    CountPtr<Control> mRelative;
    CountPtr<Control> mOk;
    CountPtr<Control> mCancel;
    CountPtr<Control> mHere;
};

class GotoRotaryPositionWindow : public ModalWindow {
public:
    static constexpr int32_t kWidth = 400;
    static constexpr int32_t kHeight = 175;

    GotoRotaryPositionWindow();
    ~GotoRotaryPositionWindow() override;

    bool keyPress(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void save() override;
    void load() override;
    // Saves, then turns Q alone to the typed angle the short way; no step is recorded.
    void gotoPosition();

    // The angle of the same direction as target within half a turn of current; a difference of
    // exactly half a turn is kept.
    static double nearestQAngle(double target, double current);

private:
    CountPtr<Control> mBox;
    CountPtr<Control> mRelative;
    CountPtr<Control> mOk;
    CountPtr<Control> mCancel;
    CountPtr<Control> mHere;
};

// The four-axis absolute move to a part position and a Q angle; false, with nothing sent, when
// the counts cannot be made.
bool gotoPartPosition(const PosVec& part, double q);

int32_t gotoPositionDialogCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t gotoRotaryDialogCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t gotoHereCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t gotoSelectedFeatureCommand(ParamList& input, ParamList& output, ParamList& registered);
