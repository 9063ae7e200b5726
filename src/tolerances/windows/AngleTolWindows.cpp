/*
 * Shows and stores one plus-minus angle in a single row of five boxes. The shared base class
 * builds, fills and saves the row, while the three windows at the end supply just a type code and
 * a table of edit types. When filling, the tolerance is evaluated before its values are shown;
 * when saving, the typed values go in first and the evaluation follows.
 */
#include "tolerances/windows/AngleTolWindows.h"

#include "text/TextList.h"
#include "tolerances/core/BiDirTol.h"
#include "ui/EditBox.h"

namespace {

constexpr int32_t kRowTop = 29;
constexpr int32_t kBoxWidth = 110;
constexpr int32_t kMaxLength = 14;

// Column 3 starts at 25 + 330 = 355, and its box, 40 further right, at 395.
int32_t columnX(int32_t column) { return 25 + 110 * column; }

// Indexed by column, so the order must stay nominal, actual, deviation, lower, upper.
constexpr int32_t kAngleTypes[] = {EditBox::kAngle, EditBox::kAngle, EditBox::kLineAngle, EditBox::kAngle,
                                   EditBox::kAngle};
constexpr int32_t kHalfAngleTypes[] = {EditBox::kHalfAngle, EditBox::kHalfAngle, EditBox::kLineAngle,
                                       EditBox::kSignedAngle, EditBox::kSignedAngle};

}  // namespace

AngleToleranceWindow::AngleToleranceWindow(const ScrRect& rect, int32_t type, const int32_t (&editTypes)[kColumns])
    : BiDirToleranceWindow(rect, 0, type)
{
    for (int32_t column = 0; column < kColumns; ++column) {
        if (column == 3)
            addLimitsButton(columnX(3) + 35, kRowTop - 34);
        // Actual and deviation are results, so their boxes are read-only.
        const bool editable = column == 0 || column >= 3;
        mBoxes[column] = addBox(columnX(column) + 40, kRowTop, kBoxWidth, editTypes[column], kMaxLength, editable);
    }
}

AngleToleranceWindow::~AngleToleranceWindow() = default;

CountPtr<Control> AngleToleranceWindow::entryBox(int32_t column) const
{
    return column >= 0 && column < kColumns ? mBoxes[column] : CountPtr<Control>();
}

void AngleToleranceWindow::fillBoxes(Tol& tolerance)
{
    BiDirTol* angle = tolAs<BiDirTol>(&tolerance);
    if (angle == nullptr)
        return;
    angle->evaluate();
    refreshButton();
    showRow(mBoxes, *angle, angle->getResult() == kTolPass);
}

void AngleToleranceWindow::save()
{
    BiDirTol* angle = tolAs<BiDirTol>(currentOfType());
    if (angle == nullptr)
        return;
    // Writes straight into the current tolerance, so no separate hand-back is needed before
    // evaluating.
    saveRow(mBoxes, *angle);
    angle->evaluate();
}

void AngleToleranceWindow::paintLabels(DeviceContext& context, const ScrRect& r)
{
    const int32_t b = r.getLeft() + 40;
    const int32_t c = r.getTop() + 20;
    paintHeadings(context, b, c);
    printToContext(context, currentText("TolLabelAngle"), b - 7, c + 29);
}

AngleTolWindow::AngleTolWindow(const ScrRect& rect) : AngleToleranceWindow(rect, kTolTypeAngle, kAngleTypes) {}

LineAngleTolWindow::LineAngleTolWindow(const ScrRect& rect)
    : AngleToleranceWindow(rect, kTolTypeLineAngle, kHalfAngleTypes)
{}

ConeAngleTolWindow::ConeAngleTolWindow(const ScrRect& rect)
    : AngleToleranceWindow(rect, kTolTypeConeAngle, kHalfAngleTypes)
{}
