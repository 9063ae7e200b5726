#pragma once
// What the create windows of a circle and an arc share: the rows of the centre X, Y (Z on the
// three-dimensional class) and of the radius or diameter, the remembered values they show, and
// the round feature made from those in the plane of the current projection ("XY" for none and
// "3D"); the centre keeps all three typed coordinates. A size of 0 is refused.

#include "containers/CountPtr.h"
#include "measure/CreateFeatureWindow.h"
#include "misc/SetupSettings.h"

class Feature;

struct RoundValues {
    double x = 0.0, y = 0.0, z = 0.0;
    double size = 0.0;
    bool radius = false;  // the size is the radius, not the diameter

    double radiusLength() const { return radius ? size : size / 2.0; }
};

// Where the setup settings remember a round feature's values.
struct RoundSettings {
    double (SetupSettings::*x)() const;
    double (SetupSettings::*y)() const;
    double (SetupSettings::*z)() const;
    bool (SetupSettings::*radius)() const;
    double (SetupSettings::*size)() const;
    void (SetupSettings::*setX)(double);
    void (SetupSettings::*setY)(double);
    void (SetupSettings::*setZ)(double);
    void (SetupSettings::*setRadius)(bool);
    void (SetupSettings::*setSize)(double);

    RoundValues remembered(const SetupSettings& s) const;
    void remember(SetupSettings& s, const RoundValues& values) const;
};

class CreateRoundWindow : public CreateFeatureWindow {
protected:
    using CreateFeatureWindow::CreateFeatureWindow;

    // The X and Y boxes at step and 2 step in the box column; the window adds what it has beside
    // them before the rows below (addSizeRows).
    CountPtr<Control> addCentreRow(int32_t top, const char* labelKey);
    // The Z row at 3 step on the three-dimensional class and the size row at 4 step; the focus
    // goes to X.
    void addSizeRows(int32_t step);
    void showValues(const RoundValues& values);
    // The typed values; Z is 0 where there is no Z box.
    RoundValues typedValues() const;

    CountPtr<Control> mXBox;
    CountPtr<Control> mYBox;
    CountPtr<Control> mZBox;
    CountPtr<Control> mRadiusButton;
    CountPtr<Control> mValueBox;
};

// A new round feature of type F (its math of type Math) with the centre of values, in the plane
// of the current projection, whose code goes to code; null after "IncorrectCreateData" for a size
// of 0, or when the feature's math is not a Math.
template <class F, class Math>
Math* newRoundFeature(const RoundValues& values, CountPtr<Feature>& feature, int32_t& code);
