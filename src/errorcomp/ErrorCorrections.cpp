/*
 * Forwards the geometry's correction calls to the global map, grid and linear tables, and loads
 * those tables. The adapters hold no data of their own, so a call works on whatever the tables
 * contain at that moment.
 */
#include "errorcomp/ErrorCorrections.h"

#include "errorcomp/ErrorMap3d.h"
#include "errorcomp/Nlec.h"
#include "errorcomp/Slec.h"
#include "geometry/core/ConversionSources.h"
#include "services/ErrorCorrection.h"

namespace {

// Table 1 is the second-level grid; any other number gives the main grid.
T_nlec& grid(int32_t table) { return table == 1 ? gNlec3d : gNlec; }

class TableCorrections : public StageCorrection {
public:
    bool isMapEnabled() override { return gErrorMap3d.isEnabled(); }
    bool correctMap(const PosVec& raw, PosVec& out, const Vec3& leverArm) override
    {
        return gErrorMap3d.correct(raw, out, leverArm);
    }
    bool correctMapVec(const PosVec& position, PosVec& target, const Vec3& leverArm) override
    {
        return gErrorMap3d.correctVec(position, target, leverArm);
    }
    bool isGridEnabled(int32_t table) override { return grid(table).isEnabled(); }
    // Asks the main grid alone, unlike the neighbouring grid calls, which take a table number.
    bool canGridCorrect() override { return gNlec.canCorrect(); }
    PosVec gridOrigin(int32_t table) override { return grid(table).getOrigin(); }
    PosVec correctGrid(int32_t table, const PosVec& raw) override { return grid(table).correct(raw); }
    PosVec uncorrectGrid(int32_t table, const PosVec& position) override { return grid(table).correctVec(position); }
    bool isLinearEnabled(int32_t axis) override { return gSlecSet.axis(axis).isEnabled(); }
    double correctLinear(int32_t axis, double value) override { return gSlecSet.axis(axis).correct(value); }
    // Goes through the table's own inverse, which takes the value and not a shift.
    double uncorrectLinear(int32_t axis, double value) override { return gSlecSet.axis(axis).correctInverse(value); }
    void uncorrectLinearAxes(double& x, double& y, double& z, double& q) override { gSlecSet.correct4(x, y, z, q); }
};

class TableLoad : public ErrorCorrection {
public:
    // The leading :: picks the free function; without it the method would call itself without end.
    void loadCorrectionTables() override { ::loadCorrectionTables(); }
};

TableCorrections gTableCorrections;
TableLoad gTableLoad;

}  // namespace

StageCorrection& stageCorrectionService() { return gTableCorrections; }

ErrorCorrection& errorCorrectionService() { return gTableLoad; }

void loadCorrectionTables()
{
    loadNlecTables();
    gSlecSet.loadOrInit();
    // Besides reading the map, this registers its import and export commands.
    gErrorMap3d.loadFromSram();
}
