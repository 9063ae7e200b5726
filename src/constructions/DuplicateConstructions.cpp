/*
 * Copies the defining geometry of a single parent into a result feature that the caller has
 * already made. The parent must have the expected type code and class and the result the expected
 * class; otherwise the function returns false and the result keeps its geometry. Values are then
 * carried over one by one through getters and setters, and the projection is set last. Planar
 * shapes take the parent's projection code, while planes, spheres, cylinders and cones are set to
 * Projection::k3D.
 */
#include "constructions/DuplicateConstructions.h"

#include "constructions/ResultAccess.h"
#include "geometry/core/ConstructionGeometry.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathCone.h"
#include "geometry/core/MathCylinder.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/MathRectangle.h"
#include "geometry/core/MathSlot.h"
#include "geometry/core/MathSphere.h"
#include "geometry/core/MathVideoImage.h"
#include "posvec/Projection.h"

namespace {

// The result as its class, or null; a type code alone does not vouch for the class.
template <class Shape>
Shape* shapeOf(const CountPtr<MathFeat>& result)
{
    // The pointer is only borrowed: the caller's CountPtr keeps owning the feature.
    return result.isValid() ? dynamic_cast<Shape*>(&*result) : nullptr;
}

// The parent as its class when its type code is the one asked for.
template <class Shape>
const Shape* parentOf(ParentResults& parents, int32_t type)
{
    CountPtr<MathFeat> parent = firstParent(parents);
    // The code passed in must belong to the Shape asked for, for example 10 with MathArc. A
    // mismatched pair would make every parent fail, either here or at the cast.
    if (!parent.isValid() || parent->getType() != type)
        return nullptr;
    return dynamic_cast<const Shape*>(&*parent);
}

}  // namespace

// Serves two rows of the table: row 119 copies a circle, and row 101 makes a full circle from an
// arc, whose start and end are dropped. Centre, normal and radius are collected first, so that
// both cases share the code that writes the result.
bool constructDupCircle(ParentResults& parents, CountPtr<MathFeat>& result)
{
    CountPtr<MathFeat> parent = firstParent(parents);
    if (!parent.isValid())
        return false;
    PosVec center;
    UnitVec normal;
    double radius = 0.0;
    // The cast is tried only when the type code fits. Any parent that is neither a circle nor an
    // arc ends in the last branch and is refused.
    if (const MathCircle* circle = parent->getType() == 1 ? dynamic_cast<const MathCircle*>(&*parent) : nullptr) {
        center = circle->getCenterPos();
        normal = circle->getProjectionVec();
        circle->getRadius(radius);
    } else if (const MathArc* arc = parent->getType() == 10 ? dynamic_cast<const MathArc*>(&*parent) : nullptr) {
        center = arc->getCenterPos();
        normal = arc->getProjectionVec();
        arc->getRadius(radius);
    } else {
        return false;
    }
    MathCircle* copy = shapeOf<MathCircle>(result);
    if (copy == nullptr)
        return false;
    copy->setCenterPos(center);
    copy->setRadius(radius);
    copy->setProjectionVec(normal);
    setResultProjection(*copy, parent->getProjectionCode());
    return true;
}

// Hands over the centre, both ends and the normal; unlike constructDupCircle it sets no radius of
// its own.
bool constructDupArc(ParentResults& parents, CountPtr<MathFeat>& result)
{
    const MathArc* arc = parentOf<MathArc>(parents, 10);
    MathArc* copy = shapeOf<MathArc>(result);
    if (arc == nullptr || copy == nullptr)
        return false;
    copy->setCenterPos(arc->getCenterPos());
    copy->setStartPos(arc->getStartPos());
    copy->setEndPos(arc->getEndPos());
    copy->setProjectionVec(arc->getProjectionVec());
    setResultProjection(*copy, arc->getProjectionCode());
    return true;
}

// A slot is carried over as its radius and its two end positions.
bool constructDupSlot(ParentResults& parents, CountPtr<MathFeat>& result)
{
    const MathSlot* slot = parentOf<MathSlot>(parents, 8);
    MathSlot* copy = shapeOf<MathSlot>(result);
    if (slot == nullptr || copy == nullptr)
        return false;
    double radius = 0.0;
    slot->getRadius(radius);
    copy->setRadius(radius);
    copy->setStartPos(slot->getStartPos());
    copy->setEndPos(slot->getEndPos());
    setResultProjection(*copy, slot->getProjectionCode());
    return true;
}

