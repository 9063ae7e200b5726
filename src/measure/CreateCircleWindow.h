#pragma once
// The create window of a circle: the rows of a round feature (CreateRoundWindow) and nothing
// more.

#include "measure/CreateRoundWindow.h"

class CreateCircleWindow : public CreateRoundWindow {
public:
    CreateCircleWindow();
    ~CreateCircleWindow() override;

    void apply() override;
    void load() override;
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

    RoundValues mValues;
};
