#pragma once
// The create windows of a slot and of a rectangle, twins: a centre (Z on the three-dimensional
// class), the angle of the long axis, the length and the width. The feature lies in the plane of
// the current projection ("XY" for none and "3D"). A slot is refused when its width is 0 or not
// below its length; a rectangle when its width is 0 or above its length (a square is one).

#include "measure/CreateFeatureWindow.h"

class SetupSettings;

// Where a twin keeps its remembered X, Y, Z, theta, L and W.
struct CentreLineValues {
    double (SetupSettings::*get[6])() const;
    void (SetupSettings::*set[6])(double);
};

class CreateCentreLineWindow : public CreateFeatureWindow {
public:
    ~CreateCentreLineWindow() override;

    void apply() override;
    void load() override;

protected:
    CreateCentreLineWindow(bool rectangle, const char* titleKey, const char* pluralKey);

private:
    bool mRectangle;
    // X, Y, Z, theta, length, width.
    CountPtr<Control> mBoxes[6];
};

class CreateSlotWindow : public CreateCentreLineWindow {
public:
    CreateSlotWindow();
};

class CreateRectangleWindow : public CreateCentreLineWindow {
public:
    CreateRectangleWindow();
};

// Make and list the feature of the remembered values; false after "IncorrectCreateData".
bool buildSlot();
bool buildRectangle();

class UndoCreateCentreLine : public UndoCreateFeature {
public:
    ~UndoCreateCentreLine() override;

protected:
    // Takes gMeasuredFeature and the twin's remembered values.
    explicit UndoCreateCentreLine(bool rectangle);

private:
    void restoreValues() override;

    bool mRectangle;
    double mValues[6];
};

class UndoCreateSlot : public UndoCreateCentreLine {
public:
    UndoCreateSlot() : UndoCreateCentreLine(false) {}
};

class UndoCreateRectangle : public UndoCreateCentreLine {
public:
    UndoCreateRectangle() : UndoCreateCentreLine(true) {}
};
