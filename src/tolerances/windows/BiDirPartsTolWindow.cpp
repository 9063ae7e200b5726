/*
 * Edits tolerances made of three coordinates and one or two sizes, with one row of boxes for each
 * part. The base class does the building, filling, saving and painting from a Layout record, and
 * the two derived windows supply that record, the size labels and the call that hands the parts
 * back. Parts travel through a five-element array whose index is also the row index, even when the
 * Z row is not built. Saving copies all parts out first, so those without boxes return unchanged.
 */
#include "tolerances/windows/BiDirPartsTolWindow.h"

#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "misc/SystemConfig.h"
#include "text/TextList.h"
#include "tolerances/core/BiDirPartsTol.h"

namespace {

constexpr int32_t kPartsBoxWidth = 110;
constexpr int32_t kPartsMaxLength = 14;
constexpr int32_t kPartsLength = 10;
constexpr int32_t kRowStep = 30;
// The band between the position rows and the size rows.
constexpr int32_t kSizeGap = 60;
constexpr int16_t kLengthAxis = 7;
constexpr int16_t kWidthAxis = 8;
// Counts as a length in row 4 but not in row 3; see BiDir4TolWindow::sizeLabel.
constexpr int16_t kDistanceLengthAxis = 5;

int32_t partsColumnX(int32_t column) { return 65 + 112 * column; }

}  // namespace

BiDirPartsTolWindow::BiDirPartsTolWindow(const ScrRect& rect, int32_t type, int32_t otherType, const Layout& layout)
    : BiDirToleranceWindow(rect, 0, type, otherType), mLayout(layout), mZRow(gSystemConfig.isZAxisEnabled())
{
    addLimitsButton(partsColumnX(3) - 1, layout.buttonY);
    int32_t y = layout.firstRowY;
    for (int32_t row = 0; row < layout.partCount; ++row) {
        // Skips the boxes but keeps the row number, so length stays row 3. As y does not advance
        // either, the later rows close the gap.
        if (row == 2 && !mZRow)
            continue;
        for (int32_t column = 0; column < kColumns; ++column) {
            const bool editable = column == 0 || column >= 3;
            mBoxes[row][column] =
                addBox(partsColumnX(column), y, kPartsBoxWidth, kPartsLength, kPartsMaxLength, editable);
        }
        // The wide step follows the last coordinate row. From 30, four parts stand at 30, 60, 90
        // and 150; without Z, the X, Y and length rows stand at 30, 60 and 120.
        y += row == 2 || (row == 1 && !mZRow) ? kSizeGap : kRowStep;
    }
}

BiDirPartsTolWindow::~BiDirPartsTolWindow() = default;

CountPtr<Control> BiDirPartsTolWindow::entryBox(int32_t row, int32_t column) const
{
    // An unbuilt Z row passes this test and returns its empty pointer.
    if (row < 0 || row >= mLayout.partCount || column < 0 || column >= kColumns)
        return CountPtr<Control>();
    return mBoxes[row][column];
}

namespace {

// Needs room for five parts. The fifth is written just for a BiDir4Tol; otherwise it keeps the
// caller's value.
void copyParts(const BiDirPartsTol& tolerance, BiDirTol parts[BiDirPartsTolWindow::kMostRows])
{
    parts[0] = tolerance.getXTol();
    parts[1] = tolerance.getYTol();
    parts[2] = tolerance.getZTol();
    parts[3] = tolerance.getLengthTol();
    if (const BiDir4Tol* four = tolAs<BiDir4Tol>(&tolerance))
        parts[4] = four->getWidthTol();
}

}  // namespace

void BiDirPartsTolWindow::fillBoxes(Tol& tolerance)
{
    BiDirPartsTol* composite = tolAs<BiDirPartsTol>(&tolerance);
    if (composite == nullptr)
        return;
    composite->evaluate();
    refreshButton();
    // Starting values that copyParts replaces. For a three-value tolerance the fifth stays, but
    // partCount is 4 there and the loop never reaches it.
    BiDirTol parts[kMostRows] = {BiDirTol(0, 0), BiDirTol(0, 0), BiDirTol(0, 0), BiDirTol(0, 0), BiDirTol(0, 0)};
    copyParts(*composite, parts);
    for (int32_t row = 0; row < mLayout.partCount; ++row) {
        // The first box answers for the whole row, since the constructor builds all five or none.
        if (mBoxes[row][0].isValid())
            showRow(mBoxes[row], parts[row], parts[row].getResult() == kTolPass);
    }
    composite->evaluate();
}

