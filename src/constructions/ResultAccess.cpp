/*
 * Gives the constructions typed access to their result and parents. The result helpers and radius
 * readers test the actual class with dynamic_cast and answer null or false on a mismatch, so a
 * construction can refuse instead of writing to the wrong kind of feature. The parent helpers each
 * start an iterator of their own at the head of the list, so a call does not depend on an earlier
 * one.
 */
#include "constructions/ResultAccess.h"

#include "geometry/core/MathArc.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathCylinder.h"
#include "geometry/core/MathDistance.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/MathSphere.h"

// The pointer is borrowed: the feature still belongs to its CountPtr, so callers must not delete
// it or keep it longer.
MathPoint* pointResult(CountPtr<MathFeat>& result)
{
    return result.isValid() ? dynamic_cast<MathPoint*>(&*result) : nullptr;
}

MathDistance* distanceResult(CountPtr<MathFeat>& result)
{
    return result.isValid() ? dynamic_cast<MathDistance*>(&*result) : nullptr;
}

MathLine* lineResult(CountPtr<MathFeat>& result)
{
    return result.isValid() ? dynamic_cast<MathLine*>(&*result) : nullptr;
}

CountPtr<MathFeat> firstParent(ParentResults& parents)
{
    ParentIterator walk(parents);
    walk.first();
    return takeNextParent(walk);
}

bool takeTwoParents(ParentResults& parents, CountPtr<MathFeat>& first, CountPtr<MathFeat>& second)
{
    ParentIterator walk(parents);
    walk.first();
    first = takeNextParent(walk);
    second = takeNextParent(walk);
    return first.isValid() && second.isValid();
}

// Drops the success flag of takeTwoParents, so callers must check both pointers before use.
TwoParents takeTwo(ParentResults& parents)
{
    TwoParents two;
    takeTwoParents(parents, two.first, two.second);
    return two;
}

void swapParents(CountPtr<MathFeat>& a, CountPtr<MathFeat>& b)
{
    CountPtr<MathFeat> t = a;
    a = b;
    b = t;
}

// On false the radius is left alone, so a caller can preset 0 for parents that have none.
bool circleOrArcRadius(const MathFeat& parent, double& radius)
{
    if (const MathCircle* circle = dynamic_cast<const MathCircle*>(&parent)) {
        circle->getRadius(radius);
        return true;
    }
    if (const MathArc* arc = dynamic_cast<const MathArc*>(&parent)) {
        arc->getRadius(radius);
        return true;
    }
    return false;
}

bool sphereRadius(const MathFeat& parent, double& radius)
{
    const MathSphere* sphere = dynamic_cast<const MathSphere*>(&parent);
    if (sphere == nullptr)
        return false;
    sphere->getRadius(radius);
    return true;
}

bool cylinderRadius(const MathFeat& parent, double& radius)
{
    const MathCylinder* cylinder = dynamic_cast<const MathCylinder*>(&parent);
    if (cylinder == nullptr)
        return false;
    cylinder->getRadius(radius);
    return true;
}

// Compares the type code for equality, unlike the casts above, which also accept derived classes.
bool isType(const CountPtr<MathFeat>& parent, int32_t type) { return parent.isValid() && parent->getType() == type; }
