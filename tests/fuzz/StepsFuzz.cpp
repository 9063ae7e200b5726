// The part-program step records of every registered kind: the first byte picks the kind, the rest
// is its record. What reads must save, and what it saves must read back and save the same bytes.
#include "FeatureModelFuzz.h"
#include "FuzzSupport.h"
#include "RecordFuzz.h"

#include "containers/CountPtr.h"
#include "features/core/Feature.h"
#include "features/core/FeatureFactory.h"
#include "features/core/FeatureList.h"
#include "features/core/PartModelService.h"
#include "features/core/ProgramStepDeleteFeatures.h"
#include "geometry/core/Datum.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/RefFrame.h"
#include "geometry/core/SettingsSandbox.h"
#include "geometry/windows/DatumSteps.h"
#include "measure/ProgramStepCreateFeature.h"
#include "measure/ProgramStepMeasure.h"
#include "partprograms/ProgramLibrary.h"
#include "programs/core/ProgramStep.h"
#include "support/fakes/ProgramClientThroughServices.h"

#include <vector>

namespace {

// Every kind the program registers, by its tag.
const char* const kKinds[] = {
    "ProgramStepProgramSettings", ProgramStepDeleteFeatures::kTypeName,
    datumStepNames::kZero,        datumStepNames::kDroZero,
    datumStepNames::kDroPreset,   datumStepNames::kSkew,
    datumStepNames::kLevel,       datumStepNames::kSaveUcs,
    datumStepNames::kSelectUcs,   ProgramStepCreateFeature::kTypeName,
    "ProgramStepProbed",          "ProgramStepConstructed",
    "ProgramStepSystemSettings",  "ProgramStepUserMessage",
};
// Fourteen at present. The position in the table is the selector byte, so reordering or inserting
// a kind changes what stored inputs mean; adding at the end still changes the remainder for bytes
// of 14 and above.
constexpr std::size_t kKindCount = sizeof kKinds / sizeof kKinds[0];

// readStep and writeStep receive only the file, so the kind and the step reach them through these
// two globals. gKind must be set before either is used.
const char* gKind = nullptr;
CountPtr<ProgramStep> gStep;

bool setUp()
{
    fuzz::setUpFeatureModel();
    setPartModel(&partModelService());
    setDatumFeatureList(&datumFeatureListService());
    // The client is static because setProgramClient is given its address, which has to stay valid
    // after setUp returns.
    static ProgramClientThroughServices client;
    setProgramClient(&client);
    registerProgramLibrary();
    registerDatumSteps();
    registerFeatureSteps();
    registerCreateSteps();
    registerMeasurement();
    return true;
}

// Each read is into a fresh step of the kind.
bool readStep(TokenFile& file)
{
    gStep = makeStep(String(gKind));
    // A kind that makeStep cannot build counts as a record that does not read, and the handle is
    // not dereferenced.
    return gStep.isValid() && gStep->load(file);
}

bool writeStep(TokenFile& file) { return gStep.isValid() && gStep->save(file); }

// The step, the feature list and the two feature globals outlive an input, so each is emptied here
// to keep one input from influencing the next.
void clearWorld()
{
    gStep = nullptr;
    gFeatureList->clear();
    gLastFeature = nullptr;
    gMeasuredFeature = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static bool ready = setUp();
    (void)ready;
    if (size < 1)
        return 0;
    // The remainder keeps any byte inside the table: 16 % 14 = 2 picks datumStepNames::kZero.
    gKind = kKinds[data[0] % kKindCount];
    fuzz::checkRoundTrip(data + 1, size - 1, readStep, writeStep);
    clearWorld();
    return 0;
}

void fuzzSeeds(const char* folder)
{
    setUp();
    for (std::size_t kind = 0; kind < kKindCount; ++kind) {
        gKind = kKinds[kind];
        gStep = makeStep(String(gKind));
        // This compares addresses, not text. It holds because the table entry is kTypeName itself,
        // and a copy of the same characters would not match.
        if (gKind == ProgramStepCreateFeature::kTypeName) {
            CountPtr<Feature> point;
            createFeatureByType(7, point);
            point->setId(3);
            point->setName(String("3"));
            // The step from makeStep is replaced by one built around a feature with an id and a
            // name, so the seed carries a feature record.
            gStep = CountPtr<ProgramStep>(new ProgramStepCreateFeature(point));
        }
        fuzz::RecordBytes bytes;
        // A kind whose step cannot be made or saved in this state gets no seed, and the loop goes
        // on to the next.
        if (!gStep.isValid() || !fuzz::writeBytes(writeStep, bytes))
            continue;
        // The table index goes in front as the selector. It is below the kind count, so the
        // remainder gives it back: 9 % 14 = 9, the create step.
        bytes.insert(bytes.begin(), uint8_t(kind));
        fuzz::writeFile(std::string(folder) + "/" + gKind + ".step", bytes.data(), bytes.size());
        // Regression: a created point whose result names the circle's kind.
        if (gKind == ProgramStepCreateFeature::kTypeName) {
            CountPtr<Feature> feature;
            gStep->getFeature(feature);
            // Only the result's type changes, after the plain seed is already written. The feature
            // was created as type 7, so the two disagree in the saved record.
            feature->getMathFeat()->setType(1);
            if (fuzz::writeBytes(writeStep, bytes)) {
                bytes.insert(bytes.begin(), uint8_t(kind));
                fuzz::writeFile(std::string(folder) + "/regression_created_point_typed_1.step", bytes.data(),
                                bytes.size());
            }
        }
    }
    clearWorld();
}
