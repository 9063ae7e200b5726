/*
 * Edits a position tolerance as rows of five boxes, one row per coordinate, and in the derived
 * window a size row below them. Filling evaluates the tolerance, copies its parts into an array
 * and shows each part in its row. Saving goes the other way: the parts are copied out, changed
 * from the boxes and handed back together through setValues, after which the tolerance is
 * evaluated. The row count is fixed at construction and bounds every loop over the coordinate
 * rows.
 */
#include "tolerances/windows/BiDir2TolWindow.h"

#include "misc/SystemConfig.h"
#include "tolerances/core/BiDir2Tol.h"
#include "tolerances/core/BiDir2WithSizeTol.h"

namespace {

constexpr int32_t kBiDir2RowTop[] = {30, 60, 90};
constexpr int32_t kBiDir2BoxWidth = 110;
constexpr int32_t kBiDir2MaxLength = 14;
constexpr int32_t kBiDir2Length = 10;
// The size row's top with and without the Z row.
constexpr int32_t kSizeTop = 150;
constexpr int32_t kSizeTopWithoutZ = 120;

// The step of 112 leaves 2 between boxes 110 wide: the first starts at 25 + 40 = 65, the second at
// 177.
int32_t biDir2ColumnX(int32_t column) { return 25 + 112 * column; }

}  // namespace

BiDir2TolWindow::BiDir2TolWindow(const ScrRect& rect) : BiDir2TolWindow(rect, kWindowId, kTolTypeBiDir2) {}

// The Z axis setting is read once here, so a later change does not alter a window already built.
BiDir2TolWindow::BiDir2TolWindow(const ScrRect& rect, int16_t id, int32_t type)
    : BiDirToleranceWindow(rect, id, type), mRowCount(gSystemConfig.isZAxisEnabled() ? 3 : 2)
{
    for (int32_t row = 0; row < mRowCount; ++row) {
        for (int32_t column = 0; column < kColumns; ++column) {
            // The limits button belongs to the whole window, so it is added once, above the lower
            // column of the first row.
            if (row == 0 && column == 3)
                addLimitsButton(biDir2ColumnX(3) + 35, kBiDir2RowTop[0] - 35);
            const bool editable = column == 0 || column >= 3;
            mBoxes[row][column] = addBox(biDir2ColumnX(column) + 40, kBiDir2RowTop[row], kBiDir2BoxWidth, kBiDir2Length,
                                         kBiDir2MaxLength, editable);
        }
    }
}

BiDir2TolWindow::~BiDir2TolWindow() = default;

CountPtr<Control> BiDir2TolWindow::entryBox(int32_t row, int32_t column) const
{
    // The test is against the rows built, not kRows: without a Z axis, row 2 is refused.
    if (row < 0 || row >= mRowCount || column < 0 || column >= kColumns)
        return CountPtr<Control>();
    return mBoxes[row][column];
}

void BiDir2TolWindow::showRows(const BiDirTol (&parts)[kRows])
{
    for (int32_t row = 0; row < mRowCount; ++row)
        showRow(mBoxes[row], parts[row], parts[row].getResult() == kTolPass);
}

void BiDir2TolWindow::saveRows(BiDirTol (&parts)[kRows])
{
    for (int32_t row = 0; row < mRowCount; ++row)
        saveRow(mBoxes[row], parts[row]);
}

void BiDir2TolWindow::fillBoxes(Tol& tolerance)
{
    BiDir2Tol* bidir = tolAs<BiDir2Tol>(&tolerance);
    if (bidir == nullptr)
        return;
    // Must come before the parts are copied, since each row's colour is taken from the result its
    // copy carries.
    bidir->evaluate();
    refreshButton();
    const BiDirTol parts[kRows] = {bidir->getXTol(), bidir->getYTol(), bidir->getZTol()};
    showRows(parts);
    bidir->evaluate();
}

