#pragma once
// The projection in which the unit currently measures and displays. It is the stored code, except
// while a part program runs on a machine of the three-dimensional class: then the running step's
// projection, when it prescribes one, takes its place.

#include "posvec/Projection.h"

class SystemProjection : public Projection {
public:
    explicit SystemProjection(int32_t code) : Projection(code) {}
    ~SystemProjection() override = default;

    int32_t getCode() const override;
};

extern SystemProjection gSystemProjection;
