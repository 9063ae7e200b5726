#pragma once
#include <cstdint>
// The machine error corrections as the coordinate conversion sees them: the three-dimensional
// map (gErrorMap3d), the main and second-level grid tables (gNlec, gNlec3d) and the segmented
// linear tables (gSlecSet), handed to the geometry as its StageCorrection.

class ErrorCorrection;
class StageCorrection;

// The corrections over the global tables, and the service that loads them at start-up.
StageCorrection& stageCorrectionService();
ErrorCorrection& errorCorrectionService();

// The post-initialisation step of start-up: the grid tables, the linear tables, then the map
// (which registers its commands).
void loadCorrectionTables();

class ParamList;

// The grid calibration's command ("Calibrate Nlec"), bound in the main command library's table.
int32_t calibrateNlecCommand(ParamList& input, ParamList& output, ParamList& registered);
