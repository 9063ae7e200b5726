#include "tolerances/windows/BiDir2TolWindow.h"

#include "features/Feature.h"
#include "features/FeatureList.h"
#include "misc/SystemConfig.h"
#include "text/TextList.h"
#include "tolerances/BiDir2Tol.h"

namespace {

constexpr int32_t kRowTop[] = {30, 60, 90};
constexpr int32_t kBoxWidth = 110;
constexpr int32_t kMaxLength = 14;
constexpr int32_t kLength = 10;

int32_t columnX(int32_t column) { return 25 + 112 * column; }

}  // namespace

BiDir2TolWindow::BiDir2TolWindow(const ScrRect& rect)
    : BiDirToleranceWindow(rect, kWindowId, kTolTypeBiDir2), mRowCount(gSystemConfig.isZAxisEnabled() ? 3 : 2)
{
    for (int32_t row = 0; row < mRowCount; ++row) {
        for (int32_t column = 0; column < kColumns; ++column) {
            if (row == 0 && column == 3)
                addLimitsButton(columnX(3) + 35, kRowTop[0] - 35);
            const bool editable = column == 0 || column >= 3;
            mBoxes[row][column] = addBox(columnX(column) + 40, kRowTop[row], kBoxWidth, kLength, kMaxLength, editable);
        }
    }
}

BiDir2TolWindow::~BiDir2TolWindow() = default;

CountPtr<Control> BiDir2TolWindow::entryBox(int32_t row, int32_t column) const
{
    if (row < 0 || row >= mRowCount || column < 0 || column >= kColumns)
        return CountPtr<Control>();
    return mBoxes[row][column];
}

void BiDir2TolWindow::fillBoxes(Tol& tolerance)
{
    BiDir2Tol* bidir = tolAs<BiDir2Tol>(&tolerance);
    if (bidir == nullptr)
        return;
    bidir->evaluate();
    refreshButton();
    const BiDirTol parts[kRows] = {bidir->getXTol(), bidir->getYTol(), bidir->getZTol()};
    for (int32_t row = 0; row < mRowCount; ++row)
        showRow(mBoxes[row], parts[row], parts[row].getResult() == kTolPass);
    bidir->evaluate();
}

void BiDir2TolWindow::save()
{
    Tol* tolerance = currentOfType();
    BiDir2Tol* bidir = tolAs<BiDir2Tol>(tolerance);
    if (bidir == nullptr)
        return;
    BiDirTol parts[kRows] = {bidir->getXTol(), bidir->getYTol(), bidir->getZTol()};
    for (int32_t row = 0; row < mRowCount; ++row)
        saveRow(mBoxes[row], parts[row]);
    bidir->setValues(parts[0], parts[1], parts[2], bidir->getProjection());
    bidir->evaluate();
}

void BiDir2TolWindow::paintLabels(DeviceContext& context, const ScrRect& r)
{
    const int32_t b = r.getLeft() + 40;
    const int32_t c = r.getTop() + 20;
    paintHeadings(context, b, c);
    paintAxisLabels(context, b - 7, c + 29, mRowCount);
}
