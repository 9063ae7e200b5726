#pragma once
// The edit window of the plus-minus position tolerance (type 1): one row per coordinate, in the
// order of the projection the tolerance was made in, labelled by the current feature's
// projection. Without a Z axis the window has two rows and leaves the third part as it is.
//
// BiDir2WithSizeTolWindow (type 2) adds the size row below them, named by the radius/diameter
// button ("r" while the size is a radius, "D" while a diameter), which converts the size.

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
    BiDir2TolWindow(const ScrRect& rect, int16_t id, int32_t type);
    void fillBoxes(Tol& tolerance) override;
    void paintLabels(DeviceContext& context, const ScrRect& r) override;
    // The coordinate rows from the parts, each row coloured by its own part's result.
    void showRows(const BiDirTol (&parts)[kRows]);
    // What was typed into the parts; without a Z row the third part is left as it is.
    void saveRows(BiDirTol (&parts)[kRows]);

    int32_t mRowCount;

private:
    CountPtr<Control> mBoxes[kRows][kColumns];
};

class BiDir2WithSizeTolWindow : public BiDir2TolWindow {
public:
    explicit BiDir2WithSizeTolWindow(const ScrRect& rect);
    ~BiDir2WithSizeTolWindow() override;

    void save() override;
    // Column 0..4 of the size row.
    CountPtr<Control> sizeBox(int32_t column) const;

protected:
    void fillBoxes(Tol& tolerance) override;
    void convertSize() override;

private:
    CountPtr<Control> mSizeBoxes[kColumns];
};
