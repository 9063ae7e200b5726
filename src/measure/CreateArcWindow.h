#pragma once
// The create window of an arc: the circle window's rows widened by a second column of the start
// and end angles. The arc's ends lie on the circle at the two angles in the plane of the current
// projection ("XY" for none and "3D"). A size of 0 is refused.

#include "measure/CreateRoundWindow.h"

class CreateArcWindow : public CreateRoundWindow {
public:
    CreateArcWindow();
    ~CreateArcWindow() override;

    void apply() override;
    void load() override;

private:
    CountPtr<Control> mStartBox;
    CountPtr<Control> mEndBox;
};

bool buildArc();

class UndoCreateArc : public UndoCreateFeature {
public:
    UndoCreateArc();
    ~UndoCreateArc() override;

private:
    void restoreValues() override;

    RoundValues mValues;
    double mStart, mEnd;
};
