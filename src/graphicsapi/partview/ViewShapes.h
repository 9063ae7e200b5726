#pragma once
// The shape builders of the part view: they turn three-dimensional geometry into queued
// primitives on the drawer's current view. Circles become projected ellipses, arcs chains of
// chords, cones and cylinders two end circles and four generator lines, distances and vectors
// lines with arrowheads. Points are in part coordinates, lengths in the same unit, angles in
// radians. Every builder extends the view bounds with what it draws, except arrow barbs.

#include "graphicsapi/partview/Draw.h"
#include "posvec/Data3.h"

#include <cstdint>

// The normal need not be a unit vector; a zero normal throws "calcRatio".
void addViewCircle(const Data3& normal, const Data3& centre, double radius, uint16_t color, Draw& drawer);
// Eight chords through start, middle and end, found by halving the angles from the centre. The
// middle must lie within 180 degrees of each end.
void addViewArcThrough(const Data3& centre, const Data3& start, const Data3& middle, const Data3& end, double radius,
                       uint16_t color, Draw& drawer);
// p1 and p2 are the centres of the axis ends; halfAngle is the taper.
void addViewCone(const Data3& apex, const Data3& p1, const Data3& p2, double halfAngle, Draw& drawer, uint16_t color);
void addViewCylinder(const Data3& p1, const Data3& p2, double radius, Draw& drawer, uint16_t color);
void addViewQuad(const Data3& q1, const Data3& q2, const Data3& q3, const Data3& q4, Draw& drawer, uint16_t color);
void addViewSphere(const Data3& centre, double radius, Draw& drawer, uint16_t color);
// A dashed line from p to q with a dashed arrowhead at q.
void addViewDistance(const Data3& p, const Data3& q, Draw& drawer, uint16_t color);
// A cross at p, a solid line to q and a solid arrowhead at q.
void addViewVector(const Data3& p, const Data3& q, Draw& drawer, uint16_t color);
