#pragma once
// The bodies of the datum's DRO zero and preset: they show the recording guard's box, record the
// program steps and push the undo actions, none of which the geometry library may do itself.

#include "geometry/DatumLinks.h"

class DatumOperations : public DatumLinks {
public:
    void zeroAxes(int32_t code) override;
    void preset(int32_t code, const double values[3]) override;
    void presetQ(int32_t code, const double* value) override;
};

// While a program is recorded into an existing one, shows the refusal and answers true.
bool refuseWhileInserting();

void installDatumOperations();
void restoreDatumOperations();
