#pragma once
// The least form of a tolerance's edit window for the three- and four-value kinds (3, 4, 16 and
// 17) until the tolerance module has their windows: a window built from its rectangle with one
// value field, which loads the name of the selected feature's current tolerance, and the archive's
// metadata window as a plain window.

#include "ui/Window.h"

#include <cstdint>

class ToleranceEditStandIn : public Window {
public:
    explicit ToleranceEditStandIn(const ScrRect& rect);
    // Takes the current tolerance of the selected feature into the field.
    void load() override;
    int32_t loadCount() const { return mLoads; }
    CountPtr<Control> field() const { return mField; }

private:
    CountPtr<Control> mField;
    int32_t mLoads = 0;
};
