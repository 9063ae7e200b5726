#pragma once
// The geometry's current coordinate system, as the devices below it use it: the axis motion's
// raw counts and status words handed to the datum each tick. The geometry module answers; until
// the program installs it the defaults answer as if there were no datum and log once
// "Geometry::<function> not connected".

#include <cstdint>

class Geometry {
public:
    virtual ~Geometry() = default;

    virtual bool hasCurrentDatum();
    // The four axes' status words of the latest reading.
    virtual void setDatumStatusValues(const int32_t status[4]);
    // One axis's raw count of the latest reading.
    virtual void setDatumRawAxisValue(int32_t axis, double value);
};

// The geometry in use; never null. The object is not owned; null puts the defaults back.
Geometry& geometry();
void setGeometry(Geometry* geometry);
