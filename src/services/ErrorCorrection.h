#pragma once
// The machine error corrections: the three-dimensional error map, the two XY grid tables (the
// main one and the one of a second Z level) and the segmented linear table of each axis. They
// belong to the error compensation, which sits above the geometry; the coordinate conversion
// reaches them through this service. Until the program installs the tables the defaults
// correct nothing: every table reads as switched off, a correction returns its position unchanged,
// and the first call of each logs "ErrorCorrection::<function> not connected".

#include <cstdint>

#include "posvec/PosVec.h"
#include "posvec/Vec3.h"

class ErrorCorrection {
public:
    virtual ~ErrorCorrection() = default;

    // The shell's post-initialisation: the tables loaded from the settings image.
    virtual void loadCorrectionTables();

    // The map switched on by the user: it then replaces every other correction.
    virtual bool isMapEnabled();
    // False, with out untouched, while the map cannot correct (off, or an axis not referenced).
    virtual bool correctMap(const PosVec& raw, PosVec& out, const Vec3& leverArm);
    // Subtracts from target the correction that correctMap applies at position; false, target
    // untouched, while the map cannot correct.
    virtual bool correctMapVec(const PosVec& position, PosVec& target, const Vec3& leverArm);

    // Grid tables: 0 the main table, 1 the second level.
    virtual bool isGridEnabled(int32_t table);
    // The main table corrects positions now (loaded, enabled, filled, X and Y referenced).
    virtual bool canGridCorrect();
    virtual PosVec gridOrigin(int32_t table);
    virtual PosVec correctGrid(int32_t table, const PosVec& raw);
    // The position plus the correction at it: a corrected position back to raw, to first order.
    virtual PosVec uncorrectGrid(int32_t table, const PosVec& position);

    // Linear tables of the axes 0 X, 1 Y, 2 Z, 3 Q.
    virtual bool isLinearEnabled(int32_t axis);
    virtual double correctLinear(int32_t axis, double value);
    virtual double uncorrectLinear(int32_t axis, double value);
    // The first-order inverse of the forward correction of all four axes at once.
    virtual void uncorrectLinearAxes(double& x, double& y, double& z, double& q);
};

// The corrections in use; never null. The object is not owned; null puts the defaults back.
ErrorCorrection& errorCorrection();
void setErrorCorrection(ErrorCorrection* corrections);
