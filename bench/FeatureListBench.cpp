// The feature list at its size limit, with ascending ids (the unbalanced trees become chains):
// adding the last feature, and finding one by id and by name near the end of the list, against a
// plain scan of an array of the same features.

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "features/core/Feature.h"
#include "features/core/FeatureList.h"

namespace {

constexpr int32_t kFull = FeatureList::kMaxFeatures;

FeatureList& filledList()
{
    static FeatureList* list = [] {
        auto* l = new FeatureList;
        for (int32_t i = 0; i < kFull - 1; ++i)
            l->add(CountPtr<Feature>(new Feature));
        return l;
    }();
    return *list;
}

std::vector<CountPtr<Feature>>& plainArray()
{
    static std::vector<CountPtr<Feature>> features = [] {
        std::vector<CountPtr<Feature>> v;
        FeatureList& l = filledList();
        for (int32_t i = 0; i < l.getCount(); ++i) {
            CountPtr<Feature> f;
            l.getAt(i, f);
            v.push_back(f);
        }
        return v;
    }();
    return features;
}

void addingTheLastFeature(benchmark::State& state)
{
    FeatureList& l = filledList();
    for (auto _ : state) {
        CountPtr<Feature> f(new Feature);
        l.add(f);
        state.PauseTiming();
        l.removeById(f->getId());
        l.releaseLastId();
        state.ResumeTiming();
    }
}

void findingById(benchmark::State& state)
{
    FeatureList& l = filledList();
    CountPtr<Feature> out;
    for (auto _ : state)
        benchmark::DoNotOptimize(l.findById(kFull - 2, out));
}

void findingByName(benchmark::State& state)
{
    FeatureList& l = filledList();
    const String name(static_cast<long>(kFull - 2));
    CountPtr<Feature> out;
    for (auto _ : state)
        benchmark::DoNotOptimize(l.findByName(name, out));
}

void scanningAnArray(benchmark::State& state)
{
    std::vector<CountPtr<Feature>>& v = plainArray();
    const String name(static_cast<long>(kFull - 2));
    for (auto _ : state) {
        const Feature* hit = nullptr;
        for (const CountPtr<Feature>& f : v) {
            if (f->getName() == name) {
                hit = &*f;
                break;
            }
        }
        benchmark::DoNotOptimize(hit);
    }
}

}  // namespace

BENCHMARK(addingTheLastFeature);
BENCHMARK(findingById);
BENCHMARK(findingByName);
BENCHMARK(scanningAnArray);
TARVO_BENCHMARK_MAIN()
