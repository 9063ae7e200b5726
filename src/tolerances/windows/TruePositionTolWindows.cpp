/*
 * Shows and saves position tolerances, alone or together with a size. PositionBoxes holds the
 * boxes for nominal, actual, error and zone, which both kinds of window share: show fills them,
 * and saved collects the values to store. SizeToleranceWindow adds a bidirectional size row and,
 * for the material windows, a bonus box and a bore or boss choice. Its fillBoxes judges position
 * and size separately to colour them, while save writes both back in one setValues call and
 * evaluates the whole.
 */
#include "tolerances/windows/TruePositionTolWindows.h"

#include "misc/SystemConfig.h"
#include "string/QuickString.h"
#include "text/TextList.h"
#include "tolerances/core/BossBoreTol.h"
#include "tolerances/core/RFSTol.h"
#include "ui/ButtonFace.h"
#include "ui/CycleListButton.h"
#include "ui/EditBox.h"

namespace {

constexpr int32_t kPositionBoxWidth = 110;
constexpr int32_t kPositionBoxHeight = 27;
constexpr int32_t kPositionMaxLength = 14;
constexpr int32_t kPositionFontSize = 14;
constexpr int32_t kPositionLabelScheme = 8;
constexpr int32_t kRightJustified = 1;
constexpr uint16_t kPositionBackground = 0xFFFF;
// The columns' boxes start here.
constexpr int32_t kColumnX[] = {65, 177, 289, 401, 513};

// The order matters: entry 0 is the bore and entry 1 the boss, matching the "0" and "1" that
// fillBoxes sets and the bool that save reads.
const char* const kMaterialSides[] = {"ListBore", "ListBoss", nullptr};

// The headings over the position's columns, with b the anchor of the first and at y.
void paintPositionHeadings(DeviceContext& context, int32_t b, int32_t y)
{
    const char* const keys[] = {"TolLabelNominal", "TolLabelActual", "TolLabelErrorDia", "TolLabelTolDia"};
    for (int32_t column = 0; column < 4; ++column)
        printToContext(context, currentText(keys[column]), b + 40 + 110 * column, y);
}

}  // namespace

// Rows are 30 apart from firstTop, while error and zone get one box each at zoneTop. Without a Z
// row the third nominal and actual stay null, and show skips them. The boxes become the window's
// children in the order they are added here.
void PositionBoxes::build(ToleranceWindow& window, int32_t firstTop, int32_t zoneTop, bool zRow)
{
    for (int32_t row = 0; row < (zRow ? kRows : kRows - 1); ++row) {
        const int32_t top = firstTop + 30 * row;
        mNominal[row] = window.addBox(kColumnX[0], top, kPositionBoxWidth, EditBox::kLength, kPositionMaxLength, true);
        mActual[row] = window.addBox(kColumnX[1], top, kPositionBoxWidth, EditBox::kLength, kPositionMaxLength, false);
    }
    mError = window.addBox(kColumnX[2], zoneTop, kPositionBoxWidth, EditBox::kLength, kPositionMaxLength, false);
    mZone = window.addBox(kColumnX[3], zoneTop, kPositionBoxWidth, EditBox::kLength, kPositionMaxLength, true);
}

void PositionBoxes::show(const RFSTol& tolerance, bool pass)
{
    const double nominals[kRows] = {tolerance.getXNom(), tolerance.getYNom(), tolerance.getZNom()};
    const double actuals[kRows] = {tolerance.getXAct(), tolerance.getYAct(), tolerance.getZAct()};
    for (int32_t row = 0; row < kRows; ++row) {
        if (!mNominal[row].isValid())
            continue;
        ToleranceWindow::box(mNominal[row]).show(nominals[row], pass);
        ToleranceWindow::box(mActual[row]).show(actuals[row], pass);
    }
    ToleranceWindow::box(mError).show(tolerance.values().truePosition.actual, pass);
    ToleranceWindow::box(mZone).show(tolerance.getZone(), pass);
}

// Fills values in the order setValues takes them: actual X, Y, Z, nominal X, Y, Z, then the zone.
// Actuals come from the stored tolerance, as their boxes are read only. Without a Z row both Z
// values become 0, whatever was stored.
void PositionBoxes::saved(const RFSTol& tolerance, double (&values)[7]) const
{
    const bool z = hasZRow();
    values[0] = tolerance.storedXAct();
    values[1] = tolerance.storedYAct();
    values[2] = z ? tolerance.storedZAct() : 0.0;
    values[3] = ToleranceWindow::box(mNominal[0]).typedOr(tolerance.storedXNom());
    values[4] = ToleranceWindow::box(mNominal[1]).typedOr(tolerance.storedYNom());
    values[5] = z ? ToleranceWindow::box(mNominal[2]).typedOr(tolerance.storedZNom()) : 0.0;
    values[6] = ToleranceWindow::box(mZone).typedOr(tolerance.storedZone());
}

