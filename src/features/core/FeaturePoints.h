#pragma once
// The probed points of a feature, worked on from outside it: taken one by one or as a list,
// converted into a frame, the next one a replay takes (program frame), moved onto the result with
// their surface directions, and the ends of a probing move.

#include <cstdint>

#include "containers/CountPtr.h"

class Feature;
class PosVec;
class ProbedPointList;
class ProbedPt;
class RefFrame;
class Vec3;

namespace featurePoints {

// Appends a copy of the point to the feature's list, which must hold one.
void addProbedPoint(Feature& feature, const ProbedPt& point);
// The feature shares the list (a measurement's growing one).
void setProbedPointList(Feature& feature, const CountPtr<ProbedPointList>& list);
// The points, and the saved points, converted from the result's measure frame into the target.
void copyPointsToFrame(Feature& feature, ProbedPointList& out, const CountPtr<RefFrame>& target);
// The point a replay probes next, in the program frame; false without points.
bool getNextPointTarget(Feature& feature, Vec3& out);
// The points moved onto the result (circles, arcs, lines, angles) with their surface directions;
// false without points or result.
bool projectPointsOntoResult(Feature& feature, ProbedPointList& out);
// The start and the end of a probing move through the point along its direction.
void getApproachPoints(const ProbedPt& point, double before, double beyond, PosVec& approach, PosVec& end);

}  // namespace featurePoints
