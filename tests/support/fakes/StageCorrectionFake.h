/*
 * Gives tests corrections whose results can be worked out by hand. The members are read at every
 * call, so a test may switch or change a correction between two conversions. The map's methods
 * test their own switch and leave the output untouched when it is off, while the grid's and axes'
 * methods calculate regardless.
 */
#pragma once
// The shared fake of the machine error corrections the position conversion applies, modelled as
// constant shifts (map, grids) and scales (axis tables); everything off until a test switches it
// on. Installed while it lives.

#include "geometry/core/ConversionSources.h"
#include "services/ScopedService.h"

class StageCorrectionFake : public StageCorrection {
public:
    bool isMapEnabled() override { return mapOn; }
    bool correctMap(const PosVec& raw, PosVec& out, const Vec3&) override
    {
        if (!mapOn)
            return false;
        out = raw + mapShift;
        return true;
    }
    bool correctMapVec(const PosVec&, PosVec& target, const Vec3&) override
    {
        if (!mapOn)
            return false;
        // Subtracts where correctMap adds: with an x shift of 1, a raw x of 5 becomes 6 there and
        // a target x of 5 becomes 4 here.
        target = target - mapShift;
        return true;
    }
    bool isGridEnabled(int32_t table) override { return grid[table].on; }
    bool canGridCorrect() override { return grid[0].on; }
    PosVec gridOrigin(int32_t table) override { return grid[table].origin; }
    // Does not look at the grid's on flag. The index is unchecked, so table must be 0 or 1.
    PosVec correctGrid(int32_t table, const PosVec& raw) override { return raw + grid[table].shift; }
    PosVec uncorrectGrid(int32_t table, const PosVec& p) override { return p - grid[table].shift; }
    bool isLinearEnabled(int32_t axis) override { return scale[axis] != 0.0; }
    double correctLinear(int32_t axis, double v) override { return v * (1.0 + scale[axis]); }
    // Undoes correctLinear with the same factor: a scale of 0.25 takes 8 to 10 and back to 8. A
    // scale of -1 would divide by zero.
    double uncorrectLinear(int32_t axis, double v) override { return v / (1.0 + scale[axis]); }
    void uncorrectLinearAxes(double& x, double& y, double& z, double& q) override
    {
        x = uncorrectLinear(0, x);
        y = uncorrectLinear(1, y);
        z = uncorrectLinear(2, z);
        q = uncorrectLinear(3, q);
    }

    struct Grid {
        bool on = false;
        PosVec origin;
        Vec3 shift;
    };
    bool mapOn = false;
    Vec3 mapShift;
    Grid grid[2];
    double scale[4] = {};

private:
    ScopedService<StageCorrection> mInstalled{this, stageCorrection, setStageCorrection};
};