// Like the slot, but with half the width in place of the radius. The value is passed on as it is,
// without doubling: a half width of 2 stays 2.
bool constructDupRectangle(ParentResults& parents, CountPtr<MathFeat>& result)
{
    const MathRectangle* rectangle = parentOf<MathRectangle>(parents, 11);
    MathRectangle* copy = shapeOf<MathRectangle>(result);
    if (rectangle == nullptr || copy == nullptr)
        return false;
    double halfWidth = 0.0;
    rectangle->getHalfWidth(halfWidth);
    copy->setHalfWidth(halfWidth);
    copy->setStartPos(rectangle->getStartPos());
    copy->setEndPos(rectangle->getEndPos());
    setResultProjection(*copy, rectangle->getProjectionCode());
    return true;
}

// Only the position and the projection code are carried over; nothing else of the image is copied
// here.
bool constructDupImage(ParentResults& parents, CountPtr<MathFeat>& result)
{
    const MathVideoImage* image = parentOf<MathVideoImage>(parents, 14);
    MathVideoImage* copy = shapeOf<MathVideoImage>(result);
    if (image == nullptr || copy == nullptr)
        return false;
    PosVec position;
    image->getCenter(position);
    copy->setPos(position);
    setResultProjection(*copy, image->getProjectionCode());
    return true;
}

bool constructDupPlane(ParentResults& parents, CountPtr<MathFeat>& result)
{
    const MathPlane* plane = parentOf<MathPlane>(parents, 6);
    MathPlane* copy = shapeOf<MathPlane>(result);
    if (plane == nullptr || copy == nullptr)
        return false;
    copy->setCenterPos(plane->getCenterPos());
    copy->setNormal(plane->getNormal());
    // These four are assigned directly, besides the centre and normal. Without them the copy would
    // keep the values it was made with.
    copy->m_ll = plane->m_ll;
    copy->m_lr = plane->m_lr;
    copy->m_ul = plane->m_ul;
    copy->m_ur = plane->m_ur;
    // A fixed code, not the parent's own, so the copy is spatial whatever the parent carries.
    setResultProjection(*copy, Projection::k3D);
    return true;
}

bool constructDupSphere(ParentResults& parents, CountPtr<MathFeat>& result)
{
    const MathSphere* sphere = parentOf<MathSphere>(parents, 9);
    MathSphere* copy = shapeOf<MathSphere>(result);
    if (sphere == nullptr || copy == nullptr)
        return false;
    PosVec center;
    sphere->getCenter(center);
    double radius = 0.0;
    sphere->getRadius(radius);
    copy->setCenterPos(center);
    copy->setRadius(radius);
    setResultProjection(*copy, Projection::k3D);
    return true;
}

bool constructDupCylinder(ParentResults& parents, CountPtr<MathFeat>& result)
{
    const MathCylinder* cylinder = parentOf<MathCylinder>(parents, 3);
    MathCylinder* copy = shapeOf<MathCylinder>(result);
    if (cylinder == nullptr || copy == nullptr)
        return false;
    double radius = 0.0;
    cylinder->getRadius(radius);
    copy->setRadius(radius);
    copy->setStartPos(cylinder->getStartPos());
    copy->setEndPos(cylinder->getEndPos());
    setResultProjection(*copy, Projection::k3D);
    return true;
}

// Ends, taper and apex are each copied from the parent; the apex is not worked out again from the
// other values.
bool constructDupCone(ParentResults& parents, CountPtr<MathFeat>& result)
{
    const MathCone* cone = parentOf<MathCone>(parents, 2);
    MathCone* copy = shapeOf<MathCone>(result);
    if (cone == nullptr || copy == nullptr)
        return false;
    double taper = 0.0;
    cone->getTaper(taper);
    copy->setStartPos(cone->getStartPos());
    copy->setEndPos(cone->getEndPos());
    copy->setTaper(taper);
    copy->setApex(cone->getApex());
    setResultProjection(*copy, Projection::k3D);
    return true;
}
