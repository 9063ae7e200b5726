#pragma once
// The edit windows of the three angle tolerances: one row of nominal, actual, deviation and
// lower and upper zone (or limit), in radians shown as the display settings ask. They differ only
// in the type code they take and the edit types of their boxes.

#include "tolerances/windows/ToleranceWindow.h"

class AngleToleranceWindow : public BiDirToleranceWindow {
public:
    ~AngleToleranceWindow() override;

    void save() override;
    // Column 0..4 (nominal, actual, deviation, lower, upper).
    CountPtr<Control> entryBox(int32_t column) const;

protected:
    // editTypes: the five columns' edit types.
    AngleToleranceWindow(const ScrRect& rect, int32_t type, const int32_t (&editTypes)[kColumns]);
    void fillBoxes(Tol& tolerance) override;
    void paintLabels(DeviceContext& context, const ScrRect& r) override;

private:
    CountPtr<Control> mBoxes[kColumns];
};

class AngleTolWindow : public AngleToleranceWindow {
public:
    explicit AngleTolWindow(const ScrRect& rect);
};

class LineAngleTolWindow : public AngleToleranceWindow {
public:
    explicit LineAngleTolWindow(const ScrRect& rect);
};

class ConeAngleTolWindow : public AngleToleranceWindow {
public:
    explicit ConeAngleTolWindow(const ScrRect& rect);
};
