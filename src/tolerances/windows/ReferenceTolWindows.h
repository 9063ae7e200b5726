#pragma once
// The edit windows of the tolerances judged against a reference feature: the actual (read only),
// the zone and the reference feature's id, which the operator types (3 digits; any id is stored
// as typed, and an id of no feature is the evaluation's to handle). Touches reach the boxes in
// every view; keys and paint only in the tolerance view.

#include "tolerances/windows/FormTolWindows.h"

class ReferenceToleranceWindow : public FormToleranceWindow {
public:
    ~ReferenceToleranceWindow() override;

    void save() override;
    CountPtr<Control> referenceBox() const { return mReference; }

protected:
    ReferenceToleranceWindow(const ScrRect& rect, int32_t type);
    void fillBoxes(Tol& tolerance) override;
    void paintLabels(DeviceContext& context, const ScrRect& r) override;

private:
    CountPtr<Control> mReference;
};

class PerpendicularityTolWindow : public ReferenceToleranceWindow {
public:
    explicit PerpendicularityTolWindow(const ScrRect& rect);
};

class ParallelismTolWindow : public ReferenceToleranceWindow {
public:
    explicit ParallelismTolWindow(const ScrRect& rect);
};

class CoplanarityTolWindow : public ReferenceToleranceWindow {
public:
    explicit CoplanarityTolWindow(const ScrRect& rect);
};

class RunoutTolWindow : public ReferenceToleranceWindow {
public:
    explicit RunoutTolWindow(const ScrRect& rect);
};

class ConcentricityTolWindow : public ReferenceToleranceWindow {
public:
    explicit ConcentricityTolWindow(const ScrRect& rect);
};