void BiDir2TolWindow::save()
{
    Tol* tolerance = currentOfType();
    BiDir2Tol* bidir = tolAs<BiDir2Tol>(tolerance);
    if (bidir == nullptr)
        return;
    // These are copies. Typing saved into them does not reach the tolerance until setValues below.
    BiDirTol parts[kRows] = {bidir->getXTol(), bidir->getYTol(), bidir->getZTol()};
    saveRows(parts);
    // With two rows parts[2] still holds the stored Z part, so passing all three keeps it. The
    // projection also goes back unchanged.
    bidir->setValues(parts[0], parts[1], parts[2], bidir->getProjection());
    bidir->evaluate();
}

void BiDir2TolWindow::paintLabels(DeviceContext& context, const ScrRect& r)
{
    const int32_t b = r.getLeft() + 40;
    const int32_t c = r.getTop() + 20;
    paintHeadings(context, b, c);
    paintRowLabels(context, b - 7, c + 29, hasZRow());
}

BiDir2WithSizeTolWindow::BiDir2WithSizeTolWindow(const ScrRect& rect) : BiDir2TolWindow(rect, 0, kTolTypeBiDir2WithSize)
{
    // The base constructor has already set the row count. Either way the size row stands 60 below
    // the last coordinate row: 90 to 150 with Z, 60 to 120 without.
    const int32_t top = hasZRow() ? kSizeTop : kSizeTopWithoutZ;
    addRadiusDiameterButton(30, top + 2, "TolRadDia1");
    for (int32_t column = 0; column < kColumns; ++column) {
        const bool editable = column == 0 || column >= 3;
        mSizeBoxes[column] =
            addBox(biDir2ColumnX(column) + 40, top, kBiDir2BoxWidth, kBiDir2Length, kBiDir2MaxLength, editable);
    }
}

BiDir2WithSizeTolWindow::~BiDir2WithSizeTolWindow() = default;

CountPtr<Control> BiDir2WithSizeTolWindow::sizeBox(int32_t column) const
{
    return column >= 0 && column < kColumns ? mSizeBoxes[column] : CountPtr<Control>();
}

// Replaces the base version instead of calling it, because the size part and the radius/diameter
// state come from the sized class.
void BiDir2WithSizeTolWindow::fillBoxes(Tol& tolerance)
{
    BiDir2WithSizeTol* sized = tolAs<BiDir2WithSizeTol>(&tolerance);
    if (sized == nullptr)
        return;
    sized->evaluate();
    refreshButton();
    refreshRadiusDiameter(sized->isRadius());
    const BiDirTol parts[kRows] = {sized->getXTol(), sized->getYTol(), sized->getZTol()};
    showRows(parts);
    const BiDirTol size = sized->getSizeTol();
    showRow(mSizeBoxes, size, size.getResult() == kTolPass);
    sized->evaluate();
}

void BiDir2WithSizeTolWindow::save()
{
    BiDir2WithSizeTol* sized = tolAs<BiDir2WithSizeTol>(currentOfType());
    if (sized == nullptr)
        return;
    BiDirTol parts[kRows] = {sized->getXTol(), sized->getYTol(), sized->getZTol()};
    saveRows(parts);
    BiDirTol size = sized->getSizeTol();
    saveRow(mSizeBoxes, size);
    // Coordinates, size and radius flag go back in one call. The flag is passed as it stands,
    // since saving does not convert.
    sized->setValues(parts[0], parts[1], parts[2], size, sized->isRadius(), sized->getProjection());
    sized->evaluate();
}

void BiDir2WithSizeTolWindow::convertSize()
{
    BiDir2WithSizeTol* sized = tolAs<BiDir2WithSizeTol>(currentOfType());
    if (sized == nullptr)
        return;
    // A radius becomes a diameter, a diameter a radius.
    const double f = sized->isRadius() ? 2.0 : 0.5;
    // A radius of 5 has factor 2 and becomes a diameter of 10; a diameter of 10 has factor 0.5 and
    // becomes a radius of 5.
    const BiDirTol size = convertedSize(mSizeBoxes, sized->getSizeTol(), f);
    // The flag flips in the same call that stores the converted size, so the number and its
    // meaning change together. The coordinate parts are passed back as the tolerance holds them.
    sized->setValues(sized->getXTol(), sized->getYTol(), sized->getZTol(), size, !sized->isRadius(),
                     sized->getProjection());
}
