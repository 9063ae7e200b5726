/*
 * Extends the form tolerance window with a third box for the id of the reference feature.
 * fillBoxes evaluates the tolerance and shows actual, zone and id in the colour of that one
 * result; save goes the other way, writes zone and id into the tolerance and evaluates it again.
 * Both do nothing when the tolerance at hand is not an OrientTol. The concrete windows at the end
 * add only their type code.
 */
#include "tolerances/windows/ReferenceTolWindows.h"

#include "text/TextList.h"
#include "tolerances/core/OrientTol.h"
#include "ui/EditBox.h"

#include <cstdio>
#include <cstdlib>

namespace {
constexpr int32_t kValueLength = 10;
constexpr int32_t kIdLength = 3;
}  // namespace

ReferenceToleranceWindow::ReferenceToleranceWindow(const ScrRect& rect, int32_t type)
    : FormToleranceWindow(rect, type, EditBox::kLength, kValueLength)
{
    mReference = addBox(175, 87, 50, EditBox::kWholeNumber, kIdLength, true);
}

ReferenceToleranceWindow::~ReferenceToleranceWindow() = default;

void ReferenceToleranceWindow::fillBoxes(Tol& tolerance)
{
    OrientTol* orient = tolAs<OrientTol>(&tolerance);
    if (orient == nullptr)
        return;
    const bool pass = orient->evaluate() == kTolPass;
    box(mActual).show(orient->getAct(), pass);
    box(mZone).show(orient->getZone(), pass);
    char id[16];
    // The cast to a signed 16-bit value shows a stored 65535 as -1; the mask in save turns -1 back
    // into 65535.
    std::snprintf(id, sizeof id, "%d", int(int16_t(orient->getRefId())));
    box(mReference).showText(QuickString(id), pass);
}

void ReferenceToleranceWindow::save()
{
    OrientTol* orient = tolAs<OrientTol>(currentOfType());
    if (orient == nullptr)
        return;
    // Read as a long and kept to its low 16 bits; blank or not a number is 0.
    const QuickString text = mReference->getValueText();
    const long typed = text.c_str() != nullptr ? std::strtol(text.c_str(), nullptr, 10) : 0;
    const uint16_t refId = uint16_t(static_cast<unsigned long>(typed) & 0xFFFFu);
    // An untyped zone keeps its stored value, while the id is written from the box's text on each
    // save; the reference type passes through unchanged.
    orient->setValues(box(mZone).typedOr(orient->storedZone()), orient->getRefType(), refId);
    orient->evaluate();
}

void ReferenceToleranceWindow::paintLabels(DeviceContext& context, const ScrRect& r)
{
    paintZoneLabels(context, r);
    printToContext(context, currentText("TolLabelRefFeature"), r.getLeft() + 70, r.getTop() + 106);
}

PerpendicularityTolWindow::PerpendicularityTolWindow(const ScrRect& rect)
    : ReferenceToleranceWindow(rect, kTolTypePerpendicularity)
{}

ParallelismTolWindow::ParallelismTolWindow(const ScrRect& rect) : ReferenceToleranceWindow(rect, kTolTypeParallelism) {}

CoplanarityTolWindow::CoplanarityTolWindow(const ScrRect& rect) : ReferenceToleranceWindow(rect, kTolTypeCoplanarity) {}

RunoutTolWindow::RunoutTolWindow(const ScrRect& rect) : ReferenceToleranceWindow(rect, kTolTypeRunout) {}

ConcentricityTolWindow::ConcentricityTolWindow(const ScrRect& rect)
    : ReferenceToleranceWindow(rect, kTolTypeConcentricity)
{}
