#pragma once
// Two lines made to leave their crossing point: each starts at its end nearer the vertex and
// the turn from the first to the second is below pi (the pair is exchanged when needed); two
// parallel lines are made to point the same way and get no vertex. The middle lines, the gage
// line and the gage and cutter circles stand on this.

#include <cstdint>

class PosVec;
class UnitVec;

namespace lineorient {

// Every argument in and out; the vertex is written only when the lines are not parallel. False
// when a line has no length in the plane of the code.
bool orientLines(int32_t code, PosVec& s1, PosVec& e1, UnitVec& d1, PosVec& s2, PosVec& e2, UnitVec& d2, PosVec& vertex,
                 bool& parallel);

}  // namespace lineorient
