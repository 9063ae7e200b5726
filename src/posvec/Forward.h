#pragma once
// The position types that headers elsewhere name without needing their definitions.

class Data3;
class PosVec;
class UnitVec;
class Vec3;
class Projection;
