// A part-program file as the unit loads it from the drive. A file taken saves, and what it saves
// loads back and saves the same bytes; a file refused leaves the part (frames, features, the
// current frame) and the held program as they were.
#include "FeatureModelFuzz.h"
#include "FuzzSupport.h"

#include "clientex/UsbDrive.h"
#include "features/core/FeatureFactory.h"
#include "features/core/FeatureList.h"
#include "features/core/PartModelService.h"
#include "features/core/PointFeature.h"
#include "features/core/ProgramStepDeleteFeatures.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/RefFrame.h"
#include "geometry/windows/DatumSteps.h"
#include "measure/ProgramStepCreateFeature.h"
#include "measure/ProgramStepMeasure.h"
#include "partprograms/ProgramLibrary.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStepProgramSettings.h"
#include "programs/core/ProgramStepSystemSettings.h"
#include "programs/core/ProgramStepUserMessage.h"
#include "programs/core/ProgramStore.h"
#include "storage/TokenFile.h"
#include "support/fakes/ProgramClientThroughServices.h"

#include <string>

namespace {

// The harness runs this once, as the initialiser of a static, which is why it returns a value;
// fuzzSeeds calls it directly before building its steps.
bool setUp()
{
    fuzz::setUpFeatureModel();
    setPartModel(&partModelService());
    setDatumFeatureList(&datumFeatureListService());
    static ProgramClientThroughServices client;
    setProgramClient(&client);
    registerProgramLibrary();
    registerDatumSteps();
    registerFeatureSteps();
    registerCreateSteps();
    registerMeasurement();
    // With the drive marked present and the store switched to it, the name F given to loadProgram
    // refers to the usb/F.prg that toDrive writes.
    gUsbDriveInstalled = 1;
    gProgramStore.setUsbStore(true);
    return true;
}

[[noreturn]] void finding(const char* what)
{
    std::fprintf(stderr, "program file: %s\n", what);
    std::abort();
}

std::string bytesOf(const TokenFile& file)
{
    return std::string(reinterpret_cast<const char*>(file.getData()), file.getSize());
}

// The part as a program file holds it, and which frame is current.
std::string partBytes()
{
    TokenFile file;
    // A part that cannot be saved yields a fixed word, so two such states compare equal and are
    // not taken for a change.
    if (!file.open("part", "wb", File::kHeap) || !saveReferenceFramesAndFeatures(file))
        return "unsaved";
    file.close();
    // The current frame is appended as text, so a load that does no more than switch frames still
    // changes the string.
    return bytesOf(file) + "current " + std::to_string(gCurrentRefFrame);
}

bool toDrive(const char* name, const uint8_t* data, std::size_t size)
{
    return fuzz::writeFile(fuzz::home() + "/usb/" + name, data, size);
}

// The held program as it saves; empty when it does not save (a name no file can have).
std::string savedProgram()
{
    TokenFile image;
    if (!gProgramStore.writeProgram(true, &image) || image.getSize() == 0)
        return {};
    return bytesOf(image);
}

}  // namespace

// Nothing here resets the part or the held program between inputs: what an accepted file leaves is
// where the next input starts, so the state to compare with is taken anew on each run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static bool ready = setUp();
    (void)ready;
    if (!toDrive("F.prg", data, size))
        return 0;
    const std::string before = partBytes();
    // This reference keeps the old steps alive during the load, so a new program cannot reuse
    // their address and pass for the old one below.
    CountPtr<ProgramSteps> held;
    gProgramManager.getSteps(held);
    if (!gProgramStore.loadProgram(String("F"), false, false)) {
        CountPtr<ProgramSteps> now;
        gProgramManager.getSteps(now);
        if (partBytes() != before)
            finding("a refused file changed the part");
        // Compares identity, not content: both empty passes, one empty is a finding, and two
        // programs must be the same object. Validity is tested first because an empty pointer must
        // not be dereferenced.
        if (now.isValid() != held.isValid() || (now.isValid() && &*now != &*held))
            finding("a refused file replaced the program");
        return 0;
    }
    // The reference is the unit's own first save, not the input, since an accepted input need not
    // be written byte for byte as the unit would write it.
    const std::string first = savedProgram();
    if (!first.empty()) {
        if (!toDrive("G.prg", reinterpret_cast<const uint8_t*>(first.data()), first.size()) ||
            !gProgramStore.loadProgram(String("G"), false, false))
            finding("a saved program does not load");
        // A second save that fails gives an empty string, which differs from first and so is
        // reported here too.
        if (savedProgram() != first)
            finding("a saved program loads back different");
    }
    return 0;
}

void fuzzSeeds(const char* folder)
{
    setUp();
    for (double x : {1.0, -2.5}) {
        CountPtr<Feature> point(new PointFeature);
        MathPoint* result = new MathPoint;
        result->setPos(PosVec(x, 0.5, 0.0));
        result->setProbedPoints(CountPtr<ProbedPointList>(new ProbedPointList));
        point->setMathFeat(CountPtr<MathFeat>(result));
        gFeatureList->add(point);
    }
    // The settings step and two more, with the start-up frames; as a file another unit wrote, and
    // the two a unit refuses after reading its first records.
    struct Seed {
        const char* name;
        // The count written to the file, whatever follows it: at most frames 0 and 1 are saved, so
        // 50 promises at least 48 that are not there.
        int32_t claimedFrames;
        const char* secondKind;
    };
    for (const Seed& seed :
         {Seed{"program.prg", 2, "ProgramStepUserMessage"}, Seed{"regression_unknown_step.prg", 2, "ProgramStepFoo"},
          Seed{"regression_frames_claimed_50.prg", 50, "ProgramStepUserMessage"}}) {
        TokenFile file;
        if (!file.open("seed", "wb", File::kHeap))
            return;
        {
            TokenScope frames(file, "ReferenceFrames");
            file.writeInt("count", seed.claimedFrames);
            for (long id : {0L, 1L}) {
                CountPtr<RefFrame> frame;
                if (gRefFrames.find(id, frame))
                    frame->save(file);
            }
            // Declared after frames in the same block, so it is destroyed first and the pallet
            // section lies inside ReferenceFrames.
            TokenScope pallets(file, "PalletReferenceFrames");
            file.writeInt("count", int32_t(0));
        }
        {
            TokenScope features(file, "Features");
            gFeatureList->write(file);
        }
        {
            TokenScope steps(file, "Steps");
            // Has to match the number of entries in kinds.
            file.writeInt("steps", int32_t(3));
            ProgramSettingsBlock block;
            ProgramStepProgramSettings settings(&block, nullptr);
            settings.setName(String("Seed"));
            ProgramStepUserMessage message(String("Turn over"));
            ProgramStepSystemSettings system(true, false, 1);
            // The type text is written apart from the step, so ProgramStepFoo is followed by a
            // user message's data.
            const std::pair<const char*, ProgramStep*> kinds[] = {{"ProgramStepProgramSettings", &settings},
                                                                  {seed.secondKind, &message},
                                                                  {"ProgramStepSystemSettings", &system}};
            for (const auto& [type, step] : kinds) {
                TokenScope data(file, "StepData");
                file.writeString("type", String(type));
                step->save(file);
            }
        }
        file.close();
        fuzz::writeFile(std::string(folder) + "/" + seed.name, file.getData(), file.getSize());
    }
    // Takes the two points out of the shared list again.
    gFeatureList->clear();
}
