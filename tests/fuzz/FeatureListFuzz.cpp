// The feature list's record as a part program carries it. What reads must save, and what it
// saves must read back and save to the same bytes.
#include "FeatureModelFuzz.h"
#include "FuzzSupport.h"
#include "RecordFuzz.h"

#include "containers/CountPtr.h"
#include "features/core/Feature.h"
#include "features/core/FeatureFactory.h"
#include "features/core/FeatureList.h"
#include "features/core/PartModelService.h"
#include "geometry/core/Datum.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/RefFrame.h"
#include "geometry/core/SettingsSandbox.h"

namespace {

bool setUp()
{
    fuzz::setUpFeatureModel();
    setPartModel(&partModelService());
    setDatumFeatureList(&datumFeatureListService());
    return true;
}

void clearList()
{
    gFeatureList->clear();
    gLastFeature = nullptr;
    gMeasuredFeature = nullptr;
}

bool readList(TokenFile& file)
{
    clearList();
    return gFeatureList->read(file);
}

bool writeList(TokenFile& file) { return gFeatureList->write(file); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static bool ready = setUp();
    (void)ready;
    fuzz::checkRoundTrip(data, size, readList, writeList);
    clearList();
    return 0;
}

void fuzzSeeds(const char* folder)
{
    setUp();
    for (uint32_t code = 0; code < 15; ++code) {
        CountPtr<Feature> feature;
        if (!createFeatureByType(code, feature))
            continue;
        feature->getMathFeat()->setProbedPoints(CountPtr<ProbedPointList>(new ProbedPointList));
        gFeatureList->add(feature);
    }
    fuzz::writeRecord(std::string(folder) + "/every_kind.tok", writeList);
    // Regressions: a point whose result names another kind once read, and was saved as that kind.
    for (int32_t type : {1, 84}) {
        clearList();
        CountPtr<Feature> point;
        createFeatureByType(7, point);
        point->getMathFeat()->setProbedPoints(CountPtr<ProbedPointList>(new ProbedPointList));
        point->getMathFeat()->setType(type);
        gFeatureList->add(point);
        fuzz::writeRecord(std::string(folder) + "/regression_point_typed_" + std::to_string(type) + ".tok", writeList);
    }
    clearList();
}
