#pragma once
// The automatic circle: a circle estimated from four rays cast from a pixel inside it, then found
// edge by edge around the estimate by the taught signature of its first edge. All positions are
// camera pixels; entered points are converted to the part first.

#include "video/core/QuickCircleFit.h"

#include <cstdint>

// The rays hold this many gradients; a larger search radius is reduced to fit.
constexpr int32_t kCircleRayLength = 200;

// Enters an edge found in the picture (pixels, image direction) as a point of the measurement, in
// part coordinates; false when the measurement refuses it.
bool enterImageEdge(const VideoEdgePoint& edge, bool repaint);
// Reduces the radius so that x +- radius, y +- radius stays inside the camera image area.
void clampSearchRadius(int32_t x, int32_t y, int32_t& radius);
// The circle holds the start pixel and lies inside the search disc.
bool circleInSearchArea(int32_t x, int32_t y, int32_t searchRadius, const double (&centre)[2], double radius);
// The four ray edges appended to edges and fitted into fit; sense +1 when the edge directions
// point outward (dark disc), -1 inward.
bool GetEstimatedCircle(int32_t x, int32_t y, int32_t searchRadius, CircleFitData& fit, int32_t& sense,
                        EdgeRecordArray& edges);
// While the debug switch is on, each estimate marks its four edges on the overlay in the mark
// colour; this takes the last estimate's marks away.
void eraseEstimateMarks();
// n edges around the circle. post: each edge found is entered at once and the outputs stay
// untouched; otherwise the found edges are fitted into them. stopOnMiss: the first miss fails.
bool AutoCircle(int32_t x, int32_t y, int32_t n, int32_t searchRadius, double (&centre)[2], double& radius, bool post,
                bool stopOnMiss);
