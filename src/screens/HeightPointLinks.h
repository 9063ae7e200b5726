#pragma once
// What the entry of a video height point asks of the measurement above the main screens: the
// point entered as a device point. Until the measurement installs the links the default enters
// nothing and logs once that it is not connected.

#include <cstdint>

class HeightPointLinks {
public:
    virtual ~HeightPointLinks() = default;

    // The point at (x, y, z) with its direction, no gradient data, the id and the repaint flag;
    // false when the measurement refused it.
    virtual bool enterDevicePoint(const double position[3], const double direction[3], int32_t id, bool repaint);
};

HeightPointLinks& heightPointLinks();
// Not owned; null puts the default back.
void setHeightPointLinks(HeightPointLinks* links);
