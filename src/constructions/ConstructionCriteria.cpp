/*
 * Tests the parents of a construction by walking their list or counting it. An empty parent
 * pointer refuses in the tests that all parents must pass, but is merely skipped where parents are
 * claimed or compared with one type. Only the claiming criteria change anything: they mark parents
 * as used, which makes their order among the criteria matter.
 */
#include "constructions/ConstructionCriteria.h"

#include "geometry/core/MathFeat.h"
#include "geometry/core/RefFrame.h"

namespace {

// Walks the parents until the test refuses one; an empty parent pointer refuses.
template <class Test>
bool everyParent(ParentResults& parents, Test test)
{
    // Without this an empty list would pass every test.
    if (parents.count() < 1)
        return false;
    ParentIterator walk(parents);
    CountPtr<MathFeat> parent;
    for (walk.first(); walk.get(parent); walk.next()) {
        if (!parent.isValid() || !test(*parent))
            return false;
    }
    return true;
}

}  // namespace

bool NumParents::accepts(ParentResults& parents) { return parents.count() == mCount; }

bool MinNumParents::accepts(ParentResults& parents)
{
    // The sign is tested before the cast, because -1 would become 4294967295 and pass any minimum.
    return parents.count() >= 0 && static_cast<uint32_t>(parents.count()) >= mCount;
}

bool IsFeatureType::accepts(ParentResults& parents)
{
    int32_t matching = 0;
    ParentIterator walk(parents);
    CountPtr<MathFeat> parent;
    for (walk.first(); walk.get(parent); walk.next()) {
        if (parent.isValid() && parent->getType() == mType)
            ++matching;
    }
    return matching == mCount;
}

bool IsNotFeatureType::accepts(ParentResults& parents)
{
    ParentIterator walk(parents);
    CountPtr<MathFeat> parent;
    for (walk.first(); walk.get(parent); walk.next()) {
        if (parent.isValid() && parent->getType() == mType)
            return false;
    }
    return true;
}

bool IsCommonTwoD::accepts(ParentResults& parents)
{
    CountPtr<RefFrame> current;
    if (parents.count() < 1 || !findCurrentRefFrame(current))
        return false;
    CountPtr<MathFeat> first;
    ParentIterator walk(parents);
    walk.first();
    if (!walk.get(first) || !first.isValid())
        return false;
    const int32_t code = first->getProjectionCode();
    // The walk starts at the first parent again, so its own is2D counts and not just its code.
    return everyParent(parents, [code](const MathFeat& p) { return p.is2D() && p.getProjectionCode() == code; });
}

bool AllLinear::accepts(ParentResults& parents)
{
    return everyParent(parents, [](const MathFeat& p) { return p.traits().isLinear(); });
}

bool AllDistance::accepts(ParentResults& parents)
{
    return everyParent(parents, [](const MathFeat& p) { return p.getType() == 4; });
}

bool AllPositional::accepts(ParentResults& parents)
{
    return everyParent(parents, [](const MathFeat& p) { return p.traits().isPositional(); });
}

// Takes every unclaimed parent with the flag, not just one. With A both linear and positional and
// B only positional, IsALine then IsAPos accepts: A goes to the first, B to the second. In the
// other order IsAPos takes both and IsALine finds none.
bool ClaimingCriteria::accepts(ParentResults& parents)
{
    uint32_t claimed = 0;
    ParentIterator walk(parents);
    CountPtr<MathFeat> parent;
    for (walk.first(); walk.get(parent); walk.next()) {
        if (parent.isValid() && !parent->traits().isUsed() && hasFlag(*parent)) {
            parent->traits().setUsed(true);
            ++claimed;
        }
    }
    return claimed >= mMinCount;
}

bool IsAPos::hasFlag(const MathFeat& parent) const { return parent.traits().isPositional(); }

bool IsALine::hasFlag(const MathFeat& parent) const { return parent.traits().isLinear(); }

bool IsARadius::hasFlag(const MathFeat& parent) const { return parent.traits().hasRadius(); }