RFSTolWindow::RFSTolWindow(const ScrRect& rect) : ToleranceWindow(rect, 0, kTolTypeRfs)
{
    const bool zRow = gSystemConfig.isZAxisEnabled();
    // The error and zone boxes are centred on the rows: tops 30, 60 and 90 give 60, tops 30 and 60
    // give 45.
    mPosition.build(*this, 30, zRow ? 60 : 45, zRow);
}

RFSTolWindow::~RFSTolWindow() = default;

void RFSTolWindow::fillBoxes(Tol& tolerance)
{
    RFSTol* position = tolAs<RFSTol>(&tolerance);
    if (position == nullptr)
        return;
    mPosition.show(*position, position->evaluate() == kTolPass);
    // Kept for save, which passes it back to setValues; the boxes must therefore have been filled
    // from the tolerance before it is saved.
    mProjection = position->getProjection();
}

void RFSTolWindow::save()
{
    RFSTol* position = tolAs<RFSTol>(currentOfType());
    if (position == nullptr)
        return;
    double v[7];
    mPosition.saved(*position, v);
    position->setValues(v[0], v[1], v[2], v[3], v[4], v[5], v[6], mProjection);
    position->evaluate();
}

void RFSTolWindow::paintLabels(DeviceContext& context, const ScrRect& r)
{
    const int32_t b = r.getLeft() + 40;
    const int32_t c = r.getTop() + 20;
    paintPositionHeadings(context, b, c - 5);
    paintRowLabels(context, b - 7, c + 29, mPosition.hasZRow());
}

// With a Z row the position rows start at 20, 50 and 80 and the size row at 140; without it they
// start at 20 and 50 and the size row at 125. mBonus and mMaterial stay null unless material is
// set, and the other methods test them to tell the two kinds of window apart.
SizeToleranceWindow::SizeToleranceWindow(const ScrRect& rect, int32_t type, bool material)
    : BiDirToleranceWindow(rect, 0, type)
{
    const bool zRow = gSystemConfig.isZAxisEnabled();
    const int32_t sizeTop = zRow ? 140 : 125;
    mPosition.build(*this, 20, zRow ? 50 : 35, zRow);
    if (material)
        mBonus = addBox(kColumnX[4], zRow ? 50 : 35, kPositionBoxWidth, EditBox::kLength, kPositionMaxLength, false);
    for (int32_t column = 0; column < kColumns; ++column) {
        // The two buttons are added between the deviation and the lower zone, which fixes their
        // place in the order of the children.
        if (column == 3) {
            addLimitsButton(400, sizeTop - 35);
            // Every refresh names the size; the material windows start without a text.
            addRadiusDiameterButton(30, sizeTop + 2, material ? "" : "TolRadDia");
        }
        // Nominal, lower and upper can be typed; actual and deviation are results and read only.
        const bool editable = column == 0 || column >= 3;
        mSize[column] =
            addBox(kColumnX[column], sizeTop, kPositionBoxWidth, EditBox::kLength, kPositionMaxLength, editable);
    }
    if (!material)
        return;
    addChild(CountPtr<Control>(
        new TextButtonIcon(ScrRect(345, int16_t(sizeTop + 40), 220, kPositionBoxHeight, ScrRect::kOriginSize), 0, "",
                           nullptr, "BossBore", kRightJustified, kPositionFontSize, kPositionLabelScheme,
                           kPositionBackground, nullptr, false, false, 0, nullptr, nullptr, false, false)));
    mMaterial = new CycleListButton(
        ScrRect(569, int16_t(sizeTop + 40), kPositionBoxWidth, kPositionBoxHeight, ScrRect::kOriginSize), 0,
        kMaterialSides, 0, 0, kPositionFontSize, nullptr, 0, nullptr, 0);
    addChild(mMaterial);
}

SizeToleranceWindow::~SizeToleranceWindow() = default;

// A column outside 0 to 4 gives a null pointer, so callers must check before using it.
CountPtr<Control> SizeToleranceWindow::sizeBox(int32_t column) const
{
    return column >= 0 && column < kColumns ? mSize[column] : CountPtr<Control>();
}

