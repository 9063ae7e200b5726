/*
 * Files constructions by result type and turns a request for a result into a run of the ones that
 * fit. findApplicable filters one type's list through the criteria; construct and constructNamed
 * then run candidates through runLogged, which reports each failure. The reason for a refusal
 * travels beside the return values, in the store behind refuse and lastRefusal.
 */
#include "constructions/ConstructionManager.h"

#include "constructions/Construction.h"
#include "constructions/ConstructionRefusal.h"
#include "geometry/core/MathFeat.h"
#include "module/OtLog.h"
#include "string/String.h"
#include "text/TextList.h"

ConstructionManager gConstructionManager;

bool ConstructionManager::add(const CountPtr<Construction>& construction)
{
    // The search below reads the order id of listed elements unchecked, which relies on empty
    // pointers being turned away here.
    if (!construction.isValid())
        return false;
    const long type = construction->getResultType();
    CountPtr<ConstructionArray> list;
    if (mLists.find(type, list) && list.isValid()) {
        const uint32_t order = construction->getOrderId();
        uint32_t index = 0;
        CountPtr<Construction> element;
        // Stops at the first id that is not lower: with 10, 20 and 30 listed, a new 20 goes to
        // index 1, ahead of the old 20, and a new 40 to index 3, the end.
        while (index < list->count() && list->get(index, element) && element->getOrderId() < order)
            ++index;
        return list->insert(index, construction);
    }
    list = new ConstructionArray;
    if (!list.isValid())
        return false;
    // The map and this pointer share one list, so the append below reaches the registered one.
    mLists.insert(type, list);
    return list->append(construction);
}

void ConstructionManager::findApplicable(int32_t resultType, ParentResults& parents, ConstructionArray& candidates)
{
    CountPtr<ConstructionArray> list;
    if (!mLists.find(static_cast<long>(resultType), list) || !list.isValid())
        return;
    for (uint32_t i = 0; i < list->count(); ++i) {
        CountPtr<Construction> construction;
        if (list->get(i, construction) && construction.isValid() && construction->accepts(parents))
            candidates.append(construction);
    }
}

bool ConstructionManager::runLogged(const CountPtr<Construction>& candidate, ParentResults& parents,
                                    CountPtr<MathFeat>& result)
{
    if (candidate->run(parents, result))
        return true;
    gOtLog << "construction: " << candidate->getText() << " failed ";
    // The reason in English, whatever the panel's language (its key without the English table).
    if (const char* key = refusalKey(lastRefusal()); key != nullptr) {
        if (gEnglishText.isValid())
            gOtLog << "(" << gEnglishText->getText(key) << ")";
        else
            gOtLog << "(" << key << ")";
    }
    gOtLog << '\n';
    return false;
}

bool ConstructionManager::construct(int32_t resultType, ParentResults& parents, ConstructionArray& candidates,
                                    CountPtr<Construction>& construction, CountPtr<MathFeat>& result)
{
    findApplicable(resultType, parents, candidates);
    // The last reason any candidate gave stands for the whole refusal.
    Refusal reason = Refusal::kNone;
    for (uint32_t i = 0; i < candidates.count(); ++i) {
        CountPtr<Construction> candidate;
        if (!candidates.get(i, candidate) || !candidate.isValid())
            continue;
        if (runLogged(candidate, parents, result)) {
            construction = candidate;
            return true;
        }
        // run clears the reason at its start, so kNone here means this candidate gave none, and an
        // earlier reason is kept.
        if (lastRefusal() != Refusal::kNone)
            reason = lastRefusal();
    }
    // Stored again because a later candidate's run may have cleared it.
    return refuse(reason);
}

bool ConstructionManager::constructNamed(int32_t resultType, ParentResults& parents, ConstructionArray& candidates,
                                         CountPtr<Construction>& construction, CountPtr<MathFeat>& result,
                                         const String& name)
{
    findApplicable(resultType, parents, candidates);
    for (uint32_t i = 0; i < candidates.count(); ++i) {
        CountPtr<Construction> candidate;
        if (!candidates.get(i, candidate) || !candidate.isValid() || !(candidate->getText() == name))
            continue;
        // A failure ends the search even if another candidate has the same text; the reason its
        // run left stands.
        if (!runLogged(candidate, parents, result))
            return false;
        construction = candidate;
        return true;
    }
    return false;
}
