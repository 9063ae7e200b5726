#pragma once
// The geometry's types that headers elsewhere name without needing their definitions: the shapes
// the fits and constructions make and the probed points they take.

class MathFeat;
class MathArc;
class MathCircle;
class MathCone;
class MathCylinder;
class MathDistance;
class MathLine;
class MathPlane;
class MathPoint;
class MathRectangle;
class MathSlot;
class MathSphere;
class CenterLineFeat;
class ProbedPointList;
class ProbedPt;
class ProbeTip;
