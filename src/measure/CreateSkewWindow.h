#pragma once
// The create window of a skew line: one angle. FINISH lays a line of length 2 through the origin
// at that angle in "XY", lists and records it, and skews the coordinate system on it, undone as
// one operation. The rotate-axis window builds its skew lines the same way in any plane.

#include "measure/CreateFeatureWindow.h"

class CreateSkewWindow : public CreateFeatureWindow {
public:
    CreateSkewWindow();
    ~CreateSkewWindow() override;

    void apply() override;
    void load() override;

private:
    CountPtr<Control> mAngleBox;
};

// The skew line at the angle (radians, from the plane's first axis toward its second) in the
// plane of code 1 "YZ", 2 "ZX" or 3 "XY": listed, undoable, recorded, then the system skewed on
// it. False after "MeasurementFailure" when the skew failed (the line stays, undoable), and
// false when the list did not take it.
bool buildSkewLine(double angle, int32_t projection);
// buildSkewLine inside an undo group that is closed on both outcomes.
bool createSkewLine(double angle, int32_t projection);

class UndoCreateSkew : public UndoCreateFeature {
public:
    // Takes gMeasuredFeature and the remembered angle.
    UndoCreateSkew();
    ~UndoCreateSkew() override;

private:
    void restoreValues() override;
    void reopen() override;

    double mAngle;
};
