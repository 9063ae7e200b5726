#pragma once
// The create window of a line, with two faces by machine class. Two-dimensional: a start point,
// an angle and a length, the line always in "XY"; a length of 0 is refused. Three-dimensional:
// the start and end points in two columns; the line takes the current projection ("XY" for none)
// and lies at the mean depth of the two points; points that meet in the projection plane (in
// space under "3D") are refused.

#include "measure/CreateFeatureWindow.h"

class CreateLineWindow : public CreateFeatureWindow {
public:
    CreateLineWindow();
    ~CreateLineWindow() override;

    void apply() override;
    void load() override;

private:
    CountPtr<Control> mXBox;
    CountPtr<Control> mYBox;
    CountPtr<Control> mThetaBox;
    CountPtr<Control> mLengthBox;
    CountPtr<Control> mStartXBox;
    CountPtr<Control> mStartYBox;
    CountPtr<Control> mStartZBox;
    CountPtr<Control> mEndXBox;
    CountPtr<Control> mEndYBox;
    CountPtr<Control> mEndZBox;
};

bool buildLine();

class UndoCreateLine : public UndoCreateFeature {
public:
    explicit UndoCreateLine(const CountPtr<Feature>& feature);
    ~UndoCreateLine() override;

private:
    void restoreValues() override;

    // Start and end on the three-dimensional class; X, Y, Z in the first three otherwise.
    double mValues[6];
    double mTheta;
    double mLength;
};
