#pragma once
// The create windows of the features built in space, always "3D" whatever the projection, with
// every row on every machine class:
// - a sphere: its centre and a radius or diameter; a size of 0 is refused;
// - a plane: a point of it, its normal direction and the side of the square drawn for it; a side
//   of 0 or a direction of 0 is refused;
// - a cylinder: the two ends of its axis and a radius or diameter; a size of 0 or ends that meet
//   are refused;
// - a cone: its apex, the point of its axis at the large radius, its taper and the height of its
//   section, which ends at that point; refused unless the taper lies in [1, 90) degrees and the
//   height is not 0 and at most the apex's distance from the point.
// The sphere's and the cylinder's radius choices are stored settings.

#include "measure/CreateFeatureWindow.h"

class CreateSphereWindow : public CreateFeatureWindow {
public:
    CreateSphereWindow();
    ~CreateSphereWindow() override;

    void apply() override;
    void load() override;

private:
    CountPtr<Control> mXBox;
    CountPtr<Control> mYBox;
    CountPtr<Control> mZBox;
    CountPtr<Control> mRadiusButton;
    CountPtr<Control> mSizeBox;
};

class CreatePlaneWindow : public CreateFeatureWindow {
public:
    CreatePlaneWindow();
    ~CreatePlaneWindow() override;

    void apply() override;
    void load() override;

private:
    // Centre X, Y, Z, direction X, Y, Z, length.
    CountPtr<Control> mBoxes[7];
};

class CreateCylinderWindow : public CreateFeatureWindow {
public:
    CreateCylinderWindow();
    ~CreateCylinderWindow() override;

    void apply() override;
    void load() override;

private:
    // Start X, Y, Z, end X, Y, Z, size.
    CountPtr<Control> mBoxes[7];
    CountPtr<Control> mRadiusButton;
};

class CreateConeWindow : public CreateFeatureWindow {
public:
    CreateConeWindow();
    ~CreateConeWindow() override;

    void apply() override;
    void load() override;

private:
    // Apex X, Y, Z, large-radius point X, Y, Z, taper, height.
    CountPtr<Control> mBoxes[8];
};

// Make and list the feature of the remembered values; false after "IncorrectCreateData".
bool buildSphere();
bool buildPlane();
bool buildCylinder();
bool buildCone();

class UndoCreateSphere : public UndoCreateFeature {
public:
    // Takes gMeasuredFeature and the remembered values.
    UndoCreateSphere();
    ~UndoCreateSphere() override;

private:
    void restoreValues() override;

    double mX, mY, mZ, mSize;
    bool mRadius;
};

class UndoCreatePlane : public UndoCreateFeature {
public:
    explicit UndoCreatePlane(const CountPtr<Feature>& feature);
    ~UndoCreatePlane() override;

private:
    void restoreValues() override;

    double mValues[7];
};

class UndoCreateCylinder : public UndoCreateFeature {
public:
    explicit UndoCreateCylinder(const CountPtr<Feature>& feature);
    ~UndoCreateCylinder() override;

private:
    void restoreValues() override;

    double mValues[7];
    bool mRadius;
};

class UndoCreateCone : public UndoCreateFeature {
public:
    explicit UndoCreateCone(const CountPtr<Feature>& feature);
    ~UndoCreateCone() override;

private:
    void restoreValues() override;

    double mValues[8];
};
