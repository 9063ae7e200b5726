/*
 * Answers whether a construction suits a set of parents and runs its algorithm on them. run does
 * not ask the criteria itself, so accepts has to come first. The two text getters stand apart from
 * this and share one cached string.
 */
#include "constructions/Construction.h"

#include "constructions/ConstructionCriteria.h"
#include "constructions/ConstructionRefusal.h"
#include "geometry/core/MathFeat.h"
#include "string/QuickString.h"
#include "text/TextList.h"

Construction::Construction(const String& key, const String& text, uint32_t orderId, int32_t resultType,
                           ConstructionAlgorithm algorithm)
    : mText(text), mOrderId(orderId), mResultType(resultType), mAlgorithm(algorithm), mKey(key)
{}

Construction::~Construction() = default;

// The order of adding is the order of asking. An empty pointer is stored too and makes accepts
// refuse.
bool Construction::addCriterion(const CountPtr<ConstructionCriteria>& criterion)
{
    mCriteria.append(criterion);
    return true;
}

const String& Construction::getText()
{
    // Before the language tables exist the text given at construction stands.
    if (!mKey.isEmpty() && gCurrentText.isValid())
        mText = gCurrentText->getText(QuickString(mKey));
    return mText;
}

const String& Construction::getEnglishText()
{
    if (!mKey.isEmpty() && gEnglishText.isValid())
        mText = gEnglishText->getText(QuickString(mKey));
    return mText;
}

bool Construction::accepts(ParentResults& parents)
{
    if (mCriteria.count() == 0)
        return false;
    bool accepted = true;
    ForwardIterator<Queue<CountPtr<ConstructionCriteria>>, CountPtr<ConstructionCriteria>,
                    Queue<CountPtr<ConstructionCriteria>>::Node>
        criteria(mCriteria);
    CountPtr<ConstructionCriteria> criterion;
    for (criteria.first(); accepted && criteria.get(criterion); criteria.next()) {
        // A copy of the list shares the results, so the marks of one criterion reach the next.
        ParentResults shared(parents);
        accepted = criterion.isValid() && criterion->accepts(shared);
    }
    // Cleared after a refusal as well, since a criterion may have claimed parents before a later
    // one refused, and the next construction is tried on the same parents.
    ParentIterator walk(parents);
    CountPtr<MathFeat> parent;
    for (walk.first(); walk.get(parent); walk.next()) {
        if (parent.isValid())
            parent->traits().setUsed(false);
    }
    return accepted;
}

bool Construction::run(ParentResults& parents, CountPtr<MathFeat>& result)
{
    // A reason left by an earlier candidate must not be taken for this one's.
    clearRefusal();
    if (mAlgorithm == nullptr)
        return false;
    return mAlgorithm(parents, result);
}
