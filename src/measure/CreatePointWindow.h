#pragma once
// The create window of a point: X, Y and, with a Z axis, Z. Any values make a point; without a Z
// axis the point has Z 0 and the remembered Z stays as it was. The point takes the current
// projection ("XY" for none).

#include "measure/CreateFeatureWindow.h"

class CreatePointWindow : public CreateFeatureWindow {
public:
    CreatePointWindow();
    ~CreatePointWindow() override;

    void apply() override;
    void load() override;

private:
    CountPtr<Control> mXBox;
    CountPtr<Control> mYBox;
    CountPtr<Control> mZBox;
};

bool buildPoint();

class UndoCreatePoint : public UndoCreateFeature {
public:
    explicit UndoCreatePoint(const CountPtr<Feature>& feature);
    ~UndoCreatePoint() override;

private:
    void restoreValues() override;

    double mX, mY, mZ;
};
