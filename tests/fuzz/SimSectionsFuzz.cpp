// The simulated machine's sections of the unit's "tarvo.ini" ("[SimulatedStage]",
// "[SimulatedBoard]", "[SimulatedProbe]", "[CameraSim]", "[SimulatedGauge]"), read as the program
// reads them at start:
// every value taken is finite and within its bounds, and a value named as refused leaves the
// default.
#include "FuzzSupport.h"

#include "platform/boarddrv/DspModel.h"
#include "platform/boarddrv/ProbeScene.h"
#include "platform/boarddrv/SimulatedBoard.h"
#include "platform/camera/CameraSimSection.h"
#include "platform/camera/SimCamera.h"
#include "platform/ini/ProfileFile.h"
#include "serial/GaugeInput.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

namespace bd = platform::boarddrv;

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "simulated sections: %s\n", what.c_str());
    std::abort();
}

// A problem line names the key it refuses right after its section ("CameraSim: bad value for
// Seed: ..."); the text it quotes, which may itself read "bad value for ...", names nothing.
bool named(const std::vector<std::string>& problems, const std::string& text)
{
    // Looks at the first match alone, so quoted text further on cannot match. In a line starting
    // "CameraSim: bad value for Seed: " the match is at 11, and comparison with "bad value for
    // Seed: " succeeds; the colon and space in the text keep a key from matching a longer one that
    // begins with it.
    return std::any_of(problems.begin(), problems.end(), [&](const std::string& line) {
        const std::size_t at = line.find("bad value for ");
        return at != std::string::npos && line.compare(at, text.size(), text) == 0;
    });
}

// Reads the stage section back from the file on disk and tests each axis first for its bounds,
// then for refused keys. The later tests lean on the earlier ones, as fail does not return.
void checkStage()
{
    std::vector<std::string> problems;
    const bd::StageDescription d = bd::readStageDescription(problems);
    const bd::StageDescription defaults = bd::defaultStageDescription();
    for (int axis = 0; axis < 4; ++axis) {
        const bd::StageAxis& a = d.axes[axis];
        const bd::StageAxis& def = defaults.axes[axis];
        // For axis 3 this gives "bad value for Q", to which the tests below add the rest of the
        // key, as in "bad value for QMin: ".
        const std::string key = std::string("bad value for ") + "XYZQ"[axis];
        const std::string at = std::string(" of axis ") + "XYZQ"[axis];
        if (!a.hasTravel || a.travel[0] >= a.travel[1] || std::fabs(double(a.travel[0])) > 2e9 ||
            std::fabs(double(a.travel[1])) > 2e9)
            fail("travel" + at);
        if (a.marks.size() > bd::DspModel::kMarkLimit)
            fail("too many marks" + at);
        for (int32_t mark : a.marks)
            if (mark < a.travel[0] || mark > a.travel[1])
                fail("a mark outside the travel" + at);
        if (a.home < a.travel[0] || a.home > a.travel[1])
            fail("home outside the travel" + at);
        if (a.followingErrorLimit < 0 || a.followingErrorLimit > 10000000)
            fail("following error" + at);
        // A refused end keeps its default, whether the other end was taken or not.
        if (named(problems, key + "Min: ") && a.travel[0] != def.travel[0])
            fail("a refused Min taken" + at);
        if (named(problems, key + "Max: ") && a.travel[1] != def.travel[1])
            fail("a refused Max taken" + at);
        if (named(problems, key + "LimitSwitches: ") && a.switches != def.switches)
            fail("a refused LimitSwitches taken" + at);
        if (named(problems, key + "FollowingError: ") && a.followingErrorLimit != def.followingErrorLimit)
            fail("a refused FollowingError taken" + at);
        // Default marks survive only where they lie in the travel actually taken: were a default
        // mark at 5000 and Min taken as 6000, that mark would have to be gone. Comparing with
        // def.marks unfiltered would report a correct reading.
        if (named(problems, key + "Marks: ")) {
            std::vector<int32_t> kept = def.marks;
            std::erase_if(kept, [&](int32_t m) { return m < a.travel[0] || m > a.travel[1]; });
            if (a.marks != kept)
                fail("refused Marks taken" + at);
        }
        // The default home moves to the nearest end when the travel taken excludes it: a default
        // of 0 with Min taken as 100 would be expected at 100. std::clamp needs low not above
        // high, which the travel test above has settled.
        if (named(problems, key + "Home: ") && a.home != std::clamp(def.home, a.travel[0], a.travel[1]))
            fail("a refused Home taken" + at);
    }
}

