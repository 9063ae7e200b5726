// One stage position through the coordinate conversion's corrections, against the conversion
// with no table installed: with the three-dimensional map on (goal under 2 us), with 1,000-pair
// linear tables on X, Y and Z (goal under 2 us), and with a 29 x 29 grid, the largest the setters
// make (goal under 0.5 us).
#include "BenchMain.h"

#include "errorcomp/ErrorCorrections.h"
#include "errorcomp/ErrorMap3d.h"
#include "errorcomp/Nlec.h"
#include "errorcomp/Slec.h"
#include "geometry/core/ConversionSources.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/Datum.h"
#include "misc/SystemConfig.h"

#include <benchmark/benchmark.h>

namespace {

void referencedDatum()
{
    gDatum = new Datum;
    for (int32_t axis = 0; axis < 3; ++axis)
        gDatum->setReferenceOffset(axis, 0.0);
    gSystemConfig.setZAxisEnabled(true);
}

void run(benchmark::State& state)
{
    PosVec p(123.4, 234.5, 45.6);
    for (auto _ : state) {
        PosVec q = p;
        gCoordinateConverter.correctStagePosition(q);
        benchmark::DoNotOptimize(q);
    }
}

void BM_Uncorrected(benchmark::State& state)
{
    referencedDatum();
    setStageCorrection(nullptr);
    run(state);
}

void BM_ErrorMap(benchmark::State& state)
{
    referencedDatum();
    setStageCorrection(&stageCorrectionService());
    gErrorMap3d = ErrorMap3d();
    gErrorMap3d.setEnabled(true);
    for (int32_t a = 0; a < 3; ++a)
        for (int32_t k = 0; k < ErrorMap3d::kRows; ++k)
            for (int32_t c = 0; c < ErrorMap3d::kColumns; ++c)
                gErrorMap3d.table(a).data[k][c] = 1e-6 * (k + c);
    run(state);
    gErrorMap3d = ErrorMap3d();
}

void BM_LinearTables(benchmark::State& state)
{
    referencedDatum();
    setStageCorrection(&stageCorrectionService());
    for (int32_t a = 0; a < 3; ++a) {
        Slec& t = gSlecSet.axis(a);
        t.setEnabled(1);
        for (int32_t i = 0; i < Slec::kMaxPairs; ++i)
            t.insertPair(i * 0.5, i * 0.5 + 0.001 * (i % 7));
    }
    run(state);
    gSlecSet.reset();
}

void BM_Grid(benchmark::State& state)
{
    referencedDatum();
    setStageCorrection(&stageCorrectionService());
    gNlec.reset();
    gNlec.setLoaded();
    gNlec.setEnabled(true);
    gNlec.setBlockSize(10, 10);
    gNlec.setGridSize(29, 29);
    for (int32_t r = 0; r < 29; ++r)
        for (int32_t c = 0; c < 29; ++c)
            gNlec.setStation(r, c, 0.001 * r, 0.001 * c);
    run(state);
    gNlec = T_nlec();
}

}  // namespace

BENCHMARK(BM_Uncorrected);
BENCHMARK(BM_ErrorMap);
BENCHMARK(BM_LinearTables);
BENCHMARK(BM_Grid);
TARVO_BENCHMARK_MAIN()
