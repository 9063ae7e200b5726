#pragma once
// The 3D error compensation page of a full three-dimensional machine: the error map's enable, its
// axes' stacking order and its X, Y, Z offsets (millimetres, shown in the display unit), and the
// import and export of the map's tables through the USB drive. The tables themselves come only
// from the imported file; the page's save writes them with the values shown.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

class SetupCenter3DErrorCompWindow : public SetupPage {
public:
    SetupCenter3DErrorCompWindow();

    void save() override;
    void load() override;

    Control* enableBox() const { return part(mEnable); }
    Control* orderChoice() const { return part(mOrder); }
    Control* offsetBox(int32_t axis) const { return axis >= 0 && axis < 3 ? part(mOffsets[axis]) : nullptr; }

private:
    static Control* part(const CountPtr<Control>& control) { return control.isValid() ? &*control : nullptr; }

    CountPtr<Control> mEnable;
    CountPtr<Control> mOrder;
    CountPtr<Control> mOffsets[3];
};

CountPtr<Control> makeErrorMapPage();