// A default-constructed configuration supplies the defaults here. No range is tested for
// PciRevision, just that a refused value changes nothing.
void checkBoard()
{
    std::vector<std::string> problems;
    const bd::SimulatedBoardConfig c = bd::readBoardConfig(problems);
    const bd::SimulatedBoardConfig def;
    if (c.datagramQueue < 1 || c.datagramQueue > 4096)
        fail("datagram queue");
    if (c.pnpInstance.size() > 255)
        fail("device instance path");
    if (named(problems, "bad value for PciRevision: ") && c.pciRevision != def.pciRevision)
        fail("a refused PciRevision taken");
    if (named(problems, "bad value for DatagramQueue: ") && c.datagramQueue != def.datagramQueue)
        fail("a refused DatagramQueue taken");
    if (named(problems, "bad value for PnpInstance: ") && c.pnpInstance != def.pnpInstance)
        fail("a refused PnpInstance taken");
}

// The probe scene: sizes and places within their bounds, the block's corners in order, no probe
// standing in material at power-on, and a refused value keeping its default.
void checkProbe()
{
    std::vector<std::string> problems;
    const double powerOn[3] = {0, 0, 0};
    const bd::ProbeScene s = bd::readProbeScene(powerOn, problems);
    const bd::ProbeScene def = bd::defaultProbeScene();
    const auto within = [](double v, double low, double high) { return std::isfinite(v) && v >= low && v <= high; };
    if (!within(s.tipDiameter, 1, 1e5) || !within(s.sphere.diameter, 1, 4e5) || !within(s.ball.diameter, 1, 4e5))
        fail("probe diameters");
    for (int i = 0; i < 3; ++i)
        if (!within(s.sphere.centre[i], -2e9, 2e9) || !within(s.ball.centre[i], -2e9, 2e9) ||
            !within(s.blockLow[i], -2e9, 2e9) || !within(s.blockHigh[i], -2e9, 2e9) ||
            !(s.blockLow[i] < s.blockHigh[i]))
            fail("probe places");
    // Contact matters for a mounted probe alone; an unmounted one may lie inside material.
    if (s.mounted && s.touches(powerOn))
        fail("a probe mounted in material");
    if (named(problems, "bad value for TipDiameter: ") && s.tipDiameter != def.tipDiameter)
        fail("a refused TipDiameter taken");
    // Expects an unmounted probe rather than def.mounted: a refused value must not put a probe on.
    if (named(problems, "bad value for Mounted: ") && s.mounted)
        fail("a refused Mounted taken");
    // The three coordinates stand or fall together, so a refused list may not leave one of its
    // numbers behind.
    if (named(problems, "bad value for SphereCentre: ") &&
        !std::equal(s.sphere.centre, s.sphere.centre + 3, def.sphere.centre))
        fail("a refused SphereCentre taken");
}

// The settings behind kCamera, kept between inputs; checkCamera resets them before it reads the
// section.
simcamera::Settings gCamera;

// The functions capture nothing and reach the settings through gCamera. The setter and getter turn
// bool into 1 or 0, and the getter answers 0 for a null target without writing.
const camera::CameraSimulation kCamera = {
    [] { gCamera = simcamera::Settings(); },
    [](const char* name, double value) -> int32_t { return simcamera::setValue(gCamera, name, value) ? 1 : 0; },
    [](const char* name, double* value) -> int32_t {
        return value != nullptr && simcamera::getValue(gCamera, name, *value) ? 1 : 0;
    },
    simcamera::valueName,
};

