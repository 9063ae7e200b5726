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

// What the two windows share: the Relative row, the Ok, Cancel and Here buttons, their keys and
// touches and the panel.
class GotoWindow : public ModalWindow {
public:
    ~GotoWindow() override;

    // ENTER and FINISH move and close, CANCEL and QUIT close; the boxes take their keys first.
    bool keyPress(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    // Saves, then moves.
    virtual void gotoPosition() = 0;

protected:
    GotoWindow(int32_t height, int16_t relativeTop);
    // The boxes show where the stage stands.
    virtual void fillHere() = 0;

    CountPtr<Control> mRelative;
    CountPtr<Control> mOk;
    CountPtr<Control> mCancel;
    CountPtr<Control> mHere;
};

class GotoPositionWindow : public GotoWindow {
public:
    static constexpr int32_t kHeight = 235;

    GotoPositionWindow();
    ~GotoPositionWindow() override;

    // The boxes to and from the remembered values.
    void save() override;
    void load() override;
    // X, Y and Z (those under CNC) to the typed target; Q stays.
    void gotoPosition() override;

private:
    void fillHere() override;

    CountPtr<Control> mBoxes[3];  // X, Y, Z; empty for an axis not under CNC
};

class GotoRotaryPositionWindow : public GotoWindow {
public:
    static constexpr int32_t kHeight = 175;

    GotoRotaryPositionWindow();
    ~GotoRotaryPositionWindow() override;

    void save() override;
    void load() override;
    // Q alone to the typed angle the short way; no step is recorded.
    void gotoPosition() override;

    // The angle of the same direction as target within half a turn of current; a difference of
    // exactly half a turn is kept.
    static double nearestQAngle(double target, double current);

private:
    void fillHere() override;

    CountPtr<Control> mBox;
};

// The four-axis absolute move to a part position and a Q angle; false, with nothing sent, when
// the counts cannot be made.
bool gotoPartPosition(const PosVec& part, double q);

// The Goto Position window, and the rotary one on a machine with Q axis CNC; each run until it
// closes.
void openGotoPositionDialog();
void openGotoRotaryDialog();

// The four-axis move to the part position shown now, and to the centre of the last feature (a
// message box when it has none); each recorded as a step while a program is taught.
void gotoHere();
void gotoSelectedFeature();

int32_t gotoPositionDialogCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t gotoRotaryDialogCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t gotoHereCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t gotoSelectedFeatureCommand(ParamList& input, ParamList& output, ParamList& registered);
