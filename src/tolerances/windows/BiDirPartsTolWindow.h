#pragma once
// The edit windows of the three- and four-value tolerances: BiDir3TolWindow for type codes 3 and
// 16 (rows X, Y, Z, length), BiDir4TolWindow for 4 and 17 (a width row after them). The length
// row stands 60 below the row above it, leaving a band between position and size; without a Z
// axis the Z row is not built, the rows below move up 30 and the Z part is left as it is. Each
// row is stored and judged by its own part.

#include "tolerances/windows/ToleranceWindow.h"

class BiDirPartsTol;

class BiDirPartsTolWindow : public BiDirToleranceWindow {
public:
    static constexpr int32_t kMostRows = 5;

    ~BiDirPartsTolWindow() override;

    void save() override;
    bool hasZRow() const { return mZRow; }
    // Row by part (0 X, 1 Y, 2 Z, 3 length, 4 width), column 0..4 (nominal, actual, deviation,
    // lower, upper); null for a row not built.
    CountPtr<Control> entryBox(int32_t row, int32_t column) const;

protected:
    struct Layout {
        int32_t partCount;
        int32_t firstRowY;
        int32_t buttonY;
        // How far below the common place the headings and coordinate labels stand.
        int32_t textDrop;
        // Label heights of the length and width rows, with the Z axis.
        int32_t sizeLabelY[2];
    };
    BiDirPartsTolWindow(const ScrRect& rect, int32_t type, int32_t otherType, const Layout& layout);

    void fillBoxes(Tol& tolerance) override;
    void paintLabels(DeviceContext& context, const ScrRect& r) override;
    // The label key of a size row (3 length, 4 width) for the tolerance; null for none.
    virtual const char* sizeLabel(int32_t row, const BiDirPartsTol& tolerance) const = 0;
    // Hands the parts back to the tolerance of the window's class.
    virtual void storeParts(BiDirPartsTol& tolerance, const BiDirTol* parts) = 0;

private:
    Layout mLayout;
    bool mZRow;
    CountPtr<Control> mBoxes[kMostRows][kColumns];
};

class BiDir3TolWindow : public BiDirPartsTolWindow {
public:
    explicit BiDir3TolWindow(const ScrRect& rect);

protected:
    const char* sizeLabel(int32_t row, const BiDirPartsTol& tolerance) const override;
    void storeParts(BiDirPartsTol& tolerance, const BiDirTol* parts) override;
};

class BiDir4TolWindow : public BiDirPartsTolWindow {
public:
    explicit BiDir4TolWindow(const ScrRect& rect);

protected:
    const char* sizeLabel(int32_t row, const BiDirPartsTol& tolerance) const override;
    void storeParts(BiDirPartsTol& tolerance, const BiDirTol* parts) override;
};
