#pragma once
// The projection in which the unit currently measures and displays. It is the stored code, except
// while a part program runs on a machine of the three-dimensional class: then the running step's
// projection, when it prescribes one, takes its place. The run publishes that projection here as
// it takes each step.

#include "posvec/Projection.h"

class SystemProjection : public Projection {
public:
    explicit SystemProjection(int32_t code) : Projection(code) {}
    ~SystemProjection() override = default;

    int32_t getCode() const override;
    // The running step's projection; false: the step prescribes none.
    void setPrescribed(bool prescribes, int32_t code);

private:
    bool mPrescribes = false;
    int32_t mPrescribed = 0;
};

extern SystemProjection gSystemProjection;
