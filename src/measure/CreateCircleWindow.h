#pragma once
// The create window of a circle: centre X, Y (Z on the three-dimensional class) and a radius or
// diameter. The circle lies in the plane of the current projection ("XY" for none and "3D"); the
// centre keeps all three typed coordinates. A size of 0 is refused.

#include "measure/CreateFeatureWindow.h"

class CreateCircleWindow : public CreateFeatureWindow {
public:
    CreateCircleWindow();
    ~CreateCircleWindow() override;

    void apply() override;
    void load() override;

private:
    CountPtr<Control> mXBox;
    CountPtr<Control> mYBox;
    CountPtr<Control> mZBox;
    CountPtr<Control> mRadiusButton;
    CountPtr<Control> mValueBox;
};

// Makes and lists the circle of the remembered values; false after "IncorrectCreateData".
bool buildCircle();

class UndoCreateCircle : public UndoCreateFeature {
public:
    // Takes gMeasuredFeature and the remembered values it was made from.
    UndoCreateCircle();
    ~UndoCreateCircle() override;

private:
    void restoreValues() override;

    double mX, mY, mZ, mValue;
    bool mRadius;
};
