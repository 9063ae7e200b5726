#pragma once
// The edit window of the plus-minus position tolerance (type 1): one row per coordinate, in the
// order of the projection the tolerance was made in, labelled by the current feature's
// projection. Without a Z axis the window has two rows and leaves the third part as it is.

#include "tolerances/windows/ToleranceWindow.h"

class BiDir2TolWindow : public BiDirToleranceWindow {
public:
    static constexpr int16_t kWindowId = 1028;
    static constexpr int32_t kRows = 3;

    explicit BiDir2TolWindow(const ScrRect& rect);
    ~BiDir2TolWindow() override;

    void save() override;
    bool hasZRow() const { return mRowCount == kRows; }
    // Row 0..2, column 0..4 (nominal, actual, deviation, lower, upper); null past the rows built.
    CountPtr<Control> entryBox(int32_t row, int32_t column) const;

protected:
    void fillBoxes(Tol& tolerance) override;
    void paintLabels(DeviceContext& context, const ScrRect& r) override;

private:
    CountPtr<Control> mBoxes[kRows][kColumns];
    int32_t mRowCount;
};
