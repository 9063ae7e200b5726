#pragma once
// The bodies of the datum's DRO zero and preset, and the boxes and steps of its saved coordinate
// systems: they show the recording guard's box, record the program steps and push the undo
// actions, none of which the geometry library may do itself.

#include "geometry/DatumLinks.h"

class DatumOperations : public DatumLinks {
public:
    void zeroAxes(int32_t code) override;
    void preset(int32_t code, const double values[3]) override;
    void presetQ(int32_t code, const double* value) override;
    void showUcsMessage(const char* key) override;
    void recordSaveUcs(int32_t ucsId, int32_t beforeFeatureId) override;
    void recordSelectUcs(int32_t ucsId) override;
};

// While a program is recorded into an existing one, shows the refusal and answers true.
bool refuseWhileInserting();

void installDatumOperations();
void restoreDatumOperations();