void BiDirPartsTolWindow::save()
{
    BiDirPartsTol* composite = tolAs<BiDirPartsTol>(currentOfType());
    if (composite == nullptr)
        return;
    BiDirTol parts[kMostRows] = {BiDirTol(0, 0), BiDirTol(0, 0), BiDirTol(0, 0), BiDirTol(0, 0), BiDirTol(0, 0)};
    copyParts(*composite, parts);
    // A row not built passes its part on unchanged.
    for (int32_t row = 0; row < mLayout.partCount; ++row) {
        if (mBoxes[row][0].isValid())
            saveRow(mBoxes[row], parts[row]);
    }
    storeParts(*composite, parts);
    composite->evaluate();
}

void BiDirPartsTolWindow::paintLabels(DeviceContext& context, const ScrRect& r)
{
    const int32_t b = r.getLeft() + 40;
    const int32_t c = r.getTop() + 20 + mLayout.textDrop;
    paintHeadings(context, b, c);
    paintRowLabels(context, b - 7, c + 29, mZRow);
    CountPtr<Tol> shown = gLastFeature.isValid() ? gLastFeature->tolerances().current() : CountPtr<Tol>();
    // The type code is checked before the cast, so size labels are painted just for a tolerance
    // this window takes.
    const BiDirPartsTol* composite =
        shown.isValid() && accepts(shown->getToleranceType()) ? tolAs<BiDirPartsTol>(&*shown) : nullptr;
    if (composite == nullptr)
        return;
    // Size rows start at 3 and index sizeLabelY from 0, so a layout can have at most five parts.
    for (int32_t row = 3; row < mLayout.partCount; ++row) {
        const char* key = sizeLabel(row, *composite);
        // Labels move up with their rows: the four-value length label drops from 176 to 146 when
        // there is no Z row.
        if (key != nullptr)
            printToContext(context, currentText(key), b - 7,
                           r.getTop() + mLayout.sizeLabelY[row - 3] - (mZRow ? 0 : kRowStep));
    }
}

// Four parts give one size row, so the second label height is not read.
BiDir3TolWindow::BiDir3TolWindow(const ScrRect& rect)
    : BiDirPartsTolWindow(rect, kTolTypeBiDir3, kTolTypeBiDir3Distance, Layout{4, 30, -5, 0, {169, 0}})
{}

const char* BiDir3TolWindow::sizeLabel(int32_t, const BiDirPartsTol&) const { return "TolLabelL"; }

void BiDir3TolWindow::storeParts(BiDirPartsTol& tolerance, const BiDirTol* parts)
{
    if (BiDir3Tol* three = tolAs<BiDir3Tol>(&tolerance))
        three->setValues(parts[0], parts[1], parts[2], parts[3], three->getProjection());
}

// The text drop of 10 matches a button 5 lower and rows starting at 35 instead of 30.
BiDir4TolWindow::BiDir4TolWindow(const ScrRect& rect)
    : BiDirPartsTolWindow(rect, kTolTypeBiDir4, kTolTypeBiDir4Distance, Layout{5, 35, 0, 10, {176, 206}})
{}

const char* BiDir4TolWindow::sizeLabel(int32_t row, const BiDirPartsTol& tolerance) const
{
    const BiDir4Tol* four = tolAs<BiDir4Tol>(&tolerance);
    if (four == nullptr)
        return nullptr;
    // The label follows the part's axis id, not its row, so either row can be named W or L. An id
    // that fits neither leaves the row unlabelled.
    const int16_t axis = row == 3 ? four->getLengthTol().getAxisId() : four->getWidthTol().getAxisId();
    if (axis == kWidthAxis)
        return "TolLabelW";
    if (axis == kLengthAxis || (row == 4 && axis == kDistanceLengthAxis))
        return "TolLabelL";
    return nullptr;
}

void BiDir4TolWindow::storeParts(BiDirPartsTol& tolerance, const BiDirTol* parts)
{
    if (BiDir4Tol* four = tolAs<BiDir4Tol>(&tolerance))
        four->setValues(parts[0], parts[1], parts[2], parts[3], parts[4], four->getProjection());
}
