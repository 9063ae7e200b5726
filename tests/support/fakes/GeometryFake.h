#pragma once
// The shared fake of the geometry as the devices see it: a datum (present unless told) that keeps
// the last status words and raw counts handed to it. Installed while it lives.

#include "services/Geometry.h"
#include "services/ScopedService.h"

#include <cstdint>

class GeometryFake : public Geometry {
public:
    bool hasCurrentDatum() override { return hasDatum; }
    void setDatumStatusValues(const int32_t values[4]) override
    {
        for (int i = 0; i < 4; ++i)
            status[i] = values[i];
        ++statusHandOvers;
    }
    void setDatumRawAxisValue(int32_t axis, double value) override
    {
        if (axis >= 0 && axis < 4)
            raw[axis] = value;
    }

    bool hasDatum = true;
    int32_t status[4] = {};
    double raw[4] = {};
    int statusHandOvers = 0;

private:
    ScopedService<Geometry> mInstalled{this, geometry, setGeometry};
};
