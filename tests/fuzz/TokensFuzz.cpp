// Token streams with the result records read from them: a part program's reference frames, then
// one record of every result kind. Whatever a record accepts must display without throwing.
#include "FuzzSupport.h"

#include "geometry/core/Datum.h"
#include "geometry/core/MathAngle.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathCone.h"
#include "geometry/core/MathCylinder.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/MathSphere.h"
#include "geometry/core/RefFrame.h"
#include "geometry/core/SettingsSandbox.h"
#include "posvec/PosVec.h"
#include "storage/File.h"
#include "storage/TokenFile.h"

#include <memory>
#include <vector>

namespace {

// A write to a volatile must be carried out, so the compiler cannot discard the sum whose calls
// are the point of the test.
volatile double gSink;

// Calls the displayed-value getters for any kind of result, whether or not the value suits that
// kind. The sum itself is not checked, so infinity or NaN passes, while an exception is caught
// nowhere here and ends the run.
void show(const MathFeat& f)
{
    double sum = f.GetDisplayedX() + f.GetDisplayedY() + f.GetDisplayedZ() + f.GetDisplayedR() + f.GetDisplayedA() +
                 f.GetDisplayedH() + f.GetDisplayedRadius() + f.GetDisplayedDiameter() + f.GetDisplayedArcLength() +
                 f.GetDisplayedL() + f.GetDisplayedW() + f.GetDisplayedTaper();
    gSink = sum;
}

// Loads into a new object, so nothing carries over between kinds. A refused record is no failure:
// it is not shown, and the caller goes on to the next kind.
template <class T>
void readResult(TokenFile& file)
{
    T result;
    if (result.load(file))
        show(result);
}

// Puts the global frames and the datum into a known state. It runs in setUp and again after each
// input, as loading frames works on these globals.
void startState()
{
    installStartupRefFrames();
    gPalletRefFrames.removeAll();
    gProgramRefFrames.removeAll();
    gDatum = new Datum;
}

bool setUp()
{
    fuzz::home();
    static SettingsSandbox* settings = new SettingsSandbox;
    (void)settings;
    startState();
    return true;
}

// Opens the name on the USB drive and lets the callback fill the stream. The callback is a plain
// function pointer, so the lambdas passed in cannot capture anything.
bool writeStream(const std::string& path, void (*write)(TokenFile&))
{
    std::string name = path;
    TokenFile out;
    if (!out.open(name.c_str(), "wb", File::kUsb))
        return false;
    write(out);
    out.close();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static bool ready = setUp();
    (void)ready;
    if (size > TokenFile::kMaxStreamBytes)
        return 0;
    TokenFile file;
    if (file.open("fuzz.tok", "rb", File::kHeap, data, uint32_t(size))) {
        // The reading order is the order in which the seeds save: frames, point, line, circle,
        // arc, plane, sphere, cylinder, cone, angle. Change one side and the other has to follow,
        // or the seeds no longer reach the later records.
        loadReferenceFrames(file);
        readResult<MathPoint>(file);
        readResult<MathLine>(file);
        readResult<MathCircle>(file);
        readResult<MathArc>(file);
        readResult<MathPlane>(file);
        readResult<MathSphere>(file);
        readResult<MathCylinder>(file);
        readResult<MathCone>(file);
        readResult<MathAngle>(file);
        file.dumpTree();
        file.close();
    }
    // This runs even when the stream did not open, so the next input starts from the same frames
    // and datum.
    startState();
    return 0;
}

// The seeds: streams as the program writes them.
void fuzzSeeds(const char* folder)
{
    setUp();
    // Makes the seed folder the USB drive, which is where writeStream puts its files. The final 1
    // replaces a value that is already set.
    setenv("TARVO_USB", folder, 1);
    writeStream("frames_and_results.tok", [](TokenFile& f) {
        saveReferenceFrames(f);
        MathPoint point;
        point.setPos(PosVec(1.5, -2.25, 3.125));
        point.save(f);
        MathLine line;
        line.setStartPos(PosVec(-1, 0, 2));
        line.setEndPos(PosVec(8, 3, 2));
        line.save(f);
        MathCircle circle;
        circle.setCenterPos(PosVec(4, 5, 6));
        circle.setRadius(7.75);
        circle.save(f);
        MathArc arc;
        arc.setCenterPos(PosVec(10, 10, 0));
        // Start and end both lie 5 from the centre (10, 10), a quarter turn apart, so this is a
        // consistent arc.
        arc.setStartPos(PosVec(15, 10, 0));
        arc.setEndPos(PosVec(10, 15, 0));
        arc.save(f);
    });
    writeStream("surfaces.tok", [](TokenFile& f) {
        saveReferenceFrames(f);
        MathPoint().save(f);
        MathLine().save(f);
        MathCircle().save(f);
        MathArc().save(f);
        MathPlane().save(f);
        MathSphere().save(f);
        MathCylinder().save(f);
        MathCone().save(f);
        MathAngle().save(f);
    });
    // Regressions: an arc whose end overflowed a length and threw out of the display.
    writeStream("regression_arc_end_1e193.tok", [](TokenFile& f) {
        saveReferenceFrames(f);
        MathArc arc;
        arc.setCenterPos(PosVec(10, 10, 0));
        arc.setStartPos(PosVec(15, 10, 0));
        // Squaring 1e193 gives 1e386, beyond the largest double of about 1.8e308, so a length
        // taken from squares becomes infinite.
        arc.setEndPos(PosVec(1e193, 15, 0));
        arc.save(f);
    });
    // Writes bytes as given, for streams that are deliberately malformed and so are not made by
    // saving records.
    auto raw = [&](const char* name, const std::vector<uint8_t>& bytes) {
        fuzz::writeFile(std::string(folder) + "/" + name, bytes.data(), bytes.size());
    };
    // Appends a 15-byte token head with the size in its last four bytes, low byte first:
    // 0x7FFFFFFF becomes FF FF FF 7F. The size is only what the head claims, and the caller adds
    // the content and the closing F2 FF.
    auto header = [](std::vector<uint8_t>& b, uint8_t type, char name, uint32_t size) {
        const uint8_t head[] = {0xF1,
                                0xFF,
                                type,
                                2,
                                0,
                                0,
                                0,
                                uint8_t(name),
                                0,
                                0,
                                0,
                                uint8_t(size),
                                uint8_t(size >> 8),
                                uint8_t(size >> 16),
                                uint8_t(size >> 24)};
        b.insert(b.end(), head, head + sizeof head);
    };
    std::vector<uint8_t> nested;
    // None of the heads is closed, so each token lies inside the one before, 65 deep in 975 bytes.
    for (int i = 0; i < 65; ++i)
        header(nested, 11, 'L', 0);
    raw("regression_nesting_65.tok", nested);
    std::vector<uint8_t> past;
    header(past, 1, 'a', 4);
    past.insert(past.end(), {1, 0, 0, 0, 0xF2, 0xFF});
    // The head claims 2147483647 bytes, but only four and the closing pair follow. The token
    // before it is well formed, so the reader gets as far as this one.
    header(past, 1, 'b', 0x7FFFFFFF);
    past.insert(past.end(), {2, 0, 0, 0, 0xF2, 0xFF});
    raw("regression_size_past_the_end.tok", past);
    std::vector<uint8_t> cut;
    header(cut, 11, 'L', 0);
    header(cut, 1, 'a', 4);
    cut.insert(cut.end(), {1, 0, 0, 0, 0xF2, 0xFF});
    header(cut, 1, 'b', 4);
    // Two of the four claimed bytes are present and the stream stops there, with neither this
    // token nor the outer one closed.
    cut.insert(cut.end(), {2, 0});
    raw("regression_cut_inside_a_token.tok", cut);
}
