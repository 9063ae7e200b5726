/*
 * Forwards datum queries and the axis readings to the global datum, through one file-local object
 * handed out as the abstract Geometry interface.
 */
#include "geometry/GeometryService.h"

#include "geometry/Datum.h"

namespace {

class GeometryService final : public Geometry {
public:
    bool hasCurrentDatum() override { return gDatum.isValid(); }
    void setDatumStatusValues(const int32_t status[4]) override
    {
        // Readings that arrive while there is no datum are dropped, not queued.
        if (gDatum.isValid())
            gDatum->setStatusValues(status);
    }
    void setDatumRawAxisValue(int32_t axis, double value) override
    {
        if (gDatum.isValid())
            gDatum->setAxisCount(axis, value);
    }
};

GeometryService gGeometryService;

}  // namespace

Geometry& geometryService() { return gGeometryService; }