void checkCamera()
{
    kCamera.reset();
    std::vector<std::string> problems;
    platform::applyCameraSimSection(kCamera, problems);
    const simcamera::Settings def;
    // Runs until valueName returns null, so a setting added there is checked without a change
    // here.
    for (int32_t i = 0; const char* name = simcamera::valueName(i); ++i) {
        double value = 0, before = 0;
        simcamera::getValue(gCamera, name, value);
        simcamera::getValue(def, name, before);
        // Taken again by a fresh simulation: finite and within the setting's bounds.
        simcamera::Settings probe;
        if (!simcamera::setValue(probe, name, value))
            fail(std::string("camera ") + name + " out of its bounds");
        if (named(problems, std::string("bad value for ") + name + ": ") && value != before)
            fail(std::string("a refused camera ") + name + " taken");
    }
    // What the picture's corners show with the settings taken is a grey.
    for (double i : {0.0, 719.0})
        for (double j : {0.0, 575.0}) {
            double x = 0, y = 0;
            simcamera::imageToScene(gCamera, 0, 0, i, j, x, y);
            // The range test below is negated so that a NaN grey, which fails both comparisons, is
            // reported as well.
            const double grey = simcamera::sceneGrey(gCamera, x, y);
            if (!std::isfinite(x) || !std::isfinite(y) || !(grey >= 0 && grey <= 255))
                fail("camera picture");
        }
}

void checkGauge()
{
    std::vector<std::string> problems;
    const double resolution = readSimulatedGaugeResolution(problems);
    if (!std::isfinite(resolution) || resolution <= 0 || resolution > kMaxGaugeResolution)
        fail("gauge resolution");
    // Any problem line counts as a refusal, without asking for a key, because one value is all
    // that is read here.
    if (!problems.empty() && resolution != kDefaultGaugeResolution)
        fail("a refused gauge resolution taken");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const std::string path = fuzz::home() + "/tarvo.ini";
    // The reader's own lines (a damaged line, a value too long) say nothing here.
    platform::setProfileLogHook([](const char*) {});
    // Inputs over 1,048,576 bytes are skipped. A failed write ends the run too, since the checks
    // would otherwise read whatever an earlier input left in the file.
    if (size > (1u << 20) || !fuzz::writeFile(path, data, size))
        return 0;
    checkStage();
    checkBoard();
    checkProbe();
    checkCamera();
    checkGauge();
    return 0;
}

void fuzzSeeds(const char* folder)
{
    // Mixes several forms of value: quoted text with backslashes (each pair here is one in the
    // file), an exponent, comma lists, and a comment after a value.
    const char ini[] = "[SimulatedBoard]\nPciBoard=1\nDspStage=1\nPciRevision=4194305\nDatagramQueue=128\n"
                       "PnpInstance=\"ISAPNP\\Ostra\\3\"\n"
                       "[SimulatedStage]\nXMin=-200000\nXMax=200000\nXMarks=5000,5100\nXHome=0\nYLimitSwitches=0\n"
                       "ZFollowingError=2500\nQMin=-1e3\n"
                       "[CameraSim]\nScene=3\nDiscRadius=42.5\nPixelScaleX=12.5\nNoise=2\nSeed=7\nCameraType=2\n"
                       "[SimulatedProbe]\nMounted=1 ; on\nTipDiameter=4000\nSphereCentre=0,0,-30000\n"
                       "BlockLow=40000,-40000,-140000\nBlockHigh=100000,40000,-40000\n"
                       "[SimulatedGauge]\nResolution=0.001\n";
    // Leaves out the array's closing zero, so the file ends with the last line break.
    fuzz::writeFile(std::string(folder) + "/tarvo.ini", reinterpret_cast<const uint8_t*>(ini), sizeof ini - 1);
}
