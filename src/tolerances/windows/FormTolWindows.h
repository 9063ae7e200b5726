#pragma once
// The edit windows of the four form tolerances: the actual form error (read only) beside the
// zone the operator types, both coloured by the result. They differ only in the type code they
// take and whether the zone box takes the sign key (circularity does not).

#include "tolerances/windows/ToleranceWindow.h"

class FormToleranceWindow : public ToleranceWindow {
public:
    ~FormToleranceWindow() override;

    void save() override;
    CountPtr<Control> actualBox() const { return mActual; }
    CountPtr<Control> zoneBox() const { return mZone; }

protected:
    FormToleranceWindow(const ScrRect& rect, int32_t type, int32_t zoneEditType, int32_t maxLength);
    void fillBoxes(Tol& tolerance) override;
    void paintLabels(DeviceContext& context, const ScrRect& r) override;
    // The headings over the actual and the zone.
    static void paintZoneLabels(DeviceContext& context, const ScrRect& r);

    CountPtr<Control> mActual;
    CountPtr<Control> mZone;
};

class FormTolWindow : public FormToleranceWindow {
public:
    explicit FormTolWindow(const ScrRect& rect);
};

class StraightnessTolWindow : public FormToleranceWindow {
public:
    explicit StraightnessTolWindow(const ScrRect& rect);
};

class CylindricityTolWindow : public FormToleranceWindow {
public:
    explicit CylindricityTolWindow(const ScrRect& rect);
};

class FlatnessTolWindow : public FormToleranceWindow {
public:
    explicit FlatnessTolWindow(const ScrRect& rect);
};
