#pragma once
// A drawing engine's point source for the conversion into camera pixels: the coordinate
// converter calls begin, then for every part position that next hands it the pixel pair of
// that position, through plot.

#include "posvec/PosVec.h"

class OopEngine {
public:
    virtual ~OopEngine() = default;
    virtual void begin() = 0;
    virtual bool next(PosVec& point) = 0;
    virtual void plot(double u, double v) = 0;
};
