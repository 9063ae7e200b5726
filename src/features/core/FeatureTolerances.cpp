/*
 * Keeps the tolerance list and the current pointer in step where that is wanted: adding sets both,
 * while removal touches the list alone. keepCurrentInList repairs the pointer afterwards. Group
 * searches run from the newest end backwards.
 */
#include "features/core/FeatureTolerances.h"

#include "programs/core/UndoStack.h"

bool FeatureTolerances::copyTo(ToleranceList& out) const
{
    if (!any())
        return false;
    out = mList;
    return true;
}

void FeatureTolerances::add(const CountPtr<Tol>& tolerance)
{
    if (!tolerance.isValid())
        return;
    mList.append(tolerance);
    mCurrent = tolerance;
}

void FeatureTolerances::addClearingUndo(const CountPtr<Tol>& tolerance)
{
    if (!tolerance.isValid())
        return;
    // Reached after the test for an empty tolerance, so a call that adds nothing leaves the undo
    // stack alone.
    clearUndo();
    add(tolerance);
}

void FeatureTolerances::removeNewestOfGroup(int32_t group)
{
    for (ToleranceList::Node* node = mList.lastPos(); node != nullptr; node = mList.prevPos(node)) {
        if (node->mData.isValid() && node->mData->getToleranceGroup() == group) {
            mList.removeNode(node);
            // One removal per call; leaving at once also avoids stepping on from a node that is
            // gone.
            return;
        }
    }
}

CountPtr<Tol> FeatureTolerances::getToleranceOfGroup(int32_t group) const
{
    if (mCurrent.isValid() && mCurrent->getToleranceGroup() == group)
        return mCurrent;
    for (const ToleranceList::Node* node = mList.lastPos(); node != nullptr; node = node->mPrev) {
        if (node->mData.isValid() && node->mData->getToleranceGroup() == group)
            return node->mData;
    }
    return CountPtr<Tol>();
}

void FeatureTolerances::keepCurrentInList()
{
    if (mCurrent.isValid()) {
        for (const ToleranceList::Node* node = mList.firstPos(); node != nullptr; node = node->mNext) {
            // Compares the objects' addresses, so a different tolerance with equal values does not
            // count as the current one.
            if (node->mData.isValid() && &*node->mData == &*mCurrent)
                return;
        }
    }
    CountPtr<Tol> newest;
    mList.getPos(mList.lastPos(), newest);
    mCurrent = newest;
}
