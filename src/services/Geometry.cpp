/*
 * Lets axis readings arrive without a datum: hasCurrentDatum() answers false, the setters log the
 * call and drop the status words or raw count, and geometry() picks the object that receives them.
 */
#include "services/Geometry.h"

#include "module/NotConnected.h"

namespace {

Geometry gDefaultGeometry;
Geometry* gGeometry = &gDefaultGeometry;

}  // namespace

bool Geometry::hasCurrentDatum()
{
    logNotConnected("Geometry::hasCurrentDatum");
    return false;
}

void Geometry::setDatumStatusValues(const int32_t*) { logNotConnected("Geometry::setDatumStatusValues"); }

void Geometry::setDatumRawAxisValue(int32_t, double) { logNotConnected("Geometry::setDatumRawAxisValue"); }

Geometry& geometry() { return *gGeometry; }

void setGeometry(Geometry* geometry) { gGeometry = geometry != nullptr ? geometry : &gDefaultGeometry; }
