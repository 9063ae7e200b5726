/*
 * Finds a constructed feature's construction again from the names of its parents, and tells which
 * datum roles a feature fills. Parents are looked up by name in the global feature list, so they
 * must be in it before a construction is resolved. The datum questions compare feature ids with
 * those the current datum reports and answer false when there is no datum.
 */
#include "features/core/FeatureConstruction.h"

#include "constructions/ConstructionManager.h"
#include "containers/ForwardIterator.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/Datum.h"
#include "geometry/core/FeatureTypes.h"

namespace {

using NameIterator = ForwardIterator<ParentNameList, CountPtr<String>, ParentNameList::Node>;

}  // namespace

bool FeatureConstruction::resolveConstruction(const CountPtr<MathFeat>& result)
{
    if (!result.isValid())
        return true;
    CountPtr<ParentNameList> names = result->getParentNames();
    if (!names.isValid() || names->count() == 0)
        return true;
    ParentResults parents;
    NameIterator walk(*names);
    CountPtr<String> name;
    for (walk.first(); walk.get(name); walk.next()) {
        CountPtr<Feature> parent;
        // One missing parent ends the search before a member is changed, so the former list and
        // construction survive a false answer.
        if (!name.isValid() || name->isEmpty() || !gFeatureList.isValid() || !gFeatureList->findByName(*name, parent))
            return false;
        parents.append(parent->getMathFeat());
    }
    CountPtr<ConstructionList> list(new ConstructionList);
    gConstructionManager.findApplicable(result->getType(), parents, *list);
    mList = list;
    // Without a stored name the applicable list is still replaced, but the construction stays as
    // it was.
    if (mName.isEmpty())
        return true;
    for (uint32_t i = 0; i < list->count(); ++i) {
        CountPtr<Construction> candidate;
        if (!list->get(i, candidate) || !candidate.isValid())
            continue;
        if (candidate->getKey() == mName) {
            mConstruction = candidate;
            return true;
        }
        // A match on either text also rewrites the stored name in the language in use, so a name
        // stored in English becomes the local one. A key match leaves the stored name alone.
        const String english = candidate->getEnglishText();
        const String local = candidate->getText();
        if (english == mName || local == mName) {
            mConstruction = candidate;
            mName = local;
            return true;
        }
    }
    // A name that fits no candidate still counts as success: the list is new, the construction is
    // the former one.
    return true;
}

namespace featureConstruction {

void markParents(Feature& feature)
{
    const CountPtr<MathFeat> result = feature.getMathFeat();
    if (!result.isValid() || !gFeatureList.isValid())
        return;
    CountPtr<ParentNameList> names = result->getParentNames();
    if (!names.isValid())
        return;
    NameIterator walk(*names);
    CountPtr<String> name;
    for (walk.first(); walk.get(name); walk.next()) {
        CountPtr<Feature> parent;
        // A parent no longer in the list is passed over here, where resolveConstruction gives up.
        if (name.isValid() && gFeatureList->findByName(*name, parent)) {
            parent->setMarked(true);
            ++gParentCount;
        }
    }
}

bool isInCurrentDatum(const Feature& feature)
{
    if (!feature.flags().isDrel() || !gDatum.isValid())
        return false;
    int32_t ids[5];
    gDatum->getDatumFeatureIds(ids[0], ids[1], ids[2], ids[3], ids[4]);
    for (int32_t id : ids) {
        if (id == feature.getId())
            return true;
    }
    return false;
}

bool isDatumElement(const Feature& feature, int32_t row)
{
    using namespace featureType;
    if (!feature.flags().isDrel() || !gDatum.isValid())
        return false;
    int32_t prim, sec, zero, yZero, zZero;
    gDatum->getDatumFeatureIds(prim, sec, zero, yZero, zZero);
    const FeatureValues shown = feature.values();
    const int32_t id = feature.getId();
    const int32_t t = feature.getType();
    const int32_t p = shown.getProjectionCode();
    int32_t a = -1;
    if (!shown.getAxisProjection(a))
        a = -1;
    const bool zRow = shown.hasZRow();
    const bool space = p == Projection::k3D;
    const bool plane = t == kPlane;
    bool answer = false;
    // One feature can fill several roles, so each role adds to the answer instead of ending the
    // search.
    if (id == prim)
        answer =
            answer || (row == 1 && plane) || (row == 2 && t == kLine) || (row == 3 && (t == kCylinder || t == kCone));
    if (id == sec)
        answer = answer || row == 2;
    // The origin tests follow the order in which a projection shows its axes. In ZX row 0 is Z and
    // row 1 is X, so the feature that zeroes Z matches row 0 and the one that zeroes X matches row
    // 1. Keep this in step with machineAxisForDisplayAxis.
    if (id == zero)
        answer = answer || (row == 0 && (p == Projection::kXY || (space && (plane || zRow || a == Projection::kXY)))) ||
                 (row == 1 && (p == Projection::kZX || (space && a == Projection::kZX)));
    if (id == yZero)
        answer = answer || (row == 0 && (p == Projection::kYZ || (space && (plane || a == Projection::kYZ)))) ||
                 (row == 1 && (p == Projection::kXY || (space && (zRow || a == Projection::kXY))));
    if (id == zZero)
        answer = answer || (row == 0 && (p == Projection::kZX || (space && (plane || a == Projection::kZX)))) ||
                 (row == 1 && (p == Projection::kYZ || (space && a == Projection::kYZ))) ||
                 (row == 2 && (p == Projection::kXY || (space && zRow)));
    return answer;
}

}  // namespace featureConstruction