void SizeToleranceWindow::fillBoxes(Tol& tolerance)
{
    BossBoreTol* sized = tolAs<BossBoreTol>(&tolerance);
    if (sized == nullptr)
        return;
    sized->evaluate();
    refreshButton();
    refreshRadiusDiameter(sized->isRadius());
    // A copy, taken after the evaluation above so that it carries the result read below in the
    // material windows.
    BiDirTol size = sized->getSizeTol();
    bool positionPass = false;
    bool sizePass = false;
    // The material windows colour a part as passed only on kTolPass. The plain window counts
    // everything except kTolFail as passed, so a result that is neither is shown as passed there.
    if (mMaterial.isValid()) {
        positionPass = sized->evaluatePositionPart() == kTolPass;
        sizePass = size.getResult() == kTolPass;
    } else {
        positionPass = sized->evaluatePosition() != kTolFail;
        sizePass = size.evaluate() != kTolFail;
    }
    mPosition.show(*sized, positionPass);
    if (mBonus.isValid())
        box(mBonus).show(sized->getAllowedZone(), positionPass);
    showRow(mSize, size, sizePass);
    if (mMaterial.isValid()) {
        mMaterial->setValueText(QuickString(sized->isBoss() ? "1" : "0"));
        mMaterial->setDirty(true);
    }
    // The stored result is the whole tolerance's again.
    sized->evaluate();
}

void SizeToleranceWindow::save()
{
    BossBoreTol* sized = tolAs<BossBoreTol>(currentOfType());
    if (sized == nullptr)
        return;
    BiDirTol size = sized->getSizeTol();
    // saveRow changes only the local copy; the tolerance gets the new size through setValues
    // below.
    saveRow(mSize, size);
    double v[7];
    mPosition.saved(*sized, v);
    // Without the material button there is nothing to choose from, so the stored side is kept.
    const bool boss = mMaterial.isValid() ? mMaterial->getValueText().toBool() : sized->isBoss();
    sized->setValues(v[0], v[1], v[2], v[3], v[4], v[5], v[6], size, boss, sized->isRadius(), sized->getProjection());
    sized->evaluate();
}

// Runs after touchPress has saved, so typed entries are already stored. A nominal radius of 5
// becomes a diameter of 10, and the next touch makes it 5 again. The radius flag flips in the same
// setValues call as the size, so the two stay in step. Nothing is evaluated here; the refresh that
// follows does that through fillBoxes.
void SizeToleranceWindow::convertSize()
{
    BossBoreTol* sized = tolAs<BossBoreTol>(currentOfType());
    if (sized == nullptr)
        return;
    // A radius becomes a diameter, a diameter a radius; the position zone stays a diameter.
    const double f = sized->isRadius() ? 2.0 : 0.5;
    const BiDirTol size = convertedSize(mSize, sized->getSizeTol(), f);
    sized->setValues(sized->storedXAct(), sized->storedYAct(), sized->storedZAct(), sized->storedXNom(),
                     sized->storedYNom(), sized->storedZNom(), sized->storedZone(), size, sized->isBoss(),
                     !sized->isRadius(), sized->getProjection());
}

bool SizeToleranceWindow::touchChildren(const ScrPoint& point, int32_t touchFlag)
{
    if (!Window::touchPress(point, touchFlag))
        return false;
    // A changed bore or boss choice is stored and evaluated at once, without ENTER. This happens
    // after any touch a child takes, also one on an entry box; boxes not typed in keep their
    // stored values.
    if (mMaterial.isValid()) {
        save();
        refresh();
    }
    return true;
}

void SizeToleranceWindow::paintLabels(DeviceContext& context, const ScrRect& r)
{
    const int32_t b = r.getLeft() + 40;
    const int32_t c = r.getTop() + 10;
    paintPositionHeadings(context, b, c - 5);
    // Continues the spacing of the position headings to a fifth column: 40 + 110 * 4 = 200 + 280 =
    // 480.
    if (mBonus.isValid())
        printToContext(context, currentText("TolLabelTolPlusBonus"), b + 480, c - 5);
    paintRowLabels(context, b - 7, c + 29, mPosition.hasZRow());
    // The size row's headings are those of a plus-minus row.
    paintHeadings(context, b, c + (mPosition.hasZRow() ? 129 : 109));
}

RFSWithSizeTolWindow::RFSWithSizeTolWindow(const ScrRect& rect) : SizeToleranceWindow(rect, kTolTypeRfsWithSize, false)
{}

// Passing true adds the bonus box and the bore or boss choice, and makes a touch taken by a child
// save at once.
MMCTolWindow::MMCTolWindow(const ScrRect& rect) : SizeToleranceWindow(rect, kTolTypeMmc, true) {}

LMCTolWindow::LMCTolWindow(const ScrRect& rect) : SizeToleranceWindow(rect, kTolTypeLmc, true) {}
