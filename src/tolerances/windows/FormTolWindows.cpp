/*
 * Edits tolerances that have one actual value and one zone, shown side by side in two boxes. The
 * base class holds all the behaviour, and the four windows at the end choose the type code and the
 * edit type of the zone box. Filling evaluates first and then shows both numbers; saving changes
 * the zone alone and evaluates again.
 */
#include "tolerances/windows/FormTolWindows.h"

#include "text/TextList.h"
#include "tolerances/core/FormTol.h"
#include "ui/EditBox.h"

namespace {
constexpr int32_t kFormBoxWidth = 110;
constexpr int32_t kFormMaxLength = 14;
}  // namespace

FormToleranceWindow::FormToleranceWindow(const ScrRect& rect, int32_t type, int32_t zoneEditType, int32_t maxLength)
    : ToleranceWindow(rect, 0, type)
{
    // The actual is a result and read-only. Its box ends at 65 + 110 = 175, exactly where the zone
    // box begins.
    mActual = addBox(65, 29, kFormBoxWidth, EditBox::kLength, maxLength, false);
    mZone = addBox(175, 29, kFormBoxWidth, zoneEditType, maxLength, true);
}

FormToleranceWindow::~FormToleranceWindow() = default;

void FormToleranceWindow::fillBoxes(Tol& tolerance)
{
    FormZoneTol* form = tolAs<FormZoneTol>(&tolerance);
    if (form == nullptr)
        return;
    // One verdict colours both boxes.
    const bool pass = form->evaluate() == kTolPass;
    box(mActual).show(form->getAct(), pass);
    box(mZone).show(form->getZone(), pass);
}

void FormToleranceWindow::save()
{
    FormZoneTol* form = tolAs<FormZoneTol>(currentOfType());
    if (form == nullptr)
        return;
    // The stored actual is passed back as it was, because setActAndZone takes both values. The
    // stored zone is the fallback for the typed one.
    form->setActAndZone(form->storedAct(), box(mZone).typedOr(form->storedZone()));
    form->evaluate();
}

void FormToleranceWindow::paintZoneLabels(DeviceContext& context, const ScrRect& r)
{
    printToContext(context, currentText("TolLabelErrorZone"), r.getLeft() + 80, r.getTop() + 15);
    printToContext(context, currentText("TolLabelTolZone"), r.getLeft() + 190, r.getTop() + 15);
}

void FormToleranceWindow::paintLabels(DeviceContext& context, const ScrRect& r)
{
    paintZoneLabels(context, r);
    printToContext(context, currentText("TolLabelF"), r.getLeft() + 33, r.getTop() + 49);
}

// Differs from the three windows below in giving its zone box the unsigned length type.
FormTolWindow::FormTolWindow(const ScrRect& rect)
    : FormToleranceWindow(rect, kTolTypeCircularity, EditBox::kUnsignedLength, kFormMaxLength)
{}

StraightnessTolWindow::StraightnessTolWindow(const ScrRect& rect)
    : FormToleranceWindow(rect, kTolTypeStraightness, EditBox::kLength, kFormMaxLength)
{}

CylindricityTolWindow::CylindricityTolWindow(const ScrRect& rect)
    : FormToleranceWindow(rect, kTolTypeCylindricity, EditBox::kLength, kFormMaxLength)
{}

FlatnessTolWindow::FlatnessTolWindow(const ScrRect& rect)
    : FormToleranceWindow(rect, kTolTypeFlatness, EditBox::kLength, kFormMaxLength)
{}
