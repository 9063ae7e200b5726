/*
 * Keeps the points in use and the points set aside in two queues, and answers whether the tip
 * radii in use are all zero or differ. Most changes set mChanged, and the next radius question
 * then walks the points in use once and caches both answers. Moving a point to the saved ones
 * leaves mChanged alone, so answers cached before still describe the set with that point included.
 */
#include "geometry/core/ProbedPointList.h"

ProbedPointList::ProbedPointList(const ProbedPointList& other)
    : mPoints(other.mPoints), mSavedPoints(other.mSavedPoints), mAllSameRadius(other.mAllSameRadius),
      mAllZeroRadius(other.mAllZeroRadius), mChanged(other.mChanged)
{}

ProbedPointList& ProbedPointList::operator=(const ProbedPointList& other)
{
    if (&other != this) {
        mPoints = other.mPoints;
        mSavedPoints = other.mSavedPoints;
        mAllSameRadius = other.mAllSameRadius;
        mAllZeroRadius = other.mAllZeroRadius;
        mChanged = other.mChanged;
    }
    return *this;
}

void ProbedPointList::addPoint(const ProbedPt& point)
{
    mPoints.append(point);
    mChanged = true;
}

void ProbedPointList::addSavedPoint(const ProbedPt& point)
{
    mSavedPoints.append(point);
    mChanged = true;
}

bool ProbedPointList::takeFirstPoint(ProbedPt& out)
{
    mChanged = true;
    return mPoints.popFront(out);
}

bool ProbedPointList::takeLastPoint(ProbedPt& out)
{
    mChanged = true;
    return mPoints.removeLast(out);
}

void ProbedPointList::removeAll()
{
    mPoints.removeAll();
    mSavedPoints.removeAll();
    mChanged = true;
}

bool ProbedPointList::moveToSaved(int32_t index)
{
    if (index < 0)
        return false;
    // Nodes are reached by stepping from the front, so the cost grows with the index. An index
    // past the end leaves a null node, which getPos has to refuse.
    ProbedPtQueue::Node* node = mPoints.firstPos();
    for (int32_t i = 0; i < index && node != nullptr; ++i)
        node = mPoints.nextPos(node);
    ProbedPt point;
    if (!mPoints.getPos(node, point))
        return false;
    // The point was copied out before its node goes. With points A, B, C, moving index 1 leaves A,
    // C; restoring then gives A, C, B, so indices are not stable across the two calls.
    mPoints.removeNode(node);
    mSavedPoints.append(point);
    return true;
}

void ProbedPointList::restoreSavedPoints()
{
    // With nothing to restore the cached radius answers stay valid, so no new walk is forced.
    if (mSavedPoints.count() == 0)
        return;
    mPoints.appendAll(mSavedPoints);
    mSavedPoints.removeAll();
    mChanged = true;
}

bool ProbedPointList::getAt(int32_t index, ProbedPt& out) const
{
    if (index < 0)
        return false;
    ProbedPtQueue::Node* node = mPoints.firstPos();
    for (int32_t i = 0; i < index && node != nullptr; ++i)
        node = mPoints.nextPos(node);
    return mPoints.getPos(node, out);
}

bool ProbedPointList::allRadiiZero()
{
    if (mChanged)
        updateRadiusFlags();
    return mAllZeroRadius;
}

bool ProbedPointList::hasMixedRadii()
{
    if (mChanged)
        updateRadiusFlags();
    return !mAllSameRadius;
}

void ProbedPointList::updateRadiusFlags()
{
    mAllSameRadius = true;
    mAllZeroRadius = true;
    // Cleared before the early return, so an empty list is cached too: it counts as all zero and
    // not mixed.
    mChanged = false;
    ProbedPtQueue::Node* node = mPoints.firstPos();
    ProbedPt point;
    if (!mPoints.getPos(node, point))
        return;
    double r0 = point.getRadius();
    if (r0 != 0.0)
        mAllZeroRadius = false;
    // The walk ends once both flags are false. Radii 1.5, 2.0, 2.0 settle both at the second
    // point.
    for (node = mPoints.nextPos(node); node != nullptr && (mAllSameRadius || mAllZeroRadius);
         node = mPoints.nextPos(node)) {
        mPoints.getPos(node, point);
        double r = point.getRadius();
        if (mAllZeroRadius && r != 0.0)
            mAllZeroRadius = false;
        // Radii are compared exactly, so 1.5 and 1.5001 count as mixed.
        if (mAllSameRadius && r != r0)
            mAllSameRadius = false;
    }
}
